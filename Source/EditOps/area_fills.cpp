/*
 * Paints the bucket's fill source over areas of a picture. The rectangle, selection and mask fills
 * share one row pass and differ in the blend they hand it; the outside fill opens its own undo
 * step and writes its rows directly, without an opacity. Both routes ask for source rows in canvas
 * coordinates, so a layer's position decides which part of the source it receives. The document
 * comes from g_fill_region, which has to be set up before a call.
 */
#include "EditOps/area_fills.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/undo_steps.h"

namespace {

bool area_is_canvas(const picture* pic) {
    return pic == static_cast<const picture*>(g_fill_region.doc);
}

bool area_colour_only(const picture* pic) {
    return area_is_canvas(pic) || general_prefs.u8(prefs_offset::preserve_transparency) != 0;
}

// A layer counts rows and columns from its own corner, so its origin is added to reach canvas
// coordinates; the canvas itself starts at 0.
int32_t area_origin_h(const picture* pic) {
    return area_is_canvas(pic) ? 0 : pic->origin_h;
}

int32_t area_origin_v(const picture* pic) {
    return area_is_canvas(pic) ? 0 : pic->origin_v;
}

void area_open_step(const picture* pic, const Rect* rect, int16_t undo_kind) {
    canvas* c = g_fill_region.doc;
    if (area_is_canvas(pic))
        begin_undo_rect(c, rect, undo_kind);
    else
        begin_layer_undo_rect(c, rect, undo_kind);
    set_user_abort_latched(false);
}

// The fill source's row at the target's place on the canvas.
bool fill_source_row(void*, const picture* target, int32_t y, int32_t x, int32_t count, const uint32_t*,
                     uint32_t* out) {
    make_fill_source_row(g_paint_bucket.fill_source, y + area_origin_v(target), x + area_origin_h(target), count,
                         out);
    return true;
}

// A missing target counts as done and returns true before the row pass starts. Otherwise the top
// byte of the shared fill colour is cleared, and it stays cleared after the call.
bool fill_pass(picture* pic, Rect rect, double opacity, int16_t undo_kind, row_blend blend) {
    if (pic == nullptr) return true;
    g_fill_region.fill_color &= 0x00ffffffu;
    row_pass pass;
    pass.doc = g_fill_region.doc;
    pass.target = pic;
    pass.rect = rect;
    pass.opacity = opacity;
    pass.blend = blend;
    pass.undo_kind = undo_kind;
    pass.maker = row_maker{fill_source_row, nullptr, false};
    return run_row_pass(pass);
}

} // namespace

row_maker fill_source_maker() {
    return row_maker{fill_source_row, nullptr, false};
}

bool fill_rect_with_opacity(picture* pic, Rect rect, double opacity, int16_t undo_kind) {
    return fill_pass(pic, rect, opacity, undo_kind, row_blend::rect);
}

bool fill_through_selection(picture* pic, Rect rect, bool invert, double opacity, int16_t undo_kind) {
    return fill_pass(pic, rect, opacity, undo_kind, invert ? row_blend::outside_selection : row_blend::through_selection);
}

bool fill_mask_with_luminance(picture* pic, Rect rect, double opacity, int16_t undo_kind, bool through_selection) {
    return fill_pass(pic, rect, opacity, undo_kind,
                     through_selection ? row_blend::mask_luminance_through_selection : row_blend::mask_luminance);
}

bool fill_outside_rect(Rect rect) {
    fill_region_state& f = g_fill_region;
    picture* pic = f.target;
    if (pic == nullptr) return true;
    const Rect b = f.filled_bounds;
    const int32_t width = b.right - b.left;
    if (width <= 0 || b.bottom <= b.top) return true;
    // Allocated before the undo step opens, so that a refused buffer returns false without leaving
    // an empty step behind.
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(pic->width)]);
    if (!row) return false;
    area_open_step(pic, &b, 117);
    f.fill_color &= 0x00ffffffu;
    IPictureDatabase* db = slot_database(pic->image_plane);
    const bool colour_only = area_colour_only(pic);
    for (int32_t y = b.top; y < b.bottom; ++y) {
        make_fill_source_row(g_paint_bucket.fill_source, y + area_origin_v(pic), b.left + area_origin_h(pic), width,
                             row.get());
        // Edges are half-open: rows above rect.top or from rect.bottom on lie wholly outside and
        // are written in full. The rows between get up to two strips, one on each side of the
        // rectangle.
        if (y < rect.top || y >= rect.bottom) {
            write_plane_row(db, y, b.left, width, row.get(), colour_only);
            continue;
        }
        if (rect.left > b.left)
            write_plane_row(db, y, b.left, std::min<int32_t>(rect.left, b.right) - b.left, row.get(), colour_only);
        if (rect.right < b.right) {
            // With bounds 10 to 50 and a rectangle 20 to 30, the left strip is 10 pixels from
            // column 10 and the right one 20 pixels from column 30, read 20 pixels into the row.
            // The limits cover a rectangle beside the bounds: one from 0 to 5 starts the right
            // strip at 10, which writes the whole row once.
            const int32_t from = std::max<int32_t>(rect.right, b.left);
            write_plane_row(db, y, from, b.right - from, row.get() + (from - b.left), colour_only);
        }
    }
    return true;
}
