// Grouping the selected layers and ungrouping groups: tree order, the composite kept pixel for pixel,
// the undo notes of each step, refused memory; selecting and deselecting all rows; default names.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_grouping.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_selection.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

using namespace pictest;

namespace {

constexpr int16_t kSide = 64;

void set_name(picture* l, const std::string& n) {
    l->name[0] = static_cast<unsigned char>(n.size());
    std::copy(n.begin(), n.end(), l->name + 1);
}

// Canvas children, bottom to top: A, B, G (closed) {C, D}, E. The pixel layers overlap with pixels of
// their own colours so that any change of order shows in the composite.
class Grouping : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(kSide, kSide);
        current_canvas = c;
        uint32_t seed = 100;
        for (auto [slot, label] : {std::pair{&A, "A"}, {&B, "B"}, {&C, "C"}, {&D, "D"}, {&E, "E"}}) {
            *slot = make_layer(40, 40, static_cast<int16_t>(seed % 20), static_cast<int16_t>(seed % 13));
            paint(slot_database((*slot)->image_plane), 40, 40, [seed](int x, int y) {
                const uint32_t h = hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
                // Empty or fully covered: blends at full weight are exact, so composites made at
                // different places of the dither ring compare equal.
                return ((h >> 24) < 100 ? 0xFF000000u : 0u) | (h & 0x00FFFFFFu);
            });
            names[*slot] = label;
            seed += 7;
        }
        G = make_group(false);
        names[G] = "G";
        append(c, A);
        append(c, B);
        append(c, G);
        append(G, C);
        append(G, D);
        append(c, E);
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // The tree bottom to top, groups with their children in braces.
    std::string tree(picture* owner = nullptr) {
        list_node* head = layer_children(owner ? owner : c);
        std::string out;
        for (list_node* n = head->next; n != head; n = n->next) {
            picture* l = as_picture(as_layer(n));
            if (!out.empty()) out += ' ';
            out += names.count(l) ? names[l] : "new";
            if (l->kind == picture_kind_group) out += "{" + tree(l) + "}";
        }
        return out;
    }
    std::vector<uint32_t> composite() {
        std::vector<uint32_t> out(static_cast<size_t>(kSide) * kSide);
        reset_composite_cache();
        for (int16_t y = 0; y < kSide; ++y)
            composite_canvas_row(c, y, 0, kSide, out.data() + y * kSide, false);
        return out;
    }
    undo_record* newest() { return reinterpret_cast<undo_record*>(c->undo_list.next); }
    std::vector<std::pair<picture*, picture*>> notes(undo_record* r) {
        std::vector<std::pair<picture*, picture*>> out;
        for (list_node* n = r->layer_moves.next; n != &r->layer_moves; n = n->next) {
            auto* m = reinterpret_cast<layer_move*>(n);
            out.emplace_back(m->layer, m->anchor);
        }
        return out;
    }
    canvas* c = nullptr;
    picture *A, *B, *C, *D, *E, *G;
    std::map<picture*, std::string> names;
};

TEST_F(Grouping, AdjacentLayersGroupInPlaceAndKeepEveryPixel) {
    const auto before = composite();
    B->selected = 1;
    G->selected = 1; // a closed group moves whole
    ASSERT_TRUE(group_selected_layers());
    EXPECT_EQ(tree(), "A new{B G{C D}} E");
    picture* group = c->current_layer;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, picture_kind_group);
    EXPECT_EQ(group->group_open, 0);
    EXPECT_EQ(group->selected, 1);
    EXPECT_EQ(B->selected, 0);
    EXPECT_EQ(G->selected, 0);
    // Named from the resource base (numbered 1 in this document), when the resources are loaded.
    Str255 base{};
    get_indexed_pstring(base, kMessageList, 248);
    unsigned char expected[36] = {};
    make_layer_name(c, base, expected);
    EXPECT_EQ(std::memcmp(group->name, expected, sizeof expected), 0);
    Rect u = B->bounds;
    compute_group_bounds(G);
    for (const Rect& r : {G->bounds}) {
        u.top = std::min(u.top, r.top), u.left = std::min(u.left, r.left);
        u.bottom = std::max(u.bottom, r.bottom), u.right = std::max(u.right, r.right);
    }
    EXPECT_EQ(group->bounds.top, u.top);
    EXPECT_EQ(group->bounds.right, u.right);
    EXPECT_EQ(composite(), before);

    undo_record* r = newest();
    EXPECT_EQ(r->kind, undo_kind_grouped);
    EXPECT_EQ(r->command, kLayerGroupCommand);
    EXPECT_EQ(r->layer, group);
    EXPECT_EQ(r->option_a, 1);
    EXPECT_EQ(r->option_b, 1);
    // Top-most first, each with the entry that was below it.
    EXPECT_EQ(notes(r), (std::vector<std::pair<picture*, picture*>>{{G, B}, {B, A}}));
}

