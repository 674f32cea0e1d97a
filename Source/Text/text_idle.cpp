#include "Text/text_idle.h"

// No text layer is being edited until the text tool has one.
void text_layer_idle(canvas* c) { (void)c; }
void build_font_menu() {}
