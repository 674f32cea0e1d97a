/*
 * Runs the event loop: a pass waits for one event, hands it to the single dispatcher, and waits
 * again while the dispatcher answers 1. Null events and some mouse-moved events enter an idle pass
 * that does playback, window idle calls, mouse tracking and deferred tile writing; other events go
 * to the window records or to the key and mouse handlers. The loop state ties the two together:
 * the idle pass leaves in it the sleep for the next wait, and the loop records in it when the wait
 * began and how long it was to last, which the idle pass needs to tell whether the time has run
 * out.
 */
#include "AppShell/main_loop.h"

#include <algorithm>
#include <new>

#include "AppShell/cursor_tracking.h"
#include "AppShell/document_menus.h"
#include "AppShell/menu_choice.h"
#include "AppShell/mouse_down.h"
#include "AppShell/quit.h"
#include "Base/app_globals.h"
#include "Base/general_prefs.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/fpu_control.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/text_tool_events.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/network_session.h"
#include "Palettes/palette_windows.h"
#include "Pictures/floater_element_procs.h"
#include "Pictures/layer_services.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Selections/clipboard_sync.h"
#include "Text/font_menu.h"
#include "WetMedia/water_color_drying.h"

namespace {

MainDispatcher* g_dispatcher = nullptr;

// The dispatcher lives until the process exits; this deletes it at exit.
struct dispatcher_cleanup {
    // Deleting is harmless when no event was ever dispatched, since the pointer is then still
    // null.
    ~dispatcher_cleanup() {
        delete g_dispatcher;
        g_dispatcher = nullptr;
    }
} g_dispatcher_cleanup;

constexpr uint16_t kEscape = 27;
constexpr uint16_t kPeriod = '.';
constexpr int16_t kMainHelpPage = 218;
constexpr int16_t kDiskErrorMessage = 75;
constexpr int16_t kTempFileFullMessage = 74;

// Update and activate events count as user events too, so a redraw also puts off the deferred idle
// work; only null and mouse-moved events do not.
bool is_user_event(const event_record& e) {
    if (e.kind == null_event) return false;
    if (e.kind == os_event && (e.message & 0xFF000000u) == mouse_moved_message) return false;
    return true;
}

bool is_press_or_key(const event_record& e) {
    return e.kind == mouse_down_event || e.kind == key_down_event || e.kind == auto_key_event;
}

// The low byte of the message is the character. Escape aborts with any modifiers, the period only
// together with the command key.
bool is_abort_key(const event_record& e) {
    uint16_t ch = static_cast<uint16_t>(e.message & 0xFF);
    return ch == kEscape || (ch == kPeriod && (e.modifiers & command_key));
}

bool network_playback() {
    return playback_reads_network();
}

// Background writing of dirty tiles can be switched off in the general preferences.
bool tile_writing_off();

ITileManager& tile_manager() {
    return RIP_instance().GetTileManager();
}

} // namespace

// Built on the first call. A failed allocation leaves the pointer null before it throws, so a
// later call tries again.
MainDispatcher& MainDispatcher::Instance() {
    if (!g_dispatcher) {
        g_dispatcher = new (std::nothrow) MainDispatcher();
        if (!g_dispatcher) throw std::bad_alloc();
    }
    return *g_dispatcher;
}

