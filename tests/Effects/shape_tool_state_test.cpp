// The shape tools' state as the property bar and the shape commands read it: the default fill and stroke
// switches of either tool family, the bounds of the selected layers (a shape by its path, rounded out to
// whole pixels), whether a shape is among them (a selected group's children too), and nested locks of a
// shape's points.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Effects/shape_tool_state.h"
#include "Pictures/picture.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"
#include "Shapes/shape_tool_settings.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"

namespace shape_tool_state_test {

// A rectangle as (top, left, bottom, right), for messages.
std::string text_of(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

// The document is a member of the fixture, not a canvas from the program's own allocator. Tests
// hang layers in its child list, and the functions under test reach it through current_canvas.
class ShapeToolState : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before the globals are changed, so that put_back in TearDown has the earlier values
        // to restore.
        kept_.keep(current_canvas, shape_tool_prefs, default_shape_attributes.flags);
        doc_.kind = picture_kind_pixel;
        // Has to come before a layer is added: shape_in and layer_in take children.prev as the
        // place to insert.
        list_init(&doc_.children);
        current_canvas = &doc_;
    }
    void TearDown() override {
        for (shape_layer* s : shapes_)
            free_shape_layer(s);
        kept_.put_back();
    }
    // A selected shape layer whose path bounds are the 16.16 rectangle, in owner.
    shape_layer* shape_in(picture* owner, const LongRect& path, bool selected = true) {
        shape_layer* s = new_plain_shape();
        EXPECT_NE(s, nullptr);
        s->outline_bounds = path;
        s->selected = selected ? 1 : 0;
        // The node before the list head is the last one, so each layer is appended and the list
        // keeps the order of the calls. The cast relies on the list links standing at the start of
        // layer_header.
        list_insert_after(owner->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        shapes_.push_back(s);
        return s;
    }
    picture* layer_in(picture* owner, int16_t kind, const Rect& bounds, bool selected) {
        picture& p = others_.emplace_back();
        p.kind = kind;
        p.bounds = bounds;
        p.selected = selected ? 1 : 0;
        // Gives the layer a child list of its own, so that a group can be passed to shape_in as
        // the owner.
        list_init(&p.children);
        list_insert_after(owner->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(&p)));
        return &p;
    }

    canvas doc_{};
    // A deque, because the child lists hold the addresses of these pictures and emplace_back on a
    // deque leaves existing elements where they are. A vector could move them as it grows.
    std::deque<picture> others_;
    std::vector<shape_layer*> shapes_;
    saved_globals kept_;
};

TEST_F(ShapeToolState, TheDefaultSwitchesOfEitherToolFamily) {
    struct row {
        uint32_t curve_flags, layer_flags;
        bool fill, stroke, fill_alt, stroke_alt;
    };
    // Either of two bits turns a curve switch on: 0x1 or 0x4 for fill, 0x2 or 0x8 for stroke. The
    // layer switches have one bit each, 0x2 for fill and 0x4 for stroke, and 0x1 affects neither.
    const row rows[] = {
        {0x0, 0x0, false, false, false, false}, {0x1, 0x0, true, false, false, false},
        {0x4, 0x0, true, false, false, false},  {0x2, 0x0, false, true, false, false},
        {0x8, 0x0, false, true, false, false},  {0xF, 0x0, true, true, false, false},
        {0x0, 0x2, false, false, true, false},  {0x0, 0x4, false, false, false, true},
        {0x0, 0x6, false, false, true, true},   {0x0, 0x1, false, false, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "curves " << r.curve_flags << " layers " << r.layer_flags);
        shape_tool_prefs.curve_flags = r.curve_flags;
        default_shape_attributes.flags = r.layer_flags;
        EXPECT_EQ(default_fill_on(), r.fill);
        EXPECT_EQ(default_stroke_on(), r.stroke);
        EXPECT_EQ(default_fill_on_alt(), r.fill_alt);
        EXPECT_EQ(default_stroke_on_alt(), r.stroke_alt);
    }
}

TEST_F(ShapeToolState, SelectedLayersBoundsTakeAShapeByItsPathRoundedOut) {
    Rect out{1, 2, 3, 4};
    EXPECT_EQ(selected_layers_bounds(&out), &out);
    EXPECT_EQ(text_of(out), text_of(Rect{1, 2, 3, 4})) << "nothing selected leaves it as it was";
    // 10.5 .. 20.25: left and top their whole part, right and bottom rounded up.
    shape_in(&doc_, LongRect{10 << 16 | 0x8000, 10 << 16 | 0x8000, 20 << 16 | 0x4000, 20 << 16 | 0x4000});
    selected_layers_bounds(&out);
    // 10.5 goes down to 10 and 20.25 up to 21. The earlier 1,2,3,4 is replaced, not joined, or top
    // would still be 1.
    EXPECT_EQ(text_of(out), text_of(Rect{10, 10, 21, 21}));
    layer_in(&doc_, picture_kind_pixel, Rect{5, 30, 8, 40}, true);
    layer_in(&doc_, picture_kind_pixel, Rect{0, 0, 100, 100}, false);
    selected_layers_bounds(&out);
    // Top is min(10, 5) and right is max(21, 40), while left 10 and bottom 21 stay the shape's.
    // The unselected layer would have stretched it to 0,0,100,100.
    EXPECT_EQ(text_of(out), text_of(Rect{5, 10, 21, 40}))
        << "joined with a selected pixel layer's, not an unselected one's";
}

TEST_F(ShapeToolState, AnySelectedShapeLooksIntoASelectedGroup) {
    EXPECT_FALSE(any_selected_shape()) << "no current layer";
    picture* group = layer_in(&doc_, picture_kind_group, Rect{}, true);
    doc_.current_layer = group;
    EXPECT_FALSE(any_selected_shape()) << "an empty group";
    // The shape itself is unselected, so only its group's selection can make it count.
    shape_in(group, LongRect{0, 0, 1 << 16, 1 << 16}, false);
    EXPECT_TRUE(any_selected_shape()) << "the selected group's shape counts";
    group->selected = 0;
    EXPECT_FALSE(any_selected_shape());
    // Current layer is still the unselected group, so the shape counts through its own selection.
    shape_layer* hidden = shape_in(&doc_, LongRect{0, 0, 1 << 16, 1 << 16});
    hidden->flags |= 0x1;
    EXPECT_FALSE(any_selected_shape()) << "a shape with bit 0x1 set does not count";
    hidden->flags &= ~0x1u;
    EXPECT_TRUE(any_selected_shape());
    current_canvas = nullptr;
    EXPECT_FALSE(any_selected_shape()) << "no document";
}

TEST_F(ShapeToolState, NestedPointLocksLeaveTheBitToTheOutermostPair) {
    shape_layer* s = shape_in(&doc_, LongRect{});
    // The result tells whether this call set bit 0x20, and the matching unlock needs it back.
    const bool outer = lock_shape_points(s);
    EXPECT_TRUE(outer);
    const bool inner = lock_shape_points(s);
    EXPECT_FALSE(inner);
    // Passing false keeps the points locked for the outer holder; passing true here would clear
    // the bit too early.
    unlock_shape_points(s, inner);
    EXPECT_NE(s->flags & 0x20, 0u) << "the inner unlock leaves the bit";
    unlock_shape_points(s, outer);
    EXPECT_EQ(s->flags & 0x20, 0u);
}

} // namespace shape_tool_state_test
