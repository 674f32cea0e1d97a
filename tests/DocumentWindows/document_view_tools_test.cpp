// The document window's own drawing and tools, case by case: the grey bands around the picture, the
// handle squares and corner brackets drawn twice with the inverting pen, the zoom percentage texts, the
// zoom steps of the magnifier and the zoom pop-up, the marquee zoom, the rotate-page angle, the cursor
// by tool and modifiers, the handle hit test, the dab outline, shortcut key values and the nudge step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Controls/cursor_manager.h"
#include "Selections/frisket.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "DocumentWindows/clone_markers.h"
#include "DocumentWindows/cursor_hover.h"
#include "DocumentWindows/document_keys.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/navigator.h"
#include "PlugIns/suite_plugins.h"
#include "Controls/pixmap32.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_command_services.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/zoom_controls.h"
#include "DocumentWindows/zoom_tool.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "view_test_support.h"

namespace {

// The values sit in the event record's modifier word. The shortcut key value carries the same bits
// 16 places higher, so kShift, 0x200, shows up there as 0x2000000.
constexpr uint16_t kCtrl = 0x100, kShift = 0x200, kAlt = 0x800, kContext = 0x1000;
constexpr double kPi = std::numbers::pi;

// A pixel layer with the given bounds at the top of the canvas's layers.
picture* new_layer_picture_for_test(canvas* c, const Rect& bounds) {
    // new_picture takes the height first and then the width, so bounds {10, 10, 40, 50} make a
    // picture of 30 rows and 40 columns. The casts narrow the Rect differences, which are int.
    picture* layer =
        new_picture(int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left), 0xFF000000u);
    if (!layer) return nullptr;
    layer->kind = picture_kind_pixel;
    layer->bounds = bounds;
    layer->opacity = 0xFFFF;
    // Inserting after the list's prev node puts the layer last, so layers made by successive calls
    // stay in the order of the calls. From here the layer hangs in the canvas's list, and the
    // tests below do not dispose of it themselves.
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(layer)));
    return layer;
}

// All four edges must agree, so two empty rectangles with different edges count as different.
bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Rectangles here and below are written top, left, bottom, right. The bands stand in the order in
// which the function must return them, because they are compared index by index.
struct band_case {
    const char* name;
    Rect outer, inner;
    std::vector<Rect> bands;
};

// When the picture is smaller both ways, the left and right bands run the full height and the
// other two fill only the columns between them. With the picture at {50, 100, 250, 300}, the upper
// band is {0, 100, 50, 300}, not the whole width, so no pixel is painted twice.
TEST(WindowBackground, TheGreyBandsLeaveOnlyThePicture) {
    const band_case cases[] = {
        {"smaller both ways: four bands",
         {0, 0, 300, 400},
         {50, 100, 250, 300},
         {{0, 0, 300, 100}, {0, 300, 300, 400}, {0, 100, 50, 300}, {250, 100, 300, 300}}},
        {"as wide, shorter: above and below",
         {0, 0, 300, 400},
         {40, 0, 260, 400},
         {{0, 0, 40, 400}, {260, 0, 300, 400}}},
        {"as wide, at the top: below only", {0, 0, 300, 400}, {0, 0, 200, 400}, {{200, 0, 300, 400}}},
        {"as high, narrower: left and right",
         {0, 0, 300, 400},
         {0, 30, 300, 370},
         {{0, 0, 300, 30}, {0, 370, 300, 400}}},
        {"no picture rectangle: all grey", {0, 0, 300, 400}, {0, 0, 0, 0}, {{0, 0, 300, 400}}},
        {"the picture fills it: nothing", {0, 0, 300, 400}, {0, 0, 300, 400}, {}},
    };
    for (const band_case& k : cases) {
        // Four is the most bands a case yields, one for each side of the picture.
        Rect got[4];
        const int n = window_background_bands(k.outer, k.inner, got);
        // A wrong count has to end the test here, since the loop below indexes both arrays by n
        // and would otherwise read past the expected bands or look at entries that were never
        // filled in.
        ASSERT_EQ(n, int(k.bands.size())) << k.name;
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(same(got[i], k.bands[size_t(i)]))
                << k.name << " band " << i << ": " << got[i].top << "," << got[i].left << "," << got[i].bottom
                << "," << got[i].right;
    }
}

// A document window over a small canvas whose pixels can be read back.
class DrawnWindow : public ::testing::Test {
  protected:
    // Sets up zoom 1 without rotation. The picture's centre (60, 50) lies on window point (112,
    // 92), so a picture point lands at its own position plus (52, 42). The content area is 15
    // pixels short of the 200 x 240 window at the bottom and the right, and many expected pixels
    // below rest on these numbers.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        c = new_canvas(100, 120, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        ASSERT_NO_FATAL_FAILURE(win.open(c, 200, 240));
        c->zoom = 0x10000;
        // Entries 0 and 3 are the diagonal of a 2 x 2 matrix in 16.16 fixed point. At 1.0 they
        // mean no turn.
        c->view_rotation[0] = c->view_rotation[3] = 0x10000;
        c->content_rect = Rect{0, 0, 185, 225};
        c->view_anchor[0] = 112 << 16;
        c->view_anchor[1] = 92 << 16;
        c->view_centre[0] = 60 << 16;
        c->view_centre[1] = 50 << 16;
        // The mapping is rebuilt only after zoom, rotation, content area, anchor and centre are
        // all in place. Tests that later change the zoom or the content area and then map points
        // repeat this call.
        rebuild_canvas_view(c);
        set_port(win.window);
        Rect port;
        get_window_port_rect(win.window, &port);
        // One flat colour over the whole port lets changed() find drawn pixels by comparison. It
        // also shows whether a second drawing with the inverting pen has restored what was there.
        set_fore_color24(0x336699);
        paint_rect(&port);
    }
    // The pen goes back to normal because several tests leave it inverting. The window closes and
    // current_canvas is cleared before the canvas is disposed of, so neither is left pointing at
    // freed memory.
    void TearDown() override {
        pen_normal();
        win.close();
        current_canvas = nullptr;
        if (c) dispose_layer(c);
    }
    // Takes the row first and then the column, both relative to the client area, whose offset in
    // the surface is added here. The mask drops the top byte, leaving a plain colour. If the
    // surface can't be had the result is 0xDEAD, which differs from the background, so changed()
    // would then list every pixel.
    uint32_t at(int v, int h) const {
        win32_surface s{};
        if (!win32_get_surface(win.window->native, &s)) return 0xDEAD;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    }
    // The window pixels that differ from the background colour, as (v, h) pairs.
    std::vector<std::pair<int, int>> changed(const Rect& r) const {
        std::vector<std::pair<int, int>> out;
        for (int v = r.top; v < r.bottom; ++v)
            for (int h = r.left; h < r.right; ++h)
                if (at(v, h) != 0x336699) out.emplace_back(v, h);
        return out;
    }
    // Owned by the fixture and disposed of in TearDown. It stays null when SetUp stops early,
    // which is why TearDown checks it.
    canvas* c = nullptr;
    viewtest::document_window win;
};

