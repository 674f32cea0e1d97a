/*
 * Creates tile-backed layer pictures, measures where their content lies, and grows or shrinks them
 * as they move against the canvas. Two coordinate systems meet here: a layer's bounds are in
 * canvas coordinates, while tiles and pixels are counted from the picture's own corner, which sits
 * at origin_h, origin_v on the canvas. Subtracting the origin goes from canvas to picture and
 * adding it goes back. Measuring runs from coarse to fine, first a range of tiles and then a pixel
 * trim inside it; realigning needs only the tile range, to learn which outer tiles are free to go.
 */
#include "Pictures/layer_pictures.h"

#include <algorithm>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

// A row of pixels from the window layer's pointer blocks, freed on every return.
struct row_block {
    // Null when the allocation fails, so test it before the first read or write.
    uint32_t* data;
    explicit row_block(int n) : data(reinterpret_cast<uint32_t*>(alloc_ptr(n * 4))) {}
    ~row_block() { free_ptr(reinterpret_cast<Ptr>(data)); }
    // A copy would free the same block twice.
    row_block(const row_block&) = delete;
    row_block& operator=(const row_block&) = delete;
};

constexpr int kTile = kRipTileSide;
constexpr int kMinMargin = 50;
constexpr int kMaxMargin = 290; // a margin of this much or more loses tiles

// Grows the running range to take in one database's tiles that match the mask. A missing database
// or one with no match returns false and leaves the range as it was, so calls can be chained over
// several planes.
bool widen_by(IPictureDatabase* db, int32_t& r0, int32_t& c0, int32_t& r1, int32_t& c1, uint32_t mask) {
    int a, b, c, d;
    if (db == nullptr || !db->FindDatabaseTileBounds(a, b, c, d, static_cast<int32_t>(mask))) return false;
    r0 = std::min(r0, a);
    c0 = std::min(c0, b);
    r1 = std::max(r1, c);
    c1 = std::max(c1, d);
    return true;
}

// Tiles to add (positive) or remove (negative) on one side whose database reaches d pixels past the
// canvas edge; free is how many tiles on that side hold no content.
int side_count(int d, int free) {
    if (d < kMinMargin) {
        int k = 1;
        while (d + kTile * k < kMinMargin)
            ++k;
        return k;
    }
    if (d >= kMaxMargin) {
        int k = 1;
        while (d - kTile * k >= kMaxMargin)
            ++k;
        return -std::min(k, std::max(free, 0));
    }
    return 0;
}

} // namespace

picture* create_layer_picture(picture* layer, Rect rect, uint32_t fill) {
    return create_layer_picture_into(nullptr, layer, rect, fill);
}

picture* create_layer_picture_into(picture* into, picture* layer, Rect rect, uint32_t fill) {
    // A record made by the caller (a layer kind with fields of its own) stays the caller's on failure.
    auto make = [into, fill](int height, int width) {
        return into != nullptr
                   ? init_picture(into, static_cast<int16_t>(height), static_cast<int16_t>(width), fill)
                   : new_picture(static_cast<int16_t>(height), static_cast<int16_t>(width), fill);
    };
    // With no layer to go by, the picture gets exactly the rectangle's size, without margins or
    // tile alignment.
    if (layer == nullptr) return make(rect.bottom - rect.top, rect.right - rect.left);
    // The picture must hold both the rectangle and the layer's bounds, each with 50 pixels around
    // it. A rectangle of top 0, left 0, bottom 100, right 200 and bounds of 20, 30, 300, 150 give
    // a union of -50, -50, 350, 250, so 400 high and 300 wide.
    Rect a{static_cast<int16_t>(rect.top - kMinMargin), static_cast<int16_t>(rect.left - kMinMargin),
           static_cast<int16_t>(rect.bottom + kMinMargin), static_cast<int16_t>(rect.right + kMinMargin)};
    const Rect& lb = layer->bounds;
    Rect b{static_cast<int16_t>(lb.top - kMinMargin), static_cast<int16_t>(lb.left - kMinMargin),
           static_cast<int16_t>(lb.bottom + kMinMargin), static_cast<int16_t>(lb.right + kMinMargin)};
    Rect u = rect_union_of_edges(a, b);
    picture* pic = make(u.bottom - u.top, u.right - u.left);
    if (pic == nullptr) return nullptr;
    // Positions left of or above the canvas count as 0 before the margin is added: a left of 30
    // gives 80, a left of -20 gives 50.
    pic->content_h = static_cast<int16_t>(std::max<int>(rect.left, 0) + kMinMargin);
    pic->content_v = static_cast<int16_t>(std::max<int>(rect.top, 0) + kMinMargin);
    pic->tile_aligned = 1;
    // The size is read back from the database because it holds whole tiles and may exceed what was
    // asked for. Later edge sums rely on height and width matching the tile counts.
    IPictureDatabase* db = slot_database(pic->image_plane);
    pic->height = static_cast<int16_t>(db->GetYTiles() * kTile);
    pic->width = static_cast<int16_t>(db->GetXTiles() * kTile);
    return pic;
}

