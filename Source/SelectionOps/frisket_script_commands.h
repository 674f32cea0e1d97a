#pragma once
// The script commands that carry frisket selections: "frisket_selection" (every selected frisket with the
// selection rectangle and feather), "incremental_frisket_selection" (one frisket replacing, added to or
// taken from the selection) and "translate_selection" (the mask moved by whole pixels). Their tokens hold
// frisket blocks as big-endian words; their text lines hold each frisket in its text form.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct frisket;
struct script_session;
struct script_token;

constexpr uint16_t kFrisketSelectionCommand = 26;
constexpr uint16_t kTranslateSelectionCommand = 291;
constexpr uint16_t kIncrementalFrisketSelectionCommand = 293;
// The undo step of a selection made of paths.
constexpr uint16_t kFrisketUndoCommand = 240;
// The token's extra field when its execution opens an undo step.
constexpr uint16_t kFrisketTokenCreatesUndo = 0x100;

// Writes a "frisket_selection" token of the block (null session: to every recorder); the feather is
// written as 0 without feather_present.
void record_frisket_selection_token(Handle block, const Rect& selection, script_session* session,
                                    bool create_undo, bool feather_present, Fixed feather);
// The current canvas's selected or marked friskets (curve points stored in place of polygons) with its
// selection bounds and feather, to every recorder.
void record_canvas_friskets(bool create_undo);
// One frisket as an "incremental_frisket_selection" token with op (0 replace, 2 subtract, else add).
void record_incremental_frisket(const frisket* path, int16_t op, bool create_undo);
void record_translate_selection(int16_t dx, int16_t dy);
// Moves the current canvas's selection mask by whole pixels with an undo step, unless the moved bounds
// would lie wholly outside the picture; records "translate_selection".
void translate_selection_mask(int16_t dx, int16_t dy);

// The current canvas's selection becomes selection paths beside the paths it has (a rectangle path for a
// rectangle selection, the traced mask otherwise), the mask rebuilt from them, as one undo step recorded
// as "frisket_selection"; nothing happens when nothing could be traced.
void convert_selection_to_paths();
// The canvas's selected paths give way to the paths (null: none), which become the selection, the mask
// rebuilt from them, recorded as "frisket_selection"; the caller keeps the undo step.
void replace_selected_paths(canvas* c, frisket* paths);

bool frisket_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
bool incremental_frisket_selection_command(int16_t mode, script_session* session, script_token* token,
                                           void* context, int32_t alias);
bool translate_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias);
