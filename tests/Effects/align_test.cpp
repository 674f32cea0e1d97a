// Align: selected pixel layers go by their covered pixels to the whole pixels of the common box, shapes
// by their 16.16 outline to the box with its right and bottom fractions cleared; one undo step takes it
// all back; the played token is refused outside 0..3.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Effects/align.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "rect_text.h"
#include "support/painted_document.h"
#include "support/polygon_shape.h"
#include "support/script_canvas.h"
#include "support/undo_lists.h"

namespace align_test {

uint32_t opaque_red(int, int) {
    return 0x00FF0000u;
}

class AlignTest : public script_canvas_test {
  protected:
    AlignTest() : script_canvas_test("align_test", 100, 160) {}
    void TearDown() override {
        discard_undo_lists(doc_);
        script_canvas_test::TearDown();
    }

    // A pixel layer whose covered pixels are exactly r (canvas coordinates), selected.
    picture* pixel_layer(const Rect& r) {
        picture* l = nullptr;
        painted_document::add_layer(doc_, r, opaque_red, l);
        return l;
    }
    // A transparent pixel layer over r: it is aligned by its bounds rectangle.
    picture* clear_layer(const Rect& r) {
        picture* l = create_layer_in_rect(doc_, r.left, r.top, int16_t(r.right - r.left),
                                          int16_t(r.bottom - r.top), false, false, 0xFF000000u);
        l->selected = 1;
        return l;
    }
    shape_layer* shape(double left, double top, double right, double bottom) {
        shape_layer* s =
            make_polygon_shape({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, 0x00FF00, 0);
        list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        s->selected = 1;
        return s;
    }
    Rect box_of(picture* l) {
        Rect r{};
        EXPECT_TRUE(layer_content_bounds(l, &r) || (r = l->bounds, true));
        return r;
    }
};

TEST_F(AlignTest, PixelLayersGoToTheCommonBox) {
    struct row {
        const char* name;
        int16_t h, v;
        Rect a, b; // where the two layers' covered pixels end
    } rows[] = {
        // a {10,10,30,40} and b {50,60,70,100}: the box is {10,10,70,100}.
        {"left, top", 0, 0, {10, 10, 30, 40}, {10, 10, 30, 50}},
        {"right, bottom", 2, 2, {50, 70, 70, 100}, {50, 60, 70, 100}},
        {"centre both ways (halves towards zero)", 1, 1, {30, 40, 50, 70}, {30, 35, 50, 75}},
        {"left, no vertical move", 0, 3, {10, 10, 30, 40}, {50, 10, 70, 50}},
        {"no move at all", 3, 3, {10, 10, 30, 40}, {50, 60, 70, 100}},
    };
    picture* a = pixel_layer(Rect{10, 10, 30, 40});
    picture* b = pixel_layer(Rect{50, 60, 70, 100});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        a->selected = b->selected = 1;
        const size_t steps = undo_step_count(doc_);
        ASSERT_TRUE(align_selected_layers(r.h, r.v));
        EXPECT_EQ(rect_text(box_of(a)), rect_text(r.a));
        EXPECT_EQ(rect_text(box_of(b)), rect_text(r.b));
        // One step, even when nothing moved; undoing it puts both back.
        EXPECT_EQ(undo_step_count(doc_), steps + 1);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(rect_text(box_of(a)), "10,10,30,40");
        EXPECT_EQ(rect_text(box_of(b)), "50,60,70,100");
    }
}

TEST_F(AlignTest, ATransparentLayerGoesByItsBounds) {
    picture* painted = pixel_layer(Rect{20, 30, 40, 50});
    picture* clear = clear_layer(Rect{60, 90, 80, 130});
    ASSERT_TRUE(align_selected_layers(0, 0));
    EXPECT_EQ(rect_text(clear->bounds), "20,30,40,70");
    EXPECT_EQ(rect_text(box_of(painted)), "20,30,40,50");
}

TEST_F(AlignTest, ShapesKeepTheirFractions) {
    // A single shape whose left and top have fractions moves by minus them.
    shape_layer* s = shape(10.25, 20.5, 30.25, 40.5);
    ASSERT_TRUE(align_selected_layers(0, 0));
    EXPECT_EQ(s->outline_bounds.left, 10 << 16);
    EXPECT_EQ(s->outline_bounds.top, 20 << 16);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(s->outline_bounds.left, 10 * 65536 + 0x4000);

    // Right: the shape goes to the box's right with its fraction cleared, the pixel layer to it rounded up.
    picture* l = pixel_layer(Rect{0, 0, 10, 10});
    s->selected = 1;
    ASSERT_TRUE(align_selected_layers(2, 3));
    EXPECT_EQ(s->outline_bounds.right, 30 << 16);
    EXPECT_EQ(box_of(l).right, 31);
}

TEST_F(AlignTest, RefusedWithoutAChoiceOrASelection) {
    EXPECT_FALSE(align_selected_layers(0, 0)) << "nothing selected";
    pixel_layer(Rect{10, 10, 20, 20});
    const size_t steps = undo_step_count(doc_);
    for (int16_t bad : {int16_t(-1), int16_t(4), int16_t(300)}) {
        EXPECT_FALSE(align_selected_layers(bad, 0));
        EXPECT_FALSE(align_selected_layers(0, bad));
    }
    EXPECT_EQ(undo_step_count(doc_), steps);
}

} // namespace align_test
