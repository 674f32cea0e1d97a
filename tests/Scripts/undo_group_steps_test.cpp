// Undo and redo of grouping and ungrouping made by the grouping commands themselves: the layer tree and
// every pixel of the composite go back and forth exactly, and a step released in either state frees the
// group it holds outside the tree (a sanitizer run sees a leak or a double free).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_grouping.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

constexpr int16_t kSide = 64;

// Bottom to top: A, B, G (closed) {C, D}, E. Opaque layers of their own colours overlap at staggered
// places, so that any change of order shows in the composite.
class UndoGroupSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        doc = std::make_unique<document>(make_document(kSide, kSide));
        c = doc->c;
        int16_t at = 0;
        for (auto [slot, label] : {std::pair{&A, "A"}, {&B, "B"}, {&C, "C"}, {&D, "D"}, {&E, "E"}}) {
            picture* l = new_picture(30, 30, 0xff000000u);
            l->kind = picture_kind_pixel;
            l->opacity = 0xFFFF;
            l->transparency_on = 1;
            l->origin_h = at;
            l->origin_v = static_cast<int16_t>(at / 2);
            l->bounds = Rect{l->origin_v, l->origin_h, static_cast<int16_t>(l->origin_v + 30),
                             static_cast<int16_t>(l->origin_h + 30)};
            fill_rect(slot_database(l->image_plane), Rect{0, 0, 30, 30}, 0x00102030u * (at / 8 + 1));
            *slot = l;
            names[l] = label;
            at = static_cast<int16_t>(at + 8);
        }
        G = new_layer_group();
        names[G] = "G";
        for (picture* l : {A, B, G, E})
            list_insert_after(c->children.prev, node(l));
        for (picture* l : {C, D})
            list_insert_after(layer_children(G)->prev, node(l));
        compute_group_bounds(G);
    }
    void TearDown() override {
        doc.reset();
        g_current_layer = nullptr;
        set_alerts_silenced(false);
    }
    static list_node* node(picture* p) { return as_node(static_cast<layer_header*>(p)); }
    // The tree bottom to top, groups with their children in braces; "new" for a group the test did not
    // make.
    std::string tree(list_node* head = nullptr) {
        if (head == nullptr) head = &c->children;
        std::string out;
        for (list_node* n = head->next; n != head; n = n->next) {
            picture* l = as_picture(as_layer(n));
            if (!out.empty()) out += ' ';
            out += names.count(l) ? names[l] : "new";
            if (l->kind == picture_kind_group) out += "{" + tree(layer_children(l)) + "}";
        }
        return out;
    }
    std::vector<uint32_t> composite() {
        std::vector<uint32_t> out(static_cast<size_t>(kSide) * kSide);
        reset_composite_cache();
        for (int16_t y = 0; y < kSide; ++y)
            composite_canvas_row(c, y, 0, kSide, out.data() + static_cast<size_t>(y) * kSide, false);
        return out;
    }
    static bool in_tree(list_node* head, picture* layer) {
        for (list_node* n = head->next; n != head; n = n->next) {
            picture* l = as_picture(as_layer(n));
            list_node* below = layer_children(l);
            if (l == layer || (below != nullptr && below->next != nullptr && in_tree(below, layer)))
                return true;
        }
        return false;
    }
    // Ungroups G, undoes that when asked, then lets a new step evict the ungroup step at depth 1.
    void release_ungroup_step(bool undone) {
        ungroup_layer(G);
        EXPECT_EQ(tree(), "A B C D E");
        if (undone) {
            perform_undo(false);
            EXPECT_EQ(tree(), "A B G{C D} E");
            EXPECT_FALSE(C->selected || D->selected);
        }
        set_undo_depth(1);
        ASSERT_TRUE(begin_undo_record(c, undo_kind_layer_opacity, 98, false));
        EXPECT_EQ(tree(), undone ? "A B G{C D} E" : "A B C D E");
        EXPECT_TRUE(list_is_empty(&c->redo_list));
    }
    std::string selected() {
        std::string out;
        for (picture* l : {A, B, C, D, E, G})
            if (l->selected) out += names[l];
        return out;
    }

    std::unique_ptr<document> doc;
    canvas* c = nullptr;
    picture *A, *B, *C, *D, *E, *G;
    std::map<picture*, std::string> names;
};

// Each row: what is done, the tree afterwards and the layers selected afterwards.
struct stage {
    const char* action;
    const char* tree;
    const char* selected;
};

TEST_F(UndoGroupSteps, GroupAndUngroupGoBackAndForth) {
    const auto pixels = composite();
    // B and the closed group G are grouped; then the group G is ungrouped, which keeps the new group.
    B->selected = 1;
    G->selected = 1;
    ASSERT_TRUE(group_selected_layers());
    ungroup_layer(G);
    const stage stages[] = {
        {"undo ungroup", "A new{B G{C D}} E", ""}, {"undo group", "A B G{C D} E", "BG"},
        {"redo group", "A new{B G{C D}} E", ""},   {"redo ungroup", "A new{B C D} E", "CD"},
        {"undo ungroup", "A new{B G{C D}} E", ""}, {"undo group", "A B G{C D} E", "BG"},
    };
    EXPECT_EQ(tree(), "A new{B C D} E");
    for (const stage& s : stages) {
        SCOPED_TRACE(s.action);
        if (std::string(s.action).rfind("undo", 0) == 0)
            perform_undo(false);
        else
            perform_redo();
        EXPECT_EQ(tree(), s.tree);
        EXPECT_EQ(selected(), s.selected);
        EXPECT_EQ(composite(), pixels);
        // A group taken out of the tree is never left current.
        EXPECT_TRUE(c->current_layer == nullptr || in_tree(&c->children, c->current_layer));
    }
}

// A step released in each of its two states: the group it holds outside the tree is freed with it, a
// group back in the tree is left to the document.
TEST_F(UndoGroupSteps, ReleasedUngroupStepFreesItsGroup) {
    release_ungroup_step(false);
}

TEST_F(UndoGroupSteps, ReleasedUndoneUngroupStepLeavesTheGroup) {
    release_ungroup_step(true);
}

TEST_F(UndoGroupSteps, UndoneGroupingIsFreedWithItsStep) {
    C->selected = 0;
    A->selected = 1;
    E->selected = 1;
    ASSERT_TRUE(group_selected_layers());
    EXPECT_EQ(tree(), "B G{C D} new{A E}");
    perform_undo(false);
    EXPECT_EQ(tree(), "A B G{C D} E");
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_EQ(selected(), "AE");
    // A new step drops the redo list that holds the group outside the tree.
    ASSERT_TRUE(begin_undo_record(c, undo_kind_layer_opacity, 98, false));
    EXPECT_TRUE(list_is_empty(&c->redo_list));
}

} // namespace
