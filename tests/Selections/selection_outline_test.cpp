// The selection outline traced from the mask: the segments of small masks exactly, the threshold between
// inside and outside, the bounds returned, the node pool's blocks, and running out of nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Win32/win32.h"
#include "Selections/canvas_selection.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_outline.h"
#include "Selections/selection_state.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace {

using segment = std::tuple<double, double, double, double>; // x1, y1, x2, y2 in pixels

class SelectionOutline : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("selection-outline"));
            started = true;
        }
        c_ = new_canvas(16, 16, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        set_alerts_silenced(true);
        std::vector<uint32_t> row(16, 0xff000000u);
        for (int16_t y = 0; y < 16; ++y)
            slot_database(c_->image_plane)->pb_put(y, 0, 16, row.data());
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        set_alerts_silenced(false);
        dispose_picture(c_);
    }
    void put(int16_t x, int16_t y, uint8_t top) {
        const uint32_t p = uint32_t{top} << 24;
        slot_database(c_->image_plane)->pb_put(y, x, 1, &p);
    }
    std::vector<segment> segments() const {
        std::vector<segment> out;
        for (const list_node* n = c_->selection_outline.next; n != &c_->selection_outline; n = n->next) {
            const auto* s = reinterpret_cast<const outline_segment*>(n);
            out.emplace_back(s->x1 / 65536.0, s->y1 / 65536.0, s->x2 / 65536.0, s->y2 / 65536.0);
        }
        return out;
    }
    Rect trace() {
        return rebuild_outline_from_mask(c_->image_plane, Rect{0, 0, 16, 16}, &c_->selection_outline);
    }
    canvas* c_ = nullptr;
    saved_globals globals_{current_canvas};
};

// One pixel: eight half-pixel pieces in trace order; the halves of the top side stay apart because the
// first cell's downward piece comes between them.
TEST_F(SelectionOutline, ASinglePixelTracesEightHalfSides) {
    put(5, 7, 0);
    const Rect bounds = trace();
    EXPECT_EQ(bounds.top, 7);
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.bottom, 8);
    EXPECT_EQ(bounds.right, 6);
    const std::vector<segment> want{
        {5, 7, 5.5, 7}, {5, 7, 5, 7.5}, {5.5, 7, 6, 7}, {6, 7, 6, 7.5},
        {5, 7.5, 5, 8}, {5, 8, 5.5, 8}, {6, 7.5, 6, 8}, {5.5, 8, 6, 8},
    };
    EXPECT_EQ(segments(), want);
}

// A 3 x 2 block: its boundary along pixel edges, the horizontal pieces of a side merged where they meet.
TEST_F(SelectionOutline, ARectangleTracesItsBoundary) {
    for (int16_t y = 4; y < 6; ++y)
        for (int16_t x = 2; x < 5; ++x)
            put(x, y, 0);
    trace();
    double horizontal = 0, vertical = 0;
    for (const auto& [x1, y1, x2, y2] : segments()) {
        ASSERT_TRUE(x1 == x2 || y1 == y2);
        ASSERT_TRUE((x1 == 2 || x1 == 5 || y1 == 4 || y1 == 6) && (x2 == 2 || x2 == 5 || y2 == 4 || y2 == 6))
            << x1 << "," << y1 << " " << x2 << "," << y2 << " lies off the boundary";
        horizontal += std::abs(x2 - x1), vertical += std::abs(y2 - y1);
    }
    EXPECT_EQ(horizontal, 6);
    EXPECT_EQ(vertical, 4);
}

struct threshold_case {
    uint8_t top;
    bool traced;
    bool bounded;
};

TEST_F(SelectionOutline, BelowHalfIsInsideAndAnythingButUnselectedIsBounded) {
    const threshold_case cases[] = {
        {0, true, true}, {127, true, true}, {128, false, true}, {254, false, true}, {255, false, false}};
    for (const threshold_case& t : cases) {
        SCOPED_TRACE(int(t.top));
        release_outline(&c_->selection_outline);
        put(9, 3, t.top);
        const Rect bounds = trace();
        EXPECT_EQ(segments().size(), t.traced ? 8u : 0u);
        EXPECT_EQ(bounds.right, t.bounded ? 10 : 0);
    }
}

TEST_F(SelectionOutline, TheLastNodeOfABlockTakesTheBlockWithIt) {
    outline_segment* a = alloc_outline_node();
    outline_segment* b = alloc_outline_node();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(list_count(&c_->outline_node_blocks), 1u);
    EXPECT_EQ(list_count(&c_->outline_free_nodes), uint32_t(kOutlineNodesPerBlock - 2));
    free_outline_node(a);
    EXPECT_EQ(list_count(&c_->outline_node_blocks), 1u);
    free_outline_node(b);
    EXPECT_EQ(list_count(&c_->outline_node_blocks), 0u);
    EXPECT_EQ(list_count(&c_->outline_free_nodes), 0u);
}

