// Building the dab of the current variant and the dab preview calls.
#include <cstring>

#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"

struct BrushDab {
    int32_t built = 0;
};

namespace {
BrushDab g_dab;
Rect g_well_rect{};
bool g_buffers = false;
} // namespace

BrushDab* current_brush_dab() {
    return &g_dab;
}

int16_t build_brush(BrushDab*, bool) {
    return 1;
}

void dispose_brush() {}

void set_standard_store_level_procs() {}

void allocate_brush_buffers() {
    g_buffers = true;
}

bool test_brush_buffers_allocated() {
    return g_buffers;
}

Rect& GetWellBuffRect() {
    return g_well_rect;
}

void get_brush_dab_size(Fixed, Fixed, int16_t* height, int16_t* width) {
    if (height) *height = 1;
    if (width) *width = 1;
}

void display_brush_dab(BrushDab*, Fixed, Fixed, uint32_t*, int16_t, int16_t, int32_t) {}

void brush_fpu(uint32_t*, int16_t, int16_t, int32_t, Fixed) {}

void set_pen_type() {}

void update_transform() {}

void set_brush_state_opacity(Fixed) {}

void set_brush_state_grain(Fixed) {}

void dab_max_rect(Rect* r, int16_t v, int16_t h) {
    if (r) *r = Rect{v, h, int16_t(v + 1), int16_t(h + 1)};
}

void wet_store() {}
