#include "Scripts/script_playback.h"

#include "AppShell/app_globals.h"
#include "AppShell/window_record.h"
#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Scripts/script_session.h"
#include "Scripts/script_player.h"
#include "Scripts/undo_record.h"

bool playback_reads_network() {
    return playing && playback_stack && playback_stack->session &&
           playback_stack->session == network_script_state.incoming;
}

void stop_script_playback() {
    playback_stopped = 1;
    end_playback(true);
    // Nothing is left to step even when the flag was set without a playback behind it.
    if (!playback_stack) playing = 0;
}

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

bool session_stream_peek(script_session* session, void* buffer, int32_t n) {
    // Only a reader that follows the live library recording can find tokens waiting, and nothing in this
    // system starts that recording.
    (void)session;
    (void)buffer;
    (void)n;
    return false;
}

int32_t session_stream_length(script_session* session) {
    (void)session;
    return 0;
}

bool discard_oldest_undo_for_memory() {
    return discard_oldest_undo_step_for_memory();
}
