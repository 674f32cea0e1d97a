// Whole-plane saves before a change of the document's geometry: the document and its mask channels
// go on with row-by-row copies while the open step keeps the planes they had.
#include <gtest/gtest.h>

#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Selections/mask_channel.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

bool same(Rect a, Rect b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class UndoGeometry : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
    }
};

TEST_F(UndoGeometry, CanvasSnapshotHandsTheOldPlanesToTheStep) {
    document d(make_document(300, 260));
    canvas* c = d.c;
    ASSERT_TRUE(make_plane_slot(c->extra_plane, c, 300, 260, 0x5, tdt_pixels, 0, 0));
    fill_rect(slot_database(c->extra_plane), Rect{10, 10, 20, 20}, 0x77);
    ASSERT_TRUE(make_plane_slot(c->spare_plane, c, 300, 260, 0x9, tdt_pixels, 0, 0));
    fill_rect(slot_database(c->spare_plane), Rect{30, 30, 40, 40}, 0x66);
    mask_channel masks[2]{};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(make_plane_slot(masks[i].plane, c, 300, 260, 0, tdt_pixels, 0, 0));
        fill_rect(slot_database(masks[i].plane), Rect{0, 0, 300, 260},
                  0x11000000u * static_cast<uint32_t>(i + 1));
        list_insert_after(c->masks.prev, reinterpret_cast<list_node*>(&masks[i]));
    }
    c->bounds = Rect{5, 5, 100, 100};
    IPictureDatabase* old_image = slot_database(c->image_plane);
    IPictureDatabase* old_extra = slot_database(c->extra_plane);
    IPictureDatabase* old_fifth = slot_database(c->spare_plane);
    IPictureDatabase* old_mask0 = slot_database(masks[0].plane);
    const auto before = read_plane(old_image, 260, 300);

    ASSERT_TRUE(begin_undo_record(c, undo_kind_canvas_size, 50, false));
    snapshot_canvas_for_undo(c);
    auto* rec = reinterpret_cast<undo_record*>(c->undo_list.next);
    ASSERT_EQ(list_count(&rec->geometry), 3u);
    auto* doc = reinterpret_cast<bounds_change_record*>(rec->geometry.next);
    EXPECT_EQ(doc->whole_canvas, 1);
    EXPECT_EQ(slot_database(doc->image_plane), old_image);
    EXPECT_EQ(slot_database(doc->extra_plane), old_extra);
    EXPECT_TRUE(same(doc->saved_bounds, Rect{5, 5, 100, 100}));
    EXPECT_NE(slot_database(c->image_plane), old_image);
    EXPECT_EQ(read_plane(slot_database(c->image_plane), 260, 300), before);
    EXPECT_EQ(slot_database(c->extra_plane)->GetPixel(15, 15), 0x77u);
    // The fifth plane is kept for undo like the others, the canvas going on with a copy.
    EXPECT_EQ(slot_database(doc->fifth_plane), old_fifth);
    ASSERT_NE(slot_database(c->spare_plane), nullptr);
    EXPECT_NE(slot_database(c->spare_plane), old_fifth);
    EXPECT_EQ(slot_database(c->spare_plane)->GetPixel(35, 35), 0x66u);
    EXPECT_TRUE(same(c->bounds, Rect{0, 0, 300, 260}));

    auto* m0 = reinterpret_cast<bounds_change_record*>(doc->next);
    auto* m1 = reinterpret_cast<bounds_change_record*>(m0->next);
    EXPECT_EQ(m0->mask, &masks[0]);
    EXPECT_EQ(m1->mask, &masks[1]);
    EXPECT_EQ(m0->whole_canvas, 0);
    EXPECT_EQ(slot_database(m0->image_plane), old_mask0);
    EXPECT_NE(slot_database(masks[0].plane), old_mask0);
    EXPECT_EQ(slot_database(masks[1].plane)->GetMaskPixel(299, 259) & 0xFF000000u, 0x22000000u);

    // Releasing the step drops the old planes (a sanitizer run catches a leak or a double free).
    unlink_undo_record(rec);
    free_undo_record(rec);
    for (auto& m : masks) {
        list_remove(reinterpret_cast<list_node*>(&m));
        dispose_database_ref(m.plane);
    }
}

} // namespace
