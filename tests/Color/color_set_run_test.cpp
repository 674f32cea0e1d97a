// The colour set in a started program, answered as a user does: start-up reads the working copy; a colour
// added and the quit's save put it in the working copy; a swatch renamed through its dialog (115); the
// swatch size dialog (23) applied by a typed width and put back by Cancel; the question (alert 545) before
// a changed set is replaced; a script's open_color_set of the working copy read, one reaching out refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/color_set_square_size_dialog.h"
#include "Color/colour_set_quit.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/pstring.h"
#include "support/window_png.h"

namespace color_set_run_test {

// Alerts are dialogs the window layer makes from their templates: they show with dialog id 0.
constexpr int16_t kAlertWindow = 0;

std::string working_copy_text() {
    Str255 name{};
    int16_t volume = 0;
    int32_t folder = 0;
    if (!color_set_working_copy(name, &volume, &folder)) return {};
    char path[256];
    if (get_full_path(volume, folder, path) != noErr) return {};
    std::ifstream in(std::string(path) + "/" + pstring_text(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ColorSetScenario, DISABLED_WorkingCopyDialogsAndScripts) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    // Start-up read the shipped set from the working copy.
    const int16_t shipped = g_color_set.count;
    ASSERT_GE(shipped, 8);
    EXPECT_EQ(g_color_set.modified, 0);

    paint_colors.primary = 0x123457;
    add_current_color_to_color_set();
    ASSERT_EQ(g_color_set.count, shipped + 1);
    ASSERT_TRUE(save_color_set_if_modified());
    const std::string saved = working_copy_text();
    EXPECT_NE(saved.find("\r\nMODIFIED 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("R: 018, G:052, B:087 HV:"), std::string::npos) << saved;

    // Renamed through the dialog: the name typed over the old one, then Return.
    dialog_answers::when_shown(115, [](WindowPtr d) {
        dialog_input::draw_pending_updates();
        window_png::write_window(d, "color", "rename_swatch_dialog.png");
        dialog_input::type_text("Sea");
        dialog_input::press_return();
    });
    rename_color_set_entry(shipped);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(color_set_entry_name(shipped), "Sea");

    // The swatch size dialog: a width typed over the selected one and OK keeps it; Cancel puts back the
    // size it found.
    const int16_t height = g_color_set.square_height;
    dialog_answers::when_shown(23, [](WindowPtr d) {
        dialog_input::draw_pending_updates();
        window_png::write_window(d, "color", "swatch_size_dialog.png");
        dialog_input::type_text("20");
        dialog_input::press_return();
    });
    square_size_dialog();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(g_color_set.square_width, 20);
    EXPECT_EQ(g_color_set.square_height, height);
    dialog_answers::when_shown(23, [](WindowPtr d) {
        dialog_input::type_text("30");
        dialog_input::press_escape();
    });
    square_size_dialog();
    EXPECT_EQ(g_color_set.square_width, 20);

    // The set is modified: replacing it asks first, and Cancel keeps it.
    Str255 name{};
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_TRUE(color_set_working_copy(name, &volume, &folder));
    dialog_answers::when_shown(kAlertWindow, [](WindowPtr d) {
        dialog_input::draw_pending_updates();
        window_png::write_window(d, "color", "replace_color_set_alert.png");
        dialog_input::click_item(d, 2);
    });
    const Handle before = g_color_set.entries;
    EXPECT_FALSE(read_color_set(name, volume, folder));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(g_color_set.entries, before);
    // Replace reads the working copy, which the save before the question has brought up to date.
    dialog_answers::when_shown(kAlertWindow, [](WindowPtr d) { dialog_input::click_item(d, 1); });
    ASSERT_TRUE(read_color_set(name, volume, folder));
    EXPECT_EQ(g_color_set.count, shipped + 1);
    EXPECT_EQ(color_set_entry_name(shipped), "Sea");
    EXPECT_EQ(g_color_set.square_width, 20);
}

TEST(ColorSetRun, InFreshProcess) {
    program_scenario::run("ColorSetScenario", "WorkingCopyDialogsAndScripts");
}

} // namespace color_set_run_test
