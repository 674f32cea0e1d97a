// Least form: no recorded strokes are listed yet, so no item selects one.
#include "Brushes/stroke_menu.h"

void select_stroke_menu_item(int16_t, bool) {}
