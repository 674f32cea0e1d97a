#include "Commands/command_conditions.h"

#include "AppShell/preferences.h"
#include "AppShell/reselect.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_source_use.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_options.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/shape_conversion.h"
#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_operations.h"
#include "Libraries/weave_state.h"
#include "Network/network_session.h"
#include "Network/session_flags.h"
#include "Palettes/info_palette_modes.h"
#include "Palettes/palette_toggles.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_state_queries.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "PlugIns/plugin_layer.h"
#include "Scripts/script_list_view.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_entry.h"
#include "Selections/clipboard_sync.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_services.h"
#include "Shapes/shape_command_tests.h"
#include "Shapes/shape_marquee.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_target.h"
#include "WetMedia/plugin_layer_tests.h"

namespace {

// The selection facts and the summary of the selected layers, gathered afresh for each question.
struct selection_facts {
    bool selection = false;
    bool rectangular = false;
    bool current_layer = false;
    int16_t n_sel = 0, n_pix = 0, n_grp = 0, n_shp = 0, n_txt = 0;
    bool all_shapes = false, all_pixels = false, all_plugins = false;
    bool any_shape = false, any_plugin = false, unlocked = false, open_group = false;

    bool several() const { return n_pix + n_grp + n_shp + n_txt > 1 || n_sel > 1; }
    bool one_pixel_layer() const { return n_pix == 1 && n_grp == 0 && n_shp == 0 && !any_plugin; }
};

selection_facts gather(canvas* c) {
    selection_facts f;
    uint8_t rectangular = 0;
    f.selection = canvas_has_selection(c, &rectangular);
    f.rectangular = rectangular != 0;
    f.current_layer = canvas_has_current_layer(c);
    if (!f.current_layer) return f;
    selected_layers_info info{};
    get_selected_layers_info(&info);
    f.n_sel = info.total;
    f.n_pix = info.pixel_layers;
    f.n_grp = info.groups;
    f.n_shp = info.shapes;
    f.n_txt = info.text_layers;
    f.all_shapes = info.all_groups_shapes_only;
    f.all_pixels = info.all_groups_pixels_only;
    f.all_plugins = info.all_groups_plugins_only;
    f.any_shape = info.has_shapes;
    f.any_plugin = info.has_plugins;
    f.unlocked = info.none_locked;
    f.open_group = info.open_group != nullptr;
    return f;
}

bool list_empty(const list_node& head) {
    return head.next == nullptr || head.next == &head;
}

int16_t yes(bool b) {
    return b ? 1 : 0;
}

picture* current_layer() {
    return current_canvas ? current_canvas->current_layer : nullptr;
}

bool has_mask_channels(const canvas* c) {
    return !list_empty(c->masks);
}

const channel_entry* current_channel(const canvas* c) {
    return static_cast<const channel_entry*>(c->current_channel);
}

bool made_with_margins(const picture* layer) {
    // A layer made with margins keeps the record of its transform; its mode is the transform state.
    return layer->transform_record != nullptr && layer->transform_state > 0;
}

// Window n of the palette list: 2 when there is no such palette, else whether it is shown.
int16_t palette_shown(int16_t window) {
    const int16_t state = palette_window_shown_state(window);
    return state < 0 ? kNoVerdict : state;
}

int16_t palette_mode_bits() {
    return static_cast<int16_t>(general_prefs.u8(prefs_offset::options) & kPrefsPaletteModeMask);
}

bool session_idle_state() {
    return !in_network_session();
}

// The newest undo step can be faded: a pixel change of the current picture that nothing holds.
int16_t fade_test() {
    canvas* c = current_canvas;
    if (!c || list_empty(c->undo_list)) return kNoVerdict;
    const auto* step = reinterpret_cast<const undo_record*>(c->undo_list.next);
    if (step->kind != undo_kind_pixels || step->busy) return 0;
    const picture* layer = c->current_layer;
    if (layer && layer->kind == picture_kind_plugin) return 0;
    const picture* target = step->target ? step->target : c;
    if (step->rows == 0 && step->columns == 0) return 1;
    return yes(step->rows == target->height && step->columns == target->width);
}

int16_t selection_limits_frisket(bool answer_when_frisket) {
    canvas* c = current_canvas;
    if (!c) return kNoVerdict;
    if (c->selection_active || c->drawing_limited)
        return yes(has_selected_friskets(c) == answer_when_frisket);
    return answer_when_frisket ? 0 : 1;
}

} // namespace

