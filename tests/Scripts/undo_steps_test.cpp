// Opening and closing undo steps on documents and layers: tiles of a rectangle saved at once, tiles
// saved on their first write only, untouched tiles left out of the copy, the redo list dropped at
// every opening, suspension, and the commit with the temporary file open or closed.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Scripts/undo_steps.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

constexpr int16_t kSide = 600; // three tiles each way

class UndoSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
    }

    static undo_record* newest(canvas* c) { return reinterpret_cast<undo_record*>(c->undo_list.next); }

    // Which cells of the copy hold a saved tile, row by row.
    static std::vector<bool> saved_cells(IPictureDatabase* copy) {
        std::vector<bool> out;
        for (int i = 0; i < copy->GetXTiles() * copy->GetYTiles(); ++i)
            out.push_back(copy->GetTileControl(i)->IsUndone());
        return out;
    }

    // Every pixel of the saved tiles of the copy equals the picture as it was.
    static void expect_saved_tiles_match(IPictureDatabase* copy, const std::vector<uint32_t>& before,
                                         int width, int height) {
        std::vector<uint32_t> row(kRipTileSide);
        for (int ty = 0; ty < copy->GetYTiles(); ++ty) {
            for (int tx = 0; tx < copy->GetXTiles(); ++tx) {
                if (!copy->GetTileControl(tx + ty * copy->GetXTiles())->IsUndone()) continue;
                for (int y = ty * kRipTileSide; y < std::min(height, (ty + 1) * kRipTileSide); ++y) {
                    const int x0 = tx * kRipTileSide;
                    const int n = std::min(width - x0, kRipTileSide);
                    copy->pb_get(static_cast<short>(y), static_cast<short>(x0), static_cast<short>(n),
                                 row.data());
                    for (int x = 0; x < n; ++x)
                        ASSERT_EQ(row[x], before[static_cast<size_t>(y) * width + x0 + x])
                            << "tile " << tx << "," << ty << " pixel " << x0 + x << "," << y;
                }
            }
        }
    }
};

