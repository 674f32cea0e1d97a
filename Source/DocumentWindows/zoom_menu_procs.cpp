#include "DocumentWindows/zoom_menu_procs.h"

#include "DocumentWindows/view_setting_commands.h"

void setup_zoom_factor_menu(ControlHandle popup) {
    if (popup) set_control_value(popup, int16_t(zoom_popup_index() + 1));
}
