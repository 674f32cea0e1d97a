/*
 * Renders the current variant's dab into 32-bit pixel blocks that carry their bounds in a leading
 * Rect. The element drawer borrows a scratch block, stamps the element's frame into it and passes
 * it to draw_dab_preview, which clears it, renders the dab or a painted sample and copies the
 * pixels to the port. The variant must be handed to the engine before the dab is measured or
 * drawn. The mode and the zoom of the current document steer the result.
 */
#include "Brushes/dab_preview.h"

#include <cstring>

#include "Base/current_document.h"
#include "Brushes/brush_build.h"
#include "Brushes/engine_handoff.h"
#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Daubery/daubery.h"

namespace {
constexpr int16_t kDrawPhase = 2;
constexpr int32_t kOne = 0x10000;

bool flat_dab(int32_t dab_type) {
    return dab_type == dab_flat || dab_type == dab_liquid_ink_flat || dab_type == dab_water_color_flat;
}

int32_t fixed_of(float value) {
    return static_cast<int32_t>(static_cast<double>(value) * 65536.0);
}

uint32_t* block_pixels(pixel_handle handle) {
    // The address is taken from the handle's present block, so it has to be fetched again after
    // the block is scaled or replaced.
    return reinterpret_cast<uint32_t*>(*handle + sizeof(Rect));
}

// The dab fields the preview shows differ from the record.
bool dab_fields_differ(const BrushVariant& a, const BrushVariant& b) {
    // Only these flag bits are compared, so a change in another dab flag does not count as a
    // difference.
    constexpr int32_t kShownFlags = dab_flag_single_pixel | dab_flag_pen_speckle | dab_flag_pen_picture;
    return a.min_radius_fraction != b.min_radius_fraction || a.radius != b.radius ||
           a.radius_log != b.radius_log || a.base_angle != b.base_angle || a.delta_angle != b.delta_angle ||
           a.min_angle != b.min_angle || a.thinness != b.thinness || a.profile != b.profile ||
           (a.dab_flags & kShownFlags) != (b.dab_flags & kShownFlags) || a.factor != b.factor ||
           a.rand_rad != b.rand_rad || a.speckle_scale != b.speckle_scale || a.scale_size != b.scale_size;
}
} // namespace

uint8_t dab_preview_mode = 0;
uint8_t dab_preview_thumbnail = 0;
DabPreviewRecord preview_variant{};

int32_t current_dab_zoom() {
    return current_canvas && current_canvas->zoom > 0 ? current_canvas->zoom : kOne;
}

int32_t dab_preview_size(int32_t zoom) {
    // Zoom and result are 16.16: a radius of 10 at zoom 0x8000 gives 5.0, and a flat dab 4.5,
    // returned as 294912.
    double size = static_cast<double>(current_variant.radius) * (zoom / 65536.0);
    if (flat_dab(current_variant.dab_type)) size *= 0.9;
    return static_cast<int32_t>(size * 65536.0);
}

bool make_dab_picture(pixel_handle* handle) {
    if (!handle) return false;
    const int32_t size = dab_preview_size(current_dab_zoom());
    const int32_t angle = fixed_of(current_variant.base_angle);
    int16_t rows = 0, columns = 0;
    hand_variant_to_engine();
    get_brush_dab_size(size, angle, &rows, &columns);
    if (rows <= 0 || columns <= 0) return false;
    // An empty handle gets a new block and an existing one is scaled. The caller's handle is
    // replaced only after that worked, and the old block is freed only if scaling returned a
    // different one, so a failure leaves the caller's picture in place.
    pixel_handle block =
        *handle ? scale_pixel_handle(*handle, rows, columns) : new_pixel_handle(rows, columns);
    if (!block) return false;
    if (*handle && block != *handle) free_handle(*handle);
    *handle = block;
    uint32_t* pixels = block_pixels(block);
    std::memset(pixels, 0xFF, size_t(rows) * size_t(columns) * 4);
    display_brush_dab(dab_handle(), size, angle, pixels, rows, columns, int32_t(columns) * 4);
    return true;
}

void draw_dab_preview(pixel_handle handle, GrafPtr port, int16_t phase, uint32_t background, int16_t) {
    if (phase != kDrawPhase) return;
    dab_cursor_valid = 0;
    Rect bounds{};
    if (!pixel_block_bounds(handle, &bounds)) return;
    const int16_t rows = int16_t(bounds.bottom - bounds.top), columns = int16_t(bounds.right - bounds.left);
    uint32_t* pixels = block_pixels(handle);
    const size_t count = size_t(rows) * size_t(columns);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = background & 0xFFFFFF;
    const int32_t zoom = current_dab_zoom();
    hand_variant_to_engine();
    if (dab_preview_mode == 1 || current_variant.dab_type == dab_single_pixel)
        display_brush_dab(dab_handle(), dab_preview_size(zoom), fixed_of(current_variant.base_angle), pixels,
                          rows, columns, int32_t(columns) * 4);
    else
        brush_fpu(pixels, rows, columns, int32_t(columns) * 4, zoom);
    // Without a port the rendered pixels simply stay in the block for the caller.
    if (!port) return;
    saved_port keep;
    set_port(port);
    copy_pixels_to_port(pixels, rows, columns, bounds.left, bounds.top);
}

void draw_dab_preview_element(GrafPtr port, const Rect* area, int16_t phase) {
    if (phase != kDrawPhase || !area) return;
    const int16_t rows = int16_t(area->bottom - area->top), columns = int16_t(area->right - area->left);
    if (rows <= 0 || columns <= 0) return;
    pixel_handle scratch = get_scratch_pixel_handle(rows, columns);
    if (!scratch) {
        paint_blank_program_rect(port, area);
        return;
    }
    // The block's Rect is the element's frame, so that it is copied there.
    std::memcpy(*scratch, area, sizeof(Rect));
    draw_dab_preview(scratch, port, phase, 0xFFFFFF, 8960);
    // The scratch block was obtained above, so it is given back once the drawing has copied its
    // pixels.
    release_scratch_pixel_handle();
}

void refresh_dab_preview(bool redraw) {
    const int32_t zoom = current_dab_zoom();
    // The record is left alone while the thumbnail flag is set, but the element is redrawn in
    // either case.
    if (!dab_preview_thumbnail &&
        (dab_fields_differ(current_variant, preview_variant.variant) || zoom != preview_variant.zoom ||
         dab_preview_mode != preview_variant.mode)) {
        preview_variant.variant = current_variant;
        preview_variant.zoom = zoom;
        preview_variant.mode = dab_preview_mode;
    }
    redraw_element(kElementBrushDabPreview, redraw);
    dab_cursor_valid = 0;
}

void toggle_dab_preview_mode() {
    dab_preview_mode = dab_preview_mode ? 0 : 1;
    refresh_dab_preview(true);
}
