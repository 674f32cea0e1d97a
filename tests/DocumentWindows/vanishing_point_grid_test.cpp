// The perspective grid: depth steps by height and cell size, the points placed from the document's size,
// the planes' lines in their colours and directions, a grid that cannot be drawn drawing nothing, and
// named presets kept in a resource file (saved, loaded, replaced, deleted for good, damaged ones refused).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Effects/grid_line_colors.h"
#include "Controls/alerts.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/vanishing_point_grid.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/engine_test_setup.h"
#include "support/layer_frame.h"

namespace {

// A line as the drawing callback received it: its ends converted from 16.16 to picture units, and
// the grid colour in force at that moment. The colour is what lets a test tell one plane's lines
// from the other's.
struct drawn_line {
    double h0, v0, h1, v1;
    uint32_t color;
};

// The callback is handed no colour, so it reads g_grid.color at each call; the drawing has to set
// that colour before it emits a plane's lines. The context is the test's vector, which therefore
// keeps the lines in drawing order.
void record(void* context, FixedPoint a, FixedPoint b) {
    static_cast<std::vector<drawn_line>*>(context)->push_back(
        drawn_line{a.h / 65536.0, a.v / 65536.0, b.h / 65536.0, b.v / 65536.0, g_grid.color});
}

// The planes, the grid settings and the two line colours are global state that these tests
// overwrite, so each test puts back what it found. The line colours are reached through functions
// and are saved separately from the two structs.
class PerspectiveGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = g_perspective;
        saved_grid_ = g_grid;
        saved_colours_[0] = grid_horizontal_color();
        saved_colours_[1] = grid_vertical_color();
    }
    void TearDown() override {
        g_perspective = saved_;
        g_grid = saved_grid_;
        set_grid_horizontal_color(saved_colours_[0]);
        set_grid_vertical_color(saved_colours_[1]);
    }
    // The planes and the colours of their lines.
    static void set_planes(perspective_grid_settings planes, uint32_t horizontal, uint32_t vertical) {
        // Callers fill the struct by position: vanishing row and column, front row and column,
        // horizontal plane shown, vertical plane shown, cell size, reset flag. Rows come before
        // columns here, the reverse of a stored preset. A reset flag of 0 keeps the given points
        // from being replaced by ones taken from the document.
        g_perspective = planes;
        set_grid_horizontal_color(horizontal);
        set_grid_vertical_color(vertical);
    }
    uint32_t saved_colours_[2] = {};
    perspective_grid_settings saved_{};
    grid_settings saved_grid_{};
};

