/*
 * Describes a brush slider once, as a constant row that ties its screen element and BrushVariant
 * member to its commands, so that shared code can serve sliders that differ only in data. Flags
 * choose among the steps of the generic setter and commit, and a function pointer in the row
 * replaces one of them outright. The lists at the end name sliders by enumerator, and the row of
 * each supplies the member to read. Position is the key to the table, so the rows and the
 * BrushSlider enum have to change together.
 */
#pragma once
// Written by tools/brush_settings.py from tools/brush_settings.txt: change the data file and run the
// script, never this file.
// Each brush controls slider's row, in the order of the slider enum: the element that shows it, its
// script value slot, what its setter and commit do, its named command and its script command. Read by
// the sliders' setter and commit and by the brush controls' script commands.
#include <cstdint>

#include "BrushControls/brush_sliders.h"
#include "Brushes/brush_variant.h"
#include "Scripts/script_text_args.h"

// Single bits, joined with | in a row's flags. Set Brush Angle has 0x2, 0x4 and 0x40, which make
// 0x46; Set Color Variability Hue has 0x1, 0x100, 0x200 and 0x400, which make 0x701. The joined
// value must fit the 16-bit flags member: the rows are brace-initialised from constants, so a
// larger one would not compile.
enum BrushSliderFlag : uint16_t {
    // Not combined with slider_commit_builds in the table. A row has one of the two or, like Set
    // Brush Smoothness, Set Brush Volume and Set Brush Min Volume, flags of 0.
    slider_commit_sends = 0x1,
    // Set for the four brush angle sliders and for bristle thickness, clumpiness, hair scale and
    // scale size.
    slider_commit_builds = 0x2,
    // Appears just on rows that also build on commit. Set Bristle Scale Size builds without it.
    slider_setter_preview = 0x4,
    // Belongs to the four bristle rows that build: thickness, clumpiness, hair scale and scale
    // size.
    slider_setter_commits = 0x8,
    // The rows with this flag, wet diffusion, bristle number and the two clone randomness sliders,
    // have a null field and a setter of their own.
    slider_rounded_short = 0x10,
    slider_whole_number = 0x20,
    // Set for brush angle, angle range and angle step, but not for the squeeze, although the four
    // stand together in the table.
    slider_updates_transform = 0x40,
    // Separate from slider_setter_preview: the squeeze, thickness, clumpiness and hair scale rows
    // have both, while angle, range and step have the setter's flag alone.
    slider_commit_preview = 0x80,
    // Goes with slider_commit_sends in the rows that have it: feature size, the two bristle
    // randomness sliders and the three colour variability sliders.
    slider_notifies_dab = 0x100,
    // Set for dab placement randomness and the three colour variability sliders.
    slider_setter_store_levels = 0x200,
    // Narrower than the setter's flag: the three colour variability rows have both, dab placement
    // randomness just the setter's.
    slider_commit_store_levels = 0x400,
};

// The sliders' own setters and commits, which stand in for the generic ones (brush_setting_commands.cpp).
void set_wet_brush_fringe(int32_t value);
// The commits take no argument, so they depend on their setter having run first. The signatures
// here must match own_setter and own_commit, or the table does not compile.
void commit_wet_brush_fringe();
// Its range ends at 1310720, which is 20.0, and its row has no float member for a generic setter
// to fill.
void set_wet_brush_diffusion(int32_t value);
void commit_wet_brush_diffusion();
// Works on a range of 2.0 to 30.0 (131072 to 1966080), starting at 10.0 (0xA0000).
void set_bristle_number(int32_t value);
void commit_bristle_number();
// Like the clone time, dryout, mouse pressure and mouse wheel setters, it is paired with the
// generic commit, so it must leave behind whatever that commit needs.
void set_clone_location_randomness(int32_t value);
void set_clone_time_randomness(int32_t value);
void set_brush_dryout(int32_t value);
void set_mouse_pressure(int32_t value);
// Of the four mouse sliders, bearing replaces both setter and commit, pressure and wheel replace
// the setter, and tilt replaces neither.
void set_mouse_bearing(int32_t value);
void commit_mouse_bearing();
void set_mouse_wheel(int32_t value);

