#include "Strokes/autopaint_menu_procs.h"

void setup_autopaint_stroke_menu(ControlHandle) {}
