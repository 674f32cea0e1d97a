/*
 * Supplies the zoom pop-up's setup for element 363 and the rotation slider's value lookup in one
 * constant table; the setup adds 1 because menu items count from 1 while the pop-up index starts
 * at 0.
 */
#include "DocumentWindows/zoom_menu_procs.h"

#include "DocumentWindows/view_setting_commands.h"
#include "DocumentWindows/zoom_tool.h"

void setup_zoom_factor_menu(ControlHandle popup) {
    if (popup) set_control_value(popup, int16_t(zoom_popup_index() + 1));
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<menu_setup_fn> kDocumentWindowsMenuSetups[] = {{363, setup_zoom_factor_menu}};
const element_procs kDocumentWindowsProcs{.menu_setups = kDocumentWindowsMenuSetups,
                                          .slider_setting = rotation_slider_value_for};

} // namespace

void register_zoom_menu_procs() {
    register_element_procs(kDocumentWindowsProcs);
}
