/*
 * Paints mosaic tiles into a canvas's image plane by way of a coverage plane that holds the shape
 * of one tile at a time. rerender_mosaic_rect lays grout over an area, then passes the tiles that
 * touch it to paint_mosaic_tile, which has the tile rasterised, blends its colour with the grout
 * by the coverage and clears the coverage again. The tiles share that one plane, so a tile's marks
 * must be gone before the next is drawn. Both the plane and a rasteriser made for the canvas must
 * be ready before any tile can be painted.
 */
#include "Effects/mosaic_rendering.h"

#include <algorithm>
#include <cstdint>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/progress_display.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_rasteriser.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr uint32_t kUncovered = 0xff000000u;
constexpr int16_t kProgressTitles = 1;
constexpr int16_t kRepaintTitle = 469;

// A row buffer of the window layer, freed with its scope.
struct row_buffer {
    uint32_t* p;
    // At least one pixel is asked for, so an empty row is no request for 0 bytes. p may be null,
    // and users must test it.
    explicit row_buffer(int32_t pixels)
        : p(reinterpret_cast<uint32_t*>(
              alloc_ptr(std::max(pixels, 1) * static_cast<int32_t>(sizeof(uint32_t))))) {}
    ~row_buffer() { free_ptr(reinterpret_cast<Ptr>(p)); }
    // A copy would free the same memory a second time.
    row_buffer(const row_buffer&) = delete;
    row_buffer& operator=(const row_buffer&) = delete;
};

// 32-bit pixels, top byte the selection mask, then red, green, blue. k is the coverage top byte: 0
// covered, 255 not; a partly covered pixel is the grout moved towards the tile by the coverage.
uint32_t blend_channel(uint32_t tile, uint32_t grout, int shift, uint32_t k) {
    // Signed, because the tile may be darker than the grout. With tile 200, grout 100 and k 128
    // the result is 100 + 127 * 100 / 255 = 149; with the two colours swapped it is 200 - 49 =
    // 151.
    const int t = static_cast<int>((tile >> shift) & 0xff);
    const int g = static_cast<int>((grout >> shift) & 0xff);
    return static_cast<uint32_t>(g + static_cast<int>(255 - k) * (t - g) / 255) << shift;
}

void blend_row(uint32_t* image, const uint32_t* coverage, int32_t count, uint32_t tile, uint32_t grout) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t k = coverage[i] >> 24;
        // Pixels outside the tile keep what is there, be it grout or a neighbour painted earlier.
        if (k == 255) continue;
        const uint32_t rgb = k == 0 ? (tile & 0x00ffffffu)
                                    : blend_channel(tile, grout, 16, k) | blend_channel(tile, grout, 8, k) |
                                          blend_channel(tile, grout, 0, k);
        image[i] = (image[i] & 0xff000000u) | rgb;
    }
}

// Sets the coverage plane's top bytes over r back to 255.
void clear_coverage(IPictureDatabase* plane, const Rect& r, uint32_t* row) {
    // The caller's row must hold the full width of r.
    const auto count = static_cast<short>(r.right - r.left);
    for (int16_t y = r.top; y < r.bottom; ++y) {
        plane->pb_get(y, r.left, count, row);
        for (short i = 0; i < count; ++i)
            row[i] |= 0xff000000u;
        plane->pb_put(y, r.left, count, row);
    }
}

} // namespace

