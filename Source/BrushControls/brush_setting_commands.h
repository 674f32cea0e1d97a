#pragma once
// The brush controls' setting operations that the palette's sliders, pop-ups and check boxes run
// through their named commands. Sliders come in pairs: a setter keeps the control's 16.16 value as the
// displayed value, stores value / 65536 into the current variant and shows the value on its element; the
// commit records the displayed value for scripts (a long-value slot) and shows it again. Choices store
// their setting and record it as a short value; toggles take (unread 32-bit, on) and set or clear one
// option, record 1 or 0 and show the state.
#include <cstdint>

#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/brush_sliders.h"

struct BrushVariant;

// Sliders: the setter, then the commit, of the slider of the brush controls; the rows of
// brush_slider_rows.h say what each does beyond that (written from tools/brush_settings.txt).
void set_brush_slider(BrushSlider slider, int32_t value);
void commit_brush_slider(BrushSlider slider);
// The setter's form while the slider is still dragged: the value taken and shown at once, nothing
// recorded or built (the commit, once the slider is let go, does that).
void track_brush_slider(BrushSlider slider, int32_t value);
// The points the stroke driver puts between pen samples: the rounded value into the variant, the count
// onto element 242; the commit records the shown value (slot 111) and shows the count again.
void set_n_cubic_intermediates(int32_t value);
void commit_n_cubic_intermediates();

// Sliders that may address the variant swap's target instead (to_target 1).
// (The brush size's are set_size_shown and commit_brush_size, brush_size_opacity.h.)
void set_brush_opacity(int32_t value, uint8_t to_target);
void apply_brush_opacity();
void set_brush_grain(int32_t value, uint8_t to_target);
void apply_brush_grain();
// While their sliders are dragged: the home variant's field from the home shown value, the target's from
// the target's, shown at once; nothing recorded.
void brush_opacity_changed();
void brush_grain_changed();
// The shown opacity and grain of the variant of the tool in hand (16.16).
extern int32_t target_shown_opacity;
extern int32_t target_shown_grain;
// The displayed logarithmic brush size (shown_size), opacity and grain (16.16).
int32_t displayed_brush_size_log();
int32_t displayed_brush_opacity();
int32_t displayed_brush_grain();

// Choices.
void set_expression_angle(int16_t index);
void set_expression_bleed(int16_t index);
void set_expression_color(int16_t index);
void set_expression_depth(int16_t index);
void set_expression_feature_size(int16_t index);
void set_expression_flow(int16_t index);
void set_expression_grain(int16_t index);
void set_expression_jitter(int16_t index);
void set_expression_opacity(int16_t index);
void set_expression_resaturation(int16_t index);
void set_expression_size(int16_t index);
void set_expression_volume(int16_t index);
void set_brush_liquid_ink_type(int16_t index);
int16_t liquid_ink_type_index(); // the variant's liquid_ink_type - 1
// The paint source: stored, shown, recorded; the method menus and the caution follow it.
void set_brush_source(int16_t index);
// The tip menus (general_panel_choices.cpp): a brush tip sets both profiles to index + 1, an artists' oils
// tip the oil profile to index + 7; both menus show their index again and the dab is rebuilt. The palette's
// choice records nothing; a played "brush_tip" sets both profiles to the value (set_brush_profile).
void set_brush_tip(int16_t index);
void set_artists_oils_brush_tip(int16_t index);
void set_brush_profile(int16_t profile);
// The tip each menu shows for the variant: 0 to 5, or 6 where the menu's tips do not apply to its dab.
int16_t brush_tip_index();
int16_t oil_brush_tip_index();
void set_color_variability_type(int16_t index);
// The three range sliders of the colour variability titled and tooltipped for the type: hue, saturation
// and value (0) or red, green and blue (1); any other type leaves them as they are.
void name_color_variability_sliders(int16_t type);
// The dab type: stored and shown, the stroke type and paint source menus offer what it takes, the
// controls that apply to it are enabled and the others disabled, and the dab is rebuilt; recorded when the
// engine builds it, else the previous type comes back (once) without a token.
void set_dab_type(int16_t dab_type);
// The impasto draw-to menu offers depth except to the wet media, which are set back to drawing colour.
void update_impasto_draw_to_menu();
void set_impasto_depth_method(int16_t index);
void set_impasto_draw_to(int16_t index);
// The choices the impasto pop-ups show for the current variant: draw to colour 0, depth 1, colour and
// depth 2; the depth method less one.
int16_t impasto_draw_to_index();
int16_t impasto_depth_method_index();
void set_nozzle_rank_1(int16_t index);
void set_nozzle_rank_2(int16_t index);
void set_nozzle_rank_3(int16_t index);
void set_stroke_type(int16_t index);

