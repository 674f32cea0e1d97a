#pragma once
// The dialogs that edit a layer's name, top and left position and note: dialog 128 for pixel layers and
// groups, dialog 543 for watercolour layers, dialog 542 (with the ink's sliders) for liquid ink layers. OK
// applies the changes as one undo step and records them.
#include <cstdint>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

constexpr int16_t kLayerAttributesDialog = 128;
constexpr int16_t kWaterColorLayerDialog = 543;
constexpr int16_t kLiquidInkLayerDialog = 542;
constexpr int16_t kNameAndPositionUndoCommand = 91;

// What a dialog gives back: the new top and left (canvas pixels), the name and the note, length-prefixed.
struct layer_attributes_entry {
    int16_t top = 0, left = 0;
    unsigned char name[256] = {};
    unsigned char note[256] = {};
};

// What a dialog holds beyond the common fields: its own items, made once the dialog is open, pressed, read
// back when OK is accepted, and removed before it closes.
class layer_dialog_extras {
  public:
    virtual ~layer_dialog_extras() = default;
    virtual void opened(WindowPtr) {}
    virtual void pressed(WindowPtr, int16_t /*item*/, const event_record&) {}
    virtual void accepted(WindowPtr) {}
    virtual void closing(WindowPtr) {}
};

// Runs the dialog filled from the layer; true with the entry when OK ended it. Nothing happens (false)
// when the dialog cannot be opened. A name of 32 characters or more shows message 335 and the dialog stays;
// a top or left outside -32768..32767 shows the number message and the dialog stays.
bool run_layer_attributes_dialog(picture* layer, layer_attributes_entry* out);
bool run_water_color_layer_dialog(picture* layer, layer_attributes_entry* out);
// Dialog 542, with what its own items add.
bool run_liquid_ink_layer_form(picture* layer, layer_attributes_entry* out, layer_dialog_extras* extras);

// The entry applied to the layer as one undo step (kind 16, command 91) and recorded.
void apply_layer_attributes(picture* layer, const layer_attributes_entry& entry, int16_t method);

// The dialog of the layer's kind run and, on OK, applied; true when applied.
bool layer_attributes_dialog(picture* layer);
bool water_color_layer_attributes_dialog(picture* layer);
