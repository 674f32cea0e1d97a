#pragma once
// Making the current variant take effect: its colours when it keeps them, its captured dab picture, its
// clone type, the brush engine's pen handling, and its dab built.
#include <cstdint>

// Nothing for an empty variant (version_number 0). full builds the dab at once and answers the brush
// engine's result; otherwise the dab is marked to be built when it is next needed and the answer is 0.
int16_t apply_current_variant(bool full);
// The captured dab of the current variant from its ".jpg" picture: the user's file when it exists, else
// the program's; no picture when neither reads.
void load_captured_dab_picture();
