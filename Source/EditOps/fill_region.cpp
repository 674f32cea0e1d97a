#include "EditOps/fill_region.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Base/user_abort.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/seed_fill.h"
#include "Selections/wand_color_sets.h"

fill_region_state g_fill_region;

namespace {

constexpr int32_t kSpansBetweenAbortPolls = 4096;
// The seed fill reads the rows above and below the one it scans: a few cached rows keep it from reading
// every pixel through the tile store.
constexpr int32_t kCachedRows = 4;

struct region_row_cache {
    uint32_t* pixels = nullptr; // kCachedRows rows of the target's width, over white for a layer
    uint8_t* matches = nullptr; // the same rows: 1 where the colour is in the wand's set
    int32_t tags[kCachedRows] = {-1, -1, -1, -1};
    int32_t last = -1; // the row asked for last, and its slot
    int32_t last_slot = 0;
};
region_row_cache g_region_rows;
int32_t g_region_spans = 0;

IPictureDatabase* target_plane() {
    return g_fill_region.target ? slot_database(g_fill_region.target->image_plane) : nullptr;
}

// One row of the target as the wand compares it.
void read_target_row(int32_t y, int32_t left, int32_t count, uint32_t* out) {
    IPictureDatabase* db = target_plane();
    if (db == nullptr) {
        std::fill(out, out + count, 0xff000000u);
        return;
    }
    db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(count), out);
    if (g_fill_region.over_white)
        for (int32_t i = 0; i < count; ++i)
            out[i] = wand_over_white(out[i]);
}

// The slot of row y in the cache, read and tested when it is not there; the seed fill asks for the same
// row many times in a row, so the last one is found first.
int32_t cached_slot(int32_t y) {
    if (y == g_region_rows.last) return g_region_rows.last_slot;
    const int32_t slot = y & (kCachedRows - 1);
    if (g_region_rows.tags[slot] != y) {
        const size_t at = static_cast<size_t>(slot) * static_cast<size_t>(g_fill_region.columns);
        uint32_t* row = g_region_rows.pixels + at;
        uint8_t* matches = g_region_rows.matches + at;
        read_target_row(y, 0, g_fill_region.columns, row);
        for (int32_t x = 0; x < g_fill_region.columns; ++x)
            matches[x] = wand_color_in_set(row[x]) ? 1 : 0;
        g_region_rows.tags[slot] = y;
    }
    g_region_rows.last = y;
    g_region_rows.last_slot = slot;
    return slot;
}

const uint8_t* cached_matches(int32_t y) {
    return g_region_rows.matches + static_cast<size_t>(cached_slot(y)) * static_cast<size_t>(g_fill_region.columns);
}

bool is_marked(int32_t x, int32_t y) {
    return (g_fill_region.bits[y * g_fill_region.row_bytes + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

void mark(int32_t x, int32_t y) {
    uint8_t& b = g_fill_region.bits[y * g_fill_region.row_bytes + (x >> 3)];
    b = static_cast<uint8_t>(b | (0x80 >> (x & 7)));
}

bool in_area(int32_t x, int32_t y) {
    const Rect& a = g_fill_region.area;
    return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
}

void grow_filled(int32_t left, int32_t right, int32_t y) {
    Rect& f = g_fill_region.filled;
    f.left = static_cast<int16_t>(std::min<int32_t>(f.left, left));
    f.right = static_cast<int16_t>(std::max<int32_t>(f.right, right + 1));
    f.top = static_cast<int16_t>(std::min<int32_t>(f.top, y));
    f.bottom = static_cast<int16_t>(std::max<int32_t>(f.bottom, y + 1));
}

int32_t seed_inside(int32_t x, int32_t y) {
    return !g_fill_region.stopped && in_area(x, y) && region_pixel_matches(x, y);
}

void seed_run(int32_t left, int32_t right, int32_t y) {
    for (int32_t x = left; x <= right; ++x)
        mark(x, y);
    grow_filled(left, right, y);
    if (++g_region_spans % kSpansBetweenAbortPolls == 0 && check_user_abort()) g_fill_region.stopped = true;
}

void free_region_rows() {
    std::free(g_region_rows.pixels);
    std::free(g_region_rows.matches);
    g_region_rows = region_row_cache{};
}

} // namespace

void prepare_range_selection_fill(picture* target, canvas* doc) {
    free_fill_buffers();
    g_fill_region.target = target;
    g_fill_region.doc = doc;
    g_fill_region.rows = target ? target->height : 0;
    g_fill_region.columns = target ? target->width : 0;
    g_fill_region.over_white = target != nullptr && target != static_cast<picture*>(doc);
    g_fill_region.origin_h = g_fill_region.over_white ? target->origin_h : 0;
    g_fill_region.origin_v = g_fill_region.over_white ? target->origin_v : 0;
    g_wand_sets.target_is_layer = g_fill_region.over_white;
    const Rect whole{0, 0, g_fill_region.rows, g_fill_region.columns};
    g_fill_region.area = whole;
    if (g_wand.area_rect_on) {
        const Rect& a = g_wand.area_rect;
        g_fill_region.area = Rect{std::max(a.top, whole.top), std::max(a.left, whole.left),
                                  std::min(a.bottom, whole.bottom), std::min(a.right, whole.right)};
    }
    g_fill_region.stopped = false;
}

bool alloc_fill_region() {
    free_fill_buffers();
    const int32_t rows = g_fill_region.rows, columns = g_fill_region.columns;
    if (rows <= 0 || columns <= 0) return false;
    g_fill_region.row_bytes = (columns + 7) / 8;
    const size_t bitmap = static_cast<size_t>(g_fill_region.row_bytes) * static_cast<size_t>(rows);
    const size_t row_pixels = static_cast<size_t>(columns) * sizeof(uint32_t); // bytes of one row
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(bitmap) + uint64_t(row_pixels) * (2 + kCachedRows)))
        return false;
    g_fill_region.bits = static_cast<uint8_t*>(std::calloc(bitmap, 1));
    g_fill_region.row_buffer = static_cast<uint32_t*>(std::malloc(row_pixels * 2));
    g_region_rows.pixels = static_cast<uint32_t*>(std::malloc(row_pixels * kCachedRows));
    g_region_rows.matches = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(columns) * kCachedRows));
    if (g_fill_region.bits == nullptr || g_fill_region.row_buffer == nullptr || g_region_rows.pixels == nullptr ||
        g_region_rows.matches == nullptr) {
        free_fill_buffers();
        return false;
    }
    return true;
}