// Rows and columns are tile numbers, and the last ones are inclusive. The outputs are written only
// on success. For the image plane just the top byte of a pixel counts; in the other two planes any
// bit does.
bool find_layer_tile_bounds(picture* pic, int32_t* first_row, int32_t* first_column, int32_t* last_row,
                            int32_t* last_column) {
    if (pic == nullptr) return false;
    // An inside-out range, so the first plane found sets all four edges.
    int32_t r0 = INT32_MAX, c0 = INT32_MAX, r1 = INT32_MIN, c1 = INT32_MIN;
    IPictureDatabase* extra = slot_database(pic->extra_plane);
    IPictureDatabase* aux = slot_database(pic->aux_plane);
    bool found = widen_by(slot_database(pic->image_plane), r0, c0, r1, c1, 0xff000000u);
    // When the image has content the other planes can only widen the range. When it has none, the
    // extra plane decides alone if present, and the aux plane is asked only where there is no
    // extra plane.
    if (found) {
        widen_by(extra, r0, c0, r1, c1, 0xFFFFFFFFu);
        widen_by(aux, r0, c0, r1, c1, 0xFFFFFFFFu);
    } else if (extra) {
        found = widen_by(extra, r0, c0, r1, c1, 0xFFFFFFFFu);
    } else if (aux) {
        found = widen_by(aux, r0, c0, r1, c1, 0xFFFFFFFFu);
    }
    if (!found) return false;
    *first_row = r0;
    *first_column = c0;
    *last_row = r1;
    *last_column = c1;
    return true;
}

// Shrinks the rectangle to the pixels that differ, under the mask, from the plane's constant
// value. It returns false and leaves the rectangle unchanged when there are none.
bool trim_to_content(picture_database plane, Rect* rect, uint32_t mask) {
    IPictureDatabase* db = slot_database(plane);
    if (db == nullptr || rect == nullptr || rect->bottom <= rect->top || rect->right <= rect->left)
        return false;
    const uint32_t t = db->GetConstValue() & mask;
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    // Out of memory ends the trim as if nothing were found.
    row_block block(std::max(w, h));
    uint32_t* buf = block.data;
    if (buf == nullptr) return false;
    auto has = [&](int n) {
        for (int i = 0; i < n; ++i)
            if ((buf[i] & mask) != t) return true;
        return false;
    };
    auto row = [&](int v) {
        db->pb_get(static_cast<short>(v), rect->left, static_cast<short>(w), buf);
        return has(w);
    };
    int top = rect->top;
    while (top < rect->bottom && !row(top))
        ++top;
    if (top == rect->bottom) return false;
    int bottom = rect->bottom;
    // Stops at top, which is known to hold content, so at least one row remains. Bottom is
    // exclusive: content in rows 12 to 40 gives top 12 and bottom 41.
    while (bottom - 1 > top && !row(bottom - 1))
        --bottom;
    const int rows = bottom - top;
    // Reads only the rows that survived, so top and bottom must be final before any column is
    // tested.
    auto column = [&](int c) {
        db->pb_get_column(static_cast<short>(top), static_cast<short>(c), static_cast<short>(rows), buf);
        return has(rows);
    };
    int left = rect->left;
    while (left < rect->right && !column(left))
        ++left;
    int right = rect->right;
    while (right - 1 > left && !column(right - 1))
        --right;
    *rect = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
    return true;
}

