/*
 * Keeps one brush image and shows it over the current document window by exclusive-or, so a second
 * copy at the same point restores the pixels. Drawing builds the image on demand while
 * dab_cursor_valid is 0, maps the picture point to the window, adds the knife offset, then swaps
 * the old copy for the new one. Erasing depends on the image, the stored position and ghost_shown
 * still describing what is on screen, so the old copy has to come off before any of them changes.
 */
#include "DocumentWindows/brush_ghost.h"

#include <cmath>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_variant.h"
#include "Brushes/dab_preview.h"
#include "Brushes/variant_swap.h"
#include "DocumentWindows/cursor_hover.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/pixel_handles.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Strokes/stroke_input.h"

pixel_handle ghost_handle = nullptr;
int16_t ghost_shown = 0;
// The knife offset is already included here, so erasing needs no recalculation.
int32_t ghost_h = 0, ghost_v = 0;
int32_t ghost_offset_h = 0, ghost_offset_v = 0;

namespace {

constexpr int16_t kOutlineFrom = 7; // dabs this wide or high are shown as their outline

uint32_t* pixels_of(pixel_handle handle) {
    // The pixels start right after the Rect at the head of the block.
    return handle && *handle ? reinterpret_cast<uint32_t*>(*handle + sizeof(Rect)) : nullptr;
}

bool handle_size(pixel_handle handle, int16_t* width, int16_t* height) {
    Rect r{};
    // On failure the outputs stay untouched, which is why callers start them at 0.
    if (!pixel_block_bounds(handle, &r)) return false;
    *width = int16_t(r.right - r.left);
    *height = int16_t(r.bottom - r.top);
    return true;
}

bool is_palette_knife(int32_t dab_type) {
    return dab_type == dab_palette_knife || dab_type == dab_liquid_ink_palette_knife ||
           dab_type == dab_water_color_palette_knife;
}

// The knife's edge lies at the pointer: the ghost moves by half its size against the bearing.
void compute_knife_offset(int16_t width, int16_t height) {
    ghost_offset_h = ghost_offset_v = 0;
    if (!is_palette_knife(current_variant.dab_type)) return;
    // The bearing counts in whole turns. With a 20 x 20 dab, bearing 0 gives an offset of -10
    // pixels across, and 0.25 gives 10 pixels down, since window v grows downwards.
    const double theta = 2.0 * M_PI * double(current_variant.mouse_bearing);
    ghost_offset_h = int32_t(-std::cos(theta) * (width / 2.0) * 65536.0);
    ghost_offset_v = int32_t(std::sin(theta) * (height / 2.0) * 65536.0);
}

// A watercolour layer with paint on it takes no ghost.
bool target_refuses_ghost(const canvas* c) {
    const picture* target = c->current_layer;
    return target && target->kind == picture_kind_water_color && target->bounds.bottom > target->bounds.top &&
           target->bounds.right > target->bounds.left;
}

// Copies the ghost in exclusive-or with its centre at the 16.16 window point, inside the view's content.
void xor_ghost_at(canvas* c, int32_t h, int32_t v) {
    int16_t width = 0, height = 0;
    if (!handle_size(ghost_handle, &width, &height)) return;
    auto* w = static_cast<layer_window*>(c->window);
    Rect content;
    get_view_content_rect(c, &content);
    saved_port keep;
    set_port(w);
    saved_clip clip;
    set_clip_rect(&content);
    // The centre is rounded to the nearest pixel and half the size is cut to a whole number: v =
    // 100.5 with height 7 gives 101 - 3 = 98. Equal inputs give equal corners, so erasing hits the
    // same pixels.
    const int16_t top = int16_t(((v + 0x8000) >> 16) - height / 2);
    const int16_t left = int16_t(((h + 0x8000) >> 16) - width / 2);
    xor_pixels_to_port(pixels_of(ghost_handle), height, width, left, top);
}

canvas* ghost_document() {
    canvas* c = current_canvas;
    return c && current_document_window && c->window == current_document_window ? c : nullptr;
}

} // namespace

