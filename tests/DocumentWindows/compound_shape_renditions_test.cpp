// Edits of a child path of a compound shape (here inside a group) by the point tools, the corner tool, the
// nudge and the deletes, and their undo: the screen's drawing of the shape, made from its cached fill and
// stroke renditions, is what a drawing made afresh from its paths shows, never the look before the edit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "DocumentWindows/shape_point_tools.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/vector_layers.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/pen_point_operations.h"
#include "SelectionOps/shape_point_editing.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"

namespace compound_shape_renditions_test {

constexpr Fixed kPixel = 0x10000;
constexpr int16_t kWidth = 120, kHeight = 100;

// How many pixels two drawings of the document differ in by more than the level or two by which two
// renderings of one anti-aliased edge may differ.
size_t pixels_apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 2) {
                ++n;
                break;
            }
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

FixedPoint px(int h, int v) {
    return FixedPoint{h * kPixel, v * kPixel};
}

list_node* node(layer_header* l) {
    return reinterpret_cast<list_node*>(l);
}

class CompoundShapeRenditions : public ::testing::Test {
  public:
    void SetUp() override {
        kept_.keep(current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("compound_shape_renditions"));
        doc_ = new_canvas(kWidth, kHeight, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        // A red square with a square hole (even-odd), the compound shape inside a group.
        picture* group = new_layer_group();
        ASSERT_NE(group, nullptr);
        list_insert_after(doc_->children.prev, node(group));
        top_ = filled_square({px(10, 10), px(110, 10), px(110, 90), px(10, 90)});
        top_->flags |= shape_flag_even_odd;
        hole_ = filled_square({px(40, 30), px(80, 30), px(80, 70), px(40, 70)});
        list_insert_after(group->children.prev, node(top_));
        list_insert_after(top_->children.prev, node(hole_));
        compute_shape_bounds(top_);
        (void)compute_group_bounds(group);
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_picture(doc_);
        kept_.put_back();
    }
    static shape_layer* filled_square(const std::vector<FixedPoint>& corners) {
        shape_layer* s = new_plain_shape();
        EXPECT_TRUE(set_polygon_path(s, corners));
        s->fill_color = 0x00cc2211;
        compute_shape_bounds(s);
        return s;
    }
    // The document as the screen shows it: each shape from its renditions, made anew only when missing.
    std::vector<uint32_t> shown() {
        for_each_shape_in_tree(
            doc_, [](shape_layer* s, void*) { (void)ensure_shape_renditions(as_picture(s)); }, nullptr);
        EXPECT_NE(top_->fill_rendering, nullptr) << "the shape's fill is cached";
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        for (int16_t v = 0; v < kHeight; ++v) {
            reset_composite_cache();
            composite_canvas_row(doc_, v, 0, kWidth, out.data() + size_t(v) * kWidth, false);
        }
        return out;
    }
    // The document drawn afresh: every rendition dropped and made again from the paths.
    std::vector<uint32_t> drawn_afresh() {
        for_each_shape_in_tree(
            doc_,
            [](shape_layer* s, void*) {
                dispose_layer(s->fill_rendering);
                dispose_layer(s->stroke_rendering);
                s->fill_rendering = s->stroke_rendering = nullptr;
            },
            nullptr);
        return shown();
    }
    void select_hole_anchor(int16_t i) {
        clear_all_point_marks(doc_);
        shape_points(hole_)[i].flags |= path_point_selected;
    }

    canvas* doc_ = nullptr;
    shape_layer* top_ = nullptr;
    shape_layer* hole_ = nullptr;
    saved_globals kept_;
};

TEST_F(CompoundShapeRenditions, AnEditOfAChildPathAndItsUndoShowTheShapesNewLook) {
    struct Case {
        const char* name;
        void (*edit)(CompoundShapeRenditions& t);
        bool one_step; // its own undo step, which takes it back
    };
    const Case cases[] = {
        {"an anchor of the hole removed", [](CompoundShapeRenditions&) { (void)remove_control_point_at(px(80, 70)); },
         true},
        {"an anchor of the hole given handles by the corner tool",
         [](CompoundShapeRenditions&) { (void)corner_point_operation(px(80, 30), px(100, 10)); }, true},
        {"an anchor of the hole deleted",
         [](CompoundShapeRenditions& t) {
             t.select_hole_anchor(2);
             (void)delete_selected_control_points(0);
         },
         true},
        {"every anchor of the hole deleted, which takes the hole away",
         [](CompoundShapeRenditions& t) {
             t.select_hole_anchor(0);
             for (int16_t i = 0; i < t.hole_->point_count; ++i)
                 shape_points(t.hole_)[i].flags |= path_point_selected;
             (void)delete_selected_control_points(0);
         },
         true},
        {"a handle of the hole moved",
         [](CompoundShapeRenditions& t) { change_wing(t.hole_, 0, 2, 0, 0, px(10, 20)); }, true},
        {"the hole cut open by the scissors", [](CompoundShapeRenditions&) { (void)cut_path_at(px(60, 70)); },
         true},
        {"the hole's selected anchor nudged",
         [](CompoundShapeRenditions& t) {
             t.select_hole_anchor(1);
             const FixedPoint by = px(15, -10);
             nudge_selected_points(&by);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::vector<uint32_t> before = shown();
        const size_t steps = list_count(&doc_->undo_list);
        c.edit(*this);
        const std::vector<uint32_t> now = shown();
        const std::vector<uint32_t> afresh = drawn_afresh();
        ASSERT_GT(pixels_apart(afresh, before), 0u) << "the edit changed the look";
        EXPECT_EQ(pixels_apart(now, afresh), 0u) << "the screen shows the edited paths";
        if (!c.one_step) continue;
        ASSERT_EQ(list_count(&doc_->undo_list), steps + 1);
        (void)shown();
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels_apart(shown(), before), 0u) << "after the undo the screen shows the paths put back";
        EXPECT_EQ(pixels_apart(drawn_afresh(), before), 0u);
    }
}

} // namespace compound_shape_renditions_test