// Answers 1 only when the idle pass finds the wait unfinished, and then skips the common tail. The
// state may be null: the sleep bookkeeping is left out and mouse-moved events reach only the
// common tail.
int MainDispatcher::DispatchEvent(event_record event, event_loop_state* state) {
    set_fpu_control(g_app.saved_fpu_control);
    g_app.waiting = 0;
    // Anything but a null event may have drawn over the ants: the next step draws them whole.
    if (event.kind != null_event) g_app.marching_ants = 0;

    if (state) {
        // Starts from 0, so after an event that runs no idle pass the next wait does not block.
        state->sleep = 0;
        bool user = is_user_event(event);
        // The event after a user event also restarts the quiet time. With a press at tick 100 and
        // a null event at tick 105, the time kept is 105, and in an active application the
        // deferred work starts after tick 255.
        if (user || state->user_event_seen) {
            if (is_brush_ghost_shown()) erase_brush_ghost();
            state->idle_work_due = 0;
            g_app.marching_ants = 0;
            state->last_user_event_time = get_ticks();
        }
        state->user_event_seen = user ? 1 : 0;
    }
    // A press or a key ends a palette's tooltip before what it starts (a menu, a command's dialog, which
    // draws only itself while it runs) can leave the tip standing over it.
    if (is_press_or_key(event) && palette_tooltip_shown()) hide_palette_tooltip();

    switch (event.kind) {
    case null_event: {
        int result = idle_pass(&event, state, 1);
        if (result == 1) return 1;
        break;
    }
    case mouse_down_event:
        // During a script that does not come from the network a press bypasses the normal
        // handling; network playback leaves presses as they are.
        if (playing && !network_playback())
            forward_content_event(&event);
        else
            handle_mouse_down(&event, 1);
        break;
    case mouse_up_event:
        if (g_app.tracking_record) g_app.tracking_record->mouse_up(g_app.tracking_record, &event);
        break;
    case key_down_event:
    case auto_key_event:
        key_down(&event);
        break;
    case update_event:
        update(&event, state);
        break;
    case activate_event:
        activate(&event);
        break;
    case os_event:
        if ((event.message & 0xFF000000u) != mouse_moved_message) break;
        // After a wait of 0 ticks the mouse-moved event stands in for a null event, so nearly the
        // whole pass runs. Otherwise only the part from step 7 on runs, which skips playback,
        // window idle calls and the wake test; the sleep is set here because the block that would
        // set it is skipped.
        if (state && state->wait_sleep == 0) {
            if (idle_pass(&event, state, 2) == 1) return 1;
        } else if (state) {
            state->sleep = kDefaultIdleSleep;
            idle_pass(&event, state, 7);
        }
        break;
    default:
        break;
    }
    common_tail();
    return 0;
}

// The checks are in order of precedence: a tool drag swallows every key, a local script accepts
// only the abort keys, an open selector popup gets the key next, and the document sees what is
// left.
void MainDispatcher::key_down(event_record* event) {
    if (is_tool_tracking()) {
        if (!alerts_silenced()) beep();
        return;
    }
    if (playing && !network_playback()) {
        if (is_abort_key(*event)) {
            set_user_abort_latched(true);
            stop_script_playback();
            // The buttons stay as they are while a playback is still on the stack.
            if (!playback_stack) reset_playback_buttons();
        } else {
            beep();
        }
        return;
    }
    uint16_t ch = static_cast<uint16_t>(event->message & 0xFF);
    uint16_t key_code = static_cast<uint16_t>((event->message >> 8) & 0xFF);
    // Must come before the key is handed on, so that a command started by it finds the clipboard
    // already synchronised.
    if ((event->modifiers & command_key) || (ch == 16 && key_code == 0x76)) sync_clipboard();

    WindowPtr popup = *get_selector_popup_window();
    if (popup && popup->visible) {
        // A nonzero answer means the popup used the key. A popup record without a window object
        // answers 0, and the key goes on to the document.
        if (pass_key_to_window_object(get_selector_popup_record(), event) != 0) return;
    }
    handle_document_key(event);
}

void MainDispatcher::update(event_record* event, event_loop_state* state) {
    WindowPtr window = event_window(*event);
    window_record* record = get_window_record(window);
    if (record && (record->kind_flags & wr_kind_document) && is_tool_tracking()) {
        // The window is redrawn after the drag; its update area stays as it is.
        idle_pass(event, state, 2);
        return;
    }
    // The begin and end calls also run for a window without a record, so its update is still
    // completed although nothing is drawn.
    begin_window_update(window);
    set_port(window);
    if (record) record->update(record, event);
    end_window_update(window);
}

void MainDispatcher::activate(event_record* event) {
    WindowPtr window = event_window(*event);
    if (window_record* record = get_window_record(window)) record->activate(record, event);
    WindowPtr front_doc = front_document_window();
    // The record hears of activation and deactivation alike, but the document frame is touched
    // only on activation, and only when it is not highlighted yet.
    if (front_doc && (event->modifiers & active_flag)) {
        WindowPtr front = get_front_window();
        if (!is_window_highlighted(front_doc) && front && front->kind > 0) {
            set_window_highlight(front_doc, true);
            draw_document_window_frame(front_doc);
        }
    }
    update_last_effect_items();
}