// A 7 x 7 square has 49 pixels and its inside 5 x 5 has 25, which leaves 24 for the outline. The
// count also shows that no corner is inverted twice, since such a corner would return to the
// background colour and be missing.
TEST_F(DrawnWindow, AHandleSquareIsSevenPixelsRoundItsCentreAndADoubleDrawingTakesItOff) {
    pen_normal();
    pen_mode(pen_mode_xor);
    // The drawing call takes h before v, while at() takes v before h, so the centre drawn at (50,
    // 40) is read back as at(40, 50).
    frame_handle_square(50, 40);
    const auto drawn = changed(Rect{30, 40, 50, 60});
    EXPECT_EQ(drawn.size(), 24u) << "the outline of a 7 x 7 square";
    EXPECT_NE(at(37, 47), 0x336699u) << "top-left corner at (h - 3, v - 3)";
    EXPECT_NE(at(43, 53), 0x336699u) << "bottom-right corner at (h + 3, v + 3)";
    EXPECT_EQ(at(40, 50), 0x336699u) << "the centre stays";
    // One pixel beyond the bottom-right corner, which bounds the square from outside.
    EXPECT_EQ(at(44, 54), 0x336699u);
    frame_handle_square(50, 40);
    EXPECT_TRUE(changed(Rect{30, 40, 50, 60}).empty());
}

TEST_F(DrawnWindow, CornerBracketsLieTwoPixelsOutsideTheirCorners) {
    pen_normal();
    pen_mode(pen_mode_xor);
    // The corners come as top-left, top-right, bottom-left, bottom-right, each a Point with v
    // first.
    draw_corner_brackets(Point{20, 30}, Point{20, 90}, Point{80, 30}, Point{80, 90});
    // Top-left: a row from (h + 5) back to (h - 2) two pixels above, a column down to v + 5 two to the left.
    for (int h = 28; h <= 35; ++h)
        EXPECT_NE(at(18, h), 0x336699u) << "top-left arm at h " << h;
    // Starts at row 19 because the corner pixel (18, 28) already belongs to the horizontal arm. If
    // both arms covered it, the inverting pen would cancel itself there and the loop above would
    // fail at h 28.
    for (int v = 19; v <= 25; ++v)
        EXPECT_NE(at(v, 28), 0x336699u) << "top-left arm at v " << v;
    EXPECT_EQ(at(18, 36), 0x336699u) << "the arm is 5 pixels along the edge";
    // The mirrored corners.
    EXPECT_NE(at(18, 92), 0x336699u);
    EXPECT_NE(at(82, 28), 0x336699u);
    EXPECT_NE(at(82, 92), 0x336699u);
    // The bottom-right column reaches up to v - 5, that is 80 - 5 = 75, two pixels right of the
    // corner's h of 90.
    EXPECT_NE(at(75, 92), 0x336699u);
    EXPECT_EQ(at(50, 60), 0x336699u);
    draw_corner_brackets(Point{20, 30}, Point{20, 90}, Point{80, 30}, Point{80, 90});
    EXPECT_TRUE(changed(Rect{0, 0, 120, 140}).empty()) << "drawn twice the brackets are gone";
}

// The marks are drawn with an inverting pen, so each call to draw_layer_adjuster_marks flips them
// on or off. The test leans on that: it draws once to look, draws again to get a clean window, and
// only then tries the two-layer case, where any changed pixel would be a new mark.
TEST_F(DrawnWindow, OneTransformedLayerGetsItsHandlesAndTwoGetNone) {
    picture* a = new_layer_picture_for_test(c, Rect{10, 10, 40, 50});
    picture* b = new_layer_picture_for_test(c, Rect{50, 60, 90, 110});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The pictures the pending transforms map: kept apart from the layer tree.
    picture* sa = new_picture(30, 40, 0xFF000000u);
    // The sources have the sizes of the layers' bounds: 30 x 40 for {10, 10, 40, 50} and 40 x 50
    // for {50, 60, 90, 110}.
    picture* sb = new_picture(40, 50, 0xFF000000u);
    ASSERT_NE(sa, nullptr);
    ASSERT_NE(sb, nullptr);
    sa->bounds = a->bounds;
    sb->bounds = b->bounds;
    a->transform_source = sa;
    b->transform_source = sb;
    for (picture* l : {a, b}) {
        l->tile_aligned = 1;
        l->transform_mode = 1;
        l->transform[0] = l->transform[1] = 0;
        // Entries 2 and 5 are 1.0 in 16.16 and the other four are zero, an identity transform, so
        // the handles are expected at the layer's own bounds.
        l->transform[2] = l->transform[5] = 0x10000;
        l->transform[3] = l->transform[4] = 0;
    }
    a->selected = 1;
    b->selected = 0;
    draw_layer_adjuster_marks(c);
    // At the fixture's zoom the bounds' top-left corner (10, 10) falls on window column 62, row
    // 52, so the handle's own corner is looked for at row 49, column 59.
    const Rect w = map_picture_rect_to_window(c, a->bounds);
    EXPECT_NE(at(w.top - 3, w.left - 3), 0x336699u) << "a handle round the top-left corner";
    // The far corner's handle sits on the source's last pixel, whatever the zoom makes of a pixel.
    const Point far =
        map_picture_to_window(c, FixedPoint{(a->bounds.right - 1) * 65536, (a->bounds.bottom - 1) * 65536});
    // The last source pixel is (49, 39), not the edge (50, 40). It maps to window column 101, row
    // 81, so the handle's outer corner is at row 84, column 104.
    EXPECT_NE(at(far.v + 3, far.h + 3), 0x336699u) << "one round the bottom-right corner";
    EXPECT_FALSE(changed(Rect{0, 0, 185, 225}).empty());
    draw_layer_adjuster_marks(c);
    EXPECT_TRUE(changed(Rect{0, 0, 185, 225}).empty()) << "drawn twice the marks are gone";
    // Both layers already carry a transform, so the selected flag alone turns the single-layer
    // case into the two-layer one.
    b->selected = 1;
    draw_layer_adjuster_marks(c);
    EXPECT_TRUE(changed(Rect{0, 0, 185, 225}).empty()) << "two transformed layers selected: no handles";
    // The layers stay in the canvas and are still there in TearDown, so they must let go of the
    // source pictures before those are disposed of just below.
    for (picture* l : {a, b}) {
        l->transform_source = nullptr;
        l->transform_mode = 0;
    }
    dispose_layer(sa);
    dispose_layer(sb);
}

TEST_F(DrawnWindow, TheBackgroundIsPaintedGreyOutsideThePicture) {
    // This is where the fixture's 100 x 120 canvas lies in the window, moved by (52, 42). The
    // probes at (10, 10), (150, 100) and (90, 200) lie above, below and to the right of it, and
    // row 190 lies below the content area, which ends at 185.
    c->picture_window_rect = Rect{42, 52, 142, 172};
    paint_window_background(c);
    EXPECT_EQ(at(10, 10), window_background_color);
    EXPECT_EQ(at(150, 100), window_background_color);
    EXPECT_EQ(at(90, 200), window_background_color);
    EXPECT_EQ(at(90, 100), 0x336699u) << "the picture's area is left to the view";
    EXPECT_EQ(at(190, 100), 0x336699u) << "the scroll-bar band is not content";
}

