// The general panel's choices that decide what kind of brush the variant is: the dab type, which enables
// the controls that apply to it across the palette, the paint source and the two tip menus.
#include <cstdint>
#include <initializer_list>

#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/dab_method.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_kinds.h"
#include "Controls/element_groups.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Effects/stroke_services.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kBrushSourceMenu = 167, kStrokeTypeMenu = 187, kDrawToMenu = 172;
constexpr int16_t kLastDabType = 23;
constexpr uint8_t kAngleSource = 3;  // the expression source Angle
constexpr int16_t kNotTheseTips = 6; // the index a tip menu shows when its tips do not apply
constexpr int16_t kFirstOilTip = 7;  // oil_profile of the first artists' oils tip
constexpr int16_t kDabTypeSlot = 57, kBrushSourceSlot = 107;

// Raised while set_dab_type runs: a failed build goes back to the previous type once, not again.
int16_t set_dab_type_depth = 0;

bool in(int32_t t, int32_t first, int32_t last) {
    return t >= first && t <= last;
}
bool computed(int32_t t) {
    return in(t, 0, 3);
}
// The bristle-style dabs, whose tips their bristles make.
bool tipped(int32_t t) {
    return in(t, 4, 7) || in(t, 13, 16) || in(t, 18, 21);
}
bool airbrush_like(int32_t t) {
    return in(t, 7, 11) || t == 17 || t == 22;
}
bool featured(int32_t t) {
    return in(t, 4, 8) || in(t, 13, 22);
}
bool angle_expressed(int32_t t) {
    return t == 0 || in(t, 3, 6) || in(t, 13, 15) || in(t, 18, 20) || t == 23;
}
bool liquid_ink(int32_t t) {
    return in(t, 13, 17);
}
bool watercolour(int32_t t) {
    return in(t, 18, 22);
}
bool palette_knife(int32_t t) {
    return t == 6 || t == 15 || t == 20;
}

void enable_items(int16_t menu, int16_t first, int16_t last, bool enabled) {
    MenuHandle m = get_menu_by_id(menu);
    if (!m) return;
    for (int16_t item = first; item <= last; ++item)
        enabled ? enable_menu_item(m, item) : disable_menu_item(m, item);
}

// The paint sources the media dabs take: the line airbrush colour and gradient only, the projection all
// but the pattern's opacity, the rendered dab every one; a source the dab cannot take becomes one it can.
void offer_brush_sources(int32_t t) {
    switch (t) {
    case dab_line_airbrush:
        enable_items(kBrushSourceMenu, 1, 2, true);
        enable_items(kBrushSourceMenu, 3, 6, false);
        if (current_variant.brush_source != 0 && current_variant.brush_source != 1) set_brush_source(0);
        break;
    case dab_projection:
        enable_items(kBrushSourceMenu, 1, 5, true);
        enable_items(kBrushSourceMenu, 6, 6, false);
        if (current_variant.brush_source == 5) set_brush_source(3);
        break;
    case dab_rendered:
        enable_items(kBrushSourceMenu, 1, 6, true);
        break;
    default:
        break;
    }
}

struct dependents {
    std::initializer_list<int16_t> elements;
    bool enabled;
};

// The controls that apply to the dab type, each group enabled or disabled together.
void enable_dab_dependents(int32_t t) {
    const BrushVariant& v = current_variant;
    const int16_t s = v.stroke_type;
    const bool grain = current_variant_uses_grain();
    const bool method2 = get_brush_method() == 2;
    const bool depth = (v.z_drawing_mask & z_mask_draw_depth) != 0;
    const bool jittered = !(t == 11 || t == 12 || t == 23);
    const bool resaturating = s != 3 && t != 10 && t != 23 && !method2;
    const dependents groups[] = {
        {{10, 11, 12, 13}, t == 0 || t == 3},
        {{14, 159, 160}, s != 3 && !method2 && t != 23},
        {{15}, t >= 4},
        {{16, 17, 18, 52, 56, 59, 77, 78, 83, 89, 179, 180}, liquid_ink(t)},
        {{24, 114, 242}, t != 23},
        {{29}, angle_expressed(t) && v.angle_animator == kAngleSource},
        {{31}, computed(t) && s != 3 && v.graduation_animator == kAngleSource},
        {{33}, featured(t) && v.feature_size_animator == kAngleSource},
        {{34}, airbrush_like(t) && v.flow_animator == kAngleSource},
        {{35}, grain && v.grain_animator == kAngleSource},
        {{36}, jittered && v.jitter_animator == kAngleSource},
        {{39}, resaturating && v.resat_animator == kAngleSource},
        {{41}, liquid_ink(t) && v.volume_animator == kAngleSource},
        {{44}, computed(t)},
        {{161, 162, 340}, computed(t) && s != 3},
        {{47, 165, 166}, featured(t)},
        {{48, 57, 58, 85, 167, 168}, airbrush_like(t)},
        {{49, 50, 169, 170}, grain},
        {{66, 67, 68, 69, 70, 71, 72, 73, 74, 412}, t == 23},
        {{79, 175, 176}, resaturating},
        {{81}, !palette_knife(t)},
        {{82}, t == 0 || t == 2 || t == 3},
        {{84}, in(t, 10, 12)},
        {{87}, t != 1 && !tipped(t)},
        {{153, 171, 172}, jittered},
        {{154, 155}, computed(t) || in(t, 13, 16)},
        {{157, 158}, angle_expressed(t)},
        {{163, 164, 215, 219}, depth},
        {{216, 218, 220, 221}, depth && t != 23},
        {{359, 360}, in(v.pen_type, 35, 37)},
    };
    for (const dependents& g : groups)
        for (int16_t e : g.elements)
            enable_element(g.enabled, e, false);
    enable_rake_elements(s == 2 && t < 4, false);
    enable_water_elements(v.wet != 0 || watercolour(t), false);
}

} // namespace

