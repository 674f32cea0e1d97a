#pragma once
// Equalize: the tones of the operation area (or of the mask being edited) stretched between a black and a
// white point and bent by a gamma midpoint, through the four channel look-up tables. The dialog shows the
// area's luminance histogram with the two points' markers, the gamma slider and Entire Image, and previews
// the curve in the document window through the tables; the "equalize" token plays it again.
#include <array>
#include <cstdint>
#include <string>

#include <span>

#include "Base/effect_declaration.h"
#include "Scripts/script_registry.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

// The settings of a run, in the token's order: the entire image flag, the input levels that become 0
// and 255, the gamma slider's thumb in pixels from its track's left end and the track's length.
struct equalize_params {
    int16_t entire_image = 0;
    int16_t black_point = 0;
    int16_t white_point = 255;
    int16_t gamma = 0;
    int16_t gamma_width = 178;
};

// Kept between runs for the whole run of the program.
extern equalize_params equalize_settings;
// The gamma slider's bound value, 16.16 from 0 to 1.0.
extern int32_t equalize_gamma_slider_value;
// The 256 luminance (or mask value) counters of the last histogram.
extern std::array<uint32_t, 256> equalize_histogram;

extern const effect_declaration equalize_effect;

// Runs Equalize as its menu command does: the dialog, then the curve applied with undo and its token.
void equalize_dialog();

// Fills the histogram from the area (target coordinates) and sets the black and white points where the
// darkest and the brightest 1% begin; false when a row could not be had (message 11) or the user stopped.
bool compute_equalize_histogram(picture* target, const Rect& area, equalize_params* params);
// The curve of the settings: 0 up to the black point, 255 from the white point, a power in between that
// takes the gamma's level to one half.
void build_equalize_curve(uint8_t table[256], const equalize_params& params);
// The engine: the curve through the current document's area with undo; false when nothing changed.
bool apply_equalize(const equalize_params& params);
// The 18-byte token of the settings, to every recorder.
void record_equalize_token(const equalize_params& params);
// v tenths of a percent as six characters: "100.0%", " 50.0%", "  5.0%", with the system's decimal
// separator.
std::string format_tenths_percent(int32_t v);
// The gamma slider's text: its value (16.16, 0 to 1.0) as round(value x 1000) tenths of a percent,
// length-prefixed ("50.0%" at the middle); a slider value formatter.
void equalize_gamma_text(int32_t value, unsigned char* out, int16_t flag);

// "equalize", its line's optional keyword and 16-byte tokens of its own.
std::span<const script_command_handler> equalize_script_handlers();
