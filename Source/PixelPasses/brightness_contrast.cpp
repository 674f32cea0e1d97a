/*
 * Brightness and contrast are two 16.16 settings turned into the shared channel tables, which the
 * open dialog previews in the document window and the final pass writes into the target. The
 * runner reaches the code through the declaration's hooks: the ready check notes the kind of run,
 * the dialog hook edits a working copy, and the apply hook rebuilds the tables, runs the pass and
 * resets. The tables outlive each call, so a completed or cancelled run has to put them back to
 * identity, or the document would go on showing the curve.
 */
#include "PixelPasses/brightness_contrast.h"

#include <cstddef>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/tone_curves.h"
#include "Controls/custom_slider.h"
#include "CommandRegistry/last_effect.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "PixelPasses/channel_lut_pass.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/token_fields.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "WetMedia/wet_layer_creation.h"

// The pair the tables were last built from; preview and apply copy their parameters here first,
// and a reset zeroes it.
brightness_contrast_params brightness_contrast_values;
brightness_contrast_params brightness_contrast_kept;

namespace {

constexpr uint16_t kBrightnessContrastOpcode = 67;
constexpr int16_t kBrightnessContrastDialog = 2;
constexpr int16_t kContrastItem = 3, kBrightnessItem = 4, kResetItem = 5;
constexpr int16_t kBrightnessName = 71, kContrastName = 72;
// Both sliders run from minus to plus this 16.16 value, 90832 / 65536, about 1.386.
constexpr int32_t kBcSliderEnd = 90832;
constexpr double kBcSliderReal = kBcSliderEnd / 65536.0;
// Integer division gives 1310, slightly under 0.02 in 16.16, while the fields' own slider_step is
// the real 1.0 / 50.
constexpr int32_t kBcArrowStep = 65536 / 50;

void describe_slider_value(int16_t name_item, int32_t position) {
    describe_long_range_param(name_item, position, -kBcSliderEnd, kBcSliderEnd, kBcArrowStep, 2);
}

// Order matters: the show_effect_field calls address brightness as 0 and contrast as 1, although
// their dialog items are numbered the other way round.
constexpr effect_field kBrightnessContrastFields[] = {
    {.keyword = "brightness",
     .kind = field_kind::fixed_value,
     .storage = field_storage::i32,
     .offset = offsetof(brightness_contrast_params, brightness),
     .script_low = kNoScriptLow,
     .script_high = kNoScriptHigh,
     .format = "%7.5f",
     .name_item = kBrightnessName,
     .describe = describe_slider_value,
     .dialog_low = -kBcSliderReal,
     .dialog_high = kBcSliderReal,
     .dialog_item = kBrightnessItem,
     .control = field_control::real_slider,
     .slider_step = 1.0 / 50,
     .slider_format = format_slider_two_decimals},
    {.keyword = "contrast",
     .kind = field_kind::fixed_value,
     .storage = field_storage::i32,
     .offset = offsetof(brightness_contrast_params, contrast),
     .script_low = kNoScriptLow,
     .script_high = kNoScriptHigh,
     .format = "%7.5f",
     .name_item = kContrastName,
     .describe = describe_slider_value,
     .dialog_low = -kBcSliderReal,
     .dialog_high = kBcSliderReal,
     .dialog_item = kContrastItem,
     .control = field_control::real_slider,
     .slider_step = 1.0 / 50,
     .slider_format = format_slider_two_decimals},
};

brightness_contrast_params& bc_params_of(void* p) {
    return *static_cast<brightness_contrast_params*>(p);
}

// Set by the ready check and read by the dialog hook, which is handed only the parameters and
// could not otherwise tell a menu run.
effect_run g_bc_run_kind = effect_run::menu;
// The dialog's working copy while it is open; null otherwise.
brightness_contrast_params* g_bc_open = nullptr;

// Whether the change reaches the area only through the selection: the preview then shows it so too.
bool bc_through_selection(canvas* c) {
    const operation_area_flags flags = compute_operation_area(c, false);
    return !(flags.is_rectangle || flags.whole_target);
}

void bc_redraw_operation_area() {
    canvas* c = current_canvas;
    // The flags are dropped here; the call is made to bring op_rect up to date before it is
    // invalidated.
    if (c == nullptr) return;
    (void)compute_operation_area(c, false);
    invalidate_canvas_rect(c, &c->op_rect);
}

// A layer of another kind is committed first (asked about from the menu, unasked from a script); a group
// takes no curve.
bool brightness_contrast_ready(effect_run how) {
    // Stored ahead of the early returns, so the dialog hook never sees the kind of a previous run.
    g_bc_run_kind = how;
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, false);
    picture* layer = c->current_layer;
    if (layer == nullptr || !flags.layer_is_target || !effect_layer_needs_commit(layer)) return true;
    if (layer->kind == picture_kind_group) return false;
    // Only a script commits unasked; repeating the last effect asks just as the menu does.
    if (!(how == effect_run::script ? commit_layers(layer) : confirm_commit_layer(layer))) return false;
    // The current layer is read again because the commit may have replaced it, so the earlier
    // pointer is not used after this point.
    return c->current_layer != nullptr && c->current_layer->kind == picture_kind_pixel;
}

void bc_render_in_document(const effect_declaration&, const void* params, void*) {
    brightness_contrast_values = *static_cast<const brightness_contrast_params*>(params);
    build_brightness_contrast_luts();
}

