// The layer tools' position fields: the united bounds of the selected layers (wet paint included), zeros
// without a current layer, and the window update rectangles gathered beside them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "DocumentWindows/view_transform.h"
#include "Controls/tool_info_fields.h"
#include "Palettes/info_readouts.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/layer_position_fields.h"
#include "support/saved_globals.h"

namespace {

bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Moves each side outwards, so width and height grow by twice the amount. The casts are needed
// because int16_t arithmetic yields int, which a braced Rect does not accept unconverted.
Rect grown(Rect r, int16_t by) {
    return Rect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
}

// A document of bare layer records: only the tree and the fields the gathering reads.
class LayerPositionFields : public ::testing::Test {
  protected:
    // The child list must be initialised before add links anything into it. The view gets a zoom
    // of 2, written 0x20000 in 16.16 fixed point, which the window rectangle test counts on.
    void SetUp() override {
        doc_ = std::make_unique<canvas>();
        doc_->is_canvas = 1;
        list_init(&doc_->children);
        const int32_t identity[4] = {0x10000, 0, 0, 0x10000};
        build_view_transform(&doc_->view, FixedPoint{0, 0}, FixedPoint{0x30000, 0x50000}, 0x20000, identity);
        current_canvas = doc_.get();
        current_tool_kind = tool_kind_layer_adjuster;
        // A starting value that is neither zeros nor any expected union, so a test can tell fields
        // that were written from fields left alone.
        set_info_rect(info_point_word(Point{1, 1}), info_point_word(Point{9, 9}));
    }
    // The globals go back before the fixture's members are destroyed, so current_canvas does not
    // keep pointing at the freed document.
    void TearDown() override {
        kept_.put_back();
        set_info_rect(0, 0);
    }
    // The records are held by pointer, so growth of the vector does not move them; their list
    // links and the returned pointers stay valid. The new layer is appended at the tail of its
    // parent's children.
    picture* add(picture* parent, int16_t kind, Rect bounds, bool selected) {
        layers_.push_back(std::make_unique<picture>());
        picture* l = layers_.back().get();
        l->kind = kind;
        l->bounds = bounds;
        l->selected = selected ? 1 : 0;
        list_init(&l->children);
        list_insert_after(parent->children.prev, as_node(static_cast<layer_header*>(l)));
        return l;
    }

