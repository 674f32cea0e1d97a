#pragma once
// Recording scripts: a recording starts with the header tokens (and, with the recording option, the random
// seeds, the settings snapshot and both colours), receives every recorded token, and at its end is named,
// replaces an older script of that name on request and gets a 64 by 64 preview of the document; a
// cancelled name removes what it stored. Saving a brush look is a small recording of the settings.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;

// The recording started from the palette or the menu; null when none runs (or it could not be made).
extern script_session* current_recording;
// The recording flag (the same byte as script_recording).
extern uint8_t& recording_active;

// Bytes of a script preview: a Rect (0, 0, 64, 64) and 64 x 64 32-bit pixels.
constexpr int32_t kScriptPreviewBytes = 8 + 64 * 64 * 4;

// A new recording into the current script storage, an active recorder; null (after message 11) when the
// session cannot be made.
[[nodiscard]] script_session* start_script_recording(bool with_state);
// Ends the recording: end_time, the session closed (a script the library could not store whole reports
// script message 21), the name asked for and stored with the preview, or on Cancel everything it stored
// removed. Frees the record.
void stop_script_recording(script_session* session);
// Removes what a closed recording stored.
void discard_recording(script_session* session);
// Dialog 58: the name in item 3; a name longer than 31 characters reports message 335 and the dialog
// stays. True for OK.
bool ask_script_name(StringPtr name);
// The preview of the current document (a blank one without a document), stored with the recording: in its
// library slot, or as the 'SESP' resource of its first chunk's id and name.
void store_script_preview(script_session* session, ConstStringPtr name);
void store_blank_preview(script_session* session, ConstStringPtr name);
// The preview picture of the current document: white, with the document scaled into it, its longer side
// 64 pixels. Null when memory is short.
Handle make_script_preview(bool blank);
// The settings snapshot into one session, or into every active recorder.
void write_state_snapshot(script_session* session);
void record_state_snapshot();
// Saves the settings as a look in the look library (dialog 94 names it, alert 95 replaces one of the same
// name); true with the look's id when one was saved.
bool save_look(int16_t* out_id);
// Removes the look of that name ('BLKS' and its 'BLKC' continuations) from the look library.
void delete_look(ConstStringPtr name);
