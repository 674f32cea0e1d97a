// The fill region engine grows exactly the region a plain 4-connected flood fill written here finds, with
// both growers, every match mode, tolerance and feather, a limit rectangle, on the canvas, on a layer (its
// colours over white or read as coverage) and on a mask, over noise, blobs, a maze and thin diagonals; the
// span stack takes a second block when more than a thousand spans wait. The painting routines and the
// area fills write what their formulas give for each pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Brushes/clone_state.h"
#include "ColorManagement/gradient_record.h"
#include "Controls/alerts.h"
#include "EditOps/area_fills.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace fill_region_engine {

// 70 is not a multiple of 8, so a row of region bits ends partway through a byte, and the growers
// and painters have to handle that partial byte.
constexpr int16_t kHeight = 48, kWidth = 70;

// blend_rgb's arithmetic: each channel of a moved toward b by w / 65536.
uint32_t blend_weighted(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
        const int32_t x = int32_t((a >> s) & 0xFF), y = int32_t((b >> s) & 0xFF);
        out |= uint32_t((x + ((int32_t(w >> 1) * (y - x) + 0x3FFF) >> 15)) & 0xFF) << s;
    }
    return out;
}

// Fixed arithmetic on the coordinates stands in for a random generator, so a failing case fails
// the same way on the next run. Unsigned overflow wraps by definition. The salt separates
// decisions made at the same pixel, such as its colour and its top byte.
uint32_t hash(int x, int y, int salt) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The patterns, each a colour with its top byte (a layer's inverted coverage, or the canvas's mask byte).
uint32_t noise(int x, int y) {
    // The first colour is listed twice, so it takes about half the pixels. The third differs from
    // it by one in the blue channel, which an exact match refuses but a distance match takes even
    // at tolerance 0, because 1 / 3 is 0. The grey is 96 away and acts as the barrier. The top
    // byte is chosen on its own, so a colour match must ignore it.
    static const uint32_t kColours[4] = {0x00204060, 0x00204060, 0x00204061, 0x00A0A0A0};
    return kColours[hash(x, y, 1) % 4] | (hash(x, y, 2) % 4 == 0 ? 0xFA000000u : 0u);
}
uint32_t blobs(int x, int y) {
    const int centres[4][3] = {{12, 10, 8}, {40, 20, 12}, {60, 38, 7}, {20, 36, 9}};
    // Inside a disc the three channels rise together by up to 23, so the distance between two disc
    // pixels is the difference of their steps, and a reach of 14 may leave some of them out.
    for (const auto& c : centres)
        if ((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) <= c[2] * c[2])
            return 0x00305070u + uint32_t(hash(x, y, 3) % 24) * 0x00010101u;
    // Here red alone falls, by up to 29, so two background pixels are at most 29 / 3 = 9 apart.
    // With tolerance 8 nearly the whole background joins, but not quite every pair. The
    // subtraction never borrows from the top byte, which stays 0x80.
    return 0x80E0E0E0u - uint32_t(hash(x, y, 4) % 30) * 0x00010000u;
}
// Walls every third row and column with gaps chosen by the hash: corridors that wind.
uint32_t maze(int x, int y) {
    // The hash takes x / 3 here and y / 3 for the columns, so a gap opens a whole three-pixel
    // stretch of wall and not a single pixel. Walls carry top byte 0x40 and floors 0, 1 or 2. A
    // threshold of 1 therefore runs along the walls and the floors of value 2, quite another
    // region than the colour matches find.
    const bool wall_row = y % 3 == 0 && hash(x / 3, y, 5) % 5 != 0;
    const bool wall_column = x % 3 == 0 && hash(x, y / 3, 6) % 4 != 0;
    return wall_row || wall_column ? 0x40101010u : 0x00F0F0F0u | (uint32_t(hash(x, y, 7) % 3) << 24);
}
// Diagonal lines one pixel wide: they touch only at corners, so no two cells between them are joined.
uint32_t diagonals(int x, int y) {
    // The cells between the lines vary by at most 8 in blue, a distance of 2, so the distance
    // cases take a whole cell and stop at its lines. Stepping to a diagonal neighbour by mistake
    // would leak through the corners. With threshold 5 both top bytes, 0xFF and 0x10, pass, and
    // the fill covers the whole canvas.
    return (x + y) % 5 == 0 || (x - y + 100) % 7 == 0 ? 0xFF000000u : 0x10C08040u + uint32_t((x * 3 + y) % 9);
}

using pattern = uint32_t (*)(int, int);

// The pixel as the membership test sees it.
uint32_t read_as(uint32_t p, bool over_white, bool coverage) {
    // The top byte is inverted coverage: 0 is opaque and 255 is empty. Over white, the difference
    // of a channel from 255 is scaled by the coverage: with t = 0x80 and a channel of 0xE0, (31 *
    // 127 * 257 + 0x8000) >> 16 = 15, which gives 240. An opaque pixel skips this step and keeps
    // its value.
    const uint32_t t = p >> 24;
    if (over_white && t != 0) {
        const uint32_t k = (255 - t) * 257;
        uint32_t out = p & 0xFF000000u;
        for (int s = 0; s <= 16; s += 8)
            out |= (255 - (((255 - ((p >> s) & 0xFF)) * k + 0x8000) >> 16)) << s;
        return out;
    }
    // An opaque pixel reads as the grey 0x808080 and not as 255, while a partly covered one reads
    // as its coverage in the low byte. For the noise pattern this gives two values, 0x808080 and
    // 255 - 0xFA = 5.
    if (coverage) return t == 0 ? 0x808080u : 255 - t;
    return p;
}

