/*
 * Makes a named script the current one, first ending any recording and any running or paused
 * playback, so neither continues under the new selection. A null name changes nothing.
 */
#include "Scripts/palette_script_choice.h"

#include <cstring>

#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_buttons.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Scripts/script_recording.h"

void select_script_for_palette(ConstStringPtr name) {
    if (!name) return;
    if (script_recording) {
        toggle_script_recording();
        script_recording = 0;
        set_element_state(kScriptRecordButton, false, true);
    }
    if (playing || playback_paused) {
        end_playback(true);
        reset_playback_buttons();
    }
    // The name is length-prefixed, so 5 characters copy 6 bytes, the length included.
    std::memcpy(selected_script_name, name, size_t(name[0]) + 1);
    set_element_text(find_element_id("Current Script"), name, true);
}
