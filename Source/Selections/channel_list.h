#pragma once
// The channel list of a canvas: its entries (the composite picture first, then the current layer's layer
// mask and masks, then the canvas's own masks), the current channel, and the generated mask names.
#include <cstdint>

#include "Selections/channel_entry.h"

struct canvas;
struct dar_menu;

// Texts of string list 400 that name channels.
constexpr int16_t kChannelNamesList = 400;
constexpr int16_t kCompositeChannelName = 22;

// A new entry of the composite, a canvas mask, a mask of the layer or the layer's layer mask, put in its
// place in the list. A transparency entry and other kinds are refused. name may be null: a layer mask is
// named after its layer, other kinds get a generated mask name. Null without memory.
channel_entry* new_channel_entry(canvas* c, picture* layer, int16_t kind, const unsigned char* name,
                                 mask_channel* mask);
// Unlinks and frees one entry; a current entry hands the current channel to its neighbour.
void remove_channel_entry(canvas* c, channel_entry* entry);
// Makes entry (or none) the current channel; only it is marked selected.
void set_current_channel(canvas* c, channel_entry* entry);
// Frees every channel entry of a canvas (with no current-channel handling), then every mask in the
// picture's own mask list.
void free_canvas_masks(picture* pic);
// A generated mask name: the layer's name and text 23 of list 400 for a layer's mask, else text 14,
// followed by " n" with the canvas's mask counter, which then grows by one. out holds 68 bytes.
void make_mask_name(canvas* c, picture* layer, unsigned char* out, bool for_layer);
// Number of entries in the canvas's list.
int16_t count_channel_entries(const canvas* c);

// The entry at a position of the list, from 0; null outside it.
channel_entry* get_channel_entry_at(const canvas* c, int16_t index);
// The current document's n-th entry (from 1) after the composite; skip_layer_channels passes over a
// transparency entry there and then a layer mask entry. Null for n below 1 and past the end.
channel_entry* get_channel_entry(int16_t n, bool skip_layer_channels);
// The current document's entry of the mask, or null.
channel_entry* find_channel_entry_of_mask(const mask_channel* mask);
// Makes current the first entry that stands for what saved stood for (the composite when none does).
void select_matching_channel(canvas* c, const channel_entry* saved);
// Brings the current document's list in step with the masks of its current layer and its own masks:
// entries of masks that left a list go, masks without an entry get one, the current channel kept.
void sync_channel_list();
// Appends the entries' names to the menu (after a separator when it has items); the position among the
// appended items of the current channel, 0 when none.
int16_t fill_channel_menu(dar_menu* menu);

// Whether the channel is shown: the composite while it is not hidden, a transparency by its layer's
// byte, a mask by its own. Null counts as shown.
bool is_channel_visible(const channel_entry* entry);
// Shows or hides a channel. Only one layer channel (transparency, layer-owned mask, layer mask) is shown
// at a time; the composite may be hidden only while exactly one mask is shown (else a beep, nothing
// changes). The number of shown masks afterwards.
int16_t set_channel_visible(canvas* c, channel_entry* entry, bool show);
// A click on a channel: with toggle_visibility it shows or hides it (recorded as its attributes),
// otherwise it becomes the current channel, a hidden mask shown alone (recorded as chosen).
void choose_channel(channel_entry* entry, bool toggle_visibility);
// The current document's display bytes from its shown masks; their number.
int16_t update_mask_display_flags();
// A layer's display bytes from its shown channels; the layer.
picture* update_layer_mask_display(picture* layer);
// On: the current document shows its masks alone while an operation needs it; off: as before.
void force_mask_display(bool on);
// Marks the whole of the document's window for redraw; nothing without a window.
void invalidate_document_window(const canvas* c);
