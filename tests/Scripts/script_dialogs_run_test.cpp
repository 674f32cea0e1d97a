// The script dialogs in a started program: the Script Options command of the menus opens the options
// dialog from the program's own resources, and the user's clicks and keys change the options.
#include <string>

#include <gtest/gtest.h>

#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_player.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

TEST(ScriptDialogsScenario, DISABLED_ScriptOptionsCommandOpensTheRealDialog) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    record_option = 1;
    save_frames_on_playback = 0;
    frame_interval_ticks = 60;
    std::string shown_interval;
    bool shown_record = false;
    dialog_answers::when_shown(135, [&](WindowPtr dialog) {
        Str255 text{};
        get_dialog_item_text(dialog, 5, text);
        shown_interval = pstring_text(text);
        shown_record = get_control_value(dialog_item_control(dialog, 3)) != 0;
        // Drawn as the user first sees it: the dialog's own step takes its activation and drawing.
        for (int16_t item = 0; next_dialog_step(dialog, &item) != dialog_step::end;) {
        }
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "script_options_dialog.png").empty());
        // The record option off, half a second between frames.
        dialog_input::click_item(dialog, 3);
        dialog_input::type_text("5");
        dialog_input::press_return();
    });
    run_command_by_guid(kGuidScriptsScriptOptions, nullptr);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(shown_interval, "10");
    EXPECT_TRUE(shown_record);
    EXPECT_EQ(record_option, 0);
    EXPECT_EQ(frame_interval_ticks, 30);
}

TEST(ScriptDialogsRun, InFreshProcess) {
    program_scenario::run("ScriptDialogsScenario", "ScriptOptionsCommandOpensTheRealDialog");
}

} // namespace
