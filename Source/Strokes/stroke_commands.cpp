/*
 * Plays and compiles the stroke_start and stroke_end script commands, and checks that the current
 * brush suits the current layer and channel. A start builds the brush if needed, checks the media,
 * chooses a target and readies any plug-in; a refusal clears stroke_open and forgets the target.
 * An end finishes the stroke and releases the plug-in lock. The two share the playback node:
 * stroke_open tells the end that a start went through, and stroke_skip lets the script carry on
 * without finishing a stroke that could not be painted.
 */
#include "Strokes/stroke_commands.h"

#include <cstring>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/daubery.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/selection_services.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/pen_point_tokens.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_input.h"
#include "WetMedia/water_color_layer.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr uint16_t kStrokeStartFlags = 0x102;
constexpr uint16_t kStrokeEndFlags = 0x2;
constexpr int16_t kSelectionMethod = 5;
constexpr int16_t kAlertNoCloneSource = 110;
constexpr int16_t kAlertNotWaterColorBrush = 130;
constexpr int16_t kAlertWaterColorOnMask = 218;
constexpr int16_t kErrorGroupLayer = 219;
constexpr int16_t kErrorChannelHidden = 301;
constexpr int16_t kErrorPluginBrushOnMask = 588;
constexpr int16_t kErrorLayerNotMade = 590;
constexpr int16_t kErrorLiquidInkOnMask = 625;
constexpr int16_t kErrorNotLiquidInkBrush = 627;
constexpr int16_t kErrorDepthOnWaterColor = 641;
constexpr int16_t kDepthBrushBit = 0x02;
constexpr int16_t kErrorWetPaintOnMask = 643;

channel_entry* current_channel() {
    canvas* doc = current_canvas;
    return doc ? static_cast<channel_entry*>(doc->current_channel) : nullptr;
}

// No channel counts as the composite, so the mask checks let it pass.
int16_t channel_kind(const channel_entry* ch) {
    return ch ? ch->kind : int16_t(channel_composite);
}

bool is_mask_or_transparency(const channel_entry* ch) {
    const int16_t k = channel_kind(ch);
    return k == channel_transparency || is_mask_channel_kind(k);
}

picture* current_layer() {
    canvas* doc = current_canvas;
    return doc ? doc->current_layer : nullptr;
}

// Two ways to qualify: a computed dab with a watercolour pen type, or a dab type that is
// watercolour by itself.
bool is_water_color_brush() {
    const BrushVariant& v = current_variant;
    return (dab_type_is_computed_dab(v.dab_type) && pen_type_is_water_color(v.pen_type)) ||
           dab_type_is_water_color(v.dab_type);
}

bool is_liquid_ink_brush() {
    return dab_type_is_liquid_ink(current_variant.dab_type);
}

bool is_kind(const picture* p, int16_t kind) {
    return p && p->kind == kind;
}

// Layers that are not plain pixels are made into pixels first; a layer that stays otherwise is skipped.
picture* commit_edit_target(picture* e, playback_node* node) {
    commit_layers(e);
    // Committing may change which picture is the edit target, so it is asked for again and the
    // caller must go on with the answer, not with the picture it passed in.
    e = edit_target_picture();
    node->stroke_skip = is_kind(e, picture_kind_pixel) ? 0 : 1;
    return e;
}

