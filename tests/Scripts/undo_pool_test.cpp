// The undo record pool: the shared depth of five records, eviction of the oldest step by stamp across
// documents, depth changes, the tile library's memory request, and release of what a record owns.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/script_playback.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

class UndoPool : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        // Stamps are written relative to a base well below the current tick, whatever the clock reads.
        base_ = get_ticks() - 1000;
    }

    // Opens a step that saves no pixels on the document and gives it the stamp.
    undo_record* open_step(canvas* c, uint32_t stamp) {
        current_canvas = c;
        if (!begin_undo_record(c, undo_kind_selection, 7, false)) return nullptr;
        auto* r = reinterpret_cast<undo_record*>(c->undo_list.next);
        r->stamp = base_ + stamp;
        return r;
    }

    std::vector<uint32_t> stamps_of(canvas* c) const {
        std::vector<uint32_t> out;
        for (list_node* n = c->undo_list.next; n != &c->undo_list; n = n->next)
            out.push_back(reinterpret_cast<undo_record*>(n)->stamp - base_);
        return out;
    }

    uint32_t base_ = 0;
};

TEST_F(UndoPool, FiveDistinctZeroFilledRecordsThenNone) {
    std::set<undo_record*> seen;
    std::vector<undo_record*> held;
    for (int i = 0; i < 5; ++i) {
        undo_record* r = alloc_undo_record();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->in_pool, 1);
        EXPECT_EQ(r->kind, undo_kind_none);
        EXPECT_EQ(r->canvas, nullptr);
        EXPECT_GE(r, undo_pool);
        EXPECT_LT(r, undo_pool + 5);
        seen.insert(r);
        held.push_back(r);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(list_is_empty(&undo_free_list));
    // Every record is held by a caller and none is on a document's list: nothing can be handed out.
    EXPECT_EQ(alloc_undo_record(), nullptr);
    for (undo_record* r : held)
        free_undo_record(r);
    EXPECT_EQ(list_count(&undo_free_list), 5u);
    // Freed records go to the front: the next allocation reuses the last one freed.
    EXPECT_EQ(alloc_undo_record(), held.back());
}

TEST_F(UndoPool, SixthStepEvictsTheOldestOfAnyDocument) {
    document a(make_document(100, 100));
    canvas* b = make_document(100, 100);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(open_step(a.c, 5), nullptr);
    ASSERT_NE(open_step(b, 1), nullptr); // the oldest, in the other document
    ASSERT_NE(open_step(a.c, 7), nullptr);
    ASSERT_NE(open_step(b, 3), nullptr);
    ASSERT_NE(open_step(a.c, 9), nullptr);
    ASSERT_NE(open_step(a.c, 11), nullptr);
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{11, 9, 7, 5}));
    EXPECT_EQ(stamps_of(b), (std::vector<uint32_t>{3}));
    ASSERT_NE(open_step(a.c, 12), nullptr);
    EXPECT_EQ(stamps_of(b), (std::vector<uint32_t>{}));
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{12, 11, 9, 7, 5}));
    current_canvas = a.c;
    dispose_layer(b);
}

// Just after the tick clock wraps, the steps stamped before the wrap are the oldest, and they can go.
TEST_F(UndoPool, StepsStampedBeforeTheClockWrappedAreOldest) {
    dar_input::set_ticks_for_testing(40);
    document a(make_document(100, 100));
    for (uint32_t stamp : {2u, 0xFFFFFFF8u, 8u, 0xFFFFFFF0u, 5u}) {
        undo_record* r = open_step(a.c, 0);
        ASSERT_NE(r, nullptr);
        r->stamp = stamp;
    }
    undo_record* r = open_step(a.c, 0);
    dar_input::reset_ticks_for_testing();
    ASSERT_NE(r, nullptr);
    std::vector<uint32_t> left;
    for (list_node* n = a.c->undo_list.next; n != &a.c->undo_list; n = n->next)
        if (n != reinterpret_cast<list_node*>(r)) left.push_back(reinterpret_cast<undo_record*>(n)->stamp);
    EXPECT_EQ(left, (std::vector<uint32_t>{5u, 8u, 0xFFFFFFF8u, 2u}));
}

// Steps opened within one tick share their stamp: the first of them opened is the oldest and goes first,
// whichever slot it happens to occupy.
TEST_F(UndoPool, EqualStampsEvictTheStepOpenedFirst) {
    document a(make_document(100, 100));
    std::vector<undo_record*> opened;
    for (int i = 0; i < 5; ++i) {
        undo_record* r = open_step(a.c, 8);
        ASSERT_NE(r, nullptr);
        r->command = static_cast<int16_t>(100 + i);
        opened.push_back(r);
    }
    for (int i = 0; i < 3; ++i) {
        undo_record* r = open_step(a.c, 8);
        ASSERT_NE(r, nullptr);
        r->command = static_cast<int16_t>(105 + i);
    }
    std::vector<int16_t> commands;
    for (list_node* n = a.c->undo_list.next; n != &a.c->undo_list; n = n->next)
        commands.push_back(reinterpret_cast<undo_record*>(n)->command);
    EXPECT_EQ(commands, (std::vector<int16_t>{107, 106, 105, 104, 103}));
}