// Toggles: (unread, on).
void set_continuous_time_deposition(int32_t unused, uint8_t on);
void set_delayed_diffuse(int32_t unused, uint8_t on);
void set_diffuse_accurate(int32_t unused, uint8_t on);
void set_expression_angle_invert(int32_t unused, uint8_t on);
void set_expression_bleed_invert(int32_t unused, uint8_t on);
void set_expression_color_invert(int32_t unused, uint8_t on);
void set_expression_depth_invert(int32_t unused, uint8_t on);
void set_expression_feature_size_invert(int32_t unused, uint8_t on);
void set_expression_flow_invert(int32_t unused, uint8_t on);
void set_expression_grain_invert(int32_t unused, uint8_t on);
void set_expression_jitter_invert(int32_t unused, uint8_t on);
void set_expression_opacity_invert(int32_t unused, uint8_t on);
void set_expression_resaturation_invert(int32_t unused, uint8_t on);
void set_expression_size_invert(int32_t unused, uint8_t on);
void set_expression_volume_invert(int32_t unused, uint8_t on);
void set_impasto_invert(int32_t unused, uint8_t on);
void set_impasto_negative_depth(int32_t unused, uint8_t on);
void set_nozzle_rank1_invert(int32_t unused, uint8_t on);
void set_nozzle_rank2_invert(int32_t unused, uint8_t on);
void set_nozzle_rank3_invert(int32_t unused, uint8_t on);
void set_oil_dirty_mode(int32_t unused, uint8_t on);
void set_brush_grain_random(int32_t unused, uint8_t on);
void set_clone_source_random(int32_t unused, uint8_t on);
void set_rake_soften_bristle_edge(int32_t unused, uint8_t on);
void set_rake_spread_bristles(int32_t unused, uint8_t on);
void set_two_dimensional_well(int32_t unused, uint8_t on); // enables Multi-Color Brush Loading with it
void set_multi_color_loading(int32_t unused, uint8_t on);
void set_subtractive_color(int32_t unused, uint8_t on);

// Flips the align-to-path option; element 411 shows it on only while it is on and a brush tool is current.
void toggle_align_to_path();

// Loading the shown values from the current variant when it is replaced as a whole: each becomes
// field x 65536 + 0.5, truncated.
void load_liquid_ink_values(); // smoothness, volumes, random size, bristle variation
void load_mouse_values();      // only for a variant that keeps its own mouse values
void load_oil_values();
void load_water_values();
void load_wet_fringe_value();    // redraws the document when it changed; loads only for watercolour methods
void load_well_values();         // resaturation, bleed, and the dryout as the logarithm of its distance
void load_spread_flow_values();  // spread, flow, min flow (not min spread)
void load_impasto_values();      // depth, smoothing, plow
void load_count_values();        // the 16-bit counts: clone randomness, bristle number, cubic intermediates
void load_feature_values();      // feature sizes; damping only for a variant that keeps its own
void load_plain_slider_values(); // angles, bristles, directions, grain, spacing, variability, opacity, rake,
                                 // boost
// The tool variant's shown grain and opacity.
void load_target_values(const BrushVariant& target);
// The shown value the slider of an element is bound to; 0 for an element without one.
int32_t brush_control_shown_value(int16_t element);
// The shown value a slider of the brush controls is bound to, by its palette command (length-prefixed);
// null for a command that is not a brush control slider's.
int32_t* brush_control_shown_value_for(const unsigned char* command);
