// Saved strokes across starts of the program: the first start offers "Untitled" as the name of the next
// saved stroke, and Save Stroke keeps the recorded stroke under the name typed; the next start lists it in
// the strokes menu. Each run is a fresh process sharing one private user folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Brushes/brush_commands.h"
#include "Brushes/stroke_menu.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Strokes/kept_stroke.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

std::vector<std::string> stroke_menu_items() {
    std::vector<std::string> items;
    MenuHandle menu = get_stroke_menu();
    for (int16_t i = 1; menu && i <= count_menu_items(menu); ++i) {
        Str255 text{};
        get_menu_item_text(menu, i, text);
        items.push_back(pstring_text(text));
    }
    return items;
}

TEST(SavedStrokesScenario, DISABLED_AStrokeIsSavedUnderTheTypedName) {
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_EQ(pstring_text(current_stroke_name), "Untitled") << "the name the next saved stroke is offered";
    EXPECT_TRUE(stroke_menu_items().empty());
    for (int16_t i = 0; i < 3; ++i)
        kept_stroke.points[i] = BrushSavePnt{i * 0x10000, i * 0x8000, i * 10, 0x8000, 0, 0, 0, 0};
    kept_stroke.count = 3;
    dialog_input::type_text("Wave");
    dialog_input::press_return();
    save_recorded_stroke();
    EXPECT_EQ(stroke_menu_items(), std::vector<std::string>{"Wave"});
    EXPECT_EQ(pstring_text(current_stroke_name), "Wave");
}

TEST(SavedStrokesScenario, DISABLED_TheNextStartListsIt) {
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_EQ(stroke_menu_items(), std::vector<std::string>{"Wave"});
    EXPECT_EQ(pstring_text(current_stroke_name), "Untitled");
}

TEST(SavedStrokesProgram, AStrokeSavedInOneRunIsListedInTheNext) {
    program_scenario::private_environment();
    program_scenario::run("SavedStrokesScenario", "AStrokeIsSavedUnderTheTypedName");
    program_scenario::run("SavedStrokesScenario", "TheNextStartListsIt");
}

} // namespace
