#pragma once
// Cloning documents: a clone of the current document, Quick Clone, and a file opened as the clone source.
#include <cstdint>

// Clone: the front document becomes the clone source and a new document of its size, holding its composite,
// opens in front of it; recorded. Nothing without a front document.
void clone_current_document();
// Quick Clone: as Clone, with the four options (0 or 1, from bits 0 to 3 of the effect options preference):
// a clear new document in place of the copy, tracing paper turned on, the cloning brush chosen, or (without
// that brush) the clone colour turned on; recorded with its options.
void quick_clone(uint8_t clear_image, uint8_t tracing_paper, uint8_t switch_brush, uint8_t clone_color);
// Clone Source File: the current document becomes the clone source and a document the user chooses in the
// open dialog opens in front of it to paint into; recorded with its name. Nothing without a current
// document; a cancelled dialog opens nothing (the clone source has changed already).
void open_clone_source_file(int16_t first, int16_t second);
