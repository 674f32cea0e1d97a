#include "Controls/element_binders.h"

#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "BrushControls/brush_control_element_procs.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_element_procs.h"
#include "Brushes/brush_method_menus.h"
#include "BrushLab/tracker_element_procs.h"
#include "Color/color_element_procs.h"
#include "Color/color_set_commands.h"
#include "ColorManagement/gradient_element_procs.h"
#include "Commands/named_command_dispatcher.h"
#include "Controls/color_selectors.h"
#include "Controls/command_names.h"
#include "Controls/selection_list.h"
#include "Controls/element_names.h"
#include "DocumentWindows/zoom_menu_procs.h"
#include "DocumentWindows/zoom_tool.h"
#include "EditOps/fill_with_procs.h"
#include "Effects/fill_selector_procs.h"
#include "Libraries/material_element_procs.h"
#include "Network/network_element_procs.h"
#include "Palettes/info_element_procs.h"
#include "Palettes/palette_obj.h"
#include "Pictures/floater_element_procs.h"
#include "Pictures/floater_list_buddy.h"
#include "PixelPasses/dab_preview_procs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_element_procs.h"
#include "Selections/selection_element_procs.h"
#include "Shapes/shape_color_procs.h"
#include "Strokes/autopaint_menu_procs.h"
#include "WetMedia/mixer_element_procs.h"