struct percent_case {
    double zoom;
    const char* text;
};

// The first argument is the base-10 logarithm of the zoom factor in 16.16, not the zoom itself. A
// zoom of 0.125 has the logarithm -0.90309 and is passed as -59185.
TEST(ZoomPercent, TheSlidersTextDropsTrailingZeros) {
    const percent_case cases[] = {
        {1.0, "100"}, {0.125, "12.5"}, {0.01, "1"},         {16.0, "1600"},   {4.0, "400"},
        {0.5, "50"},  {2.5, "250"},    {0.333333, "33.33"}, {1.255, "125.5"},
    };
    for (const percent_case& k : cases) {
        unsigned char out[256];
        // The logarithm is rounded to a whole unit, so the factor does not come back exactly. For
        // zoom 16 the value 78913.2 becomes 78913, which stands for about 1599.99 %; the formatter
        // has to round, not cut off, to print 1600.
        format_zoom_percent(static_cast<int32_t>(std::lround(std::log10(k.zoom) * 65536.0)), out, false);
        EXPECT_EQ(pstring_text(out), k.text) << k.zoom;
        format_zoom_percent(static_cast<int32_t>(std::lround(std::log10(k.zoom) * 65536.0)), out, true);
        EXPECT_EQ(pstring_text(out), std::string(k.text) + "%") << k.zoom;
    }
    unsigned char out[256];
    format_zoom_percent(log_zoom_minimum, out, false);
    EXPECT_EQ(pstring_text(out), "1") << "the slider's left end";
    format_zoom_percent(log_zoom_maximum, out, false);
    EXPECT_EQ(pstring_text(out), "1600") << "the slider's right end";
}

// Indices -11 to 9 are in the table and anything else gives 1.0, as 10, -12 and 200 show. Negative
// steps are reciprocals cut down to a whole fixed-point unit: 65536 / 24 is 2730. The positive
// steps are not even, for after 6 times (index 5) come 8, 10, 12 and 16.
TEST(ZoomSteps, ThePopUpsTableOfZooms) {
    const std::pair<int16_t, Fixed> cases[] = {
        {-11, 65536 / 24}, {-10, 65536 / 20}, {-9, 65536 / 15}, {-8, 65536 / 12}, {-7, 65536 / 10},
        {-6, 65536 / 8},   {-5, 65536 / 6},   {-4, 65536 / 5},  {-3, 65536 / 4},  {-2, 65536 / 3},
        {-1, 65536 / 2},   {0, 0x10000},      {1, 0x20000},     {2, 0x30000},     {3, 0x40000},
        {4, 0x50000},      {5, 0x60000},      {6, 0x80000},     {7, 0xA0000},     {8, 0xC0000},
        {9, 0x100000},     {10, 0x10000},     {-12, 0x10000},   {200, 0x10000},
    };
    for (const auto& [index, zoom] : cases)
        EXPECT_EQ(zoom_step_value(index), zoom) << "index " << index;
}

// upper and lower are the limits handed to the function. The result is compared only where changes
// is true.
struct tool_zoom_case {
    const char* name;
    Fixed zoom;
    bool zoom_in;
    Fixed upper, lower;
    bool changes;
    Fixed result;
};

// The step's part above 1 is added or taken away, not multiplied: out from 1.0 gives 1 - 0.25 =
// 0.75, where dividing would give 0.8. From 0.2 the difference is negative and is held to the
// lower limit of 655, which is 65536 / 100 cut down. A zoom already at the limit reports no
// change.
TEST(MagnifierStep, TheZoomChangesLinearlyWithinItsLimits) {
    const Fixed step = 0x14000; // 1.25
    const tool_zoom_case cases[] = {
        {"100 % in gives 125 %", 0x10000, true, zoom_tool_upper_limit, zoom_tool_lower_limit, true, 0x14000},
        {"100 % out gives 75 %", 0x10000, false, zoom_tool_upper_limit, zoom_tool_lower_limit, true, 0xC000},
        {"at 16 nothing", 0x100000, true, zoom_tool_upper_limit, zoom_tool_lower_limit, false, 0},
        {"15.9 stops at 16", 0xFE666, true, zoom_tool_upper_limit, zoom_tool_lower_limit, true, 0x100000},
        {"0.2 out stops at 1/100", 0x3333, false, zoom_tool_upper_limit, zoom_tool_lower_limit, true, 655},
        {"at 1/100 nothing", 655, false, zoom_tool_upper_limit, zoom_tool_lower_limit, false, 0},
        {"brush lab stops at 8", 0x7C000, true, lab_zoom_upper_limit, lab_zoom_lower_limit, true, 0x80000},
        {"brush lab stops at 1/4", 0x6000, false, lab_zoom_upper_limit, lab_zoom_lower_limit, true, 0x4000},
        {"brush lab at 8 nothing", 0x80000, true, lab_zoom_upper_limit, lab_zoom_lower_limit, false, 0},
    };
    for (const tool_zoom_case& k : cases) {
        Fixed out = -1;
        EXPECT_EQ(next_tool_zoom(k.zoom, step, k.zoom_in, k.upper, k.lower, &out), k.changes) << k.name;
        if (k.changes) {
            EXPECT_EQ(out, k.result) << k.name;
        }
    }
}

// Angles are in radians. a is where the mouse is now and a0 where the drag began.
struct angle_case {
    const char* name;
    double view_angle, a, a0;
    bool snap;
    double result;
};

TEST(RotatePage, TheDragAngleTurnsWithTheMouseAndSnapsToQuarterTurns) {
    const angle_case cases[] = {
        // The mouse sweeps a quarter turn clockwise on screen (picture angle up by pi/2): 3 pi / 2.
        {"quarter turn clockwise", 0.0, kPi / 2, 0.0, false, 3 * kPi / 2},
        {"quarter turn back", 0.0, -kPi / 2, 0.0, false, kPi / 2},
        {"at rest the same angle", 1.0, 0.3, 0.3, false, 1.0},
        {"past a full turn", 6.0, -0.5, 0.0, false, 6.5 - 2 * kPi},
        {"snap below pi/4", 0.0, -0.7, 0.0, true, 0.0},
        {"snap to pi/2", 0.0, -1.0, 0.0, true, kPi / 2},
        {"snap to pi", 0.0, -3.0, 0.0, true, kPi},
        {"snap to 3 pi/2", 0.0, 1.3, 0.0, true, 3 * kPi / 2},
        {"snap above 7 pi/4", 0.0, 0.2, 0.0, true, 0.0},
    };
    for (const angle_case& k : cases)
        EXPECT_NEAR(rotation_drag_angle(k.view_angle, k.a, k.a0, k.snap), k.result, 1e-9) << k.name;
    // Walks the whole turn in steps of 0.01. The comparison is exact, so snapping must return
    // precisely these four values and may not return 2 pi.
    for (double a = 0; a < 2 * kPi; a += 0.01) {
        const double s = snap_to_quarter_turn(a);
        EXPECT_TRUE(s == 0.0 || s == kPi / 2 || s == kPi || s == 3 * kPi / 2) << a;
    }
}

