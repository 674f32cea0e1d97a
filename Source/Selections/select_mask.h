#pragma once
// The mask channel tokens. Channels are addressed by their kind and their number among the channels of
// that kind ("select_mask mask_type 2 index 1" is the first canvas mask); a channel chosen by the user is
// recorded the same way. The records of the save and load selection commands live here beside it, and
// the selection display options: the drawing mode as the canvas's fields hold it, the mask colour the
// colour selection preview blends in, and their script commands.
#include <cstdint>
#include <span>

#include "Selections/channel_entry.h"

struct canvas;
struct script_session;
struct script_token;

constexpr int16_t kSelectMaskCommand = 282;
constexpr uint16_t kMaskAttributesCommand = 290;

// The entry's number, from 1, among the canvas's entries of its kind; -1 when it is not in the list.
int16_t channel_kind_index(const canvas* c, const channel_entry* entry);
// The entry whose number among the entries of kind is index. Index 0 names the first entry (the composite)
// for every kind but the composite's own; null when there is no such entry.
channel_entry* find_channel_by_kind_index(const canvas* c, int16_t kind, int16_t index);
// Writes {282} with the entry's kind and number to every recorder; only for the current document, and
// nothing for an entry not in its list.
void record_select_mask(const canvas* c, const channel_entry* entry);
// Writes {290} with the entry's kind and number, its colour, opacity, visibility, polarity, enabled byte
// and name to every recorder; nothing for an entry not in the current document's list.
void record_mask_attributes(const channel_entry* entry);
// The other mask channel tokens: {269} and {270} name the made or deleted channel, {273} the source and
// the destination (index 0: a new mask), {274} is bare.
void record_new_mask(const channel_entry* entry);
void record_delete_mask(const channel_entry* entry);
void record_copy_mask(const channel_entry* source, bool to_new, const channel_entry* destination);
void record_copy_mask_to_layer();
bool select_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool new_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool delete_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool copy_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool copy_mask_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t);
bool mask_attributes_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t);
// "new_layer_mask", "delete_layer_mask", "apply_layer_mask" and "new_layer_mask_from_trans".
using script_command_handler = bool (*)(int16_t, script_session*, script_token*, void*, int32_t);
std::span<const script_command_handler> layer_mask_script_handlers();

// The mask colour (0x00RRGGBB), red at start.
extern uint32_t current_mask_color;

// 0 without a current document or while painting is not limited, 2 while painting is limited to outside
// the selection, else 1.
int16_t get_selection_drawing_mode();
// Writes a bare token of the selection command with the extra value to every recorder.
void record_selection_command(int16_t opcode, uint16_t extra);
// Writes a "frisket_draw_mode" token of the mode to every recorder.
void record_frisket_draw_mode(int16_t mode);
// Sets the drawing mode (0 off, 1 and 2 limited) and records it for scripts.
void set_selection_drawing_mode_recorded(int16_t mode);
// Keeps the colour, redraws the "Mask Color" element, has the current document's window drawn again when
// it shows no mask channel, and records the colour.
void set_mask_color(uint32_t rgb);

// Clears the current document's selection: a selection mask is dropped as one undo step (kind 142) and
// "clear_friskets" recorded; otherwise the chosen paths are deleted by the selection adjuster's hook (one
// undo step, kind 251), which records its own tokens. The thumbnails are marked out of date.
void clear_friskets();
constexpr int16_t kClearFrisketsOpcode = 27;
constexpr int16_t kClearMaskUndo = 142;
constexpr int16_t kClearPathsUndo = 251;
// Set by the selection adjuster, which owns the chosen paths' deletion; null: paths are left alone.
extern void (*clear_marked_friskets_hook)(canvas* c);
bool clear_friskets_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias);
bool frisket_draw_mode_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
bool transparent_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool mask_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