namespace {

template <typename Fn> struct binding {
    int16_t id;
    Fn fn;
};

// The ID of a length-prefixed name (at most 63 characters) through the name table.
template <typename Find> int16_t id_of(ConstStringPtr name, Find find) {
    if (!name) return -1;
    unsigned char buffer[64] = {};
    const uint8_t length = name[0] < 63 ? name[0] : 63;
    buffer[0] = length;
    std::memcpy(buffer + 1, name + 1, length);
    return find(pstring_to_cstring(buffer));
}

int16_t element_of(const palette_obj* widget) {
    return widget ? id_of(widget->element_name, find_element_id) : -1;
}

int16_t command_of(ConstStringPtr command) {
    return id_of(command, find_command_id);
}

template <typename Fn, size_t N> Fn look_up(const binding<Fn> (&table)[N], int16_t id) {
    if (id < 0) return nullptr;
    for (const binding<Fn>& b : table)
        if (b.id == id) return b.fn;
    return nullptr;
}

const binding<program_rect_draw_fn> kProgramRectDraws[] = {
    {4, draw_background_color_swatch},
    {23, draw_brush_dab_preview},
    {137, draw_current_color_swatch},
    {140, draw_current_gradient},
    {141, draw_linear_gradient},
    {144, draw_current_material_swatch},
    {145, draw_current_material_swatch},
    {149, draw_current_material_swatch},
    {182, draw_fill_with},
    {183, draw_flat_color_swatch},
    {222, draw_mask_color},
    {228, draw_mixer_swatch_1},
    {229, draw_mixer_swatch_2},
    {230, draw_mixer_swatch_3},
    {231, draw_mixer_swatch_4},
    {232, draw_mixer_swatch_5},
    {233, draw_mixer_swatch_6},
    {234, draw_mixer_swatch_7},
    {235, draw_mixer_swatch_8},
    {236, draw_mixer_swatch_9},
    {237, draw_mixer_swatch_10},
    {238, draw_mixer_swatch_11},
    {342, draw_variable_color_swatch},
};

const binding<quickdraw_rect_draw_fn> kQuickdrawDraws[] = {
    {98, draw_chat_square},
    {113, draw_color_set_list},
    {135, draw_current_brush},
    {136, draw_current_brush_look},
    {140, draw_current_gradient_preview},
    {142, draw_current_material},
    {144, draw_current_material},
    {145, draw_current_material},
    {147, draw_current_script},
    {149, draw_current_material},
    {193, draw_floater_list},
    {223, draw_mask_list},
    {244, draw_net_user_list},
    {302, draw_script_list},
    {368, draw_current_variant},
    {369, draw_current_variant_label},
    {370, draw_info_preview},
    {371, draw_info_docinfo},
    {372, draw_info_xy},
    {373, draw_info_wh},
    {374, draw_info_tl},
    {375, draw_info_br},
    {380, draw_fill_selector},
    {381, draw_brushes_palette_menu},
    {391, draw_current_selection},
    {394, draw_current_image},
};

const binding<quickdraw_rect_click_fn> kQuickdrawClicks[] = {
    {98, click_chat_square},
    {113, click_color_set_list},
    {135, click_current_brush},
    {136, click_current_brush_look},
    {140, click_current_gradient_preview},
    {142, click_current_material},
    {144, click_current_material},
    {145, click_current_material},
    {147, click_current_script},
    {149, click_current_material},
    {193, click_floater_list},
    {223, click_mask_list},
    {244, click_net_user_list},
    {302, click_script_list},
    {368, click_current_variant},
    {380, click_fill_selector},
    {381, click_brushes_palette_menu},
};

const binding<quickdraw_rect_resize_fn> kQuickdrawResizes[] = {{113, resize_color_set_list}};

const binding<masked_picture_click_fn> kMaskedClicks[] = {
    {107, click_hue_ring},
    {110, click_color_triangle},
    {204, click_gradient_angle_ring},
    {212, click_horizontal_hue_picker},
    {225, click_mixer_palette},
    {322, click_swap_colors},
    {361, click_wind_direction},
};
const binding<masked_picture_marker_fn> kMaskedMarkers[] = {
    {107, hue_ring_marker},
    {110, color_triangle_marker},
    {204, gradient_angle_ring_marker},
    {212, horizontal_hue_picker_marker},
};
const binding<masked_picture_paint_fn> kMaskedPaints[] = {
    {110, paint_color_triangle}, {225, paint_mixer_palette}, {361, paint_wind_direction}};

const binding<scroll_bar_click_fn> kScrollClicks[] = {
    {113, click_color_set_scroll},      {193, click_floater_list_scroll}, {223, click_mask_list_scroll},
    {244, click_net_user_list_scroll},  {260, click_palette_scroll},      {302, click_script_list_scroll},
    {390, click_selection_list_scroll}, {392, click_image_list_scroll},   {393, click_tracker_scroll},
};
const binding<scroll_state_fn> kScrollStates[] = {
    {113, color_set_scroll_state},     {193, floater_list_scroll_state}, {223, mask_list_scroll_state},
    {244, net_user_list_scroll_state}, {260, palette_scroll_state},      {302, script_list_scroll_state},
};

const binding<menu_setup_fn> kMenuSetups[] = {
    {55, build_method_popup},
    {86, build_submethod_popup},
    {186, setup_floater_composite_depth_menu},
    {187, setup_floater_composite_method_menu},
    {331, setup_text_font_menu},
    {363, setup_zoom_factor_menu},
    {419, setup_autopaint_stroke_menu},
    {429, setup_underpainting_style_menu},
    {430, setup_edge_effect_type_menu},
};

const binding<menu_choice_fn> kMenuChoices[] = {
    {186, choose_floater_composite_depth},
    {187, choose_floater_composite_method},
};

const binding<program_rect_click_fn> kProgramRectClicks[] = {
    {11, click_adjust_grain_origin},       {12, click_adjust_pattern_origin},
    {15, click_animate_gradient_square},   {202, click_mixer_swatch},
    {302, click_set_background_color},     {365, click_set_current_color},
    {417, click_set_mask_color},           {465, click_set_shape_fill_color},
    {466, click_set_shape_stroke_color},   {499, click_show_color_palette},
    {525, click_toggle_brush_dab_preview}, {559, click_toggle_hsv_rgb_square},
};
const binding<program_rect_double_click_fn> kProgramRectDoubleClicks[] = {
    {302, double_click_set_background_color}, {365, double_click_set_current_color}};

constexpr int16_t kMixerPalette = 225;
constexpr int16_t kMixerShadow = 227;

// The slider commands. Each has a value a slider is bound to, and a change procedure that runs the
// command with that value as a palette control would.
constexpr const char* kSliderCommands[] = {
    "Set Blue",
    "Set Boost",
    "Set Bristle Clumpiness",
    "Set Bristle Hair Scale",
    "Set Bristle Number",
    "Set Bristle Scale Size",
    "Set Bristle Thickness",
    "Set Brush Angle",
    "Set Brush Angle Range",
    "Set Brush Angle Squeeze",
    "Set Brush Angle Step",
    "Set Brush Bleed",
    "Set Brush Bristle Fraction",
    "Set Brush Bristle Random Size",
    "Set Brush Bristle Random Volume",
    "Set Brush Capillary Factor",
    "Set Brush Diffuse Direction Amount",
    "Set Brush Diffusion Amount",
    "Set Brush Dryout",
    "Set Brush Dry Rate",
    "Set Brush Evaporation Threshold",
    "Set Brush Grain",
    "Set Brush Grain Soak In",
    "Set Brush Min Feature Size",
    "Set Brush Min Volume",
    "Set Brush Opacity",
    "Set Brush Pickup",
    "Set Brush Random Size",
    "Set Brush Random Volume",
    "Set Brush Resaturation",
    "Set Brush Size",
    "Set Brush Size Plus Minus",
    "Set Brush Size Step",
    "Set Brush Smoothness",
    "Set Brush Volume",
    "Set Brush Wetness",
    "Set Bucket Color Feather",
    "Set Bucket Tolerance",
    "Set Clone Location Randomness",
    "Set Clone Time Randomness",
    "Set Color Variability Hue",
    "Set Color Variability Saturation",
    "Set Color Variability Value",
    "Set Dab Min Spacing",
    "Set Dab Placement Randomness",
    "Set Dab Spacing Size",
    "Set Damping",
    "Set Direction Angle",
    "Set Direction Bleed",
    "Set Direction Color",
    "Set Direction Depth",
    "Set Direction Feature",
    "Set Direction Flow",
    "Set Direction Grain",
    "Set Direction Jitter",
    "Set Direction Opacity",
    "Set Direction Rank",
    "Set Direction Resaturation",
    "Set Direction Size",
    "Set Direction Volume",
    "Set Feature Size",
    "Set Floater Feather",
    "Set Floater Opacity",
    "Set Flow",
    "Set Green",
    "Set Impasto Depth",
    "Set Impasto Smoothing",
    "Set Impasto Plow",
    "Set Min Flow",
    "Set Min Spread",
    "Set Mixer Brush Size",
    "Set Mouse Bearing",
    "Set Mouse Pressure",
    "Set Mouse Tilt",
    "Set Mouse Wheel",
    "Set N Cubic Intermediates",
    "Set Nozzle Scale",
    "Set Oil Load",
    "Set Oil Viscosity",
    "Set Oil Blend",
    "Set Oil Bristling",
    "Set Oil Clumpiness",
    "Set Oil Trail-off",
    "Set Oil Wetness",
    "Set Paper Scale",
    "Set Pattern Scale",
    "Set Rake Brush Scale",
    "Set Rake Contact Angle",
    "Set Rake Turn Amount",
    "Set Red",
    "Set Shape Stroke Width",
    "Set Spread",
    "Set Text Leading",
    "Set Text Point Size",
    "Set Text Tracking",
    "Set Wand Color Feather",
    "Set Wand Tolerance",
    "Set Weave H Scale",
    "Set Weave H Thickness",
    "Set Weave V Scale",
    "Set Weave V Thickness",
    "Set Wet Brush Diffusion",
    "Set Wet Brush Fringe",
    "Set Rotation Angle",
    "Perspective Grid Spacing",
    "Set Smart Blur",
    "AutoPaint Randomness",
    "AutoPaint Pressure",
    "AutoPaint Length",
    "AutoPaint Direction",
    "AutoPaint Size",
    "Set Edge Amount",
};
constexpr size_t kSliderCount = sizeof kSliderCommands / sizeof kSliderCommands[0];
static_assert(kSliderCount == 112);

// Stands for the slider's widget when its command runs: it holds the bound value.
class slider_value_holder : public palette_obj {
  public:
    slider_value_holder() : palette_obj(palette_kind_slider) {}
    bool HasValue32() const override { return true; }
    int32_t GetValue32() const override { return value; }
    int32_t value = 0;
};

slider_value_holder g_slider_values[kSliderCount];

template <size_t N> const unsigned char* slider_command_name() {
    static unsigned char name[64] = {};
    if (name[0] == 0) {
        const size_t length = std::strlen(kSliderCommands[N]);
        name[0] = uint8_t(length);
        std::memcpy(name + 1, kSliderCommands[N], length);
    }
    return name;
}

// The slider of the view's rotation angle shows the rotation element's value.
template <size_t N> bool is_rotation_slider() {
    return std::strcmp(kSliderCommands[N], "Set Rotation Angle") == 0;
}

// The setting a slider shows, where its owner keeps one: a brush control's shown value, an Auto-Painting,
// colour or Layers palette setting; null for the sliders that keep their value here (the rotation slider
// shows the rotation element's value).
int32_t* slider_setting_of(ConstStringPtr command) {
    if (int32_t* shown = brush_control_shown_value_for(command)) return shown;
    if (int32_t* shown = autopaint_slider_value_for(command)) return shown;
    if (int32_t* shown = color_slider_value_for(command)) return shown;
    return layer_slider_value_for(command);
}

template <size_t N> void change_slider_setting() {
    if (const int32_t* shown = slider_setting_of(slider_command_name<N>()))
        g_slider_values[N].value = *shown;
    else if (is_rotation_slider<N>())
        g_slider_values[N].value = rotation_element_value;
    dispatch_named_command(slider_command_name<N>(), &g_slider_values[N], 0, 0);
}

template <size_t N> custom_slider* attach_slider_setting(custom_slider* slider) {
    if (!slider) return slider;
    if (is_rotation_slider<N>()) return bind_rotation_element(slider);
    int32_t* shown = slider_setting_of(slider_command_name<N>());
    slider->value = shown ? shown : &g_slider_values[N].value;
    return slider;
}

template <size_t... I>
constexpr std::array<slider_change_fn, sizeof...(I)> change_table(std::index_sequence<I...>) {
    return {change_slider_setting<I>...};
}
template <size_t... I>
constexpr std::array<slider_attach_fn, sizeof...(I)> attach_table(std::index_sequence<I...>) {
    return {attach_slider_setting<I>...};
}
constexpr auto kSliderChanges = change_table(std::make_index_sequence<kSliderCount>());
constexpr auto kSliderAttaches = attach_table(std::make_index_sequence<kSliderCount>());

int slider_index(ConstStringPtr command) {
    if (!command) return -1;
    for (size_t i = 0; i < kSliderCount; ++i) {
        const size_t length = std::strlen(kSliderCommands[i]);
        if (command[0] == length && std::memcmp(command + 1, kSliderCommands[i], length) == 0) return int(i);
    }
    return -1;
}

} // namespace

