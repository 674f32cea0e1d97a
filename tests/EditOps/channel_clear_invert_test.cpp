// Clearing and inverting a layer's transparency: without an undo step of its own the change is not made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/channel_clear_invert.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace channel_clear_invert_test {

// Runs clear_channel and invert_channel on a layer's transparency, each once with the undo store
// exhausted and once with a record free. Each round builds a small painted canvas with one layer
// and empties its undo lists, so that a record found afterwards comes from the operation. The
// layer's pixels are compared with a reading taken just before the call.
constexpr int16_t kHeight = 24, kWidth = 30;
// Top, left, bottom, right: 16 rows and 18 columns, lying inside the canvas on each side.
const Rect kLayerRect{3, 4, 19, 22};

uint32_t canvas_colour(int x, int y) {
    // The parts stay within their bytes over the whole canvas: 29 * 7 = 203 and 23 * 9 = 207.
    return uint32_t(x * 7) << 16 | uint32_t(y * 9) << 8;
}

// Partly transparent, so that clearing and inverting the transparency both change it.
uint32_t layer_colour(int x, int y) {
    // The top byte is the transparency, wrapped at 256: x 10, y 20 gives 110 + 260 = 370, which
    // becomes 114.
    return uint32_t((x * 11 + y * 13) & 0xFF) << 24 | uint32_t(x * 5) << 8 | 0x30u;
}

class ChannelClearInvert : public ::testing::Test {
  protected:
    // current_canvas is kept before anything can change it; TearDown puts it back after the
    // document is gone.
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("channel_clear_invert"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    }
    void TearDown() override {
        dispose_document();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    void build() {
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, Rect{2, 2, 10, 10}, doc_, m));
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer_));
        // Building may leave steps behind; with the lists empty, newest_undo_record tells whether
        // the operation made one.
        discard_undo_lists(doc_);
    }
    void dispose_document() {
        // TearDown also runs when SetUp or the test stopped before a document was built.
        if (doc_ == nullptr) return;
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
    }
    canvas* doc_ = nullptr;
    picture* layer_ = nullptr;
    saved_globals kept_;
};

// Every record of the undo store held by operations in progress: no step can open, and the layer stays as
// it was. With a record to be had, the change comes with its step.
TEST_F(ChannelClearInvert, WithoutAStepOfItsOwnTheLayerStays) {
    struct operation {
        const char* what;
        void (*run)(channel_entry*);
    } operations[] = {{"clear", clear_channel}, {"invert", invert_channel}};
    for (const operation& op : operations) {
        for (bool store_full : {true, false}) {
            SCOPED_TRACE(std::string(op.what) + (store_full ? ", every record held" : ", a record free"));
            ASSERT_NO_FATAL_FAILURE(build());
            std::vector<undo_record*> held;
            // Takes records until alloc_undo_record gives null, so that the operation finds none.
            // With store_full false the loop is passed over and held stays empty.
            while (store_full) {
                undo_record* r = alloc_undo_record();
                if (r == nullptr) break;
                held.push_back(r);
            }
            const auto before = document_state::layer_pixels_of(layer_);
            channel_entry entry{};
            entry.kind = channel_transparency;
            entry.layer = layer_;
            op.run(&entry);
            // Given back before dispose_document resets the pool they came from.
            for (undo_record* r : held)
                free_undo_record(r);
            if (store_full) {
                EXPECT_EQ(newest_undo_record(), nullptr);
                EXPECT_EQ(document_state::layer_pixels_of(layer_), before) << "changed without a step";
            } else {
                // The counterpart round: it shows that the pixels stayed the same above for want
                // of a record, not because the operation does nothing to this layer.
                EXPECT_NE(newest_undo_record(), nullptr);
                EXPECT_NE(document_state::layer_pixels_of(layer_), before);
            }
            dispose_document();
        }
    }
}

} // namespace channel_clear_invert_test