    // Built together with the fixture, ahead of SetUp, so it holds the values from before the
    // test's own assignments.
    saved_globals kept_{current_canvas, current_tool_kind};
    std::unique_ptr<canvas> doc_;
    std::vector<std::unique_ptr<picture>> layers_;
};

TEST_F(LayerPositionFields, TheFieldsShowTheUnionOfTheSelectedLayersBounds) {
    picture* a = add(doc_.get(), picture_kind_pixel, Rect{10, 20, 30, 40}, true);
    add(doc_.get(), picture_kind_pixel, Rect{-100, -100, 500, 500}, false);
    picture* group = add(doc_.get(), picture_kind_group, Rect{0, 0, 0, 0}, false);
    group->group_open = 1;
    add(group, picture_kind_pixel, Rect{50, 5, 60, 25}, true);
    doc_->current_layer = a;
    // The union of (10,20,30,40) and (50,5,60,25) is (10,5,60,40), as top, left, bottom, right.
    // Counting the unselected layer would stretch it to -100 and 500, and the second rectangle is
    // found only by going into the unselected group.
    update_layer_position_fields(true);
    EXPECT_TRUE(same(info_rect(), Rect{10, 5, 60, 40}));
}

TEST_F(LayerPositionFields, ZerosGoThereWithoutACurrentLayerOrWithoutASelectedOne) {
    picture* a = add(doc_.get(), picture_kind_pixel, Rect{10, 20, 30, 40}, true);
    update_layer_position_fields(false); // the canvas itself is current
    EXPECT_TRUE(same(info_rect(), Rect{0, 0, 0, 0}));

    doc_->current_layer = a;
    a->selected = 0;
    // The fields are refilled first; otherwise the zeros of the previous update would satisfy the
    // next check even if nothing was written.
    set_info_rect(info_point_word(Point{1, 1}), info_point_word(Point{9, 9}));
    update_layer_position_fields(false);
    EXPECT_TRUE(same(info_rect(), Rect{0, 0, 0, 0}));

    current_canvas = nullptr;
    set_info_rect(info_point_word(Point{1, 1}), info_point_word(Point{9, 9}));
    update_layer_position_fields(false);
    EXPECT_TRUE(same(info_rect(), Rect{0, 0, 0, 0}));
}

TEST_F(LayerPositionFields, WetPaintWidensAPixelLayerOnlyWhileGathering) {
    picture* a = add(doc_.get(), picture_kind_pixel, Rect{10, 20, 30, 40}, true);
    doc_->current_layer = a;
    ZizuduvOre wet(a, 153);
    wet.SetWetRect(Rect{25, 35, 70, 45});
    a->wet_paint = &wet;
    update_layer_position_fields(false);
    // The wet paint object is local and dies before the layer, so the pointer is cleared while
    // both still exist.
    a->wet_paint = nullptr;
    EXPECT_TRUE(same(info_rect(), Rect{10, 20, 70, 45}));
    EXPECT_TRUE(same(a->bounds, Rect{10, 20, 30, 40}));
}

TEST_F(LayerPositionFields, OtherToolKindsLeaveTheFieldsAlone) {
    picture* a = add(doc_.get(), picture_kind_pixel, Rect{10, 20, 30, 40}, true);
    doc_->current_layer = a;
    current_tool_kind = tool_kind_rectangular_selection;
    update_layer_position_fields(true);
    EXPECT_TRUE(same(info_rect(), Rect{1, 1, 9, 9}));
}

TEST_F(LayerPositionFields, WindowRectanglesAreMappedAndGrownByKind) {
    const Rect pixel_bounds{10, 20, 30, 40}, shape_bounds{100, 100, 110, 130};
    add(doc_.get(), picture_kind_pixel, pixel_bounds, true);
    add(doc_.get(), picture_kind_shape, shape_bounds, true);
    Rect bounds{}, window{};
    ASSERT_TRUE(gather_selected_layer_rects(doc_.get(), &bounds, &window));
    const Rect pixel_window = grown(map_picture_rect_to_window(doc_.get(), pixel_bounds), 2);
    const Rect shape_window = grown(map_picture_rect_to_window(doc_.get(), shape_bounds), 6);
    // Each rectangle is grown by its own amount, 2 or 6, before they are joined. The pixel layer
    // lies above and left of the shape, so it supplies top and left and the shape supplies bottom
    // and right.
    EXPECT_TRUE(
        same(window, Rect{pixel_window.top, pixel_window.left, shape_window.bottom, shape_window.right}));
    EXPECT_TRUE(same(bounds, Rect{10, 20, 110, 130}));
    // A zoom of 2 doubles the distances: the mapping is really applied.
    EXPECT_GE(shape_window.right - shape_window.left, 2 * 30 + 12);
    // The shape is 30 wide: doubled that is 60, and 6 on either side makes 72. Up to 2 more is
    // accepted for rounding in the mapping.
    EXPECT_LE(shape_window.right - shape_window.left, 2 * 30 + 12 + 2);

    // A floating transform copy is grown like a shape.
    for (auto& l : layers_)
        l->selected = 0;
    picture* copy = add(doc_.get(), picture_kind_pixel, pixel_bounds, true);
    copy->transform_mode = 2;
    ASSERT_TRUE(gather_selected_layer_rects(doc_.get(), &bounds, &window));
    // pixel_window already includes 2, so 4 more gives the shape's 6.
    EXPECT_TRUE(same(window, grown(pixel_window, 4)));
    copy->selected = 0;
    // With no layer selected the function answers false, and the rectangles are not looked at.
    EXPECT_FALSE(gather_selected_layer_rects(doc_.get(), &bounds, &window));
}

} // namespace