program_rect_draw_fn program_rect_draw_proc(const palette_obj* widget) {
    return look_up(kProgramRectDraws, element_of(widget));
}
quickdraw_rect_draw_fn quickdraw_rect_draw_proc(const palette_obj* widget) {
    return look_up(kQuickdrawDraws, element_of(widget));
}
quickdraw_rect_click_fn quickdraw_rect_click_proc(const palette_obj* widget) {
    return look_up(kQuickdrawClicks, element_of(widget));
}
quickdraw_rect_resize_fn quickdraw_rect_resize_proc(const palette_obj* widget) {
    return look_up(kQuickdrawResizes, element_of(widget));
}
masked_picture_click_fn masked_picture_click_proc(const palette_obj* widget) {
    return look_up(kMaskedClicks, element_of(widget));
}
masked_picture_marker_fn masked_picture_marker_proc(const palette_obj* widget) {
    return look_up(kMaskedMarkers, element_of(widget));
}
masked_picture_paint_fn masked_picture_paint_proc(const palette_obj* widget) {
    return look_up(kMaskedPaints, element_of(widget));
}
scroll_bar_click_fn scroll_bar_click_proc(const palette_obj* widget) {
    return look_up(kScrollClicks, element_of(widget));
}
scroll_state_fn scroll_state_proc(const palette_obj* widget) {
    return look_up(kScrollStates, element_of(widget));
}
menu_setup_fn element_menu_setup_proc(int16_t id) {
    return look_up(kMenuSetups, id);
}
menu_setup_fn popup_menu_setup_proc(const palette_obj* widget) {
    return element_menu_setup_proc(element_of(widget));
}
menu_setup_fn picture_menu_setup_proc(const palette_obj* widget) {
    return element_menu_setup_proc(element_of(widget));
}
menu_choice_fn popup_menu_choice_proc(const palette_obj* widget) {
    return look_up(kMenuChoices, element_of(widget));
}
bool is_mixer_pad_element(const palette_obj* widget) {
    return element_of(widget) == kMixerPalette;
}

