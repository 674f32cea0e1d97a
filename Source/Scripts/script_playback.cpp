#include "Scripts/script_playback.h"

#include "AppShell/app_globals.h"
#include "AppShell/window_record.h"
#include "Platform/DAR32_14/dar_ports.h"

uint8_t script_playing = 0;
script_session* playing_session = nullptr;

namespace {
bool g_pause_flag = false;
bool g_step_pending = false;
} // namespace

session_stream* session_stream_of(script_session* session) {
    (void)session;
    return nullptr;
}

bool play_script_step(script_session* session, int32_t flags) {
    (void)flags;
    // Without a session there is no token to play.
    return session != nullptr;
}

void stop_script_playback(int32_t drop) {
    (void)drop;
    playing_session = nullptr;
    script_playing = 0;
}

void end_playback_mode() {
    script_playing = 0;
    g_pause_flag = false;
    g_step_pending = false;
}

void end_finished_playback() { end_playback_mode(); }

bool playback_wants_finish() { return g_pause_flag && !g_step_pending; }

bool playback_mouse_down(event_record* event) {
    WindowPtr window = nullptr;
    int16_t part = find_window(event->where, &window);
    if (part != in_content || !window) return false;
    window_record* record = get_window_record(window);
    if (!record) return false;
    set_port(window);
    global_to_local(&event->where);
    g_app.tracking_record = record;
    record->click(record, event);
    return true;
}

bool session_stream_peek(session_stream* stream, void* buffer, int32_t n) {
    (void)stream;
    (void)buffer;
    (void)n;
    return false;
}

int32_t session_stream_length(session_stream* stream) {
    (void)stream;
    return 0;
}

bool discard_oldest_undo_for_memory() { return false; }
