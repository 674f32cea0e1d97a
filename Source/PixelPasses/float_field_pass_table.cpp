/*
 * Gathers the float plane passes into one table of function pointers, wrapping those whose own
 * signature or result doesn't fit. The blur, high pass, edge, whiten and soften wrappers each
 * build a context on the stack, run one pass on it and free it on return, so no buffers pass from
 * one call to the next. The two blurs return nothing themselves, so their success is read from the
 * buffers left in the context. Planes arrive by value with their references, which each wrapper
 * hands on or releases itself.
 */
#include "PixelPasses/float_field_pass_table.h"

#include <cmath>

#include "PixelPasses/float_blur.h"
#include "PixelPasses/float_neighbour_passes.h"
#include "PixelPasses/row_passes.h"
#include "PixelPasses/smoothing_drivers.h"

namespace {

// Each pass runs on a context of its own; buffers it could not have show as a context without them.
struct held_blur_context {
    blur_context context{};
    held_blur_context() { blur_context_init(&context); }
    ~held_blur_context() { blur_context_free(&context); }
    // One pointer answers for both buffers: blur_context_setup frees the first when the second
    // can't be had. An amount of 0 still counts as success, since the set-up comes before the
    // amount is looked at.
    bool had_buffers() const { return context.row_buffer != nullptr; }
};

// An area under 2 cells on a side is left as it is by every pass: no buffers are asked for.
bool too_small(const Rect* area) {
    return area == nullptr || area->right - area->left < 2 || area->bottom - area->top < 2;
}

bool copy_pixels(picture_database source, picture_database destination, const Rect* area,
                 field_pass_progress progress) {
    return copy_database_rect(source, destination, area, progress, 0);
}

bool blur_field(picture_database field, picture_database scratch, const Rect* area, float amount,
                field_pass_progress progress) {
    const bool small = too_small(area);
    held_blur_context held;
    // Called even for a small or null area, because blur_picture is what releases the two planes.
    blur_picture(&held.context, field, scratch, area, amount, progress);
    return small || held.had_buffers();
}

bool high_pass_field(picture_database field, picture_database scratch, picture_database unblurred,
                     const Rect* area, float radius, float amount, field_pass_progress progress) {
    const bool small = too_small(area);
    held_blur_context held;
    // The radius sets the levels and the amount the strength: radius 6 over 100 x 100 cells gives
    // log2 of about 2.585, so whole levels at spacings 1 and 2, then spacing 4 blended by 0.585.
    blur_high_pass(&held.context, field, scratch, unblurred, area, radius, amount, progress);
    return small || held.had_buffers();
}

// The smoothing driver holds its buffers from its set-up on, unless they could not be had; a radius or an
// area it leaves alone needs none.
bool soften_colors(picture* pic, picture_database working, picture_database scratch, const Rect* area,
                   float radius, field_pass_progress progress) {
    // Written as !(radius > 0) so that NaN is caught too; this way out never reaches the driver,
    // so it drops both references itself.
    if (!(radius > 0) || !std::isfinite(radius) || too_small(area)) {
        release_database_ref(working);
        release_database_ref(scratch);
        return true;
    }
    smoothing_pass_context context;
    smoothing_context_init(&context);
    soften_pixels(&context, pic, working, scratch, area, radius, progress, 1);
    // Read before the context is freed.
    const bool had = context.capacity > 0;
    smoothing_context_free(&context);
    return had;
}

bool edge_field(picture_database field, const Rect* area, float gain, field_pass_progress progress) {
    held_blur_context held;
    return neighbour_edge_pass(&held.context, field, area, gain, progress);
}

bool whiten_field(picture_database field, const Rect* area, float high, float low,
                  field_pass_progress progress) {
    held_blur_context held;
    return neighbour_whiten_pass(&held.context, field, area, high, low, progress);
}

bool luminance_field(picture_database field, const Rect* area, field_pass_progress progress) {
    return pixels_to_luminance_rect(field, area, progress);
}

bool grey_field(picture_database field, const Rect* area, field_pass_progress progress) {
    return float_to_grey_rect(field, area, progress);
}

} // namespace

// The scale and offset entries are addresses of the row passes' own variables, so a write through
// the table changes them for every user.
float_field_passes float_field_pass_table() {
    return float_field_passes{.copy_rect = copy_pixels,
                              .swap_rect = swap_database_rect,
                              .soften_colors = soften_colors,
                              .to_luminance = luminance_field,
                              .blur = blur_field,
                              .high_pass = high_pass_field,
                              .stretch = stretch_float_rect,
                              .threshold = threshold_coverage_to_grey_rect,
                              .edges = edge_field,
                              .whiten = whiten_field,
                              .to_grey = grey_field,
                              .color_table = make_color_table_from_picture,
                              .progress = row_pass_progress,
                              .progress_scale = &row_pass_progress_scale,
                              .progress_offset = &row_pass_progress_offset};
}
