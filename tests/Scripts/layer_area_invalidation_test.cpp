// A layer's area marked for redraw: the layer's own bounds (with the margin every redraw of a layer takes),
// or the whole canvas when the picture itself is named; nothing for a missing picture or layer.
#include <gtest/gtest.h>

#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_list_commands.h"
#include "support/engine_test_setup.h"

namespace {

bool contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

class LayerAreaInvalidation : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("scriptlayerarea")); }
    void SetUp() override {
        doc = new_canvas(200, 200, nullptr, 0xffffff, false);
        ASSERT_NE(doc, nullptr);
        layer = new_picture(40, 40, 0);
        ASSERT_NE(layer, nullptr);
        layer->bounds = Rect{20, 10, 60, 50};
        list_insert_after(doc->children.prev, as_node(static_cast<layer_header*>(layer)));
        take_pending_canvas_redraw(doc);
    }
    void TearDown() override {
        dispose_layer(doc);
        take_pending_canvas_redraw(doc);
    }
    canvas* doc = nullptr;
    picture* layer = nullptr;
};

TEST_F(LayerAreaInvalidation, TheLayersAreaOrTheWholeCanvasIsMarked) {
    invalidate_layer_area(doc, layer);
    const Rect around_layer = take_pending_canvas_redraw(doc);
    EXPECT_TRUE(contains(around_layer, layer->bounds));
    // Only a margin around the layer, far from the canvas's far corner.
    EXPECT_LT(around_layer.right, 100);
    EXPECT_LT(around_layer.bottom, 100);
    invalidate_layer_area(doc, doc);
    EXPECT_TRUE(contains(take_pending_canvas_redraw(doc), Rect{0, 0, 200, 200}));
    invalidate_layer_area(doc, nullptr);
    invalidate_layer_area(nullptr, layer);
    EXPECT_EQ(take_pending_canvas_redraw(doc).bottom, 0);
}

} // namespace
