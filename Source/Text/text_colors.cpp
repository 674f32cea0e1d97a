#include "Text/text_colors.h"

// Text is edited only through the text tool's own session, which does not hand its state out yet: no
// text counts as being edited and no text layer as selected, so the selector follows the current colour.
bool text_editing_active() {
    return false;
}
uint32_t edited_text_color() {
    return 0;
}
void set_edited_text_color(uint32_t) {}
bool selected_text_layer_color(uint32_t*) {
    return false;
}