TEST_F(Grouping, SeparatedLayersKeepTheirStackingOrderInTheGroup) {
    // E above A: the group takes E's place and holds A below E.
    A->selected = 1;
    E->selected = 1;
    ASSERT_TRUE(group_selected_layers());
    EXPECT_EQ(tree(), "B G{C D} new{A E}");
    // A selected layer inside a closed group is not a row: it stays where it is.
    c->current_layer->selected = 0;
    C->selected = 1;
    EXPECT_FALSE(group_selected_layers());
    EXPECT_EQ(tree(), "B G{C D} new{A E}");
}

TEST_F(Grouping, WithUndoSuspendedAnOlderStepGetsNoNotes) {
    const Rect r{0, 0, 4, 4};
    begin_undo_rect(c, &r, 12);
    undo_record* older = newest();
    c->undo_suspended = 1;
    B->selected = 1;
    ASSERT_TRUE(group_selected_layers());
    c->undo_suspended = 0;
    EXPECT_EQ(tree(), "A new{B} G{C D} E");
    EXPECT_EQ(newest(), older);
    EXPECT_TRUE(notes(older).empty());
    EXPECT_EQ(older->layer, nullptr);
}

TEST_F(Grouping, NothingSelectedOrNoDocumentGroupsNothing) {
    EXPECT_FALSE(group_selected_layers());
    B->selected = 1;
    current_canvas = nullptr;
    EXPECT_FALSE(group_selected_layers());
    current_canvas = c;
    set_memory_fail_countdown(1); // the group record
    EXPECT_FALSE(group_selected_layers());
    set_memory_fail_countdown(0);
    EXPECT_EQ(tree(), "A B G{C D} E");
}

TEST_F(Grouping, UngroupPutsTheChildrenWhereTheGroupWas) {
    const auto before = composite();
    take_pending_canvas_redraw(c);
    ungroup_layer(G);
    // The group's area is marked for redraw.
    const Rect redraw = take_pending_canvas_redraw(c);
    compute_group_bounds(G);
    for (picture* l : {C, D}) {
        EXPECT_LE(redraw.top, std::max<int16_t>(l->bounds.top, 0));
        EXPECT_LE(redraw.left, std::max<int16_t>(l->bounds.left, 0));
        EXPECT_GE(redraw.bottom, std::min<int16_t>(l->bounds.bottom, kSide));
        EXPECT_GE(redraw.right, std::min<int16_t>(l->bounds.right, kSide));
    }
    EXPECT_EQ(tree(), "A B C D E");
    EXPECT_EQ(composite(), before);
    EXPECT_EQ(c->current_layer, D); // each child is made current in turn
    EXPECT_EQ(C->selected, 1);
    EXPECT_TRUE(list_is_empty(layer_children(G)));
    undo_record* r = newest();
    EXPECT_EQ(r->kind, undo_kind_ungrouped);
    EXPECT_EQ(r->command, kLayerGroupCommand);
    EXPECT_EQ(r->layer, G);
    EXPECT_EQ(r->other_layer, B);
    EXPECT_EQ(r->option_a, 0);
    EXPECT_EQ(r->option_b, 1);
    picture* head = as_picture(as_layer(layer_children(G)));
    EXPECT_EQ(notes(r), (std::vector<std::pair<picture*, picture*>>{{C, head}, {D, C}}));
}

TEST_F(Grouping, UngroupWithoutMemoryForItsNotesChangesNothing) {
    set_memory_fail_countdown(2); // the second child's note
    ungroup_layer(G);
    set_memory_fail_countdown(0);
    EXPECT_EQ(tree(), "A B G{C D} E");
    EXPECT_TRUE(list_is_empty(&c->undo_list));
    ungroup_layer(A); // not a group
    EXPECT_EQ(tree(), "A B G{C D} E");
}

TEST_F(Grouping, UngroupingTheCurrentEmptyGroupMakesTheCanvasCurrent) {
    picture* empty = make_group(true);
    append(c, empty);
    set_current_layer(c, empty);
    c->undo_suspended = 1; // no step holds the group: it is freed at once
    ungroup_layer(empty);
    c->undo_suspended = 0;
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_EQ(tree(), "A B G{C D} E");
}

TEST_F(Grouping, GroupThenUngroupGivesTheOriginalTreeAndPixels) {
    const auto before = composite();
    B->selected = 1;
    G->selected = 1;
    ASSERT_TRUE(group_selected_layers());
    picture* outer = c->current_layer;
    names[outer] = "N";
    ungroup_selected_layers();
    EXPECT_EQ(tree(), "A B G{C D} E");
    EXPECT_EQ(composite(), before);
    // Ungrouping the selected groups also opens the inner one when it is selected.
    G->selected = 1;
    ungroup_selected_layers();
    EXPECT_EQ(tree(), "A B C D E");
    EXPECT_EQ(composite(), before);
}

