/*
 * Runs the grid palette's preset actions against the resource file in support_resource_file.
 * Saving and deleting refill the pop-up only when their call reports success, and filling rebuilds
 * the menu from the names of the PGPS resources. Deleting takes its name from that menu, so the
 * pop-up has to be filled before a preset can be deleted. Applying goes the other way, from a
 * preset to the palette's controls and the canvas window.
 */
#include "DocumentWindows/grid_preset_commands.h"

#include <algorithm>
#include <cstring>

#include "AppShell/support_file_ref.h"
#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/vanishing_point_grid.h"
#include "DocumentWindows/view_setting_commands.h"
#include "Palettes/program_widgets.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kNameDialog = 539;
constexpr int16_t kNameItem = 3;
constexpr int16_t kLongestName = 31;
constexpr int16_t kMessageList = 1;
constexpr int16_t kDefaultName = 6;
constexpr int16_t kPresetMenu = 16;
constexpr ResType kPresetType = four_cc("PGPS");

// The pop-up control of element 401, null without one.
ControlHandle preset_popup() {
    auto* widget = static_cast<popup_object*>(find_element_popup(kElementGridPresetsPopup));
    return widget ? widget->popup : nullptr;
}

} // namespace

bool ask_preset_name(StringPtr name) {
    if (!name) return false;
    Str255 text{};
    get_indexed_pstring(text, kMessageList, kDefaultName);
    // A longer name is cut to what a preset keeps.
    if (!run_name_dialog(kNameDialog, kNameItem, text, 255)) return false;
    // The size counts the length byte, so 32 bytes keep 31 characters; name needs at least that
    // much room. On Cancel it is left untouched.
    copy_pstring(name, text, kLongestName + 1);
    return true;
}

void sync_grid_preset_controls() {
    set_element_state(kElementShowHorizontalGrid, g_perspective.horizontal_shown != 0, true);
    set_element_state(kElementShowVerticalGrid, g_perspective.vertical_shown != 0, true);
    // The whole cell size goes into the upper 16 bits: 20 becomes 20 * 65536 = 1310720.
    set_element_value(kElementPerspectiveGridSpacing, int32_t(g_perspective.cell_size) << 16, true);
    redraw_element(kElementGridVerticalColor, false);
    redraw_element(kElementGridHorizontalColor, false);
}

void apply_preset_command(ConstStringPtr name) {
    if (name && name[0] > 0) (void)load_named_preset(name, support_resource_file);
    // Runs even when no preset was loaded, so the controls match g_perspective either way.
    sync_grid_preset_controls();
    if (current_canvas && grid_shown) invalidate_canvas_window();
}

void fill_preset_popup() {
    ControlHandle popup = preset_popup();
    if (!popup) return;
    MenuHandle menu = popup->menu;
    if (!menu) {
        menu = load_menu(kPresetMenu);
        if (!menu) return;
        popup->menu = menu;
        popup->owns_menu = true;
    }
    // Counts down because deleting an item renumbers those after it.
    for (int16_t n = count_menu_items(menu); n > 0; --n)
        delete_menu_item(menu, n);
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(support_resource_file);
    // Only the names are needed, so resource data stays unloaded meanwhile. This switch and the
    // current file are global state put back after the loop; a return in between would leave both
    // changed.
    set_resource_load(false);
    const int16_t count = count_current_file_resources(kPresetType);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(kPresetType, i);
        if (!h) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        if (get_resource_info(h, &id, &type, name) && name[0] > 0) append_menu(menu, name);
        release_resource(h);
    }
    set_resource_load(true);
    set_current_resource_file(saved);
    // An empty list still gets a maximum of 1, because the value is set to 1 next.
    popup->maximum = std::max<int16_t>(1, count_menu_items(menu));
    set_control_value(popup, 1);
}

void save_preset_command() {
    Str255 name{};
    if (!ask_preset_name(name)) return;
    if (save_named_preset(name, support_resource_file)) fill_preset_popup();
}

void delete_preset_command() {
    ControlHandle popup = preset_popup();
    if (!popup || !popup->menu) return;
    const int16_t item = get_control_value(popup);
    // Without presets the control stands at 1 while the menu has 0 items, so the deletion stops
    // here.
    if (item < 1 || item > count_menu_items(popup->menu)) return;
    Str255 name{};
    get_menu_item_text(popup->menu, item, name);
    if (name[0] == 0) return;
    if (delete_named_preset(name, support_resource_file)) fill_preset_popup();
}