int16_t command_condition(int16_t group) {
    canvas* c = current_canvas;
    picture* layer = current_layer();
    switch (group) {
    case 0:
        if (g_app.fpu_flag) return 1;
        return yes(!session_idle_state() && session_shared);
    case 1:
        return 0;
    case 2:
        return yes(c != nullptr);
    case 3:
        return yes(!current_layer_locked());
    case 4: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(f.unlocked) : kNoVerdict;
    }
    case 5: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(canvas_fully_unlocked()) : kNoVerdict;
    }
    case 6:
        return c ? yes(c->thumbnails_dirty) : 0;
    case 7:
        return c ? yes(c->frame_stack != nullptr) : kNoVerdict;
    case 8:
        return c ? yes(c->wrap_on) : 0;
    case 9:
        return c ? yes(c->has_file) : 0;
    case 10:
        return c ? yes(c->impasto_shown) : 0;
    case 11:
        return clone_source_usable(nullptr) ? yes(tracing_paper_on) : 0;
    case 12:
        return yes(session_joined);
    case 13:
        return yes(!session_idle_state());
    case 14:
        return session_idle_state() ? 0 : yes(!can_edit_in_session());
    case 15:
        return session_idle_state() ? 0 : yes(can_edit_in_session());
    case 16:
        return yes(gather(c).selection);
    case 17:
        return yes(gather(c).several());
    case 18: {
        const selection_facts f = gather(c);
        return f.selection ? yes(f.rectangular) : kNoVerdict;
    }
    case 19:
        return c ? yes(c->marquee_visible) : 0;
    case 20:
        return selection_limits_frisket(true);
    case 21: {
        const selection_facts f = gather(c);
        return f.selection ? yes(!f.rectangular) : kNoVerdict;
    }
    case 22:
        return c ? yes(reselect_possible()) : kNoVerdict;
    case 23: {
        const selection_facts f = gather(c);
        if (!f.selection) return 0;
        if (!f.current_layer) return 1;
        return yes(f.one_pixel_layer());
    }
    case 24:
        return c ? yes(has_mask_channels(c)) : kNoVerdict;
    case 25:
    case 26:
    case 171: {
        const channel_entry* channel = c ? current_channel(c) : nullptr;
        if (!channel) return kNoVerdict;
        if (group == 25) return yes(channel->kind >= 1 && channel->kind <= 4);
        if (group == 26) return yes(channel->kind == 1);
        return yes(channel->kind == 4);
    }
    case 27: {
        const selection_facts f = gather(c);
        return yes(f.selection || f.current_layer);
    }
    case 28: {
        const selection_facts f = gather(c);
        if (f.selection) return 0;
        if (!f.current_layer) return kNoVerdict;
        return yes(f.one_pixel_layer());
    }
    case 29: {
        const selection_facts f = gather(c);
        if (!f.current_layer || layer->kind != picture_kind_pixel) return 0;
        const picture* parent = find_layer_parent(c, layer);
        return yes(parent && parent != c && parent->kind == picture_kind_pixel);
    }
    case 30: {
        const selection_facts f = gather(c);
        if (!f.current_layer || layer->kind != picture_kind_pixel) return 0;
        return yes(!list_empty(layer->children));
    }
    case 31:
        return c ? yes(!list_empty(c->children)) : kNoVerdict;
    case 32:
        return yes(gather(c).current_layer);
    case 33: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(f.n_grp > 0) : kNoVerdict;
    }
    case 34: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(f.all_shapes || f.all_pixels || f.all_plugins) : kNoVerdict;
    }
    case 35:
        return kNoVerdict;
    case 36: {
        const selection_facts f = gather(c);
        if (!f.current_layer) return 0;
        const plugin_layer* plugin = as_plugin_layer(layer);
        return yes(!(plugin && (plugin->plugin_flags & 8)));
    }
    case 37: {
        const selection_facts f = gather(c);
        if (!f.current_layer) return 0;
        return yes(layer->kind == picture_kind_pixel && made_with_margins(layer));
    }
    case 38: {
        const selection_facts f = gather(c);
        if (!c || !f.current_layer) return kNoVerdict;
        return yes(layer->kind == picture_kind_plugin);
    }
    case 39:
        if (!c) return kNoVerdict;
        return yes(layer && layer->kind == picture_kind_text);
    case 40: {
        const selection_facts f = gather(c);
        if (!c) return kNoVerdict;
        if (!f.current_layer) return 0;
        if (layer->kind != picture_kind_pixel) return 1;
        return yes(made_with_margins(layer));
    }
    case 41: {
        const selection_facts f = gather(c);
        const plugin_layer* plugin = f.current_layer ? as_plugin_layer(layer) : nullptr;
        if (!plugin) return kNoVerdict;
        return yes(plugin->plugin_flags & 1);
    }
    case 42: {
        const selection_facts f = gather(c);
        const plugin_layer_test_results plugin = plugin_layer_tests();
        if (!plugin.plugin_loaded || !plugin.plugin_flag_0) return kNoVerdict;
        return yes(f.selection || f.current_layer);
    }
    case 43: {
        const selection_facts f = gather(c);
        if (!c || !f.current_layer) return kNoVerdict;
        const bool kind_5_or_2 = layer->kind == picture_kind_liquid_ink || layer->kind == picture_kind_shape;
        if (plugin_layer_tests().plugin_index >= 0)
            return yes(kind_5_or_2 || layer->kind == picture_kind_plugin);
        return yes(kind_5_or_2);
    }
    case 44:
        return yes(floater_show_marquee);
    case 45:
        return yes(drop_with_mask);
    case 46: {
        const selection_facts f = gather(c);
        return c ? yes(f.any_shape) : kNoVerdict;
    }
    case 47: {
        const selection_facts f = gather(c);
        if (!f.current_layer || f.one_pixel_layer()) return kNoVerdict;
        if (f.any_shape || f.n_grp > 0) return yes(f.all_shapes);
        return f.any_plugin ? kNoVerdict : 0;
    }
    case 48:
        return yes(convert_to_selection_possible() != 0);
    case 49:
        return yes(shape_command_tests().join_endpoints != 0);
    case 50:
        return yes(shape_command_tests().average_points != 0);
    case 51:
        return yes(shape_command_tests().blend == 0);
    case 52:
        return yes(shape_command_tests().make_compound != 0);
    case 53:
        return yes(shape_command_tests().release_compound != 0);
    case 54:
        return yes(shape_marquee_shown);
    case 55:
        return yes(listed_script != -1);
    case 56:
    case 57:
    case 58:
        // The script list's item selection, the script item clipboard and the engine's state byte are
        // not kept yet.
        return 0;
    case 59:
    case 60:
    case 61:
        return palette_shown(static_cast<int16_t>(group - 58));
    case 62:
        return yes(palette_mode_bits() == 0);
    case 63:
        return yes(palette_mode_bits() == 0x20);
    case 64:
        return yes(palette_mode_bits() == 0x40);
    case 65:
        return color_set_palette_window ? yes(color_set_palette_window->visible) : kNoVerdict;
    case 66:
        return yes(color_set_locked);
    case 67:
        return yes(!g_app.floating_windows_hidden);
    case 68:
        return yes(!brush_needs_build());
    case 69:
        return yes(auto_build_brush);
    case 70:
    case 71:
        // The variant's brush state and its flag byte are not kept yet.
        return 0;
    case 72:
        return yes(get_brush_method() == 5 || current_variant.clone_sample);
    case 73:
        return yes(current_variant.dab_type == 2);
    case 74:
        return yes(plugin_layer_tests().brush_has_options);
    case 75:
        return yes(current_variant.dab_type >= 4);
    case 76:
        return yes(plugin_layer_tests().plugin_index >= 0);
    case 77:
        return yes(has_clipboard_picture());
    case 78:
        if (!c) return kNoVerdict;
        return yes(layer && layer->kind == picture_kind_water_color);
    case 79: {
        if (!c) return kNoVerdict;
        const picture* holder = layer && layer->kind == picture_kind_pixel ? layer : c;
        if (!holder->wet_paint) return 0;
        return yes(!holder->wet_paint->AllDry());
    }
    case 80:
        if (!c || !layer || layer->kind != picture_kind_water_color) return kNoVerdict;
        return plugin_layer_tests().watercolour_state;
    case 81:
        if (!c) return kNoVerdict;
        return yes(c->extra_plane.block != nullptr);
    case 82:
        return yes(!stroke_started && kept_stroke.count > 0);
    case 83:
        // The stroke playback byte is not kept yet.
        return 0;
    case 84:
        if (!c) return kNoVerdict;
        return clone_source_usable(nullptr) ? yes(tracing_paper_on) : 0;
    case 85:
        return c ? yes(c->rulers != nullptr) : 0;
    case 86:
    case 87: {
        const auto* rulers = c ? static_cast<const ruler_record*>(c->rulers) : nullptr;
        if (!rulers) return 0;
        return yes(group == 86 ? rulers->snap_to_ticks : rulers->shown);
    }
    case 88:
        return c ? yes(c->guides != nullptr) : 0;
    case 89:
    case 90: {
        const auto* guides = c ? static_cast<const guide_set*>(c->guides) : nullptr;
        if (!guides) return 0;
        return yes(group == 89 ? guides->snap : guides->shown);
    }
    case 91:
    case 92:
        return c ? yes(grid_shown) : 0;
    case 93:
        // Snapping to the grid is not kept yet.
        return 0;
    case 94:
        return c ? yes(screen_mode_on) : 0;
    case 95:
        return c ? 1 : kNoVerdict;
    case 96:
        return 1;
    case 97:
        return yes(weave_made);
    case 98:
        // The plug-in host looks for no colour plug-in yet.
        return 0;
    case 99:
        return c ? yes(!list_empty(c->undo_list)) : kNoVerdict;
    case 100:
        return fade_test();
    case 101:
        return c ? yes(!list_empty(c->redo_list)) : kNoVerdict;
    case 102:
        return color_info_mode();
    case 103:
        return yes(current_variant.clone_sample);
    case 104:
        return yes(use_stroke_data);
    case 105:
        return c ? yes(c->wrap_on) : kNoVerdict;
    case 106:
        // Text layers keep no attribute blocks yet.
        return kNoVerdict;
    case 107:
        // The new-document mode byte is not kept yet.
        return c ? 0 : kNoVerdict;
    case 115:
        if (!is_frame_stack_current() || !current_frame_stack) return kNoVerdict;
        return yes(current_frame_stack->fill_new_frames);
    case 116:
        return yes(can_collapse_layer_group());
    case 117:
        return selection_limits_frisket(false);
    case 118:
        return yes(!gather(c).open_group);
    case 119:
    case 120:
    case 121:
        return yes(info_unit_mode == group - 119);
    case 122:
    case 123:
        return yes(info_preview_mode == group - 122);
    case 163:
        if (!c) return kNoVerdict;
        return yes(
            (layer && (layer->layer_mask || layer->kind == picture_kind_pixel ||
                       layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink)) ||
            has_mask_channels(c));
    case 164:
        return yes(color_sliders_hsv());
    case 165:
        return yes(color_set_show_grid);
    case 166:
        return color_set_display_names;
    case 167:
        if (!layer || layer->layer_mask) return 1;
        switch (layer->kind) {
        case picture_kind_pixel:
        case picture_kind_shape:
        case picture_kind_water_color:
        case picture_kind_liquid_ink:
        case picture_kind_text:
            return 0;
        default:
            return 1;
        }
    case 168:
        if (!layer || layer->layer_mask) return 1;
        return yes(layer->kind != picture_kind_pixel);
    case 169:
        return yes(!(layer && layer->layer_mask));
    case 170:
        return layer && layer->layer_mask ? 1 : kNoVerdict;
    default:
        // 108 to 114, 124 to 162 and every group outside the table have no verdict.
        return kNoVerdict;
    }
}