void update_impasto_draw_to_menu() {
    MenuHandle m = get_menu_by_id(kDrawToMenu);
    if (!m) return;
    const int32_t t = current_variant.dab_type;
    // The wet media paint no depth.
    const bool colour_only = liquid_ink(t) || watercolour(t) || (current_variant.wet && t < 4);
    enable_items(kDrawToMenu, 2, 3, !colour_only);
    if (!colour_only) return;
    set_element_short_value(kElementImpastoDrawTo, 0, false);
    set_impasto_draw_to(0);
}

void set_dab_type(int16_t dab_type) {
    // A choice outside the dab types (a numeric field can send any) would reach the dab builder.
    if (dab_type < 0 || dab_type > kLastDabType) return;
    ++set_dab_type_depth;
    const int32_t previous = current_variant.dab_type;
    current_variant.dab_type = dab_type;
    redraw_element(kElementBrushDabPreview, false);
    dab_cursor_valid = 0;
    set_element_short_value(kElementDabType, dab_type, false);
    // The dabs with their own bristles paint single strokes only.
    enable_items(kStrokeTypeMenu, 2, 4, computed(dab_type));
    enable_bristle_elements(dab_type == dab_static_bristle, false);
    offer_brush_sources(dab_type);
    enable_dab_dependents(dab_type);
    update_impasto_draw_to_menu();
    select_dab_method();
    refresh_method_elements();
    if (build_brush_if_needed() > 0) {
        // The engine could not build that dab: the previous type comes back, once, and nothing is recorded.
        if (set_dab_type_depth < 2) set_dab_type(static_cast<int16_t>(previous));
    } else {
        record_short_value(kDabTypeSlot, dab_type);
        update_brush_caution();
    }
    --set_dab_type_depth;
}

void set_brush_source(int16_t index) {
    current_variant.brush_source = index;
    set_element_short_value(kElementBrushSource, index, false);
    refresh_method_elements();
    record_short_value(kBrushSourceSlot, index);
    update_brush_caution();
}

int16_t brush_tip_index() {
    const int32_t t = current_variant.dab_type;
    if (t == dab_single_pixel || tipped(t)) return kNotTheseTips;
    if (t == dab_digital_oil_tool)
        return current_variant.oil_profile <= 6 ? static_cast<int16_t>(current_variant.oil_profile - 1)
                                                : kNotTheseTips;
    return static_cast<int16_t>(current_variant.profile - 1);
}

int16_t oil_brush_tip_index() {
    if (current_variant.dab_type == dab_digital_oil_tool &&
        current_variant.oil_profile >= uint32_t(kFirstOilTip))
        return static_cast<int16_t>(current_variant.oil_profile - kFirstOilTip);
    return kNotTheseTips;
}

namespace {
// A tip chosen on either menu: both menus show the variant's tips, the dab and its ghost are made again.
void tip_chosen() {
    redraw_element(kElementBrushDabPreview, false);
    dab_cursor_valid = 0;
    set_element_short_value(kElementBrushTip, brush_tip_index(), false);
    set_element_short_value(kElementArtistsOilsBrushTip, oil_brush_tip_index(), false);
    build_brush_if_needed();
}
} // namespace

void set_brush_tip(int16_t index) {
    current_variant.profile = current_variant.oil_profile = static_cast<uint32_t>(index + 1);
    tip_chosen();
}

void set_artists_oils_brush_tip(int16_t index) {
    current_variant.oil_profile = static_cast<uint32_t>(index + kFirstOilTip);
    tip_chosen();
}

void set_brush_profile(int16_t profile) {
    current_variant.profile = current_variant.oil_profile = static_cast<uint32_t>(profile);
    set_element_short_value(kElementBrushTip, brush_tip_index(), false);
}
