// Undo and redo of pixel changes on a layered document: every pixel of every plane is compared with a
// copy taken before the change, with tiles saved by rectangle and on first write, with the tiles shared
// until the commit or copied at once, over the configured depth, and after the oldest step was given up
// for memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/script_playback.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

constexpr int16_t kRedoSide = 600;

// Every plane the tests change: the document's image and two layers'.
struct layered_document {
    document doc;
    picture* wide;  // 480 x 720, placed at (30, 50)
    picture* small; // 300 x 300
    explicit layered_document(canvas* c) : doc(c) {
        wide = add_layer(c, 480, 720);
        wide->origin_h = 30;
        wide->origin_v = 50;
        wide->bounds = Rect{50, 30, 530, 750};
        small = add_layer(c, 300, 300);
    }
    struct state {
        std::vector<uint32_t> image, wide, small;
        bool operator==(const state&) const = default;
    };
    state read() const {
        return {read_plane(slot_database(doc.c->image_plane), kRedoSide, kRedoSide),
                read_plane(slot_database(wide->image_plane), 720, 480),
                read_plane(slot_database(small->image_plane), 300, 300)};
    }
};

class UndoRedo : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
    }
    // A stamp some ticks before now, whatever the clock reads.
    static uint32_t ticks_ago(uint32_t n) { return get_ticks() - n; }
    void TearDown() override { RIP_instance().GetTileManager().swap_open = true; }

    // A stroke as the brush engine paints it: each tile is saved just before its first write.
    static void stroke(picture* target, Rect r, uint32_t value) {
        IPictureDatabase* db = slot_database(target->image_plane);
        for (int row = r.top / kRipTileSide; row <= (r.bottom - 1) / kRipTileSide; ++row)
            for (int column = r.left / kRipTileSide; column <= (r.right - 1) / kRipTileSide; ++column)
                ASSERT_EQ(save_tile_for_undo(db, int16_t(column), int16_t(row), true, nullptr), 0);
        fill_rect(db, r, value);
    }

    static size_t undo_count(canvas* c) { return list_count(&c->undo_list); }
    static size_t redo_count(canvas* c) { return list_count(&c->redo_list); }
};

// Three changes of three kinds of saving, undone one by one and redone one by one; each state matches
// the copy taken before the change to the last pixel, whether the temporary file shared the tiles or not.
TEST_F(UndoRedo, EveryPixelComesBackOnALayeredDocument) {
    ITileManager& tm = RIP_instance().GetTileManager();
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "tiles shared until the commit" : "tiles copied at once");
        tm.swap_open = shared;
        reset_undo_pool_for_testing();
        layered_document d(make_document(kRedoSide, kRedoSide));
        canvas* c = d.doc.c;
        std::vector<layered_document::state> states{d.read()};

        // A stroke on the wide layer, saved on first write.
        ASSERT_TRUE(begin_layer_undo_snapshot(c, d.wide, false, 1, nullptr));
        stroke(d.wide, Rect{100, 200, 130, 500}, 0x00AA0000);
        stroke(d.wide, Rect{110, 210, 120, 260}, 0x0000BB00); // the same tiles again
        states.push_back(d.read());
        // A rectangle of the document, aliased at opening.
        const Rect area{250, 250, 490, 590};
        begin_undo_rect(c, &area, 20);
        fill_rect(slot_database(c->image_plane), area, 0x00123456);
        states.push_back(d.read());
        // The whole small layer.
        begin_layer_undo_for(c, d.small, nullptr, false, 21);
        fill_rect(slot_database(d.small->image_plane), Rect{0, 0, 300, 300}, 0x00ABCDEF);
        states.push_back(d.read());
        commit_undo_record();
        ASSERT_EQ(undo_failures, 0);
        ASSERT_EQ(undo_count(c), 3u);

        for (int k = 2; k >= 0; --k) {
            perform_undo(false);
            ASSERT_TRUE(d.read() == states[size_t(k)]) << "after undo to state " << k;
        }
        EXPECT_EQ(undo_count(c), 0u);
        EXPECT_EQ(redo_count(c), 3u);
        perform_undo(false); // nothing left
        EXPECT_TRUE(d.read() == states[0]);

        for (int k = 1; k <= 3; ++k) {
            perform_redo();
            ASSERT_TRUE(d.read() == states[size_t(k)]) << "after redo to state " << k;
        }
        EXPECT_EQ(undo_count(c), 3u);
        EXPECT_EQ(redo_count(c), 0u);
        perform_redo(); // nothing left
        EXPECT_TRUE(d.read() == states[3]);
    }
}