TEST_F(Grouping, SelectAllTakesRowsAndDeselectReachesIntoClosedGroups) {
    take_pending_canvas_redraw(c);
    select_all_layers();
    EXPECT_LT(take_pending_canvas_redraw(c).top, kSide); // the newly selected rows' areas
    select_all_layers();
    const Rect again = take_pending_canvas_redraw(c);
    EXPECT_GE(again.top, again.bottom); // no row newly selected
    for (picture* l : {A, B, G, E})
        EXPECT_EQ(l->selected, 1) << names[l];
    for (picture* l : {C, D})
        EXPECT_EQ(l->selected, 0) << names[l];
    EXPECT_EQ(c->current_layer, E);
    C->selected = 1;
    deselect_all_layer_rows(c);
    for (picture* l : {A, B, C, D, E, G})
        EXPECT_EQ(l->selected, 0) << names[l];
    EXPECT_EQ(current_canvas, c);
}

TEST_F(Grouping, SelectionQueriesOnTheCurrentCanvas) {
    struct row {
        const char* name;
        std::vector<picture*> selected;
        bool top_group, several, with_group;
    } rows[] = {
        {"none", {}, false, false, false},
        {"one layer", {A}, false, false, false},
        {"two layers", {A, E}, false, true, false},
        {"the group alone", {G}, true, false, true},
        {"inside the closed group only", {C, D}, false, false, false},
        {"group and a layer", {G, B}, true, true, true},
    };
    for (const auto& r : rows) {
        for (picture* l : {A, B, C, D, E, G})
            l->selected = 0;
        for (picture* l : r.selected)
            l->selected = 1;
        EXPECT_EQ(selection_has_top_level_group(), r.top_group) << r.name;
        EXPECT_EQ(several_layers_selected(), r.several) << r.name;
        EXPECT_EQ(selected_layers_include_group(), r.with_group) << r.name;
    }
}

TEST(LayerNames, NumberOnePastTheLargestOfTheSamePattern) {
    canvas_holder h(make_canvas(8, 8));
    const char* existing[] = {"Group 4", "Group 12x", "Group x", "Layer 40", "Group -3", "Group 2"};
    for (const char* n : existing) {
        picture* l = make_layer(2, 2, 0, 0);
        set_name(l, n);
        append(h.c, l);
    }
    struct row {
        const char* base;
        bool with_canvas;
        const char* expected; // null: nothing written
    } rows[] = {
        {"Group %d", true, "Group 13"},    {"Layer %d", true, "Layer 41"}, {"%d Group", true, "1 Group"},
        {"Shape %d", true, "Shape 1"},     {"Group", true, nullptr},       {"Group %d", false, "Group 1"},
        {"Group 12%d", true, "Group 121"},
    };
    for (const auto& r : rows) {
        unsigned char base[64] = {static_cast<unsigned char>(std::strlen(r.base))};
        std::memcpy(base + 1, r.base, base[0]);
        unsigned char out[36] = {3, 'o', 'l', 'd'};
        make_layer_name(r.with_canvas ? h.c : nullptr, base, out);
        EXPECT_EQ(pstring_text(out), r.expected ? r.expected : "old")
            << r.base;
    }
}

} // namespace

namespace {

// A chain of nested groups with one pixel layer at its bottom: grouping may not push any layer below the
// sixteenth level, where the walk, and so compositing, would no longer reach it.
class GroupingDepth : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(32, 32);
        current_canvas = c;
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // groups nested groups, the outermost on the document's list, all open unless the outermost is
    // closed; the leaf at level `groups`. Returns the outermost group.
    picture* chain(int groups, bool outer_open) {
        layer_header* parent = c;
        picture* outer = nullptr;
        for (int i = 0; i < groups; ++i) {
            picture* g = make_group(i == 0 ? outer_open : true);
            append(parent, g);
            if (i == 0) outer = g;
            parent = g;
        }
        leaf = make_layer(8, 8, 0, 0);
        append(parent, leaf);
        return outer;
    }
    canvas* c = nullptr;
    picture* leaf = nullptr;
};

TEST_F(GroupingDepth, GroupingThatWouldNestPastTheWalksLevelsIsRefused) {
    struct row {
        const char* name;
        int groups;
        bool select_outer;
        bool grouped;
    } rows[] = {
        {"leaf at level 13", 13, false, true},
        {"leaf at level 14 goes to 15", 14, false, true},
        {"leaf at level 15 would go to 16", 15, false, false},
        {"closed chain of 14 levels below the top", 14, true, true},
        {"closed chain of 15 levels below the top", 15, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        picture* outer = chain(r.groups, !r.select_outer);
        picture* selected = r.select_outer ? outer : leaf;
        selected->selected = 1;
        set_current_layer(c, selected);
        list_node* parent_before = as_node(static_cast<layer_header*>(selected))->prev;
        EXPECT_EQ(group_selected_layers(), r.grouped);
        if (!r.grouped) {
            EXPECT_EQ(as_node(static_cast<layer_header*>(selected))->prev, parent_before) << "nothing moved";
            EXPECT_EQ(selected->selected, 1);
            EXPECT_EQ(newest_undo_record(), nullptr);
        }
        // Every pixel layer is still reached by the walk.
        int reached = 0;
        for_each_layer_start(&c->children, 0);
        for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk())
            reached += l == leaf;
        EXPECT_EQ(reached, 1);
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        c = make_canvas(32, 32);
        current_canvas = c;
    }
}

} // namespace