int paint_mosaic_tile(canvas* c, mosaic_tile* tile, Rect clip, Rect* painted) {
    if (painted != nullptr) *painted = Rect{};
    if (c == nullptr || tile == nullptr || tile->visible == nullptr) return 0;
    IPictureDatabase* plane = slot_database(c->spare_plane);
    IPictureDatabase* image = slot_database(c->image_plane);
    // Without the plane or a rasteriser made for this canvas the tile cannot be drawn.
    if (plane == nullptr || image == nullptr || !tile_raster_ready(c)) return 0;
    Rect r{};
    if (render_tile(c, tile->visible, &r) == 0) return 0;
    if (painted != nullptr) *painted = r;
    if (r.top >= r.bottom || r.left >= r.right) return 1;
    // As wide as the whole outline rather than the clipped part, because clear_coverage later uses
    // the buffer over all of r.
    row_buffer coverage(r.right - r.left);
    row_buffer pixels(r.right - r.left);
    if (coverage.p == nullptr || pixels.p == nullptr) {
        // The tile is skipped, but the plane must still be clear for the next one.
        uint32_t* spare = coverage.p != nullptr ? coverage.p : pixels.p;
        if (spare != nullptr) clear_coverage(plane, r, spare);
        return -1;
    }
    const Rect in = rect_intersection_of_edges(r, clip);
    if (!rect_is_empty(in)) {
        const auto count = static_cast<short>(in.right - in.left);
        for (int16_t y = in.top; y < in.bottom; ++y) {
            image->pb_get(y, in.left, count, pixels.p);
            plane->pb_get(y, in.left, count, coverage.p);
            blend_row(pixels.p, coverage.p, count, tile->colour, c->paper_color);
            image->pb_put(y, in.left, count, pixels.p);
        }
    }
    // Clears all of r, not just the clipped part: the rasteriser marked the whole outline, and
    // marks left outside the clip would show up in a later tile.
    clear_coverage(plane, r, coverage.p);
    return 1;
}

bool mosaic_ready(canvas* c) {
    if (c == nullptr) return false;
    // A plane that is already there is left alone; ensure_coverage_plane would refill every row of
    // it.
    if (!database_is_valid(c->spare_plane) && !ensure_coverage_plane(c)) return false;
    return tile_raster_ready(c) || init_tile_raster(c);
}

bool ensure_coverage_plane(canvas* c) {
    if (c == nullptr || c->height <= 0 || c->width <= 0) return false;
    if (!database_is_valid(c->spare_plane)) {
        release_database_ref(c->spare_plane);
        IPictureDatabase* db =
            RIP_instance().CreatePictureDatabase(c->width, c->height, kUncovered, tdt_pixels, 0.0, 0.0);
        if (!wrap_plane_slot(c->spare_plane, db, c, 0)) return false;
    }
    IPictureDatabase* plane = slot_database(c->spare_plane);
    row_buffer row(c->width);
    if (row.p == nullptr) {
        // A plane that could not be filled is given up, so a later call finds no valid plane and
        // starts afresh.
        dispose_database_ref(c->spare_plane);
        return false;
    }
    std::fill(row.p, row.p + c->width, kUncovered);
    for (int16_t y = 0; y < c->height; ++y)
        plane->pb_put(y, 0, c->width, row.p);
    return true;
}

void render_tile(mosaic_tile* tile, Rect clip) {
    paint_mosaic_tile(current_canvas, tile, clip, nullptr);
}

// An area from 1.5 to 2.5 gives rows 1 and 2 (top 1, bottom 3), and a top of -0.5 gives -1, then
// 0. An area of no height at a whole position on the canvas still returns true, with an empty
// rectangle.
bool mosaic_pixel_rect(const canvas* c, const LongRect* area, Rect* out) {
    if (c == nullptr || area == nullptr) return false;
    // Rounding up in 64 bits: an area reaching the largest 16.16 value must not wrap to a negative.
    const int64_t top = area->top >> 16;
    const int64_t left = area->left >> 16;
    const int64_t bottom = (static_cast<int64_t>(area->bottom) + 0xffff) >> 16;
    const int64_t right = (static_cast<int64_t>(area->right) + 0xffff) >> 16;
    if (bottom <= 0 || right <= 0 || top >= c->height || left >= c->width) return false;
    out->top = static_cast<int16_t>(std::max<int64_t>(top, 0));
    out->left = static_cast<int16_t>(std::max<int64_t>(left, 0));
    out->bottom = static_cast<int16_t>(std::min<int64_t>(bottom, c->height));
    out->right = static_cast<int16_t>(std::min<int64_t>(right, c->width));
    return true;
}

