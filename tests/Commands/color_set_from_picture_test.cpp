// New colour sets from a picture: every colour of the image (at most 256 kept), of the current layer where
// it covers, and of the selected pixels only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
#include "Commands/color_set_from_picture.h"
#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/engine_test_setup.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace color_set_from_picture_test {

// Each test starts with an empty global colour set and a scratch tile store, builds its document
// into doc_, and reads the resulting set back through colors(). The globals a test changes are put
// back afterwards, so tests do not see each other's sets.
class ColorSetFromPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the reset on the next line, or the empty set would be what gets
        // restored.
        kept_.keep(current_canvas, g_color_set, color_set_show_grid, color_set_display_names);
        g_color_set = color_set{};
        set_alerts_silenced(true);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("color_set_from_picture"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    }
    void TearDown() override {
        // doc_ is still null if a test stopped before its canvas was built.
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        // Frees the entries the test made. This has to precede put_back(), after which g_color_set
        // holds the earlier set again.
        free_handle(g_color_set.entries);
        current_canvas = nullptr;
        set_alerts_silenced(false);
        kept_.put_back();
    }
    static std::vector<uint32_t> colors() {
        std::vector<uint32_t> out;
        color_set_entry e;
        // The loop ends at the first index that has no entry, so it needs no count.
        for (int32_t i = 0; color_set_entry_at(i, &e); ++i)
            out.push_back(e.color);
        // Sorted so that the comparisons do not depend on the order of the entries in the set.
        std::sort(out.begin(), out.end());
        return out;
    }
    canvas* doc_ = nullptr;
    mask_channel* mask_ = nullptr;
    saved_globals kept_;
};

// Four colours in quarters; the right half selected.
uint32_t quarters(int x, int y) {
    // On the 20 wide, 12 high canvas, x = 12, y = 3 gives 0x200000 | 0x01 = 0x200001.
    return (x < 10 ? 0x100000u : 0x200000u) | (y < 6 ? 0x01u : 0x02u);
}

TEST_F(ColorSetFromPicture, TheImageTheSelectionAndTheLayerGiveTheirColours) {
    ASSERT_NO_FATAL_FAILURE(
        painted_document::build_canvas(12, 20, quarters, Rect{0, 0, 12, 20}, doc_, mask_));
    ASSERT_TRUE(make_color_set_from_picture(doc_, color_set_source::image));
    EXPECT_EQ(colors(), (std::vector<uint32_t>{0x100001, 0x100002, 0x200001, 0x200002}));
    EXPECT_EQ(g_color_set.rows, 1);
    EXPECT_EQ(g_color_set.columns, 4);
    EXPECT_EQ(g_color_set.square_width, 8);

    painted_document::select_where(doc_, [](int x, int) { return x >= 10; });
    ASSERT_TRUE(make_color_set_from_picture(doc_, color_set_source::selection));
    EXPECT_EQ(colors(), (std::vector<uint32_t>{0x200001, 0x200002}));

    EXPECT_FALSE(make_color_set_from_picture(doc_, color_set_source::layer)); // the canvas is current
    picture* layer = nullptr;
    // The rectangle is top, left, bottom, right, so the layer covers columns 3 to 7, outside the
    // columns selected above. The painter's x counts from the layer's left edge: columns 0 and 1
    // get 0x0000AA, the other three 0x0000BB.
    ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(
        doc_, Rect{2, 3, 6, 8}, [](int x, int) { return x < 2 ? 0x0000AAu : 0x0000BBu; }, layer));
    ASSERT_TRUE(make_color_set_from_picture(doc_, color_set_source::layer));
    EXPECT_EQ(colors(), (std::vector<uint32_t>{0x0000AA, 0x0000BB}));
    EXPECT_FALSE(make_color_set_from_picture(nullptr, color_set_source::image));
}

// More than 256 colours: the reduction chooses at most 256 of them.
TEST_F(ColorSetFromPicture, ManyColoursAreReducedTo256) {
    // Red and green encode x and y, so all 4096 pixels differ; x = 63, y = 63 gives 0xFCFC7E.
    ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(
        64, 64,
        [](int x, int y) { return uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) & 0xFF); },
        Rect{0, 0, 64, 64}, doc_, mask_));
    ASSERT_TRUE(make_color_set_from_picture(doc_, color_set_source::image));
    // Only bounds are checked, which leaves the exact number of colours to the reduction.
    EXPECT_GT(g_color_set.count, 16);
    EXPECT_LE(g_color_set.count, 256);
    EXPECT_EQ(g_color_set.columns, 32);
}

} // namespace color_set_from_picture_test
