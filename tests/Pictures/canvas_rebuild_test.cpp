// Emptying the current document for new content, the fill past the picture's edges, rows read as they
// were before the newest undo step, and the grabbed sampling tiles.
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_services.h"
#include "Pictures/row_writes.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/mask_channel.h"
#include "Strokes/impasto_depth.h"
#include "Platform/DAR32_14/dar_memory.h"

using namespace pictest;

namespace {

// The document is 300 high and 500 wide and holds one layer and one mask, so a test can tell
// whether a rebuild dropped them or left them alone.
class CanvasRebuild : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(300, 500);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        layer = make_layer(50, 60, 10, 20);
        append(c, layer);
        auto* mask = reinterpret_cast<mask_channel*>(alloc_ptr_clear(sizeof(mask_channel)));
        // The plane is 125 wide, a quarter of the canvas's 500, since four one-byte mask values
        // fit in one 32-bit pixel.
        ASSERT_TRUE(make_plane_slot(mask->plane, c, 300, 125, 0xFFFFFFFFu, tdt_pixels, 0, 0));
        list_init(&c->masks);
        list_insert_after(&c->masks, reinterpret_cast<list_node*>(mask));
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // Two steps on the undo list, the newer one open.
    void open_two_steps() {
        // The first step is not committed before the second begins, and both must still be on the
        // list.
        Rect r{0, 0, 10, 10};
        begin_undo_rect(c, &r, 12);
        begin_undo_rect(c, &r, 13);
        ASSERT_EQ(list_count(&c->undo_list), 2u);
    }
    canvas* c = nullptr;
    picture* layer = nullptr;
};

TEST_F(CanvasRebuild, SameSizeWithoutClearOnlyEmptiesTheUndoLists) {
    open_two_steps();
    // The address of the database is kept so that the test can tell an untouched plane from one
    // rebuilt with equal contents.
    IPictureDatabase* before = slot_database(c->image_plane);
    EXPECT_EQ(rebuild_current_canvas(300, 500, nullptr, false), c);
    EXPECT_TRUE(list_is_empty(&c->undo_list));
    EXPECT_TRUE(list_is_empty(&c->redo_list));
    EXPECT_TRUE(layer_list_contains(c, layer));
    EXPECT_EQ(list_count(&c->masks), 1u);
    EXPECT_EQ(slot_database(c->image_plane), before);
    // The records went back to the pool: five steps can be opened again.
    set_undo_depth(kUndoPoolSize);
    for (int i = 0; i < kUndoPoolSize; ++i)
        EXPECT_NE(alloc_undo_record(), nullptr) << i;
}

// With the layer gone the canvas itself becomes the selected item, and mask numbering starts again
// at 1.
TEST_F(CanvasRebuild, ClearEmptiesLayersAndMasksButKeepsThePixels) {
    set_current_layer(c, layer);
    const uint32_t pixel = pixel_at(slot_database(c->image_plane), 7, 9);
    EXPECT_EQ(rebuild_current_canvas(300, 500, nullptr, true), c);
    EXPECT_TRUE(list_is_empty(&c->children));
    EXPECT_TRUE(list_is_empty(&c->masks));
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_EQ(c->selected, 1);
    EXPECT_EQ(c->next_mask_number, 1);
    EXPECT_EQ(pixel_at(slot_database(c->image_plane), 7, 9), pixel);
}

TEST_F(CanvasRebuild, NewSizeMakesADatabaseLikeTheOldOne) {
    // The canvas gets a depth plane first, so that the rebuild has to make one of the new size for
    // it too.
    ASSERT_TRUE(ensure_depth_database(c));
    const Rect old_bounds = c->bounds;
    EXPECT_EQ(rebuild_current_canvas(700, 260, nullptr, false), c);
    EXPECT_EQ(c->height, 700);
    EXPECT_EQ(c->width, 260);
    EXPECT_TRUE(list_is_empty(&c->children)); // a new size always clears
    IPictureDatabase* db = slot_database(c->image_plane);
    ASSERT_NE(db, nullptr);
    // Tiles are 240 pixels square, so a width of 260 needs 2 of them and a height of 700 needs 3.
    EXPECT_EQ(db->GetXTiles(), 2);
    EXPECT_EQ(db->GetYTiles(), 3);
    EXPECT_EQ(pixel_at(db, 250, 690), 0x00FFFFFFu); // the old database's fill
    EXPECT_EQ(c->image_plane.owner, c);
    IPictureDatabase* depth = slot_database(c->extra_plane);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->GetYTiles(), 3);
    EXPECT_EQ(c->bounds.bottom, old_bounds.bottom); // bounds are left to the reader that fills the canvas
}

// A failed rebuild returns null and leaves the document as it was. The same database address and
// the height of 300 after the refused allocation show that the old plane is given up only once the
// new one exists.
TEST_F(CanvasRebuild, FailuresReportErrorAndLeaveNoHalfBuiltPlane) {
    current_canvas = nullptr;
    EXPECT_EQ(rebuild_current_canvas(10, 10, nullptr, true), nullptr);
    current_canvas = c;
    IPictureDatabase* before = slot_database(c->image_plane);
    EXPECT_EQ(rebuild_current_canvas(0, 10, nullptr, false), nullptr);
    EXPECT_EQ(slot_database(c->image_plane), before);
    set_memory_fail_countdown(1); // the new plane's shared block
    EXPECT_EQ(rebuild_current_canvas(100, 100, nullptr, false), nullptr);
    set_memory_fail_countdown(0);
    EXPECT_EQ(slot_database(c->image_plane), before);
    EXPECT_EQ(c->height, 300);
}