// Reset puts both sliders back to 0; the preview follows.
bool brightness_contrast_item_hit(void*, int16_t item, void* params) {
    if (item != kResetItem) return false;
    // The working copy is zeroed before the two fields are shown again, since they display what it
    // holds.
    bc_params_of(params) = brightness_contrast_params{};
    show_effect_field(brightness_contrast_effect, 0);
    show_effect_field(brightness_contrast_effect, 1);
    refresh_effect_preview();
    return true;
}

// The bound dialog over the working copy, previewing in the document window; a stored mask shows while it
// is up. Every way out leaves the mask display as it was; Cancel also leaves the tables identity again.
bool brightness_contrast_dialog_run(void* params) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    brightness_contrast_params& p = bc_params_of(params);
    // A menu run starts from 0 whatever the runner passed in; other kinds keep the values they
    // were given.
    if (g_bc_run_kind == effect_run::menu) p = brightness_contrast_params{};
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    const bool show_mask = entry != nullptr && entry->kind == channel_canvas_mask;
    if (show_mask) {
        force_mask_display(true);
        invalidate_document_window(c);
    }
    const operation_area_flags flags = compute_operation_area(c, false);
    const bool layer = c->current_layer != nullptr && flags.layer_is_target;
    // Picture and rectangle must match: a layer goes with op_rect_layer, the canvas with op_rect.
    const effect_dialog_target shown{layer ? c->current_layer : c, layer ? c->op_rect_layer : c->op_rect,
                                     true, bc_render_in_document, nullptr};
    g_bc_open = &p;
    // The tables are built before the dialog opens, so the first preview already agrees with the
    // sliders.
    brightness_contrast_values = p;
    build_brightness_contrast_luts();
    const bool accepted = run_effect_dialog(brightness_contrast_effect, params, shown);
    // Cleared before the reset below, which would otherwise zero the caller's parameters and
    // update fields of a dialog that has closed.
    g_bc_open = nullptr;
    if (show_mask) {
        force_mask_display(false);
        invalidate_document_window(c);
    }
    if (!accepted) {
        update_last_effect_items();
        reset_brightness_contrast();
    }
    return accepted;
}

// The curve written into the target; a stop (the progress bar's) has had its rows taken back.
bool brightness_contrast_apply(const void* params, effect_run) {
    brightness_contrast_values = *static_cast<const brightness_contrast_params*>(params);
    // Calls the table builder directly, without the preview's redraw of the operation area.
    brightness_contrast_luts(brightness_contrast_values.brightness, brightness_contrast_values.contrast);
    apply_channel_luts(int16_t(kBrightnessContrastOpcode));
    const bool stopped = user_abort_latched();
    if (stopped) return false;
    // The pixels now hold the change, so the tables return to identity; left in place they would
    // show the curve a second time.
    reset_brightness_contrast();
    return true;
}

} // namespace

// The hooks receive their parameters as untyped pointers and cast them to
// brightness_contrast_params, so params_size and the field offsets must keep describing that
// struct.
const effect_declaration brightness_contrast_effect{
    // The menu row stays the catalogue's, which asks about tracing paper first.
    .guid = nullptr,
    .opcode = kBrightnessContrastOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "brightness_contrast",
    .dialog = kBrightnessContrastDialog,
    .target = effect_target::pixels_or_mask,
    .last_effect = true,
    .fields = kBrightnessContrastFields,
    .kept = &brightness_contrast_kept,
    .params_size = sizeof(brightness_contrast_params),
    .form = effect_engine_form::apply,
    .apply = brightness_contrast_apply,
    .hooks = {.item_hit = brightness_contrast_item_hit, .run = brightness_contrast_dialog_run},
    .ready = brightness_contrast_ready,
};

void run_brightness_contrast(bool from_script, const int32_t* brightness, const int32_t* contrast) {
    if (from_script) {
        brightness_contrast_params p;
        // A setting the script leaves out counts as 0: brightness alone runs with contrast 0, not
        // with the last value used.
        p.brightness = brightness != nullptr ? *brightness : 0;
        p.contrast = contrast != nullptr ? *contrast : 0;
        (void)run_effect(brightness_contrast_effect, effect_run::script, &p);
        return;
    }
    (void)run_effect(brightness_contrast_effect,
                     running_last_effect() ? effect_run::last_effect : effect_run::menu, nullptr);
}

void build_brightness_contrast_luts() {
    brightness_contrast_luts(brightness_contrast_values.brightness, brightness_contrast_values.contrast);
    // Identity tables skip the selection test, as there is no change to confine.
    if (canvas* c = current_canvas)
        channel_luts.through_selection = !channel_luts.identity && bc_through_selection(c);
    // Redrawn for identity tables too, so that a reset removes the earlier preview from the
    // canvas.
    bc_redraw_operation_area();
}

void reset_brightness_contrast() {
    // With the dialog open, its working copy and both fields go to 0 as well, keeping sliders and
    // tables in step.
    if (g_bc_open != nullptr) {
        *g_bc_open = brightness_contrast_params{};
        show_effect_field(brightness_contrast_effect, 0);
        show_effect_field(brightness_contrast_effect, 1);
    }
    brightness_contrast_values = brightness_contrast_params{};
    build_brightness_contrast_luts();
}

void record_brightness_contrast(int32_t brightness, int32_t contrast) {
    // The pair comes from the caller rather than brightness_contrast_values, which is back at 0
    // once an apply has completed.
    const brightness_contrast_params p{brightness, contrast};
    write_token_fields(
        nullptr, token_form{kBrightnessContrastOpcode, "brightness_contrast", kBrightnessContrastFields}, &p);
}
