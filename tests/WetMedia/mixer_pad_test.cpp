// The colour mixer pad: its view steps, the mapping between the element and the pad, drawing into the
// element at every scale, partial redraws during a stroke, clearing and the tool choice.
#include <cmath>
#include <vector>

#include "Controls/element_ids.h"
#include "mixer_test_support.h"

namespace {

using mixertest::MixerPadTest;

// An element's pixels to draw into, with the window rectangle it lies at.
struct element_pixels {
    // Owns the memory that target.pixels points into, so it must not be resized, nor the struct
    // copied, while target is in use.
    std::vector<uint32_t> pixels;
    mixer_view_target target;
    element_pixels(int32_t columns, int32_t rows, uint32_t fill = 0x00000000)
        : pixels(size_t(columns) * rows, fill) {
        target.pixels = pixels.data();
        target.columns = columns;
        target.rows = rows;
        // Rect takes top, left, bottom, right, so the element's corner is at row 20, column 10. An
        // unequal corner away from 0 shows up a mapping that forgets the offset or swaps the axes.
        target.bounds = Rect{20, 10, int16_t(20 + rows), int16_t(10 + columns)};
    }
    // Takes column then row, the other way round from g_mixer_pad.at, which takes row then column.
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * target.columns + x]; }
    // Raises the request first, because a draw clears it and the next would find nothing asked.
    // Without an update rectangle the whole element is redrawn.
    int16_t draw(const LongRect* update = nullptr) {
        g_mixer_pad.needs_redraw = 1;
        return draw_mixer_pad_into(target, nullptr, update);
    }
};

TEST_F(MixerPadTest, ZoomStepsStopAtEightAndAQuarter) {
    struct step {
        void (*zoom)();
        float expected[4];
    };
    // Each step doubles or halves the scale from 1. The repeated last values are steps past the
    // limit, which must leave the scale where it is.
    const step steps[] = {{mixer_zoom_in, {2.0f, 4.0f, 8.0f, 8.0f}},
                          {mixer_zoom_out, {0.5f, 0.25f, 0.25f, 0.25f}}};
    for (const step& s : steps) {
        mixer_actual_size();
        for (float expected : s.expected) {
            s.zoom();
            EXPECT_EQ(get_mixer_scale(), expected);
        }
    }
    // The loop ends at 0.25, so this makes it 0.5 and the 1 below has to come from the double
    // click.
    mixer_zoom_in();
    mixer_tool_double_click(mixer_tool_zoom);
    EXPECT_EQ(get_mixer_scale(), 1.0f) << "a double click on the zoom icon is actual size";
}

TEST_F(MixerPadTest, ElementColumnZeroShowsThePadColumnOfThePan) {
    struct row {
        float pan_x;
        int32_t pad_column;
    };
    // At scale 1 a 200 pixel wide element leaves 800 - 200 = 600 pad columns out of view, and the
    // pan is the share of them to the left: 0.5 * 600 = 300.
    for (const row r : {row{0.5f, 300}, row{0.0f, 0}, row{1.0f, 600}}) {
        SCOPED_TRACE(r.pan_x);
        mixertest::fresh_pad();
        set_mixer_view(1.0f, r.pan_x, 0.0f, 0xFFFFFFFB, 0);
        // The vertical pan is 0, so pad row 0 is the element's top row. The neighbouring column
        // stays unpainted and must show the background.
        g_mixer_pad.at(0, r.pad_column) = 0xFF123456;
        element_pixels e(200, 50);
        ASSERT_EQ(e.draw(), mixer_ok);
        EXPECT_EQ(e.at(0, 0) & 0xFFFFFF, 0x123456u);
        EXPECT_EQ(e.at(1, 0) & 0xFFFFFF, 0xFFFFFBu) << "an unpainted pixel shows the background";
        // The point is in window coordinates and is converted in place, so the element's corner
        // must come out as the same pad column that the drawing shows.
        mixer_point p{float(e.target.bounds.left), float(e.target.bounds.top)};
        view_to_pad_in(e.target, p);
        EXPECT_EQ(p.x, float(r.pad_column));
    }
}