// A rectangle is clipped to the picture and saves exactly the tiles it touches, whether the tiles are
// shared until the commit or copied at once; the copy keeps the old pixels after the change.
TEST_F(UndoSteps, RectangleSavesTheTilesItTouches) {
    struct row {
        const char* name;
        Rect rect;
        std::vector<bool> cells;
    } rows[] = {
        {"top left, from outside", {-10, -30, 250, 239}, {1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"beyond bottom right", {300, 470, 900, 2000}, {0, 0, 0, 0, 1, 1, 0, 1, 1}},
        {"one pixel", {480, 240, 481, 241}, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"empty after clipping", {600, 0, 700, 600}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    ITileManager& tm = RIP_instance().GetTileManager();
    ASSERT_TRUE(tm.GetTempFileOpen());
    for (bool shared : {true, false}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (shared ? ", shared" : ", copied"));
            document d(make_document(kSide, kSide));
            IPictureDatabase* live = slot_database(d.c->image_plane);
            const auto before = read_plane(live, kSide, kSide);
            tm.swap_open = shared;
            begin_undo_rect(d.c, &r.rect, 12);
            tm.swap_open = true;
            undo_record* rec = newest(d.c);
            ASSERT_EQ(rec->kind, undo_kind_pixels);
            EXPECT_EQ(rec->command, 12);
            EXPECT_EQ(rec->tiles_shared, shared ? 1 : 0);
            IPictureDatabase* copy = slot_database(rec->image_copy);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(saved_cells(copy), r.cells);
            // The change covers the whole picture; the copy must not follow it.
            fill_rect(live, Rect{0, 0, kSide, kSide}, 0x00123456);
            commit_undo_record();
            EXPECT_EQ(rec->tiles_shared, 0);
            EXPECT_EQ(undo_failures, 0);
            EXPECT_EQ(saved_cells(copy), r.cells);
            expect_saved_tiles_match(copy, before, kSide, kSide);
            EXPECT_EQ(live->GetPixel(599, 599), 0x00123456u);
        }
    }
}

// Saving on first write copies a tile once per step: a second write does not overwrite the saved
// pixels, and tiles never written stay out of the copy.
TEST_F(UndoSteps, LayerTilesSavedOnFirstWriteOnly) {
    document d(make_document(kSide, kSide));
    picture* layer = add_layer(d.c, 480, 720);
    d.c->current_layer = layer;
    IPictureDatabase* live = slot_database(layer->image_plane);
    const auto before = read_plane(live, 720, 480);
    ASSERT_TRUE(begin_layer_undo_snapshot(d.c, layer, false, 3, nullptr));
    undo_record* rec = newest(d.c);
    EXPECT_EQ(rec->layer_snapshot, 1);
    EXPECT_EQ(rec->target, layer);
    EXPECT_EQ(rec->rows, 480);
    EXPECT_EQ(rec->columns, 720);
    IPictureDatabase* copy = slot_database(rec->image_copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetXTiles(), 3);
    EXPECT_EQ(copy->GetYTiles(), 2);

    EXPECT_EQ(save_tile_for_undo(live, 1, 0, true, nullptr), 0);
    fill_rect(live, Rect{0, 240, 240, 480}, 0x00AAAAAA);
    EXPECT_EQ(save_tile_for_undo(live, 1, 0, true, nullptr), 0);
    fill_rect(live, Rect{0, 240, 240, 480}, 0x00BBBBBB);
    EXPECT_EQ(save_tile_for_undo(live, 2, 1, true, nullptr), 0);
    fill_rect(live, Rect{300, 500, 310, 510}, 0x00CCCCCC);
    commit_undo_record();
    EXPECT_EQ(saved_cells(copy), (std::vector<bool>{0, 1, 0, 0, 0, 1}));
    expect_saved_tiles_match(copy, before, 720, 480);
    EXPECT_EQ(live->GetPixel(0, 240), 0x00BBBBBBu);
}

// A whole-layer step aliases every tile; a plane the layer has is saved beside the image.
TEST_F(UndoSteps, WholeLayerStepSavesItsPlanes) {
    document d(make_document(kSide, kSide));
    picture* layer = add_layer(d.c, 240, 480);
    ASSERT_TRUE(make_plane_slot(layer->extra_plane, layer, 240, 480, 0x11, tdt_pixels, 0, 0));
    d.c->current_layer = layer;
    begin_layer_undo(d.c, nullptr, false, 4);
    undo_record* rec = newest(d.c);
    ASSERT_EQ(rec->target, layer);
    EXPECT_EQ(rec->extra_saved, 1);
    EXPECT_EQ(rec->wet_saved, 0);
    EXPECT_EQ(saved_cells(slot_database(rec->image_copy)), (std::vector<bool>{1, 1}));
    EXPECT_EQ(saved_cells(slot_database(rec->extra_copy)), (std::vector<bool>{1, 1}));
    fill_rect(slot_database(layer->extra_plane), Rect{0, 0, 240, 480}, 0x22);
    commit_undo_record();
    EXPECT_EQ(slot_database(rec->extra_copy)->GetPixel(10, 300), 0x11u);
}

// A plane whose copy is gone cannot be saved: the save says so, whichever plane it is, while the other
// planes are still saved.
TEST_F(UndoSteps, ASaveThatLosesAPlaneFails) {
    struct broken_case {
        const char* what;
        picture_database undo_record::*copy; // the copy taken away; null none
        bool saved;
    } cases[] = {
        {"every copy there", nullptr, true},
        {"the image's copy gone, the depth plane's there", &undo_record::image_copy, false},
        {"the depth plane's copy gone", &undo_record::extra_copy, false},
    };
    for (const broken_case& k : cases) {
        SCOPED_TRACE(k.what);
        document d(make_document(kSide, kSide));
        picture* layer = add_layer(d.c, 240, 480);
        ASSERT_TRUE(make_plane_slot(layer->extra_plane, layer, 240, 480, 0x11, tdt_pixels, 0, 0));
        ASSERT_TRUE(begin_layer_undo_snapshot(d.c, layer, false, 4, nullptr));
        undo_record* rec = newest(d.c);
        ASSERT_EQ(rec->extra_saved, 1);
        if (k.copy) dispose_database_ref(rec->*k.copy);
        const Rect r{0, 0, 240, 240};
        EXPECT_EQ(save_undo_rect_of(d.c, layer, &r, false), k.saved);
        if (k.copy != &undo_record::extra_copy) {
            EXPECT_EQ(saved_cells(slot_database(rec->extra_copy)), (std::vector<bool>{1, 0}));
        }
    }
}

// A step that must hold its rectangle, with each block it asks for refused in turn: either the step is
// there holding the rectangle, or there is no step at all.
TEST_F(UndoSteps, AKeptStepHoldsItsRectangleOrIsNotThere) {
    const Rect r{0, 0, 240, 240};
    int refused = 0;
    for (int32_t n = 1; n < 20; ++n) {
        SCOPED_TRACE(n);
        document d(make_document(kSide, kSide));
        picture* layer = add_layer(d.c, 240, 480);
        ASSERT_TRUE(make_plane_slot(layer->extra_plane, layer, 240, 480, 0x11, tdt_pixels, 0, 0));
        set_memory_fail_countdown(n);
        const bool kept = begin_kept_undo_rect(d.c, layer, &r, false, 4);
        set_memory_fail_countdown(0);
        if (!kept) {
            ++refused;
            EXPECT_TRUE(list_is_empty(&d.c->undo_list));
            continue;
        }
        undo_record* rec = newest(d.c);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->target, layer);
        EXPECT_EQ(saved_cells(slot_database(rec->image_copy)), (std::vector<bool>{1, 0}));
        ASSERT_EQ(rec->extra_saved, 1) << "the depth plane is kept too";
        EXPECT_EQ(saved_cells(slot_database(rec->extra_copy)), (std::vector<bool>{1, 0}));
        break;
    }
    EXPECT_GE(refused, 1) << "no block the step asks for was refused";
    document d(make_document(kSide, kSide));
    EXPECT_FALSE(begin_kept_undo_rect(d.c, nullptr, &r, false, 4));
    d.c->undo_suspended = 1;
    EXPECT_FALSE(begin_kept_undo_rect(d.c, d.c, &r, false, 4));
    EXPECT_TRUE(list_is_empty(&d.c->undo_list));
}