// Recomputes the bounds of a pixel-kind layer from its content and clears the dirty mark. The
// early returns leave both as they were, among them the one for a tile-aligned pixel layer with a
// transform mode above 0.
int32_t update_layer_bounds(picture* layer, uint8_t mask_fitted) {
    (void)mask_fitted; // layer masks are fitted by the selections code once it exists
    if (layer == nullptr || !is_pixel_layer_kind(layer->kind) || layer->is_canvas) return 0;
    if (layer->tile_aligned && layer->kind == picture_kind_pixel && layer->transform_mode > 0) return 0;
    int32_t r0, c0, r1, c1;
    Rect result{};
    bool have = false;
    if (find_layer_tile_bounds(layer, &r0, &c0, &r1, &c1)) {
        // The last tile is inclusive, hence the + 1, and the edge is cut to the picture's own
        // size.
        Rect tiles{static_cast<int16_t>(r0 * kTile), static_cast<int16_t>(c0 * kTile),
                   static_cast<int16_t>(std::min((r1 + 1) * kTile, static_cast<int>(layer->height))),
                   static_cast<int16_t>(std::min((c1 + 1) * kTile, static_cast<int>(layer->width)))};
        Rect trimmed = tiles;
        if (trim_to_content(layer->image_plane, &trimmed, 0xff000000u)) {
            // Each plane is trimmed from the full tile area, not from the image's result, because
            // its content may lie outside the image's.
            for (picture_database* slot : {&layer->extra_plane, &layer->aux_plane}) {
                Rect other = tiles;
                if (database_is_valid(*slot) && trim_to_content(*slot, &other, 0xFFFFFFFFu))
                    trimmed = rect_union_of_edges(trimmed, other);
            }
            result = trimmed;
            have = true;
        } else if (database_is_valid(layer->extra_plane) || database_is_valid(layer->aux_plane)) {
            Rect narrowed = tiles;
            have = true;
            for (picture_database* slot : {&layer->extra_plane, &layer->aux_plane})
                if (database_is_valid(*slot) && !trim_to_content(*slot, &narrowed, 0xFFFFFFFFu)) have = false;
            result = narrowed;
        }
    }
    // A layer without usable content gets the part of the canvas it covers, or its whole area when
    // no document is open.
    if (!have) {
        canvas* c = current_canvas;
        Rect cb = c ? c->bounds : Rect{0, 0, layer->height, layer->width};
        result = rect_intersection_of_edges(rect_offset(cb, -layer->origin_h, -layer->origin_v),
                                            Rect{0, 0, layer->height, layer->width});
    }
    // Back to canvas coordinates: with origin_h at -50, content starting at column 80 gives a left
    // of 30.
    layer->bounds = rect_offset(result, layer->origin_h, layer->origin_v);
    layer->bounds_dirty = 0;
    return 0;
}

// The layer's bounds in picture coordinates, cut to the picture. An empty result falls back to the
// whole picture, so callers don't get an empty rectangle from stale or outlying bounds.
Rect colour_edges_of(const picture* pic) {
    const Rect whole{0, 0, pic->height, pic->width};
    if (!pic->tile_aligned || pic->is_canvas) return whole;
    const Rect own = rect_intersection_of_edges(
        rect_offset(pic->bounds, int16_t(-pic->origin_h), int16_t(-pic->origin_v)), whole);
    return own.bottom > own.top && own.right > own.left ? own : whole;
}

void realign_layer_to_canvas(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    realign_layer_tiles(layer, c->height, c->width);
}

// Keeps a band of spare tiles around the canvas by resizing the planes on each side, while the
// content stays where it is on the canvas.
void realign_layer_tiles(picture* layer, int16_t canvas_height, int16_t canvas_width) {
    if (layer == nullptr || !is_pixel_layer_kind(layer->kind) || !layer->tile_aligned) return;
    if (layer->kind == picture_kind_pixel && layer->transform_mode > 0) return;
    IPictureDatabase* db = slot_database(layer->image_plane);
    if (db == nullptr) return;
    // Refreshed before the margins are examined, so these are up to date even if no tile is added
    // or removed.
    layer->content_h = static_cast<int16_t>(layer->bounds.left - layer->origin_h);
    layer->content_v = static_cast<int16_t>(layer->bounds.top - layer->origin_v);
    const int rows = db->GetYTiles(), columns = db->GetXTiles();
    int32_t r0, c0, r1, c1;
    // With no content found, these values make every tile but one count as free on each side.
    if (!find_layer_tile_bounds(layer, &r0, &c0, &r1, &c1)) {
        r0 = rows - 1;
        c0 = columns - 1;
        r1 = c1 = 0;
    }
    // The first argument is how far the picture reaches past that canvas edge. An origin_v of -60
    // is 60 pixels above, which is enough; with height 700 on a canvas 600 high the bottom reaches
    // 40, so a tile is added there.
    const int top = side_count(-layer->origin_v, r0);
    const int left = side_count(-layer->origin_h, c0);
    const int bottom = side_count(layer->origin_v + layer->height - canvas_height, rows - r1 - 1);
    const int right = side_count(layer->origin_h + layer->width - canvas_width, columns - c1 - 1);
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
    // The image plane goes first: if it can't be resized, the size, the origin and the other
    // planes are still untouched.
    if (!db->resize_database(static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom),
                             static_cast<short>(right)))
        return;
    for (picture_database* slot :
         {&layer->wet_plane, &layer->aux_plane, &layer->spare_plane, &layer->extra_plane})
        if (IPictureDatabase* other = slot_database(*slot))
            other->resize_database(static_cast<short>(top), static_cast<short>(left),
                                   static_cast<short>(bottom), static_cast<short>(right));
    layer->height = static_cast<int16_t>(layer->height + kTile * (top + bottom));
    layer->width = static_cast<int16_t>(layer->width + kTile * (left + right));
    // Tiles added at the left or top push existing pixels along inside the picture, so the origin
    // moves back by the same amount. With a tile side of 100, say, and origin_h going from -20 to
    // -120, the pixel at column 30 moves to 130 and stays at canvas position 10. Changes at the
    // right or bottom need none of this.
    if (left != 0 || top != 0) {
        layer->content_h = static_cast<int16_t>(layer->content_h + kTile * left);
        layer->content_v = static_cast<int16_t>(layer->content_v + kTile * top);
        layer->origin_h = static_cast<int16_t>(layer->origin_h - kTile * left);
        layer->origin_v = static_cast<int16_t>(layer->origin_v - kTile * top);
        // The selection bounds are kept in picture coordinates and shift with the pixels; an empty
        // rectangle is left as it is.
        if (layer->selection_bounds.bottom > layer->selection_bounds.top &&
            layer->selection_bounds.right > layer->selection_bounds.left)
            layer->selection_bounds = rect_offset(layer->selection_bounds, kTile * left, kTile * top);
    }
    const Rect b = rect_intersection_of_edges(rect_offset(layer->bounds, -layer->origin_h, -layer->origin_v),
                                              Rect{0, 0, layer->height, layer->width});
    layer->bounds = rect_offset(b, layer->origin_h, layer->origin_v);
}

