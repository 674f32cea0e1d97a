// The Preferences dialog answered by a user in a started program: changes on two pages kept by OK and
// found again when the preferences are read anew; Cancel after switching pages changes nothing; the
// memory percentage's range; the General page's record to and from the stored preferences.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/preferences.h"
#include "AppShell/preferences_dialog.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/Win32/win32.h"
#include "Strokes/brush_tracking.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

constexpr int16_t kGeneral = 21, kMemory = 12, kTracking = 20;
constexpr int16_t kGhostBox = 28, kGeneralPages = 60, kMemoryPages = 10, kTrackingPages = 11;
constexpr int16_t kQuickCloneSwitch = 64, kOutlineRadio = 27, kFirstIcon = 13;

int16_t prefs_ref() {
    return ContentsManager::Instance()->prefsFile.GetRefNum();
}

// The stored record read anew, as the next start does.
void reload_general_prefs() {
    set_general_prefs_defaults();
    load_general_prefs(prefs_ref());
}

TEST(GeneralPageRecord, MagnifierStepAsAPercentageAboveAHundred) {
    const struct {
        int32_t step; // 16.16
        uint16_t percent;
        int32_t stored_back;
    } rows[] = {
        {0x10000, 0, 0x10000},
        {0x11999, 10, 0x11999},  // 1.1 shows 10 %
        {0x14000, 25, 0x14000},  // 1.25
        {0x20000, 100, 0x20000}, // 2.0
    };
    general_prefs_record keep = general_prefs;
    for (const auto& r : rows) {
        general_prefs.set_i32(prefs_offset::magnifier_step, r.step);
        general_page_record page = general_page_from_prefs();
        EXPECT_EQ(page.magnifier_percent, r.percent) << std::hex << r.step;
        general_page_to_prefs(page);
        EXPECT_EQ(general_prefs.i32(prefs_offset::magnifier_step), r.stored_back) << std::hex << r.step;
    }
    general_prefs = keep;
}

TEST(GeneralPageRecord, OptionBitsKeepThePaletteModeAndClearTheRest) {
    general_prefs_record keep = general_prefs;
    general_prefs.set_u8(prefs_offset::options, 0xFF);
    general_prefs.set_u8(prefs_offset::no_layer_questions, 1);
    general_page_record page = general_page_from_prefs();
    EXPECT_EQ(page.option_bit0, 1);
    EXPECT_EQ(page.option_bit3, 1);
    EXPECT_EQ(page.option_bit4, 1);
    EXPECT_EQ(page.ask_before_commit, 0);
    page.option_bit3 = 0;
    page.ask_before_commit = 1;
    general_page_to_prefs(page);
    EXPECT_EQ(general_prefs.u8(prefs_offset::options), 0x01 | 0x10 | 0x60);
    EXPECT_EQ(general_prefs.u8(prefs_offset::no_layer_questions), 0);
    EXPECT_EQ(general_prefs.u8(prefs_offset::version), 9);
    general_prefs = keep;
}

TEST(PreferencesScenario, DISABLED_AnsweredByTheUser) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    const uint8_t ghost = general_prefs.u8(prefs_offset::brush_ghost);
    const int32_t percent = general_prefs.i32(prefs_offset::memory_percent);
    tracking_settings tracking{};
    get_tracking_settings(&tracking);

    // Changes on the General and Memory pages, then Cancel on the Memory page: nothing changes.
    dialog_answers::when_shown(kGeneral, [](WindowPtr d) {
        dialog_input::click_item(d, kGhostBox);
        dialog_input::pick_popup_row(d, kGeneralPages, 3);
    });
    dialog_answers::when_shown(kMemory, [](WindowPtr) {
        dialog_input::type_text("50");
        dialog_input::press_escape();
    });
    run_preferences_dialog(1);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(general_prefs.u8(prefs_offset::brush_ghost), ghost);
    EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), percent);
    reload_general_prefs();
    EXPECT_EQ(general_prefs.u8(prefs_offset::brush_ghost), ghost);

    // The same changes with OK, by way of the tracking page and back: a percentage of 4 is refused with a
    // message and the page stays until 60 is typed. Both changes are written and read again.
    const int alerts = layer_alerts_shown(nullptr);
    dialog_answers::when_shown(kGeneral, [](WindowPtr d) {
        dialog_input::click_item(d, kGhostBox);
        dialog_input::click_item(d, kOutlineRadio);
        draw_dialog(d); // drawn now rather than when the page's loop starts, for the picture
        EXPECT_FALSE(dialog_input::write_window_png(d, "preferences_general.png").empty());
        dialog_input::pick_popup_row(d, kGeneralPages, 2);
    });
    dialog_answers::when_shown(kTracking, [](WindowPtr d) {
        draw_dialog(d);
        EXPECT_FALSE(dialog_input::write_window_png(d, "preferences_tracking.png").empty());
        dialog_input::pick_popup_row(d, kTrackingPages, 3);
    });
    dialog_answers::when_shown(kMemory, [](WindowPtr) {
        dialog_input::type_text("4");
        dialog_input::press_return();
        dialog_input::press_return(); // the out-of-range message
        dialog_input::type_text("60"); // the refused number is selected again
        dialog_input::press_return();
    });
    run_preferences_dialog(1);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(general_prefs.u8(prefs_offset::brush_ghost), ghost ? 0 : 1);
    EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), 60);
    EXPECT_EQ(general_prefs.u16(prefs_offset::brush_cursor), 1) << "the outline cursor";
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 1);
    reload_general_prefs();
    EXPECT_EQ(general_prefs.u8(prefs_offset::brush_ghost), ghost ? 0 : 1);
    EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), 60);
    EXPECT_EQ(general_prefs.u16(prefs_offset::brush_cursor), 1);
    tracking_settings after{};
    get_tracking_settings(&after);
    EXPECT_EQ(after.pressure_power, tracking.pressure_power);

    // The second Quick Clone box follows the first; an icon cursor picked shows its image.
    dialog_answers::when_shown(kGeneral, [](WindowPtr d) {
        dialog_input::click_item(d, 26); // icons
        // The icons are hidden while the outline is chosen: click where they will show.
        Rect box{};
        get_dialog_item(d, int16_t(kFirstIcon + 2), nullptr, nullptr, &box);
        if (box.left >= hidden_item_left) {
            box.left = int16_t(box.left - hidden_item_shift);
            box.right = int16_t(box.right - hidden_item_shift);
        }
        dialog_input::click_at(d, Point{int16_t((box.top + box.bottom) / 2), int16_t(box.left + 8)});
        EXPECT_EQ(get_control_value(dialog_item_control(d, kQuickCloneSwitch)) != 0,
                  (general_prefs.u8(prefs_offset::effect_options) & 4) != 0);
        dialog_input::press_return();
    });
    run_preferences_dialog(1);
    EXPECT_EQ(general_prefs.u16(prefs_offset::brush_cursor), 3) << "the third icon is cursor value 3";
}

TEST(PreferencesRun, InFreshProcess) {
    program_scenario::run("PreferencesScenario", "AnsweredByTheUser");
}

} // namespace