// Opening any step, even one that saves nothing, empties the redo list and commits the previous step.
TEST_F(UndoSteps, OpeningDropsRedoAndCommitsThePreviousStep) {
    document d(make_document(kSide, kSide));
    const Rect all{0, 0, kSide, kSide};
    begin_undo_rect(d.c, &all, 1);
    undo_record* first = newest(d.c);
    ASSERT_EQ(first->tiles_shared, 1);
    // Undo moves a step to the redo list; its successor opens a new one.
    unlink_undo_record(first);
    list_insert_after(&d.c->redo_list, as_node(first));
    begin_undo_rect(d.c, &all, 2);
    undo_record* second = newest(d.c);
    EXPECT_TRUE(list_is_empty(&d.c->redo_list));
    EXPECT_EQ(second->tiles_shared, 1);
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_selection, 5, false));
    EXPECT_EQ(second->tiles_shared, 0);
    EXPECT_EQ(newest(d.c)->kind, undo_kind_selection);
    EXPECT_EQ(newest(d.c)->image_copy.block, nullptr);
    EXPECT_EQ(list_count(&d.c->undo_list), 2u);
    EXPECT_TRUE(newest_undo_step_is(undo_kind_selection, 5));
    EXPECT_FALSE(newest_undo_step_is(undo_kind_selection, 6));
}

TEST_F(UndoSteps, SuspendedDocumentOpensNothing) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 100, 100);
    d.c->undo_suspended = 1;
    EXPECT_FALSE(begin_undo_record(d.c, undo_kind_selection, 1, false));
    EXPECT_FALSE(begin_undo_snapshot(d.c, false, 1, nullptr));
    EXPECT_FALSE(begin_layer_undo_snapshot(d.c, layer, false, 1, nullptr));
    const Rect all{0, 0, 100, 100};
    begin_undo_rect(d.c, &all, 1);
    EXPECT_TRUE(list_is_empty(&d.c->undo_list));
    d.c->undo_suspended = 0;
    EXPECT_FALSE(begin_layer_undo_snapshot(d.c, nullptr, false, 1, nullptr));
}

TEST_F(UndoSteps, SaveTileWithoutAStep) {
    document d(make_document(kSide, kSide));
    IPictureDatabase* live = slot_database(d.c->image_plane);
    // Undo off: the tile is only loaded for writing.
    undo_failures = 0;
    EXPECT_EQ(save_tile_for_undo(live, 1, 1, false, nullptr), 0);
    EXPECT_EQ(undo_failures, 0);
    // No step: the failure is counted.
    EXPECT_EQ(save_tile_for_undo(live, 1, 1, true, nullptr), 1);
    EXPECT_EQ(undo_failures, 1);
    // The commit of the next step starts the count again.
    commit_undo_record();
    EXPECT_EQ(undo_failures, 0);
}

