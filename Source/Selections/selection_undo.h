#pragma once
// The undo steps that the selection and mask operations open, reached through the undo manager's hooks:
// the undo manager sits above this folder and fills them in before the program starts. A hook left
// empty opens no step (the operation still runs, and cannot be undone).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct channel_entry;
struct mask_channel;
struct saved_selection;

struct selection_undo_steps {
    // A step that keeps the values of the channel's mask over the whole canvas; false when none opened.
    bool (*mask_values)(canvas* c, channel_entry* entry, int16_t command) = nullptr;
    // A step that takes the canvas's new mask away again; false when none opened.
    bool (*mask_added)(canvas* c, mask_channel* mask, int16_t command) = nullptr;
    // A step that puts the mask, taken out of its list after the node before, back there.
    bool (*mask_deleted)(canvas* c, mask_channel* mask, mask_channel* before, int16_t command) = nullptr;
    // A step that keeps a mask's overlay, polarity and name (a layer mask's overlay and enabled byte).
    bool (*mask_attributes)(canvas* c, mask_channel* mask, bool layer_mask, int16_t command) = nullptr;
    // A step that keeps the current layer's pixels over the rectangle (its own coordinates).
    void (*layer_pixels)(canvas* c, const Rect* rect, int16_t command) = nullptr;
    // A step that keeps the canvas's own pixels over the rectangle.
    void (*canvas_pixels)(canvas* c, const Rect* rect, int16_t command) = nullptr;
    // A step that keeps the selection with the canvas's pixels.
    void (*selection)(canvas* c, int16_t command) = nullptr;
    // Hands the open step a copy of the selection its command removes, which its undo puts back as drawn;
    // the step owns the copy (without an open step it is freed).
    void (*selection_copy)(canvas* c, saved_selection* copy) = nullptr;
    // Ends the open step.
    void (*commit)() = nullptr;
};

extern selection_undo_steps selection_undo;