TEST_F(DrawnWindow, AMarqueeIsZoomedByTheSmallerRatioAtMostSixteen) {
    // A content area of 300 rows by 400 columns. The 20 x 10 marquee allows 400 / 20 = 20 and 300
    // / 10 = 30; the smaller, 20, is then cut to 16. The 100 x 150 one allows 4 and 2, so 2.
    c->content_rect = Rect{0, 0, 300, 400};
    rebuild_canvas_view(c);
    EXPECT_DOUBLE_EQ(marquee_zoom(c, Rect{50, 50, 60, 70}), 16.0) << "20 x 10 on 400 x 300";
    EXPECT_DOUBLE_EQ(marquee_zoom(c, Rect{0, 0, 150, 100}), 2.0) << "100 x 150 on 400 x 300";
    // At zoom 2 the same window marquee covers only 50 x 75 picture pixels. The ratios become 8
    // and 4, and the smaller is again the answer.
    c->zoom = 0x20000;
    rebuild_canvas_view(c);
    EXPECT_DOUBLE_EQ(marquee_zoom(c, Rect{0, 0, 150, 100}), 4.0)
        << "the marquee's size in the picture counts";
}

TEST_F(DrawnWindow, AMagnifierStepKeepsThePointUnderTheMouse) {
    // Row 30, column 40 lies outside the picture, near picture position (-12, -12), so the point
    // must hold its place even off the canvas.
    const Point p{30, 40};
    const FixedPoint before = map_window_to_picture(c, p);
    zoom_keeping_point(c, 0x14000, p);
    EXPECT_EQ(c->zoom, 0x14000);
    const FixedPoint after = map_window_to_picture(c, p);
    // The tolerance is 2 units of 1/65536 pixel, room for fixed-point rounding and no more.
    EXPECT_NEAR(after.h, before.h, 2);
    EXPECT_NEAR(after.v, before.v, 2);
}

struct cursor_case {
    const char* name;
    hover_situation s;
    int16_t cursor;
};

// Fields not set here keep the defaults that hover_situation gives them, and the table rests on
// those. The scheme decides what the modifier keys mean: with the brush, Alt samples in scheme 1
// and Ctrl samples in scheme 0.
hover_situation situation(int16_t tool, uint16_t modifiers, uint8_t scheme = 1) {
    hover_situation s;
    s.tool = tool;
    s.modifiers = modifiers;
    s.scheme = scheme;
    return s;
}

TEST(HoverCursor, TheCursorTellsWhatAPressWouldDo) {
    std::vector<cursor_case> cases = {
        {"brush without ghost: the brush cursor", situation(tool_kind_brush, 0), cursor_brush},
        {"brush Alt samples", situation(tool_kind_brush, kAlt), 204},
        {"brush Ctrl+Alt resizes", situation(tool_kind_brush, kCtrl | kAlt), 2},
        {"brush Ctrl: layer adjuster", situation(tool_kind_brush, kCtrl), 224},
        {"brush scheme 0 Ctrl samples", situation(tool_kind_brush, kCtrl, 0), 204},
        {"brush scheme 0 Shift: clone points", situation(tool_kind_brush, kShift, 0), 2},
        {"eraser Alt still the brush", situation(tool_kind_eraser, kAlt), cursor_brush},
        {"rubber stamp Alt: source points", situation(tool_kind_rubber_stamp, kAlt), 2},
        {"layer adjuster", situation(tool_kind_layer_adjuster, 0), 224},
        {"layer adjuster Alt moves a copy", situation(tool_kind_layer_adjuster, kAlt), 402},
        {"layer adjuster Shift+Alt samples", situation(tool_kind_layer_adjuster, kShift | kAlt), 204},
        {"rectangle selection adds with Shift", situation(tool_kind_rectangular_selection, kShift), 156},
        {"oval selection subtracts with Alt", situation(tool_kind_oval_selection, kAlt), 157},
        {"rectangle selection Shift+Alt samples", situation(tool_kind_rectangular_selection, kShift | kAlt),
         204},
        {"lasso", situation(tool_kind_lasso, 0), 212},
        {"lasso Alt", situation(tool_kind_lasso, kAlt), 221},
        {"lasso Shift", situation(tool_kind_lasso, kShift), 220},
        {"lasso scheme 0 Ctrl", situation(tool_kind_lasso, kCtrl, 0), 221},
        {"crop outside", situation(tool_kind_crop, 0), 2},
        {"crop Alt samples", situation(tool_kind_crop, kAlt), 204},
        {"selection adjuster", situation(tool_kind_selection_adjuster, 0), 216},
        {"selection adjuster Alt", situation(tool_kind_selection_adjuster, kAlt), 405},
        {"text Alt samples", situation(tool_kind_text, kAlt), 204},
        {"text keeps its own", situation(tool_kind_text, 0), cursor_unchanged},
        {"dropper", situation(tool_kind_dropper, 0), 204},
        {"paint bucket", situation(tool_kind_paint_bucket, 0), 200},
        {"paint bucket Alt samples", situation(tool_kind_paint_bucket, kAlt), 204},
        {"magnifier in", situation(tool_kind_magnifier, 0), 208},
        {"magnifier out with Alt", situation(tool_kind_magnifier, kAlt), 209},
        {"magnifier Ctrl: layer adjuster", situation(tool_kind_magnifier, kCtrl), 224},
        {"grabber", situation(tool_kind_grabber, 0), 205},
        {"grabber Ctrl zooms in", situation(tool_kind_grabber, kCtrl), 208},
        {"grabber Ctrl+Alt zooms out", situation(tool_kind_grabber, kCtrl | kAlt), 209},
        {"rotate page", situation(tool_kind_rotate_page, 0), 140},
        {"add point", situation(tool_kind_add_point, 0), cursor_add_point},
        {"remove point", situation(tool_kind_remove_point, 0), cursor_remove_point},
        {"scissors", situation(tool_kind_scissors, 0), cursor_scissors},
        {"convert point", situation(tool_kind_convert_point, kAlt), cursor_convert_point},
        {"another tool", situation(tool_kind_shape_maker, 0), cursor_unchanged},
        {"the context bit is no modifier", situation(tool_kind_magnifier, kContext), 208},
    };
    // From here on come the situations that need more than a tool and modifiers. Each changes one
    // field, or for the crop tool two, so a failure points at the rule that field drives.
    hover_situation blocked = situation(tool_kind_brush, 0);
    blocked.painting_blocked = true;
    cases.push_back({"brush on a locked layer", blocked, 160});
    // The case uses the cloner, so the ghost rule has to hold for that tool as well as for the
    // plain brush.
    hover_situation ghost = situation(tool_kind_cloner, 0);
    ghost.ghost_drawn = true;
    cases.push_back({"brush with its ghost", ghost, 155});
    hover_situation bucket = situation(tool_kind_paint_bucket, 0);
    bucket.painting_blocked = true;
    cases.push_back({"bucket on a locked layer", bucket, 160});
    // Without a marker near, the same tool and modifier give cursor 2 in the table above, so this
    // case also shows that the marker takes precedence over the Alt rule.
    hover_situation marker = situation(tool_kind_rubber_stamp, kAlt);
    marker.marker_near = true;
    cases.push_back({"on a clone marker: the arrow", marker, -1});
    hover_situation inside = situation(tool_kind_rectangular_selection, 0);
    inside.inside_selection = true;
    cases.push_back({"selection tool inside the selection", inside, 216});
    // Option 1 gives the same cursor, 156, as holding Shift does in the table above.
    hover_situation add = situation(tool_kind_rectangular_selection, 0);
    add.selection_option = 1;
    cases.push_back({"the option row adds", add, 156});
    // A crop hit of 9 means inside the rectangle. The phase is added to 145, giving cursors 145
    // and 146.
    for (int16_t phase : {0, 1}) {
        hover_situation crop = situation(tool_kind_crop, 0);
        crop.crop_hit = 9;
        crop.crop_phase = uint8_t(phase);
        cases.push_back({"inside the crop rectangle", crop, int16_t(145 + phase)});
    }
    for (const cursor_case& k : cases)
        EXPECT_EQ(hover_cursor_id(k.s), k.cursor) << k.name;
}

