/*
 * Runs tool_flyout on a hand-built toolbox with injected mouse input and checks which tool and
 * which group choice result. The fixture registers the toolbox and a property bar with the palette
 * list, then keeps the button, the flyout group and the members' ring for the tests. A test turns
 * a cell number into a screen point, queues a whole press, drag and release there, and only then
 * calls tool_flyout.
 */
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "Controls/monitor_manager.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/radio_group.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "support/evt_fixture.h"
#include "support/saved_globals.h"

namespace {

// A toolbox (without a window of its own, so its coordinates are the screen's) whose selection button
// holds a flyout of the three selection shapes, toolbox indices 2, 3 and 4; and a tool property bar.
class ToolFlyout : public evt_test::LayerFixture {
  protected:
    void SetUp() override {
        evt_test::LayerFixture::SetUp();
        MonitorManager::Instance().SetMonitorRectsForTesting({Rect{0, 0, 800, 1280}});
        current_tool_kind = tool_kind_brush;
        auto* toolbox = new palette_record();
        toolbox->palette_id = kToolboxPaletteId;
        auto* toolbox_group = new radio_group();
        toolbox_group->count = 16;
        flyout_ = new radio_group();
        flyout_->first = 40;
        flyout_->count = 3;
        for (int16_t i = 0; i < 3; ++i) {
            auto* member = new rect_rb_icon_object();
            member->item = int16_t(40 + i);
            member->id = member->item;
            member->group = flyout_;
            // Each cell is 30 wide and 24 high, the size cell() passes on; member 0 covers the
            // same rectangle as the button.
            member->bounds = Rect{200, int16_t(300 + 30 * i), 224, int16_t(330 + 30 * i)};
            toolbox->objects.push_back(member);
        }
        // The three members form a closed ring, 0 to 1 to 2 and back to 0, and share the address
        // of ring_. This runs before the button is added, so the button stays out of the ring.
        for (size_t i = 0; i < 3; ++i) {
            toolbox->objects[i]->next = toolbox->objects[(i + 1) % 3];
            static_cast<radio_member*>(toolbox->objects[i])->siblings = &ring_;
        }
        ring_ = toolbox->objects.front();
        button_ = new rect_rb_icon_object();
        button_->item = 40; // the first member shows in the toolbox
        button_->id = 40;
        button_->group = toolbox_group;
        button_->bounds = Rect{200, 300, 224, 330};
        toolbox_group->first = 38; // button's toolbox index: 40 - 38 = 2
        toolbox->objects.push_back(button_);
        toolbox->radio_groups = {toolbox_group, flyout_};
        flyout_->current = static_cast<radio_member*>(toolbox->objects.front());
        add_palette_to_list(toolbox);
        auto* bar = new palette_record();
        bar->palette_id = kToolPropertyBarId;
        add_palette_to_list(bar);
    }
    void TearDown() override {
        dispose_all_palettes();
        evt_test::LayerFixture::TearDown();
    }
    // The middle of flyout cell i on the screen; the strip lies over the button, 2 pixels wider each side.
    POINT cell(int i) const {
        // The cell comes back as top, left, bottom, right, relative to the strip's corner, which
        // is at (298, 198) for this button.
        int16_t r[4];
        flyout_cell_rect(int16_t(i), 30, 24, is_theme_active(), r);
        return POINT{button_->bounds.left - 2 + (r[1] + r[3]) / 2,
                     button_->bounds.top - 2 + (r[0] + r[2]) / 2};
    }
    // The press is taken off the queue here, as tool_flyout is called with the button already
    // down; the release is queued beforehand because nothing could inject it during the call.
    void press_drag_release(POINT from, POINT to) {
        display::inject_mouse_move(from.x, from.y, 0, 0);
        display::inject_mouse_down(from.x, from.y, display::button_left, 0);
        event_record down{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
        if (to.x != from.x || to.y != from.y) display::inject_mouse_move(to.x, to.y, display::button_left, 0);
        display::inject_mouse_up(to.x, to.y, display::button_left, 0);
        tool_flyout(button_, flyout_);
    }

    rect_rb_icon_object* button_ = nullptr;
    radio_group* flyout_ = nullptr;
    palette_obj* ring_ = nullptr;
    saved_globals kept_{current_tool_kind};
};

TEST_F(ToolFlyout, AReleaseOnACellPicksItsTool) {
    struct row {
        const char* what;
        int from, to;   // cells; -1 far outside the strip
        // The button's toolbox index plus the cell plus 1: cell 2 gives 2 + 2 + 1 = 5. A release
        // outside leaves the brush, 1.
        int16_t tool;   // then current
        int16_t choice; // of the flyout group
    };
    const row rows[] = {
        {"released where pressed", 0, 0, 3, 0},
        {"dragged to the lasso", 0, 2, 5, 2},
        {"dragged to the oval", 0, 1, 4, 1},
        {"released outside", 0, -1, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this reset the last row would start from the oval's tool 4 and choice 1.
        current_tool_kind = tool_kind_brush;
        flyout_->choice = 0;
        const POINT outside{900, 700};
        ASSERT_NO_FATAL_FAILURE(press_drag_release(cell(r.from), r.to < 0 ? outside : cell(r.to)));
        EXPECT_EQ(current_tool_kind, r.tool);
        EXPECT_EQ(flyout_->choice, r.choice);
        drain();
    }
}

// No mouse input is queued, so with either argument null the call has to return without waiting
// for a release.
TEST_F(ToolFlyout, NothingOpensWithoutAGroupOrAToolbox) {
    tool_flyout(button_, nullptr);
    tool_flyout(nullptr, flyout_);
    EXPECT_EQ(current_tool_kind, tool_kind_brush);
}

} // namespace