// Rows fill this by position, without member names, so a member added or moved here has to be
// matched in each row. Neighbouring integers that were swapped would still compile.
struct brush_slider_row {
    // The id that enable_element takes in general_panel_choices.cpp. There, elements 66 to 72, the
    // seven oil sliders, are enabled for dab type 23 and disabled for the others, so a new number
    // here needs the same change in those groups.
    int16_t element;
    // No two rows share a slot. Slots 57 and 107, which general_panel_choices.cpp records for the
    // dab type and the paint source, are not used by a row either.
    uint16_t slot;
    // Test for null before applying it to a variant, since using a null member pointer is
    // undefined. Member names can differ from the slider's: bristle thickness is factor and the
    // angle squeeze is thinness. A float keeps 24 significant bits, so from 256.0 upward the
    // lowest bits of a 16.16 value can be lost.
    float BrushVariant::*field; // takes value / 65536 / divisor; null: no float copy
    uint16_t flags;
    // 1.0 except for mouse tilt and mouse bearing. Tilt at 65536 gives 1.0 / 1.57079, about 0.637.
    // It must not be 0.
    float divisor;
    // Also 16.16: 0x8000 is 0.5, and 0x599A is 22938, which is 0.35 * 65536 rounded. It need not
    // lie within the script range: Set Flow starts at 0 while its minimum is 65536.
    int32_t initial; // the shown value at start
    void (*own_setter)(int32_t); // null: the generic setter
    // Chosen independently of own_setter. Four rows set both pointers, five set the setter alone,
    // and none sets the commit alone.
    void (*own_commit)();        // null: the generic commit
    // Has to equal the id of the slider's case in brush_slider_cases.cpp.
    int16_t command_id;
    const char* command_name;
    // The script command: its name, text unit, label of string list 24, range, display code, and how a
    // size played into a selection follows its scale (1: the value, 2: the radius of its logarithm).
    const char* script_name;
    // Does not settle the display code: rows in value_unit_real use display 0, 1, 2, 3, 4 and 9.
    int16_t unit;
    // Not unique, so it cannot identify a slider: brush wetness, boost and the seven oil sliders
    // share 494.
    int16_t label;
    // Both ends are 16.16, whatever the unit. Brush angle ends at 411776, about 6.2832, a full
    // turn in radians although its unit is degrees; flow runs from 1.0 to 1200.0.
    int32_t minimum, maximum;
    int16_t display;
    // Set Dab Min Spacing has 1 and the other rows have 0.
    int8_t playback_scale;
    // Its place in the brush controls' script vocabulary (brush_control_commands.cpp).
    int16_t vocabulary;
};

