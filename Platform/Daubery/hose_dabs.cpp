// Drawing image hose items into the stroke target.
#include "Platform/Daubery/hose_dabs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/dab_methods.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/expressions.h"
#include "Source/Brushes/brush_variant.h"
#include "Source/Strokes/stroke_records.h"

namespace {

// The top byte is zero, which in these pixels, where that byte is 255 minus coverage, means full
// coverage.
constexpr uint32_t kPaperWhite = 0x00FFFFFF;
// The largest side of a laid item, in pixels (the tile library's coordinates are 16-bit).
constexpr float kLargestItemSide = 8000.0f;

// A canvas record begins with its picture record, so the nozzle's canvas is handed back as a picture.
picture* nozzle_picture(const StructuredCloneParams& n) {
    return reinterpret_cast<picture*>(n.nozzle_canvas);
}

// Ranks beyond the nozzle's own and counts below 1 each contribute a factor of 1, so the result is
// at least 1. The product is 64-bit because three 16-bit counts can exceed 32 bits.
int64_t item_count(const StructuredCloneParams& n) {
    int64_t total = 1;
    for (int r = 0; r < 3; ++r)
        total *= r < n.ranks ? std::max<int16_t>(n.rank_count[r], 1) : 1;
    return total;
}

// Scratch rows shared by every item (the engine runs on the main thread).
struct HoseRows {
    // cell holds the whole nozzle cell; colours, row and cov hold one clipped row of the laid
    // item. They keep their memory between dabs.
    std::vector<uint32_t> cell, colours, row;
    std::vector<float> cov;
};
HoseRows g_rows;

} // namespace

// lay_hose_item divides by the column count and by the sum of the cell's sides, so they must be
// positive before it goes on.
bool hose_nozzle_usable(const StructuredCloneParams* n) {
    return n && n->nozzle_canvas && n->item_width > 0 && n->item_height > 0 && n->columns > 0 &&
           n->ranks >= 1 && n->ranks <= 3;
}

// The ranks form a mixed-radix number with the first rank running fastest. With counts 4, 3 and 2
// and picks 2, 1 and 1, the item is 2 + 1 x 4 + 1 x 12 = 18.
int32_t hose_choose_item(const BrushVariant& v, StructuredCloneParams& n, const float rank_values[3]) {
    int32_t item = 0, stride = 1;
    for (int r = 0; r < n.ranks && r < 3; ++r) {
        const int32_t count = std::max<int16_t>(n.rank_count[r], 1);
        const uint8_t source = expression_source(v, ExpressionParam(expr_param_rank1 + r));
        int32_t k;
        if (source == expr_none || source == expr_sequential) {
            int16_t* index = n.index[r];
            // Without a stored index the rank stays at 0; an index outside the count starts again
            // at 0.
            const int32_t at = index ? *index : 0;
            k = at >= 0 && at < count ? at : 0;
            if (index) *index = int16_t((k + 1) % count);
        } else {
            const float e = std::clamp(rank_values[r], 0.0f, 1.0f);
            // A value of exactly 1 would land on count, hence the limit: with 4 items, 0.6 picks 2
            // and 1.0 picks 3.
            k = std::min(count - 1, int32_t(e * float(count)));
        }
        item += k * stride;
        stride *= count;
    }
    return item;
}

