#pragma once
// Cloning documents: a clone of the current document, Quick Clone, and a file opened as the clone source.
#include <cstdint>

// Making a clone document needs the clone document commands, which are not built yet: each call refuses,
// opening no document and changing no clone source; the file chooser answers Cancel.
void clone_current_document();
// The four option flags (0 or 1) of Quick Clone, from bits 0 to 3 of the effect options preference.
void quick_clone(uint8_t option0, uint8_t option1, uint8_t option2, uint8_t option3);
void open_clone_source_file(int16_t first, int16_t second);