// The area to redraw after undoing a stroke is exactly the stroke's tiles, on the document, placed by
// the layer's origin.
TEST_F(UndoRedo, ChangedAreaIsTheStrokesTiles) {
    layered_document d(make_document(kRedoSide, kRedoSide));
    canvas* c = d.doc.c;
    ASSERT_TRUE(begin_layer_undo_snapshot(c, d.wide, false, 1, nullptr));
    stroke(d.wide, Rect{250, 250, 260, 260}, 0x00FF0000); // tile column 1, row 1
    perform_undo(false);
    EXPECT_EQ(changed_area.top, 240 + 50);
    EXPECT_EQ(changed_area.left, 240 + 30);
    EXPECT_EQ(changed_area.bottom, 480 + 50);
    EXPECT_EQ(changed_area.right, 480 + 30);
    perform_redo();
    EXPECT_EQ(changed_area.top, 240 + 50);
    EXPECT_EQ(changed_area.right, 480 + 30);
}

// The undo event hook hears each step opened, each undo and each redo once; a discarding undo (a
// command rolling itself back) and an undo or redo with nothing to do are not events.
int undo_events = 0;
void count_undo_event() {
    ++undo_events;
}

TEST_F(UndoRedo, TheEventHookHearsOpeningsUndosAndRedos) {
    layered_document d(make_document(kRedoSide, kRedoSide));
    canvas* c = d.doc.c;
    undo_events = 0;
    set_undo_event_hook(count_undo_event);
    const Rect area{10, 10, 40, 40};
    begin_undo_rect(c, &area, 20);
    EXPECT_EQ(undo_events, 1) << "opened";
    perform_undo(false);
    EXPECT_EQ(undo_events, 2) << "undone";
    perform_redo();
    EXPECT_EQ(undo_events, 3) << "redone";
    perform_redo();
    EXPECT_EQ(undo_events, 3) << "nothing to redo";
    begin_undo_rect(c, &area, 21);
    perform_undo(true);
    EXPECT_EQ(undo_events, 4) << "the second opening; its discard is no event";
    set_undo_event_hook(nullptr);
    begin_undo_rect(c, &area, 22);
    EXPECT_EQ(undo_events, 4) << "no hook";
}

// With the depth set to 3, five changes leave the last three to undo, evicted oldest first.
TEST_F(UndoRedo, UndoReachesBackOnlyAsFarAsTheDepth) {
    set_undo_depth(3);
    document doc(make_document(kRedoSide, kRedoSide));
    canvas* c = doc.c;
    IPictureDatabase* image = slot_database(c->image_plane);
    std::vector<std::vector<uint32_t>> states{read_plane(image, kRedoSide, kRedoSide)};
    for (int i = 0; i < 5; ++i) {
        const Rect area{int16_t(i * 100), int16_t(i * 90), int16_t(i * 100 + 150), int16_t(i * 90 + 200)};
        begin_undo_rect(c, &area, int16_t(10 + i));
        fill_rect(image, area, 0x00010101u * uint32_t(i + 1));
        states.push_back(read_plane(image, kRedoSide, kRedoSide));
    }
    EXPECT_EQ(undo_count(c), 3u);
    for (int k = 4; k >= 2; --k) {
        perform_undo(false);
        ASSERT_EQ(read_plane(image, kRedoSide, kRedoSide), states[size_t(k)]) << "state " << k;
    }
    perform_undo(false);
    EXPECT_EQ(read_plane(image, kRedoSide, kRedoSide), states[2]);
    for (int k = 3; k <= 5; ++k)
        perform_redo();
    EXPECT_EQ(read_plane(image, kRedoSide, kRedoSide), states[5]);
}

