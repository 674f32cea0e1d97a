// Rulers and guides on screen, case by case: the major step by unit, resolution and zoom, the ticks of
// one interval by unit and length, the minor step guides snap to, snapping points and dragged bounds to
// guides, guides kept in order, and the ruler bands drawn with their labels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "view_test_support.h"

namespace {

struct scale_case {
    const char* name;
    int16_t units;
    double resolution, zoom;
    double step, spacing;
};

TEST(RulerScale, TheMajorStepGrowsUntilTicksAreTwentyFourPixelsApart) {
    const scale_case cases[] = {
        {"pixels at 100 %", 1, 72, 1.0, 50, 50},
        {"pixels at 25 %: step 200", 1, 72, 0.25, 200, 50},
        {"pixels at 400 %", 1, 72, 4.0, 50, 200},
        {"inches at 72 ppi", 2, 72, 1.0, 1, 72},
        {"centimetres at 10 ppi, 100 %: kept", 3, 10, 1.0, 2, 2 * 10 / 2.54},
        {"centimetres at 10 ppi, 50 %: doubled three times", 3, 10, 0.5, 16, 16 * 10 / 2.54 * 0.5},
        {"points at 72 ppi", 4, 72, 1.0, 36, 36 * 72 / 72.27},
        {"picas at 72 ppi", 5, 72, 1.0, 6, 6 * 72 / 6.0225},
        {"another code counts pixels by 1", 9, 72, 1.0, 1, 1},
    };
    for (const scale_case& k : cases) {
        const ruler_scale s = ruler_major_scale(k.units, k.resolution, k.zoom);
        EXPECT_NEAR(s.step, k.step, 1e-9) << k.name;
        EXPECT_NEAR(s.spacing, k.spacing, 1e-9) << k.name;
    }
}

struct tick_case {
    const char* name;
    int16_t units;
    int32_t length;
    int16_t minor_count;
    std::vector<std::pair<int16_t, int16_t>> ticks; // offset, length, in drawing order
};

TEST(RulerTicks, EachUnitDividesItsIntervalAsItsTableSays) {
    const tick_case cases[] = {
        {"pixels, 50", 1, 50, 5, {{10, 4}, {20, 4}, {30, 4}, {40, 4}}},
        {"pixels, 19: no minor ticks", 1, 19, 1, {}},
        {"inches, 36: eighths, quarters, half",
         2,
         36,
         8,
         {{4, 4}, {9, 4}, {13, 4}, {18, 4}, {22, 4}, {27, 4}, {31, 4}, {9, 5}, {18, 5}, {27, 5}, {18, 7}}},
        {"inches, 20: quarters and half", 2, 20, 4, {{5, 5}, {10, 5}, {15, 5}, {10, 7}}},
        {"centimetres, 29: fifths all 4", 3, 29, 5, {{5, 4}, {11, 4}, {17, 4}, {23, 4}}},
        {"centimetres, 30: tenths, the half 6",
         3,
         30,
         10,
         {{3, 4}, {6, 4}, {9, 4}, {12, 4}, {15, 6}, {18, 4}, {21, 4}, {24, 4}, {27, 4}}},
        {"points, 17: thirds", 4, 17, 3, {{5, 4}, {11, 4}}},
        {"points, 20: sixths", 4, 20, 6, {{3, 4}, {6, 4}, {10, 6}, {13, 4}, {16, 4}}},
        {"picas, 18: sixths", 5, 18, 6, {{3, 4}, {6, 4}, {9, 6}, {12, 4}, {15, 4}}},
        {"another code: none", 7, 100, 42, {}},
    };
    for (const tick_case& k : cases) {
        ruler_tick out[64];
        int16_t count = 42;
        const int n = ruler_interval_ticks(k.units, k.length, out, 64, &count);
        EXPECT_EQ(count, k.minor_count) << k.name;
        ASSERT_EQ(n, int(k.ticks.size())) << k.name;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].offset, k.ticks[size_t(i)].first) << k.name << " tick " << i;
            EXPECT_EQ(out[i].length, k.ticks[size_t(i)].second) << k.name << " tick " << i;
        }
    }
    // 72 pixels an inch at 100 %: sixteenths first (72 / 16 = 4.5 >= 3).
    ruler_tick out[64];
    int16_t count = 0;
    const int n = ruler_interval_ticks(2, 72, out, 64, &count);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(n, 15 + 7 + 3 + 1);
    EXPECT_EQ(out[0].length, 2);
}