// Out of nodes the trace stops: error 11 (a beep while alerts are silenced), every block freed, the
// outline empty and the bounds all zero.
TEST_F(SelectionOutline, RunningOutOfNodesStopsTheTraceWithAnError) {
    put(5, 7, 0);
    const uint32_t beeps = win32_message_beeps();
    set_memory_fail_countdown(1);
    const Rect bounds = trace();
    set_memory_fail_countdown(0);
    EXPECT_EQ(win32_message_beeps(), beeps + 1);
    EXPECT_EQ(bounds.right, 0);
    EXPECT_TRUE(segments().empty());
    EXPECT_EQ(list_count(&c_->outline_node_blocks), 0u);
}

TEST_F(SelectionOutline, AnOffsetMovesEverySegmentByWholePixels) {
    put(5, 7, 0);
    trace();
    offset_outline(c_, 2, -3);
    EXPECT_EQ(std::get<0>(segments().front()), 7);
    EXPECT_EQ(std::get<1>(segments().front()), 4);
}

// A mask written by another operation (the magic wand, say) gets its outline when the selection is
// rebuilt from it, and the marquee is drawn anew.
TEST_F(SelectionOutline, RebuildingTheSelectionTracesTheNewMask) {
    put(5, 7, 0);
    marquee_valid = 1;
    rebuild_selection_outline(nullptr);
    EXPECT_EQ(segments().size(), 8u);
    EXPECT_EQ(marquee_valid, 0);
    EXPECT_EQ(c_->selection_bounds.left, 5);
}

