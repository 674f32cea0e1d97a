#pragma once
// The colour mixer at quit.
#include <cstdint>

// Saves the mixer pad when it changed; never refuses.
void save_color_mixer_if_changed();
