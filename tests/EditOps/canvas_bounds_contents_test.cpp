// What a size change carries: with a layer or group current, Canvas Size changes that layer (its pixels
// stay where they lie on the canvas, the canvas keeps its size), a shape changes nothing; a change of the
// canvas moves its paths, notes and selection with its pixels; a cut removes the top-level layers and
// paths it leaves wholly outside, each removal a step of its own that undo gives back in turn.
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "EditOps/canvas_bounds.h"
#include "Effects/annotations.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Selections/frisket.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_state.h"
#include "support/engine_test_setup.h"
#include "support/polygon_shape.h"
#include "support/undo_lists.h"

namespace {

// Each test gets a fresh white canvas, adds layers, paths or notes, empties the undo lists and
// then calls change_canvas_bounds. What is current at that moment decides the target, so the tests
// select or deselect layers first. painted_layer fills pixels from colour_at, and pixel_of reads
// them back at the same canvas points, so a pixel that shifted shows up as a wrong colour. Undo
// steps are counted from the emptied lists and then taken back with perform_undo.
constexpr int16_t kHeight = 60, kWidth = 100;

// Takes a canvas point and subtracts the layer's origin to reach the plane's own coordinates, row
// before column. Because the origin is read at each call, the same point can be compared before
// and after the planes grow.
uint32_t pixel_of(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->image_plane)->pb_get(int16_t(y - p->origin_v), int16_t(x - p->origin_h), 1, &v);
    return v;
}

// The colour a test paints at canvas point (x, y): opaque, different everywhere.
uint32_t colour_at(int x, int y) {
    // On a 100 by 60 canvas the parts reach at most 198, 177 and 158, so none spills into its
    // neighbour. The top byte stays 0, which is opaque, while 0xFF there is clear. Point (30, 20)
    // gives 0x003C3C32.
    return uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | uint32_t((x + y) & 0xFF);
}

std::vector<picture*> top_level(canvas* c) {
    std::vector<picture*> out;
    // The list is a ring whose head is the canvas's own children node, so the walk ends on coming
    // back to it. Layers appended at children.prev come out last.
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

size_t frisket_count(canvas* c) {
    size_t n = 0;
    // A head whose next is still null is a list not yet set up, and counts as empty.
    for (list_node* f = c->friskets.next; f != nullptr && f != &c->friskets; f = f->next)
        ++n;
    return n;
}

class CanvasBoundsContents : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("canvasbounds")); }
    void SetUp() override {
        reset_undo_pool_for_testing();
        c = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        // change_canvas_bounds and perform_undo take no canvas argument, so the canvas under test
        // has to be the current one.
        current_canvas = c;
    }
    void TearDown() override {
        dispose_test_canvas(c);
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
    }
    // A painted pixel layer over the rectangle, current.
    picture* painted_layer(int16_t left, int16_t top, int16_t width, int16_t height) {
        picture* l = create_layer_in_rect(c, left, top, width, height, false, false, 0xFF000000u);
        // EXPECT is used because ASSERT returns without a value, which a function returning a
        // pointer does not allow.
        EXPECT_NE(l, nullptr);
        std::vector<uint32_t> row(static_cast<size_t>(width));
        for (int16_t y = top; y < top + height; ++y) {
            for (int x = 0; x < width; ++x)
                row[size_t(x)] = colour_at(left + x, y);
            // One row is written per call, with the canvas position turned into plane coordinates
            // through the layer's origin.
            slot_database(l->image_plane)
                ->pb_put(int16_t(y - l->origin_v), int16_t(left - l->origin_h), width, row.data());
        }
        return l;
    }
    canvas* c = nullptr;
};

TEST_F(CanvasBoundsContents, WithALayerCurrentTheLayerChangesAndTheCanvasKeepsItsSize) {
    picture* l = painted_layer(30, 20, 20, 10);
    // Taken from the layer itself, so the checks compare changes and do not rely on the planes
    // being exactly the size asked for.
    const int16_t width = l->width, height = l->height;
    const int16_t origin_h = l->origin_h, origin_v = l->origin_v;
    select_layer(c, l, false, false, false);
    // Creating and selecting may leave steps behind; dropping them lets the count below cover the
    // size change alone.
    discard_undo_lists(c);

    // The four amounts are top, left, bottom and right. Here 8 + 12 widen the layer by 20 and 5
    // adds to its height, while only the left and top amounts move the origin.
    change_canvas_bounds(1, 5, 8, 0, 12);
    EXPECT_EQ(c->width, kWidth) << "the canvas keeps its size";
    EXPECT_EQ(c->height, kHeight);
    EXPECT_EQ(l->width, width + 20);
    EXPECT_EQ(l->height, height + 5);
    EXPECT_EQ(l->origin_h, origin_h - 8) << "the planes start 8 columns further left";
    EXPECT_EQ(l->origin_v, origin_v - 5);
    // The last painted column is 30 + 20 - 1 = 49 and the last row 20 + 10 - 1 = 29, so the points
    // include the corners of the painted area.
    for (int x : {30, 40, 49})
        for (int y : {20, 29})
            EXPECT_EQ(pixel_of(l, x, y), colour_at(x, y)) << x << "," << y << ": the pixels keep their place";
    // This point lies 5 columns left of and 2 rows above the painted rectangle, within the 8 and 5
    // that were added.
    EXPECT_EQ(pixel_of(l, 25, 18) >> 24, 0xFFu) << "the new area is clear";
    EXPECT_EQ(undo_step_count(c), 1u);

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(l->width, width);
    EXPECT_EQ(l->height, height);
    EXPECT_EQ(l->origin_h, origin_h);
    EXPECT_EQ(l->origin_v, origin_v);
    EXPECT_EQ(pixel_of(l, 30, 20), colour_at(30, 20));
}

