#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/port_window_fixture.h"

namespace {

class PenDrawing : public PortWindowTest {};

TEST_F(PenDrawing, RectangleOutlineHasThePensThickness) {
    Rect r{10, 10, 50, 60};
    pen_size(3, 2);
    frame_rect(&r);
    EXPECT_EQ(at(30, 10), 0u);     // top edge, first row
    EXPECT_EQ(at(30, 11), 0u);     // second row of a 2-high pen
    EXPECT_EQ(at(30, 12), 0xFFFFFFu);
    EXPECT_EQ(at(12, 30), 0u);     // third column of a 3-wide pen
    EXPECT_EQ(at(13, 30), 0xFFFFFFu);
    EXPECT_EQ(at(59, 49), 0u);     // bottom-right corner inside the rectangle
    EXPECT_EQ(at(60, 50), 0xFFFFFFu);
    EXPECT_EQ(at(30, 30), 0xFFFFFFu);
}

TEST_F(PenDrawing, RoundedCornersStayEmpty) {
    Rect r{10, 10, 50, 60};
    pen_size(3, 3);
    frame_round_rect(&r, 16, 16);
    EXPECT_EQ(at(10, 10), 0xFFFFFFu); // the corner is cut
    EXPECT_EQ(at(35, 10), 0u);        // the straight edge is drawn
    EXPECT_EQ(at(10, 30), 0u);
    Rect inset = r;
    inset_rect(&inset, -4, -4);
    EXPECT_EQ(inset.left, 6);
    EXPECT_EQ(inset.bottom, 54);
}

TEST_F(PenDrawing, NothingIsDrawnWithoutAPort) {
    set_port(nullptr);
    Rect r{10, 10, 50, 60};
    frame_rect(&r);
    set_port(window_);
    EXPECT_EQ(at(30, 10), 0xFFFFFFu);
}

} // namespace
