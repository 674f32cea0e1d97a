#pragma once
// The brush tracking page of the Preferences dialog (dialog 20): four sliders over a copy of the tracking
// values, and a sample area where one stroke drawn with the pen proposes them.
#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"
#include "Strokes/brush_tracking.h"

// Edits settings in place; gives 4 for OK, 5 for Cancel (also without a record or a dialog), or the page
// chosen in the page pop-up.
int16_t tracking_panel(tracking_settings* settings);
// The drawing procedure of items 3 (the sample area) to 7 (the sliders).
void draw_tracking_item(WindowPtr dialog, int16_t item);