// The memory request gives up the oldest settled step: that change can no longer be undone, while the
// newer ones still restore every pixel.
TEST_F(UndoRedo, OldestStepGivenUpForMemory) {
    layered_document d(make_document(kRedoSide, kRedoSide));
    canvas* c = d.doc.c;
    std::vector<layered_document::state> states{d.read()};
    ASSERT_TRUE(begin_layer_undo_snapshot(c, d.wide, false, 1, nullptr));
    stroke(d.wide, Rect{0, 0, 480, 720}, 0x00111111);
    states.push_back(d.read());
    ASSERT_TRUE(begin_layer_undo_snapshot(c, d.small, false, 1, nullptr));
    stroke(d.small, Rect{0, 0, 300, 300}, 0x00222222);
    states.push_back(d.read());
    commit_undo_record();
    auto* newest = reinterpret_cast<undo_record*>(c->undo_list.next);
    auto* oldest = reinterpret_cast<undo_record*>(c->undo_list.prev);
    oldest->stamp = ticks_ago(20);
    newest->stamp = ticks_ago(10);
    EXPECT_TRUE(discard_oldest_undo_for_memory());
    EXPECT_EQ(undo_count(c), 1u);
    perform_undo(false);
    EXPECT_TRUE(d.read() == states[1]);
    perform_undo(false);
    EXPECT_TRUE(d.read() == states[1]);
    perform_redo();
    EXPECT_TRUE(d.read() == states[2]);
}

// The same through the tile library itself: with its temporary file full and unable to grow, storing a
// tile asks for memory, the oldest step goes, and the tile is stored in the room it left.
TEST_F(UndoRedo, TileLibraryRequestGivesUpTheOldestStep) {
    ITileManager& tm = RIP_instance().GetTileManager();
    ASSERT_TRUE(tm.GetTempFileOpen());
    document doc(make_document(480, 480));
    canvas* c = doc.c;
    IPictureDatabase* image = slot_database(c->image_plane);
    const Rect all{0, 0, 480, 480};
    std::vector<std::vector<uint32_t>> states{read_plane(image, 480, 480)};
    for (uint32_t i = 1; i <= 2; ++i) {
        begin_undo_rect(c, &all, int16_t(i));
        fill_rect(image, Rect{0, 0, 480, int16_t(240 * i)}, 0x00102030u * i);
        // No tile is uniform, so each needs a slot of its own.
        for (int16_t y : {0, 300})
            for (int16_t x : {0, 300})
                fill_rect(image, Rect{y, x, int16_t(y + 1), int16_t(x + int16_t(i))}, 0x00ABCDEFu);
        states.push_back(read_plane(image, 480, 480));
    }
    commit_undo_record();
    reinterpret_cast<undo_record*>(c->undo_list.prev)->stamp = ticks_ago(20);
    reinterpret_cast<undo_record*>(c->undo_list.next)->stamp = ticks_ago(10);

    // Every tile but one goes out to the file; then the file may not grow and has no free slot left.
    const int32_t saved_limit = tm.tile_limit;
    tm.SetTileLimitForTesting(1);
    struct stat st {};
    ASSERT_EQ(fstat(tm.swap_handle, &st), 0);
    rlimit saved_rlimit{};
    getrlimit(RLIMIT_FSIZE, &saved_rlimit);
    auto saved_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_rlimit;
    limit.rlim_cur = rlim_t(st.st_size);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<int> taken;
    for (int i = 1; i < tm.swap_slots && i < tm.slot_map_size; ++i)
        if (tm.slot_map[i] == 0) {
            tm.slot_map[i] = 1;
            taken.push_back(i);
        }
    RIP_instance().SetFreeMemoryRequestCallback(discard_oldest_undo_for_memory);

    IPictureDatabase* filler = RIP_instance().CreatePictureDatabase(240, 240, 0, tdt_pixels, 0, 0);
    ASSERT_NE(filler, nullptr);
    fill_rect(filler, Rect{0, 0, 240, 240}, 0x00777777);
    fill_rect(filler, Rect{1, 1, 2, 2}, 0x00123456);
    ITile* tile = filler->load_tile(0, 0, true, false);
    ASSERT_NE(tile, nullptr);
    const bool stored = tm.write_tile(tile, filler->GetTileControl(0));

    RIP_instance().SetFreeMemoryRequestCallback(nullptr);
    for (int i : taken)
        tm.slot_map[i] = 0;
    setrlimit(RLIMIT_FSIZE, &saved_rlimit);
    signal(SIGXFSZ, saved_handler);
    tm.SetTileLimitForTesting(saved_limit);

    EXPECT_TRUE(stored);
    EXPECT_TRUE(filler->GetTileControl(0)->GetFlag(cf_on_disk));
    EXPECT_EQ(filler->GetPixel(1, 1), 0x00123456u);
    filler->dispose_database();
    EXPECT_EQ(undo_count(c), 1u);
    perform_undo(false);
    EXPECT_EQ(read_plane(image, 480, 480), states[1]);
    perform_redo();
    EXPECT_EQ(read_plane(image, 480, 480), states[2]);
}