// One growth to check. The limit and the seed are in canvas coordinates, and the test shifts them
// to the layer's own. The limit's bottom and right are exclusive. The threshold matters to the
// threshold mode alone, and tolerance and feather to the distance mode.
struct grow_case {
    const char* name;
    pattern colours;
    int16_t match_mode;
    int16_t tolerance, feather, threshold;
    Rect limit;
    bool on_layer, over_white, coverage, on_mask;
    bool scanline;
    int seed_x, seed_y;
};

// The membership rule of the reference flood fill, written apart from the engine so that the two
// can disagree. It expects v and seed already converted by the test's value lambda. In threshold
// mode the seed has no influence, so the seed pixel itself can fail.
bool joins(const grow_case& k, uint32_t v, uint32_t seed) {
    switch (k.match_mode) {
    case region_match_exact:
        return k.on_mask ? v == seed : (v & 0xFFFFFF) == (seed & 0xFFFFFF);
    case region_match_threshold:
        return int(v >> 24) > k.threshold;
    case region_match_distance: {
        // A mask has a single channel, so its difference is compared as it is, without dividing by
        // three. The feather widens the reach of the region here as it does for colours; fading
        // across that band is left to the painting.
        if (k.on_mask) return std::abs(int(v >> 24) - int(seed >> 24)) <= k.tolerance + k.feather;
        int d = 0;
        for (int s = 0; s <= 16; s += 8)
            d += std::abs(int((v >> s) & 0xFF) - int((seed >> s) & 0xFF));
        // The division truncates, so with tolerance 10 and feather 4 a channel sum of 44 still
        // joins (14) and a sum of 45 does not (15).
        return d / 3 <= k.tolerance + k.feather;
    }
    default:
        return false;
    }
}

