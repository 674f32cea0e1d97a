/*
 * Sends the current variant's settings to the palette elements and switches each group of them on
 * or off for the kind of brush in hand. The pass first syncs the kept control values and the
 * method, then condenses dab type, stroke type, method and flags into a set of conditions, and
 * walks the elements with those. Values mostly come from the brush controls' kept values by
 * element id; menus and boxes are read from the variant itself. A flag is up while the pass runs
 * and is put back to its former value at the end, so that passes can nest.
 */
#include "Brushes/brush_controls_refresh.h"

#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/panel_sync.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/dab_preview.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/parameter_values.h"
#include "Brushes/variant_kinds.h"
#include "Controls/element_ids.h"
#include "Controls/element_groups.h"
#include "Controls/ui_elements.h"
#include "Effects/stroke_services.h"
#include "Platform/Daubery/daubery.h"
#include "Shapes/brush_tool_kind.h"

namespace {

// The one brush method, as get_brush_method numbers it, that rules out bleed, resaturation and the
// well.
constexpr int16_t kPixelMethod = 2;

// Both ends count: in(t, 13, 17) holds for 13 and for 17.
bool in(int32_t t, int32_t low, int32_t high) {
    return t >= low && t <= high;
}

// Sends the enable state and keeps it as the pass's answer.
struct enabler {
    int16_t last = 0;
    // Goes through one object so that the last state sent is still known when the pass ends;
    // enable_element called directly would not count towards the answer.
    void operator()(int16_t id, bool enabled) {
        enable_element(enabled, id, false);
        last = enabled ? 1 : 0;
    }
};

// The value the brush controls keep for an element's slider.
void palette_value(int16_t id) {
    set_element_value(id, brush_control_shown_value(id), false);
}

void flag_state(int16_t id, uint32_t flags, uint32_t bit) {
    set_element_state(id, (flags & bit) != 0, false);
}

// An expression menu shows its expression less one.
void expression_value(int16_t id, uint8_t animator) {
    // Expressions are numbered from 1 and menu items from 0, so expression 1 (None) shows item 0
    // and expression 3 shows item 2.
    set_element_short_value(id, int16_t(animator) - 1, false);
}

} // namespace

uint8_t brush_controls_refreshing = 0;

// Reads the current variant and method afresh at each call and keeps nothing, so a caller has to
// ask again after changing either. The numeric ranges are dab types, whose names stand in
// kDabTypes in brush_definition.cpp; a new dab type needs a look at each range here.
BrushControlConditions brush_control_conditions() {
    const BrushVariant& v = current_variant;
    const int32_t t = v.dab_type;
    const int16_t s = v.stroke_type;
    const int16_t method = get_brush_method();
    BrushControlConditions c{};
    c.computed = in(t, 0, 3);
    c.circular_computed = t == dab_circular || t == dab_captured;
    c.bristle = variant_is_bristle_family(v);
    c.airbrush = variant_is_airbrush_family(v);
    c.liquid_ink = in(t, 13, 17);
    // Leaves out the computed types 0 to 3, types 9 to 12 and type 23.
    c.featured = in(t, 4, 8) || in(t, 13, 22);
    // Written as exclusions, so a dab type added after 23 would count as jittered unless it is
    // named here.
    c.jittered = t != 11 && t != 12 && t != 23;
    c.grain = current_variant_uses_grain();
    c.colour = s != stroke_image_hose && c.computed;
    c.angled = t == 0 || in(t, 3, 6) || in(t, 13, 15) || in(t, 18, 20) || t == 23;
    c.bleeding = s != stroke_image_hose && method != kPixelMethod && t != 23;
    // Differs from bleeding in dab type 10 alone, which can bleed but has no resaturation.
    c.resaturating = s != stroke_image_hose && t != 10 && t != 23 && method != kPixelMethod;
    c.well = c.computed && s != stroke_image_hose && method != kPixelMethod;
    c.depth = (v.z_drawing_mask & z_mask_draw_depth) != 0;
    // Either the variant's own wet setting or one of the water color dab types, 18 to 22, is
    // enough.
    c.wet = v.wet != 0 || in(t, 18, 22);
    return c;
}

