#include "Scripts/script_buttons.h"

#include "Base/menu_state.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Scripts/script_recording.h"
#include "Strokes/stroke_commands.h"

namespace {
void resume_playback() {
    playback_paused = 0;
    set_modal_menu_state(true);
}

// The running recording is named and stored (or dropped on Cancel), the selector lists it and the record
// button comes up.
void end_recording() {
    script_session* session = current_recording;
    current_recording = nullptr;
    script_recording = 0;
    stop_script_recording(session);
    refresh_script_selector();
    set_element_state(kScriptRecordButton, false, true);
}
} // namespace

void play_script_button(palette_obj*, int16_t state) {
    if (state != 1) return;
    if (playback_paused) {
        resume_playback();
        set_element_state(kScriptPauseButton, false, true);
        return;
    }
    // The selected script starts; when it cannot, the button is released.
    if (play_selected_script()) {
        single_step = 0;
        playback_paused = 0;
    }
}

void pause_script_button(palette_obj*, int16_t state) {
    if (state == 1) {
        if (playing && !playback_paused) {
            playback_paused = 1;
            set_modal_menu_state(false);
            set_element_state(kScriptPlayButton, false, true);
            follow_playback();
        } else {
            set_element_state(kScriptPauseButton, false, true);
        }
        return;
    }
    if (playback_paused) {
        resume_playback();
        set_element_state(kScriptPlayButton, true, true);
    }
}

void stop_script(palette_obj* control, uint8_t on) {
    if (on && script_recording) {
        if (playback_stack && playback_stack->stroke_open) finish_played_stroke(playback_stack);
        end_recording();
    } else if (on && (playing || playback_paused)) {
        if (playback_stack && playback_stack->stroke_open) finish_played_stroke(playback_stack);
        stop_script_playback();
        playback_paused = 0;
        single_step = 0;
        set_element_state(kScriptPlayButton, false, true);
        set_element_state(kScriptPauseButton, false, true);
        set_element_state(kScriptStepButton, false, true);
    }
    if (control) control->SetState(false, true);
}

void single_step_script(palette_obj*, uint8_t on) {
    if (!on) return;
    if (playing || playback_paused) {
        set_modal_menu_state(true);
        single_step = 1;
        playback_paused = 0;
        set_element_state(kScriptPauseButton, false, true);
        set_element_state(kScriptPlayButton, false, true);
        return;
    }
    // The selected script starts a step at a time; when it cannot, the button is released.
    if (play_selected_script())
        single_step = 1;
    else
        set_element_state(kScriptStepButton, false, true);
}

void record_script_button(palette_obj*, int16_t state) {
    if (state != 1) {
        // Only the stop button or the menu command ends a recording: the button stays pressed.
        if (script_recording) set_element_state(kScriptRecordButton, true, true);
        return;
    }
    if (script_recording) return;
    current_recording = start_script_recording(record_option != 0);
    if (current_recording)
        script_recording = 1;
    else
        set_element_state(kScriptRecordButton, false, true);
}

void toggle_script_recording() {
    if (script_recording) {
        end_recording();
        return;
    }
    // Without a session (message 11 was shown) nothing records: the flag and the button stay off.
    current_recording = start_script_recording(record_option != 0);
    if (!current_recording) return;
    script_recording = 1;
    set_element_state(kScriptRecordButton, true, true);
}

void end_script_sessions() {
    if (script_recording) end_recording();
    if (playing || playback_paused) end_playback(true);
}