bool lay_hose_item(const DabInstance& d, const StructuredCloneParams& n, int32_t item, float size_factor,
                   float brightness, Rect* changed) {
    GessaryGlobalFunctions* f = engine_functions();
    picture* target = engine_stroke_target();
    EngineDabTarget t, source;
    if (!f || !f->describe_dab_target || !target || !hose_nozzle_usable(&n) || item < 0 ||
        item >= item_count(n))
        return false;
    if (!f->describe_dab_target(target, engine_stroke_picture(), engine_current_canvas(), &t)) return false;
    if (!f->describe_dab_target(nozzle_picture(n), nullptr, nullptr, &source)) return false;
    const int iw = n.item_width, ih = n.item_height;
    // Items run row by row through the grid: with 5 columns, item 7 is column 2 of row 1.
    const int column = item % n.columns, row = item / n.columns;
    // A cell that reaches past the nozzle picture is refused whole.
    if ((column + 1) * iw > source.width || (row + 1) * ih > source.height) return false;
    const float opacity = std::clamp(d.opacity, 0.0f, 1.0f);
    // The negated comparisons also turn away NaN.
    if (!(opacity > 0.0f) || !(d.radius > 0.0f)) return false;

    // The cell's pixels.
    g_rows.cell.resize(size_t(iw) * size_t(ih));
    for (int y = 0; y < ih; ++y)
        source.db->pb_get(short(row * ih + y), short(column * iw), short(iw),
                          g_rows.cell.data() + size_t(y) * iw);

    // A 40 x 60 cell has a mean side of 50; a radius of 50 with size factor 1 gives scale 2, so it
    // is laid 80 x 120.
    const float scale = std::max(size_factor, 0.0f) * 2.0f * d.radius / (0.5f * float(iw + ih));
    const float w = std::min(float(iw) * scale, kLargestItemSide),
                h = std::min(float(ih) * scale, kLargestItemSide);
    if (!(w >= 0.5f) || !(h >= 0.5f)) return false;
    const int out_w = std::max(1, int(std::lround(w))), out_h = std::max(1, int(std::lround(h)));
    const int left = int(std::lround(d.x - 0.5f * float(out_w))),
              top = int(std::lround(d.y - 0.5f * float(out_h)));
    // The right and bottom limits are exclusive. left and top stay unclipped, because the sampling
    // below measures from the item's true corner.
    const int x0 = std::max(left, 0), x1 = std::min(left + out_w, int(t.width));
    const int y0 = std::max(top, 0), y1 = std::min(top + out_h, int(t.height));
    if (x0 >= x1 || y0 >= y1) return false;
    // Tiles are saved before any pixel is written. Subtracting 1 from the exclusive limits keeps a
    // box that ends on a tile boundary from saving the next tile.
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0 && f->save_tile_for_undo) {
        for (int ty = y0 / kRipTileSide; ty <= (y1 - 1) / kRipTileSide; ++ty)
            for (int tx = x0 / kRipTileSide; tx <= (x1 - 1) / kRipTileSide; ++tx)
                f->save_tile_for_undo(t.db, short(tx), short(ty), true, nullptr);
    }

    const DabTargetKind kind{t.is_layer, t.is_layer && t.preserve_transparency};
    const float light = std::clamp(brightness, 0.0f, 1.0f);
    const size_t span = size_t(x1 - x0);
    g_rows.colours.resize(span);
    g_rows.cov.resize(span);
    g_rows.row.resize(span);
    // Starts inverted, so the range stays empty unless a row changes.
    int changed_top = y1, changed_bottom = y0;
    for (int y = y0; y < y1; ++y) {
        // Nearest cell pixel for each laid pixel.
        const int sy = std::min(ih - 1, int((float(y - top) + 0.5f) * float(ih) / float(out_h)));
        bool any = false;
        for (int x = x0; x < x1; ++x) {
            // Sampling is at pixel centres: a cell 2 wide laid 4 wide reads columns 0, 0, 1, 1.
            const int sx = std::min(iw - 1, int((float(x - left) + 0.5f) * float(iw) / float(out_w)));
            const uint32_t p = g_rows.cell[size_t(sy) * iw + size_t(sx)];
            const size_t i = size_t(x - x0);
            // A top byte of 127 gives 128/255, about 0.5, before opacity.
            g_rows.cov[i] = float(255 - (p >> 24)) * (1.0f / 255.0f) * opacity;
            any |= g_rows.cov[i] > 0.0f;
            uint32_t c = 0;
            // Brightness never exceeds 1, so no channel can spill into its neighbour.
            for (int shift = 16; shift >= 0; shift -= 8)
                c |= uint32_t(std::lround(float((p >> shift) & 0xFF) * light)) << shift;
            g_rows.colours[i] = c;
        }
        if (!any) continue;
        if (t.selection_db) {
            // Drawing limited to the document's selection.
            uint32_t* sel = g_rows.row.data();
            // A layer reads the selection shifted by its origin; otherwise the target's own top
            // bytes limit the drawing.
            if (t.is_layer)
                t.selection_db->pb_get_extended(short(y + t.origin_v), short(x0 + t.origin_h), short(span),
                                                sel);
            else
                t.db->pb_get(short(y), short(x0), short(span), sel);
            for (size_t i = 0; i < span; ++i)
                g_rows.cov[i] *= float(255 - (sel[i] >> 24)) * (1.0f / 255.0f);
        }
        bool row_changed = false;
        const int tile_row = y / kRipTileSide, in_tile = (y % kRipTileSide) * kRipTileSide;
        // The row is cut at tile boundaries, since a tile's pixels are contiguous only within it.
        // A tile that fails to load is passed over and the walk continues.
        for (int done = 0; done < int(span);) {
            const int x = x0 + done, offset = x % kRipTileSide;
            const int count = std::min(int(span) - done, kRipTileSide - offset);
            if (ITile* tile = t.db->load_tile(short(x / kRipTileSide), short(tile_row), true, false))
                row_changed |= combine_dab_row(DabKernel::cover, false, kind,
                                               tile->pixel_data + in_tile + offset, g_rows.cov.data() + done,
                                               0, g_rows.colours.data() + done, count, kPaperWhite);
            done += count;
        }
        if (!row_changed) continue;
        changed_top = std::min(changed_top, y);
        changed_bottom = std::max(changed_bottom, y + 1);
    }
    if (changed_top >= changed_bottom) return false;
    if (changed) {
        // The box spans the full clipped width but only the rows from the first to the last
        // changed.
        const Rect r{short(changed_top), short(x0), short(changed_bottom), short(x1)};
        *changed = rect_is_empty(*changed) ? r : rect_union_of_edges(*changed, r);
    }
    return true;
}