// The array has a fixed size: a row too many fails to compile, but a missing one leaves a zeroed
// row at the end with null names, and two swapped rows go unnoticed and exchange their sliders.
// Reading the first row: element 10 shows the value, slot 28 records it, base_angle takes value /
// 65536, the commit builds, both function pointers are null so the generic pair serves it, and
// command 311 reaches it.
inline constexpr brush_slider_row kBrushSliderRows[brush_slider_count] = {
    {10, 28, &BrushVariant::base_angle, slider_commit_builds | slider_setter_preview | slider_updates_transform, 1.0f, 0, nullptr, nullptr, 311, "Set Brush Angle", "base_angle_slider", value_unit_degrees, 55, 0, 411776, 5, 0, 61},
    {11, 29, &BrushVariant::delta_angle, slider_commit_builds | slider_setter_preview | slider_updates_transform, 1.0f, 0, nullptr, nullptr, 312, "Set Brush Angle Range", "delta_angle_slider", value_unit_degrees, 56, 0, 205888, 5, 0, 62},
    {13, 30, &BrushVariant::min_angle, slider_commit_builds | slider_setter_preview | slider_updates_transform, 1.0f, 0, nullptr, nullptr, 314, "Set Brush Angle Step", "angle_delta_slider", value_unit_degrees, 57, 0, 205888, 5, 0, 63},
    {12, 31, &BrushVariant::thinness, slider_commit_builds | slider_setter_preview | slider_commit_preview, 1.0f, 0, nullptr, nullptr, 313, "Set Brush Angle Squeeze", "thinness_slider", value_unit_percent, 54, 655, 65536, 0, 0, 64},
    {85, 95, &BrushVariant::spread, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 468, "Set Spread", "spread_slider", value_unit_degrees, 27, 0, 65536, 5, 0, 11},
    {58, 96, nullptr, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 420, "Set Min Spread", "min_spread_slider", value_unit_percent, 27, 0, 65536, 0, 0, 12},
    {47, 103, &BrushVariant::feature_size, slider_commit_sends | slider_notifies_dab, 1.0f, 0x10000, nullptr, nullptr, 398, "Set Feature Size", "feature_size_slider", value_unit_percent, 27, 0, 65536, 0, 0, 121},
    {56, 134, &BrushVariant::min_feature_size, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 331, "Set Brush Min Feature Size", "min_feature_size_slider", value_unit_percent, 488, 0, 65536, 0, 0, 122},
    {360, 16, &BrushVariant::wet_fringe, slider_commit_sends, 1.0f, 0x10000, set_wet_brush_fringe, commit_wet_brush_fringe, 494, "Set Wet Brush Fringe", "wet_fringe_slider", value_unit_real, 30, 0, 65536, 0, 0, 52},
    {9, 59, &BrushVariant::factor, slider_commit_builds | slider_setter_preview | slider_commit_preview | slider_setter_commits, 1.0f, 0, nullptr, nullptr, 309, "Set Bristle Thickness", "thickness_slider", value_unit_percent, 59, 0, 65536, 0, 0, 66},
    {5, 60, &BrushVariant::rand_rad, slider_commit_builds | slider_setter_preview | slider_commit_preview | slider_setter_commits, 1.0f, 0, nullptr, nullptr, 305, "Set Bristle Clumpiness", "clumpiness_slider", value_unit_percent, 58, 0, 65536, 0, 0, 65},
    {6, 61, &BrushVariant::speckle_scale, slider_commit_builds | slider_setter_preview | slider_commit_preview | slider_setter_commits, 1.0f, 0, nullptr, nullptr, 306, "Set Bristle Hair Scale", "hair_scale_slider", value_unit_real, 60, 65536, 655360, 0, 0, 67},
    {8, 62, &BrushVariant::scale_size, slider_commit_builds | slider_setter_commits, 1.0f, 0, nullptr, nullptr, 308, "Set Bristle Scale Size", "scale_size_slider", value_unit_percent, 61, 0, 65536, 0, 0, 68},
    {77, 138, &BrushVariant::random_size, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 335, "Set Brush Random Size", "random_size_slider", value_unit_percent, 490, 0, 65536, 0, 0, 27},
    {16, 139, &BrushVariant::bristle_fraction, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 316, "Set Brush Bristle Fraction", "bristle_fraction_slider", value_unit_percent, 491, 0, 65536, 0, 0, 28},
    {17, 141, &BrushVariant::bristle_random_size, slider_commit_sends | slider_notifies_dab, 1.0f, 0, nullptr, nullptr, 317, "Set Brush Bristle Random Size", "bristle_random_size_slider", value_unit_percent, 493, 0, 65536, 0, 0, 30},
    {215, 112, &BrushVariant::depth, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 412, "Set Impasto Depth", "impasto_depth_slider", value_unit_percent, 23, 0, 196608, 0, 0, 15},
    {220, 113, &BrushVariant::smoothing, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 415, "Set Impasto Smoothing", "impasto_smoothing_slider", value_unit_percent, 23, 0, 65536, 0, 0, 16},
    {221, 123, &BrushVariant::plow, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 416, "Set Impasto Plow", "impasto_plow_slider", value_unit_percent, 23, 0, 65536, 0, 0, 17},
    {359, 49, nullptr, slider_commit_sends | slider_rounded_short, 1.0f, 0, set_wet_brush_diffusion, commit_wet_brush_diffusion, 493, "Set Wet Brush Diffusion", "post_diffuse_slider", value_unit_real, 31, 0, 1310720, 1, 0, 53},
    {83, 130, &BrushVariant::smoothness, 0, 1.0f, 0x10000, nullptr, nullptr, 341, "Set Brush Smoothness", "smoothness_slider", value_unit_percent, 484, 0, 65536, 0, 0, 23},
    {89, 131, &BrushVariant::volume, 0, 1.0f, 0x10000, nullptr, nullptr, 346, "Set Brush Volume", "volume_slider", value_unit_percent, 485, 0, 65536, 0, 0, 24},
    {59, 132, &BrushVariant::min_volume, 0, 1.0f, 0, nullptr, nullptr, 332, "Set Brush Min Volume", "min_volume_slider", value_unit_percent, 486, 0, 65536, 0, 0, 25},
    {78, 137, &BrushVariant::random_volume, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 336, "Set Brush Random Volume", "random_volume_slider", value_unit_percent, 489, 0, 65536, 0, 0, 26},
    {18, 140, &BrushVariant::bristle_random_volume, slider_commit_sends | slider_notifies_dab, 1.0f, 0, nullptr, nullptr, 318, "Set Brush Bristle Random Volume", "bristle_random_volume_slider", value_unit_percent, 492, 0, 65536, 0, 0, 29},
    {90, 142, &BrushVariant::wetness, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 347, "Set Brush Wetness", "wetness_slider", value_unit_whole, 494, 0, 65536000, 1, 0, 44},
    {76, 143, &BrushVariant::pickup, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 334, "Set Brush Pickup", "pickup_slider", value_unit_percent, 495, 0, 65536, 0, 0, 45},
    {45, 144, &BrushVariant::dry_rate, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 324, "Set Brush Dry Rate", "dry_rate_slider", value_unit_percent, 496, 0, 65536, 0, 0, 46},
    {46, 145, &BrushVariant::evaporation_threshold, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 325, "Set Brush Evaporation Threshold", "evaporation_threshold_slider", value_unit_percent, 497, 0, 65536, 0, 0, 47},
    {28, 146, &BrushVariant::diffusion_amount, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 321, "Set Brush Diffusion Amount", "diffusion_amount_slider", value_unit_percent, 498, 0, 65536, 0, 0, 48},
    {20, 147, &BrushVariant::capillary_factor, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 319, "Set Brush Capillary Factor", "capillary_factor_slider", value_unit_real, 499, 0, 6553, 4, 0, 49},
    {51, 148, &BrushVariant::grain_soak_in, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 327, "Set Brush Grain Soak In", "grain_soak_in_slider", value_unit_percent, 500, 0, 65536, 0, 0, 50},
    {27, 149, &BrushVariant::diffuse_direction_amount, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 320, "Set Brush Diffuse Direction Amount", "diffuse_direc_amount_slider", value_unit_percent, 502, 0, 65536, 0, 0, 51},
    {15, 175, &BrushVariant::boost, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 304, "Set Boost", "boost_slider", value_unit_whole, 494, 0, 65536000, 1, 0, 124},
    {66, 168, &BrushVariant::oil_load, slider_commit_sends, 1.0f, 0x599A, nullptr, nullptr, 435, "Set Oil Load", "oil_load_slider", value_unit_real, 494, 0, 65536000, 1, 0, 35},
    {67, 169, &BrushVariant::oil_viscosity, slider_commit_sends, 1.0f, 0x3333, nullptr, nullptr, 436, "Set Oil Viscosity", "oil_viscosity_slider", value_unit_real, 494, 0, 65536000, 1, 0, 36},
    {68, 170, &BrushVariant::oil_blend, slider_commit_sends, 1.0f, 0x4000, nullptr, nullptr, 437, "Set Oil Blend", "oil_blend_slider", value_unit_real, 494, 0, 65536000, 1, 0, 37},
    {69, 171, &BrushVariant::oil_bristling, slider_commit_sends, 1.0f, 0x10000, nullptr, nullptr, 438, "Set Oil Bristling", "oil_bristling_slider", value_unit_real, 494, 0, 65536000, 1, 0, 38},
    {70, 172, &BrushVariant::oil_clumpiness, slider_commit_sends, 1.0f, 0x4000, nullptr, nullptr, 439, "Set Oil Clumpiness", "oil_clumpiness_slider", value_unit_real, 494, 0, 65536000, 1, 0, 39},
    {71, 173, &BrushVariant::oil_trailoff, slider_commit_sends, 1.0f, 0x8000, nullptr, nullptr, 440, "Set Oil Trail-off", "oil_trailoff_slider", value_unit_real, 494, 0, 65536000, 1, 0, 40},
    {72, 174, &BrushVariant::oil_wetness, slider_commit_sends, 1.0f, 0x8000, nullptr, nullptr, 441, "Set Oil Wetness", "oil_wetness_slider", value_unit_real, 494, 0, 65536000, 1, 0, 41},
    {155, 9, &BrushVariant::advance, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 369, "Set Dab Spacing Size", "advance_slider", value_unit_real, 18, 655, 131072, 0, 0, 77},
    {154, 10, &BrushVariant::min_advance, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 367, "Set Dab Min Spacing", "min_advance_slider", value_unit_real, 19, 6553, 1310720, 2, 1, 78},
    {48, 97, &BrushVariant::flow, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 405, "Set Flow", "flow_slider", value_unit_real, 27, 65536, 78643200, 1, 0, 13},
    {57, 98, &BrushVariant::min_flow, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 419, "Set Min Flow", "min_flow_slider", value_unit_percent, 27, 0, 65536, 0, 0, 14},
    {153, 8, &BrushVariant::jitter, slider_commit_sends | slider_setter_store_levels, 1.0f, 0, nullptr, nullptr, 368, "Set Dab Placement Randomness", "jitter_slider", value_unit_real, 20, 0, 262144, 3, 0, 81},
    {24, 104, &BrushVariant::damping, slider_commit_sends, 1.0f, 0x8000, nullptr, nullptr, 371, "Set Damping", "damping_slider", value_unit_percent, 27, 0, 65536, 0, 0, 123},
    {7, 11, nullptr, slider_commit_sends | slider_rounded_short, 1.0f, 0xA0000, set_bristle_number, commit_bristle_number, 307, "Set Bristle Number", "n_multi_slider", value_unit_real, 26, 131072, 1966080, 1, 0, 69},
    {297, 41, &BrushVariant::contact_angle, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 457, "Set Rake Contact Angle", "contact_slider", value_unit_degrees, 23, 0, 205888, 5, 0, 70},
    {296, 42, &BrushVariant::bristle_scale, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 456, "Set Rake Brush Scale", "bristle_scale_slider", value_unit_percent, 24, 0, 1638400, 0, 0, 71},
    {300, 43, &BrushVariant::turn, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 458, "Set Rake Turn Amount", "turn_angle_slider", value_unit_degrees, 25, 0, 131072, 0, 0, 72},
    {150, 35, &BrushVariant::h_jitter, slider_commit_sends | slider_notifies_dab | slider_setter_store_levels | slider_commit_store_levels, 1.0f, 0, nullptr, nullptr, 359, "Set Color Variability Hue", "hue_variability_slider", value_unit_percent, 67, 0, 32768, 0, 0, 88},
    {151, 36, &BrushVariant::s_jitter, slider_commit_sends | slider_notifies_dab | slider_setter_store_levels | slider_commit_store_levels, 1.0f, 0, nullptr, nullptr, 360, "Set Color Variability Saturation", "saturation_variability_slider", value_unit_percent, 68, 0, 32768, 0, 0, 89},
    {152, 34, &BrushVariant::v_jitter, slider_commit_sends | slider_notifies_dab | slider_setter_store_levels | slider_commit_store_levels, 1.0f, 0, nullptr, nullptr, 362, "Set Color Variability Value", "value_variability_slider", value_unit_percent, 69, 0, 32768, 0, 0, 90},
    {99, 14, nullptr, slider_commit_sends | slider_rounded_short, 1.0f, 0, set_clone_location_randomness, nullptr, 350, "Set Clone Location Randomness", "clone_jitter_amount_slider", value_unit_real, 21, 0, 3276800, 1, 0, 82},
    {102, 15, nullptr, slider_commit_sends | slider_rounded_short, 1.0f, 0, set_clone_time_randomness, nullptr, 352, "Set Clone Time Randomness", "clone_jitter_time_slider", value_unit_real, 22, 0, 983040, 1, 0, 83},
    {79, 12, &BrushVariant::resat, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 337, "Set Brush Resaturation", "resaturation_slider", value_unit_percent, 27, 0, 65536, 0, 0, 56},
    {14, 13, &BrushVariant::bleed, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 315, "Set Brush Bleed", "bleed_slider", value_unit_percent, 28, 0, 65536, 0, 0, 57},
    {44, 44, nullptr, slider_commit_sends, 1.0f, 0, set_brush_dryout, nullptr, 323, "Set Brush Dryout", "resat_taper_slider", value_unit_real, 29, 0, 655360, 9, 0, 58},
    {29, 152, &BrushVariant::direction_angle, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 372, "Set Direction Angle", "direction_angle_slider", value_unit_percent, 27, 0, 65536, 0, 0, 125},
    {30, 153, &BrushVariant::direction_bleed, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 373, "Set Direction Bleed", "direction_bleed_slider", value_unit_percent, 27, 0, 65536, 0, 0, 126},
    {31, 154, &BrushVariant::direction_color, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 374, "Set Direction Color", "direction_color_slider", value_unit_percent, 27, 0, 65536, 0, 0, 127},
    {32, 155, &BrushVariant::direction_depth, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 375, "Set Direction Depth", "direction_depth_slider", value_unit_percent, 27, 0, 65536, 0, 0, 128},
    {33, 156, &BrushVariant::direction_feature, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 376, "Set Direction Feature", "direction_feature_slider", value_unit_percent, 27, 0, 65536, 0, 0, 129},
    {34, 157, &BrushVariant::direction_flow, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 377, "Set Direction Flow", "direction_flow_slider", value_unit_percent, 27, 0, 65536, 0, 0, 130},
    {35, 158, &BrushVariant::direction_grain, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 378, "Set Direction Grain", "direction_grain_slider", value_unit_percent, 27, 0, 65536, 0, 0, 131},
    {36, 159, &BrushVariant::direction_jitter, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 379, "Set Direction Jitter", "direction_jitter_slider", value_unit_percent, 27, 0, 65536, 0, 0, 132},
    {37, 160, &BrushVariant::direction_opacity, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 380, "Set Direction Opacity", "direction_opacity_slider", value_unit_percent, 27, 0, 65536, 0, 0, 133},
    {38, 161, &BrushVariant::direction_rank, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 381, "Set Direction Rank", "direction_rank_slider", value_unit_percent, 27, 0, 65536, 0, 0, 134},
    {39, 162, &BrushVariant::direction_resaturation, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 382, "Set Direction Resaturation", "direction_resaturation_slider", value_unit_percent, 27, 0, 65536, 0, 0, 135},
    {40, 163, &BrushVariant::direction_size, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 383, "Set Direction Size", "direction_size_slider", value_unit_percent, 27, 0, 65536, 0, 0, 136},
    {41, 164, &BrushVariant::direction_volume, slider_commit_sends, 1.0f, 0, nullptr, nullptr, 384, "Set Direction Volume", "direction_volume_slider", value_unit_percent, 27, 0, 65536, 0, 0, 137},
    {62, 99, &BrushVariant::mouse_pressure, slider_commit_sends, 1.0f, 0x10000, set_mouse_pressure, nullptr, 424, "Set Mouse Pressure", "mouse_pressure_slider", value_unit_percent, 27, 0, 65536, 0, 0, 31},
    {63, 100, &BrushVariant::mouse_tilt, slider_commit_sends, 1.57079f, 0, nullptr, nullptr, 425, "Set Mouse Tilt", "mouse_tilt_slider", value_unit_degrees, 27, 0, 65536, 5, 0, 32},
    {61, 101, &BrushVariant::mouse_bearing, slider_commit_sends, 6.28318f, 0, set_mouse_bearing, commit_mouse_bearing, 423, "Set Mouse Bearing", "mouse_bearing_slider", value_unit_degrees, 27, 0, 65536, 5, 0, 33},
    {64, 102, &BrushVariant::mouse_wheel, slider_commit_sends, 1.0f, 0x10000, set_mouse_wheel, nullptr, 426, "Set Mouse Wheel", "mouse_wheel_slider", value_unit_percent, 27, 0, 65536, 0, 0, 34},
};

