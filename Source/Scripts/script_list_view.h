#pragma once
// The state of the Script palette's script list that the rest of the palette reads: which script of the
// current script library it shows.
#include <cstdint>

constexpr int16_t kScriptListElement = 302;

// The listed script's number in the current script library, -1 when the list is empty.
extern int16_t listed_script;
// The row marked as the one being played, -1 when none.
extern int16_t highlighted_row;

// Empties the list and redraws it.
void close_script_list();