TEST(RulerTicks, TheMinorStepForSnapping) {
    EXPECT_DOUBLE_EQ(ruler_minor_step(50, 1, 1.0), 5.0);
    EXPECT_DOUBLE_EQ(ruler_minor_step(72, 2, 1.0), 4.5);
    EXPECT_DOUBLE_EQ(ruler_minor_step(72, 2, 0.5), 9.0);
    EXPECT_DOUBLE_EQ(ruler_minor_step(72, 2, 0.25), 18.0);
    EXPECT_DOUBLE_EQ(ruler_minor_step(56.69, 3, 1.0), 56.69 * 0.1);
    EXPECT_DOUBLE_EQ(ruler_minor_step(20, 3, 1.0), 4.0);
    EXPECT_DOUBLE_EQ(ruler_minor_step(36, 4, 1.0), 3.0);
    EXPECT_DOUBLE_EQ(ruler_minor_step(36, 5, 0.5), 6.0);
    EXPECT_DOUBLE_EQ(ruler_minor_step(36, 8, 1.0), 0.1);
}

// A canvas of 200 x 300 at zoom 1 in a window, rulers and guides shown.
class RulerWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        c = new_canvas(200, 300, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        ASSERT_NO_FATAL_FAILURE(win.open(c, 260, 360));
        c->zoom = 0x10000;
        c->view_rotation[0] = c->view_rotation[3] = 0x10000;
        c->content_rect = Rect{0, 0, 245, 345};
        c->view_anchor[0] = 180 << 16;
        c->view_anchor[1] = 130 << 16;
        c->view_centre[0] = 150 << 16;
        c->view_centre[1] = 100 << 16;
        rebuild_canvas_view(c);
        rulers = ensure_ruler_record(c);
        guides = ensure_guide_set(c);
        ASSERT_NE(rulers, nullptr);
        ASSERT_NE(guides, nullptr);
        rulers->shown = 1;
        rulers->units = 1;
        guides->shown = 1;
        guides->snap = 1;
    }
    void TearDown() override {
        win.close();
        current_canvas = nullptr;
        if (c) dispose_layer(c);
    }
    // Picture x of window h (zoom 1, unturned): the picture's left edge lies at window 30.
    int16_t window_h(int x) const { return map_picture_to_window_short(c, Point{0, int16_t(x)}).h; }
    int16_t window_v(int y) const { return map_picture_to_window_short(c, Point{int16_t(y), 0}).v; }
    std::vector<int32_t> positions(const list_node* head) const {
        std::vector<int32_t> out;
        for (const list_node* n = head->next; n != head; n = n->next)
            out.push_back(reinterpret_cast<const guide*>(n)->position);
        return out;
    }
    canvas* c = nullptr;
    ruler_record* rulers = nullptr;
    guide_set* guides = nullptr;
    viewtest::document_window win;
};

TEST_F(RulerWindow, APointSnapsToTheNearestGuideWithTheSmallerPositionFirst) {
    add_guide(c, 100 << 16, true);
    add_guide(c, 104 << 16, true);
    add_guide(c, 50 << 16, false);
    struct snap_case {
        const char* name;
        int x, y;   // picture point of the press
        int sx, sy; // picture point after snapping
    };
    const snap_case cases[] = {
        {"between two guides 4 apart: the smaller", 102, 120, 100, 120},
        {"5 pixels from a guide snaps", 109, 120, 104, 120},
        {"6 pixels from a guide does not", 110, 120, 110, 120},
        {"both axes at once", 98, 54, 100, 50},
        {"a horizontal guide alone", 200, 45, 200, 50},
        {"6 above the horizontal guide stays", 200, 44, 200, 44},
    };
    for (const snap_case& k : cases) {
        Point p{window_v(k.y), window_h(k.x)};
        snap_to_guides(&p);
        EXPECT_EQ(p.h, window_h(k.sx)) << k.name;
        EXPECT_EQ(p.v, window_v(k.sy)) << k.name;
    }
}

TEST_F(RulerWindow, DraggedBoundsSnapByAnEdgeOrThePoint) {
    add_guide(c, 100 << 16, true);
    // Bounds 40 wide, the mouse 10 right of their left edge.
    const Rect bounds{0, 60, 30, 100};
    struct rect_case {
        const char* name;
        int x;  // mouse picture x
        int sx; // after snapping
    };
    const rect_case cases[] = {
        {"left edge near the guide", 113, 110},
        {"the point near the guide", 102, 100},
        {"right edge near the guide", 73, 70},
        {"nothing near", 130, 130},
    };
    for (const rect_case& k : cases) {
        Point p{window_v(150), window_h(k.x)};
        snap_rect_to_guides(c, &p, bounds, 10, 5);
        EXPECT_EQ(p.h, window_h(k.sx)) << k.name;
        EXPECT_EQ(p.v, window_v(150)) << k.name;
    }
}

