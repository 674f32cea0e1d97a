#include "Scripts/script_palette_controls.h"

#include "AppShell/menu_choice.h"
#include "Controls/element_state.h"
#include "Controls/script_selector.h"
#include "Scripts/script_playback.h"

uint8_t playback_paused = 0;
uint8_t single_step = 0;
Str255 selected_script_name = {};

void set_playing_buttons() {
    single_step = 0;
    playback_paused = 0;
    set_element_state(kScriptPlayButton, 1, 1);
    set_element_state(kScriptPauseButton, 0, 1);
    set_element_state(kScriptStepButton, 0, 1);
}

void reset_playback_buttons() {
    single_step = 0;
    playback_paused = 0;
    playing = 0;
    set_element_state(kScriptPlayButton, 0, 1);
    set_element_state(kScriptPauseButton, 0, 1);
    set_element_state(kScriptStepButton, 0, 1);
    update_last_effect_items();
}

void refresh_script_selector() {
    get_script_selector()->RebuildList();
}
