#include "Scripts/script_buttons.h"

#include "AppShell/menu_choice.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"

namespace {
void resume_playback() {
    playback_paused = 0;
    set_modal_menu_state(true);
}
} // namespace

void play_script_button(palette_obj*, int16_t state) {
    if (state != 1) return;
    if (playback_paused) {
        resume_playback();
        set_element_state(kScriptPauseButton, false, true);
        return;
    }
    set_element_state(kScriptPlayButton, false, true);
}

void pause_script_button(palette_obj*, int16_t state) {
    if (state == 1) {
        if (playing && !playback_paused) {
            playback_paused = 1;
            set_modal_menu_state(false);
            set_element_state(kScriptPlayButton, false, true);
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
    if (on && (playing || playback_paused)) {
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
    set_element_state(kScriptStepButton, false, true);
}

void toggle_script_recording() {}
