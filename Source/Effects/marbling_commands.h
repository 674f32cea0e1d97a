#pragma once
// "apply_marbling" and "quick_warp": script commands that carry the settings of the marbling and quick warp
// effects. Playing a token stores its values; no engine applies them.
#include <cstdint>

struct script_session;
struct script_token;

// The comb's spacing and offset, its pull, waviness, wavelength and phase are 16.16; horizontal is 1 for
// horizontal combing and 0 for vertical; quality 1..4.
struct marbling_settings_record {
    int32_t spacing = 0, offset = 0;
    uint8_t horizontal = 0;
    int32_t pull = 0, waviness = 0, wavelength = 0, phase = 0;
    int16_t quality = 0;
};
extern marbling_settings_record marbling_settings;

// The warp's type 0..4, its power and angle factor as reals.
struct quick_warp_settings_record {
    int16_t type = 0;
    double power = 0, angle_factor = 0;
};
extern quick_warp_settings_record quick_warp_settings;

bool apply_marbling_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool quick_warp_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
