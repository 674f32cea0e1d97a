// The probe with which the stroke code learns whether a layer it remembered is still in the canvas: the
// flag is set only by the sought layer, never cleared by the walk, never set when nothing is sought, and
// groups are not probed.
#include <gtest/gtest.h>

#include "Base/ring_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Strokes/sought_layer.h"
#include "support/engine_test_setup.h"

namespace {

// The children form a ring around a head node, so inserting after head->prev puts the child last,
// and the layers keep the order of the calls.
void append(layer_header* parent, picture* child) {
    list_node* head = layer_children(parent);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(child)));
}

class SoughtLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The static outlives the fixture, which is built anew for each test, so the tile library
        // starts once per process. A failed start returns before the flag is set, and the next
        // test tries again.
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("sought-layer"));
            started = true;
        }
        c = new_canvas(40, 40, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        first = new_picture(10, 10, 0xFF000000u);
        group = new_layer_group();
        inner = new_picture(10, 10, 0xFF000000u);
        ASSERT_TRUE(first && group && inner);
        append(c, first);
        append(c, group);
        append(group, inner);
    }
    void TearDown() override {
        // Both are globals that outlast the test, so they are cleared before the layers they may
        // point to are disposed.
        sought_layer = nullptr;
        sought_layer_found = 0;
        // inner is left out because it hangs in group, not directly in the canvas.
        for (picture* l : {first, group}) {
            list_remove(as_node(static_cast<layer_header*>(l)));
            dispose_layer(l);
        }
        dispose_layer(c);
    }
    canvas* c = nullptr;
    picture *first = nullptr, *group = nullptr, *inner = nullptr;
};

TEST_F(SoughtLayerTest, TheProbeSetsTheFlagOnlyForTheSoughtLayer) {
    sought_layer = inner;
    sought_layer_found = 0;
    // The return value is the sought layer whatever is passed in, so a match shows only in the
    // flag.
    EXPECT_EQ(probe_for_sought_layer(first), inner);
    EXPECT_EQ(sought_layer_found, 0);
    EXPECT_EQ(probe_for_sought_layer(inner), inner);
    EXPECT_EQ(sought_layer_found, 1);
    EXPECT_EQ(probe_for_sought_layer(first), inner);
    EXPECT_EQ(sought_layer_found, 1) << "once met, the flag stays set";

    sought_layer = nullptr;
    sought_layer_found = 0;
    EXPECT_EQ(probe_for_sought_layer(first), nullptr);
    // Null passed while null is sought would match in a bare pointer comparison, yet it must not
    // count as found.
    EXPECT_EQ(probe_for_sought_layer(nullptr), nullptr);
    EXPECT_EQ(sought_layer_found, 0) << "nothing sought, nothing found";
}

TEST_F(SoughtLayerTest, TheWalkFindsLayersInGroupsButNotGroups) {
    EXPECT_TRUE(canvas_holds_layer(c, first));
    // inner hangs under group, so finding it needs the walk to go down into groups.
    EXPECT_TRUE(canvas_holds_layer(c, inner));
    EXPECT_FALSE(canvas_holds_layer(c, group)) << "groups are not passed to the probe";
    // This layer is not linked into the canvas, so the test disposes it itself.
    picture* outside = new_picture(10, 10, 0xFF000000u);
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(canvas_holds_layer(c, outside));
    EXPECT_FALSE(canvas_holds_layer(c, nullptr));
    EXPECT_FALSE(canvas_holds_layer(nullptr, first));
    dispose_layer(outside);
}

} // namespace
