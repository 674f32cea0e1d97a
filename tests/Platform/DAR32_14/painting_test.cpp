// Painted rectangles, lines, pixel copies and text drawn into a window's port.
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/port_window_fixture.h"

namespace {

class PortPainting : public PortWindowTest {
  protected:
    // The base SetUp may stop at a fatal assertion, which leaves only that function, so the check
    // keeps the text size from being set on a window that was not made.
    void SetUp() override {
        PortWindowTest::SetUp();
        if (HasFatalFailure()) return;
        set_text_size(12);
    }
    // Right and bottom are exclusive, so (0, 0, 60, 40) looks at columns 0 to 59 and rows 0 to 39.
    int count_not_white(int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += at(x, y) != 0xFFFFFFu;
        return n;
    }
};

TEST_F(PortPainting, PaintRectFillsExactlyTheRectangleInTheForeColour) {
    set_fore_color24(0x123456);
    EXPECT_EQ(get_fore_color24(), 0x123456u);
    // Rect lists top, left, bottom, right: rows 5 to 8 and columns 10 to 29, which makes 4 * 20
    // painted pixels and (29, 8) the last one.
    Rect r{5, 10, 9, 30};
    paint_rect(&r);
    EXPECT_EQ(at(10, 5), 0x123456u);
    EXPECT_EQ(at(29, 8), 0x123456u);
    EXPECT_EQ(count_not_white(0, 0, 60, 40), 4 * 20);
    // Beyond the content nothing is written and nothing breaks.
    Rect wide{-50, -50, 500, 500};
    paint_rect(&wide);
    EXPECT_EQ(at(0, 0), 0x123456u);
}

TEST_F(PortPainting, LinesRunFromThePenPositionAndLeaveThePenAtTheirEnd) {
    // Both end points are drawn, so a line has one pixel more than its longer side: x from 2 to 20
    // gives 19, and a line to its own start gives 1.
    struct row {
        int16_t x0, y0, x1, y1;
        int pixels; // with a 1 x 1 pen
    } rows[] = {{2, 3, 20, 3, 19}, {4, 1, 4, 11, 11}, {0, 0, 9, 9, 10}, {9, 9, 0, 0, 10}, {7, 7, 7, 7, 1}};
    for (const auto& r : rows) {
        clear();
        move_to(r.x0, r.y0);
        line_to(r.x1, r.y1);
        EXPECT_EQ(count_not_white(0, 0, 60, 40), r.pixels)
            << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
        EXPECT_EQ(at(r.x0, r.y0), 0u);
        EXPECT_EQ(at(r.x1, r.y1), 0u);
        Point p;
        get_pen_position(&p);
        EXPECT_EQ(p.h, r.x1);
        EXPECT_EQ(p.v, r.y1);
    }
}

TEST_F(PortPainting, PixelCopyIsUnscaledAndPlaced) {
    const uint32_t pixels[] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    // The 2 is the row count and 3 the row length, as the fourth value lands at the start of the
    // second row, (10, 21).
    copy_pixels_to_port(pixels, 2, 3, 10, 20);
    EXPECT_EQ(at(10, 20), 0x010203u);
    EXPECT_EQ(at(12, 20), 0x070809u);
    EXPECT_EQ(at(10, 21), 0x0A0B0Cu);
    EXPECT_EQ(at(12, 21), 0x101112u);
    EXPECT_EQ(count_not_white(0, 0, 60, 40), 6);
}

TEST_F(PortPainting, TextLandsAboveItsBaselineAndMovesThePen) {
    const unsigned char text[] = "\x04Wide";
    set_fore_color24(0x000000);
    move_to(10, 30);
    draw_string(text);
    Point p;
    get_pen_position(&p);
    EXPECT_EQ(p.h, 10 + get_pstring_width(text));
    EXPECT_EQ(p.v, 30);
    // The pen checks above hold even when no glyph is drawn; the ink checks below need a font, so
    // a blank window skips them.
    if (count_not_white(0, 0, 150, 100) == 0) GTEST_SKIP() << "no interface font on this machine";
    // Ink lies between the start and the pen's end, above the baseline and within the ascent.
    EXPECT_GT(count_not_white(10, 30 - get_font_ascent(), p.h + 1, 30), 10);
    EXPECT_EQ(count_not_white(0, 0, 150, 30 - get_font_ascent() - 1), 0);
    EXPECT_EQ(count_not_white(p.h + 2, 0, 150, 100), 0);
}

TEST_F(PortPainting, NothingIsPaintedWithoutAPort) {
    set_port(nullptr);
    Rect r{0, 0, 10, 10};
    paint_rect(&r);
    move_to(0, 0);
    line_to(5, 5);
    const unsigned char text[] = "\x01x";
    draw_string(text);
    // The window's port comes back before the pixels are counted, so the count looks at the window
    // the calls could have painted.
    set_port(window_);
    EXPECT_EQ(count_not_white(0, 0, 60, 40), 0);
}

} // namespace