class FillRegionEngine : public ::testing::Test {
  protected:
    // The globals are saved before anything changes them. The helpers are wrapped in
    // ASSERT_NO_FATAL_FAILURE because a fatal failure inside a called function returns from that
    // function alone; without the wrapper the set-up would carry on without its tile storage.
    void SetUp() override {
        kept_.keep(current_canvas, g_paint_bucket, general_prefs);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("fill_region"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    }
    // This also runs when an ASSERT has cut a test short, so it releases the region buffers and
    // the document that the end of the test body would have released. The undo state is reset as
    // well, so no step carries over into the next test.
    void TearDown() override {
        free_fill_buffers();
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    // The canvas (or a layer over all of it) painted with the pattern; the mask, when asked, holds the
    // pattern's top bytes and is the current channel.
    void build(pattern colours, bool layer, bool mask) {
        // Under a layer the canvas is painted blank, so the pattern can only come from the layer;
        // a fill that read the wrong picture would find plain white and differ from the reference.
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(kHeight, kWidth, layer ? blank : colours,
                                                               Rect{0, 0, 1, 1}, doc_, m));
        // No selection: the canvas's top bytes are the pattern's.
        drop_selection_mask();
        std::vector<uint32_t> row(kWidth);
        // The rows are written again after the selection mask is dropped, so the canvas ends with
        // the full 32-bit values of the pattern, top bytes included, whatever the steps above left
        // there.
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = layer ? blank(x, y) : colours(x, y);
            slot_database(doc_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        // Without a layer the target is the document itself; add_layer replaces it with the new
        // layer. The tests compare target_ with doc_ to tell the two apart.
        target_ = doc_;
        if (layer) {
            ASSERT_NO_FATAL_FAILURE(
                painted_document::add_layer(doc_, Rect{0, 0, kHeight, kWidth}, colours, target_));
        }
        if (mask) {
            std::vector<uint8_t> values(kWidth);
            for (int16_t y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x)
                    values[size_t(x)] = uint8_t(colours(x, y) >> 24);
                slot_database(m->plane)->pb_put_mask_packed(y, 0, kWidth, values.data());
            }
        }
        // The channel list is brought up to date once the mask exists, and is then walked until an
        // entry comes back null. Entry 0 remains the choice unless a mask was asked for.
        sync_channel_list();
        channel_entry* chosen = get_channel_entry_at(doc_, 0);
        for (int16_t i = 0; channel_entry* e = get_channel_entry_at(doc_, i); ++i)
            if (mask && e->mask == m) chosen = e;
        set_current_channel(doc_, chosen);
        // Without this check, a mask case whose channel was not selected would grow over the
        // canvas's colours and fail later with a puzzling pixel count.
        const auto* current = static_cast<const channel_entry*>(doc_->current_channel);
        ASSERT_EQ(current != nullptr && is_mask_channel_kind(current->kind), mask);
        // The steps recorded while building are thrown away, so that a test's undo meets its own
        // step first and the counts of steps compare cleanly.
        discard_undo_lists(doc_);
    }
    static uint32_t blank(int, int) { return 0x00FFFFFF; }
    uint32_t pixel(picture* p, int x, int y) {
        uint32_t v = 0;
        slot_database(p->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v;
    }
    // The result is row by row, with pixel (x, y) at y * width + x for the picture's own width. A
    // layer can be wider than the canvas, so an index made for one picture does not fit the other.
    std::vector<uint32_t> pixels(picture* p) {
        std::vector<uint32_t> out(size_t(p->height) * size_t(p->width));
        for (int16_t y = 0; y < p->height; ++y)
            slot_database(p->image_plane)->pb_get(y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
        return out;
    }
    // The point is in the target picture's coordinates and its range is not checked. It reads the
    // live region, so alloc_fill_region must have succeeded first.
    bool bit(int x, int y) {
        return test_row_bit(g_fill_region.region_bits + size_t(y) * size_t(g_fill_region.region_stride), x);
    }
    canvas* doc_ = nullptr;
    // Either doc_ itself or a layer inside it. It is never disposed on its own, and it must not be
    // used after doc_ has been disposed.
    picture* target_ = nullptr;
    saved_globals kept_;
};

TEST_F(FillRegionEngine, BothGrowersMarkExactlyThePlainFloodFillOfEveryMatchMode) {
    const Rect whole{0, 0, kHeight, kWidth}, limit{5, 9, 40, 61};
    // Most patterns come in pairs that differ in the grower alone, so a failure in one of a pair
    // points to that grower and a failure in both to the membership test. The limited cases cut
    // through regions that would otherwise run on beyond the rectangle.
    const grow_case cases[] = {
        {"noise exact spans", noise, region_match_exact, 0, 0, 0, whole, false, false, false, false, false, 3,
         4},
        {"noise exact scanline", noise, region_match_exact, 0, 0, 0, whole, false, false, false, false, true,
         3, 4},
        {"noise distance spans", noise, region_match_distance, 1, 0, 0, whole, false, false, false, false,
         false, 7, 7},
        {"noise distance limited", noise, region_match_distance, 0, 1, 0, limit, false, false, false, false,
         true, 20, 20},
        {"blobs distance spans", blobs, region_match_distance, 10, 4, 0, whole, false, false, false, false,
         false, 40, 20},
        {"blobs distance scanline", blobs, region_match_distance, 10, 4, 0, whole, false, false, false, false,
         true, 40, 20},
        {"blobs background limited", blobs, region_match_distance, 8, 0, 0, limit, false, false, false, false,
         false, 30, 6},
        {"maze exact spans", maze, region_match_exact, 0, 0, 0, whole, false, false, false, false, false, 1,
         1},
        {"maze exact scanline", maze, region_match_exact, 0, 0, 0, whole, false, false, false, false, true, 1,
         1},
        {"maze threshold scanline", maze, region_match_threshold, 0, 0, 1, whole, false, false, false, false,
         true, 3, 3},
        {"maze threshold spans", maze, region_match_threshold, 0, 0, 1, limit, false, false, false, false,
         false, 12, 12},
        {"diagonals spans", diagonals, region_match_distance, 3, 2, 0, whole, false, false, false, false,
         false, 2, 1},
        {"diagonals scanline", diagonals, region_match_distance, 3, 2, 0, whole, false, false, false, false,
         true, 2, 1},
        {"diagonals threshold", diagonals, region_match_threshold, 0, 0, 5, whole, false, false, false, false,
         true, 1, 0},
        {"layer over white", blobs, region_match_distance, 6, 0, 0, whole, true, true, false, false, false, 3,
         3},
        {"layer over white scanline", blobs, region_match_distance, 6, 0, 0, limit, true, true, false, false,
         true, 30, 8},
        {"layer coverage", noise, region_match_exact, 0, 0, 0, whole, true, false, true, false, false, 5, 5},
        {"layer as stored", maze, region_match_exact, 0, 0, 0, whole, true, false, false, false, false, 1, 2},
        {"mask exact", noise, region_match_exact, 0, 0, 0, whole, false, false, false, true, false, 3, 3},
        {"mask distance", blobs, region_match_distance, 20, 10, 0, whole, false, false, false, true, false, 1,
         1},
        {"mask distance limited", maze, region_match_distance, 0, 0, 0, limit, false, false, false, true,
         false, 10, 10},
    };
    for (const grow_case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(build(k.colours, k.on_layer, k.on_mask));
        // The bucket settings go in before prepare_bucket_fill, and the engine's own fields after
        // it, so that the case's match mode and reading of the pixels stand over whatever the
        // preparation chose.
        g_paint_bucket.tolerance_whole = k.tolerance;
        g_paint_bucket.feather_whole = k.feather;
        g_paint_bucket.threshold = k.threshold;
        prepare_bucket_fill(target_, doc_);
        g_fill_region.composite_over_white = k.over_white;
        g_fill_region.compare_coverage = k.coverage;
        g_fill_region.match_mode = k.match_mode;
        // A layer has margins round the canvas: the case's points are the canvas's.
        const int oh = target_ == doc_ ? 0 : target_->origin_h, ov = target_ == doc_ ? 0 : target_->origin_v;
        const int seed_x = k.seed_x - oh, seed_y = k.seed_y - ov;
        // Subtracting the origin turns canvas points into layer points: with an origin of -5,
        // canvas column 9 is layer column 14. The limit called whole thus becomes the canvas's
        // area within the layer, and the layer's margins must stay unmarked.
        const Rect limit{int16_t(k.limit.top - ov), int16_t(k.limit.left - oh), int16_t(k.limit.bottom - ov),
                         int16_t(k.limit.right - oh)};
        g_fill_region.limit_rect = limit;
        ASSERT_TRUE(alloc_fill_region());
        if (k.scanline)
            grow_region_scanline(seed_x, seed_y);
        else
            grow_region_spans(seed_x, seed_y);

        // The values the test compares, and the plain flood fill.
        const int rows = target_->height, columns = target_->width;
        const std::vector<uint32_t> stored = pixels(target_);
        // Mask cases take their values from the pattern function, since the mask was filled from
        // it, and clear the colour so that an exact match compares the top byte alone. The
        // threshold mode looks at the stored top byte, so it skips the conversion by read_as even
        // on a layer.
        auto value = [&](int x, int y) {
            if (k.on_mask && k.match_mode != region_match_threshold) return (k.colours(x, y) >> 24) << 24;
            const uint32_t p = stored[size_t(y) * size_t(columns) + size_t(x)];
            if (k.match_mode == region_match_threshold || !k.on_layer) return p;
            return read_as(p, k.over_white, k.coverage);
        };
        const uint32_t seed = value(seed_x, seed_y);
        std::vector<uint8_t> in(size_t(rows) * size_t(columns), 0);
        // The bounds start as the seed's single pixel and can only grow, with bottom and right one
        // past the last pixel, the form in which filled_bounds is compared below.
        Rect bounds{int16_t(seed_y), int16_t(seed_x), int16_t(seed_y + 1), int16_t(seed_x + 1)};
        std::deque<std::pair<int, int>> todo;
        ASSERT_TRUE(joins(k, seed, seed) || k.match_mode == region_match_threshold);
        if (joins(k, seed, seed)) todo.emplace_back(seed_x, seed_y);
        while (!todo.empty()) {
            const auto [x, y] = todo.front();
            todo.pop_front();
            // Neighbours are queued without a range check, so coordinates such as -1 do arrive
            // here. The limit must be tested before the array is indexed; it lies within the
            // picture, so it guards both. A pixel can be queued from several sides and is dropped
            // when it comes up marked.
            if (x < limit.left || x >= limit.right || y < limit.top || y >= limit.bottom) continue;
            if (in[size_t(y) * size_t(columns) + size_t(x)] || !joins(k, value(x, y), seed)) continue;
            in[size_t(y) * size_t(columns) + size_t(x)] = 1;
            bounds =
                Rect{std::min<int16_t>(bounds.top, int16_t(y)), std::min<int16_t>(bounds.left, int16_t(x)),
                     std::max<int16_t>(bounds.bottom, int16_t(y + 1)),
                     std::max<int16_t>(bounds.right, int16_t(x + 1))};
            todo.emplace_back(x + 1, y);
            todo.emplace_back(x - 1, y);
            todo.emplace_back(x, y + 1);
            todo.emplace_back(x, y - 1);
        }
        int marked = 0, differing = 0;
        // The whole picture is compared, not just the limit, so a bit set beyond the limit counts
        // as a difference too. Requiring more than one marked pixel keeps a case from passing on a
        // seed that joined nothing.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                marked += bit(x, y);
                differing += bit(x, y) != (in[size_t(y) * size_t(columns) + size_t(x)] != 0);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(marked, 1);
        const Rect& f = g_fill_region.filled_bounds;
        EXPECT_EQ((std::vector<int>{f.top, f.left, f.bottom, f.right}),
                  (std::vector<int>{bounds.top, bounds.left, bounds.bottom, bounds.right}));
        free_fill_buffers();
        dispose_test_canvas(doc_);
    }
}

// A fill from the clone source reads a document at the canvas's own place (white beyond its edges) and the
// current pattern, which is no document, tiled the way its wrap kind lays it.
TEST_F(FillRegionEngine, TheCloneSourceFillReadsADocumentOrTheTiledPattern) {
    constexpr int16_t kTall = 3, kWide = 4;
    doc_ = new_canvas(kTall, kWide, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc_, nullptr);
    // Each pixel names its place: 0x00YYXX.
    for (int16_t y = 0; y < kTall; ++y) {
        uint32_t row[kWide];
        // The top byte is set to 0xFF on purpose: the expected values have it zero, so a source
        // row that passed it through would fail.
        for (int x = 0; x < kWide; ++x)
            row[x] = uint32_t(y) << 8 | uint32_t(x) | 0xFF000000u;
        slot_database(doc_->image_plane)->pb_put(y, 0, kWide, row);
    }
    kept_.keep(clone_source, clone_source_document);
    struct row {
        const char* what;
        int16_t wrap_on, wrap_kind, brick_shift;
        int32_t y, x;
        std::vector<uint32_t> expected;
    };
    constexpr uint32_t W = 0x00FFFFFF;
    // In a 4 by 3 tile, row 4 is tile row 1 and column -2 is tile column 2, hence 0x102 first.
    // Above and left, row -1 is 2 and column -5 is 3, hence 0x203: the remainder has to round
    // toward minus infinity, unlike the C++ operator. With bricks by columns, column 3 still lies
    // in the first tile (0x003) and column 4 starts the second, shifted down one row (0x100).
    const row rows[] = {
        {"a document: its pixels, white beyond", 0, 0, 0, 1, -2, {W, W, 0x100, 0x101, 0x102, 0x103, W, W}},
        {"a document below its last row", 0, 0, 0, 3, 0, {W, W, W, W}},
        {"tiles", 1, 1, 0, 4, -2, {0x102, 0x103, 0x100, 0x101, 0x102, 0x103, 0x100, 0x101, 0x102, 0x103}},
        {"tiles above and left", 1, 1, 0, -1, -5, {0x203, 0x200, 0x201, 0x202, 0x203}},
        {"bricks: the second row of tiles shifted", 1, 2, 1, 3, 0, {0x001, 0x002, 0x003, 0x000, 0x001}},
        {"bricks by columns: the second column of tiles shifted",
         1,
         3,
         1,
         0,
         3,
         {0x003, 0x100, 0x101, 0x102}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        doc_->wrap_on = r.wrap_on;
        doc_->wrap_kind = r.wrap_kind;
        doc_->brick_shift = uint16_t(r.brick_shift);
        clone_source = doc_;
        // A null document beside a set clone_source is what marks the source as a pattern; with a
        // document set, the row is read in place without tiling.
        clone_source_document = r.wrap_on ? nullptr : doc_;
        // The row starts filled with a value that no case expects, so an element left unwritten
        // shows in the comparison.
        std::vector<uint32_t> out(r.expected.size(), 0xDEADBEEF);
        make_fill_source_row(fill_source_clone, r.y, r.x, int32_t(out.size()), out.data());
        EXPECT_EQ(out, r.expected);
    }
    doc_->wrap_on = 0;
}

// A comb of one-pixel teeth left open at the bottom: the scanline fill stacks a span for every tooth at
// once, more than one block holds; the stack is empty at the end and the region is the whole open area.
TEST_F(FillRegionEngine, TheSpanStackTakesASecondBlockAndGivesItBack) {
    constexpr int16_t kTall = 20, kWide = 2400 + 3;
    doc_ = new_canvas(kTall, kWide, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc_, nullptr);
    current_canvas = doc_;
    target_ = doc_;
    std::vector<uint32_t> row(kWide);
    for (int16_t y = 0; y < kTall; ++y) {
        // Odd columns are walls in all rows but the last. The seed lies in that open bottom row,
        // so its one span meets 1202 separate teeth in the row above. The limit rectangle stays as
        // prepare_bucket_fill sets it, and the count below needs it to cover the whole canvas.
        for (int x = 0; x < kWide; ++x)
            row[size_t(x)] = y < kTall - 1 && x % 2 == 1 ? 0x00000000u : 0x00FFFFFFu;
        slot_database(doc_->image_plane)->pb_put(y, 0, kWide, row.data());
    }
    prepare_bucket_fill(doc_, doc_);
    g_fill_region.match_mode = region_match_exact;
    ASSERT_TRUE(alloc_fill_region());
    grow_region_scanline(0, kTall - 1);
    EXPECT_GT(span_stack_high_water(), 1000);
    EXPECT_EQ(span_stack_depth(), 0);
    EXPECT_FALSE(g_fill_region.span_stack_overflow);
    int marked = 0;
    for (int y = 0; y < kTall; ++y)
        for (int x = 0; x < kWide; ++x)
            marked += bit(x, y);
    // 19 rows of 1202 open pixels and a full bottom row of 2403 make 25241.
    EXPECT_EQ(marked, (kTall - 1) * ((kWide + 1) / 2) + kWide);
}

// The soft painting's weight for each pixel, the plain painting and the painting by the top byte, and the
// widening of the region by one pixel, against their formulas.
TEST_F(FillRegionEngine, ThePaintingRoutinesWriteTheirFormulas) {
    struct paint_case {
        const char* name;
        int16_t tolerance, feather;
        uint8_t antialias;
        bool by_mask, on_layer;
    };
    const paint_case cases[] = {
        {"soft feather", 20, 20, 0, false, false},       {"soft antialias", 30, 0, 1, false, false},
        {"soft both", 10, 30, 1, false, false},          {"plain", 0, 0, 0, false, false},
        {"plain on a layer", 0, 0, 0, false, true},      {"by mask on a layer", 0, 0, 0, true, true},
        {"by mask on the canvas", 0, 0, 0, true, false},
    };
    // The three channels differ, so swapping two of them would show in the comparison.
    const uint32_t source = 0x00C86432;
    for (const paint_case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(build(blobs, k.on_layer, false));
        const std::vector<uint32_t> before = pixels(target_);
        g_paint_bucket.tolerance_whole = k.tolerance;
        g_paint_bucket.feather_whole = k.feather;
        g_paint_bucket.antialias = k.antialias;
        g_paint_bucket.fill_source = fill_source_color;
        // This serves the cases painted by the top byte: the background's 0x80 is above 100 and
        // the discs' 0 is not. Their seed (3, 3) lies outside the discs, so they fill the
        // background.
        g_paint_bucket.threshold = 100;
        general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
        prepare_bucket_fill(target_, doc_);
        g_fill_region.composite_over_white = false;
        g_fill_region.compare_coverage = false;
        g_fill_region.fill_color = source;
        g_fill_region.match_mode =
            k.by_mask ? region_match_threshold
                      : (k.tolerance || k.feather ? region_match_distance : region_match_exact);
        ASSERT_TRUE(alloc_fill_region());
        if (k.by_mask)
            grow_region_scanline(3, 3);
        else
            grow_region_spans(40, 20);
        // The region before painting, and as the dilation must make it.
        std::vector<uint8_t> region(before.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                region[size_t(y) * kWidth + size_t(x)] = bit(x, y);
        std::vector<uint8_t> widened = region;
        if (k.antialias)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // It reads the region from before the widening. Reading the widened copy would
                    // let a pixel just added pass the growth on to the next one along the scan.
                    auto at = [&](int u, int v) {
                        return u >= 0 && v >= 0 && u < kWidth && v < kHeight &&
                               region[size_t(v) * kWidth + size_t(u)];
                    };
                    widened[size_t(y) * kWidth + size_t(x)] =
                        at(x, y) || at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1);
                }
        // The bounds grow by two though the region grows by one, so a top of 8 and a bottom of 33
        // become 6 and 35, and the added pixels lie strictly inside the rim. A side too near the
        // picture's border stays where it is.
        Rect b = g_fill_region.filled_bounds;
        if (k.antialias) {
            if (b.top > 1) b.top = int16_t(b.top - 2);
            if (b.left > 1) b.left = int16_t(b.left - 2);
            if (b.bottom < kHeight - 1) b.bottom = int16_t(b.bottom + 2);
            if (b.right < kWidth - 1) b.right = int16_t(b.right + 2);
        }
        const uint32_t seed = g_fill_region.seed_color;
        bool painted;
        if (k.by_mask)
            painted = paint_region_by_mask();
        else if (k.tolerance || k.feather || k.antialias)
            painted = paint_region_soft();
        else
            painted = paint_region_plain();
        ASSERT_TRUE(painted);
        commit_undo_record();
        const std::vector<uint32_t> after = pixels(target_);
        const int t = k.tolerance, f = k.feather, l = t + f;
        int wrong = 0, partial = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = size_t(y) * kWidth + size_t(x);
                const uint32_t e = before[i];
                uint32_t want = e;
                if (widened[i]) {
                    if (k.by_mask) {
                        const uint32_t m = e >> 24;
                        // A top byte of 255 is handled apart because 255 * 257 is 65535, and
                        // multiplying by that and shifting would lose one from any channel above
                        // zero. For the background's 128, a source channel of 200 becomes (200 *
                        // 128 * 257) >> 16 = 100. On a layer the top byte ends at 0, fully opaque;
                        // on the canvas it is the mask byte and is kept.
                        want = 0;
                        for (int s = 0; s <= 16; s += 8)
                            want |=
                                (m == 255 ? (source >> s) & 0xFF : ((((source >> s) & 0xFF) * m * 257) >> 16))
                                << s;
                        if (!k.on_layer) want |= e & 0xFF000000u;
                    } else if (k.tolerance || k.feather || k.antialias) {
                        // There is no range check here, so the antialiased cases need a region
                        // clear of the canvas's border. The disc they seed spans columns 28 to 52
                        // and rows 8 to 32, which leaves room for the widening and for the
                        // neighbours.
                        auto in = [&](int u, int v) { return widened[size_t(v) * kWidth + size_t(u)] != 0; };
                        bool edge = k.antialias &&
                                    (y == b.top || y == b.bottom - 1 || x == b.left || x == b.right - 1);
                        for (int dy = -1; dy <= 1 && k.antialias && !edge; ++dy)
                            for (int dx = -1; dx <= 1 && !edge; ++dx)
                                edge = !in(x + dx, y + dy);
                        int d = 0;
                        for (int s = 0; s <= 16; s += 8)
                            d += std::abs(int((e >> s) & 0xFF) - int((seed >> s) & 0xFF));
                        d /= 3;
                        int w;
                        // With tolerance 10 and feather 30, an inner pixel at distance 25 gets 256
                        // - 256 * 15 / 30 = 128. On the edge the fall is spread over the rest of
                        // the range, so the same distance gives 256 - 3840 / 246 = 241. An edge
                        // pixel nearer than the tolerance would exceed 256, hence the clamp.
                        // Distances above the reach belong to pixels the widening added. The last
                        // branch needs t < d <= t + f, so f is never zero there.
                        if (edge || d > l)
                            w = std::clamp(256 - (256 * d - 256 * t) / (256 - t), 0, 256);
                        else if (d <= t)
                            w = 256;
                        else
                            w = 256 - 256 * (d - t) / f;
                        want = e & 0xFF000000u;
                        for (int s = 0; s <= 16; s += 8)
                            want |= ((((source >> s) & 0xFF) * uint32_t(w) +
                                      ((e >> s) & 0xFF) * uint32_t(256 - w)) >>
                                     8)
                                    << s;
                        // Counting the weights strictly between none and full shows that the blend
                        // was really exercised; a region painted solid could satisfy the formula
                        // without testing it.
                        partial += w > 0 && w < 256;
                    } else {
                        want = (e & 0xFF000000u) | source;
                    }
                }
                wrong += after[i] != want;
            }
        EXPECT_EQ(wrong, 0);
        if (k.feather || k.antialias) {
            EXPECT_GT(partial, 0);
        }
        // Undo gives every pixel back, and redo the painted ones.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels(target_), before);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(pixels(target_), after);
        free_fill_buffers();
        dispose_test_canvas(doc_);
    }
}

// The rectangle fill over a layer at half opacity and full, on the canvas through blend_rgb, the fill
// through the selection or its inverse, and the mask fill with the source's luminance.
TEST_F(FillRegionEngine, TheAreaFillsWriteTheirFormulas) {
    const uint32_t s = 0x00000000u;
    // Full opacity is 0xFFFF and not 0x10000, so the weight fits in 16 bits, and the blend still
    // reaches the source colour exactly.
    EXPECT_EQ(fill_opacity_weight(1.0), 0xFFFFu);
    EXPECT_EQ(fill_opacity_weight(0.5), 32768u);
    // A transparent pixel half covered by black: top byte 127, the colour exactly black.
    EXPECT_EQ(composite_fill_pixel(0xFF123456u, s, 128), 0x7F000000u);
    EXPECT_EQ(composite_fill_pixel(0xFF123456u, 0x00C86432u, 255), 0x00C86432u);
    EXPECT_EQ(composite_fill_pixel(0x00123456u, 0x00C86432u, 0), 0x00123456u);
    // An opaque pixel keeps opaque and moves halfway.
    const uint32_t half = composite_fill_pixel(0x00000000u, 0x00FEFEFEu, 128);
    EXPECT_EQ(half >> 24, 0u);
    EXPECT_NEAR(int((half >> 16) & 0xFF), 127, 1);

    ASSERT_NO_FATAL_FAILURE(build(blobs, true, false));
    general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
    g_paint_bucket.fill_source = fill_source_color;
    prepare_bucket_fill(target_, doc_);
    g_fill_region.fill_color = 0x00336699u;
    std::vector<uint32_t> before = pixels(target_);
    const Rect r{4, 6, 20, 30};
    // The layer's own coordinates; the part of the rectangle off the canvas stays.
    const int16_t ov = target_->origin_v, oh = target_->origin_h;
    // The left edge is pushed 10 columns further out: canvas column 6 becomes -4, beyond the
    // canvas but possibly still on the layer. The expected area therefore starts at canvas column
    // 0, and the pixels left of it must be unchanged.
    const Rect on_layer{int16_t(r.top - ov), int16_t(r.left - oh - 10), int16_t(r.bottom - ov),
                        int16_t(r.right - oh)};
    ASSERT_TRUE(fill_rect_with_opacity(target_, on_layer, 0.5, 48));
    commit_undo_record();
    std::vector<uint32_t> after = pixels(target_);
    int wrong = 0;
    for (int y = 0; y < target_->height; ++y)
        for (int x = 0; x < target_->width; ++x) {
            const size_t i = size_t(y) * size_t(target_->width) + size_t(x);
            const bool inside = y >= r.top - ov && y < r.bottom - ov &&
                                x >= std::max(r.left - oh - 10, -oh) && x < r.right - oh;
            wrong += after[i] != (inside ? composite_fill_pixel(before[i], 0x00336699u, 128) : before[i]);
        }
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(target_), before);
    // Outside the picture: true, and no step.
    const size_t steps = list_count(&doc_->undo_list);
    EXPECT_TRUE(fill_rect_with_opacity(target_, Rect{100, 100, 120, 130}, 1.0, 48));
    EXPECT_EQ(list_count(&doc_->undo_list), steps);

    // On the canvas: the colour blended, the selection byte kept; through the inverted selection the
    // selected pixels stay.
    dispose_test_canvas(doc_);
    ASSERT_NO_FATAL_FAILURE(build(blobs, false, false));
    prepare_bucket_fill(doc_, doc_);
    g_fill_region.fill_color = 0x00336699u;
    before = pixels(doc_);
    ASSERT_TRUE(fill_rect_with_opacity(doc_, r, 0.25, 48));
    commit_undo_record();
    after = pixels(doc_);
    wrong = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            // An opacity of 0.25 is the weight 65536 / 4 = 16384. The blend covers the colour
            // alone, and the selection byte is put back around it.
            wrong += after[i] != ((before[i] & 0xFF000000u) | blend_weighted(before[i], 0x00336699u, 16384));
        }
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(fill_through_selection(doc_, Rect{0, 0, kHeight, kWidth}, true, 1.0, 48));
    commit_undo_record();
    after = pixels(doc_);
    wrong = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        // k is how far the pixel is selected, and the inverted fill works with 255 - k. The discs
        // have top byte 0, so k = 255 and they stay. The background has 0x80, so k = 127 and the
        // weight is 128 * 257 = 32896. The multiplication by 257 stretches a byte to 16 bits.
        const uint32_t k = 255 - (before[i] >> 24);
        const uint32_t want =
            k == 255 ? before[i]
            : k == 0 ? (before[i] & 0xFF000000u) | 0x00336699u
                     : (before[i] & 0xFF000000u) | blend_weighted(before[i], 0x00336699u, (255 - k) * 257);
        wrong += after[i] != want;
    }
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(doc_), before);
    // The canvas mask byte becomes the source's luminance.
    g_fill_region.fill_color = 0x00FFFFFFu;
    ASSERT_TRUE(fill_mask_with_luminance(doc_, r, 1.0, 48, false));
    commit_undo_record();
    after = pixels(doc_);
    wrong = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            wrong += after[i] != ((before[i] & 0x00FFFFFFu) | 0xFF000000u);
        }
    EXPECT_EQ(wrong, 0);
}

