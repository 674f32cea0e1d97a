/*
 * Keeps the play, pause and step buttons in agreement with the playback flags, and turns the
 * selected script name into a running playback. The selection is stored as a name only;
 * play_selected_script looks its number up in the current storage on every call and hands it to
 * start_playback. Choosing another name or library first unwinds the running playback, and the
 * buttons are reset only when the playback stack has become empty.
 */
#include "Scripts/script_palette_controls.h"

#include <cstring>

#include "Base/menu_state.h"
#include "Controls/current_script_library.h"
#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_library.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"
#include "Controls/ui_elements.h"
#include "Controls/script_selector.h"
#include "Libraries/library_dialogs.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"

uint8_t playback_paused = 0;
uint8_t single_step = 0;
Str255 selected_script_name = {};

// Leaves playing alone, because start_playback is what sets it.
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

void pause_after_step() {
    playback_paused = 1;
    playing = 0;
    single_step = 0;
    set_element_state(kScriptPlayButton, false, true);
    set_element_state(kScriptStepButton, false, true);
    set_element_state(kScriptPauseButton, true, true);
    set_modal_menu_state(false);
    follow_playback();
}

namespace {

// The number of the selected script in the current storage, -1 when there is none of that name.
int16_t selected_script_number() {
    if (selected_script_name[0] == 0) return -1;
    if (script_storage_kind == session_kind_library_script) {
        script_library* library = get_current_script_library();
        return library ? find_library_script(library, selected_script_name) : int16_t(-1);
    }
    const int16_t file = script_library_refnum();
    if (file < 0) return -1;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // With loading off, the lookup gives a handle that serves to read the number without bringing
    // in the script's data. The switch is global, so it goes back on right after the lookup.
    set_resource_load(false);
    Handle h = get_current_file_named_resource(four_cc("RECS"), selected_script_name);
    set_resource_load(true);
    int16_t id = -1;
    if (h) {
        ResType type = 0;
        if (!get_resource_info(h, &id, &type, nullptr)) id = -1;
        release_resource(h);
    }
    set_current_resource_file(saved);
    return id;
}

} // namespace

bool play_selected_script() {
    const int16_t number = selected_script_number();
    // The number is tested first, so start_playback is not tried with -1. Both failures release
    // the play button, which would otherwise stay pressed with nothing playing.
    if (number < 0 || !start_playback(number, chain_kind_script)) {
        set_element_state(kScriptPlayButton, false, true);
        return false;
    }
    set_modal_menu_state(true);
    return true;
}

void select_script_by_name(ConstStringPtr name) {
    if (playing || playback_paused) {
        end_playback(true);
        if (!playback_stack) reset_playback_buttons();
    }
    selected_script_name[0] = 0;
    // The copy takes the length byte and the characters: a name of length 4 copies 5 bytes. A null
    // name leaves the selection empty.
    if (name) std::memcpy(selected_script_name, name, size_t(name[0]) + 1);
    set_element_text(kElementCurrentScript, selected_script_name, true);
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
    // Cancelling here keeps the old library, but the playback has already been ended above.
    if (!choose_library_file(library_kind_script, &volume, &folder, name)) return false;
    use_chosen_script_library_file(name, volume, folder);
    refresh_script_selector();
    return true;
}