void rerender_mosaic_rect(canvas* c, const LongRect* area, bool progress) {
    Rect r{};
    if (!mosaic_pixel_rect(c, area, &r)) return;
    IPictureDatabase* image = slot_database(c->image_plane);
    if (image == nullptr) return;
    const auto count = static_cast<short>(r.right - r.left);
    row_buffer row(count);
    if (row.p == nullptr) return;
    // Tiles can only be drawn through the coverage plane and a rasteriser made for this canvas; without
    // them the grout alone would wipe the tiles out, so nothing is painted.
    if (!database_is_valid(c->spare_plane) && !ensure_coverage_plane(c)) return;
    // Remembers that the rasteriser was made here, so that only then it is freed at the end; one
    // that the caller had ready stays ready for the caller's next tiles.
    const bool prepared = !tile_raster_ready(c);
    if (prepared && !init_tile_raster(c)) return;

    const uint32_t grout = c->paper_color & 0x00ffffffu;
    // The grout must go down before the tiles, since blend_row leaves uncovered pixels untouched
    // and old tile colour would otherwise remain there.
    for (int16_t y = r.top; y < r.bottom; ++y) {
        image->pb_get(y, r.left, count, row.p);
        for (short i = 0; i < count; ++i)
            row.p[i] = (row.p[i] & 0xff000000u) | grout;
        image->pb_put(y, r.left, count, row.p);
    }

    const int32_t tiles = count_mosaic_tiles(c);
    if (progress) {
        Str255 title{};
        get_indexed_pstring(title, kProgressTitles, kRepaintTitle);
        start_progress(title);
    }
    // The tiles are tested against the whole pixels, not against the area passed in. Grout was
    // laid up to the rounded edges, so a tile that touches only that margin must be painted again
    // too.
    const LongRect bounds{static_cast<int32_t>(r.left) << 16, static_cast<int32_t>(r.top) << 16,
                          static_cast<int32_t>(r.right) << 16, static_cast<int32_t>(r.bottom) << 16};
    list_node* head = mosaic_tile_list(c);
    int32_t i = 0;
    // The list order decides which tile lies on top where two overlap. i also counts the skipped
    // tiles, so the ratio follows the place in the list.
    for (list_node* n = head->next; n != head; n = n->next, ++i) {
        auto* tile = reinterpret_cast<mosaic_tile*>(n);
        if (tile->visible == nullptr || long_rects_disjoint(&tile->visible->bounds, &bounds)) continue;
        // The clip keeps a tile from painting over later neighbours outside the area, which are
        // not painted again.
        paint_mosaic_tile(c, tile, r, nullptr);
        if (progress) set_progress(mosaic_progress_ratio(i, tiles), false);
    }
    if (progress) close_progress();
    if (prepared) free_tile_raster();

    if (c->window != nullptr) set_port(static_cast<WindowPtr>(c->window));
    invalidate_canvas_rect(c, &r);
    if (!progress) forward_draw_document_view(c, &r, nullptr);
}

uint16_t mosaic_progress_ratio(int32_t i, int32_t count) {
    if (count <= 0) return 0;
    // Half the count is added to round to nearest: tile 1 of 2 gives 32768. With 200000 tiles the
    // last one rounds up to 65536, which would wrap to 0 in 16 bits without the cap.
    const int64_t ratio = ((static_cast<int64_t>(i) << 16) + count / 2) / count;
    return static_cast<uint16_t>(std::min<int64_t>(ratio, 65535));
}

void draw_selected_tile_outlines(canvas* c) {
    if (c == nullptr || c->window == nullptr) return;
    set_port(static_cast<WindowPtr>(c->window));
    pen_normal();
    set_fore_color24(0xff0000);
    list_node* head = mosaic_tile_list(c);
    for (list_node* n = head->next; n != head; n = n->next) {
        const auto* tile = reinterpret_cast<const mosaic_tile*>(n);
        if ((tile->flags & kTileSelected) == 0 || tile->visible == nullptr) continue;
        const LongPoint* p = tile_polygon_points(tile->visible);
        // Runs to count inclusive, because the point after the last corner repeats the first and
        // closes the outline: four corners take one move and four lines.
        for (int i = 0; i <= tile->visible->count; ++i) {
            const Point w = map_picture_to_window(c, FixedPoint{p[i].h, p[i].v});
            if (i == 0)
                move_to(w.h, w.v);
            else
                line_to(w.h, w.v);
        }
    }
    set_fore_color24(0);
    pen_normal();
}

void redraw_mosaic(canvas* c, const LongRect* area, bool progress) {
    rerender_mosaic_rect(c, area, progress);
}
