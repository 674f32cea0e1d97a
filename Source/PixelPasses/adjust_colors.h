#pragma once
// Adjust colours: every pixel's hue turned and its saturation and lightness bent through two 4096-entry
// tables, in full or weighted per pixel by the paper grain, the pixel's luminance, the clone source's, the
// canvas selection or a channel. The "adjust_colors" token plays it; the underpainting runs it with its
// own values.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct picture;

// The settings in the token's order, each real as its 16.16 form (so that a value read and written again
// stays what it was): the hue turn in turns (1.0 the whole circle), the saturation and lightness settings
// (natural-log factors), and the weighting source.
struct adjust_colors_params {
    int32_t h = 0;
    int32_t s = 0;
    int32_t v = 0;
    int16_t using_source = 1;
};

// The weighting sources; 6 and up name a channel entry (using - 5) of the current canvas.
enum adjust_colors_using : int16_t {
    adjust_uniform = 1,
    adjust_by_grain = 2,
    adjust_by_luminance = 3,
    adjust_by_clone_luminance = 4,
    adjust_by_selection = 5,
    adjust_by_first_channel = 6,
};

// The last values run or played, the next run's defaults.
extern adjust_colors_params adjust_colors_settings;
extern const effect_declaration adjust_colors_effect;

// The tables of a 16.16 setting, indexed by a 12-bit saturation or lightness: the identity for 0.
void build_saturation_table(int32_t setting, int16_t table[4096]);
void build_lightness_table(int32_t setting, int16_t table[4096]);

// What one run works with: both tables (entries 0..4095) and the hue turn's two 16-bit forms, and what
// the row's fast form reads from them: for each sum of a pixel's largest and smallest channel (0..510)
// its 12-bit lightness (low half) with that lightness's table entry (high half), and each weight's turn
// of the 12-bit hue. make_adjust_colors_tables fills them all.
struct adjust_colors_tables {
    int16_t saturation[4096];
    int16_t lightness[4096];
    int32_t hue_signed = 0;
    uint16_t hue_unsigned = 0;
    uint32_t lightness_of_sum[511];
    uint16_t turn_of_weight[256];
};
void make_adjust_colors_tables(const adjust_colors_params& p, adjust_colors_tables* t);
// count pixels in place, the top byte kept; weights (0..255 a pixel) null: the change in full. The row
// takes four pixels at a time where it can; its scalar twin, pixel by pixel through the 12-bit
// conversions, gives the same values.
void adjust_colors_row(const adjust_colors_tables& t, uint32_t* pixels, const uint8_t* weights,
                       int32_t count);
void adjust_colors_row_scalar(const adjust_colors_tables& t, uint32_t* pixels, const uint8_t* weights,
                              int32_t count);

// The pass over a picture's image plane (area in its coordinates) with the settings, no undo step of its
// own: merge blends through the canvas selection; progress shows a bar whose stop ends the pass (with
// undo_on_cancel, taking back the open step). False when a buffer was refused (message 11), the source
// cannot be had or the pass was stopped.
bool adjust_colors_rows(picture* target, const Rect& area, int16_t using_source, bool merge,
                        bool undo_on_cancel, bool progress);
// The operation on the current target with the settings: with undo as one undoable step that records its
// token, else (the underpainting's) the pass alone. False when nothing changed.
bool run_adjust_colors(bool undo, bool progress);
// The three values become the settings, then run_adjust_colors.
bool adjust_colors_with_values(double h, double s, double v, bool undo, bool progress);
// The 22-byte token of the settings, to every recorder.
void record_adjust_colors();

// "adjust_colors using u h .. s .. v ..", whose line gives the source first.
std::span<const script_command_handler> adjust_colors_script_handlers();
