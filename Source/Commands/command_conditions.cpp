/*
 * Answers one numbered condition about the program's present state, such as whether a selection
 * exists, what kind the current layer is or whether a palette is shown. A group number enters
 * command_condition, which picks a case, reads the current canvas, its current layer or other
 * global state, and returns 1, 0 or kNoVerdict, the last mostly when there is nothing to judge. A
 * few cases hand on another module's state value unchanged. Cases about selected layers first
 * collect a fresh selection_facts, so no answer is remembered between calls.
 */
#include "Commands/command_conditions.h"

#include "AppShell/reselect.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_source_use.h"
#include "Brushes/clone_state.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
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
#include "SelectionOps/shape_blend.h"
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

    // Either count is enough: one pixel layer and one shape add up to 2, while two layers that
    // fall under none of the four kinds still count as several if the total includes them.
    bool several() const { return n_pix + n_grp + n_shp + n_txt > 1 || n_sel > 1; }
    bool one_pixel_layer() const { return n_pix == 1 && n_grp == 0 && n_shp == 0 && !any_plugin; }
};

// Cases call this before they test the canvas, so c may be null; it is only passed on here, not
// dereferenced. Without a current layer the function returns early, leaving every count at 0 and
// every layer flag false. A false flag can therefore mean "not asked", which is why many cases
// test current_layer before they trust the others.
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
    // Both forms of an empty list are accepted: a head that was never linked, with a null next,
    // and a circular list whose head points back to itself.
    return head.next == nullptr || head.next == &head;
}

int16_t yes(bool b) {
    return b ? 1 : 0;
}

picture* current_layer() {
    // The result is null both without a canvas and without a current layer, so a case that tests
    // the layer needs no separate test of the canvas.
    return current_canvas ? current_canvas->current_layer : nullptr;
}

bool has_mask_channels(const canvas* c) {
    return !list_empty(c->masks);
}

const channel_entry* current_channel(const canvas* c) {
    // The canvas keeps this pointer untyped, hence the cast. The canvas must not be null, but the
    // result may be.
    return static_cast<const channel_entry*>(c->current_channel);
}

bool made_with_margins(const picture* layer) {
    // A pixel layer with a pending transform: made with margins (whole tiles) and in transform mode.
    return layer->tile_aligned && layer->transform_mode > 0;
}

// Window n of the palette list: 2 when there is no such palette, else whether it is shown.
int16_t palette_shown(int16_t window) {
    const int16_t state = palette_window_shown_state(window);
    return state < 0 ? kNoVerdict : state;
}

int16_t palette_mode_bits() {
    // The result is compared with 0, 0x20 and 0x40 by three separate conditions, so at most one of
    // them holds at a time. Any other pattern makes all three answer 0.
    return static_cast<int16_t>(general_prefs.u8(prefs_offset::options) & kPrefsPaletteModeMask);
}

bool session_idle_state() {
    return !in_session();
}

// The newest undo step can be faded: a pixel change of the current picture that nothing holds.
int16_t fade_test() {
    canvas* c = current_canvas;
    // The empty test has to come before the cast below: in an empty circular list, next is the
    // head inside the canvas, and reading it as an undo record would give garbage.
    if (!c || list_empty(c->undo_list)) return kNoVerdict;
    // The newest step is the first in the list. The cast needs the list link to sit at the very
    // start of undo_record.
    const auto* step = reinterpret_cast<const undo_record*>(c->undo_list.next);
    if (step->kind != undo_kind_pixels || step->busy) return 0;
    const picture* layer = c->current_layer;
    if (layer && layer->kind == picture_kind_plugin) return 0;
    // A step that names no target is measured against the canvas itself.
    const picture* target = step->target ? step->target : c;
    // A step with zero rows and columns passes without a size comparison. Any other must match the
    // target's full size: for a target 600 high and 800 wide, 600 rows by 800 columns give 1,
    // while 300 rows by 800 columns give 0.
    if (step->rows == 0 && step->columns == 0) return 1;
    return yes(step->rows == target->height && step->columns == target->width);
}

