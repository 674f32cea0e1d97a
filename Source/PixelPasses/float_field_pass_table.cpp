#include "PixelPasses/float_field_pass_table.h"

#include "PixelPasses/float_blur.h"
#include "PixelPasses/float_neighbour_passes.h"
#include "PixelPasses/row_passes.h"

namespace {

// Each pass runs on a context of its own; buffers it could not have show as a context without them.
struct held_blur_context {
    blur_context context{};
    held_blur_context() { blur_context_init(&context); }
    ~held_blur_context() { blur_context_free(&context); }
    bool had_buffers() const { return context.row_buffer != nullptr; }
};

// An area under 2 cells on a side is left as it is by every pass: no buffers are asked for.
bool too_small(const Rect* area) {
    return area == nullptr || area->right - area->left < 2 || area->bottom - area->top < 2;
}

void copy_pixels(picture_database source, picture_database destination, const Rect* area,
                 field_pass_progress progress) {
    copy_database_rect(source, destination, area, progress, 0);
}

bool blur_field(picture_database field, picture_database scratch, const Rect* area, float amount,
                field_pass_progress progress) {
    const bool small = too_small(area);
    held_blur_context held;
    blur_picture(&held.context, field, scratch, area, amount, progress);
    return small || held.had_buffers();
}

bool edge_field(picture_database field, const Rect* area, float gain, field_pass_progress progress) {
    const bool small = too_small(area);
    held_blur_context held;
    neighbour_edge_pass(&held.context, field, area, gain, progress);
    return small || held.had_buffers();
}

bool whiten_field(picture_database field, const Rect* area, float high, float low,
                  field_pass_progress progress) {
    const bool small = too_small(area);
    held_blur_context held;
    neighbour_whiten_pass(&held.context, field, area, high, low, progress);
    return small || held.had_buffers();
}

void luminance_field(picture_database field, const Rect* area, field_pass_progress progress) {
    pixels_to_luminance_rect(field, area, progress);
}

void grey_field(picture_database field, const Rect* area, field_pass_progress progress) {
    float_to_grey_rect(field, area, progress);
}

} // namespace

float_field_passes float_field_pass_table() {
    return float_field_passes{.copy_rect = copy_pixels,
                              .to_luminance = luminance_field,
                              .blur = blur_field,
                              .edges = edge_field,
                              .whiten = whiten_field,
                              .to_grey = grey_field,
                              .progress = row_pass_progress,
                              .progress_scale = &row_pass_progress_scale,
                              .progress_offset = &row_pass_progress_offset};
}
