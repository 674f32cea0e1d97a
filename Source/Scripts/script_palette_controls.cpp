#include "Scripts/script_palette_controls.h"

#include "AppShell/menu_choice.h"
#include "Controls/ui_elements.h"
#include "Controls/script_selector.h"
#include "Libraries/library_dialogs.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"

uint8_t playback_paused = 0;
uint8_t single_step = 0;
Str255 selected_script_name = {};

void set_playing_buttons() {
    single_step = 0;
    playback_paused = 0;
    set_element_state(kScriptPlayButton, true, true);
    set_element_state(kScriptPauseButton, false, true);
    set_element_state(kScriptStepButton, false, true);
}

void reset_playback_buttons() {
    single_step = 0;
    playback_paused = 0;
    playing = 0;
    set_element_state(kScriptPlayButton, false, true);
    set_element_state(kScriptPauseButton, false, true);
    set_element_state(kScriptStepButton, false, true);
    update_last_effect_items();
}

void refresh_script_selector() {
    get_script_selector()->LoadItems();
}

bool choose_script_library() {
    if (playing || playback_paused) {
        end_playback(true);
        // The networked session's playback is never ended here, and must go on stepping.
        if (!playback_stack) reset_playback_buttons();
    }
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    if (!choose_library_file(library_kind_script, &volume, &folder, name)) return false;
    use_chosen_script_library_file(name, volume, folder);
    refresh_script_selector();
    return true;
}
