/*
 * Brings the palettes' layer controls in line with the current layer of the current document. A
 * refresh first enables or disables the shared option controls, then either resets the settings
 * when there is no layer or picks by layer kind what to load. Loading goes through two stages: the
 * setters store a value as the palette's setting, and the set_element calls then show that setting
 * in the control. Text layers and the auto-painting controls are reached through two installed
 * procs, so this code needs no knowledge of either.
 */
#include "Pictures/layer_controls.h"

#include "Base/current_document.h"
#include "Color/underpainting.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Effects/stroke_services.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_mask_view.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/picture.h"
#include "Pictures/shape_property_bar.h"
#include "Selections/layer_position_fields.h"
#include "Shapes/shape_layer.h"

int32_t layer_feather_restore_value = 0;

namespace {

void (*g_text_layer_controls)(layer_header* layer) = nullptr;
void (*g_auto_paint_controls)() = nullptr;

constexpr int32_t kFullOpacity = 0x10000;

// The setters' results decide whether a control is rewritten, and what is shown is the stored
// setting rather than the argument. A caller that needs the control written regardless must do so
// itself, as the shape case does for depth.
void show_methods(int16_t method, int16_t depth) {
    if (set_method_setting(method))
        set_element_short_value(kElementFloaterCompositeMethod, layer_method_setting, true);
    if (set_depth_setting(depth))
        set_element_short_value(kElementFloaterCompositeDepth, layer_depth_setting, true);
}

// Neither the opacity control nor the mask view control is written here, only the values behind
// them. The caller has to write both afterwards.
void reset_settings() {
    set_method_setting(0);
    set_depth_setting(0);
    set_element_short_value(kElementFloaterCompositeMethod, 0, true);
    set_element_short_value(kElementFloaterCompositeDepth, 0, true);
    set_opacity_field(kFullOpacity);
    set_line_width_field(0);
    // Read before the field is overwritten, so it keeps the feather from before this load.
    layer_feather_restore_value = layer_feather_value;
    set_feather_field(0);
    layer_mask_view_state.on = 0;
    layer_mask_view_state.inverted = 0;
}

} // namespace

// A later call replaces the earlier proc, and null removes it; the caller tests for null before
// each use.
void set_text_layer_controls_proc(void (*proc)(layer_header* layer)) {
    g_text_layer_controls = proc;
}

void set_auto_paint_controls_proc(void (*proc)()) {
    g_auto_paint_controls = proc;
}

void update_layer_controls(bool refresh_list) {
    // The auto-painting controls follow every refresh, also one that a click in the Layers list holds off.
    if (g_auto_paint_controls != nullptr) g_auto_paint_controls();
    if (layer_list_busy) return;
    // A pending underpainting of a layer no longer current is kept on it.
    update_underpainting_controls();
    refresh_shape_property_bar(nullptr);
    canvas* c = current_canvas;
    picture* l = c != nullptr ? c->current_layer : nullptr;
    // Groups count as having options here, although their settings are only reset below.
    const bool options = l != nullptr && l->kind != picture_kind_text;
    for (int16_t e : {kElementPreserveTransparency, kElementPickUpUnderlyingColor,
                      kElementFloaterCompositeDepth, kElementFloaterCompositeMethod, kElementFloaterOpacity})
        enable_element(options, e, true);
    // This branch must return, since everything after it reads through the layer pointer.
    if (l == nullptr) {
        set_method_setting(0);
        set_depth_setting(0);
        set_opacity_field(kFullOpacity);
        set_line_width_field(0);
        layer_feather_restore_value = 0;
        set_feather_field(0);
        layer_mask_view_state = mask_view_state{};
        // The choice is asked for without arguments, so the mask view state has to be set first.
        set_element_short_value(kElementFloaterMaskViewMode, get_mask_view_choice(), true);
        set_element_short_value(kElementFloaterCompositeMethod, 0, true);
        set_element_short_value(kElementFloaterCompositeDepth, 0, true);
        set_element_value(kElementFloaterOpacity, layer_opacity_value, true);
        if (refresh_list) refresh_layers_palette();
        update_brush_caution();
        return;
    }
    set_element_state(kElementToggleFloaterLock, (l->flags & layer_flag_locked) != 0, true);
    switch (l->kind) {
    case picture_kind_pixel:
    case picture_kind_water_color:
    case picture_kind_liquid_ink:
    case picture_kind_plugin:
        show_methods(l->composite_method, l->depth_composite_method);
        set_opacity_field(opacity_field_value(l->opacity));
        set_element_value(kElementFloaterOpacity, layer_opacity_value, true);
        layer_feather_restore_value = layer_feather_value;
        set_feather_field(l->feather);
        // Plugin layers leave the mask view state as the previous refresh set it.
        if (l->kind != picture_kind_plugin) {
            layer_mask_view_state.on = 1;
            layer_mask_view_state.inverted = l->transparency_inverted;
        }
        // Must follow the enabling loop above, which has just switched this control on for these
        // kinds too.
        if (l->kind == picture_kind_water_color || l->kind == picture_kind_liquid_ink)
            enable_element(false, kElementPreserveTransparency, true);
        break;
    case picture_kind_text:
        if (g_text_layer_controls != nullptr) g_text_layer_controls(l);
        break;
    case picture_kind_group:
        reset_settings();
        set_element_value(kElementFloaterOpacity, kFullOpacity, true);
        break;
    case picture_kind_shape: {
        const shape_layer* s = as_shape(l);
        // The fill method sits in six bits of the layer's flags, giving 0 to 63: shifted flags of
        // 0x45 yield method 5.
        const auto method = static_cast<int16_t>((l->flags >> kShapeFillMethodShift) & 0x3F);
        set_shape_method_setting(method);
        show_methods(method, 0);
        set_depth_setting(0);
        set_element_short_value(kElementFloaterCompositeDepth, 0, true);
        set_opacity_field(opacity_field_value(s->fill_opacity));
        set_element_value(kElementFloaterOpacity, layer_opacity_value, true);
        set_line_width_field(s->stroke_width);
        layer_feather_restore_value = layer_feather_value;
        set_feather_field(0);
        layer_mask_view_state.on = 0;
        layer_mask_view_state.inverted = 0;
        break;
    }
    default:
        break;
    }
    set_element_short_value(kElementFloaterMaskViewMode, get_mask_view_choice(), true);
    // Without a list refresh, only the position fields are brought up to date.
    if (refresh_list)
        refresh_layers_palette();
    else
        update_layer_position_fields(false);
    update_brush_caution();
}

// The direct palette refresh is reached even while the list is busy, when update_layer_controls
// returns before its own.
void refresh_layer_ui_if_open() {
    if (!element_has_instance(kElementFloaterList)) return;
    refresh_layers_palette();
    update_layer_controls(true);
    set_element_state(kElementFloaterShowMarquee, floater_show_marquee != 0, true);
}
