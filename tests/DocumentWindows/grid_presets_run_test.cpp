// The grid palette's presets in a started program, answered as a user does: a name typed into dialog 539
// saves the grid's settings in the support file, applying the name brings them back, saving over the name
// asks first (alert 538: Cancel keeps the old preset, Replace takes the new one), the pop-up lists the
// names, and deleting the chosen one takes it out of the file and of the list.
#include <gtest/gtest.h>

#include "Effects/grid_line_colors.h"
#include "AppShell/support_file_ref.h"
#include "Base/current_document.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_preset_commands.h"
#include "DocumentWindows/vanishing_point_grid.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/pstring.h"

namespace {

constexpr int16_t kNameDialog = 539;
// Alerts are dialogs the window layer makes from their templates: they show with dialog id 0.
constexpr int16_t kAlertWindow = 0;
constexpr ResType kPresetType = four_cc("PGPS");

// The name typed over the selected default, then OK by Return; the dialog is pictured once.
void answer_name(const std::string& name, bool picture = false) {
    dialog_answers::when_shown(kNameDialog, [name, picture](WindowPtr d) {
        if (picture) {
            dialog_input::draw_pending_updates();
            dialog_input::write_window_png(d, "dialog_grid_preset_name.png");
        }
        dialog_input::type_text(name);
        dialog_input::press_return();
    });
}

void set_grid(int16_t cell, uint32_t horizontal, uint8_t vertical_shown) {
    g_perspective.cell_size = cell;
    set_grid_horizontal_color(horizontal);
    g_perspective.vertical_shown = vertical_shown;
}

int count_presets() {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(support_resource_file);
    const int n = count_current_file_resources(kPresetType);
    set_current_resource_file(saved);
    return n;
}

TEST(GridPresetsScenario, DISABLED_SavedAppliedReplacedAndDeleted) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_NE(support_resource_file, -1);
    ASSERT_TRUE(create_new_document(200, 300, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    // The palette's preset pop-up, as the grid palette registers it.
    layer_control control{};
    control.definition = popup_menu_definition;
    popup_object popup;
    popup.popup = &control;
    add_element_instance(kElementGridPresetsPopup, &popup);
    const int before = count_presets();

    // Saved under a typed name; the default name in the field is replaced by the typing.
    set_grid(37, 0x00123456, 0);
    answer_name("Long hall", true);
    save_preset_command();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(count_presets(), before + 1);
    ASSERT_NE(control.menu, nullptr);
    EXPECT_EQ(count_menu_items(control.menu), before + 1);

    // Applied by name through the palette's command: the settings come back.
    set_grid(90, 0x00FFFFFF, 1);
    apply_preset_command(P("Long hall"));
    EXPECT_EQ(g_perspective.cell_size, 37);
    EXPECT_EQ(grid_horizontal_color(), 0x00123456u);
    EXPECT_EQ(g_perspective.vertical_shown, 0);

    // Saving over the name asks first. Cancel: the old preset stays.
    struct replace_case {
        const char* name;
        int16_t button;
        int16_t cell_after;
    };
    const replace_case cases[] = {{"Cancel keeps the old preset", 2, 37},
                                  {"Replace takes the new one", 1, 55}};
    for (const replace_case& k : cases) {
        set_grid(55, 0x00ABCDEF, 1);
        answer_name("Long hall");
        dialog_answers::when_shown(kAlertWindow, [k](WindowPtr d) { dialog_input::click_item(d, k.button); });
        save_preset_command();
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << k.name;
        EXPECT_EQ(count_presets(), before + 1) << k.name;
        set_grid(90, 0, 0);
        apply_preset_command(P("Long hall"));
        EXPECT_EQ(g_perspective.cell_size, k.cell_after) << k.name;
    }

    // A name longer than 31 characters is kept with its first 31.
    set_grid(41, 0, 1);
    answer_name("A corridor of forty characters in length");
    save_preset_command();
    EXPECT_EQ(count_presets(), before + 2);
    set_grid(90, 0, 0);
    apply_preset_command(P("A corridor of forty characters in length"));
    EXPECT_EQ(g_perspective.cell_size, 90) << "no preset has the whole name";
    apply_preset_command(P("A corridor of forty characters "));
    EXPECT_EQ(g_perspective.cell_size, 41) << "the stored name has the first 31 characters";

    // Cancel in the name dialog saves nothing.
    dialog_answers::when_shown(kNameDialog, [](WindowPtr) { dialog_input::press_escape(); });
    save_preset_command();
    EXPECT_EQ(count_presets(), before + 2);

    // Deleting the one chosen in the pop-up: gone from the file and the list.
    fill_preset_popup();
    ASSERT_NE(control.menu, nullptr);
    int16_t chosen = 0;
    for (int16_t i = 1; i <= count_menu_items(control.menu); ++i) {
        Str255 text{};
        get_menu_item_text(control.menu, i, text);
        if (pstring_text(text) == "Long hall") chosen = i;
    }
    ASSERT_GT(chosen, 0);
    set_control_value(&control, chosen);
    delete_preset_command();
    EXPECT_EQ(count_presets(), before + 1);
    EXPECT_EQ(count_menu_items(control.menu), before + 1);
    set_grid(90, 0, 0);
    apply_preset_command(P("Long hall"));
    EXPECT_EQ(g_perspective.cell_size, 90) << "a deleted preset no longer applies";

    remove_element_instance(kElementGridPresetsPopup, &popup);
    if (control.owns_menu) free_menu(control.menu);
    popup.popup = nullptr;
}

TEST(GridPresetsRun, InFreshProcess) {
    program_scenario::run("GridPresetsScenario", "SavedAppliedReplacedAndDeleted");
}

} // namespace
