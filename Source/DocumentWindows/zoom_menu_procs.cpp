#include "DocumentWindows/zoom_menu_procs.h"

void setup_zoom_factor_menu(ControlHandle) {}