// Points are tested against a port 300 high and 400 wide. The drawing-mode button has three tips:
// 5 without a limit, 6 when drawing is limited to the inside and 7 to the outside. The rows on
// either side of an edge pin it down: 285 is above the strip and 287 within it, column 239 hits
// the zoom controls and 240 no longer does.
TEST(HoverCursor, FramePartsNameTheirTooltips) {
    const Rect port{0, 0, 300, 400};
    struct tip_case {
        const char* name;
        int16_t v, h;
        bool limited, outside;
        int16_t item;
    };
    const tip_case cases[] = {
        {"drawing-mode button", 290, 5, false, false, 5},
        {"drawing-mode button, inside the selection", 290, 5, true, false, 6},
        {"drawing-mode button, outside the selection", 290, 16, true, true, 7},
        {"navigator button", 295, 20, false, false, 8},
        {"zoom controls", 287, 239, false, false, 9},
        {"past the zoom controls", 290, 240, false, false, 0},
        {"top corner", 0, 390, false, false, 1},
        {"below the top corner", 20, 399, false, false, 4},
        {"between the two", 14, 390, false, false, 0},
        {"the left edge of the button strip", 290, 0, false, false, 0},
        {"above the strip", 285, 5, false, false, 0},
    };
    for (const tip_case& k : cases)
        EXPECT_EQ(frame_tooltip_item(port, Point{k.v, k.h}, k.limited, k.outside), k.item) << k.name;
}

TEST(HoverCursor, HandlesGiveTheResizeCursorsByTheirNumbers) {
    // Layer and frisket handles, both counted from 0, run in different orders: cursors 120 and 117
    // belong to layer handles 0 and 2 but to frisket handles 2 and 0, and 116 and 121 are swapped
    // likewise. The Ctrl cursors are the same at either place, so one table serves both.
    const int16_t layer_plain[8] = {120, 118, 117, 119, 116, 118, 121, 119};
    const int16_t turn[8] = {217, 123, 217, 122, 217, 123, 217, 122};
    const int16_t frisket_plain[8] = {117, 118, 120, 119, 121, 118, 116, 119};
    for (int16_t h = 0; h < 8; ++h) {
        hover_situation s = situation(tool_kind_layer_adjuster, 0);
        s.transform_handle = h;
        EXPECT_EQ(hover_cursor_id(s), layer_plain[h]) << "layer handle " << h;
        s.modifiers = kCtrl;
        EXPECT_EQ(hover_cursor_id(s), turn[h]) << "layer handle with Ctrl " << h;
        hover_situation f = situation(tool_kind_selection_adjuster, 0);
        f.frisket_handle = h;
        EXPECT_EQ(hover_cursor_id(f), frisket_plain[h]) << "frisket handle " << h;
        f.modifiers = kCtrl;
        EXPECT_EQ(hover_cursor_id(f), turn[h]) << "frisket handle with Ctrl " << h;
    }
    // Crop hits count from 1, with 0 for no hit, so the table is indexed by the hit itself. Hit 9,
    // the inside, depends on the phase and is covered with the other cases above.
    const int16_t crop[9] = {2, 117, 119, 116, 118, 121, 119, 120, 118};
    for (int16_t hit = 0; hit < 9; ++hit) {
        hover_situation s = situation(tool_kind_crop, 0);
        s.crop_hit = hit;
        EXPECT_EQ(hover_cursor_id(s), crop[hit]) << "crop hit " << hit;
    }
}

TEST_F(DrawnWindow, TheHandleHitTestNumbersTheEdgesClockwise) {
    // Zoom 1: window = picture + (52, 42) here.
    const Point o = map_picture_to_window_short(c, Point{0, 0});
    const Rect r{20, 30, 60, 90};
    // Takes x and y in the picture and swaps them into a Point, which has v first. Adding the
    // window position of picture (0, 0) is enough only because the zoom is 1 and nothing is
    // turned.
    auto at_picture = [&](int x, int y) { return Point{int16_t(o.v + y), int16_t(o.h + x)}; };
    const std::pair<Point, int16_t> cases[] = {
        {at_picture(30, 20), 1}, {at_picture(60, 20), 2}, {at_picture(90, 20), 3}, {at_picture(90, 40), 4},
        {at_picture(90, 60), 5}, {at_picture(60, 60), 6}, {at_picture(30, 60), 7}, {at_picture(30, 40), 8},
        {at_picture(60, 40), 9}, {at_picture(10, 10), 0}, {at_picture(27, 20), 1}, {at_picture(25, 40), 0},
    };
    // The last argument is the reach in pixels. Three pixels left of the top-left corner still
    // hits handle 1, while five pixels left of the left edge hits nothing. Handles run from 1 at
    // the top-left corner round to 8 in the middle of the left edge, and 9 is the inside.
    for (const auto& [p, expect] : cases)
        EXPECT_EQ(hit_test_rect_handles(c, p, r, 4), expect) << "window (" << p.h << ", " << p.v << ")";
    EXPECT_EQ(hit_test_rect_handles(c, at_picture(60, 40), Rect{20, 30, 20, 90}, 4), 0)
        << "an empty rectangle";
}