// Masks wide enough for the trace to pass long stretches of one side at once, with odd widths and areas
// off the picture's corner, against a plain trace cell by cell: the same segments in the same order, the
// same bounds. Blocks, holes, single pixels, runs of every length about the sixteen pixels passed at once,
// noise, and rows all inside or all outside; traced from the mask alone and told which rows are all of one
// side, as a writer of the mask tells it.
TEST_F(SelectionOutline, WideMasksTraceAsThePlainCellByCellTrace) {
    constexpr int16_t w = 157, h = 45;
    canvas* wide = new_canvas(h, w, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(wide, nullptr);
    current_canvas = wide;
    std::mt19937 rng(777);
    std::vector<uint8_t> tops(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t t = 0xff;
            if (x >= 20 && x < 120 && y >= 5 && y < 30) t = 0;                        // a wide block
            if (x >= 40 && x < 70 && y >= 10 && y < 20) t = 0xff;                     // its hole
            if (x == 90 && y == 15) t = 0xff;                                         // a one-pixel hole
            if (y == 35 && x % 19 == 3) t = 0x10;                                     // lone pixels
            if (y >= 30 && y < 35 && x < 125 && (x / (15 + y - 30)) % 2 == 1) t = 0;  // runs of 15 to 19
            if (y >= 36 && y < 41 && x < 125 && ((x + 3) / (y - 22)) % 2 == 1) t = 0; // runs of 14 to 18
            if (x >= 125 && y >= 2 && y < 40) t = static_cast<uint8_t>(rng()); // noise to the right edge
            if (y >= 41) t = 0;                                                // whole rows inside
            tops[static_cast<size_t>(y * w + x)] = t;
        }
    for (int16_t y = 0; y < h; ++y) {
        std::vector<uint32_t> row(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x)
            row[static_cast<size_t>(x)] = uint32_t{tops[static_cast<size_t>(y * w + x)]} << 24;
        slot_database(wide->image_plane)->pb_put(y, 0, w, row.data());
    }
    // The plain trace: every cell of the area, outside beyond it, horizontal pieces that meet merged.
    const auto plain = [&](const Rect& a, Rect* bounds) {
        using fixed_segment = std::tuple<int32_t, int32_t, int32_t, int32_t>;
        std::vector<fixed_segment> out;
        const auto in = [&](int x, int y) {
            return x >= a.left && x < a.right && y >= a.top && y < a.bottom &&
                   tops[static_cast<size_t>(y * w + x)] < 128;
        };
        const auto add = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            if (!out.empty() && y1 == y2) {
                auto& [lx1, ly1, lx2, ly2] = out.back();
                if (ly1 == ly2 && ly2 == y1 && lx2 == x1) {
                    lx2 = x2;
                    return;
                }
            }
            out.emplace_back(x1, y1, x2, y2);
        };
        constexpr int32_t one = 65536, half = 32768;
        for (int y = a.top; y <= a.bottom; ++y)
            for (int x = a.left; x <= a.right; ++x) {
                const int code = (in(x - 1, y - 1) ? 8 : 0) | (in(x, y - 1) ? 4 : 0) |
                                 (in(x - 1, y) ? 2 : 0) | (in(x, y) ? 1 : 0);
                const int32_t cx = x * one, cy = y * one, l = cx - half, r = cx + half, t = cy - half,
                              b = cy + half;
                switch (code) {
                case 1:
                case 14:
                    add(cx, cy, r, cy);
                    add(cx, cy, cx, b);
                    break;
                case 2:
                case 13:
                    add(l, cy, cx, cy);
                    add(cx, cy, cx, b);
                    break;
                case 3:
                case 12:
                    add(l, cy, r, cy);
                    break;
                case 4:
                case 11:
                    add(cx, t, cx, cy);
                    add(cx, cy, r, cy);
                    break;
                case 5:
                case 10:
                    add(cx, t, cx, b);
                    break;
                case 6:
                case 9:
                    add(cx, t, cx, b);
                    add(l, cy, r, cy);
                    break;
                case 7:
                case 8:
                    add(cx, t, cx, cy);
                    add(l, cy, cx, cy);
                    break;
                default:
                    break;
                }
            }
        int top = a.bottom, left = a.right, bottom = a.top, right = a.left;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                if (tops[static_cast<size_t>(y * w + x)] != 0xff)
                    top = std::min(top, y), bottom = std::max(bottom, y + 1), left = std::min(left, x),
                    right = std::max(right, x + 1);
        *bounds = top < bottom ? Rect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                                      static_cast<int16_t>(bottom), static_cast<int16_t>(right)}
                               : Rect{0, 0, 0, 0};
        std::vector<segment> pieces;
        for (const auto& [x1, y1, x2, y2] : out)
            pieces.emplace_back(x1 / 65536.0, y1 / 65536.0, x2 / 65536.0, y2 / 65536.0);
        return pieces;
    };
    // What a writer of the mask would know of the rows over the area's columns: rows all inside or all
    // 0xff by kind, the rest (and, with gaps, every third row) unknown; the hint's rows may start above the
    // area and end inside it.
    const auto kinds_over = [&](const Rect& a, bool gaps) {
        std::vector<uint8_t> kinds(static_cast<size_t>(h), outline_row_unknown);
        for (int y = 0; y < h; ++y) {
            bool inside = true, unselected = true;
            for (int x = a.left; x < a.right; ++x) {
                const uint8_t t = tops[static_cast<size_t>(y * w + x)];
                inside = inside && t < 128;
                unselected = unselected && t == 0xff;
            }
            if (gaps && y % 3 == 0) continue;
            kinds[static_cast<size_t>(y)] = inside       ? outline_row_inside
                                            : unselected ? outline_row_unselected
                                                         : outline_row_unknown;
        }
        return kinds;
    };
    enum class told { nothing, every_row, with_gaps, other_columns };
    for (const Rect& area :
         {Rect{0, 0, h, w}, Rect{3, 17, 44, 150}, Rect{0, 1, 45, 18}, Rect{30, 100, 45, 157},
          Rect{38, 2, 45, 12}, Rect{40, 120, 45, 157}, Rect{0, 20, 45, 120}, Rect{39, 0, 45, 157}})
        for (const told hinted : {told::nothing, told::every_row, told::with_gaps, told::other_columns}) {
            SCOPED_TRACE(testing::Message()
                         << "area " << area.top << "," << area.left << " to " << area.bottom << ","
                         << area.right << ", hint " << static_cast<int>(hinted));
            release_outline(&wide->selection_outline);
            const std::vector<uint8_t> kinds = kinds_over(area, hinted == told::with_gaps);
            // A hint over other columns is not the area's: a wrong one there must change nothing.
            const std::vector<uint8_t> wrong(static_cast<size_t>(h), outline_row_inside);
            const outline_row_hint hint =
                hinted == told::other_columns
                    ? outline_row_hint{wrong.data(), 0, h, area.left, area.right - 1}
                    : outline_row_hint{kinds.data() + 1, 1, h - 3, area.left, area.right};
            const Rect got = rebuild_outline_from_mask(wide->image_plane, area, &wide->selection_outline,
                                                       hinted == told::nothing ? nullptr : &hint);
            std::vector<segment> traced;
            for (const list_node* n = wide->selection_outline.next; n != &wide->selection_outline;
                 n = n->next) {
                const auto* seg = reinterpret_cast<const outline_segment*>(n);
                traced.emplace_back(seg->x1 / 65536.0, seg->y1 / 65536.0, seg->x2 / 65536.0,
                                    seg->y2 / 65536.0);
            }
            Rect want{};
            EXPECT_EQ(traced, plain(area, &want));
            EXPECT_EQ(got.top, want.top);
            EXPECT_EQ(got.left, want.left);
            EXPECT_EQ(got.bottom, want.bottom);
            EXPECT_EQ(got.right, want.right);
        }
    release_outline(&wide->selection_outline);
    current_canvas = c_;
    dispose_picture(wide);
}

} // namespace