// A picture of 500 by 300 occupies 3 by 2 tiles, or 720 by 480 pixels. The fill covers what lies
// past the picture up to (719, 479) and sets the top byte to 0xFF, while the last picture pixel,
// (499, 299), keeps its painted value.
TEST_F(CanvasRebuild, FillBeyondThePictureReachesTheTileEdgesOnly) {
    g_canvas_fill_color = 0x00112233;
    fill_beyond_picture(c);
    g_canvas_fill_color = 0x00FFFFFF;
    IPictureDatabase* db = slot_database(c->image_plane);
    EXPECT_EQ(pixel_at(db, 500, 0), 0xFF112233u);
    EXPECT_EQ(pixel_at(db, 719, 479), 0xFF112233u);
    EXPECT_EQ(pixel_at(db, 0, 300), 0xFF112233u);
    EXPECT_EQ(pixel_at(db, 499, 299), hash(499, 299, 1) & 0x00FFFFFFu);
}

TEST_F(CanvasRebuild, RowBeforeTheNewestStep) {
    IPictureDatabase* live = slot_database(c->image_plane);
    // The buffer starts at 1, so a 0 found in it was written by the call and is not left over.
    std::vector<uint32_t> out(600, 1);
    // Without a step the canvas's own row; past the database's tiles nothing is read.
    read_row_before_undo_step(c, 5, -20, 600, out.data());
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[20], pixel_at(live, 0, 5));
    EXPECT_EQ(out[519], pixel_at(live, 499, 5));

    // A step that saved the first tile column; then the whole row changes.
    Rect saved{0, 0, 10, 10};
    begin_undo_rect(c, &saved, 12);
    std::vector<uint32_t> before(500), fresh(500, 0x00ABCDEF);
    live->pb_get(5, 0, 500, before.data());
    live->pb_put(5, 0, 500, fresh.data());
    read_row_before_undo_step(c, 5, 0, 500, out.data());
    // The saved rectangle is ten pixels wide, but the step keeps the whole tile it touches.
    // Columns 0 to 239 therefore come from the step, and from 240 on the row shows the live,
    // changed pixels.
    for (int x : {0, 100, 239})
        EXPECT_EQ(out[x], before[x]) << x;
    for (int x : {240, 499})
        EXPECT_EQ(out[x], 0x00ABCDEFu) << x;
    commit_undo_record();
    read_row_before_undo_step(c, 5, 0, 500, out.data());
    EXPECT_EQ(out[0], before[0]);
    // Rows outside the picture read nothing.
    read_row_before_undo_step(c, -1, 0, 10, out.data());
    EXPECT_EQ(out[0], 0u);
    // Row 480 is the first one past the two tile rows of the database, 2 * 240.
    read_row_before_undo_step(c, 480, 0, 10, out.data());
    EXPECT_EQ(out[0], 0u);
}

// Slots 0 to 2 exist and each grabs its tile on first use. Asking for slot 0 twice returns the
// same tile, so the held count rises by 2 for slots 0 and 2, not by 3. A second release changes
// nothing.
TEST(SamplingTiles, GrabbedOnceAndGivenBack) {
    ensure_library();
    ITileManager& tm = RIP_instance().GetTileManager();
    const int32_t held = RIP_instance().GetRIPInfo().tiles_held;
    ITile* a = grab_sampling_tile(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(grab_sampling_tile(0), a);
    EXPECT_NE(grab_sampling_tile(2), nullptr);
    EXPECT_EQ(grab_sampling_tile(3), nullptr);
    EXPECT_EQ(grab_sampling_tile(-1), nullptr);
    EXPECT_EQ(RIP_instance().GetRIPInfo().tiles_held, held + 2);
    release_sampling_tiles();
    EXPECT_EQ(RIP_instance().GetRIPInfo().tiles_held, held);
    release_sampling_tiles(); // nothing left to give back
    (void)tm;
}

TEST(MemoryInfo, FourNumbersInTheLibrarysOrder) {
    ensure_library();
    // Taken right before the call under test, with no tile work in between, so the two sets of
    // counts can be compared exactly.
    const RIPInfo info = RIP_instance().GetRIPInfo();
    const memory_info m = get_memory_info();
    EXPECT_EQ(m.numbers[0], info.tiles_in_pool);
    EXPECT_EQ(m.numbers[1], info.tiles_held);
    EXPECT_EQ(m.numbers[2], info.tiles_idle);
    // The shift divides the library's figure by 1024.
    EXPECT_EQ(m.numbers[3], static_cast<int64_t>(RIP_instance().GetTotalMemForApp() >> 10));
    set_alerts_silenced(true); // the command runs its alert without waiting for anyone
    show_memory_info();
    set_alerts_silenced(false);
}

} // namespace