int16_t refresh_brush_controls() {
    // Kept so that a refresh started inside another one does not take the flag down while the
    // outer pass still runs.
    const uint8_t was_refreshing = brush_controls_refreshing;
    brush_controls_refreshing = 1;
    sync_brush_controls();
    update_brush_caution();
    apply_variant_method();
    dab_cursor_valid = 0;

    // The conditions and the copies of dab type, stroke type and flags are taken after the calls
    // above, so whatever those change is already counted. The copies are not renewed further down:
    // a call that changed the variant in mid-pass would leave the rest of the pass on the old
    // values.
    const BrushVariant& v = current_variant;
    const BrushControlConditions c = brush_control_conditions();
    const int32_t t = v.dab_type;
    const int16_t s = v.stroke_type;
    const uint32_t b = v.behavior_flags;
    enabler enable;

    // Expressions and their invert boxes: (menu, invert, expression, invert bit, enabled).
    struct expression_row {
        int16_t menu, invert;
        uint8_t animator;
        uint32_t bit;
        bool enabled; // false with always set: no enable call
        bool always;
    };
    const expression_row expressions[] = {
        {kElementExpressionSize, kElementExpressionSizeInvert, v.radius_animator, behavior_size_invert, true,
         true},
        {kElementExpressionJitter, kElementExpressionJitterInvert, v.jitter_animator, behavior_jitter_invert,
         c.jittered, false},
        {kElementExpressionOpacity, kElementExpressionOpacityInvert, v.opacity_animator,
         behavior_opacity_invert, true, true},
        {kElementExpressionGrain, kElementExpressionGrainInvert, v.grain_animator, behavior_grain_invert,
         c.grain, false},
        {kElementExpressionColor, kElementExpressionColorInvert, v.graduation_animator, behavior_color_invert,
         c.colour, false},
        {kElementExpressionAngle, kElementExpressionAngleInvert, v.angle_animator, behavior_angle_invert,
         c.angled, false},
        {kElementExpressionResaturation, kElementExpressionResaturationInvert, v.resat_animator,
         behavior_resaturation_invert, c.resaturating, false},
        {kElementExpressionBleed, kElementExpressionBleedInvert, v.bleed_animator, behavior_bleed_invert,
         c.bleeding, false},
        {kElementExpressionFeatureSize, kElementExpressionFeatureSizeInvert, v.feature_size_animator,
         behavior_feature_size_invert, c.featured, false},
        {kElementExpressionFlow, kElementExpressionFlowInvert, v.flow_animator, behavior_flow_invert,
         c.airbrush, false},
        {kElementExpressionDepth, kElementExpressionDepthInvert, v.depth_animator, behavior_depth_invert,
         c.depth, false},
        {kElementExpressionVolume, kElementExpressionVolumeInvert, v.volume_animator, behavior_volume_invert,
         c.liquid_ink, false},
        {kElementNozzleRank1, kElementNozzleRank1Invert, v.rank1_animator, behavior_rank1_invert,
         s == stroke_image_hose, false},
        {kElementNozzleRank2, kElementNozzleRank2Invert, v.rank2_animator, behavior_rank2_invert,
         s == stroke_image_hose, false},
        {kElementNozzleRank3, kElementNozzleRank3Invert, v.rank3_animator, behavior_rank3_invert,
         s == stroke_image_hose, false},
    };
    // Value and invert box are sent even for a menu that ends up disabled, so it still shows the
    // variant's setting. Size and opacity apply to each kind of brush and get no enable call in
    // this loop.
    for (const expression_row& e : expressions) {
        expression_value(e.menu, e.animator);
        flag_state(e.invert, b, e.bit);
        if (!e.always) {
            enable(e.menu, e.enabled);
            enable(e.invert, e.enabled);
        }
    }

    // The direction sliders, enabled where their expression follows the direction (3).
    constexpr uint8_t kDirection = 3;
    // Two things must hold: the setting applies to this brush and its expression is 3. With dab
    // type 11 and a jitter expression of 3, the jitter slider stays off because jittered is false.
    // Size and opacity need the expression alone, and the one rank slider serves all three ranks,
    // so any rank following the direction turns it on.
    const struct {
        int16_t id;
        bool enabled;
    } directions[] = {
        {kElementDirectionOpacity, v.opacity_animator == kDirection},
        {kElementDirectionSize, v.radius_animator == kDirection},
        {kElementDirectionJitter, c.jittered && v.jitter_animator == kDirection},
        {kElementDirectionGrain, c.grain && v.grain_animator == kDirection},
        {kElementDirectionColor, c.colour && v.graduation_animator == kDirection},
        {kElementDirectionAngle, c.angled && v.angle_animator == kDirection},
        {kElementDirectionResaturation, c.resaturating && v.resat_animator == kDirection},
        {kElementDirectionBleed, c.bleeding && v.bleed_animator == kDirection},
        {kElementDirectionFeature, c.featured && v.feature_size_animator == kDirection},
        {kElementDirectionFlow, c.airbrush && v.flow_animator == kDirection},
        {kElementDirectionDepth, c.depth && v.depth_animator == kDirection},
        {kElementDirectionVolume, c.liquid_ink && v.volume_animator == kDirection},
        {kElementDirectionRank,
         s == stroke_image_hose && (v.rank1_animator == kDirection || v.rank2_animator == kDirection ||
                                    v.rank3_animator == kDirection)},
    };
    for (const auto& d : directions)
        enable(d.id, d.enabled);

    refresh_dab_preview(false);
    palette_value(kElementBristleNumber);
    enable(kElementBristleNumber, s == stroke_multi || s == stroke_rake);
    set_element_short_value(kElementDabType, int16_t(t), false);
    set_element_short_value(kElementBrushSource, v.brush_source, false);
    enable(kElementBrushSource, in(t, 10, 12));
    enable_bristle_elements(t == dab_static_bristle, false);
    enable(kElementBuiltBrush, false);

    set_element_value(kElementBrushSize, shown_size, false);
    set_element_value(kElementBrushSizePlusMinus, shown_min_radius_fraction, false);
    // Off for the three palette knife dab types (6, 15 and 20).
    enable(kElementBrushSizePlusMinus, t != 6 && t != 15 && t != 20);
    set_element_value(kElementBrushSizeStep, shown_size_step, false);
    enable(kElementBrushSizeStep, t != dab_single_pixel && c.computed && s != stroke_image_hose);
    for (int16_t id : {int16_t(10), int16_t(11), int16_t(13), int16_t(12)}) {
        palette_value(id);
        enable(id, c.circular_computed);
    }
    set_element_short_value(kElementBrushTip, brush_tip_index(), false);
    enable(kElementBrushTip, t != dab_single_pixel && !c.bristle);
    set_element_short_value(kElementArtistsOilsBrushTip, oil_brush_tip_index(), false);
    enable(kElementArtistsOilsBrushTip, t == dab_digital_oil_tool);
    for (int16_t id : {int16_t(155), int16_t(154)}) {
        palette_value(id);
        // Liquid ink types 13 to 16 take part here, but 17, the liquid ink airbrush, does not.
        enable(id, c.computed || in(t, 13, 16));
    }
    set_element_short_value(kElementStrokeType, s, false);
    set_element_state(kElementContinuousTimeDeposition, v.continuous_time_deposition != 0, false);
    enable(kElementContinuousTimeDeposition, t != dab_digital_oil_tool);
    for (int16_t id : {int16_t(9), int16_t(5), int16_t(6), int16_t(8)})
        palette_value(id);
    palette_value(kElementDabLocationRandomness);
    enable(kElementDabLocationRandomness, c.jittered);
    palette_value(kElementCloneLocationRandomness);
    palette_value(kElementCloneHowOftenRandomness);
    flag_state(kElementBrushGrainRandom, b, behavior_random_grain_lookup);
    enable(kElementBrushGrainRandom, c.grain);
    flag_state(kElementCloneSourceRandom, b, behavior_random_clone_lookup);
    palette_value(kElementBrushResaturation);
    enable(kElementBrushResaturation, c.resaturating);
    palette_value(kElementBrushBleed);
    enable(kElementBrushBleed, c.bleeding);
    palette_value(kElementBrushDryout);
    enable(kElementBrushDryout, c.well);
    flag_state(kElementMultiColorBrushLoading, b, behavior_multi_color_brush);
    flag_state(kElementTwoDimensionalWell, b, behavior_two_dimensional_well);
    enable(kElementTwoDimensionalWell, c.well);
    // Keep this ahead of the use_pixel_well test: the multi-color box is decided only once the
    // engine has the current variant.
    hand_variant_to_engine();
    enable(kElementMultiColorBrushLoading, c.well && use_pixel_well());

    // The water sliders are refreshed only for a wet brush. For a dry one they keep what they last
    // showed, and enable_water_elements below switches them off.
    if (c.wet) {
        for (int16_t id : {int16_t(90), int16_t(76), int16_t(45), int16_t(46), int16_t(28), int16_t(20),
                           int16_t(51), int16_t(27)})
            palette_value(id);
        set_element_state(kElementDiffuseAccurate, v.diffuse_accurate != 0, false);
        set_element_state(kElementDelayedDiffuse, v.delayed_diffuse != 0, false);
        redraw_element(kElementWindDirection, false);
    }
    enable_water_elements(c.wet, false);
    palette_value(kElementBristleNumber);
    for (int16_t id : {int16_t(297), int16_t(296), int16_t(300)})
        palette_value(id);
    set_element_state(kElementRakeSpreadBristles, v.pressure_radius != 0, false);
    flag_state(kElementRakeSoftenBristleEdge, b, behavior_full_edge);
    // A rake stroke alone is not enough: with a dab type above 3 the rake elements stay off.
    enable_rake_elements(s == stroke_rake && c.computed, false);
    set_element_value(kElementBrushOpacity, displayed_brush_opacity(), false);
    set_element_value(kElementBrushGrain, displayed_brush_grain(), false);
    enable(kElementBrushGrain, c.grain);
    set_element_state(kElementUseCloneColor, v.clone_sample != 0, false);
    for (int16_t id : {int16_t(150), int16_t(151), int16_t(152)})
        palette_value(id);
    // The variability type's menu and its hue, saturation and value sliders, shown without recording.
    set_element_short_value(kElementColorVariabilityType, v.color_variability_type, false);
    // The three sliders have a meaning for types 0 (HSV) and 1 (RGB) only. For types 2 and 3, or
    // an image hose, they are disabled and keep the names they had, since the renaming below is
    // skipped.
    const bool variability_ranges =
        (v.color_variability_type == 0 || v.color_variability_type == 1) && s != stroke_image_hose;
    for (int16_t id = 150; id <= 152; ++id)
        enable(id, variability_ranges);
    if (variability_ranges) name_color_variability_sliders(v.color_variability_type);
    enable(kElementColorVariabilityType, s != stroke_image_hose);
    // The color elements follow the clone color only while a brush tool is current. The Use Clone
    // Color box above shows the variant's setting whatever the tool, so the two boxes can differ.
    const bool clone_colour = v.clone_sample != 0 && is_brush_tool_current();
    enable(kElementCurrentColor, !clone_colour);
    enable(kElementBackgroundColor, !clone_colour);
    set_element_state(kElementToggleUseCloneColor, clone_colour, false);
    for (int16_t id : {int16_t(85), int16_t(58), int16_t(48), int16_t(57)}) {
        palette_value(id);
        enable(id, c.airbrush);
    }
    for (int16_t id : {int16_t(62), int16_t(63), int16_t(61), int16_t(64)})
        palette_value(id);
    palette_value(kElementFeatureSize);
    enable(kElementFeatureSize, c.featured);
    for (int16_t id : {int16_t(24), int16_t(242)}) {
        palette_value(id);
        enable(id, t != dab_digital_oil_tool);
    }
    for (int16_t id = 29; id <= 41; ++id)
        palette_value(id);
    set_element_short_value(kElementImpastoDrawTo, impasto_draw_to_index(), false);
    set_element_short_value(kElementImpastoDepthMethod, impasto_depth_method_index(), false);
    // The digital oil tool has no choice of depth method, inversion or the 220 and 221 sliders,
    // but its depth amount and negative depth below stay available while it draws depth.
    enable(kElementImpastoDepthMethod, c.depth && t != dab_digital_oil_tool);
    set_element_state(kElementImpastoInvert, (v.z_drawing_mask & z_mask_invert) != 0, false);
    enable(kElementImpastoInvert, c.depth && t != dab_digital_oil_tool);
    set_element_state(kElementImpastoNegativeDepth, (v.z_drawing_mask & z_mask_subtract) != 0, false);
    enable(kElementImpastoNegativeDepth, c.depth);
    palette_value(kElementImpastoDepth);
    enable(kElementImpastoDepth, c.depth);
    for (int16_t id : {int16_t(220), int16_t(221)}) {
        palette_value(id);
        enable(id, c.depth && t != dab_digital_oil_tool);
    }
    for (int16_t id : {int16_t(83), int16_t(89), int16_t(59), int16_t(56), int16_t(78), int16_t(77),
                       int16_t(16), int16_t(18), int16_t(17)}) {
        palette_value(id);
        enable(id, c.liquid_ink);
    }
    set_element_short_value(kElementBrushLiquidInkType, liquid_ink_type_index(), false);
    enable(kElementBrushLiquidInkType, c.liquid_ink);
    for (int16_t id : {int16_t(359), int16_t(360)}) {
        palette_value(id);
        // Goes by the stored pen type, not the dab type: 35 to 37 are the last three named methods
        // in kPenTypes.
        enable(id, in(v.pen_type, 35, 37));
    }
    for (int16_t id = 66; id <= 72; ++id) {
        palette_value(id);
        enable(id, t == dab_digital_oil_tool);
    }
    set_element_state(kElementDigitalOilDirtyMode, v.oil_dirty_mode != 0, false);
    set_element_state(kElementSubtractiveColor, v.oil_subtractive != 0, false);
    enable(kElementDigitalOilDirtyMode, t == dab_digital_oil_tool);
    enable(kElementSubtractiveColor, t == dab_digital_oil_tool);
    palette_value(kElementBrushBoost);
    enable(kElementBrushBoost, t > 3);

    brush_controls_refreshing = was_refreshing;
    // The boost slider is the last one sent, so the answer is 1 for dab types above 3 and 0
    // otherwise. An enable call added after it would change what callers get.
    return enable.last;
}
