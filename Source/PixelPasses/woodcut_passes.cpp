/*
 * Adapts the picture passes to the plain functions the woodcut calls through its table. The passes
 * that need a blur or smoothing context get a fresh one for each call, set up, used and freed
 * inside the adapter, so no buffer is carried from one pass to the next. Those adapters answer
 * whether the buffers could be had. When the area is too small they skip the driver, release the
 * picture references they were handed and answer true, since nothing failed.
 */
#include "PixelPasses/woodcut_passes.h"

#include <cmath>

#include "PixelPasses/float_blur.h"
#include "PixelPasses/row_passes.h"
#include "PixelPasses/smoothing_drivers.h"

namespace {

// A null area counts as too small. Both sides need at least 2 pixels: 2 by 2 goes on, 1 by 50 does
// not.
bool area_too_small(const Rect* area) {
    return area == nullptr || area->right - area->left < 2 || area->bottom - area->top < 2;
}

void copy_pixels(picture_database from, picture_database to, const Rect* area, woodcut_progress progress) {
    copy_database_rect(from, to, area, progress, 0);
}

// The driver holds its buffers from its set-up on, unless they could not be had; a radius or an area it
// leaves alone needs none.
bool soften_colors(picture* pic, picture_database working, picture_database scratch, const Rect* area,
                   float radius, woodcut_progress progress) {
    // The negated comparison also catches a NaN radius, for which radius > 0 is false; isfinite
    // then catches infinity.
    if (!(radius > 0) || !std::isfinite(radius) || area_too_small(area)) {
        release_database_ref(working);
        release_database_ref(scratch);
        return true;
    }
    smoothing_pass_context context;
    smoothing_context_init(&context);
    soften_pixels(&context, pic, working, scratch, area, radius, progress, 1);
    // Must be read before the context is freed; a capacity of 0 means the buffers were not had.
    const bool had = context.capacity > 0;
    smoothing_context_free(&context);
    return had;
}

bool high_pass(picture_database working, picture_database scratch, picture_database unblurred,
               const Rect* area, float radius, float amount, woodcut_progress progress) {
    if (area_too_small(area)) {
        release_database_ref(working);
        release_database_ref(scratch);
        release_database_ref(unblurred);
        return true;
    }
    blur_context context;
    blur_context_init(&context);
    blur_high_pass(&context, working, scratch, unblurred, area, radius, amount, progress);
    // As with the smoothing capacity, the row buffer is the sign of success and has to be tested
    // before the free.
    const bool had = context.row_buffer != nullptr;
    blur_context_free(&context);
    return had;
}

bool blur(picture_database working, picture_database scratch, const Rect* area, float radius,
          woodcut_progress progress) {
    if (area_too_small(area)) {
        release_database_ref(working);
        release_database_ref(scratch);
        return true;
    }
    blur_context context;
    blur_context_init(&context);
    blur_picture(&context, working, scratch, area, radius, progress);
    const bool had = context.row_buffer != nullptr;
    blur_context_free(&context);
    return had;
}

} // namespace

woodcut_passes woodcut_pass_table() {
    // The scale and offset entries are addresses of the row passes' own variables, not copies, so
    // a change made through either side is seen by both.
    return woodcut_passes{.copy_rect = copy_pixels,
                          .swap_rect = swap_database_rect,
                          .soften_colors = soften_colors,
                          .luminance = pixels_to_luminance_rect,
                          .high_pass = high_pass,
                          .blur = blur,
                          .stretch = stretch_float_rect,
                          .threshold = threshold_coverage_to_grey_rect,
                          .color_table = make_color_table_from_picture,
                          .progress = row_pass_progress,
                          .progress_scale = &row_pass_progress_scale,
                          .progress_offset = &row_pass_progress_offset};
}
