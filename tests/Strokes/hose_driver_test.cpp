// Image hose strokes through the stroke driver: the current nozzle reaches the engine with every point,
// the items are laid in turn on the document or a layer, the running index is the program's, and undo
// takes the stroke back.
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Brushes/brush_variant.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_driver.h"

using namespace stroketest;

namespace {

constexpr uint32_t kRed = 0x00D02020, kBlue = 0x002030D0;

class HoseDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        // Places 40 pixels apart, items at their own size (a diameter of 20 for items 20 square).
        set_round_brush(10.0f, 2.0f);
        current_variant.stroke_type = stroke_image_hose;
        canvas* n = new_canvas(20, 40, nullptr, kRed, false);
        ASSERT_NE(n, nullptr);
        std::vector<uint32_t> blue(20, kBlue);
        for (int16_t y = 0; y < 20; ++y)
            slot_database(n->image_plane)->pb_put(y, 20, 20, blue.data());
        nozzle_state = nozzle_record{};
        nozzle_state.nozzle_canvas = n;
        nozzle_state.columns = 2;
        nozzle_state.rows = 1;
        nozzle_state.item_width = nozzle_state.item_height = 20;
        nozzle_state.count[0] = 2;
        nozzle_state.count[1] = nozzle_state.count[2] = 1;
        nozzle_state.ranks = 1;
    }
    void TearDown() override {
        release_nozzle();
        nozzle_state = nozzle_record{};
        set_round_brush(5.0f);
    }
    static void stroke(double x0, double x1, double y) {
        for (int i = 0; i <= 32; ++i) {
            BrushSavePnt p = point_at(x0 + (x1 - x0) * i / 32, y, -1);
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
    }
};

TEST_F(HoseDriver, TheStrokeLaysTheCurrentNozzlesItemsInTurn) {
    document doc(make_document(60, 220));
    stroke(20, 180, 30);
    const uint32_t expected[] = {kRed, kBlue, kRed, kBlue, kRed};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pixel(doc.c, 20 + 40 * k, 30) & 0xFFFFFF, expected[k]) << k;
    EXPECT_EQ(pixel(doc.c, 40, 30) & 0xFFFFFF, 0x00FFFFFFu);
    // Five items laid: the program's running index moved on by five.
    EXPECT_EQ(nozzle_state.index[0], 1);
}

TEST_F(HoseDriver, ALayerStrokeIsTakenBackByUndo) {
    document doc(make_document(60, 220));
    picture* layer = add_layer(doc.c, 60, 220, 0, 0);
    ASSERT_NE(layer, nullptr);
    doc.c->current_layer = layer;
    const std::vector<uint32_t> before = read_plane(layer);
    nozzle_state.index[0] = 1;
    stroke(20, 60, 30);
    EXPECT_EQ(pixel(layer, 20, 30), kBlue);
    EXPECT_EQ(pixel(layer, 60, 30), kRed);
    perform_undo(false);
    EXPECT_EQ(read_plane(layer), before);
    doc.c->current_layer = nullptr;
}

TEST_F(HoseDriver, WithoutANozzleTheStrokePaintsNothing) {
    document doc(make_document(60, 220));
    release_nozzle();
    const std::vector<uint32_t> before = read_plane(doc.c);
    stroke(20, 180, 30);
    EXPECT_EQ(read_plane(doc.c), before);
}

} // namespace
