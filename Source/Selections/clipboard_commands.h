#pragma once
// Cut, copy, paste, paste into a new picture and clear: the Edit menu's work on the program's clipboard
// picture (clipboard_layer.h), the current document's selection and its current layer.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

// Script opcodes of the five commands, which are also their undo command numbers.
constexpr int16_t kCutCommand = 37;
constexpr int16_t kCopyCommand = 38;
constexpr int16_t kPasteCommand = 39;
constexpr int16_t kPasteIntoNewPictureCommand = 40;
constexpr int16_t kClearCommand = 41;
// Select All's command number, for the text editor's share of it (clipboard_layer.h edit_text).
constexpr int16_t kSelectAllCommand = 296;

// Copies the selected area of the current layer (or the canvas), or with no selection the whole current
// layer, into a new clipboard picture, which replaces the old one only when it was made; empties the
// system clipboard. False when there is nothing to copy or it could not be made.
bool copy_selection();
// Copies, then clears what was copied, in one undo step.
void cut_selection();
// Clears the selected area (the canvas to its paper colour, a layer to transparent); with_undo opens an
// undo step and, for a layer, records "clear".
void clear_selection_contents(bool with_undo);
// Adds a copy of the clipboard picture above the current layer: at (left, top) when at_position, else
// centred on the view's centre; one undo step. False without a document or a clipboard picture.
bool paste_clipboard(bool at_position, int16_t left, int16_t top);
// A new document of the clipboard picture's size showing it over the paper colour, its coverage as the
// new document's selection mask. False for a clipboard picture that is not of pixels; error 133 when the
// document cannot be made.
bool paste_into_new_picture();
// Makes every pixel of the area (clipped to the layer) transparent, keeping its colour.
void erase_layer_rect(picture* layer, const Rect* area);
