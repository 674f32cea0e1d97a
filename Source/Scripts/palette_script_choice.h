#pragma once
// The script the Script palette plays, as the script selector chooses it.
#include "Platform/DAR32_14/dar_types.h"

// Stops a script being recorded or played (clearing the record and play states), then makes the name the
// palette's current script and sends it as the text of the "Current Script" element.
void select_script_for_palette(ConstStringPtr name);