pixel_handle make_dab_outline(pixel_handle dab) {
    int16_t width = 0, height = 0;
    if (!handle_size(dab, &width, &height)) return nullptr;
    // The height comes first here, but the width comes first in the outline call below.
    pixel_handle out = new_pixel_handle(height, width);
    if (!out) return nullptr;
    make_dab_outline(pixels_of(dab), width, height, pixels_of(out));
    return out;
}

pixel_handle build_brush_ghost() {
    if (!ghost_handle) {
        ghost_handle = new_pixel_handle(1, 1);
        if (!ghost_handle) return nullptr;
    }
    // The swap surrounds only the making of the dab picture and is ended only if it began.
    VariantSwap* swap = stroke_variant_swap();
    const bool swapped = swap && variant_swap_begin(swap);
    const bool made = make_dab_picture(&ghost_handle);
    if (swapped) variant_swap_end(swap);
    int16_t width = 0, height = 0;
    // One long side is enough: a 7 x 3 dab becomes an outline, a 6 x 6 dab stays as it is.
    if (made && current_variant.dab_type != dab_static_bristle &&
        handle_size(ghost_handle, &width, &height) && (width >= kOutlineFrom || height >= kOutlineFrom)) {
        // If no outline can be made, the full dab picture remains the ghost.
        if (pixel_handle outline = make_dab_outline(ghost_handle)) {
            free_handle(ghost_handle);
            ghost_handle = outline;
        }
    }
    dab_cursor_valid = made && ghost_handle ? 1 : 0;
    if (!dab_cursor_valid) return nullptr;
    if (handle_size(ghost_handle, &width, &height)) compute_knife_offset(width, height);
    return ghost_handle;
}

bool draw_brush_ghost(int32_t x, int32_t y, bool erase_only) {
    canvas* c = ghost_document();
    if (!c || target_refuses_ghost(c)) return false;
    if (!erase_only && !dab_cursor_valid) {
        // The old ghost goes with the old image, before the new one replaces it.
        erase_brush_ghost();
        if (!build_brush_ghost()) return false;
    }
    // This follows the rebuild because building may change the offsets added below.
    FixedPoint at = map_picture_to_window_fixed(c, FixedPoint{x, y});
    at.h += ghost_offset_h;
    at.v += ghost_offset_v;
    if (ghost_shown == 1 && at.h == ghost_h && at.v == ghost_v) return true;
    // Exclusive-or gives the same result in either order, so the new copy can go on before the old
    // one comes off. The erase must still precede the new position and flag, because it reads the
    // old position and clears ghost_shown.
    if (!erase_only) xor_ghost_at(c, at.h, at.v);
    erase_brush_ghost();
    ghost_h = at.h;
    ghost_v = at.v;
    if (!erase_only) ghost_shown = 1;
    return true;
}

int16_t erase_brush_ghost() {
    const int16_t found = ghost_shown;
    canvas* c = ghost_document();
    // Without a current document window the flag stays 1 and nothing is drawn.
    if (!c || ghost_shown != 1) return found;
    xor_ghost_at(c, ghost_h, ghost_v);
    ghost_shown = 0;
    return found;
}

bool is_brush_ghost_shown() {
    return ghost_shown == 1;
}

void mark_brush_ghost_hidden() {
    // Only the flag changes: another exclusive-or over freshly drawn pixels would paint the ghost
    // instead of removing it.
    ghost_shown = 0;
}

void wrap_pixel_handle_with_size(pixel_handle handle, pixmap32** map, int16_t* width, int16_t* height) {
    int16_t w = 0, h = 0;
    pixmap32* made = handle && handle_size(handle, &w, &h) ? pixel_handle_to_pixmap32(handle) : nullptr;
    // A failed header also zeroes the sizes, so a null map never comes with a nonzero size.
    if (!made) w = h = 0;
    if (map) *map = made;
    if (width) *width = w;
    if (height) *height = h;
}

void reset_brush_ghost_for_testing() {
    free_handle(ghost_handle);
    ghost_handle = nullptr;
    ghost_shown = 0;
    ghost_h = ghost_v = ghost_offset_h = ghost_offset_v = 0;
    dab_cursor_valid = 0;
}