TEST_F(UndoPool, DepthOneKeepsOnlyTheNewestStepOfAnyDocument) {
    document a(make_document(50, 50));
    canvas* b = make_document(50, 50);
    set_undo_depth(1);
    ASSERT_NE(open_step(a.c, 1), nullptr);
    ASSERT_NE(open_step(b, 2), nullptr);
    EXPECT_TRUE(list_is_empty(&a.c->undo_list));
    EXPECT_EQ(stamps_of(b), (std::vector<uint32_t>{2}));
    ASSERT_NE(open_step(a.c, 3), nullptr);
    EXPECT_TRUE(list_is_empty(&b->undo_list));
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{3}));
    current_canvas = a.c;
    dispose_layer(b);
}

TEST_F(UndoPool, DepthChanges) {
    struct row {
        int16_t from, to, expected;
    } rows[] = {{5, 0, 5}, {5, 6, 5}, {5, -3, 5}, {5, 5, 5}, {5, 2, 2}, {2, 4, 4}, {1, 5, 5}};
    for (const auto& r : rows) {
        reset_undo_pool_for_testing();
        set_undo_depth(r.from);
        set_undo_depth(r.to);
        EXPECT_EQ(undo_depth, r.expected) << r.from << " -> " << r.to;
        int in_pool = 0;
        for (int i = 0; i < 5; ++i)
            in_pool += undo_pool[i].in_pool;
        EXPECT_EQ(in_pool, r.expected);
        EXPECT_EQ(list_count(&undo_free_list), static_cast<uint32_t>(r.expected));
    }
}

TEST_F(UndoPool, LoweringTheDepthDiscardsTheOldestSteps) {
    document a(make_document(50, 50));
    for (uint32_t s : {4u, 2u, 5u, 1u, 3u})
        ASSERT_NE(open_step(a.c, s), nullptr);
    set_undo_depth(2);
    EXPECT_EQ(undo_depth, 2);
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{5, 4}));
    // Steps still open afterwards come from the two records left.
    ASSERT_NE(open_step(a.c, 6), nullptr);
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{6, 5}));
}

TEST_F(UndoPool, MemoryRequestTakesOnlySettledSteps) {
    EXPECT_FALSE(discard_oldest_undo_for_memory()); // no pool yet
    document a(make_document(50, 50));
    const uint32_t future = get_ticks() - base_ + 100000;
    undo_record* busy = open_step(a.c, 1);
    undo_record* now = open_step(a.c, 2);
    undo_record* old = open_step(a.c, 3);
    undo_record* newer = open_step(a.c, 4);
    ASSERT_TRUE(busy && now && old && newer);
    busy->busy = 1;
    now->stamp = base_ + future;             // not below the current tick
    undo_record* held = alloc_undo_record(); // no target
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(discard_oldest_undo_for_memory());
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{4, future, 1}));
    EXPECT_TRUE(discard_oldest_undo_for_memory());
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{future, 1}));
    EXPECT_FALSE(discard_oldest_undo_for_memory());
    EXPECT_EQ(stamps_of(a.c), (std::vector<uint32_t>{future, 1}));
    free_undo_record(held);
}

TEST_F(UndoPool, ReleaseDisposesOwnedLayersOnly) {
    document a(make_document(50, 50));
    picture* kept = add_layer(a.c, 20, 20);
    struct row {
        int16_t kind;
        bool owns;
    } rows[] = {{undo_kind_layer_deleted, true},
                {undo_kind_pixels_layer_deleted, true},
                {undo_kind_layer_replaced, true},
                {undo_kind_selection, false},
                {undo_kind_command_steps, false}};
    for (const auto& r : rows) {
        undo_record* rec = alloc_undo_record();
        ASSERT_NE(rec, nullptr);
        rec->kind = r.kind;
        rec->canvas = a.c;
        // An owned layer is one taken out of the document; a sanitizer run catches a leak or a double
        // dispose of it.
        rec->layer = r.owns ? new_picture(10, 10, 0) : kept;
        free_undo_record(rec);
        EXPECT_EQ(rec->canvas, nullptr);
        EXPECT_EQ(rec->layer == nullptr, r.owns) << r.kind;
        EXPECT_EQ(undo_free_list.next, reinterpret_cast<list_node*>(rec));
    }
    EXPECT_TRUE(layer_list_contains(a.c, kept));
}

} // namespace