// Every check of a brush click, in order; false refuses the command.
bool start_played_stroke(playback_node* node) {
    // Marked open before the checks; execute_stroke_start_token takes the mark back when one of
    // them refuses.
    node->stroke_open = 1;
    node->stroke_first_pending = 1;
    node->stroke_skip = 0;

    if (brush_needs_build()) {
        // The engine needs the current variant before the dab is built from it.
        hand_variant_to_engine();
        build_brush(current_brush_dab(), true);
        build_brush_if_needed();
        enable_element(false, kElementBuiltBrush, true);
        // A brush that still cannot be built does not refuse the command: the script runs on and
        // the stroke is skipped.
        if (brush_needs_build()) node->stroke_skip = 1;
    }
    if ((get_brush_method() == kSelectionMethod || current_variant.clone_sample) && !clone_source_document) {
        // Answer 2 latches the user abort and refuses the command; another answer keeps the script
        // going with this stroke skipped.
        if (run_error_alert(kAlertNoCloneSource) == 2) {
            set_user_abort_latched(true);
            return false;
        }
        node->stroke_skip = 1;
    }
    // May add a watercolour or liquid ink layer, so it has to run before the stroke target is
    // chosen below.
    if (!check_wet_media()) return false;
    channel_entry* ch = current_channel();
    // A hidden channel refuses the stroke, except the transparency channel, which may be painted
    // while not visible.
    if (!is_channel_visible(ch) && channel_kind(ch) != channel_transparency) {
        report_error(kErrorChannelHidden);
        return false;
    }
    // An image hose stroke needs a nozzle: the user may load one now, else the stroke stops.
    if (current_variant.stroke_type == stroke_image_hose && !ask_for_missing_nozzle()) return false;
    if (is_kind(current_layer(), picture_kind_group)) {
        report_error(kErrorGroupLayer);
        return false;
    }
    if (!prepare_stroke_target()) {
        report_error(message_no_stroke_target);
        return false;
    }
    picture* e = edit_target_picture();
    // Shapes, text and pixel layers with a transform pending cannot take dabs as they are, so they
    // are committed first.
    if (is_kind(e, picture_kind_shape) || is_kind(e, picture_kind_text) ||
        (is_kind(e, picture_kind_pixel) && e->transform_mode > 0))
        e = commit_edit_target(e, node);
    // The earlier handoff happens only when the brush needed building; this one covers a brush
    // that was already built.
    hand_variant_to_engine();
    set_pen_type();
    if (is_kind(e, picture_kind_plugin)) {
        if (!plugin_floater_brush_down(nullptr, &stroke_input.plugin_locked, &stroke_input.plugin_own_picture,
                                       e))
            return false;
        // A plug-in layer that reports itself locked is painted as it is, and the lock is held
        // until finish_played_stroke releases it. Otherwise the layer is turned into pixels like
        // the kinds above.
        if (stroke_input.plugin_locked)
            lock_plugin(e);
        else
            e = commit_edit_target(e, node);
    }
    if (!ready_stroke_wet_paint()) return false;
    if (brush_plugin_active()) {
        const int16_t k = e ? e->kind : -1;
        canvas* doc = stroke_driver.document;
        // The channel comes from the document the stroke driver holds, not from the current
        // canvas.
        const channel_entry* stroke_ch = doc ? static_cast<channel_entry*>(doc->current_channel) : nullptr;
        // On these three layer kinds a plug-in brush may paint only the composite channel; a
        // missing target gives -1 and passes this test.
        if ((k == picture_kind_pixel || k == picture_kind_water_color || k == picture_kind_liquid_ink) &&
            channel_kind(stroke_ch) != channel_composite) {
            report_error(kErrorPluginBrushOnMask);
            return false;
        }
        // A played stroke has no click of its own: the plug-in is given an empty start record.
        event_record played_start{};
        if (!plugin_brush_go(&played_start)) return false;
    }
    return true;
}

} // namespace

// Matches brush and layer in both directions. A watercolour brush on another kind of layer gets a
// new watercolour layer, while another brush on a watercolour layer is refused, except on its
// masks during a press. True means the stroke may go on, and the user has been told about each
// refusal.
bool check_water_color_media(bool pressed) {
    if (is_water_color_brush()) {
        if (is_mask_or_transparency(current_channel())) {
            run_error_alert(kAlertWaterColorOnMask);
            return false;
        }
        if (!is_kind(current_layer(), picture_kind_water_color) && !add_water_color_layer()) {
            report_error(kErrorLayerNotMade);
            return false;
        }
    } else if (is_kind(current_layer(), picture_kind_water_color)) {
        // A watercolour layer holds no surface depth for a depth brush to raise.
        if (current_variant.z_drawing_mask & kDepthBrushBit) {
            report_error(kErrorDepthOnWaterColor);
            return false;
        }
        const int16_t kind = channel_kind(current_channel());
        // With pressed set, an ordinary brush may paint the transparency or the layer mask; with
        // it clear, the same brush and channel bring up the alert.
        if (pressed && (kind == channel_transparency || kind == channel_layer_mask)) return true;
        run_error_alert(kAlertNotWaterColorBrush);
        return false;
    }
    return true;
}

