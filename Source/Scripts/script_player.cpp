/*
 * Plays stored scripts token by token from a stack of playback nodes, each with its own reading
 * session. start_playback pushes a node, play_script_step runs one token of the node it is given,
 * and end_playback pops one node or unwinds the stack. A step reads a header, checks what the
 * command needs, finds its handler and lets it run with the session. When frames are saved, the
 * step first moves the movie on if a new frame is due. The stack, playing, playback_stopped and
 * forward_to_network are shared state, so every start has to be matched by an end_playback.
 */
#include "Scripts/script_player.h"

#include <cctype>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/current_script_library.h"
#include "Controls/window_record.h"
#include "FileFormats/frame_stack_operations.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/network_script_streams.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_services.h"
#include "Strokes/stroke_driver.h"
#include "WetMedia/script_library_refnum.h"

namespace {

constexpr uint64_t kPlaybackMemoryReserve = 300000;
constexpr uint16_t kCloseOpcode = 57;
constexpr uint32_t kHotKeyWaitTicks = 120;
// The playback's movie starts with the document as its only frame.
constexpr int16_t kFirstMovieFrames = 1;

// The pen-point tokens and "stroke_end": a stroke that spans a frame advance goes on in the new frame
// under an undo step of its own.
bool continues_stroke(uint16_t opcode) {
    switch (opcode) {
    case 2:
    case 3:
    case 53:
    case 295:
    case 296:
    case 334:
    case 335:
        return true;
    default:
        return false;
    }
}

// The movie that a playback saving frames fills: the frame stack of its document, when that is current.
bool has_movie(const playback_node* node) {
    return node->document && node->document->frame_stack &&
           node->document->frame_stack == current_frame_stack;
}

// While frames are saved: when the document changed and the interval has passed, the movie moves on to
// its next frame. False when the frame could not be stored.
bool advance_movie_frame(playback_node* node, bool* advanced) {
    *advanced = false;
    if (!save_frames_on_playback || !has_movie(node) || !node->document->thumbnails_dirty) return true;
    const uint32_t now = get_ticks();
    // The unsigned subtraction stays right when the tick counter wraps: a last tick of 0xFFFFFFF0
    // and a present one of 0x10 give 32 elapsed ticks.
    if (now - node->last_frame_tick < uint32_t(frame_interval_ticks)) return true;
    if (!go_to_next_frame(0)) return false;
    // A playback that maps to the selection needs one in the new frame as well, so the whole
    // canvas is selected there.
    if (node->map_to_selection) select_whole_canvas(node->document);
    node->last_frame_tick = now;
    *advanced = true;
    return true;
}

bool is_network_session(const script_session* session) {
    return session && session == network_script_state.incoming;
}

// Draws every window waiting for an update, so a synchronous playback keeps the screen current.
void handle_pending_updates() {
    event_record event{};
    while (get_next_event(event_mask(update_event), &event)) {
        WindowPtr window = event_window(event);
        window_record* record = get_window_record(window);
        begin_window_update(window);
        if (record && record->update) {
            set_port(window);
            record->update(record, &event);
        }
        end_window_update(window);
    }
}

// False when a requirement is not met; a missing document for a command that needs one stops the playback.
enum class need_result { met, skip, stop };

// Only a missing document is an error that ends the playback. The other unmet needs give skip, so
// the caller passes over that token and the script goes on.
need_result check_needs(const playback_node* node, uint16_t flags) {
    canvas* document = node->document;
    if ((flags & opcode_needs_document) && !document) {
        report_error(kErrorPlaybackNeedsDocument);
        playback_stopped = 1;
        return need_result::stop;
    }
    picture* layer = document ? document->current_layer : nullptr;
    if ((flags & opcode_needs_layer) && !layer) return need_result::skip;
    if ((flags & opcode_needs_selection_or_layer) && !layer && !canvas_has_selection(document))
        return need_result::skip;
    if ((flags & opcode_needs_mask_selection) && !canvas_has_selection(document)) return need_result::skip;
    if ((flags & opcode_needs_clipboard) && !has_clipboard_picture()) return need_result::skip;
    if ((flags & opcode_needs_undo) && (!document || list_is_empty(&document->undo_list)))
        return need_result::skip;
    if ((flags & opcode_needs_water_color_layer) && (!layer || layer->kind != picture_kind_water_color))
        return need_result::skip;
    return need_result::met;
}

// The node must already be off playback_stack, because its memory is gone afterwards.
void free_node(playback_node* node) {
    if (node->session) {
        release_session_data(node->session);
        (void)dispose_session(node->session); // a reader stores nothing, so its close cannot fail
    }
    free_ptr(reinterpret_cast<Ptr>(node));
}

} // namespace

