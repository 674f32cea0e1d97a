#pragma once
// The colour of text as the text colour selector shows and sets it: the edited text's while text is
// being edited, else the selected text layer's.
#include <cstdint>

// Whether the text of a text layer is being edited.
bool text_editing_active();
// The edited text's colour (0 when no text layer is selected); setting it recolours the edited text.
uint32_t edited_text_color();
void set_edited_text_color(uint32_t color);
// The selected text layer's colour; false when no text layer is selected.
bool selected_text_layer_color(uint32_t* color);