// Watercolour is settled first, so a liquid ink brush on a watercolour layer is normally refused
// there and never reaches the step that would add an ink layer.
bool check_wet_media(bool pressed) {
    if (!check_water_color_media(pressed)) return false;
    channel_entry* ch = current_channel();
    if (is_liquid_ink_brush()) {
        if (is_mask_or_transparency(ch)) {
            report_error(kErrorLiquidInkOnMask);
            return false;
        }
        // The current layer is read again here, since the watercolour check may have added one.
        if (!is_kind(current_layer(), picture_kind_liquid_ink) && !add_liquid_ink_layer(1, 0)) {
            report_error(kErrorLayerNotMade);
            return false;
        }
    } else if (is_kind(current_layer(), picture_kind_liquid_ink) && channel_kind(ch) != channel_layer_mask) {
        // Any brush may paint the ink layer's layer mask.
        report_error(kErrorNotLiquidInkBrush);
        return false;
    }
    // Stands apart from the ink tests because wet paint depends on the pen type, not the dab type,
    // and is checked whatever the layer kind.
    if (pen_type_is_wet_paint(current_variant.pen_type) && is_mask_or_transparency(ch)) {
        report_error(kErrorWetPaintOnMask);
        return false;
    }
    return true;
}

namespace {

bool execute_stroke_start_token(const script_call& call) {
    playback_node* node = call.node();
    if (!node) return false;
    if (start_played_stroke(node)) return true;
    // A refused stroke never began: nothing is left for a Stop or the end of recording to finish, and no
    // target it chose is kept for a later stray stroke end to paint.
    node->stroke_open = 0;
    forget_stroke_target();
    return false;
}

// Compiling opens the stroke first and writes the opcode only if that succeeds.
constexpr script_command kStrokeStart{
    .number = int16_t(opcode_stroke_start),
    .flags = kStrokeStartFlags,
    .names = {"stroke_start"},
    .unique_names = true,
    .layout = {token_exactly, 0},
    .compile = [](const script_call& call) { return open_compiled_stroke() && compile_opcode_alone(call); },
    .print = print_name_alone,
    .execute = execute_stroke_start_token};
constexpr script_command kStrokeEnd{.number = int16_t(opcode_stroke_end),
                                    .flags = kStrokeEndFlags,
                                    .names = {"stroke_end"},
                                    .unique_names = true,
                                    .layout = {token_exactly, 0},
                                    .compile =
                                        [](const script_call& call) {
                                            // The compiled stroke is closed before its end opcode
                                            // is written.
                                            close_compiled_stroke(call.session);
                                            return compile_opcode_alone(call);
                                        },
                                    .print = print_name_alone,
                                    .execute =
                                        [](const script_call& call) {
                                            // Answers true even when there was no open stroke, so
                                            // a stray stroke_end does not stop the script.
                                            finish_played_stroke(call.node());
                                            return true;
                                        }};

} // namespace

bool stroke_start_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kStrokeStart, mode, session, token, context, alias, stroke_start_command);
}

bool stroke_end_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kStrokeEnd, mode, session, token, context, alias, stroke_end_command);
}

void finish_played_stroke(playback_node* node) {
    if (!node) return;
    // Only a stroke this script began is finished: a stray stroke end has nothing of its own to end.
    const bool open = node->stroke_open;
    // Cleared before finishing, so a second call for the same node cannot finish the stroke twice.
    node->stroke_open = 0;
    if (open && !node->stroke_skip) stroke_finish();
    forget_stroke_target();
    // Runs for skipped strokes too, so a lock taken at the start does not outlive the stroke.
    if (stroke_input.plugin_locked) {
        unlock_plugin(edit_target_picture());
        stroke_input.plugin_locked = 0;
    }
}
