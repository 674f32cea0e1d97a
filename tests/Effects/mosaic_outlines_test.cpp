// Selected mosaic tiles are outlined in red in the document window, closing edge included; other tiles
// are not, and the fore colour is black again afterwards.
#include <gtest/gtest.h>

#include "DocumentWindows/view_transform.h"
#include "Effects/mosaic_rendering.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "support/port_window_fixture.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"

using namespace mosaictest;

namespace {

class MosaicOutlines : public PortWindowTest {
  protected:
    canvas* c = nullptr;
    void SetUp() override {
        PortWindowTest::SetUp();
        if (HasFatalFailure()) return;
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mosaicoutline"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        c = new_canvas(50, 80, nullptr, 0x00ffffff, false);
        ASSERT_NE(c, nullptr);
        c->window = window_;
        // Picture pixels are window pixels.
        c->view.picture_to_window = FixedAffine{65536, 0, 0, 65536, 0, 0, 0, 0};
    }
    void TearDown() override {
        if (c != nullptr) {
            c->window = nullptr;
            dispose_layer(c);
        }
        PortWindowTest::TearDown();
    }
};

TEST_F(MosaicOutlines, SelectedTilesAreOutlinedInRed) {
    mosaic_tile* selected = square_tile(10, 10, 10, 0x00123456);
    mosaic_tile* plain = square_tile(40, 10, 10, 0x00123456);
    ASSERT_TRUE(selected && plain);
    selected->flags = kTileSelected;
    append(mosaic_tile_list(c), selected);
    append(mosaic_tile_list(c), plain);
    set_fore_color24(0x00ff00);

    draw_selected_tile_outlines(c);

    struct row {
        int x, y;
        uint32_t colour;
    };
    for (const row& e : {row{15, 10, 0xff0000}, row{20, 15, 0xff0000}, row{15, 20, 0xff0000},
                         row{10, 15, 0xff0000}, // the closing edge back to the first corner
                         row{15, 15, 0xffffff}, row{40, 15, 0xffffff}, row{45, 10, 0xffffff}}) {
        EXPECT_EQ(at(e.x, e.y), e.colour) << e.x << "," << e.y;
    }
    EXPECT_EQ(get_fore_color24(), 0u);
}

} // namespace