// Runs one token and returns true while there is more to play. False asks the caller to end the
// playback; the node stays on the stack until end_playback runs.
bool play_script_step(playback_node* node, bool synchronous) {
    if (!node || !node->session) return false;
    bool frame_advanced = false;
    // Comes before the token is read, so the token's changes land in the new frame.
    if (!advance_movie_frame(node, &frame_advanced)) return false;
    RIP_instance().GetTileManager().memory_prep(RIP_instance().GetTileManager().GetDesiredFreeMem() +
                                                kPlaybackMemoryReserve);
    if (synchronous) {
        handle_pending_updates();
        if (check_user_abort()) return false;
    }

    script_token token{};
    int16_t read = session_get_bytes(node->session, &token, kScriptTokenHeaderSize, script_data_token);
    if (read == session_read_end) {
        // A nested script ends by itself and its caller goes on.
        if (node == playback_stack && node->next) return end_playback(false);
        return false;
    }
    if (read != session_read_ok) return false;

    // Another user's token never plays a script stored on this copy.
    if (is_network_session(node->session) && token.opcode == kPlaybackSessionOpcode) {
        skip_token_payload(node->session, &token);
        return true;
    }
    // Begun only after the header is read, because the opcode decides whether a stroke is still
    // going on across the frame change.
    if (frame_advanced && continues_stroke(token.opcode)) begin_stroke_undo(1);
    const script_opcode_entry* entry = script_opcode_entry_of(token.opcode);
    if (!entry) return false;
    switch (check_needs(node, entry->flags)) {
    case need_result::stop:
        return false;
    case need_result::skip:
        // The payload has to be consumed even for a skipped command, or the next step would read
        // payload bytes as a token header.
        skip_token_payload(node->session, &token);
        return true;
    case need_result::met:
        break;
    }
    single_step_skip = (entry->flags & opcode_no_single_step) ? 1 : 0;

    script_command_handler handler = entry->handler;
    // Value tokens share two opcodes, and the low byte of extra chooses the slot: an extra of
    // 0x0105 gives slot 5. A slot whose size disagrees with the opcode ends the playback, since
    // the handler would read a payload of the wrong size.
    if (token.opcode == opcode_long_value || token.opcode == opcode_short_value) {
        const script_value_entry* slot = script_value_entry_of(token.extra & 0xFF);
        if (!slot) return false;
        bool long_slot = (slot->flags & value_slot_long) != 0;
        if (long_slot != (token.opcode == opcode_long_value)) return false;
        handler = slot->handler;
    } else if (entry->extra_flags & opcode_changes_documents) {
        // Commands that change documents are refused here because the movie is bound to the frame
        // stack of one document.
        if (node->chain_kind == chain_kind_movie_script || save_frames_on_playback) {
            report_error(node->chain_kind == chain_kind_movie_script ? kErrorMovieScriptChangesDocument
                                                                     : kErrorFramesChangeDocument);
            playback_stopped = 1;
            return false;
        }
    }
    // A playback that is not synchronous has made no abort check in this step, so one is made
    // before this opcode runs.
    if (token.opcode == kCloseOpcode && check_user_abort()) return false;
    if (!handler) {
        skip_token_payload(node->session, &token);
        return false;
    }
    // The handler reads its own payload from the session and must leave the session at the next
    // header. The node is written to after this call, so it has to be still allocated then.
    if (!handler(script_mode_execute, node->session, &token, node, 0)) return false;
    uint16_t both = opcode_changes_documents | opcode_makes_new_document;
    // A new document has no link to the selection the playback started with, so mapping ends. Both
    // flags are required: a command that only changes documents keeps it.
    if (token.opcode != opcode_long_value && token.opcode != opcode_short_value &&
        (entry->extra_flags & both) == both)
        node->map_to_selection = 0;
    // The handler may have changed the current canvas; the next step checks its needs against this
    // one.
    node->document = current_canvas;
    return true;
}

bool start_playback(int16_t script_id, int16_t chain_kind) {
    // Cleared memory matters: map_to_selection starts at 0 and is set only for a rectangular
    // selection while frames are saved.
    auto* node = reinterpret_cast<playback_node*>(alloc_ptr_clear(sizeof(playback_node)));
    if (!node) return false;
    node->document = current_canvas;
    node->chain_kind = chain_kind;
    Str255 name{};
    node->session = open_session(script_storage_kind, script_id, chain_kind, name);
    if (!node->session) {
        free_ptr(reinterpret_cast<Ptr>(node));
        return false;
    }
    // Global state is touched only from here on, so a script that cannot be opened leaves a
    // running playback as it was.
    playback_stopped = 0;
    node->next = playback_stack;
    playback_stack = node;
    playing = 1;
    // Each node remembers the value it replaced. If it was 0, an outer script saves 0 and a nested
    // one saves 1, so popping them in turn gives back 1 and then 0.
    node->saved_forward = forward_to_network;
    forward_to_network = 1;
    node->last_frame_tick = get_ticks();
    if (!save_frames_on_playback) return true;
    // The playback is recorded as a movie whose first frame is the document.
    if (!node->document) {
        report_error(kErrorPlaybackNeedsDocument);
        // The node is already on the stack, so end_playback restores the flags and frees it. With
        // true it also ends the scripts that called this one.
        end_playback(true);
        return false;
    }
    if (node->document->selection_is_rect) node->map_to_selection = 1;
    if (!start_saving_frames(kFirstMovieFrames)) {
        end_playback(true);
        return false;
    }
    return true;
}

