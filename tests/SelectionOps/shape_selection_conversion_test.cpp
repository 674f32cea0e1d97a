// Shapes turned into selections: "convert_to_selection" compiles, prints and compiles back, plays and
// records again; the selected closed shapes become active selection paths and leave the document in one
// undo step, open ones stay with message 541 once unless stroked, when their stroke's outline is taken; one shape replaces, adds to or takes from the
// selection; the menu's test answers whether there is a selected shape; a point pick starts by clearing
// the point selection unless it toggles or keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Effects/shape_conversion.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_point_pick.h"
#include "SelectionOps/shape_selection_conversion.h"
#include "Selections/frisket.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/shape_friskets.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace shape_selection_test {

using Bytes = std::vector<uint8_t>;

class ShapeSelection : public script_canvas_test {
  protected:
    ShapeSelection() : script_canvas_test("shape_selection", 60, 80) {}
    void SetUp() override {
        ASSERT_TRUE(init_shape_buffers());
        script_canvas_test::SetUp();
    }
    void TearDown() override {
        std::filesystem::remove(strings_);
        script_canvas_test::TearDown();
    }
    std::vector<shape_layer*> shapes() {
        std::vector<shape_layer*> out;
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            if (as_layer(n)->kind == picture_kind_shape) out.push_back(as_shape(as_layer(n)));
        return out;
    }
    // A selected rectangle (type 101) or ellipse (102) shape, open when asked.
    shape_layer* add_shape(int16_t type, const Rect& r, bool open = false) {
        EXPECT_TRUE(make_shape(type, r, 0));
        shape_layer* s = shapes().back();
        if (open) s->flags |= shape_flag_open;
        for (shape_layer* each : shapes())
            each->selected = 1;
        return s;
    }
    int frisket_count() { return doc_->friskets.next == nullptr ? 0 : int(list_count(&doc_->friskets)); }
    // Whether the canvas pixel is selected: its mask byte (the top byte) below 128.
    bool selected_at(int16_t x, int16_t y) {
        uint32_t px = 0;
        slot_database(doc_->image_plane)->pb_get(y, x, 1, &px);
        return (px >> 24) < 128;
    }
    // The message convert_to_selection shows (0 for none).
    int converting() {
        return numbered_messages::shown_by(strings_, [] { convert_to_selection(); });
    }
    const std::string strings_ = (std::filesystem::temp_directory_path() /
                                  ("shape_selection_" + std::to_string(getpid()) + ".rsr")).string();
};

