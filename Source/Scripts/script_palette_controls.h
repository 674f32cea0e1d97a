#pragma once
// The Script palette's playback controls: the play, pause and step buttons follow the player's state,
// and the script selector names the script that the play button starts.
#include <cstdint>

#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_types.h"

// UI elements of the palette.
constexpr int16_t kScriptPauseButton = 303;
constexpr int16_t kScriptPlayButton = 304;
constexpr int16_t kScriptRecordButton = 305;
constexpr int16_t kScriptStepButton = 306;

// Playback state shared with the player and the main dispatcher.
extern uint8_t playback_paused;
extern uint8_t single_step;
extern Str255 selected_script_name;

// A menu command or a custom palette's script button has started a playback: the pause and step flags
// cleared, play pressed, pause and step released.
void set_playing_buttons();
// Its counterpart for the end of every playback, reset_playback_buttons, is declared beside the main
// loop's playback calls (script_playback.h): the three flags cleared, the three buttons released and the
// "Last Effect" items refreshed.

// After a played token in single-step mode: paused, play and step released, pause pressed, menus normal.
void pause_after_step();
// Starts the script named in the selector (in the current storage) with the menus in modal state; false,
// with the play button released, when there is no such script or it cannot start.
bool play_selected_script();
// Ends every playback (resetting the buttons), makes the name the selected script's and shows it in
// element 147.
void select_script_by_name(ConstStringPtr name);

// The script selector lists the scripts of the current storage again.
void refresh_script_selector();

// The palette's choice of another script library file: ends every playback first; a file of type 'P4SD'
// with less than 1000 bytes of data is made an empty library, and a library becomes the current one
// (script_library_chosen). True when a file was chosen.
bool choose_script_library();
