// Brushes > Save Variant... in a started program, answered as a user does: the name dialog shows the current
// variant's name, a typed name and Return save the current variant under it in the current category of the
// user's library; Escape saves nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "AppShell/main_loop.h"
#include "Brushes/brush_library.h"
#include "Brushes/variant_saving.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Tollix/tollix_string.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

constexpr int16_t kNameDialog = 7;

std::string definition_of(const char* name) {
    uint8_t pname[64] = {};
    pname[0] = uint8_t(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    TQXString1023 path;
    if (!prebuilt_brush_path(brush_library_state.library_name, brush_library_state.category_name, pname,
                             path))
        return {};
    return path.StrGet();
}

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

void choose_save_variant(bool* asked) {
    const UINT command = frame_menu_items::command_of("Save Variant...");
    ASSERT_NE(command, 0u);
    post_menu_command(command);
    event_loop_state state{};
    program_scenario::run_until(
        state, [&] { return *asked && dialog_answers::unanswered() == 0; }, 60);
}

TEST(SaveVariantScenario, DISABLED_SavedUnderTheTypedName) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_NE(brush_library_state.category_name[0], 0);
    const std::string saved = definition_of("Mine");
    ASSERT_FALSE(saved.empty());
    ASSERT_FALSE(exists(saved));

    // Escape: nothing is saved.
    bool asked = false;
    dialog_answers::when_shown(kNameDialog, [&](WindowPtr) {
        asked = true;
        dialog_input::press_escape();
    });
    choose_save_variant(&asked);
    ASSERT_TRUE(asked) << "no name was asked";
    EXPECT_FALSE(exists(saved));

    // A name typed over the selected one, then Return.
    asked = false;
    dialog_answers::when_shown(kNameDialog, [&](WindowPtr) {
        asked = true;
        for (char c : std::string("Mine"))
            dialog_input::press_key(std::toupper(static_cast<unsigned char>(c)),
                                    static_cast<unsigned char>(c));
        dialog_input::press_return();
    });
    choose_save_variant(&asked);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(exists(saved)) << saved;
}

TEST(SaveVariant, SavedUnderTheTypedName) {
    program_scenario::run("SaveVariantScenario", "SavedUnderTheTypedName");
}

} // namespace
