// The paint bucket's options, opened by a double click on the bucket in the toolbox: Cancel keeps the
// settings; a press on the threshold slider and "Current Color", then OK, keep the threshold the slider
// shows, the current colour as the protect colour, switched on, and record the threshold's value token.
// The dialog is written as edit-ops/bucket_options_dialog.png in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/dialog_items.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/fill_tool_settings.h"
#include "Palettes/tool_selection.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/stored_scripts.h"
#include "support/window_png.h"

namespace bucket_options_dialog_test {

constexpr int16_t kBucketOptionsDialog = 121, kThresholdItem = 3, kTakeColourItem = 5;
constexpr int16_t kBucketToolboxIndex = 12;

TEST(BucketOptionsDialogScenario, DISABLED_ThresholdAndProtectColourByDoubleClick) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    set_primary_and_secondary_colors(0x00336699u, 0);
    g_paint_bucket.threshold_fixed = 0;
    g_paint_bucket.threshold = 0;
    g_paint_bucket.protect_color_on = 0;
    g_paint_bucket.protect_color = 0;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);

    bool shown = false;
    dialog_answers::when_shown(kBucketOptionsDialog, [&](WindowPtr) {
        shown = true;
        dialog_input::press_escape();
    });
    toolbox_double_click(kBucketToolboxIndex);
    EXPECT_TRUE(shown);
    EXPECT_EQ(g_paint_bucket.threshold_fixed, 0) << "Cancel keeps the threshold";
    EXPECT_EQ(g_paint_bucket.protect_color_on, 0);

    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    recorder->flags |= session_active_recorder;
    const int16_t recorded = recorder->next_id;
    shown = false;
    dialog_answers::when_shown(kBucketOptionsDialog, [&](WindowPtr dialog) {
        shown = true;
        // Three quarters along the slider's row, well inside its track.
        const Rect box = dialog_item_box(dialog, kThresholdItem);
        dialog_input::click_at(dialog, Point{int16_t((box.top + box.bottom) / 2),
                                              int16_t(box.left + (box.right - box.left) * 3 / 4)});
        dialog_input::click_item(dialog, kTakeColourItem);
        dialog_input::draw_pending_updates();
        window_png::write_window(dialog, "edit-ops", "bucket_options_dialog.png");
        dialog_input::press_return();
    });
    toolbox_double_click(kBucketToolboxIndex);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_GT(g_paint_bucket.threshold_fixed, 0);
    EXPECT_LE(g_paint_bucket.threshold_fixed, 0x10000);
    EXPECT_EQ(g_paint_bucket.threshold, g_paint_bucket.threshold_fixed / 257);
    EXPECT_EQ(g_paint_bucket.protect_color_on, 1);
    EXPECT_EQ(g_paint_bucket.protect_color, 0x00336699u);
    const std::vector<uint8_t> token = stored_scripts::bytes_of(recorded);
    ASSERT_EQ(token.size(), 12u);
    EXPECT_EQ(token[0], 0);
    EXPECT_EQ(token[1], 5) << "a long value token";
    EXPECT_EQ(token[3], 50) << "of the threshold's slot";
    const int32_t value = int32_t(uint32_t(token[8]) << 24 | uint32_t(token[9]) << 16 | uint32_t(token[10]) << 8 | token[11]);
    EXPECT_EQ(value, g_paint_bucket.threshold_fixed);
}

TEST(BucketOptionsDialogRun, ThresholdAndProtectColourByDoubleClick) {
    program_scenario::run("BucketOptionsDialogScenario", "ThresholdAndProtectColourByDoubleClick");
}

} // namespace bucket_options_dialog_test