// The first step says where to enter: 1 runs everything, 2 leaves out the help page, page reports
// and plug-in changes, 7 starts at the hovered palette control. Playback or one window's idle call
// ends the pass early, so the work further down gets its turn only when neither wants time.
// Returns 1 when the wait must go on, otherwise 0.
int MainDispatcher::idle_pass(event_record* event, event_loop_state* state, int first_step) {
    uint32_t now = get_ticks();
    if (first_step <= 1 && g_app.help_page_pending) {
        // Cleared before the page opens, so an idle pass that runs meanwhile does not open it
        // again.
        g_app.help_page_pending = 0;
        open_help_page(kMainHelpPage);
    }
    if (first_step <= 1) report_unopened_pages();
    // What the last operations changed reaches the plug-ins that are loaded.
    if (first_step <= 1) hand_on_suite_changes();
    if (first_step <= 6) {
        if (state) state->sleep = kDefaultIdleSleep;
        pump_network_packets();

        if (playing) {
            if (is_brush_ghost_shown()) erase_brush_ghost();
            bool network = network_playback();
            if (network) {
                script_session* stream = playback_stack->session;
                uint8_t header[8];
                if (!session_stream_peek(stream, header, 8)) {
                    playing = 0;
                    return 0;
                }
                // Bytes 4 to 7 of the header are a big-endian length: 00 00 01 2C announces 300
                // bytes. A step is played only when the stream holds at least that many, so it
                // never starts on half a message; until then playing is switched off.
                uint32_t announced = (uint32_t(header[4]) << 24) | (uint32_t(header[5]) << 16) |
                                     (uint32_t(header[6]) << 8) | header[7];
                if (announced > static_cast<uint32_t>(session_stream_length(stream))) {
                    playing = 0;
                    return 0;
                }
            }
            if (!play_script_step(playback_stack, false)) {
                // A false answer ends the playback on top of the stack. The buttons are reset only
                // if that leaves the stack empty.
                end_playback(true);
                if (!playback_stack) reset_playback_buttons();
            } else if (single_step && !single_step_skip) {
                // Stepping stops after each command that takes a step of its own.
                pause_after_step();
            }
            // The sleep is still the default here, but run_event_loop_pass sets it to 0 as long as
            // a script plays, so steps follow each other without a pause.
            return 0;
        }

        if (window_record* head = window_list_head()) {
            // The records form a ring that is walked until it returns to the head, whose own idle
            // call is not made. The first record that wants time takes the whole pass.
            for (window_record* r = head->next; r != head; r = r->next) {
                if (!r->wants_idle) continue;
                // Clamped before the cast: an answer of -1 would otherwise become 4294967295, and
                // the minimum would keep 30 ticks instead of 0.
                uint32_t ticks = static_cast<uint32_t>(std::max<int16_t>(0, r->idle(r, event)));
                if (state) state->sleep = std::min(state->sleep, ticks);
                return 0;
            }
        }

        if (state) {
            // An event can end the wait early. With a start of 1000, a sleep of 30 and now at
            // 1010, the sleep becomes 20 and the loop waits again from 1010, so the wake time
            // stays 1030.
            const uint32_t wake = state->wait_start + state->wait_sleep;
            if (!ticks_reached(now, wake)) {
                state->sleep = wake - now;
                return 1;
            }
            state->sleep = kDefaultIdleSleep;
        }
    }

    if (hovered_palette_control()) update_hovered_palette_control(event->where);

    if (!g_app.quitting && g_app.application_active) {
        uint32_t ticks = static_cast<uint32_t>(std::max<int16_t>(0, track_mouse_idle(event)));
        if (state) state->sleep = std::min(state->sleep, ticks);
    }

    ITileManager& tiles = tile_manager();
    // A disk error is only flagged when it happens and is reported here; clearing the flag keeps
    // the alert from returning on each pass.
    if (tiles.GetDiskError()) {
        report_error(kDiskErrorMessage);
        tiles.SetDiskError(false);
    }

    water_color_drying_idle(current_canvas);
    refresh_layer_list_thumbnails();

    if (state) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x90
        // is 160 ticks. Once set, the due flag stays until a user event clears it.
        if (!g_app.application_active || now - state->last_user_event_time > kDeferredWorkDelay)
            state->idle_work_due = 1;
        if (state->idle_work_due) {
            prepare_desired_memory();
            picture* layer = current_canvas ? current_canvas->current_layer : nullptr;
            // One job is done per pass, the layer's bounds before any tiles. In an active
            // application the sleep of 0 brings the next job at once, yet lets user events in
            // between.
            if (layer && is_pixel_layer_kind(layer->kind) && layer->bounds_dirty) {
                update_layer_bounds(layer, 0);
                if (g_app.application_active) state->sleep = 0;
            } else {
                bool wrote = !tile_writing_off() && tiles.write_dirty_buffer();
                if (wrote) {
                    if (g_app.application_active) state->sleep = 0;
                } else if (tiles.GetTempFileOverflow()) {
                    tiles.SetTempFileOverflow(false);
                    report_error(kTempFileFullMessage);
                }
            }
        }
    }

    if (palette_text_field_has_focus()) blink_palette_caret();

    // A sleep of 0 means more work is waiting, so the text tool and session idle calls are left
    // for a calmer pass.
    if (!g_app.quitting && state && state->sleep > 0) {
        if (!in_session())
            text_tool_idle(current_canvas);
        else
            session_idle();
    }
    return 0;
}

