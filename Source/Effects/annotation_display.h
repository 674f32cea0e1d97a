#pragma once
// Whether the annotations of the pictures are shown.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

extern uint8_t annotations_shown;

// Shows or hides the annotations and redraws the current document's window.
void toggle_annotations();
// The text of the Toggle Annotations item, into a 64-byte buffer: the hide text while they are shown.
void annotations_menu_text(StringPtr out);
