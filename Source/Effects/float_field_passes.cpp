#include "Effects/float_field_passes.h"

namespace {
float_field_passes g_float_field_passes;
} // namespace

void set_float_field_passes(const float_field_passes& passes) {
    g_float_field_passes = passes;
}

const float_field_passes& float_field_pass_hooks() {
    return g_float_field_passes;
}

bool float_field_passes_present() {
    const float_field_passes& p = g_float_field_passes;
    return p.copy_rect && p.swap_rect && p.soften_colors && p.to_luminance && p.blur && p.high_pass &&
           p.stretch && p.threshold && p.edges && p.whiten && p.to_grey && p.color_table && p.progress &&
           p.progress_scale && p.progress_offset;
}
