#pragma once
// The Equalize and Fade dialogs; they cannot run yet and end as Cancel, changing no pixels.
#include <cstdint>

void equalize_dialog(int16_t flag);
void fade_dialog();
