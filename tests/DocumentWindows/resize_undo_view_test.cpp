// Undo and redo of an image resize bring the document's view along: the scroll space, the visible area,
// the scroll bars and the view centre follow the exchanged size, with or without a window, and in screen
// mode through the document zoom.
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "view_test_support.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int16_t kResizeCommand = 79;

class ResizeUndoView : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        reset_undo_pool_for_testing();
        c_ = new_canvas(100, 100, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
    }
    void TearDown() override {
        win_.close();
        screen_mode_on = 0;
        screen_mode_window = nullptr;
        if (c_) {
            for (list_node* head : {&c_->undo_list, &c_->redo_list}) {
                while (!list_is_empty(head)) {
                    auto* r = reinterpret_cast<undo_record*>(head->next);
                    unlink_undo_record(r);
                    free_undo_record(r);
                }
            }
            dispose_layer(c_);
        }
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
    }

    // A resize from 100 x 100 to 200 x 300 recorded as the resize command records it, with the view
    // centre moved to the new picture's centre and the view placed for the new size.
    void resize() {
        ASSERT_TRUE(begin_undo_record(c_, undo_kind_image_resized, kResizeCommand, false));
        auto* r = reinterpret_cast<undo_record*>(c_->undo_list.next);
        r->saved_resolution = 72.0;
        snapshot_canvas_for_undo(c_);
        auto* g = reinterpret_cast<bounds_change_record*>(r->geometry.next);
        g->saved_operation_rect = c_->op_rect;
        g->saved_view_centre_h = c_->view_centre[0];
        g->saved_view_centre_v = c_->view_centre[1];
        release_database_ref(c_->image_plane);
        ASSERT_TRUE(make_plane_slot(c_->image_plane, c_, 200, 300, 0x00112233, tdt_pixels, 0, 0));
        c_->height = 200;
        c_->width = 300;
        c_->bounds = Rect{0, 0, 200, 300};
        c_->view_centre[0] = 150 * kOne;
        c_->view_centre[1] = 100 * kOne;
        update_view_geometry(c_, false);
    }

    // The view as a freshly placed view of the current size and centre.
    void expect_view_of(int32_t height, int32_t width, int32_t centre_h, int32_t centre_v) {
        EXPECT_EQ(c_->view_centre[0], centre_h);
        EXPECT_EQ(c_->view_centre[1], centre_v);
        const int32_t content_h = c_->content_rect.bottom - c_->content_rect.top;
        const int32_t content_w = c_->content_rect.right - c_->content_rect.left;
        EXPECT_EQ(c_->view_height, height + 2 * ((content_h * 4) / 10));
        EXPECT_EQ(c_->view_width, width + 2 * ((content_w * 4) / 10));
        const FixedPoint w = map_picture_to_window_fixed(c_, FixedPoint{centre_h, centre_v});
        EXPECT_NEAR(w.h, c_->view_anchor[0], 1);
        EXPECT_NEAR(w.v, c_->view_anchor[1], 1);
        EXPECT_EQ(c_->visible_bottom - c_->visible_top, content_h);
    }

    void expect_bars_follow() {
        const int32_t u = c_->scroll_scale;
        const int32_t content_h = c_->content_rect.bottom - c_->content_rect.top;
        const int32_t content_w = c_->content_rect.right - c_->content_rect.left;
        EXPECT_EQ(get_control_maximum(win_.vertical), std::max(0, (c_->view_height - content_h) / u));
        EXPECT_EQ(get_control_maximum(win_.horizontal), std::max(0, (c_->view_width - content_w) / u));
        EXPECT_EQ(get_control_value(win_.horizontal),
                  std::min<int32_t>(get_control_maximum(win_.horizontal), std::max(0, c_->visible_left / u)));
    }

    canvas* c_ = nullptr;
    viewtest::document_window win_;
};

TEST_F(ResizeUndoView, WithoutAWindowTheViewFollowsTheSize) {
    ASSERT_NO_FATAL_FAILURE(resize());
    expect_view_of(200, 300, 150 * kOne, 100 * kOne);
    perform_undo(false);
    EXPECT_EQ(c_->width, 100);
    expect_view_of(100, 100, 50 * kOne, 50 * kOne);
    perform_redo();
    EXPECT_EQ(c_->width, 300);
    expect_view_of(200, 300, 150 * kOne, 100 * kOne);
}

TEST_F(ResizeUndoView, WithAWindowTheScrollBarsAndContentFollow) {
    ASSERT_NO_FATAL_FAILURE(win_.open(c_, 250, 260));
    position_scroll_bars(win_.window);
    recenter_view(c_);
    update_scroll_bars(win_.window);
    const int16_t small_range = get_control_maximum(win_.horizontal);
    ASSERT_NO_FATAL_FAILURE(resize());
    // The resize command leaves the bars as they were: the undo step brings them in step.
    perform_undo(false);
    EXPECT_EQ(c_->content_rect.bottom, 235);
    EXPECT_EQ(c_->content_rect.right, 245);
    expect_view_of(100, 100, 50 * kOne, 50 * kOne);
    expect_bars_follow();
    EXPECT_EQ(get_control_maximum(win_.horizontal), small_range);
    perform_redo();
    expect_view_of(200, 300, 150 * kOne, 100 * kOne);
    expect_bars_follow();
    EXPECT_EQ(get_control_maximum(win_.horizontal), small_range + 200);
}

TEST_F(ResizeUndoView, InScreenModeTheZoomIsSetAgain) {
    ASSERT_NO_FATAL_FAILURE(win_.open(c_, 250, 260));
    c_->zoom = 2 * kOne;
    screen_mode_on = 1;
    screen_mode_window = win_.window;
    ASSERT_NO_FATAL_FAILURE(resize());
    perform_undo(false);
    // The picture area is the whole window and the zoom went through its logarithm again.
    EXPECT_EQ(c_->content_rect.bottom, 250);
    EXPECT_EQ(c_->content_rect.right, 260);
    EXPECT_NEAR(c_->zoom, 2 * kOne, 4);
    EXPECT_NE(c_->zoom_log, 0);
    EXPECT_NEAR(c_->view_width, 200 + 2 * ((260 * 4) / 10), 1);
    EXPECT_EQ(c_->view_centre[0], 50 * kOne);
    const FixedPoint w = map_picture_to_window_fixed(c_, FixedPoint{50 * kOne, 50 * kOne});
    EXPECT_NEAR(w.h, 130 * kOne, 2);
    EXPECT_NEAR(w.v, 125 * kOne, 2);
}

} // namespace