// A diamond of radius 10 about canvas point (35, 24), selected and of its own colour; around it unselected
// grey. The layer form is the same diamond for a layer laid from canvas point (9, 6).
constexpr int kDiamondH = 35, kDiamondV = 24, kLayerLeft = 9, kLayerTop = 6;
// The distance is the sum of the horizontal and vertical offsets, so the four tips lie exactly 10
// from the centre and the corners of the bounding box are outside. The top byte serves both uses:
// 0 is selected on the canvas and opaque on a layer, 0xFF unselected and empty.
uint32_t diamond(int x, int y) {
    return std::abs(x - kDiamondH) + std::abs(y - kDiamondV) <= 10 ? 0x00112233u : 0xFF808080u;
}
uint32_t diamond_on_layer(int x, int y) {
    return diamond(x + kLayerLeft, y + kLayerTop);
}

// A radial gradient over a fill runs from the centre of what is filled to its farthest pixel, not to the
// corners of its bounds: the diamond's tips reach nearly 1.0, where its bounding box's corners would leave
// them near 0.64. So for a grown region (its map read at the layer's origin) and for a fill through the
// selection, on the canvas and on a layer whose origin is not the canvas's.
TEST_F(FillRegionEngine, AGradientRunsOverThePixelsAFillCovers) {
    const struct {
        const char* what;
        bool on_layer, through_selection;
    } cases[] = {
        {"grown region on the canvas", false, false},
        {"grown region on a layer", true, false},
        {"selection on the canvas", false, true},
        {"selection with a layer target", true, true},
    };
    kept_.keep(current_gradient);
    std::vector<uint8_t> black_to_red(32 + 8, 0);
    put_gradient_field16(black_to_red, 0, 2);
    put_gradient_field16(black_to_red, 2, 2); // radial
    put_gradient_field16(black_to_red, 4, 2);
    put_gradient_field32(black_to_red, 12, 0x10000);
    put_gradient_field32(black_to_red, 36, 0xFF0000);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The canvas holds the diamond even when the target is a layer, because the fill through
        // the selection takes its shape from the canvas's top bytes.
        ASSERT_NO_FATAL_FAILURE(build(diamond, false, false));
        if (k.on_layer) {
            ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(
                doc_, Rect{kLayerTop, kLayerLeft, kHeight, kWidth}, diamond_on_layer, target_));
            // The layer reaches beyond the canvas: its columns are not the canvas's, nor a whole byte off.
            ASSERT_NE(target_->origin_h % 8, 0);
        }
        current_gradient.record = black_to_red;
        current_gradient.type = 2;
        current_gradient.changed = true;
        prepare_bucket_fill(target_, doc_);
        const int oh = k.on_layer ? target_->origin_h : 0, ov = k.on_layer ? target_->origin_v : 0;
        if (k.through_selection) {
            // The bounds are in the target's coordinates and end one past the tips, so they are 21
            // pixels each way: canvas rows 14 to 34 are given as 14 and 35.
            prepare_fill_source_through_selection(
                fill_source_gradient, Rect{int16_t(kDiamondV - 10 - ov), int16_t(kDiamondH - 10 - oh),
                                           int16_t(kDiamondV + 11 - ov), int16_t(kDiamondH + 11 - oh)});
        } else {
            g_fill_region.match_mode = region_match_exact;
            g_fill_region.composite_over_white = false;
            g_fill_region.compare_coverage = false;
            g_fill_region.limit_rect = Rect{0, 0, target_->height, target_->width};
            ASSERT_TRUE(alloc_fill_region());
            grow_region_spans(kDiamondH - oh, kDiamondV - ov);
            // One tip is marked and the pixel below it is not, which shows that the region is the
            // diamond and not its box before the gradient is judged.
            ASSERT_TRUE(bit(kDiamondH + 10 - oh, kDiamondV - ov));
            ASSERT_FALSE(bit(kDiamondH + 10 - oh, kDiamondV + 1 - ov));
            prepare_fill_source_for_region(fill_source_gradient);
        }
        uint32_t centre = 0, tips[4] = {};
        // Rows of the source are asked for in canvas coordinates even for a layer target, so the
        // origin is not subtracted here as it is for the seed and the bounds.
        make_fill_source_row(fill_source_gradient, kDiamondV, kDiamondH, 1, &centre);
        make_fill_source_row(fill_source_gradient, kDiamondV, kDiamondH - 10, 1, &tips[0]);
        make_fill_source_row(fill_source_gradient, kDiamondV, kDiamondH + 10, 1, &tips[1]);
        make_fill_source_row(fill_source_gradient, kDiamondV - 10, kDiamondH, 1, &tips[2]);
        make_fill_source_row(fill_source_gradient, kDiamondV + 10, kDiamondH, 1, &tips[3]);
        EXPECT_EQ(centre, 0u) << "the centre is 0";
        for (uint32_t tip : tips) {
            // Red alone changes along this gradient, so its value tells how far along it a tip
            // lies. 215 of 255 is about 0.84, well above the 163 or so that 0.64 would give.
            EXPECT_GE(tip >> 16, 215u) << std::hex << tip;
            EXPECT_EQ(tip & 0xFFFFu, 0u);
        }
        free_fill_buffers();
        dispose_test_canvas(doc_);
        doc_ = nullptr;
    }
}