bool region_pixel_matches(int32_t x, int32_t y) {
    if (is_marked(x, y)) return false;
    return cached_matches(y)[x] != 0;
}

void grow_region_scanline(int32_t x, int32_t y) {
    g_fill_region.filled = Rect{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + 1),
                                static_cast<int16_t>(x + 1)};
    if (g_fill_region.bits == nullptr || !in_area(x, y)) return;
    g_region_spans = 0;
    // Out of span memory the fill ends; the pixels marked so far are written.
    (void)seed_fill(x, y, seed_inside, seed_run);
}

void mark_color_range_pixels() {
    if (g_fill_region.bits == nullptr) return;
    const Rect& f = g_fill_region.filled;
    for (int32_t y = std::max<int32_t>(f.top, 0); y < std::min<int32_t>(f.bottom, g_fill_region.rows); ++y) {
        const uint8_t* matches = cached_matches(y);
        for (int32_t x = std::max<int32_t>(f.left, 0); x < std::min<int32_t>(f.right, g_fill_region.columns); ++x)
            if (matches[x]) mark(x, y);
    }
}

void fill_region_to_selection() {
    IPictureDatabase* canvas_plane =
        g_fill_region.doc ? slot_database(g_fill_region.doc->image_plane) : nullptr;
    if (g_fill_region.bits == nullptr || g_fill_region.row_buffer == nullptr || canvas_plane == nullptr) return;
    const picture* doc = g_fill_region.doc;
    const Rect& f = g_fill_region.filled;
    uint32_t* colours = g_fill_region.row_buffer;
    uint32_t* mask_row = g_fill_region.row_buffer + g_fill_region.columns;
    for (int32_t y = std::max<int32_t>(f.top, 0); y < std::min<int32_t>(f.bottom, g_fill_region.rows); ++y) {
        const int32_t cy = y + g_fill_region.origin_v;
        if (cy < 0 || cy >= doc->height) continue;
        // The marked pixels of the row that land on the canvas.
        const int32_t from = std::max<int32_t>({f.left, 0, -g_fill_region.origin_h});
        const int32_t to = std::min<int32_t>({f.right, g_fill_region.columns, doc->width - g_fill_region.origin_h});
        if (from >= to) continue;
        // The first and last marked pixels, a byte of the bitmap at a time.
        const uint8_t* bits = g_fill_region.bits + static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.row_bytes);
        int32_t first = to, last = from - 1;
        for (int32_t b = from >> 3; b <= (to - 1) >> 3; ++b)
            if (bits[b] != 0) {
                first = std::max(from, b * 8 + __builtin_clz(uint32_t(bits[b]) << 24));
                break;
            }
        for (int32_t b = (to - 1) >> 3; b >= from >> 3; --b)
            if (bits[b] != 0) {
                last = std::min(to - 1, b * 8 + 7 - __builtin_ctz(uint32_t(bits[b])));
                break;
            }
        // A pixel outside [from, to) may share a byte with the ends: the ends are checked again below.
        while (first <= last && !is_marked(first, y))
            ++first;
        while (last >= first && !is_marked(last, y))
            --last;
        if (first > last) continue;
        const int32_t count = last - first + 1;
        read_target_row(y, first, count, colours);
        canvas_plane->pb_get(static_cast<short>(cy), static_cast<short>(first + g_fill_region.origin_h),
                             static_cast<short>(count), mask_row);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = first + i;
            // Whole bytes of unmarked pixels are passed over.
            if ((x & 7) == 0 && bits[x >> 3] == 0 && i + 8 <= count) {
                i += 7;
                continue;
            }
            if (!is_marked(x, y)) continue;
            uint32_t p = colours[i];
            wand_mask_value(&p);
            mask_row[i] = (mask_row[i] & 0x00ffffffu) | (p & 0xff000000u);
        }
        canvas_plane->pb_put_alpha(static_cast<short>(cy), static_cast<short>(first + g_fill_region.origin_h),
                                   static_cast<short>(count), mask_row);
    }
}

void free_fill_buffers() {
    std::free(g_fill_region.bits);
    std::free(g_fill_region.row_buffer);
    g_fill_region.bits = nullptr;
    g_fill_region.row_buffer = nullptr;
    free_region_rows();
}
