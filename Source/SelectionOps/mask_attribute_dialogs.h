#pragma once
// The attribute dialogs of masks: a mask's name, overlay opacity and colour and its polarity (dialog 523),
// and a layer mask's overlay opacity and colour (dialog 524). OK keeps the old values in one undo step.
#include <cstdint>

struct channel_entry;
struct mask_channel;

// Dialog 523 for a canvas mask or a layer's own mask. name is the entry's name (68 bytes, length-prefixed)
// and takes the new one; the mask takes the colour, the opacity and the polarity (its values inverted over
// the canvas when that changes). A name of 1 to 31 characters is needed (message 335, the dialog stays up).
// True when OK was pressed; Cancel changes nothing.
bool run_mask_attributes_dialog(unsigned char* name, mask_channel* mask);
// Dialog 524 for a layer mask: its colour and opacity. True when OK was pressed.
bool run_layer_mask_attributes_dialog(mask_channel* mask);
// Runs dialog 523 for the entry (nothing for a null entry, an entry without a mask or a layer mask) and
// gives the mask the entry's name; the document window and the thumbnails are drawn again.
void edit_mask_attributes(channel_entry* entry);
// The same for the current channel of the current document.
void edit_current_mask_attributes();
// Dialog 524 for the current layer's layer mask of the current document.
void edit_layer_mask_attributes();