TEST_F(FillRegionEngine, TheCheckerboardsFirstSquaresAreOneNarrower) {
    ASSERT_NO_FATAL_FAILURE(build(blobs, false, false));
    const std::vector<uint32_t> before = pixels(doc_);
    // A square size of zero must leave the canvas as it was.
    checkerboard_fill(doc_, 0, 0x00E6E6E6u, 0x00CCCCCCu, 0);
    EXPECT_EQ(pixels(doc_), before);
    checkerboard_fill(doc_, 0, 0x00E6E6E6u, 0x00CCCCCCu, 11);
    // Columns 0..9, then squares of 11; the rows the same way.
    const struct {
        int x, y;
        uint32_t colour;
    } probes[] = {{0, 0, 0x00E6E6E6u},   {9, 9, 0x00E6E6E6u},   {10, 0, 0x00CCCCCCu}, {20, 9, 0x00CCCCCCu},
                  {21, 0, 0x00E6E6E6u},  {10, 10, 0x00E6E6E6u}, {9, 10, 0x00CCCCCCu}, {31, 20, 0x00CCCCCCu},
                  {32, 21, 0x00CCCCCCu}, {32, 20, 0x00E6E6E6u}};
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(pixel(doc_, p.x, p.y) & 0xFFFFFF, p.colour);
    }
}

// A growth shows its progress dialog once it has run for more than 120 ticks, also across the tick count's
// wrap, and only once.
TEST(FillProgress, TheDialogIsDueAfterTwoSecondsOnce) {
    // The limit is strict: 120 ticks are not enough and 121 are. Across the wrap the unsigned
    // difference still counts correctly: 0x70 - 0xFFFFFFF0 is 128, so the dialog is due, and 0x50
    // - 0xFFFFFFF0 is 96, so it is not, though both times are numerically below the start.
    const struct {
        const char* what;
        uint32_t start, now;
        bool shown, due;
    } cases[] = {
        {"just started", 1000, 1000, false, false},
        {"at 120 ticks", 1000, 1120, false, false},
        {"past 120 ticks", 1000, 1121, false, true},
        {"across the wrap", 0xFFFFFFF0u, 0x00000070u, false, true},
        {"before the wrap", 0xFFFFFFF0u, 0x00000050u, false, false},
        {"already shown", 1000, 5000, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill_progress_due(c.start, c.now, c.shown), c.due) << c.what;
}

} // namespace fill_region_engine
