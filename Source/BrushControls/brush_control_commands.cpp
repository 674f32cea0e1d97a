#include "BrushControls/brush_control_commands.h"

#include <array>
#include <cstdio>
#include <utility>

#include "AppShell/fixed_exp_log.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_variant.h"
#include "Controls/ui_elements.h"
#include "Scripts/param_descriptions.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

namespace {

constexpr int32_t kOne = 0x10000;

enum class Describe : int16_t { long_range, choice, short_range, short_value };

struct control_entry {
    brush_control_command command;
    Describe describe;
    int16_t label;
    int32_t min, max;         // long range, or the number of choices in max
    int16_t display;          // display code of a long range
    void (*execute)(int32_t); // plays the value; records and shows it
    // Played into a selection, a size follows the playback's horizontal scale: the value itself (1) or
    // the radius its logarithm stands for (2).
    int8_t playback_scale = 0;
};

int32_t shown_of_field(float field) {
    return static_cast<int32_t>(static_cast<double>(field) * 65536.0 + 0.5);
}

// Plain sliders: the setter, then the value recorded again.
template <void (*Setter)(int32_t), uint16_t Slot> void play_slider(int32_t v) {
    Setter(v);
    record_long_value(Slot, v);
}

void play_opacity(int32_t v) {
    set_brush_opacity(v, 0);
    record_long_value(2, displayed_brush_opacity());
}
void play_grain(int32_t v) {
    set_brush_grain(v, 0);
    record_long_value(1, displayed_brush_grain());
}
void play_max_size(int32_t v) {
    set_brush_size(v, 0);
    record_long_value(105, shown_of_field(current_variant.radius));
}
void play_size_step(int32_t v) {
    set_size_step(v);
    record_long_value(27, shown_size_step);
}
// The size range's centre; recorded again as the radius's logarithm less the half-range it now has.
void play_size_center(int32_t v) {
    set_size_center(v);
    record_long_value(25, shown_size - fixed_log(shown_of_field(current_variant.min_radius_fraction)));
}
void play_size_half_range(int32_t v) {
    set_size_half_range(v);
    record_long_value(26, v);
}
void play_min_spread(int32_t v) {
    set_min_spread(v);
    record_long_value(96, v);
}

// The draw-to word is taken whole; the menu shows colour and depth (2), depth (1) or colour (0).
void play_impasto_draw_to(int32_t v) {
    const int16_t word = static_cast<int16_t>(v);
    current_variant.z_drawing_mask = word;
    const bool both =
        (word & (z_mask_draw_color | z_mask_draw_depth)) == (z_mask_draw_color | z_mask_draw_depth);
    set_element_short_value(217, both ? 2 : (word & z_mask_draw_depth ? 1 : 0), true);
    record_short_value(119, word);
}
void play_impasto_depth_method(int32_t v) {
    current_variant.z_drawing_type = static_cast<int16_t>(v);
    set_element_short_value(216, static_cast<int16_t>(v - 1), true);
    record_short_value(120, static_cast<int16_t>(v));
}
void play_impasto_invert(int32_t v) {
    set_impasto_invert(0, v != 0);
}
void play_impasto_negative_depth(int32_t v) {
    set_impasto_negative_depth(0, v != 0);
}

// The general panel's menus; their setters record the value themselves.
constexpr int16_t kDabTypes = 24;
constexpr int16_t kBrushSources = 6;
void play_dab_type(int32_t v) {
    set_dab_type(static_cast<int16_t>(v));
    set_element_short_value(156, static_cast<int16_t>(current_variant.dab_type), true);
}
void play_brush_source(int32_t v) {
    set_brush_source(static_cast<int16_t>(v));
    set_element_short_value(84, static_cast<int16_t>(v), true);
}
void play_stroke_type(int32_t v) {
    set_stroke_type(static_cast<int16_t>(v));
}
// Played, the tip takes the value as it is (the palette's menu index is one less).
void play_brush_tip(int32_t v) {
    set_brush_tip(static_cast<int16_t>(v - 1));
    record_short_value(32, static_cast<int16_t>(v));
}

// Labels of string list 24 that name the impasto menus' own choices, each followed by its items.
constexpr int16_t kDrawToLabel = 251;
constexpr int16_t kDepthMethodLabel = 255;

const control_entry kControls[] = {
    // The describe steps of the dab type and the paint source offer every value the command takes.
    {{"dab_type", 57, false, kUnitPlain, 156}, Describe::choice, 45, 0, kDabTypes, 0, play_dab_type},
    {{"brush_source", 107, false, kUnitPlain, 84},
     Describe::choice,
     45,
     0,
     kBrushSources,
     0,
     play_brush_source},
    {{"stroke_type", 58, false, kUnitPlain, 321}, Describe::choice, 41, 0, 4, 0, play_stroke_type},
    {{"brush_tip", 32, false, kUnitPlain, 87}, Describe::short_range, 50, 0, 5, 0, play_brush_tip},
    {{"concentration_slider", 2, true, kUnitPercent, 75}, Describe::long_range, 40, 0, kOne, 0, play_opacity},
    {{"penetration_slider", 1, true, kUnitPercent, 49}, Describe::long_range, 39, 0, kOne, 0, play_grain},
    {{"size_slider", 25, true, kUnitReal, 80}, Describe::long_range, 51, 0, 433853, 6, play_size_center, 2},
    {{"plus_or_minus_size_slider", 26, true, kUnitReal, 80},
     Describe::long_range,
     52,
     0,
     kOne,
     7,
     play_size_half_range},
    {{"max_size_slider", 105, true, kUnitReal, 80}, Describe::long_range, 51, 0, 433853, 6, play_max_size, 1},
    {{"min_radius_fraction_slider", 106, true, kUnitReal, 81},
     Describe::long_range,
     52,
     0,
     kOne,
     0,
     play_slider<set_min_radius_fraction, 106>},
    {{"percent_of_size_slider", 27, true, kUnitReal, 82},
     Describe::long_range,
     53,
     66191,
     2 * kOne,
     8,
     play_size_step},
    {{"spread_slider", 95, true, kUnitDegrees, 85},
     Describe::long_range,
     27,
     0,
     kOne,
     5,
     play_slider<set_spread, 95>},
    {{"min_spread_slider", 96, true, kUnitPercent, 58},
     Describe::long_range,
     27,
     0,
     kOne,
     0,
     play_min_spread},
    {{"flow_slider", 97, true, kUnitReal, 48},
     Describe::long_range,
     27,
     kOne,
     1200 * kOne,
     1,
     play_slider<set_flow, 97>},
    {{"min_flow_slider", 98, true, kUnitPercent, 57},
     Describe::long_range,
     27,
     0,
     kOne,
     0,
     play_slider<set_min_flow, 98>},
    {{"impasto_depth_slider", 112, true, kUnitPercent, 215},
     Describe::long_range,
     23,
     0,
     3 * kOne,
     0,
     play_slider<set_impasto_depth, 112>},
    {{"impasto_smoothing_slider", 113, true, kUnitPercent, 220},
     Describe::long_range,
     23,
     0,
     kOne,
     0,
     play_slider<set_impasto_smoothing, 113>},
    {{"impasto_plow_slider", 123, true, kUnitPercent, 221},
     Describe::long_range,
     23,
     0,
     kOne,
     0,
     play_slider<set_impasto_plow, 123>},
    // The draw-to word holds bits 0 (colour) and 1 (depth): four values.
    {{"impasto_draw_to", 119, false, kUnitPlain, 217},
     Describe::choice,
     kDrawToLabel,
     0,
     4,
     0,
     play_impasto_draw_to},
    {{"impasto_depth_method", 120, false, kUnitPlain, 216},
     Describe::choice,
     kDepthMethodLabel,
     0,
     4,
     0,
     play_impasto_depth_method},
    {{"impasto_invert", 121, false, kUnitChecked, 218},
     Describe::short_value,
     12,
     0,
     0,
     0,
     play_impasto_invert},
    {{"impasto_negative_depth", 122, false, kUnitChecked, 219},
     Describe::short_value,
     12,
     0,
     0,
     0,
     play_impasto_negative_depth},
};
constexpr size_t kControlCount = sizeof kControls / sizeof kControls[0];

template <size_t I>
bool control_handler(int16_t mode, script_session* session, script_token*, void* context, int32_t) {
    const control_entry& c = kControls[I];
    const brush_control_command& k = c.command;
    switch (mode) {
    case script_mode_register:
        register_script_name(k.name, control_handler<I>);
        register_script_value(int16_t(k.slot), control_handler<I>, k.is_long);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        if (!cursor) return true;
        char* at = *cursor; // each line compiles on its own
        if (k.is_long) return compile_long_value(session, &at, k.slot, k.unit);
        if (k.unit == kUnitChecked) return compile_checkbox_value(session, &at, k.slot);
        return compile_short_value(session, &at, k.slot);
    }
    case script_mode_print:
    case script_mode_execute:
    case script_mode_describe:
        break;
    default:
        return true;
    }
    if (!session) return false;
    const int32_t position = session_get_position(session);
    if (mode == script_mode_describe) {
        switch (c.describe) {
        case Describe::long_range:
            describe_long_range_param(c.label, position, c.min, c.max, kOne / 100, c.display);
            break;
        case Describe::choice:
            describe_choice_param(c.label, position, int16_t(c.max));
            break;
        case Describe::short_range:
            describe_short_range_param(c.label, position, int16_t(c.min), int16_t(c.max));
            break;
        case Describe::short_value:
            describe_short_param(c.label, position);
            break;
        }
    }
    int32_t value = 0;
    if (k.is_long) {
        if (session_get_bytes(session, &value, 4, script_data_fixed) != session_read_ok) return false;
    } else {
        int16_t v16 = 0;
        if (session_get_bytes(session, &v16, 2, script_data_short) != session_read_ok) return false;
        value = v16;
    }
    if (mode == script_mode_print) {
        if (k.is_long)
            print_fixed_value_line(k.name, value, k.unit);
        else if (k.unit == kUnitChecked)
            print_checkbox_line(k.name, int16_t(value));
        else
            print_short_line(k.name, int16_t(value));
    } else if (mode == script_mode_execute) {
        const auto* node = static_cast<const playback_node*>(context);
        if (node && node->map_to_selection) {
            if (c.playback_scale == 1) value = fixed_mul(value, node->scale_h);
            if (c.playback_scale == 2) value = fixed_log(fixed_mul(fixed_exp(value), node->scale_h));
        }
        c.execute(value);
    }
    return true;
}

template <size_t... I> constexpr auto make_handlers(std::index_sequence<I...>) {
    return std::array<script_command_handler, sizeof...(I)>{control_handler<I>...};
}
constexpr auto kHandlers = make_handlers(std::make_index_sequence<kControlCount>());

constexpr auto make_commands() {
    std::array<brush_control_command, kControlCount> out{};
    for (size_t i = 0; i < kControlCount; ++i)
        out[i] = kControls[i].command;
    return out;
}
constexpr auto kCommands = make_commands();

} // namespace

std::span<const brush_control_command> brush_control_commands() {
    return kCommands;
}

std::span<const script_command_handler> brush_control_command_handlers() {
    return kHandlers;
}