// The sliders whose shown value each panel's load reads from their member (load_<panel>_values in
// brush_setting_commands.cpp), in the order of the data file.
inline constexpr BrushSlider kLoadedLiquidInkSliders[] = {
    slider_brush_random_size,
    slider_brush_bristle_fraction,
    slider_brush_bristle_random_size,
    slider_brush_smoothness,
    slider_brush_volume,
    slider_brush_min_volume,
    slider_brush_random_volume,
    slider_brush_bristle_random_volume,
};
// These seven start at values other than 0, such as 0x4000 (0.25) for blend and 0x10000 (1.0) for
// bristling, until a load replaces them with the variant's own.
inline constexpr BrushSlider kLoadedOilSliders[] = {
    slider_oil_load,
    slider_oil_viscosity,
    slider_oil_blend,
    slider_oil_bristling,
    slider_oil_clumpiness,
    slider_oil_trail_off,
    slider_oil_wetness,
};
// A slider listed here needs a non-null field in its row, as these eight have, because the load
// reads through it.
inline constexpr BrushSlider kLoadedWaterSliders[] = {
    slider_brush_wetness,
    slider_brush_pickup,
    slider_brush_dry_rate,
    slider_brush_evaporation_threshold,
    slider_brush_diffusion_amount,
    slider_brush_capillary_factor,
    slider_brush_grain_soak_in,
    slider_brush_diffuse_direction_amount,
};
// Set Min Spread is left out: its row has a null field, so there is no member to read.
inline constexpr BrushSlider kLoadedSpreadFlowSliders[] = {
    slider_spread,
    slider_flow,
    slider_min_flow,
};
// Depth reaches 196608, which is 3.0, while smoothing and plow stop at 1.0.
inline constexpr BrushSlider kLoadedImpastoSliders[] = {
    slider_impasto_depth,
    slider_impasto_smoothing,
    slider_impasto_plow,
};
// Having a member does not place a slider in one of these lists: resaturation, bleed and damping
// have one and stand in none. The length comes from the entries, so a slider added here needs no
// count changed.
inline constexpr BrushSlider kLoadedPlainSliders[] = {
    slider_brush_angle,
    slider_brush_angle_range,
    slider_brush_angle_step,
    slider_brush_angle_squeeze,
    slider_bristle_thickness,
    slider_bristle_clumpiness,
    slider_bristle_hair_scale,
    slider_bristle_scale_size,
    slider_brush_boost,
    slider_dab_spacing_size,
    slider_dab_min_spacing,
    slider_dab_placement_randomness,
    slider_rake_contact_angle,
    slider_rake_brush_scale,
    slider_rake_turn_amount,
    slider_color_variability_hue,
    slider_color_variability_saturation,
    slider_color_variability_value,
    slider_direction_angle,
    slider_direction_bleed,
    slider_direction_color,
    slider_direction_depth,
    slider_direction_feature,
    slider_direction_flow,
    slider_direction_grain,
    slider_direction_jitter,
    slider_direction_opacity,
    slider_direction_rank,
    slider_direction_resaturation,
    slider_direction_size,
    slider_direction_volume,
};
