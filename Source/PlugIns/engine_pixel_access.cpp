/*
 * Reads and writes picture planes by plane number through the plane's database, checking
 * coordinates against the picture before a pixel is touched. Single reads and runs give 0 for what
 * lies outside, and run writes skip it, while the neighbourhood reader leaves positions over the
 * edge to get_plane_value_wrapped. The clone point is one value for the whole program, replaced by
 * each show call.
 */
#include "PlugIns/engine_pixel_access.h"

#include <algorithm>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Scripts/undo_steps.h"

namespace {
bool g_clone_point_shown = false;
int16_t g_clone_x = 0, g_clone_y = 0;

// The part of a run that lies inside the picture: first column and count; count 0 when none.
bool clip_run(const picture* pic, int16_t row, int16_t col, int16_t count, int16_t* first, int16_t* n) {
    if (!pic || row < 0 || row >= pic->height || count <= 0) return false;
    // The sum is taken in 32 bits, so col + count cannot overflow 16. With a width of 10, col -2
    // and count 5 give start 0 and end 3, hence first 0 and n 3.
    const int32_t start = std::max<int32_t>(col, 0);
    const int32_t end = std::min<int32_t>(int32_t(col) + count, pic->width);
    if (start >= end) return false;
    *first = static_cast<int16_t>(start);
    *n = static_cast<int16_t>(end - start);
    return true;
}
} // namespace

void mark_document_thumbnails_dirty(canvas* doc) {
    if (doc) doc->thumbnails_dirty = 1;
}

void save_undo_tiles_in_rect(picture* pic, const Rect* r) {
    // The step is looked for in current_canvas, whichever picture is passed.
    save_undo_rect_of(current_canvas, pic, r, false);
}

void get_picture_dimensions(picture* pic, int16_t* height, int16_t* width) {
    if (height) *height = pic ? pic->height : 0;
    if (width) *width = pic ? pic->width : 0;
}

uint32_t get_pixel_by_plane(picture* pic, int16_t kind, int16_t x, int16_t y) {
    IPictureDatabase* db = plane_database(pic, kind);
    if (!db || x < 0 || y < 0 || x >= pic->width || y >= pic->height) return 0;
    // GetPixel takes the row first, then the column.
    return db->GetPixel(y, x);
}

void get_pixel_neighbourhood_by_plane(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                                      uint32_t* lower) {
    for (int32_t dy = 0; dy < 2; ++dy) {
        uint32_t* out = dy == 0 ? upper : lower;
        // Either row may be left out by passing null.
        if (!out) continue;
        for (int32_t dx = 0; dx < 2; ++dx)
            out[dx] = get_plane_value_wrapped(pic, kind, static_cast<int16_t>(x + dx),
                                              static_cast<int16_t>(y + dy));
    }
}

void get_pixel_run_by_plane(picture* pic, int16_t kind, int16_t row, int16_t col, int16_t count,
                            uint32_t* out) {
    if (!out || count <= 0) return;
    // Clearing first makes a missing plane, a run wholly outside and the cut-off ends of a partial
    // run all read 0.
    std::fill(out, out + count, 0u);
    IPictureDatabase* db = plane_database(pic, kind);
    int16_t first = 0, n = 0;
    if (!db || !clip_run(pic, row, col, count, &first, &n)) return;
    // The offset keeps values at their place in the run: with col -2 and first 0, storing starts
    // at out[2].
    db->pb_get(row, first, n, out + (first - col));
}

void put_pixel_run_by_plane(picture* pic, int16_t kind, int16_t row, int16_t col, int16_t count,
                            const uint32_t* in) {
    if (!in) return;
    IPictureDatabase* db = plane_database(pic, kind);
    int16_t first = 0, n = 0;
    if (!db || !clip_run(pic, row, col, count, &first, &n)) return;
    // The same offset skips the input values that fall left of the picture.
    db->pb_put(row, first, n, in + (first - col));
}

void show_clone_source_point(int16_t x, int16_t y) {
    g_clone_point_shown = true;
    g_clone_x = x;
    g_clone_y = y;
}

bool last_clone_source_point(int16_t* x, int16_t* y) {
    if (!g_clone_point_shown) return false;
    if (x) *x = g_clone_x;
    if (y) *y = g_clone_y;
    return true;
}