TEST(DabOutline, ADabGetsAThinBlackOutlineJustOutsideIt) {
    // A 3 x 3 dab in the middle of 7 x 7, drawn as the dab picture draws it: dark on white, the top byte
    // left as it was.
    std::vector<uint32_t> dab(49, 0xFFFFFFFFu), out(49, 0x12345678u);
    for (int y = 2; y < 5; ++y)
        for (int x = 2; x < 5; ++x)
            dab[size_t(y * 7 + x)] = 0xFF000000u;
    // The output was filled with 0x12345678 beforehand, so a pixel the function failed to write
    // would match neither expected value.
    make_dab_outline(dab.data(), 7, 7, out.data());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            // The ring takes in the diagonal neighbours too: 5 x 5 less the 3 x 3 dab is 16
            // pixels. Black is written as 0 and white as 0x00ffffff, both with a zero top byte,
            // although the source's top byte is 0xFF.
            const bool ring = !inside && x >= 1 && x <= 5 && y >= 1 && y <= 5;
            EXPECT_EQ(out[size_t(y * 7 + x)], ring ? 0u : 0x00ffffffu) << "(" << x << ", " << y << ")";
        }
    // A dab touching the left edge: the column before the picture counts as outside and is not written.
    std::vector<uint32_t> edge(9, 0xFFFFFFFFu), edge_out(9, 1u);
    edge[3] = 0xFF000000u; // (0, 1)
    make_dab_outline(edge.data(), 3, 3, edge_out.data());
    EXPECT_EQ(edge_out[3], 0x00ffffffu) << "the dab itself stays white";
    // In a 3 x 3 picture index 4 is the pixel to the right of the dab, index 0 the one above and
    // index 6 the one below.
    EXPECT_EQ(edge_out[4], 0u);
    EXPECT_EQ(edge_out[0], 0u);
    EXPECT_EQ(edge_out[6], 0u);
}

// The low byte is the character, with capitals made small, and the modifiers stand from bit 16 up.
// The key code goes into bits 8 to 15 only for characters outside '!' to '~': 0x1F with code 0x7D
// and Shift gives 0x2007D1F, while 'z' leaves its code 0x06 out.
TEST(ShortcutKeys, TheKeyValueCarriesCharacterCodeAndModifiers) {
    struct key_case {
        uint8_t ch, code;
        uint16_t modifiers;
        uint32_t value;
    };
    const key_case cases[] = {
        {'a', 0x00, 0, 'a'},
        {'A', 0x00, kShift, 'a' | 0x2000000u},
        {'z', 0x06, kCtrl, 'z' | 0x1000000u},
        {'q', 0x0C, kAlt | kContext, 'q' | 0x8000000u | 0x10000000u},
        {0x1C, 0x7B, 0, 0x1C | (0x7Bu << 8)}, // left arrow: outside '!'..'~', so its code too
        {0x1F, 0x7D, kShift, 0x1F | (0x7Du << 8) | 0x2000000u},
        {' ', 0x31, 0, ' ' | (0x31u << 8)},
        {0x7F, 0x75, 0, 0x7F | (0x75u << 8)},
    };
    for (const key_case& k : cases) {
        event_record e{};
        e.kind = key_down_event;
        // The event message packs the character into its low byte and the key code into the next
        // one.
        e.message = uintptr_t(k.ch) | (uintptr_t(k.code) << 8);
        e.modifiers = k.modifiers;
        EXPECT_EQ(shortcut_key_value(e), k.value) << int(k.ch);
    }
}

// One window pixel is 1 / zoom picture pixels: four at zoom 1/4 (0x40000) and a quarter at zoom 4
// (0x4000). With a current layer the step is not allowed below a whole picture pixel, so zoom 4
// gives 0x10000 there. At zoom 1/4 the layer also moves by four.
TEST_F(DrawnWindow, TheNudgeStepIsAPicturePixelForLayersAndAWindowPixelOtherwise) {
    picture* layer = new_layer_picture_for_test(c, Rect{10, 10, 40, 50});
    ASSERT_NE(layer, nullptr);
    struct step_case {
        Fixed zoom;
        bool with_layer;
        int32_t step;
    };
    const step_case cases[] = {
        {0x4000, true, 0x40000},  {0x40000, true, 0x10000}, {0x10000, true, 0x10000},
        {0x40000, false, 0x4000}, {0x4000, false, 0x40000},
    };
    for (const step_case& k : cases) {
        c->zoom = k.zoom;
        // The view is brought up to date with the new zoom before the step is asked for.
        rebuild_canvas_view(c);
        c->current_layer = k.with_layer ? layer : nullptr;
        EXPECT_EQ(nudge_step(c), k.step) << "zoom " << k.zoom << (k.with_layer ? " with" : " without");
    }
    c->current_layer = nullptr;
}

TEST(GridSnap, APointGoesToTheNearestLineHalvesTowardZero) {
    // The grid settings are global to the test program. They are put back at the end, and the two
    // switches are turned off, so that later tests don't find a snapping grid.
    const grid_settings saved = g_grid;
    grid_shown = 1;
    snap_to_grid_on = 1;
    g_grid.offset_h = g_grid.offset_v = 0;
    g_grid.spacing_h = g_grid.spacing_v = 12;
    struct snap_case {
        int16_t kind;
        double h, v, sh, sv;
    };
    const snap_case cases[] = {
        {1, 17.9, 5.0, 12.0, 0.0},      {1, 18.0, 6.0, 12.0, 0.0},   {1, 18.1, 6.1, 24.0, 12.0},
        {1, -18.0, -6.1, -12.0, -12.0}, {2, 17.9, 17.9, 12.0, 17.9}, {3, 17.9, 17.9, 17.9, 12.0},
        {4, 30.0, 31.0, 24.0, 36.0},    {5, 17.9, 17.9, 17.9, 17.9},
    };
    // With a spacing of 12, the value 18.0 lies exactly between 12 and 24 and goes to 12, and
    // -18.0 goes to -12; 18.1 goes on to 24. Kinds 1 and 4 snap both ways, kind 2 only h, kind 3
    // only v, and kind 5 leaves the point alone.
    for (const snap_case& k : cases) {
        g_grid.kind = k.kind;
        FixedPoint p{Fixed(std::lround(k.h * 65536)), Fixed(std::lround(k.v * 65536))};
        snap_point_to_grid(&p);
        EXPECT_NEAR(p.h / 65536.0, k.sh, 1e-4) << "kind " << k.kind << " h " << k.h;
        EXPECT_NEAR(p.v / 65536.0, k.sv, 1e-4) << "kind " << k.kind << " v " << k.v;
    }
    g_grid.kind = 1;
    snap_to_grid_on = 0;
    FixedPoint p{Fixed(17.9 * 65536), 0};
    // Switching snapping off must leave even the last fixed-point unit alone, so the comparison
    // that follows is exact.
    snap_point_to_grid(&p);
    EXPECT_EQ(p.h, Fixed(17.9 * 65536)) << "snapping off";
    grid_shown = 0;
    g_grid = saved;
}

// The two toggles share grid_shown, and perspective_shown tells which grid it stands for. The
// steps build on one another: each call starts from the state the one before it left, so their
// order matters.
TEST_F(DrawnWindow, TheGridTogglesAndShowingItEndsTracingPaper) {
    const grid_settings saved = g_grid;
    grid_shown = 0;
    g_grid.perspective_shown = 0;
    tracing_paper_on = 1;
    toggle_grid();
    EXPECT_EQ(grid_shown, 1);
    EXPECT_EQ(tracing_paper_on, 0) << "showing the grid switches tracing paper off";
    toggle_grid();
    EXPECT_EQ(grid_shown, 0);
    toggle_perspective_grid();
    EXPECT_EQ(grid_shown, 1);
    EXPECT_EQ(g_grid.perspective_shown, 1);
    toggle_grid();
    EXPECT_EQ(grid_shown, 1) << "the rectangular grid replaces the perspective grid";
    EXPECT_EQ(g_grid.perspective_shown, 0);
    // The first call turns the rectangular grid into the perspective one with grid_shown staying
    // 1. The second switches both flags off.
    toggle_perspective_grid();
    toggle_perspective_grid();
    EXPECT_EQ(grid_shown, 0) << "hiding the perspective grid hides both";
    current_canvas = nullptr;
    toggle_grid();
    EXPECT_EQ(grid_shown, 0) << "nothing without a document";
    g_grid = saved;
}

