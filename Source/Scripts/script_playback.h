#pragma once
// Playback of script sessions as the main loop drives it: one step per idle pass.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"

struct script_session;
struct session_stream;

extern uint8_t script_playing;
extern script_session* playing_session;

// The stream a session reads its tokens from.
session_stream* session_stream_of(script_session* session);

// Plays the next token of the playing session; false when the step failed.
bool play_script_step(script_session* session, int32_t flags);
// Stops the playback after a failed step or an abort and drops the playing session.
void stop_script_playback(int32_t drop);
void end_playback_mode();
void end_finished_playback();
// The playback state asks to finish: its pause flag set and its step-pending flag clear.
bool playback_wants_finish();
// During playback passes a content press to the window's click handler; false for any other press.
bool playback_mouse_down(event_record* event);

// Copies the next n bytes of a stream without consuming them; false when fewer are there.
bool session_stream_peek(session_stream* stream, void* buffer, int32_t n);
int32_t session_stream_length(session_stream* stream);

// The tile library's free-memory request: discards the oldest unlocked saved state of the current
// document's open undo record; false when there is nothing to give.
bool discard_oldest_undo_for_memory();
