#pragma once
// Playback as the main loop drives it: one step of the top playback per idle pass, the user's stop, presses
// during playback and the networked session's incoming stream.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"

struct script_session;

// True while the top playback reads the networked session's incoming stream.
bool playback_reads_network();
// Escape or Command-period during playback: sets the stop flag and ends every playback.
void stop_script_playback();
// Puts the Script palette's buttons back in their idle state once nothing plays.
void reset_playback_buttons();
// During playback the main dispatcher hands presses here: a press in a window's content goes, in that
// window's local coordinates, to its window record's click handler; false when the point lies in no
// window's content or the window has no record.
bool forward_content_event(event_record* event);

// Copies the next n bytes of a reading session without consuming them; false when fewer are there.
bool session_stream_peek(script_session* session, void* buffer, int32_t n);
// Bytes a reading session still holds.
int32_t session_stream_length(script_session* session);

// The tile library's free-memory request: discards the oldest settled undo step of any document (never
// one stamped in the current tick or still being built); false when there is nothing to give.
bool discard_oldest_undo_for_memory();
