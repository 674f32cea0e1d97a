// Notes of layer-structure changes inside a kind-30 step: replay backward undoes the command and
// forward redoes it, the notes turning into their inverses; a removed layer goes with its step.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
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

// A command's step of plane notes alone is redrawn over the tiles it exchanged, on the canvas (the
// layer's origin added); with any other note the area the caller set stays, the whole document.
TEST_F(UndoSubSteps, LayerPlanesAloneNarrowTheRedrawToTheirTiles) {
    for (bool with_layer_note : {false, true}) {
        SCOPED_TRACE(with_layer_note ? "with a layer added" : "planes alone");
        document d(make_document(600, 600));
        picture* layer = add_layer(d.c, 480, 480);
        layer->origin_h = 40;
        layer->origin_v = 30;
        begin_command_undo(61);
        undo_record* rec = newest(d.c);
        layer_plane_request request{layer, Rect{10, 250, 100, 300}, 0, 1, 1, 0, 0};
        ASSERT_EQ(undo_save_layer_planes(&request), 1);
        fill_rect(slot_database(layer->image_plane), Rect{10, 250, 100, 300}, 0x00ABCDEF);
        picture* added = nullptr;
        if (with_layer_note) {
            added = new_picture(10, 10, 0);
            list_insert_after(node(layer), node(added));
            undo_note_layer_added(added, nullptr);
        }
        commit_undo_record();
        const Rect whole{0, 0, 600, 600};
        for (replay_direction direction : {replay_direction::backward, replay_direction::forward}) {
            changed_area = whole;
            replay_steps(rec, direction);
            if (with_layer_note) {
                EXPECT_EQ(std::memcmp(&changed_area, &whole, sizeof whole), 0);
                continue;
            }
            // The one tile the rectangle touches, moved by the origin.
            const Rect tile{30, int16_t(240 + 40), int16_t(240 + 30), int16_t(480 + 40)};
            EXPECT_EQ(std::memcmp(&changed_area, &tile, sizeof tile), 0)
                << changed_area.top << " " << changed_area.left << " " << changed_area.bottom << " "
                << changed_area.right;
        }
    }
}

// A command that gives a layer databases of another size saves them whole with the size: undo puts the
// old database, size, content offset, origin and bounds back and the enclosing group's bounds follow;
// redo brings the new ones. The step frees whichever database it holds when released.
TEST_F(UndoSubSteps, LayerPlanesWithSizeExchangeWholeDatabases) {
    for (bool undone_at_release : {false, true}) {
        SCOPED_TRACE(undone_at_release ? "released after undo" : "released as made");
        document d(make_document(100, 100));
        picture* group = new_layer_group();
        list_insert_after(d.c->children.prev, node(group));
        picture* layer = new_picture(300, 260, 0xff000000u);
        layer->kind = picture_kind_pixel;
        list_insert_after(layer_children(group), node(layer));
        IPictureDatabase* old_db = slot_database(layer->image_plane);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 260; x += 20)
                fill_rect(old_db, Rect{int16_t(y), int16_t(x), int16_t(y + 1), int16_t(x + 20)},
                          pattern(x, y, 5));
        layer->content_h = 2;
        layer->content_v = 1;
        layer->origin_h = 5;
        layer->origin_v = 6;
        layer->bounds = Rect{6, 5, 306, 265};
        compute_group_bounds(group);
        const Rect group_before = group->bounds;
        const auto pixels_before = read_plane(old_db, 260, 300);

        begin_command_undo(79);
        undo_record* rec = newest(d.c);
        layer_plane_request request{layer, Rect{0, 0, 300, 260}, 1, 1, 0, 0, 0};
        ASSERT_EQ(undo_save_layer_planes(&request), 1);
        ASSERT_EQ(list_count(&rec->steps), 1u);
        // The command: every tile of the old database reaches the note before the database goes, then a
        // larger database of one colour takes its place.
        IPictureDatabase* note_db = slot_database(reinterpret_cast<undo_step*>(rec->steps.next)->image);
        ASSERT_NE(note_db, nullptr);
        for (int16_t row = 0; row * kRipTileSide < 300; ++row)
            for (int16_t column = 0; column * kRipTileSide < 260; ++column)
                ASSERT_EQ(save_tile_for_undo(old_db, column, row, true, note_db), 0);
        commit_undo_record();
        picture_database grown{};
        ASSERT_TRUE(make_plane_slot(grown, layer, 500, 490, 0x00445566u, tdt_pixels, 0.0, 0.0));
        dispose_database_ref(layer->image_plane);
        layer->image_plane = grown;
        layer->height = 500;
        layer->width = 490;
        layer->content_h = 0;
        layer->content_v = 0;
        layer->origin_h = -20;
        layer->origin_v = -30;
        layer->bounds = Rect{-30, -20, 470, 470};
        compute_group_bounds(group);
        const Rect group_after = group->bounds;
        const std::vector<uint32_t> pixels_after(size_t(500) * 490, 0x00445566u);

        struct expected {
            int16_t height, width, content_h, content_v, origin_h, origin_v;
            Rect bounds, group_bounds;
            const std::vector<uint32_t>* pixels;
        };
        const expected before{300, 260, 2, 1, 5, 6, Rect{6, 5, 306, 265}, group_before, &pixels_before};
        const expected after{500, 490, 0, 0, -20, -30, Rect{-30, -20, 470, 470}, group_after, &pixels_after};
        auto check = [&](const expected& e) {
            EXPECT_EQ(layer->height, e.height);
            EXPECT_EQ(layer->width, e.width);
            EXPECT_EQ(layer->content_h, e.content_h);
            EXPECT_EQ(layer->content_v, e.content_v);
            EXPECT_EQ(layer->origin_h, e.origin_h);
            EXPECT_EQ(layer->origin_v, e.origin_v);
            EXPECT_EQ(std::memcmp(&layer->bounds, &e.bounds, sizeof(Rect)), 0);
            EXPECT_EQ(std::memcmp(&group->bounds, &e.group_bounds, sizeof(Rect)), 0);
            EXPECT_EQ(layer->image_plane.owner, layer);
            ASSERT_NE(slot_database(layer->image_plane), nullptr);
            EXPECT_EQ(read_plane(slot_database(layer->image_plane), e.width, e.height), *e.pixels);
        };
        replay_steps(rec, replay_direction::backward);
        check(before);
        replay_steps(rec, replay_direction::forward);
        check(after);
        if (undone_at_release) {
            replay_steps(rec, replay_direction::backward);
            check(before);
        }
    }
}