TEST_F(CanvasBoundsContents, AGroupChangesItsPixelLayersAndAShapeNothing) {
    picture* inside = painted_layer(10, 10, 10, 10);
    shape_layer* shape = make_polygon_shape({{50, 10}, {70, 10}, {70, 30}, {50, 30}}, 0x00CC2211, 0x00113355);
    ASSERT_NE(shape, nullptr);
    // Inserting after children.prev appends the shape at the end of the ring.
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(as_picture(shape))));
    const Rect shape_bounds = shape->bounds;

    // The shape current: nothing changes and no step is left.
    select_layer(c, as_picture(shape), false, false, false);
    discard_undo_lists(c);
    change_canvas_bounds(1, 0, 10, 0, 0);
    EXPECT_EQ(c->width, kWidth);
    EXPECT_EQ(undo_step_count(c), 0u);
    EXPECT_EQ(shape->bounds.left, shape_bounds.left);

    // The pixel layer and the shape in a group, the group current: the pixel layer grows to the left.
    picture* group = new_layer_group();
    ASSERT_NE(group, nullptr);
    // A layer has one set of list links, so it must leave the canvas's list before it joins the
    // group's; inserting first would corrupt the old list.
    for (picture* l : {inside, as_picture(shape)}) {
        list_remove(as_node(static_cast<layer_header*>(l)));
        list_insert_after(group->children.prev, as_node(static_cast<layer_header*>(l)));
    }
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(group)));
    // The children were linked by hand, so the group's bounds are worked out here before it is
    // selected.
    compute_group_bounds(group);
    select_layer(c, group, false, false, false);
    const int16_t width = inside->width;
    change_canvas_bounds(1, 0, 10, 0, 0);
    EXPECT_EQ(inside->width, width + 10);
    EXPECT_EQ(pixel_of(inside, 12, 12), colour_at(12, 12));
    EXPECT_EQ(shape->bounds.left, shape_bounds.left) << "the shape is left as it is";
    EXPECT_EQ(c->width, kWidth);
}

TEST_F(CanvasBoundsContents, GrowingTheCanvasMovesItsPathsNotesAndSelection) {
    const Rect selected{10, 20, 30, 50};
    // Rect runs top, left, bottom, right. Making the selection also adds one path to the canvas,
    // which is the one followed below.
    ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
    ASSERT_EQ(frisket_count(c), 1u);
    auto* path = reinterpret_cast<frisket*>(c->friskets.next);
    // Path bounds are 16.16 fixed point with the horizontal value first, so a move of 20 pixels
    // adds 20 << 16, whereas the note and selection bounds count whole pixels.
    const Fixed left = path->bounds[0], top = path->bounds[1];
    auto* note = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
    ASSERT_NE(note, nullptr);
    note->source_x = 5;
    note->source_y = 6;
    note->dest_x = 15;
    note->dest_y = 16;
    // Inserting needs a valid prev link, so a notes list that was not set up yet is initialised
    // first.
    if (c->annotations.next == nullptr) list_init(&c->annotations);
    list_insert_after(c->annotations.prev, reinterpret_cast<list_node*>(note));
    discard_undo_lists(c);

    change_canvas_bounds(1, 10, 20, 0, 0);
    EXPECT_EQ(c->width, kWidth + 20);
    EXPECT_EQ(path->bounds[0], left + (20 << 16)) << "the path moved with the pixels";
    EXPECT_EQ(path->bounds[1], top + (10 << 16));
    // One horizontal and one vertical value are checked, from different ends of the note: 5 + 20 =
    // 25 and 16 + 10 = 26.
    EXPECT_EQ(note->source_x, 25);
    EXPECT_EQ(note->dest_y, 26);
    EXPECT_EQ(c->selection_bounds.left, selected.left + 20);
    EXPECT_EQ(c->selection_bounds.top, selected.top + 10);

    // A single undo has to bring back path, note and selection together, since they moved as part
    // of the size change.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(path->bounds[0], left);
    EXPECT_EQ(note->source_x, 5);
    EXPECT_EQ(c->selection_bounds.left, selected.left);
}

TEST_F(CanvasBoundsContents, ACutRemovesTheLayersAndPathsItLeavesOutsideEachInAStepOfItsOwn) {
    picture* kept = painted_layer(10, 10, 20, 20);
    picture* outside = painted_layer(80, 10, 15, 15);
    const Rect selected{40, 85, 50, 95};
    ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
    // With a layer still current the cut would apply to that layer and the canvas would keep its
    // width.
    deselect_layers(c, 0);
    discard_undo_lists(c);

    // A cut of the 40 right-most columns.
    change_canvas_bounds(1, 0, 0, 0, -40);
    EXPECT_EQ(c->width, kWidth - 40);
    EXPECT_EQ(top_level(c), std::vector<picture*>{kept}) << "the layer wholly outside went";
    EXPECT_EQ(frisket_count(c), 0u) << "so did the path";
    EXPECT_EQ(undo_step_count(c), 3u) << "the cut, the layers and the selection";

    // Steps come back last first: the selection's path, then the layer, then the canvas size. The
    // layer returns to its old place after the kept one.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(frisket_count(c), 1u) << "the first undo gives the path back";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(top_level(c), (std::vector<picture*>{kept, outside})) << "the second the layer";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(c->width, kWidth) << "the third the size";
}

} // namespace
