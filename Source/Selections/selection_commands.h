#pragma once
// The selection's own commands: inverting it, putting it aside for Reselect and bringing it back, and the
// rectangle selection Select All makes over the whole canvas. Each opens its undo step through the
// selection undo hooks; the first three record their tokens.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Script opcodes of these commands.
constexpr int16_t kRectangleSelectionCommand = 25;
constexpr int16_t kDeselectCommand = 30; // extra 1: "sel_none"
constexpr int16_t kInvertSelectionCommand = 279;
constexpr int16_t kRemoveSelectionCommand = 327;
constexpr int16_t kReselectCommand = 328;

// Inverts the current document's selection mask (every top byte xor 0xff) and rebuilds its outline; with
// undo, one step keeps the selection before and the token is recorded.
void invert_selection(bool with_undo);
// Keeps a copy of the canvas's selection (flags, bounds, friskets, mask bytes) for Reselect, replacing the
// one kept before, then removes the selection and records "remove_selection". Nothing without a selection.
void store_saved_selection(canvas* c);
// Puts the kept copy back, clipped to the canvas's present size, and records "reselect".
void reselect_saved_selection(canvas* c);
// A copy of a canvas's selection (flags, bounds, friskets, mask bytes), as Reselect keeps one.
struct saved_selection;
// Puts a copy back for undo: as Reselect does, then, unless drawing was limited to the selection, a rectangle
// selection (of friskets or a mask) takes its bounds as the operation area and drawing mode 2 is set.
void restore_saved_selection_as_drawn(const saved_selection* copy);
// Frees a copy an undo step holds.
void free_selection_copy(saved_selection* copy);
// Whether the canvas keeps a copy holding a selection (friskets or mask bytes).
bool has_saved_selection(const canvas* c);
// Frees the copy the canvas keeps.
void free_saved_selection(canvas* c);
// Selects the rectangle (clipped to the canvas) of the current document through a rectangle frisket:
// style 0 replaces the selection (a rectangle selection), 1 adds to it, 2 takes the rectangle away. With
// undo, one step keeps the selection before. Records "rectangle_selection". False without a document,
// for an empty rectangle or when memory is short.
bool make_rectangle_selection(const Rect* rect, int16_t style, bool with_undo);