// A mask-only snapshot copies the mask channel, four mask values to a pixel, and aliases it with
// tiles 960 mask values wide.
TEST_F(UndoSteps, MaskOnlySnapshotCopiesTheStoredMask) {
    document d(make_document(300, 1000));
    mask_channel mask{};
    ASSERT_TRUE(make_plane_slot(mask.plane, d.c, 300, 250, 0, tdt_pixels, 0, 0));
    fill_rect(slot_database(mask.plane), Rect{0, 0, 300, 250}, 0x80808080u);
    channel_entry entry{};
    entry.kind = channel_canvas_mask;
    entry.mask = &mask;
    d.c->current_channel = &entry;
    const Rect rect{0, 970, 10, 1000};
    begin_undo_with_rect(d.c, &rect, true, 9);
    undo_record* rec = newest(d.c);
    EXPECT_EQ(rec->mask, &mask);
    EXPECT_EQ(rec->selection_saved, 1);
    EXPECT_EQ(rec->wet_saved + rec->extra_saved + rec->plane4_saved + rec->plane5_saved, 0);
    IPictureDatabase* copy = slot_database(rec->image_copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetXTiles(), 2); // 250 pixels wide
    EXPECT_EQ(copy->GetYTiles(), 2);
    // Mask values 970..999 lie in the second tile of 960 values.
    EXPECT_EQ(saved_cells(copy), (std::vector<bool>{0, 1, 0, 0}));
    commit_undo_record();
    d.c->current_channel = nullptr;
    unlink_undo_record(rec);
    free_undo_record(rec);
    dispose_database_ref(mask.plane);
}

TEST_F(UndoSteps, CommandStepRemembersTheCurrentLayer) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 50, 50);
    d.c->current_layer = layer;
    EXPECT_EQ(begin_command_undo(33), d.c);
    undo_record* rec = newest(d.c);
    EXPECT_EQ(rec->kind, undo_kind_command_steps);
    EXPECT_EQ(rec->command, 33);
    EXPECT_EQ(rec->other_layer, layer);
    EXPECT_EQ(rec->image_copy.block, nullptr);
    EXPECT_TRUE(list_is_empty(&rec->steps));
}

// The layer copy covers whole tiles and keeps the pixels when the layer changes afterwards.
TEST_F(UndoSteps, LayerCopyStepCopiesTheWholeLayer) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 250, 300);
    IPictureDatabase* live = slot_database(layer->image_plane);
    const auto before = read_plane(live, 480, 480);
    ASSERT_TRUE(begin_layer_copy_undo(d.c, layer, 41, undo_kind_layer_mask_applied));
    undo_record* rec = newest(d.c);
    EXPECT_EQ(rec->kind, undo_kind_layer_mask_applied);
    EXPECT_EQ(rec->layer, layer);
    IPictureDatabase* copy = slot_database(rec->layer_copy);
    ASSERT_NE(copy, nullptr);
    fill_rect(live, Rect{0, 0, 250, 300}, 0);
    EXPECT_EQ(read_plane(copy, 480, 480), before);
    EXPECT_FALSE(begin_layer_copy_undo(d.c, nullptr, 41, undo_kind_layer_mask_applied));
    EXPECT_FALSE(begin_layer_copy_undo(nullptr, layer, 41, undo_kind_layer_mask_applied));
}

TEST_F(UndoSteps, LayerCopyStepStaysOpenWithoutItsRowBuffer) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 100, 100);
    init_undo_pool();
    set_memory_fail_countdown(1);
    const bool made = begin_layer_copy_undo(d.c, layer, 41, undo_kind_layer_mask_applied);
    set_memory_fail_countdown(0);
    EXPECT_FALSE(made);
    ASSERT_FALSE(list_is_empty(&d.c->undo_list));
    EXPECT_EQ(newest(d.c)->kind, undo_kind_layer_mask_applied);
    EXPECT_EQ(newest(d.c)->layer_copy.block, nullptr);
}

} // namespace