bool end_playback(bool all) {
    // The ending_playback test keeps a call made from within the unwinding from popping nodes
    // twice. An empty stack and the networked session's node count as success and are left
    // untouched.
    if (ending_playback || !playback_stack || is_network_session(playback_stack->session)) return true;
    set_modal_menu_state(false);
    ending_playback = 1;
    // Taken before the loop, which clears playback_stopped when the last node goes.
    bool result = playback_stopped == 0;
    for (;;) {
        playback_node* node = playback_stack;
        forward_to_network = node->saved_forward;
        // The last frame of the movie is stored by moving past it.
        if (save_frames_on_playback && has_movie(node)) go_to_next_frame(0);
        playback_stack = node->next;
        if (!playback_stack) {
            playback_stopped = 0;
            playing = 0;
        }
        // With all false and no stop requested, one node is popped. Otherwise the unwinding runs
        // down to the bottom or to the networked session's node, which stays with playing still
        // set.
        bool go_on =
            (playback_stopped || all) && playback_stack && !is_network_session(playback_stack->session);
        free_node(node);
        if (!go_on) break;
    }
    ending_playback = 0;
    return result;
}

// Plays a script to its end before returning. The running stack is set aside, so
// end_playback(true) unwinds only what was started here. The result follows playback_stopped and
// not the reason the loop ended, since a normal end of script also makes the step return false.
bool play_script_now(int16_t script_id, int16_t chain_kind) {
    playback_node* saved_stack = playback_stack;
    uint8_t saved_playing = playing;
    playback_stack = nullptr;
    bool result = false;
    if (start_playback(script_id, chain_kind)) {
        // playback_stack is read again for each step, because a nested script may have been pushed
        // or popped by the one before.
        while (play_script_step(playback_stack, true)) {
        }
        result = end_playback(true);
    }
    playback_stack = saved_stack;
    // Needed because ending the inner playback clears playing, though the outer one may still be
    // running.
    playing = saved_playing;
    return result;
}

int32_t script_size(int16_t script_id) {
    if (script_storage_kind != session_kind_resource_chain) {
        script_library_entry entry{};
        script_library* library = get_current_script_library();
        if (library == nullptr || !get_library_entry(library, script_id, &entry)) return 0;
        return static_cast<int32_t>(entry.length);
    }
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind_script, &file, &first_type, &continuation_type);
    if (file < 0) return 0;
    int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // Sizes can be asked for without loading the script's data. Both this switch and the current
    // file are global and are put back after the loop.
    set_resource_load(false);
    int32_t total = 0;
    ResType type = first_type;
    // A script is a run of consecutive ids: the first piece has first_type, the following ones
    // continuation_type, and the first gap ends it. Pieces 200, 201 and 202 of 30000, 30000 and
    // 5000 bytes give 65000. The counter is 32 bits wide because an int16_t could never exceed
    // INT16_MAX and end the loop.
    for (int32_t id = script_id; id <= INT16_MAX; ++id) {
        Handle h = get_current_file_resource(type, int16_t(id));
        if (!h) break;
        int32_t size = get_resource_size(h);
        if (size > 0) total += size;
        release_resource(h);
        type = continuation_type;
    }
    set_resource_load(true);
    set_current_resource_file(saved);
    return total;
}

void play_hot_key_script() {
    uint32_t start = get_ticks();
    event_record event{};
    bool got = false;
    while (get_ticks() - start < kHotKeyWaitTicks) {
        if (get_next_event(event_mask(key_down_event), &event)) {
            got = true;
            break;
        }
        // Waits a tick at a time between polls and asks for null events only, so a key press is
        // left for get_next_event above.
        wait_next_event(event_mask(null_event), &event, 1, nullptr);
    }
    if (!got) {
        beep();
        return;
    }
    int key = std::toupper(int(event.message & 0xFF));
    int16_t found = -1;
    for (const script_choice& script : scripts_in_storage_order()) {
        // A library script still being recorded is listed under another name and cannot be played yet.
        if (script.flags & entry_being_written) continue;
        const unsigned char* name = script.name;
        // The hot key is a last character preceded by a backslash: "Blur\B" has length 6, a
        // backslash at 5 and B at 6, and is played by b or B. The length test keeps the index at 1
        // or more, off the length byte. When several names share a key, the first in storage order
        // wins.
        if (name[0] > 1 && name[name[0] - 1] == '\\' && std::toupper(name[name[0]]) == key) {
            found = script.number;
            break;
        }
    }
    if (found < 0) {
        beep();
        return;
    }
    // Reached only with a script found, so a wrong key leaves a running playback alone.
    end_playback(true);
    start_playback(found, chain_kind_script);
}
