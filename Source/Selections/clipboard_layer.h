#pragma once
// The program's clipboard layer and the text on the system clipboard, as the Edit menu asks about them.
#include <cstdint>

struct picture;

// The layer that Copy and Cut leave for Paste; null while there is none.
extern picture* clipboard_layer;
// The length of the text on the system clipboard; 0 when it holds none.
int32_t system_clipboard_text_size();