TEST_F(RulerWindow, GuidesStayInDescendingOrderWhenMoved) {
    add_guide(c, 10 << 16, true);
    add_guide(c, 200 << 16, true);
    add_guide(c, 90 << 16, true);
    EXPECT_EQ(positions(&guides->vertical), (std::vector<int32_t>{200 << 16, 90 << 16, 10 << 16}));
    guide* last = reinterpret_cast<guide*>(guides->vertical.prev);
    last->position = 150 << 16;
    resort_guide(c, last, true);
    EXPECT_EQ(positions(&guides->vertical), (std::vector<int32_t>{200 << 16, 150 << 16, 90 << 16}));
    remove_guide(reinterpret_cast<guide*>(guides->vertical.next));
    EXPECT_EQ(positions(&guides->vertical), (std::vector<int32_t>{150 << 16, 90 << 16}));
    set_all_guide_colors(c, 0x00FF0000u);
    EXPECT_EQ(reinterpret_cast<guide*>(guides->vertical.next)->color, 0x00FF0000u);
}

TEST_F(RulerWindow, GuidesSnapToTheRulersMinorTicks) {
    rulers->snap_to_ticks = 1;
    // The pixel ruler at 100 %: x snaps to the minor step of 50 / 10; y to the last drawn band's minor
    // step, here 5 minor parts of 50 (10 pixels), to the nearest (halves toward zero).
    draw_rulers(c);
    struct tick_snap_case {
        double x, y, sx, sy;
    };
    const tick_snap_case cases[] = {
        {23.0, 23.0, 20.0, 20.0},     {57.9, 57.4, 55.0, 60.0}, {4.9, 2.4, 0.0, 0.0},
        {101.0, 102.6, 100.0, 100.0}, {-3.0, 15.0, 0.0, 10.0},
    };
    for (const tick_snap_case& k : cases) {
        FixedPoint p{Fixed(k.x * 65536), Fixed(k.y * 65536)};
        snap_to_ruler_ticks(c, &p);
        EXPECT_NEAR(p.h / 65536.0, k.sx, 1e-4) << k.x;
        EXPECT_NEAR(p.v / 65536.0, k.sy, 1e-4) << k.y;
    }
    rulers->snap_to_ticks = 0;
    FixedPoint p{23 << 16, 23 << 16};
    snap_to_ruler_ticks(c, &p);
    EXPECT_EQ(p.h, 23 << 16) << "without snapping nothing moves";
}

TEST_F(RulerWindow, TheBandsShowTheScaleAndTheGuideMarkers) {
    add_guide(c, 100 << 16, true);
    reinterpret_cast<guide*>(guides->vertical.next)->color = 0x00FF0000u;
    draw_rulers(c);
    win32_surface s{};
    ASSERT_TRUE(win32_get_surface(win.window->native, &s));
    auto at = [&](int v, int h) {
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    };
    // The base line along the bottom of the top band, a major tick across it at the origin (picture 0).
    EXPECT_EQ(at(14, 100), 0x000000u);
    const int origin = window_h(0);
    EXPECT_EQ(at(2, origin), 0x000000u) << "major tick at the origin";
    EXPECT_EQ(at(2, origin + 50), 0x000000u) << "major tick at 50";
    EXPECT_EQ(at(12, origin + 10), 0x000000u) << "minor tick at 10";
    EXPECT_NE(at(8, origin + 10), 0x000000u) << "minor ticks are 4 pixels";
    EXPECT_EQ(at(14 - 4, window_h(100)), 0x00FF0000u) << "the guide's marker in its colour";
    // The left band: base line along its right column.
    EXPECT_EQ(at(100, 14), 0x000000u);
    EXPECT_EQ(at(window_v(50), 2), 0x000000u) << "major tick at 50 in the left band";
}

// On the inch scale the half tick gets a "1/2" label once half an inch on the screen is more than half the
// picture's width: not at 72 pixels an inch, at 400 it is.
TEST_F(RulerWindow, TheInchScaleLabelsTheHalfTickWhenAnInchIsWide) {
    rulers->units = 2;
    const struct resolution_case {
        double ppi;
        int half; // window pixels from the origin to the half tick
        bool labelled;
    } cases[] = {{72, 36, false}, {400, 200, true}};
    for (const resolution_case& k : cases) {
        SCOPED_TRACE(k.ppi);
        c->canvas_resolution = float(k.ppi);
        draw_rulers(c);
        win32_surface s{};
        ASSERT_TRUE(win32_get_surface(win.window->native, &s));
        auto at = [&](int v, int h) {
            return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
        };
        // Beside the half tick, above the minor ticks: only the label draws there.
        const int from = window_h(0) + k.half + 2;
        int dark = 0;
        for (int v = 0; v < 10; ++v)
            for (int h = from; h < from + 12; ++h)
                dark += at(v, h) != 0xFFFFFFu;
        EXPECT_EQ(dark > 0, k.labelled) << dark;
        EXPECT_EQ(at(10, window_h(0) + k.half), 0x000000u) << "the half tick";
    }
}

} // namespace
