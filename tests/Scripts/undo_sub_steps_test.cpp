// Notes of layer-structure changes inside a kind-30 step: replay backward undoes the command and
// forward redoes it, the notes turning into their inverses; a removed layer goes with its step.
#include <gtest/gtest.h>

#include <vector>

#include "AppShell/app_globals.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

class UndoSubSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
    }

    static std::vector<picture*> order(canvas* c) {
        std::vector<picture*> out;
        for (list_node* n = c->children.next; n != &c->children; n = n->next)
            out.push_back(as_picture(as_layer(n)));
        return out;
    }
    static undo_record* newest(canvas* c) { return reinterpret_cast<undo_record*>(c->undo_list.next); }
    static list_node* node(picture* p) { return as_node(static_cast<layer_header*>(p)); }
};

// A command that adds a layer, removes another and moves a third.
TEST_F(UndoSubSteps, BackwardUndoesForwardRedoes) {
    for (bool undone_at_release : {false, true}) {
        SCOPED_TRACE(undone_at_release ? "released after undo" : "released as made");
        document d(make_document(100, 100));
        picture* a = add_layer(d.c, 10, 10);
        picture* b = add_layer(d.c, 10, 10);
        picture* c = add_layer(d.c, 10, 10);
        const std::vector<picture*> original = order(d.c);
        ASSERT_EQ(begin_command_undo(60), d.c);
        picture* added = new_picture(10, 10, 0);
        list_insert_after(node(c), node(added));
        undo_note_layer_added(added, nullptr);
        undo_note_layer_removed(b, nullptr);
        undo_note_layer_moved(a);
        list_remove(node(a));
        list_insert_after(d.c->children.prev, node(a));
        const std::vector<picture*> after = order(d.c);
        EXPECT_EQ(after, (std::vector<picture*>{c, added, a}));

        undo_record* rec = newest(d.c);
        replay_steps(rec, replay_direction::backward);
        EXPECT_EQ(order(d.c), original);
        if (!undone_at_release) {
            replay_steps(rec, replay_direction::forward);
            EXPECT_EQ(order(d.c), after);
        }
        // Releasing disposes only the layer that is out of the document at that moment: b after the
        // command, the added layer after the undo. A sanitizer run catches a leak or a double dispose.
        unlink_undo_record(rec);
        free_undo_record(rec);
        EXPECT_EQ(order(d.c), undone_at_release ? original : after);
    }
}

TEST_F(UndoSubSteps, FindTopLayerOf) {
    document d(make_document(100, 100));
    picture* plain = add_layer(d.c, 10, 10);
    picture* group = new_layer_group();
    list_insert_after(d.c->children.prev, node(group));
    picture* inner = new_layer_group();
    list_insert_after(layer_children(group), node(inner));
    picture* deep = new_picture(10, 10, 0);
    list_insert_after(layer_children(inner), node(deep));
    picture* loose = new_picture(10, 10, 0);
    struct row {
        picture* layer;
        picture* top;
    } rows[] = {{plain, nullptr}, {group, nullptr}, {inner, group}, {deep, group}, {loose, nullptr}};
    for (const auto& r : rows)
        EXPECT_EQ(find_top_layer_of(d.c, r.layer), r.top);
    dispose_layer(loose);
}

TEST_F(UndoSubSteps, LayerPlanesExchangeBothWays) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 480, 480);
    IPictureDatabase* live = slot_database(layer->image_plane);
    const auto before = read_plane(live, 480, 480);
    begin_command_undo(61);
    undo_record* rec = newest(d.c);

    layer_plane_request empty{layer, Rect{500, 0, 600, 100}, 0, 1, 1, 0, 0};
    EXPECT_EQ(undo_save_layer_planes(&empty), 1);
    EXPECT_TRUE(list_is_empty(&rec->steps));

    layer_plane_request request{layer, Rect{-5, -5, 100, 300}, 0, 1, 1, 0, 0};
    EXPECT_EQ(undo_save_layer_planes(&request), 1);
    ASSERT_EQ(list_count(&rec->steps), 1u);
    fill_rect(live, Rect{0, 0, 100, 300}, 0x00ABCDEF);
    const auto changed = read_plane(live, 480, 480);
    commit_undo_record();

    replay_steps(rec, replay_direction::backward);
    EXPECT_EQ(read_plane(slot_database(layer->image_plane), 480, 480), before);
    replay_steps(rec, replay_direction::forward);
    EXPECT_EQ(read_plane(slot_database(layer->image_plane), 480, 480), changed);
}

// A moved layer goes back by the offset and forward again; a changed transform state is exchanged.
TEST_F(UndoSubSteps, OffsetAndTransformStateBothWays) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 20, 20);
    layer->transform[0] = 1 << 16;
    layer->transform_setting_byte = 1;
    layer->transform_setting_1 = 7;
    begin_command_undo(183);
    undo_record* rec = newest(d.c);
    undo_note_transform_state(layer);
    layer->transform[0] = 3 << 16;
    layer->transform[11] = 5;
    layer->transform_setting_byte = 2;
    layer->transform_setting_1 = -4;
    offset_layer_tree(layer, 12, -5);
    undo_note_layer_offset(layer, 12, -5);
    const int16_t h = layer->origin_h, v = layer->origin_v;
    const Rect moved = layer->bounds;

    replay_steps(rec, replay_direction::backward);
    EXPECT_EQ(layer->origin_h, h - 12);
    EXPECT_EQ(layer->origin_v, v + 5);
    EXPECT_EQ(layer->bounds.left, moved.left - 12);
    EXPECT_EQ(layer->transform[0], 1 << 16);
    EXPECT_EQ(layer->transform[11], 0);
    EXPECT_EQ(layer->transform_setting_byte, 1);
    EXPECT_EQ(layer->transform_setting_1, 7);
    replay_steps(rec, replay_direction::forward);
    EXPECT_EQ(layer->origin_h, h);
    EXPECT_EQ(layer->origin_v, v);
    EXPECT_EQ(layer->bounds.top, moved.top);
    EXPECT_EQ(layer->transform[0], 3 << 16);
    EXPECT_EQ(layer->transform[11], 5);
    EXPECT_EQ(layer->transform_setting_1, -4);
}

} // namespace
