#pragma once
// The mask channel tokens. Channels are addressed by their kind and their number among the channels of
// that kind ("select_mask mask_type 2 index 1" is the first canvas mask); a channel chosen by the user is
// recorded the same way. The token writers of the save and load selection commands live here beside them,
// and the selection display options: the drawing mode as the canvas's fields hold it and the mask colour
// the colour selection preview blends in. The script commands that compile, print and play these tokens
// are SelectionOps/mask_script_commands.h.
#include <cstdint>

#include "Selections/channel_entry.h"

struct canvas;
struct script_session;

constexpr int16_t kSelectMaskCommand = 282;
constexpr uint16_t kMaskAttributesCommand = 290;
constexpr int16_t kNewMaskOpcode = 269, kDeleteMaskOpcode = 270, kCopyMaskOpcode = 273,
                  kCopyMaskToFloaterOpcode = 274;
constexpr int16_t kFrisketDrawModeOpcode = 28;
constexpr int16_t kMaskColorSlot = 64;
constexpr int16_t kMostSelectionDrawingMode = 2;
// A mask's name in a save token holds 63 characters, an entry's name in an attributes token 67.
constexpr uint8_t kMostMaskNameLength = 63;
constexpr uint8_t kMostEntryNameLength = 67;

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

// The tokens as they are written: to the session, or with none to every recorder.
void put_select_mask_token(script_session* session, int16_t kind, int16_t index);
// "save_selection" with the channel and op, and the name (cut to 63 characters) when one is given.
void put_save_selection_token(script_session* session, int16_t kind, int16_t index, int16_t op,
                              const unsigned char* name);
void put_load_selection_token(script_session* session, int16_t kind, int16_t index, int16_t op);
void put_load_from_layer_token(script_session* session, int16_t op);
// A token of the opcode with a channel's kind and number ("new_mask", "delete_mask").
void put_mask_pair_token(script_session* session, int16_t opcode, int16_t kind, int16_t index);
void put_copy_mask_token(script_session* session, int16_t source_kind, int16_t source_index, int16_t kind,
                         int16_t index);
// The attributes token: the channel, colour, opacity, visibility, polarity, enabled byte and name (cut to
// 67 characters).
struct mask_attributes_body {
    int16_t kind = 0, index = 0;
    int32_t colour = 0;
    int16_t opacity = 0, visibility = 0, view_masked = 0, enabled = 0;
    unsigned char name[256] = {};
};
void put_mask_attributes_token(script_session* session, const mask_attributes_body& b);
void put_frisket_draw_mode_token(script_session* session, int16_t mode);

// The mask colour (0x00RRGGBB), red at start.
extern uint32_t current_mask_color;

// 0 without a current document or while painting is not limited, 2 while painting is limited to outside
// the selection, else 1.
int16_t get_selection_drawing_mode();
// Writes a bare token of the selection command with the extra value to every recorder.
void record_selection_command(int16_t opcode, uint16_t extra);
// Writes a "rectangle_selection" token (the rectangle, then the style) to the session, or with none to
// every recorder.
void put_rectangle_selection_token(script_session* session, const Rect& rect, int16_t style);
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