// Without memory for the copy the note stays but replays as nothing: the layer keeps its database and
// the size that goes with it.
TEST_F(UndoSubSteps, LayerPlanesWithSizeButNoCopyReplayAsNothing) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 40, 30);
    begin_command_undo(79);
    undo_record* rec = newest(d.c);
    const int32_t failures = undo_failures;
    layer_plane_request request{layer, Rect{0, 0, 40, 30}, 1, 1, 0, 0, 0};
    set_memory_fail_countdown(2); // the copy's block, after the note itself
    EXPECT_EQ(undo_save_layer_planes(&request), 1);
    set_memory_fail_countdown(0);
    ASSERT_EQ(list_count(&rec->steps), 1u);
    EXPECT_EQ(undo_failures, failures + 1);
    IPictureDatabase* db = slot_database(layer->image_plane);
    replay_steps(rec, replay_direction::backward);
    EXPECT_EQ(slot_database(layer->image_plane), db);
    EXPECT_EQ(layer->height, 40);
    EXPECT_EQ(layer->width, 30);
}

// A moved layer goes back by the offset and forward again; a changed transform state is exchanged.
TEST_F(UndoSubSteps, OffsetAndTransformStateBothWays) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 20, 20);
    layer->transform[0] = 1 << 16;
    layer->retain_mask = 1;
    layer->transform_marker = 7;
    begin_command_undo(183);
    undo_record* rec = newest(d.c);
    undo_save_layer_transform(layer);
    layer->transform[0] = 3 << 16;
    layer->transform[11] = 5;
    layer->retain_mask = 2;
    layer->transform_marker = -4;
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
    EXPECT_EQ(layer->retain_mask, 1);
    EXPECT_EQ(layer->transform_marker, 7);
    replay_steps(rec, replay_direction::forward);
    EXPECT_EQ(layer->origin_h, h);
    EXPECT_EQ(layer->origin_v, v);
    EXPECT_EQ(layer->bounds.top, moved.top);
    EXPECT_EQ(layer->transform[0], 3 << 16);
    EXPECT_EQ(layer->transform[11], 5);
    EXPECT_EQ(layer->transform_marker, -4);
}

} // namespace
