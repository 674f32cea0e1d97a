#pragma once
// The magic wand: selects by colour from a click's sampled colours (the colour sets of wand_color_sets.h),
// either the region connected to the seed or every matching pixel of the area, writing graded values into
// the canvas selection mask. Driven by "magic_wand_options" and "magic_wand_down", and by the
// pieces a document window tool may use: a press starts an area drag that the window's idle and mouse-up
// steps hand to the wand while it lasts.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;
struct script_session;
struct script_token;
struct event_record;

// The picture the wand works on: the canvas without a current layer; a pixel layer (floating layer and
// parent pixel layer merged first); a watercolour or liquid ink layer as it is; null for other kinds.
picture* get_wand_target();
// Applies the sampled colours to the current document in one undo step; false when nothing was selected
// (nothing sampled, no document or target, a seed outside the canvas, no memory). Target, seed and buffers
// are checked before anything changes, so a refusal leaves the selection and the undo list as they were.
bool apply_magic_wand(bool force_contiguous);
// Clears the sample set, seeds it at (h, v) of the target and marks that pixel and its four neighbours
// inside the target.
void sample_wand_seed(picture* target, int32_t h, int32_t v);

// The two tokens: to the session, or with none to every recorder.
void record_wand_options(script_session* session);
void record_wand_down(script_session* session, int32_t h, int32_t v);
// A click of the wand to every recorder: the options token, then the click token with the sample set's
// seed.
void record_wand_click();

// Opcodes of the two commands.
constexpr int16_t kMagicWandDownCommand = 267;
constexpr int16_t kMagicWandOptionsCommand = 268;
bool magic_wand_options_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);
bool magic_wand_down_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);

// The interactive pieces (events in global coordinates, on the current document's window).
bool wand_area_drag_active();
// Anchors the area drag at the event point (target coordinates) with an empty area.
void wand_press(const event_record* event);
// Idle while the drag lasts: frames the rectangle from the anchor to the mouse (exclusive or).
void wand_track_area(const event_record* event);
// Ends the drag: a frame at least 16 window pixels wide or tall becomes the area, else the whole target;
// then clicks at the event point.
void wand_release(const event_record* event);
// Samples the colours at the event point (and, while the button is held, wherever the mouse moves), records
// the use and applies it; the Command and Shift keys together force a contiguous selection. A release
// applies the colours of the previous click again.
void wand_click(const event_record* event, int16_t sel_style);