TEST_F(MixerPadTest, CoverageBlendsOverTheBackground) {
    struct row {
        uint32_t pad_pixel, background, shown;
    };
    // The top byte is the coverage. In the half and quarter rows the added coverage makes up for
    // the shift: 255 * 128 >> 8 alone is 127, while 32640 + 128 = 32768 gives 128, or 0x80.
    const row rows[] = {
        {0x00FF0000, 0xFF00FF00, 0x00FF00}, // no paint: the background whatever the colour
        {0xFF0000FF, 0xFF00FF00, 0x0000FF}, // opaque paint: its own colour
        {0x80FF0000, 0xFF000000, 0x800000}, // half: 0 + ((255 * 128 + 128) >> 8)
        {0x80000000, 0xFFFFFFFF, 0x808080}, // towards black: 255 + ((-255 * 128 + 128) >> 8)
        {0x40FFFFFF, 0xFF000000, 0x404040}, // a quarter: (255 * 64 + 64) >> 8
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.pad_pixel);
        EXPECT_EQ(composite_mixer_pixel(r.pad_pixel, r.background) & 0xFFFFFF, r.shown);
        // In the starting view a one by one element shows just this pad pixel, so the drawing can
        // be held to the same value as the direct call.
        g_mixer_pad.at(400, 400) = r.pad_pixel;
        set_mixer_background(r.background);
        element_pixels e(1, 1, 0x00000000);
        ASSERT_EQ(e.draw(), mixer_ok);
        EXPECT_EQ(e.at(0, 0) & 0xFFFFFF, r.shown);
    }
}

