// The grid over the view: the lines a walk gives for each kind, spacings that cannot advance, and the
// lines drawn into a window band through the view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/view_grid_drawing.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"

namespace {

struct line {
    FixedPoint a, b;
};

void collect(void* context, FixedPoint a, FixedPoint b) {
    static_cast<std::vector<line>*>(context)->push_back(line{a, b});
}

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = g_grid; }
    void TearDown() override { g_grid = saved_; }
    std::vector<line> walk(const Rect& area) {
        std::vector<line> out;
        walk_grid_lines(&out, area, collect);
        return out;
    }
    grid_settings saved_{};
};

TEST_F(GridTest, LinesBothWaysStartAtOrBeforeTheArea) {
    g_grid.spacing_h = g_grid.spacing_v = 10.0f;
    g_grid.offset_h = 3.0f;
    g_grid.offset_v = 0.0f;
    g_grid.kind = 1;
    const auto lines = walk(Rect{5, 5, 25, 30});
    // Horizontal at 0, 10, 20; vertical at 3, 13, 23.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].a.v, 0);
    EXPECT_EQ(lines[0].a.h, 5 << 16);
    EXPECT_EQ(lines[0].b.h, 30 << 16);
    EXPECT_EQ(lines[2].a.v, 20 << 16);
    EXPECT_EQ(lines[3].a.h, 3 << 16);
    EXPECT_EQ(lines[3].a.v, 5 << 16);
    EXPECT_EQ(lines[3].b.v, 25 << 16);
    EXPECT_EQ(lines[5].a.h, 23 << 16);
}

TEST_F(GridTest, KindsChooseTheLines) {
    g_grid.spacing_h = g_grid.spacing_v = 10.0f;
    g_grid.offset_h = g_grid.offset_v = 0.0f;
    const Rect area{0, 0, 20, 30};
    struct row {
        int16_t kind;
        size_t lines;
    };
    for (row r : {row{1, 5}, row{2, 3}, row{3, 2}, row{4, 6}, row{0, 0}, row{7, 0}}) {
        g_grid.kind = r.kind;
        EXPECT_EQ(walk(area).size(), r.lines) << r.kind;
    }
    g_grid.kind = 4;
    const auto dots = walk(area);
    EXPECT_EQ(dots[1].a.h, 10 << 16);
    EXPECT_EQ(dots[1].a.h, dots[1].b.h);
    EXPECT_EQ(dots[1].a.v, dots[1].b.v);
}

TEST_F(GridTest, SpacingsThatCannotAdvanceDrawNothingThatWay) {
    g_grid.kind = 1;
    g_grid.spacing_h = 0.0f;
    g_grid.spacing_v = -4.0f;
    EXPECT_TRUE(walk(Rect{0, 0, 50, 50}).empty());
    g_grid.spacing_v = 25.0f;
    EXPECT_EQ(walk(Rect{0, 0, 50, 50}).size(), 2u);
    // So fine that the lines could not be counted in 16 bits: none that way, and the walk ends.
    g_grid.spacing_h = 1e-30f;
    EXPECT_EQ(walk(Rect{0, 0, 50, 50}).size(), 2u);
    g_grid.spacing_h = 1.0f / 2048.0f;
    g_grid.offset_h = 0.0f;
    EXPECT_EQ(walk(Rect{0, 0, 50, 50}).size(), 2u);
    g_grid.spacing_h = 0.5f;
    EXPECT_EQ(walk(Rect{0, 0, 50, 50}).size(), 2u + 100u);
}

TEST_F(GridTest, LinesAreDrawnIntoTheBandWhereTheViewShowsThem) {
    g_grid.kind = 1;
    g_grid.spacing_h = g_grid.spacing_v = 12.0f;
    g_grid.offset_h = g_grid.offset_v = 0.0f;
    g_grid.color = 0x00336699;
    auto* c = new canvas{};
    c->height = 100;
    c->width = 100;
    c->zoom = 0x10000;
    c->view_rotation[0] = c->view_rotation[3] = 0x10000;
    // Picture (50, 50) at window (150, 70): a window band from (110, 30) shows picture 10..50 across.
    c->view_centre[0] = c->view_centre[1] = 50 << 16;
    c->view_anchor[0] = 150 << 16;
    c->view_anchor[1] = 70 << 16;
    rebuild_canvas_view(c);
    const Rect band{30, 110, 70, 150};
    std::vector<uint32_t> buffer(40 * 40, 0x00FFFFFF);
    draw_grid_into_buffer(c, buffer.data(), band);
    auto at = [&](int x, int y) { return buffer[y * 40 + x]; };
    // Picture column 12 is band column 2; picture row 24 is band row 14.
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(at(2, y), 0x00336699u) << y;
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(at(x, 14), 0x00336699u) << x;
    EXPECT_EQ(at(5, 5), 0x00FFFFFFu);
    EXPECT_EQ(at(3, 13), 0x00FFFFFFu);
    // A band outside the picture draws nothing.
    std::vector<uint32_t> outside(40 * 40, 0x00FFFFFF);
    draw_grid_into_buffer(c, outside.data(), Rect{300, 300, 340, 340});
    for (uint32_t p : outside)
        ASSERT_EQ(p, 0x00FFFFFFu);
    delete c;
}

} // namespace