void MainDispatcher::common_tail() {
    // While the mouse button is down the flag simply stays set, and the first event dispatched
    // after the release does the refresh.
    if (g_app.thumbnails_refresh_pending && !is_mouse_button_down()) {
        if (g_app.stroke_finished_redraw) {
            refresh_mask_list();
            update_layers_palette();
        } else {
            redraw_element(kElementFloaterList, false);
            redraw_element(kElementMaskList, false);
        }
        redraw_element(kElementInfoPreview, false);
        g_app.thumbnails_refresh_pending = 0;
        g_app.stroke_finished_redraw = 0;
    }
    int16_t script = static_cast<int16_t>(get_script_setting(22));
    // The font menu depends on the keyboard script, so it is rebuilt only when the script differs
    // from the last one seen.
    if (script != g_app.last_keyboard_script) {
        g_app.last_keyboard_script = script;
        build_font_menu();
    }
}

bool run_event_loop_pass(event_loop_state* state) {
    if (g_app.quit) return false;
    if (playing) state->sleep = 0;
    if (g_app.menu_bar_dirty) {
        g_app.menu_bar_dirty = 0;
        redraw_menu_bar();
    }
    if (!g_app.quitting && state->sleep > 0) update_cursor_region(pack_point(g_app.last_mouse_point));
    for (;;) {
        if (terminate_requested()) {
            quit_on_terminate();
            return false;
        }
        // The shorter wait brings the idle pass, and the network pumping in it, round more often.
        if (!can_edit_in_session()) state->sleep = std::min<uint32_t>(state->sleep, 3);
        state->wait_start = get_ticks();
        g_app.waiting = 1;
        // Copied after the last change to the sleep, because DispatchEvent sets the sleep to 0
        // before the idle pass works out the wake time.
        state->wait_sleep = state->sleep;
        event_record event{};
        wait_next_event(every_event, &event, state->sleep, g_app.cursor_region);
        // On 1 the sleep already holds the ticks that remain, and the loop goes round to check for
        // termination again before it waits.
        if (MainDispatcher::Instance().DispatchEvent(event, state) != 1) break;
    }
    return !g_app.quit;
}

void run_event_loop() {
    if (g_app.quit) return;
    event_loop_state state{};
    while (run_event_loop_pass(&state)) {
    }
}

// The record's untyped pointer must really point to a window_object, since the cast does not check
// it. 0 means the key was not used.
int pass_key_to_window_object(window_record* record, event_record* event) {
    if (!record || !record->window_object) return 0;
    return static_cast<window_object*>(record->window_object)->key(event);
}

void refresh_liquid_ink_layers_of_current() {}

namespace {
bool tile_writing_off() {
    return (general_prefs.u8(prefs_offset::options) & kPrefsNoBackgroundTileWriting) != 0;
}
} // namespace