TEST_F(MixerPadTest, ReducedViewsAverageBoxesWeightedByCoverage) {
    // At a quarter the element's first pixel averages pad rows and columns 0..3 of the view's corner.
    set_mixer_view(0.25f, 0.0f, 0.0f, 0xFFFFFFFF, 0);
    g_mixer_pad.at(0, 0) = 0xFFFF0000; // one opaque red pixel of 16
    g_mixer_pad.at(1, 1) = 0x80000000; // and a half-covered black one
    element_pixels e(4, 4);
    ASSERT_EQ(e.draw(), mixer_ok);
    const uint32_t box = average_mixer_box(0, 3, 0, 3);
    // Coverage is averaged over all 16 pixels, painted or not: 255 + 128 = 383, times 0x100000 is
    // 0x17F00000, whose top byte is 0x17, or 23 (383 / 16 cut down).
    EXPECT_EQ(box >> 24, (255u + 128u) * (0x1000000u / 16) >> 24);
    EXPECT_EQ(e.at(0, 0) & 0xFFFFFF, composite_mixer_pixel(box, 0xFFFFFFFF) & 0xFFFFFF);
    // The line above would also hold if both sides lost the paint; this one makes sure that it
    // shows.
    EXPECT_NE(e.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(e.at(1, 0) & 0xFFFFFF, 0xFFFFFFu) << "a box with no paint shows the background";

    // The pan's fast drawing samples single pixels instead.
    g_mixer_pad.fast_draw = 1;
    // Pad pixel 0, 0 is taken as it is, so the full red appears with no share of the 14 empty
    // pixels or the half-covered black one.
    ASSERT_EQ(e.draw(), mixer_ok);
    EXPECT_EQ(e.at(0, 0) & 0xFFFFFF, 0xFF0000u);
    g_mixer_pad.fast_draw = 0;
}

TEST_F(MixerPadTest, FullRedrawDuringAStrokeIsDroppedWhilePartialOnesAppear) {
    // Starts at 0, which neither the 0xFFFFFB background nor the blue paint would leave, so an
    // untouched pixel can be told from a drawn one.
    element_pixels e(800, 800, 0x00000000);
    set_mixer_view(1.0f, 0.0f, 0.0f, 0xFFFFFFFB, 0);
    g_mixer_pad.stroke_active = 1;
    g_mixer_pad.at(10, 10) = 0xFF0000FF;
    EXPECT_EQ(e.draw(), mixer_ok);
    EXPECT_EQ(g_mixer_pad.needs_redraw, 0) << "the request is cleared";
    EXPECT_EQ(e.at(10, 10), 0x00000000u) << "nothing drawn";

    CColorMixToolBase& tool = g_mixer_pad.oil_paint_tool;
    // The edges are inclusive: 10 to 10 is one row and one column, a single pixel.
    const LongRect r{10, 10, 10, 10};
    // Records the changed span in the pad's dirty rows. A partial redraw needs this as well as the
    // update rectangle.
    tool.MarkDirty(g_mixer_pad, r);
    EXPECT_EQ(e.draw(&r), mixer_ok);
    EXPECT_EQ(e.at(10, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(e.at(300, 300), 0x00000000u) << "only the dirty rows";
    g_mixer_pad.stroke_active = 0;

    // The last dirty row is cleared too: a later partial redraw of it covers only its own span.
    clear_mixer_dirty();
    EXPECT_EQ(g_mixer_pad.dirty_left[10], kMixerNoDirtyLeft);
    EXPECT_EQ(g_mixer_pad.dirty_right[10], -1);
    EXPECT_EQ(g_mixer_pad.dirty_top, kMixerNoDirtyLeft);
    EXPECT_EQ(g_mixer_pad.dirty_bottom, -1);
}

TEST_F(MixerPadTest, PartialRedrawWithoutChangedRowsDrawsNothing) {
    element_pixels e(100, 100, 0x00000000);
    // The rectangle asks for 50 by 50 pixels, but no row has been marked as changed, so not even
    // the background may be drawn.
    const LongRect r{0, 0, 50, 50};
    EXPECT_EQ(e.draw(&r), mixer_ok);
    for (uint32_t p : e.pixels)
        ASSERT_EQ(p, 0u);
}

TEST_F(MixerPadTest, DrawingWithoutPixelsToDrawIntoIsRefused) {
    g_mixer_pad.needs_redraw = 1;
    // The refused draw uses up the request too, which is why the same call then reports ok.
    EXPECT_EQ(draw_mixer_pad(nullptr, nullptr), mixer_nothing_to_draw);
    EXPECT_EQ(draw_mixer_pad(nullptr, nullptr), mixer_ok) << "nothing asked: nothing to do";
}

TEST_F(MixerPadTest, ClearingResetsTheScaleButKeepsPanAndBackground) {
    set_mixer_view(4.0f, 0.25f, 0.75f, 0xFF102030, 0);
    g_mixer_pad.at(5, 5) = 0xFFFFFFFF;
    // Sets a sample point beforehand, so that the last check shows the clearing dropped it.
    g_mixer_pad.sample_h = g_mixer_pad.sample_v = 7;
    clear_mixer_pad(0);
    float pan[2];
    get_mixer_pan(pan);
    EXPECT_EQ(get_mixer_scale(), 1.0f);
    EXPECT_EQ(pan[0], 0.25f);
    EXPECT_EQ(pan[1], 0.75f);
    EXPECT_EQ(get_mixer_background(), 0xFF102030u);
    EXPECT_EQ(g_mixer_pad.at(5, 5), 0u);
    EXPECT_EQ(mixer_sample_point_set(), 0);
}

TEST_F(MixerPadTest, ToolKindsAndTheirCursors) {
    struct row {
        int16_t kind;
        int32_t stored;
        int16_t cursor;
    };
    // An unknown kind such as 6 or -7 is not refused: the call still returns mixer_ok, and the
    // kind is stored as -1 with cursor 0.
    const row rows[] = {{0, 0, 206}, {1, 1, 215}, {2, 2, 204}, {3, 3, 255},
                        {5, 5, 205}, {6, -1, 0},  {-7, -1, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        // Set again for each row, since the previous choice of a tool has already cleared it.
        g_mixer_pad.sample_h = g_mixer_pad.sample_v = 3;
        EXPECT_EQ(set_mixer_tool(r.kind), mixer_ok);
        EXPECT_EQ(get_mixer_tool_kind(), r.stored);
        EXPECT_EQ(mixer_tool_cursor(), r.cursor);
        EXPECT_EQ(mixer_sample_point_set(), 0) << "choosing a tool forgets the sample point";
    }
}

} // namespace
