#include "Scripts/script_list_view.h"

#include "Controls/ui_elements.h"

int16_t listed_script = -1;
int16_t highlighted_row = -1;

void close_script_list() {
    listed_script = -1;
    highlighted_row = -1;
    redraw_element(kScriptListElement, false);
}
