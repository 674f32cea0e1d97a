#pragma once
// The attributes dialog of liquid ink layers (dialog 542): name, position and note as in the other layer
// dialogs, and two sliders for the ink's threshold and amount; and the "liquid_ink_options" script command
// that stores those two settings.
#include <cstdint>

#include "Pictures/layer_attribute_dialogs.h"

struct script_session;
struct script_token;

constexpr int16_t kLiquidInkOptionsCommand = 325;

// Runs dialog 542 filled from the layer; threshold and amount go in as the sliders' start values and come
// back as they were left. True with the entry when OK ended it.
bool run_liquid_ink_dialog(picture* layer, layer_attributes_entry* out, float* threshold, float* amount);
// The dialog run and, on OK, applied as one undo step; the settings stored, recorded and the layer
// rendered again. True when applied.
bool liquid_ink_attributes_dialog(picture* layer);
// Redraws the slider in user item 7 (threshold) or 8 (amount) of the open dialog.
void liquid_ink_slider_user_item(WindowPtr dialog, int16_t item);

// Writes {325, 0, 16} with the two settings to every recorder.
void record_liquid_ink_options(float threshold, float amount);
bool liquid_ink_options_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t);
