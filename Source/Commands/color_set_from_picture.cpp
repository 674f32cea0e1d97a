/*
 * Gathers the colours of a layer's or the canvas's pixels row by row and makes them the current
 * colour set. Each row goes both into a set of distinct colours and into the shared histogram.
 * With at most 256 distinct colours the table is that set in sorted order; beyond that the palette
 * reduction picks 256 from the histogram. The histogram must be allocated before the first row is
 * added and must last until the table is built, and each exit after a successful allocation frees
 * it.
 */
#include "Commands/color_set_from_picture.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Color/color_set_edit.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "FileFormats/color_histogram.h"
#include "FileFormats/color_reduction.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int16_t kHistogramBits = 5;
constexpr size_t kMostColors = 256;

// The distinct colours while there are at most 256 of them, and the histogram of every colour taken.
struct color_gathering {
    std::unordered_set<uint32_t> distinct;
    bool too_many = false;
    void add(const uint32_t* pixels, int32_t count) {
        // The histogram takes every pixel, repeats included, even once the set has overflowed,
        // because the reduction works from it. The set stops growing at the 257th colour, and from
        // then on its contents are incomplete and only too_many may be relied on.
        histogram_add_pixels(pixels, count, kHistogramBits);
        for (int32_t i = 0; i < count && !too_many; ++i) {
            // The top byte is masked off, so 0x00FF0000 and 0x80FF0000 count as one colour.
            distinct.insert(pixels[i] & 0xFFFFFF);
            too_many = distinct.size() > kMostColors;
        }
    }
};

bool table_of_colors(color_gathering& g, uint32_t out[256]) {
    if (!g.too_many) {
        if (g.distinct.empty()) return false;
        std::vector<uint32_t> sorted(g.distinct.begin(), g.distinct.end());
        std::sort(sorted.begin(), sorted.end());
        // A short list is padded with its last and largest colour: with three colours, entries 2
        // to 255 all hold sorted[2]. The empty set has already returned, so size() - 1 can't wrap.
        for (size_t i = 0; i < kMostColors; ++i)
            out[i] = sorted[std::min(i, sorted.size() - 1)];
        return true;
    }
    Handle table = new_palette_table(int32_t(kMostColors));
    if (!table) return false;
    const bool built = build_reduced_palette(table, 0, int16_t(kMostColors), kHistogramBits);
    if (built) {
        const color_table* t = table_of(table);
        for (size_t i = 0; i < kMostColors; ++i) {
            const color_spec& e = t->table[i];
            // Each component keeps its upper byte: a red of 0x80FF becomes 0x80 in bits 16 to 23.
            out[i] = uint32_t(e.red >> 8) << 16 | uint32_t(e.green >> 8) << 8 | uint32_t(e.blue >> 8);
        }
    }
    free_handle(table);
    return built;
}

// The selected pixels of a composited row: the canvas mask byte (the image plane's top byte) is 255 where
// nothing is selected.
void keep_selected(canvas* c, int16_t v, int16_t h, int16_t count, std::vector<uint32_t>& row) {
    // The caller has already clipped the row to the selection's bounds, so for a rectangle every
    // pixel in it is selected.
    if (c->selection_is_rect) return;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db) return;
    std::vector<uint32_t> selection(static_cast<size_t>(count), 0u);
    db->pb_get(v, h, count, selection.data());
    size_t kept = 0;
    // Compacts the row in place; kept never passes i, so no unread pixel is overwritten. With mask
    // bytes 0, 255 and 254, pixels 0 and 2 stay: a barely selected pixel counts in full.
    for (int16_t i = 0; i < count; ++i)
        if ((selection[size_t(i)] >> 24) != 0xFF) row[kept++] = row[size_t(i)];
    row.resize(kept);
}

} // namespace

bool make_color_set_from_picture(canvas* c, color_set_source source) {
    if (!c || c->width <= 0 || c->height <= 0) return false;
    const color_histogram_aside shared;
    if (!alloc_color_histogram(kHistogramBits)) return false;
    color_gathering gathered;
    std::vector<uint32_t> row;
    if (source == color_set_source::layer) {
        picture* layer = c->current_layer;
        if (!layer || layer->kind != picture_kind_pixel || layer->width <= 0 || layer->height <= 0) {
            free_color_histogram();
            return false;
        }
        for (int16_t y = 0; y < layer->height; ++y) {
            // The erase below shortens the row, so it must be brought back to full width before
            // each fetch.
            row.assign(size_t(layer->width), 0);
            fetch_layer_row(layer, y, 0, layer->width, row.data());
            // Pixels the layer does not cover (coverage is 255 minus the top byte) are none of its colours.
            std::erase_if(row, [](uint32_t p) { return (p >> 24) == 0xFF; });
            gathered.add(row.data(), int32_t(row.size()));
        }
    } else {
        Rect area{0, 0, c->height, c->width};
        if (source == color_set_source::selection) {
            if (!c->selection_active) {
                free_color_histogram();
                return false;
            }
            // The bounds may reach past the canvas: a left edge of -10 becomes 0. Bounds wholly
            // outside leave no width or no rows, so nothing is gathered and the result is false.
            area.top = std::max<int16_t>(c->selection_bounds.top, 0);
            area.left = std::max<int16_t>(c->selection_bounds.left, 0);
            area.bottom = std::min<int16_t>(c->selection_bounds.bottom, c->height);
            area.right = std::min<int16_t>(c->selection_bounds.right, c->width);
        }
        const int16_t width = int16_t(area.right - area.left);
        for (int16_t y = area.top; width > 0 && y < area.bottom; ++y) {
            row.assign(size_t(width), 0);
            composite_canvas_row(c, y, area.left, width, row.data(), false);
            if (source == color_set_source::selection) keep_selected(c, y, area.left, width, row);
            gathered.add(row.data(), int32_t(row.size()));
        }
    }
    uint32_t table[256];
    // The table must be built before the histogram is freed, and the current colour set is
    // replaced only after success.
    const bool made = table_of_colors(gathered, table);
    free_color_histogram();
    if (!made) return false;
    set_color_set_from_table(table);
    return true;
}