TEST_F(PerspectiveGrid, DepthStepsFollowTheHeightInCells) {
    // Whole cells count: 400 / 100 is 4 cells and 14 steps, 1000 / 100 is 10 cells and 35 steps,
    // both 3.5 per cell. At 11 cells the number falls to 27, so it does not simply grow with the
    // height. A height of 99 holds no whole cell, and a cell size of 0 or less gives 0 instead of
    // a division.
    const struct {
        int32_t height, cell, steps;
    } cases[] = {{1000, 100, 35}, {1100, 100, 27}, {400, 100, 14}, {99, 100, 0}, {400, 0, 0}, {400, -5, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(perspective_depth_steps(k.height, k.cell), k.steps) << k.height << " / " << k.cell;
}

TEST_F(PerspectiveGrid, TheFirstDrawingPlacesThePointsFromTheDocument) {
    // With the flag set, the points go to a quarter and three quarters of the 400 x 600 document:
    // rows 100 and 300, columns 150 and 450. Drawing clears the flag, so a later drawing keeps the
    // points where they are.
    g_perspective.reset_to_document = 1;
    g_perspective.cell_size = 100;
    std::vector<drawn_line> lines;
    draw_perspective_grid(&lines, 400, 600, record);
    EXPECT_EQ(g_perspective.reset_to_document, 0);
    EXPECT_EQ(g_perspective.vanishing_v, 100);
    EXPECT_EQ(g_perspective.vanishing_h, 150);
    EXPECT_EQ(g_perspective.front_v, 300);
    EXPECT_EQ(g_perspective.front_h, 450);
    ASSERT_FALSE(lines.empty());
}

TEST_F(PerspectiveGrid, EachPlaneDrawsInItsColourFromItsFrontEdge) {
    set_planes(perspective_grid_settings{100, 150, 300, 450, 1, 1, 100, 0}, 0x00AA0000u, 0x0000BB00u);
    // A colour that neither plane uses, so a drawing that left its last plane's colour behind
    // would be noticed.
    g_grid.color = 0x00123456u;
    std::vector<drawn_line> lines;
    draw_perspective_grid(&lines, 400, 600, record);
    EXPECT_EQ(g_grid.color, 0x00123456u) << "the grid colour comes back";
    // Here k is 14 and m is 6 x 3 = 18. The floor has 2 x 18 columns of 15 lines and a closing
    // edge, 541 lines; the wall has 18 such columns and an edge, 271.
    const int32_t k = perspective_depth_steps(400, 100), m = (600 / 100) * 3;
    size_t horizontal = 0, vertical = 0;
    for (const drawn_line& l : lines) {
        if (l.color == 0x00AA0000u) ++horizontal;
        if (l.color == 0x0000BB00u) ++vertical;
    }
    EXPECT_EQ(horizontal, size_t(2 * m * (k + 1) + 1)) << "k rows and an edge per column, one more edge";
    EXPECT_EQ(vertical, size_t(m * (k + 1) + 1));
    // The floor's first line at depth 0 lies on the front row; the wall stands on the front column from
    // the front row upward.
    EXPECT_NEAR(lines[0].v0, 300.0, 1e-4);
    // The floor is drawn first, so the count of its lines is also the index of the wall's first
    // line. That line climbs one cell of 100, from row 300 to row 200.
    const drawn_line& wall = lines[horizontal];
    EXPECT_NEAR(wall.h0, 450.0, 1e-4);
    EXPECT_NEAR(wall.v0, 300.0, 1e-4);
    EXPECT_NEAR(wall.v1, 200.0, 1e-4);
}

TEST_F(PerspectiveGrid, AVanishingPointBelowTheFrontBuildsTheWallDownward) {
    // Rows grow downward, so a vanishing row of 350 lies below the front row of 200 and the first
    // wall line runs from 200 to 300. The floor is hidden, which makes lines[0] a wall line.
    set_planes(perspective_grid_settings{350, 150, 200, 450, 0, 1, 100, 0}, 0, 0x0000BB00u);
    std::vector<drawn_line> lines;
    draw_perspective_grid(&lines, 400, 600, record);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].v0, 200.0, 1e-4);
    EXPECT_NEAR(lines[0].v1, 300.0, 1e-4);
}

TEST_F(PerspectiveGrid, ACellTallerThanThePictureDrawsNothing) {
    // Both planes are shown, so the cell size alone empties the drawing: 400 / 500 holds no whole
    // cell, and 0 and -3 are refused before they can divide.
    for (int16_t cell : {int16_t(500), int16_t(0), int16_t(-3)}) {
        set_planes(perspective_grid_settings{100, 150, 300, 450, 1, 1, cell, 0}, 1, 2);
        std::vector<drawn_line> lines;
        draw_perspective_grid(&lines, 400, 600, record);
        EXPECT_TRUE(lines.empty()) << "cell " << cell;
    }
}

