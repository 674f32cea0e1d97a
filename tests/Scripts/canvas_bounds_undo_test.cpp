// The canvas given new sides: its planes and masks rebuilt at the new size with the shared part in place and
// new area of the paper colour, one undo step that brings every pixel back; sizes outside 1..32767 change
// nothing and open no step, nor does a change of nothing.
#include <gtest/gtest.h>

#include <vector>

#include "EditOps/canvas_bounds.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/mask_channel.h"
#include "undo_test_support.h"
#include "support/undo_lists.h"

using namespace undotest;

namespace {

class CanvasBounds : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
    }
};

TEST_F(CanvasBounds, TheSidesMoveTheShareAndUndoBringsItBack) {
    struct row {
        const char* what;
        int16_t top, left, bottom, right;
    } rows[] = {
        {"twenty columns at the left", 0, 20, 0, 0},
        {"rows added and columns cut", 10, -5, 3, -7},
        {"a cut on every side", -1, -2, -3, -4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        document d(make_document(60, 100));
        canvas* c = d.c;
        mask_channel mask{};
        ASSERT_TRUE(make_plane_slot(mask.plane, c, 60, 100, 0, tdt_pixels, 0, 0));
        const uint32_t marked = 0x99000000u;
        slot_database(mask.plane)->pb_put_mask(5, 8, 1, &marked, 3, false);
        list_insert_after(c->masks.prev, reinterpret_cast<list_node*>(&mask));
        IPictureDatabase* old_image = slot_database(c->image_plane);
        IPictureDatabase* old_mask = slot_database(mask.plane);
        const auto before = read_plane(old_image, 100, 60);
        const size_t steps_before = undo_step_count(c);

        change_canvas_bounds(1, r.top, r.left, r.bottom, r.right);
        const int16_t h = int16_t(60 + r.top + r.bottom), w = int16_t(100 + r.left + r.right);
        ASSERT_EQ(c->height, h);
        ASSERT_EQ(c->width, w);
        EXPECT_EQ(undo_step_count(c), steps_before + 1);
        const auto after = read_plane(slot_database(c->image_plane), w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int ox = x - r.left, oy = y - r.top;
                const uint32_t want = (ox >= 0 && ox < 100 && oy >= 0 && oy < 60)
                                          ? before[size_t(oy) * 100 + size_t(ox)]
                                          : (c->paper_color | 0xff000000u);
                ASSERT_EQ(after[size_t(y) * size_t(w) + size_t(x)], want) << x << ", " << y;
            }
        EXPECT_EQ(slot_database(mask.plane)->GetMaskPixel(short(5 + r.top), short(8 + r.left)) & 0xff000000u,
                  0x99000000u);

        perform_undo(false);
        EXPECT_EQ(c->height, 60);
        EXPECT_EQ(c->width, 100);
        EXPECT_EQ(slot_database(c->image_plane), old_image);
        EXPECT_EQ(read_plane(old_image, 100, 60), before);
        EXPECT_EQ(slot_database(mask.plane), old_mask);
        perform_redo();
        EXPECT_EQ(c->height, h);
        EXPECT_EQ(read_plane(slot_database(c->image_plane), w, h), after);
        perform_undo(false);
        list_remove(reinterpret_cast<list_node*>(&mask));
        dispose_database_ref(mask.plane);
    }
}

// A size outside the range, and the size as it was (OK in the dialog with nothing typed): no step, for
// Undo would offer a change that did not happen.
TEST_F(CanvasBounds, ASizeOutsideTheRangeOrUnchangedChangesNothing) {
    struct row {
        const char* what;
        int16_t top, left, bottom, right;
    } rows[] = {
        {"nothing added", 0, 0, 0, 0},
        {"no rows left", -30, 0, -30, 0},
        {"no columns left", 0, -100, 0, 0},
        {"wider than 32767", 0, 32767, 0, 0},
        {"taller than 32767 from two sides", 20000, 0, 20000, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        document d(make_document(60, 100));
        canvas* c = d.c;
        IPictureDatabase* image = slot_database(c->image_plane);
        const size_t steps_before = undo_step_count(c);
        change_canvas_bounds(1, r.top, r.left, r.bottom, r.right);
        EXPECT_EQ(c->height, 60);
        EXPECT_EQ(c->width, 100);
        EXPECT_EQ(slot_database(c->image_plane), image);
        EXPECT_EQ(undo_step_count(c), steps_before) << "no step is opened";
    }
}

// Adding columns at the left moves every top-level layer and the view with the pixels; undo moves them back.
TEST_F(CanvasBounds, LayersAndTheViewStayOverTheSamePixels) {
    document d(make_document(60, 100));
    canvas* c = d.c;
    picture* layer = add_layer(c, 10, 10);
    ASSERT_NE(layer, nullptr);
    c->view_centre[0] = 50 << 16;
    c->view_centre[1] = 30 << 16;
    change_canvas_bounds(1, 5, 20, 0, 0);
    EXPECT_EQ(layer->bounds.left, 20);
    EXPECT_EQ(layer->bounds.top, 5);
    EXPECT_EQ(c->view_centre[0], 70 << 16);
    EXPECT_EQ(c->view_centre[1], 35 << 16);
    perform_undo(false);
    EXPECT_EQ(layer->bounds.left, 0);
    EXPECT_EQ(layer->bounds.top, 0);
    EXPECT_EQ(c->view_centre[0], 50 << 16);
    EXPECT_EQ(c->view_centre[1], 30 << 16);
}

} // namespace