program_rect_click_fn program_rect_click_proc(ConstStringPtr command) {
    return look_up(kProgramRectClicks, command_of(command));
}
program_rect_double_click_fn program_rect_double_click_proc(ConstStringPtr command) {
    return look_up(kProgramRectDoubleClicks, command_of(command));
}

slider_change_fn slider_change_proc_for(ConstStringPtr command) {
    const int i = slider_index(command);
    return i < 0 ? nullptr : kSliderChanges[size_t(i)];
}
slider_attach_fn slider_attach_proc(ConstStringPtr command) {
    const int i = slider_index(command);
    return i < 0 ? nullptr : kSliderAttaches[size_t(i)];
}
int count_slider_commands() {
    return int(kSliderCount);
}

value_text_fn slider_value_text_proc(int16_t value_type) {
    switch (value_type) {
    case 1:
        return format_angle_degrees;
    case 2:
        return format_doubled_exponential;
    case 3:
        return format_slider_one_decimal;
    case 4:
        return format_slider_two_decimals;
    case 5:
        return format_slider_three_decimals;
    case 6:
        return format_whole_number;
    case 7:
        return format_slider_percent;
    case 8:
        return format_exponential_one_decimal;
    case 9:
        return format_exponential_two_decimals;
    case 10:
        return format_relative_percent;
    case 11:
        return format_slider_pixels;
    default:
        return nullptr;
    }
}