// Item n stands for an opacity of 1 - n / 10, so item 5 is 0.5 and item 10 is 0. Item 12 would
// give -0.2 and item -3 would give 1.3, and both are held to the range 0 to 1.
TEST(Navigator, TracingOpacityItems) {
    EXPECT_EQ(tracing_opacity_item(1.0f), 0) << "full opacity: no item checked, item 1 under the mouse";
    EXPECT_EQ(tracing_opacity_item(0.5f), 5);
    EXPECT_EQ(tracing_opacity_item(0.0f), 10);
    EXPECT_FLOAT_EQ(tracing_opacity_of_item(5), 0.5f);
    EXPECT_FLOAT_EQ(tracing_opacity_of_item(10), 0.0f);
    EXPECT_FLOAT_EQ(tracing_opacity_of_item(12), 0.0f) << "held to 0";
    EXPECT_FLOAT_EQ(tracing_opacity_of_item(-3), 1.0f) << "held to 1";
}

// The budget counts four bytes to a pixel. For 2000 x 3000 the scale is the square root of 75000 /
// 6000000, about 0.1118, which makes 223.6 by 335.4 and rounds to 224 by 335. One scale serves
// both sides, which keeps the proportions.
TEST(Navigator, TheReducedPictureKeepsToItsBudget) {
    struct size_case {
        int16_t height, width;
        int32_t budget;
        int16_t rows, columns;
    };
    const size_case cases[] = {
        {100, 100, 300000, 274, 274}, // enlarged: s is the square root of 7.5
        {2000, 3000, 300000, 224, 335},
        {300, 400, 300000, 237, 316},
        {50, 80, 0, 50, 80}, // no budget: the picture's own size
    };
    for (const size_case& k : cases) {
        int16_t rows = 0, columns = 0;
        double step = 0;
        reduced_canvas_size(k.height, k.width, k.budget, &rows, &columns, &step);
        EXPECT_EQ(rows, k.rows) << k.height << " x " << k.width;
        EXPECT_EQ(columns, k.columns) << k.height << " x " << k.width;
        EXPECT_GT(step, 0.0);
    }
}

TEST_F(DrawnWindow, TheNavigatorSamplesTheCompositeAndMarksTheView) {
    // The canvas's pixel at (x, y) tells its position.
    IPictureDatabase* db = slot_database(c->image_plane);
    ASSERT_NE(db, nullptr);
    // Each pixel holds its row in the second byte and its column in the lowest. Both stay below
    // 256 on this canvas, so a sampled colour tells exactly where it came from.
    std::vector<uint32_t> row(120);
    for (int16_t y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x)
            row[size_t(x)] = uint32_t(y) << 8 | uint32_t(x);
        db->pb_put(y, 0, 120, row.data());
    }
    int16_t rows = 0, columns = 0;
    double step = 0;
    // A budget of 3000 bytes allows 750 pixels for a canvas of 12000, a scale of the square root
    // of 1/16, or 1/4. That gives 25 rows, 30 columns and a step of 4.
    pixmap32* map = build_reduced_canvas_image(c, &rows, &columns, &step, 3000);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(columns, 30);
    EXPECT_NEAR(step, 4.0, 1e-9);
    // Reduced pixel (i, j) must equal canvas row 4i, column 4j exactly. The reduction picks one
    // pixel from each block; an average over the block would fail here.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            ASSERT_EQ(pixmap32_pixels(map)[size_t(i) * size_t(columns) + size_t(j)] & 0xFFFFFF,
                      uint32_t(i * 4) << 8 | uint32_t(j * 4))
                << i << ", " << j;
    // The caller owns the reduced image and has to free it.
    free_offscreen_pixmap(map);
    // At zoom 2 a 200 x 240 port shows 100 x 120 picture pixels around the centre (60, 50): 25 x 30 at
    // step 4, around (15, 12.5 rounded to 13).
    c->zoom = 0x20000;
    // Half of 25 is taken as 12, so the top is 13 - 12 = 1 and the bottom 1 + 25 = 26. Sideways,
    // 15 - 15 gives 0 and 0 + 30 gives 30.
    const Rect view = navigator_view_rect(c, 200, 240, 4.0);
    EXPECT_EQ(view.top, 1);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.bottom, 26);
    EXPECT_EQ(view.right, 30);
}

// The top byte of a pixel holds its selection and the lower three its colour. Clearing replaces
// only the colour, so 0x80654321 becomes 0x80E0D0C0.
TEST_F(DrawnWindow, ClearingTheCanvasPaintsThePaperColourAndKeepsTheMask) {
    IPictureDatabase* db = slot_database(c->image_plane);
    ASSERT_NE(db, nullptr);
    std::vector<uint32_t> row(120, 0x00123456u);
    row[7] = 0x80654321u; // a half-selected pixel keeps its selection byte
    for (int16_t y = 0; y < 100; ++y)
        db->pb_put(y, 0, 120, row.data());
    c->paper_color = 0x00E0D0C0u;
    c->selection_active = 1;
    c->selection_is_rect = 1;
    // The selection covers rows and columns 10 to 19, yet the pixels read back below lie outside
    // it. Clearing must therefore paint the whole canvas whatever is selected, and it also ends
    // the selection.
    c->selection_bounds = Rect{10, 10, 20, 20};
    clear_canvas(c);
    std::vector<uint32_t> got(120);
    for (int16_t y : {int16_t(0), int16_t(50), int16_t(99)}) {
        db->pb_get(y, 0, 120, got.data());
        EXPECT_EQ(got[0], 0x00E0D0C0u) << y;
        EXPECT_EQ(got[119], 0x00E0D0C0u) << y;
        EXPECT_EQ(got[7], 0x80E0D0C0u) << y;
    }
    EXPECT_EQ(c->selection_active, 0);
    clear_canvas(nullptr); // nothing to clear
}