// The shape commands' texts: each compiles to its token, prints back and compiles back to the same token.
TEST_F(ShapeSelection, TheCommandTextsCompilePrintAndCompileBack) {
    struct Case {
        const char* line;
        Bytes token; // empty: refused
        const char* printed;
    } const cases[] = {
        {"convert_to_selection\n", {0x00, 0xAF, 0, 0, 0, 0, 0, 8}, "convert_to_selection\n"},
        {"convert_to_selection now\n", {}, ""},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
}

TEST_F(ShapeSelection, PlayingConvertsTheSelectedShapesAndRecordsTheTokenAgain) {
    add_shape(kShapeTypeRectangle, Rect{10, 20, 30, 40});
    const int16_t id = scripts_.compile("convert_to_selection\n");
    ASSERT_GE(id, 0);
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "recorded once, as played";
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(frisket_count(), 1);
}

TEST_F(ShapeSelection, ClosedShapesBecomeTheSelectionOpenOnesStayWithOneMessage) {
    add_shape(kShapeTypeRectangle, Rect{10, 20, 30, 40});
    shape_layer* open = add_shape(kShapeTypeEllipse, Rect{40, 50, 55, 75}, true);
    add_shape(kShapeTypeEllipse, Rect{35, 5, 55, 15});
    ASSERT_EQ(convert_to_selection_possible(), 1);
    EXPECT_EQ(converting(), kOpenShapesNotConverted) << "reported once, after the closed ones were converted";
    ASSERT_EQ(shapes().size(), 1u);
    EXPECT_EQ(shapes().front(), open) << "the open shape stays";
    EXPECT_EQ(frisket_count(), 2);
    for_each_frisket_in_list(&doc_->friskets, [](frisket* f) {
        EXPECT_EQ(f->flags & (frisket_selected | frisket_marked), frisket_selected | frisket_marked);
    });
    EXPECT_EQ(doc_->current_layer, nullptr) << "the document itself is current";
    EXPECT_EQ(doc_->selection_active, 1);
    EXPECT_EQ(doc_->selection_is_rect, 0);
    EXPECT_TRUE(selected_at(30, 20)) << "inside the rectangle";
    EXPECT_TRUE(selected_at(10, 45)) << "inside the ellipse";
    EXPECT_FALSE(selected_at(60, 45)) << "inside the open shape, which stays a shape";
    EXPECT_FALSE(selected_at(5, 5));

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(shapes().size(), 3u) << "one step gives both shapes back";
    EXPECT_EQ(frisket_count(), 0);
    EXPECT_FALSE(selected_at(30, 20)) << "and the selection before it";
}

// An open path with a stroke becomes the outline of its stroke, caps and joins by the shape's pen: the
// three sides of an open rectangle stroked 6 pixels wide, butt capped, mitred.
TEST_F(ShapeSelection, AnOpenStrokedShapeBecomesItsStrokesOutline) {
    shape_layer* s = add_shape(kShapeTypeRectangle, Rect{10, 20, 50, 60}, true);
    s->flags = (s->flags | shape_flag_stroked) & ~shape_flag_filled;
    s->stroke_width = 6 << 16;
    s->cap_join = 0;
    shape_points(s)[3].flags &= ~path_point_kind_mask; // the last point has no segment onward
    EXPECT_EQ(converting(), 0) << "no message";
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(frisket_count(), 1);
    struct probe {
        const char* what;
        int16_t x, y;
        bool selected;
    } const probes[] = {
        {"on the left side", 20, 30, true},
        {"on the bottom side", 40, 50, true},
        {"on the right side", 60, 30, true},
        {"on the left side's outer edge", 18, 30, true},
        {"inside the sides", 40, 30, false},
        {"on the open top's middle", 40, 10, false},
        {"outside the outer edge", 15, 30, false},
        {"past the butt cap", 20, 5, false},
        {"at the bottom left's mitred corner", 18, 52, true},
    };
    for (const probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(selected_at(p.x, p.y), p.selected);
    }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(shapes().size(), 1u);
    EXPECT_EQ(frisket_count(), 0);
}

TEST_F(ShapeSelection, NothingSelectedIsNothingToConvert) {
    add_shape(kShapeTypeRectangle, Rect{10, 20, 30, 40})->selected = 0;
    EXPECT_EQ(convert_to_selection_possible(), 0);
    EXPECT_EQ(converting(), 0);
    EXPECT_EQ(shapes().size(), 1u);
    current_canvas = nullptr;
    EXPECT_EQ(convert_to_selection_possible(), 0) << "no document";
    current_canvas = doc_;
}

TEST_F(ShapeSelection, OneShapeReplacesAddsToOrTakesFromTheSelection) {
    struct Case {
        const char* what;
        int16_t mode;
        uint16_t flags;
        bool first_kept;   // the first rectangle's pixel stays selected
        bool second_inner; // a pixel of the second shape inside the first is selected
    } const cases[] = {
        {"replace", 0, 0, false, true},
        {"add", 1, 0, true, true},
        {"subtract", 2, frisket_inverted, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape_layer* first = add_shape(kShapeTypeRectangle, Rect{10, 10, 40, 40});
        ASSERT_EQ(convert_shape_to_selection(first, 0, true, false), 1);
        shape_layer* second = add_shape(kShapeTypeRectangle, Rect{30, 30, 50, 50});
        frisket* made = make_frisket_from_shape(second, false);
        ASSERT_NE(made, nullptr);
        // Its polygon is made from its curve, so the curve no longer stands in for it.
        EXPECT_EQ(made->flags, frisket_bezier_closed | frisket_selected | frisket_marked | frisket_winding)
            << "the non-zero rule";
        EXPECT_EQ(made->cpoint_count, 4);
        EXPECT_EQ(made->point_count, 4);
        free_frisket(made);
        ASSERT_EQ(convert_shape_to_selection(second, c.mode, true, false), 1);
        EXPECT_TRUE(shapes().empty()) << "the shape leaves the document";
        EXPECT_EQ(selected_at(15, 15), c.first_kept);
        EXPECT_EQ(selected_at(35, 35), c.second_inner);
        EXPECT_EQ(selected_at(45, 45), c.mode != 2);
        frisket* last = reinterpret_cast<frisket*>(doc_->friskets.prev);
        EXPECT_EQ(last->flags & (frisket_marked | frisket_inverted), frisket_marked | c.flags);
        free_frisket_list(&doc_->friskets);
    }
}

TEST_F(ShapeSelection, AShapeWithAHoleGivesAPathWithItsHole) {
    shape_layer* outer = add_shape(kShapeTypeRectangle, Rect{10, 10, 50, 50});
    shape_layer* hole = create_shape(doc_, nullptr, kShapeTypeRectangle, 4, -1);
    ASSERT_NE(hole, nullptr);
    const Rect inner{20, 20, 40, 40};
    ASSERT_EQ(build_basic_shape_path(hole, &inner, 4, kShapeTypeRectangle), 0);
    list_insert_after(outer->children.prev, reinterpret_cast<list_node*>(hole));
    outer->flags |= shape_flag_even_odd;
    frisket* made = make_frisket_from_shape(outer, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->flags & frisket_winding, 0) << "even-odd";
    EXPECT_EQ(made->cpoint_count, 4);
    ASSERT_EQ(list_count(&made->holes), 1u);
    EXPECT_NE(frisket_orientation(made), frisket_orientation(reinterpret_cast<frisket*>(made->holes.next)))
        << "the hole runs the other way";
    EXPECT_TRUE(frisket_contains_point(15 << 16, 15 << 16, made));
    EXPECT_FALSE(frisket_contains_point(30 << 16, 30 << 16, made)) << "inside the hole";
    free_frisket(made);
    EXPECT_EQ(make_frisket_from_shape(nullptr, false), nullptr);
}

TEST_F(ShapeSelection, APointPickClearsTheSelectionUnlessItTogglesOrKeepsIt) {
    struct Case {
        bool toggle, keep;
        bool still_selected;
    } const cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    shape_layer* s = add_shape(kShapeTypeRectangle, Rect{10, 20, 30, 40});
    const uint8_t kept_toggle = toggle_picks;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toggle) + " " + std::to_string(c.keep));
        shape_points(s)[1].flags |= path_point_selected | path_point_changed;
        begin_point_pick(c.toggle, c.keep);
        EXPECT_EQ(toggle_picks, c.toggle ? 1 : 0);
        EXPECT_EQ((shape_points(s)[1].flags & path_point_selected) != 0, c.still_selected);
        EXPECT_EQ(shape_points(s)[1].flags & path_point_changed, 0u) << "the changed marks are cleared";
    }
    toggle_picks = kept_toggle;
}

} // namespace shape_selection_test