tool_double_click_fn tool_double_click_proc(ConstStringPtr tool_name) {
    if (!tool_name) return nullptr;
    unsigned char buffer[64] = {};
    const uint8_t length = tool_name[0] < 63 ? tool_name[0] : 63;
    buffer[0] = length;
    std::memcpy(buffer + 1, tool_name + 1, length);
    switch (find_tool_name_id(pstring_to_cstring(buffer))) {
    case 0:
        return tool_palette_double_click;
    case 1:
        return mixer_tool_double_click;
    default:
        return nullptr;
    }
}

CPalettedBuddy* create_element_buddy(palette_obj* widget) {
    switch (element_of(widget)) {
    case 193: {
        auto* buddy = new (std::nothrow) floater_list_buddy();
        if (buddy) buddy->list.SetVisibleHeight(int16_t(widget->frame.bottom - widget->frame.top));
        return buddy;
    }
    case 390: {
        auto* list = new (std::nothrow) CSelectionBuddy();
        if (list) {
            list->LoadViewMode();
            list->Reload();
        }
        return list;
    }
    // The colour selectors of the text, shape, bucket and grid widgets.
    case 384:
    case 385:
    case 388:
    case 389:
    case 395:
    case 396:
    case 399:
    case 400: {
        unsigned char name[64] = {};
        const uint8_t length = widget->element_name[0] < 63 ? widget->element_name[0] : 63;
        name[0] = length;
        std::memcpy(name + 1, widget->element_name + 1, length);
        return static_cast<CPalettedBuddy*>(new_color_selector_for_element(pstring_to_cstring(name)));
    }
    default:
        return nullptr;
    }
}

int16_t element_cursor_id(const palette_obj* widget) {
    if (widget && widget->kind == palette_kind_masked_24_bit && element_of(widget) == kMixerShadow)
        return mixer_current_cursor();
    return -1;
}