// Serves two opposite conditions: true asks whether friskets are selected, false whether none are.
// When there is neither an active selection nor limited drawing, the friskets are not looked up,
// and the answers are 0 and 1. With a document open the two conditions are thus opposites; without
// one both have no verdict.
int16_t selection_limits_frisket(bool answer_when_frisket) {
    canvas* c = current_canvas;
    if (!c) return kNoVerdict;
    if (c->selection_active || c->drawing_limited)
        return yes(has_selected_friskets(c) == answer_when_frisket);
    return answer_when_frisket ? 0 : 1;
}

} // namespace

// A missing document gives 0 in some cases and kNoVerdict in others, and callers can tell them
// apart, so keep each case's choice when changing it. Cases that read the layer after testing
// f.current_layer depend on canvas_has_current_layer being true only when the canvas's
// current_layer pointer is set.
int16_t command_condition(int16_t group) {
    canvas* c = current_canvas;
    picture* layer = current_layer();
    switch (group) {
    case command_group_fpu_or_shared_session:
        // The flag alone settles the answer. Otherwise session_shared counts only while a session
        // is running, so a value left set outside one has no effect.
        if (g_app.fpu_flag) return 1;
        return yes(!session_idle_state() && session_shared);
    case command_group_never:
        return 0;
    case command_group_document:
        return yes(c != nullptr);
    case command_group_layer_editable:
        return yes(!current_layer_locked());
    case command_group_selected_layers_unlocked: {
        const selection_facts f = gather(c);
        // Without a current layer, unlocked is false only by default, and returning it would
        // wrongly report a locked layer.
        return f.current_layer ? yes(f.unlocked) : kNoVerdict;
    }
    case command_group_document_unlocked: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(canvas_fully_unlocked()) : kNoVerdict;
    }
    case command_group_document_changed:
        return c ? yes(c->thumbnails_dirty) : 0;
    case command_group_frame_stack:
        return c ? yes(c->frame_stack != nullptr) : kNoVerdict;
    case command_group_wrap_around:
        return c ? yes(c->wrap_on) : 0;
    case command_group_saved_to_file:
        return c ? yes(c->has_file) : 0;
    case command_group_impasto_shown:
        return c ? yes(c->impasto_shown) : 0;
    case command_group_tracing_paper:
        // The switch counts only while there is a usable clone source, so tracing paper that is on
        // without one still answers 0. The document variant further down differs only in giving no
        // verdict when no document is open.
        return clone_source_usable(nullptr) ? yes(tracing_paper_on) : 0;
    case command_group_session_joined:
        return yes(session_joined);
    case command_group_in_session:
        return yes(!session_idle_state());
    case command_group_session_read_only:
        // Outside a session both this condition and the editable one answer 0, so neither can be
        // used as the negation of the other.
        return session_idle_state() ? 0 : yes(!can_edit_in_session());
    case command_group_session_editable:
        return session_idle_state() ? 0 : yes(can_edit_in_session());
    case command_group_selection:
        return yes(gather(c).selection);
    case command_group_several_selected:
        return yes(gather(c).several());
    case command_group_rectangular_selection: {
        const selection_facts f = gather(c);
        // This condition and the irregular one are opposites only while a selection exists;
        // without one both have no verdict, because rectangular means nothing then.
        return f.selection ? yes(f.rectangular) : kNoVerdict;
    }
    case command_group_marquee_visible:
        return c ? yes(c->marquee_visible) : 0;
    case command_group_frisket_selected:
        return selection_limits_frisket(true);
    case command_group_irregular_selection: {
        const selection_facts f = gather(c);
        return f.selection ? yes(!f.rectangular) : kNoVerdict;
    }
    case command_group_reselect_possible:
        return c ? yes(reselect_possible()) : kNoVerdict;
    case command_group_selection_on_one_pixel_layer: {
        const selection_facts f = gather(c);
        if (!f.selection) return 0;
        // A selection with no current layer passes at once. With a current layer, the selected
        // layers must come down to one pixel layer.
        if (!f.current_layer) return 1;
        return yes(f.one_pixel_layer());
    }
    case command_group_mask_channels:
        return c ? yes(has_mask_channels(c)) : kNoVerdict;
    case command_group_mask_channel_current:
    case command_group_transparency_channel_current:
    case command_group_layer_mask_channel_current: {
        const channel_entry* channel = c ? current_channel(c) : nullptr;
        if (!channel) return kNoVerdict;
        // The ranges overlap: kind 1 answers 1 for both the mask and the transparency condition,
        // kind 4 for both the mask and the layer mask condition, and kinds 2 and 3 for the mask
        // condition alone.
        if (group == command_group_mask_channel_current) return yes(channel->kind >= 1 && channel->kind <= 4);
        if (group == command_group_transparency_channel_current) return yes(channel->kind == 1);
        return yes(channel->kind == 4);
    }
    case command_group_selection_or_layer: {
        const selection_facts f = gather(c);
        return yes(f.selection || f.current_layer);
    }
    case command_group_one_pixel_layer_unselected: {
        const selection_facts f = gather(c);
        // The selection is tested first, so it gives a firm 0 even when there is no current layer;
        // only the absence of both leaves no verdict.
        if (f.selection) return 0;
        if (!f.current_layer) return kNoVerdict;
        return yes(f.one_pixel_layer());
    }
    case command_group_pixel_layer_in_pixel_layer: {
        const selection_facts f = gather(c);
        // The order of the two tests matters: layer may be null, and its kind is read only after
        // the facts report a current layer.
        if (!f.current_layer || layer->kind != picture_kind_pixel) return 0;
        const picture* parent = find_layer_parent(c, layer);
        // A layer at the top level has the canvas as its parent. That is excluded explicitly, so
        // only nesting inside another pixel layer counts.
        return yes(parent && parent != c && parent->kind == picture_kind_pixel);
    }
    case command_group_pixel_layer_with_children: {
        const selection_facts f = gather(c);
        if (!f.current_layer || layer->kind != picture_kind_pixel) return 0;
        return yes(!list_empty(layer->children));
    }
    case command_group_document_has_layers:
        return c ? yes(!list_empty(c->children)) : kNoVerdict;
    case command_group_current_layer:
        return yes(gather(c).current_layer);
    case command_group_groups_selected: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(f.n_grp > 0) : kNoVerdict;
    }
    case command_group_selected_of_one_kind: {
        const selection_facts f = gather(c);
        return f.current_layer ? yes(f.all_shapes || f.all_pixels || f.all_plugins) : kNoVerdict;
    }
    case command_group_floater_lock:
        return kNoVerdict;
    case command_group_layer_not_fixed_plugin: {
        const selection_facts f = gather(c);
        if (!f.current_layer) return 0;
        const plugin_layer* plugin = as_plugin_layer(layer);
        // Only a plug-in layer with the bit of value 8 set gives 0: flags of 12 fail and flags of
        // 4 pass. A layer for which as_plugin_layer returns null passes too.
        return yes(!(plugin && (plugin->plugin_flags & 8)));
    }
    case command_group_pixel_layer_with_margins: {
        const selection_facts f = gather(c);
        if (!f.current_layer) return 0;
        return yes(layer->kind == picture_kind_pixel && made_with_margins(layer));
    }
    case command_group_plugin_layer: {
        const selection_facts f = gather(c);
        if (!c || !f.current_layer) return kNoVerdict;
        return yes(layer->kind == picture_kind_plugin);
    }
    case command_group_text_layer:
        if (!c) return kNoVerdict;
        return yes(layer && layer->kind == picture_kind_text);
    case command_group_convertible_to_default_layer: {
        const selection_facts f = gather(c);
        if (!c) return kNoVerdict;
        if (!f.current_layer) return 0;
        // Every layer of another kind passes. A pixel layer passes only while it has a pending
        // transform, which made_with_margins checks through its two fields.
        if (layer->kind != picture_kind_pixel) return 1;
        return yes(made_with_margins(layer));
    }
    case command_group_plugin_layer_revertible: {
        const selection_facts f = gather(c);
        // The layer is looked up only when there is a current one. No layer and a layer that is no
        // plug-in therefore end in the same way, with no verdict.
        const plugin_layer* plugin = f.current_layer ? as_plugin_layer(layer) : nullptr;
        if (!plugin) return kNoVerdict;
        return yes(plugin->plugin_flags & 1);
    }
    case command_group_current_plugin_invocable: {
        const selection_facts f = gather(c);
        const plugin_layer_test_results plugin = plugin_layer_tests();
        // Both plug-in tests come before the selection facts are used, so without a suitable
        // plug-in the answer is no verdict, whatever is selected.
        if (!plugin.plugin_loaded || !plugin.plugin_flag_0) return kNoVerdict;
        return yes(f.selection || f.current_layer);
    }
    case command_group_plugin_floater_option: {
        const selection_facts f = gather(c);
        if (!c || !f.current_layer) return kNoVerdict;
        const bool kind_5_or_2 = layer->kind == picture_kind_liquid_ink || layer->kind == picture_kind_shape;
        // Liquid ink and shape layers pass either way. A plug-in layer passes only while
        // plugin_index is 0 or more; with a negative index it gives 0.
        if (plugin_layer_tests().plugin_index >= 0)
            return yes(kind_5_or_2 || layer->kind == picture_kind_plugin);
        return yes(kind_5_or_2);
    }
    case command_group_floater_marquee_shown:
        return yes(floater_show_marquee);
    case command_group_drop_with_mask:
        return yes(drop_with_mask);
    case command_group_any_shape: {
        const selection_facts f = gather(c);
        return c ? yes(f.any_shape) : kNoVerdict;
    }
    case command_group_shapes_only: {
        const selection_facts f = gather(c);
        if (!f.current_layer || f.one_pixel_layer()) return kNoVerdict;
        // Once a shape or a group is among the selected layers, all_shapes decides. With neither,
        // a plug-in layer leaves no verdict and the rest give 0: two pixel layers or a single text
        // layer, for example, answer 0.
        if (f.any_shape || f.n_grp > 0) return yes(f.all_shapes);
        return f.any_plugin ? kNoVerdict : 0;
    }
    case command_group_convert_to_selection:
        return yes(convert_to_selection_possible() != 0);
    case command_group_join_endpoints:
        return yes(shape_command_tests().join_endpoints != 0);
    case command_group_average_points:
        return yes(shape_command_tests().average_points != 0);
    case command_group_blend:
        // The sense is turned round compared with the neighbouring cases: here a state of zero is
        // what answers 1.
        return yes(blend_menu_state() == 0);
    case command_group_make_compound:
        return yes(shape_command_tests().make_compound != 0);
    case command_group_release_compound:
        return yes(shape_command_tests().release_compound != 0);
    case command_group_shape_marquee_shown:
        return yes(shape_marquee_shown);
    case command_group_script_list_open:
        // The value -1 stands for no listed script, so script 0 counts as open.
        return yes(listed_script != -1);
    case command_group_script_item_selected:
    case command_group_script_clipboard:
    case command_group_script_state:
        // The script list's item selection, the script item clipboard and the engine's state byte are
        // not kept yet.
        return 0;
    case command_group_tools_palette_shown:
    case command_group_brushes_palette_shown:
    case command_group_controls_palette_shown:
        // The window number is worked out from the group, so the three group constants must stay
        // consecutive and in this order: tools give 1, brushes 2 and controls 3.
        return palette_shown(static_cast<int16_t>(group - command_group_tools_palette_shown + 1));
    case command_group_standard_colors:
        return yes(palette_mode_bits() == 0);
    case command_group_compact_colors:
        return yes(palette_mode_bits() == 0x20);
    case command_group_rgb_colors:
        return yes(palette_mode_bits() == 0x40);
    case command_group_color_set_palette_shown:
        // The palette window may not have been made, so the pointer is tested before its visible
        // field is read; a window that exists but is hidden gives 0.
        return color_set_palette_window ? yes(color_set_palette_window->visible) : kNoVerdict;
    case command_group_color_set_locked:
        return yes(g_color_set.locked);
    case command_group_palettes_shown:
        return yes(!g_app.floating_windows_hidden);
    case command_group_brush_built:
        return yes(!brush_needs_build());
    case command_group_auto_build_brush:
        return yes(auto_build_brush);
    case command_group_variant_brush_state:
    case command_group_variant_flag:
        // The variant's brush state and its flag byte are not kept yet.
        return 0;
    case command_group_clone_source:
        return yes(clone_source != nullptr);
    case command_group_clone_method_or_colour:
        // Either is enough: brush method 5, or a variant that samples its colour from the clone
        // source. The second half is also a condition of its own further down.
        return yes(get_brush_method() == 5 || current_variant.clone_sample);
    case command_group_static_bristle_dab:
        return yes(current_variant.dab_type == 2);
    case command_group_plugin_brush_options:
        return yes(brush_plugin_has_options());
    case command_group_stored_dab:
        return yes(current_variant.dab_type >= 4);
    case command_group_current_plugin_loaded:
        return yes(plugin_layer_tests().plugin_index >= 0);
    case command_group_clipboard_picture:
        // While the text tool edits a text layer, Paste takes the clipboard's text instead.
        if (layer && layer->kind == picture_kind_text && layer->selected && current_tool_kind == tool_kind_text)
            return yes(clipboard_text_size() > 0);
        return yes(has_clipboard_picture());
    case command_group_watercolor_layer:
        if (!c) return kNoVerdict;
        return yes(layer && layer->kind == picture_kind_water_color);
    case command_group_wet_paint: {
        if (!c) return kNoVerdict;
        // Only a pixel layer is asked for its own wet paint. With no current layer, or one of
        // another kind, the canvas's wet paint is examined instead.
        const picture* holder = layer && layer->kind == picture_kind_pixel ? layer : c;
        // Paint that was never made counts as not wet and must be ruled out before AllDry is
        // called through the pointer.
        if (!holder->wet_paint) return 0;
        return yes(!holder->wet_paint->AllDry());
    }
    case command_group_watercolor_layer_state:
        if (!c || !layer || layer->kind != picture_kind_water_color) return kNoVerdict;
        // The state is handed on as it stands, without yes(), so the answer is whatever the
        // plug-in layer tests report and need not be 0 or 1.
        return plugin_layer_tests().watercolour_state;
    case command_group_impasto_depth:
        if (!c) return kNoVerdict;
        return yes(c->extra_plane.block != nullptr);
    case command_group_kept_stroke:
        // A stroke in progress hides the kept one: the answer turns to 1 only when no stroke has
        // started and the kept stroke holds at least one entry.
        return yes(!stroke_started && kept_stroke.count > 0);
    case command_group_stroke_playback:
        // The stroke playback byte is not kept yet.
        return 0;
    case command_group_document_tracing_paper:
        if (!c) return kNoVerdict;
        return clone_source_usable(nullptr) ? yes(tracing_paper_on) : 0;
    case command_group_rulers_made:
        return c ? yes(c->rulers != nullptr) : 0;
    case command_group_snap_to_rulers:
    case command_group_rulers_shown: {
        // The canvas holds its rulers as an untyped pointer. No canvas and no rulers both become
        // null here, so one test covers the two and both ruler conditions answer 0.
        const auto* rulers = c ? static_cast<const ruler_record*>(c->rulers) : nullptr;
        if (!rulers) return 0;
        return yes(group == command_group_snap_to_rulers ? rulers->snap_to_ticks : rulers->shown);
    }
    case command_group_guides_made:
        return c ? yes(c->guides != nullptr) : 0;
    case command_group_snap_to_guides:
    case command_group_guides_shown: {
        // Same pattern as for the rulers: a missing canvas and missing guides both lead to 0, and
        // the group then chooses which of the two fields is read.
        const auto* guides = c ? static_cast<const guide_set*>(c->guides) : nullptr;
        if (!guides) return 0;
        return yes(group == command_group_snap_to_guides ? guides->snap : guides->shown);
    }
    case command_group_grid_shown:
    case command_group_perspective_grid_shown:
        return c ? yes(grid_shown) : 0;
    case command_group_snap_to_grid:
        return c ? yes(snap_to_grid_on) : 0;
    case command_group_screen_mode:
        return c ? yes(screen_mode_on) : 0;
    case command_group_annotations:
        return c ? 1 : kNoVerdict;
    case command_group_always:
        return 1;
    case command_group_weave_made:
        return yes(weave_made);
    case command_group_output_preview_plugin:
        // The plug-in host looks for no colour plug-in yet.
        return 0;
    case command_group_undo:
        return c ? yes(!list_empty(c->undo_list)) : kNoVerdict;
    case command_group_fade:
        return fade_test();
    case command_group_redo:
        return c ? yes(!list_empty(c->redo_list)) : kNoVerdict;
    case command_group_color_info_mode:
        return color_info_mode();
    case command_group_use_clone_color:
        return yes(current_variant.clone_sample);
    case command_group_use_stroke_data:
        return yes(use_stroke_data);
    case command_group_document_wrap_around:
        return c ? yes(c->wrap_on) : kNoVerdict;
    case command_group_text_attributes:
        // Text layers keep no attribute blocks yet.
        return kNoVerdict;
    case command_group_new_document_mode:
        // The new-document mode byte is not kept yet.
        return c ? 0 : kNoVerdict;
    case command_group_clear_new_frames:
        // Both tests are needed: the first asks whether the current document is a frame stack, the
        // second guards the pointer that is read on the next line.
        if (!is_frame_stack_current() || !current_frame_stack) return kNoVerdict;
        return yes(current_frame_stack->fill_new_frames);
    case command_group_collapsible_group:
        return yes(can_collapse_layer_group());
    case command_group_no_frisket_selected:
        return selection_limits_frisket(false);
    case command_group_no_open_group:
        // Without a current layer, open_group keeps its default of false, so this answers 1 even
        // when no layer or document is there.
        return yes(!gather(c).open_group);
    case command_group_info_actual:
    case command_group_info_percentage:
    case command_group_info_hex:
        // The unit mode is compared with the group's distance from the first of the three, so
        // their constants must stay consecutive: actual matches mode 0, percentage 1 and hex 2.
        return yes(info_unit_mode == group - command_group_info_actual);
    case command_group_info_canvas_preview:
    case command_group_info_layout_preview:
        // The same scheme with two groups: the canvas preview matches mode 0 and the layout
        // preview mode 1.
        return yes(info_preview_mode == group - command_group_info_canvas_preview);
    case command_group_load_selection:
        // This return also protects the last test below, since has_mask_channels dereferences the
        // canvas. With a document open, a layer mask, a layer of one of the three named kinds or
        // any mask channel is enough.
        if (!c) return kNoVerdict;
        return yes(
            (layer && (layer->layer_mask || layer->kind == picture_kind_pixel ||
                       layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink)) ||
            has_mask_channels(c));
    case command_group_color_sliders_hsv:
        return yes(color_sliders_hsv());
    case command_group_color_set_grid:
        return yes(color_set_show_grid);
    case command_group_color_set_names:
        return color_set_display_names;
    case command_group_layer_mask_new:
        // This case and the next answer the other way round: 0 for a layer that has no mask and is
        // of an accepted kind, 1 for everything else, including no layer at all. Adding a kind to
        // the list below therefore turns its answer from 1 to 0.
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
    case command_group_layer_mask_from_transparency:
        if (!layer || layer->layer_mask) return 1;
        // Here only a pixel layer without a mask gives 0; a shape or text layer, accepted by the
        // case above, gives 1.
        return yes(layer->kind != picture_kind_pixel);
    case command_group_no_layer_mask:
        // No layer counts as having no mask, so this answers 1 then. The next condition is not its
        // plain negation: where there is no mask it gives no verdict instead of 0.
        return yes(!(layer && layer->layer_mask));
    case command_group_layer_mask:
        return layer && layer->layer_mask ? 1 : kNoVerdict;
    default:
        // 108 to 114, 124 to 162 and every group outside the table have no verdict.
        return kNoVerdict;
    }
}
