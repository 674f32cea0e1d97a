// The layer selection as a text and its "item_selection_path" command: selected layers are listed by
// position with "#" after the current one and "*" for the layers listed only for what they hold; nothing
// selected is two "~"; reading it back selects the same layers, makes the same layer current and, with
// all_cpts, selects every point of the selected shapes; the command's texts compile, print, compile back
// and play, recording themselves again; damaged texts are refused with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_selection_model.h"
#include "Selections/layer_context_choices.h"
#include "Shapes/point_selection_text.h"
#include "Base/ring_list.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace item_selection_test {

class ItemSelectionPath : public script_canvas_test {
  protected:
    ItemSelectionPath() : script_canvas_test("item_selection", 120, 160) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{int16_t(10 + 20 * i), 10, int16_t(20 + 20 * i), 40}, 0));
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            shapes_.push_back(as_shape(as_layer(n)));
    }
    // Selects the layers given by position, the last of them current (none: the document).
    void select(const std::vector<int>& which) {
        deselect_all_layers(doc_, false);
        set_current_layer(doc_, nullptr);
        for (int i : which)
            shapes_[size_t(i)]->selected = 1;
        if (!which.empty()) set_current_layer(doc_, as_picture(shapes_[size_t(which.back())]));
    }
    std::vector<int> selected() const {
        std::vector<int> out;
        for (size_t i = 0; i < shapes_.size(); ++i)
            if (shapes_[i]->selected) out.push_back(int(i));
        return out;
    }
    int current() const {
        for (size_t i = 0; i < shapes_.size(); ++i)
            if (doc_->current_layer == as_picture(shapes_[i])) return int(i);
        return -1;
    }
    std::vector<shape_layer*> shapes_;
};

TEST_F(ItemSelectionPath, TextsOfTheLayerSelectionReadBackToTheSameSelection) {
    struct row {
        std::vector<int> chosen;
        const char* text;
    } const rows[] = {
        {{}, "~~"},
        {{0}, "(0#)~~"},
        {{2}, "(2#)~~"},
        {{0, 2}, "(0,2#)~~"},
        {{2, 1, 0}, "(0#,1,2)~~"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        select(r.chosen);
        const std::vector<int> want = selected();
        const int want_current = current();
        const std::string text = layer_selection_text(doc_);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(text.size() % 2, 0u) << "always of even length";
        select({1});
        ASSERT_TRUE(apply_item_selection_path(text, false));
        EXPECT_EQ(selected(), want);
        EXPECT_EQ(current(), want_current);
    }
    // With all_cpts every point of a selected shape is selected too.
    select({});
    ASSERT_TRUE(apply_item_selection_path("(1#)~", true));
    EXPECT_TRUE(all_points_selected(shapes_[1]));
    EXPECT_FALSE(shape_has_selected_point(shapes_[0]));
    // A blank may follow a comma.
    ASSERT_TRUE(apply_item_selection_path("(0, 2#)~", false));
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));

    struct bad {
        const char* text;
    } const damaged[] = {{"(7)~~"}, {"(0x)~~"}, {"(0"}, {"(0)"}, {"(-)~~"}};
    for (const bad& b : damaged) {
        SCOPED_TRACE(b.text);
        EXPECT_FALSE(apply_item_selection_path(b.text, false));
    }
}