TEST_F(DrawnWindow, TheNearestCloneMarkerWithinTenPixelsIsFoundTheLaterOfEquals) {
    const Point o = map_picture_to_window_short(c, Point{0, 0});
    // These counters are global and decide how many entries of the point arrays count as placed,
    // so they are put back at the end.
    const int16_t saved_next = next_source_point, saved_count = clone_point_count,
                  saved_pending = destination_points_pending;
    clone_source_points[0][0] = 20;
    clone_source_points[0][1] = 20;
    clone_source_points[1][0] = 28;
    clone_source_points[1][1] = 20;
    clone_source_points[2][0] = 60;
    clone_source_points[2][1] = 60;
    // Only entries with a smaller index count, so the third point is not found even when the mouse
    // is exactly on it.
    next_source_point = 2; // the third point is not placed
    struct find_case {
        const char* name;
        int x, y;
        int16_t found;
    };
    const find_case cases[] = {
        {"on the first", 20, 20, 0},        {"nearer the second", 26, 21, 1},
        {"half way: the later", 24, 20, 1}, {"10 pixels off", 10, 20, 0},
        {"11 pixels off", 9, 20, -1},       {"an unplaced point is not found", 60, 60, -1},
    };
    // Markers 0 and 1 are 8 pixels apart. At x 24 both are 4 pixels away and the later one wins. A
    // distance of 10 still counts, and 11 does not.
    for (const find_case& k : cases)
        EXPECT_EQ(find_clone_source_marker(c, Point{int16_t(o.v + k.y), int16_t(o.h + k.x)}), k.found)
            << k.name;
    // The window point is 3 pixels across and 4 down from the marker, a distance of 5.
    EXPECT_DOUBLE_EQ(window_distance_to_point(c, Point{int16_t(o.v + 24), int16_t(o.h + 23)}, 20, 20), 5.0);
    // Destination points: those of the clone type less the pending ones.
    clone_destination_points[0][0] = 40;
    clone_destination_points[0][1] = 40;
    clone_point_count = 2;
    // Two points less one pending leaves just entry 0 to be found. With two pending none is left,
    // and the same mouse position then gives -1.
    destination_points_pending = 1;
    EXPECT_EQ(find_clone_destination_marker(c, Point{int16_t(o.v + 41), int16_t(o.h + 40)}), 0);
    destination_points_pending = 2;
    EXPECT_EQ(find_clone_destination_marker(c, Point{int16_t(o.v + 41), int16_t(o.h + 40)}), -1);
    next_source_point = saved_next;
    clone_point_count = saved_count;
    destination_points_pending = saved_pending;
}

// With an inverting pen, a pixel covered twice in one drawing vanishes. If both lines of the cross
// ran through the centre, that pixel would drop out and 8 pixels would differ instead of 9.
TEST_F(DrawnWindow, MarkersAreDrawnOncePerPixelSoATwiceDrawnMarkerIsGone) {
    pen_normal();
    pen_mode(pen_mode_xor);
    draw_cross_marker(50, 40, 2);
    EXPECT_EQ(changed(Rect{30, 40, 50, 60}).size(), 9u) << "a 5-pixel line and two 2-pixel arms";
    EXPECT_NE(at(40, 50), 0x336699u) << "the centre is drawn once";
    draw_cross_marker(50, 40, 2);
    EXPECT_TRUE(changed(Rect{30, 40, 50, 60}).empty());
    draw_square_marker(50, 40, 2);
    EXPECT_EQ(changed(Rect{30, 40, 50, 60}).size(), 16u) << "the outline of a 5 x 5 square";
    draw_square_marker(50, 40, 2);
    EXPECT_TRUE(changed(Rect{30, 40, 50, 60}).empty());
    // The dot is checked for its exact colours, so the inverting pen has to go first.
    pen_normal();
    draw_marker_dot(80, 80, 0x00FF00);
    EXPECT_EQ(at(80, 80), 0x00FF00u) << "a coloured disc";
    EXPECT_EQ(at(77, 80), 0x000000u) << "in a black ring";
}

TEST_F(DrawnWindow, TheEndOfASourceDragShowsTheMarkersAgain) {
    const int16_t saved_next = next_source_point;
    // Point 1 is the one dragged, and it counts as placed because next_source_point is 2.
    clone_source_points[1][0] = 30;
    clone_source_points[1][1] = 35;
    next_source_point = 2;
    // The flag is set by hand to stand for markers already on the window. Starting the drag takes
    // them off and clears it, and ending the drag must bring them back.
    source_markers_shown = 1;
    start_clone_source_drag(1);
    EXPECT_EQ(source_drag_active, 1);
    EXPECT_EQ(dragged_source_point, 1);
    EXPECT_EQ(source_markers_shown, 0) << "no markers stay drawn during the drag";
    event_record up{};
    end_clone_source_drag(&up);
    EXPECT_EQ(source_drag_active, 0);
    EXPECT_EQ(source_markers_shown, 1);
    source_markers_shown = 0;
    next_source_point = saved_next;
}

TEST_F(DrawnWindow, OutputPreviewSwitchesOnlyWithTheColourPlugIn) {
    // No colour plug-in: nothing changes.
    const int16_t saved = color_plugin_number;
    // Zero stands for no colour plug-in and any call is then without effect. With 1, each call
    // flips the canvas's own flag.
    color_plugin_number = 0;
    toggle_document_preview();
    EXPECT_EQ(c->output_preview_on, 0);
    color_plugin_number = 1;
    toggle_document_preview();
    EXPECT_EQ(c->output_preview_on, 1);
    toggle_document_preview();
    EXPECT_EQ(c->output_preview_on, 0);
    // The fixture still holds the canvas through c, so its flag can be read after the current
    // document is gone.
    current_canvas = nullptr;
    toggle_document_preview();
    EXPECT_EQ(c->output_preview_on, 0) << "nothing without a document";
    color_plugin_number = saved;
}

TEST_F(DrawnWindow, WithoutACurrentLayerANudgeMovesTheSelectedPathByAWindowPixel) {
    frisket* f = new_frisket();
    ASSERT_NE(f, nullptr);
    // Four corners and a fifth entry that repeats the first to close the path, which is why
    // point_count below is 4 although five points are stored.
    const frisket_point square[5] = {{10 << 16, 10 << 16},
                                     {30 << 16, 10 << 16},
                                     {30 << 16, 30 << 16},
                                     {10 << 16, 30 << 16},
                                     {10 << 16, 10 << 16}};
    f->points = NewHandle(sizeof square);
    ASSERT_NE(f->points, nullptr);
    std::memcpy(*f->points, square, sizeof square);
    f->point_count = 4;
    f->flags = frisket_selected;
    f->bounds[0] = f->bounds[1] = 10 << 16;
    f->bounds[2] = f->bounds[3] = 30 << 16;
    // Only a path linked into the canvas's list can be found by the nudge. The list holds it from
    // here on.
    list_insert_after(c->friskets.prev, as_node(f));
    c->current_layer = nullptr;
    c->zoom = 0x40000; // at zoom 4 one window pixel is a quarter picture pixel
    rebuild_canvas_view(c);
    const int32_t s = nudge_step(c);
    EXPECT_EQ(s, 0x4000);
    // With a step of 0x4000, a quarter pixel, the path moves right by a quarter and up by half a
    // pixel, 0x8000. The stored bounds have to move along with the points.
    nudge_selection(nullptr, s, -2 * s, 0);
    const auto* p = reinterpret_cast<const frisket_point*>(*f->points);
    EXPECT_EQ(p[0].x, (10 << 16) + 0x4000);
    EXPECT_EQ(p[0].y, (10 << 16) - 0x8000);
    EXPECT_EQ(p[4].x, (10 << 16) + 0x4000) << "the closing point too";
    EXPECT_EQ(f->bounds[2], (30 << 16) + 0x4000);
    // An unselected path stays.
    f->flags = 0;
    nudge_selection(nullptr, s, 0, 0);
    EXPECT_EQ(p[0].x, (10 << 16) + 0x4000);
}

} // namespace