TEST_F(PerspectiveGrid, APresetIsReadAndWrittenAsNineValues) {
    Handle h = NewHandleClear(perspective_preset_size);
    ASSERT_NE(h, nullptr);
    // Stored order: vanishing column and row, front column and row, horizontal shown, vertical
    // shown, cell size, horizontal colour, vertical colour. Columns precede rows, unlike in the
    // settings struct.
    const int32_t values[9] = {11, 22, 33, 44, 7, 0, 0, 0x00010203, 0x00040506};
    std::memcpy(*h, values, sizeof values);
    ASSERT_TRUE(apply_perspective_preset(h));
    EXPECT_EQ(g_perspective.vanishing_h, 11);
    EXPECT_EQ(g_perspective.vanishing_v, 22);
    EXPECT_EQ(g_perspective.front_h, 33);
    EXPECT_EQ(g_perspective.front_v, 44);
    EXPECT_EQ(g_perspective.horizontal_shown, 1) << "any value but 0 shows the plane";
    EXPECT_EQ(g_perspective.vertical_shown, 0);
    EXPECT_EQ(g_perspective.cell_size, 1) << "a stored cell size below 1 becomes 1";
    EXPECT_EQ(grid_horizontal_color(), 0x00010203u);
    Handle back = NewHandleClear(perspective_preset_size);
    ASSERT_NE(back, nullptr);
    fill_perspective_preset(back);
    int32_t out[9];
    std::memcpy(out, *back, sizeof out);
    // What is written back is the corrected state, not the body that was read: the shown value 7
    // returns as 1 and the cell size 0 as 1.
    EXPECT_EQ(out[4], 1);
    EXPECT_EQ(out[6], 1);
    EXPECT_EQ(out[8], 0x00040506);
    // A short body changes nothing.
    const perspective_grid_settings before = g_perspective;
    // Nine 32-bit values need 36 bytes, so 20 is too short. The 0x7F filling would show up in
    // vanishing_h if the body were read before its length was checked.
    set_handle_size(h, 20);
    std::memset(*h, 0x7F, 20);
    EXPECT_FALSE(apply_perspective_preset(h));
    EXPECT_EQ(g_perspective.vanishing_h, before.vanishing_h);
    free_handle(h);
    free_handle(back);
}

TEST_F(PerspectiveGrid, NamedPresetsAreSavedLoadedAndDeletedForGood) {
    layer_frame frame;
    ASSERT_NO_FATAL_FAILURE(frame.start());
    set_alerts_silenced(true);
    char pattern[] = "/tmp/gessary_presets_XXXXXX";
    // mkdtemp writes the directory's name over the X characters, so the pattern must be a writable
    // array; it then serves as the directory's path down to the final rmdir.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/Support.rsr";
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("GSPL")), noErr);
    int16_t file = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_GE(file, 0);
    g_perspective.cell_size = 42;
    g_perspective.vanishing_h = 77;
    // A Pascal string, its first byte the length 6. The literal is split because C is a
    // hexadecimal digit and would otherwise be read as part of the \x06 escape.
    const unsigned char corner[] = "\x06"
                                   "Corner";
    ASSERT_TRUE(save_named_preset(corner, file));
    g_perspective.cell_size = 5;
    ASSERT_TRUE(load_named_preset(corner, file));
    EXPECT_EQ(g_perspective.cell_size, 42);
    EXPECT_EQ(g_perspective.vanishing_h, 77);
    // A second save under the name replaces it (silenced alerts take the first button).
    g_perspective.cell_size = 64;
    ASSERT_TRUE(save_named_preset(corner, file));
    {
        // The count looks at the current resource file, so the test's file is made current for it
        // and the former one put back. It has to come before the long name is saved, which adds a
        // second preset.
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(file);
        EXPECT_EQ(count_current_file_resources(four_cc("PGPS")), 1);
        set_current_resource_file(saved);
    }
    // A long name keeps its first 31 characters.
    unsigned char long_name[41];
    long_name[0] = 40;
    std::memset(long_name + 1, 'n', 40);
    ASSERT_TRUE(save_named_preset(long_name, file));
    unsigned char cut[32];
    cut[0] = 31;
    std::memset(cut + 1, 'n', 31);
    EXPECT_TRUE(load_named_preset(cut, file));
    // Deleted, it is gone from the file on disk at once, while the file stays open: a copy of the file
    // taken now, as the next start would read it, no longer has it.
    ASSERT_TRUE(delete_named_preset(corner, file));
    EXPECT_FALSE(delete_named_preset(corner, file));
    const std::string copy = std::string(pattern) + "/Copy.rsr";
    std::filesystem::copy_file(path, copy);
    const int16_t copied = open_resource_file_path(copy, fsRdPerm);
    ASSERT_GE(copied, 0);
    EXPECT_FALSE(load_named_preset(corner, copied));
    EXPECT_TRUE(load_named_preset(cut, copied)) << "the other preset is still there";
    close_resource_file(copied);
    close_resource_file(file);
    std::remove(copy.c_str());
    set_alerts_silenced(false);
    std::remove(path.c_str());
    // rmdir removes an empty directory only, so both files are deleted before it.
    rmdir(pattern);
    frame.stop();
}

} // namespace
