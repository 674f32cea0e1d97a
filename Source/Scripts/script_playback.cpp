#include "Scripts/script_playback.h"

#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Scripts/script_library_stream.h"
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

bool forward_content_event(event_record* event) {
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
    // Only library scripts are streams that can be looked into; a reader without a script (the live
    // library recording not started) finds nothing.
    if (!session || session->kind != session_kind_library_script || !session->library || session->entry < 0)
        return false;
    return peek_library_script(session, buffer, n);
}

int32_t session_stream_length(script_session* session) {
    if (!session || session->kind != session_kind_library_script || !session->library || session->entry < 0)
        return 0;
    return library_script_remaining(session);
}

bool discard_oldest_undo_for_memory() {
    return discard_oldest_undo_step_for_memory();
}