// Fills one row at a time through a single buffer and brings the layer's other planes into line
// for the same rectangle, by layer kind. A null picture, a missing image plane, an empty rectangle
// or a failed allocation changes nothing.
void fill_picture_rect(picture* pic, Rect rect, uint32_t fill, bool replace_coverage, bool show_progress) {
    (void)show_progress; // the progress display belongs to the controls, not built yet
    IPictureDatabase* image = pic ? slot_database(pic->image_plane) : nullptr;
    const int w = rect.right - rect.left;
    if (image == nullptr || w <= 0 || rect.bottom <= rect.top) return;
    row_block block(w);
    uint32_t* row = block.data;
    if (row == nullptr) return;
    IPictureDatabase* extra = slot_database(pic->extra_plane);
    IPictureDatabase* aux = slot_database(pic->aux_plane);
    IPictureDatabase* wet = slot_database(pic->wet_plane);
    // Overwrites the shared row buffer, so it may be called only after the image row has been
    // stored.
    auto put_const = [&](IPictureDatabase* db, int v, uint32_t value) {
        if (db == nullptr) return;
        std::fill(row, row + w, value);
        db->pb_put(static_cast<short>(v), rect.left, static_cast<short>(w), row);
    };
    for (int v = rect.top; v < rect.bottom; ++v) {
        if (replace_coverage) {
            std::fill(row, row + w, fill);
        } else {
            image->pb_get(static_cast<short>(v), rect.left, static_cast<short>(w), row);
            // Keeps each pixel's top byte and replaces the lower three: 0x80112233 filled with
            // 0xff445566 becomes 0x80445566. The two masks don't overlap, so the sum can't carry.
            for (int i = 0; i < w; ++i)
                row[i] = (row[i] & 0xff000000u) + (fill & 0x00FFFFFFu);
        }
        image->pb_put(static_cast<short>(v), rect.left, static_cast<short>(w), row);
        if (pic->kind == picture_kind_water_color) {
            put_const(extra, v, 0);
            put_const(aux, v, 0);
            put_const(wet, v, 0);
        } else if (pic->kind == picture_kind_liquid_ink) {
            put_const(extra, v, 0xbf000000u);
            put_const(wet, v, 0xff000000u);
        } else {
            // Writing the plane's own constant value makes the area count as empty when
            // trim_to_content measures it. The test comes first because the value is read from the
            // database itself.
            if (extra) put_const(extra, v, extra->GetConstValue());
            put_const(aux, v, 0);
        }
    }
}

// Asks the tile manager to make ready the amount of free memory it names itself, and passes on
// whether that succeeded.
bool prepare_desired_memory() {
    ITileManager& manager = RIP_instance().GetTileManager();
    return manager.memory_prep(manager.GetDesiredFreeMem());
}

void update_layers_palette() {
    refresh_layers_palette();
}