TEST_F(UndoRedo, NewStepAfterUndoClearsRedo) {
    document doc(make_document(kRedoSide, kRedoSide));
    canvas* c = doc.c;
    IPictureDatabase* image = slot_database(c->image_plane);
    const Rect a{0, 0, 100, 100}, b{300, 300, 400, 400};
    begin_undo_rect(c, &a, 1);
    fill_rect(image, a, 0x00FF00FF);
    perform_undo(false);
    ASSERT_EQ(redo_count(c), 1u);
    const auto before = read_plane(image, kRedoSide, kRedoSide);
    // A step that saves nothing still drops the redo list.
    begin_undo_record(c, undo_kind_selection, 7, false);
    EXPECT_EQ(redo_count(c), 0u);
    perform_redo();
    EXPECT_EQ(read_plane(image, kRedoSide, kRedoSide), before);
    begin_undo_rect(c, &b, 1);
    EXPECT_EQ(undo_count(c), 2u);
}

// Undo with discard rolls the change back and frees the step: it cannot be redone, and the redo list
// keeps what it held.
TEST_F(UndoRedo, DiscardRollsBackWithoutOfferingRedo) {
    document doc(make_document(kRedoSide, kRedoSide));
    canvas* c = doc.c;
    IPictureDatabase* image = slot_database(c->image_plane);
    const auto before = read_plane(image, kRedoSide, kRedoSide);
    const Rect a{0, 0, 300, 300}, b{300, 300, 600, 600};
    begin_undo_rect(c, &a, 1);
    fill_rect(image, a, 0x00FFFFFF);
    begin_undo_rect(c, &b, 2);
    fill_rect(image, b, 0x00EEEEEE);
    perform_undo(false);
    ASSERT_EQ(redo_count(c), 1u);
    auto* held = reinterpret_cast<undo_record*>(c->redo_list.next);
    perform_undo(true);
    EXPECT_EQ(read_plane(image, kRedoSide, kRedoSide), before);
    EXPECT_EQ(undo_count(c), 0u);
    ASSERT_EQ(redo_count(c), 1u);
    EXPECT_EQ(reinterpret_cast<undo_record*>(c->redo_list.next), held);
}

TEST_F(UndoRedo, NothingWithoutADocument) {
    current_canvas = nullptr;
    perform_undo(false);
    perform_redo();
    SUCCEED();
}

} // namespace