TEST_F(ItemSelectionPath, TheCommandCompilesPrintsCompilesBackAndPlays) {
    auto token = [](uint16_t flag, const std::string& text) {
        const uint32_t n = uint32_t(text.size()), length = 12 + n;
        std::vector<uint8_t> b{0, 218, uint8_t(flag >> 8), uint8_t(flag), uint8_t(length >> 24), uint8_t(length >> 16),
                               uint8_t(length >> 8), uint8_t(length), uint8_t(n >> 24), uint8_t(n >> 16),
                               uint8_t(n >> 8), uint8_t(n)};
        b.insert(b.end(), text.begin(), text.end());
        return b;
    };
    stored_scripts::expect_text_round_trip("item_selection_path size 8\n  string_data  (0, 2#)~~\n",
                                           token(0, "(0,2#)~~"),
                                           "item_selection_path size 8\n  string_data  (0,2#)~~\n");
    stored_scripts::expect_text_round_trip("item_selection_path all_cpts size 4\n  string_data  (1)~\n",
                                           token(1, "(1)~"),
                                           "item_selection_path all_cpts size 4\n  string_data  (1)~\n");
    stored_scripts::expect_text_round_trip("item_selection_path size 4\n", {}, "");

    select({0, 2});
    const std::string text = layer_selection_text(doc_);
    select({});
    const int16_t id = scripts_.compile("item_selection_path all_cpts size " + std::to_string(text.size()) +
                                        "\n  string_data  " + text + "\n");
    ASSERT_GE(id, 0);
    const int16_t recorded = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(all_points_selected(shapes_[0]));
    EXPECT_EQ(scripts_.bytes_of(recorded), token(1, text)) << "recorded again with its flag";
}

// Point locators name a shape by its positions, layer levels with "/" and child shapes with ":", and two
// numbers; they read back to the same shape and numbers, and texts that name nothing or are damaged are
// refused.
TEST_F(ItemSelectionPath, PointLocatorsNameAShapeAndReadBackToIt) {
    shape_layer* child = create_shape(doc_, nullptr, kShapeTypeRectangle, 4, -1);
    ASSERT_NE(child, nullptr);
    const Rect box{12, 12, 18, 18};
    ASSERT_EQ(build_basic_shape_path(child, &box, 4, kShapeTypeRectangle), 0);
    shape_layer* second_child = create_shape(doc_, nullptr, kShapeTypeRectangle, 4, -1);
    ASSERT_NE(second_child, nullptr);
    list_insert_after(shapes_[1]->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(child)));
    list_insert_after(shapes_[1]->children.prev,
                      reinterpret_cast<list_node*>(static_cast<layer_header*>(second_child)));
    struct row {
        shape_layer* shape;
        int16_t first, second;
        const char* text;
    } const rows[] = {
        {shapes_[0], 3, 2, "/0;3.2~~"},
        {shapes_[2], 0, 3, "/2;0.3~~"},
        {child, 1, 2, "/1:0;1.2~~"},
        {second_child, 12, 3, "/1:1;12.3~"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::string text = make_shape_point_locator(doc_, r.shape, r.first, r.second);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(text.size() % 2, 0u);
        shape_layer* found = nullptr;
        int16_t a = 0, b = 0;
        ASSERT_TRUE(parse_shape_point_locator(doc_, text, &found, &a, &b));
        EXPECT_EQ(found, r.shape);
        EXPECT_EQ(a, r.first);
        EXPECT_EQ(b, r.second);
    }
    shape_layer* stray = create_shape(doc_, nullptr, kShapeTypeRectangle, 4, -1);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(make_shape_point_locator(doc_, stray, 0, 2), "") << "a shape not in the document";
    free_shape_layer(stray);
    for (const char* bad : {"/7;0.2~~", "/0:0;0.2~~", "/0;0.2", "/0;x.2~~", "/0/1;0.2~~", ";0.2~~", "/1:5;0.2~~"}) {
        SCOPED_TRACE(bad);
        shape_layer* found = shapes_[0];
        int16_t a = 0, b = 0;
        EXPECT_FALSE(parse_shape_point_locator(doc_, bad, &found, &a, &b));
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(a, -1);
        EXPECT_EQ(b, -1);
    }
    // The handle a locator names is checked against the shape's points and its two handles.
    EXPECT_TRUE(locator_names_handle(shapes_[0], 3, 2));
    EXPECT_FALSE(locator_names_handle(shapes_[0], 4, 2)) << "past the last point";
    EXPECT_FALSE(locator_names_handle(shapes_[0], -1, 3));
    EXPECT_FALSE(locator_names_handle(shapes_[0], 0, 1)) << "not a handle";
}

} // namespace item_selection_test
