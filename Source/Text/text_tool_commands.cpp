/*
 * Keeps the text tool's settings, the controls that show them and the current text layer's block
 * in step. A change goes from the setting to its control and then, if a text layer is current, to
 * the block: the undo step is saved before the block changes, and the script token is recorded
 * after. Sliders split this into tracking, which updates the layer during a drag, and a commit,
 * which records the final value. Loading runs the other way, from a block to the settings and
 * controls. The settings target decides whether opacity, blur and composite method mean the text
 * or its shadow.
 */
#include "Text/text_tool_commands.h"

#include <cmath>

#include "Base/text_bytes.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_text_steps.h"
#include "Text/font_menu.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_settings.h"

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kTextAngleFormat = 106; // one whole number of degrees

// Null covers both no current text layer and a layer without a block, so callers can use the block
// after a single test.
text_layer* current_text() {
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    return get_current_text_layer(doc, layer) && layer->block != nullptr ? layer : nullptr;
}

// Turns a 16.16 setting into a real value: 98304 gives 1.5.
float as_float(int32_t setting) {
    return static_cast<float>(setting) / 65536.0f;
}

// A block value as a 16.16 setting: x 65536 + 0.5, truncated toward zero.
int32_t as_setting(float v) {
    // 12.25 becomes 802816. The product has to fit 32 bits, so v must stay below 32768 in size.
    return static_cast<int32_t>(v * 65536.0f + 0.5f);
}

using block_setter = int32_t (*)(text_block*, float);

// A slider of the text: its setting, element, the text's and the shadow's block setter, and whether the
// undo step of the drag in progress has been made.
struct text_slider {
    // Points into g_text_tool. The address also serves as the slider's identity in
    // clear_text_change_open.
    int32_t* setting;
    int16_t element;
    // The same function stands in both places where the shadow has no value of its own.
    block_setter text, shadow;
    // Set by the first tracking call and cleared by the commit, so that a whole drag becomes one
    // undo step.
    bool change_open;
};

// Point size belongs to the text and its shadow together, so the slider works the same under
// either target; tracking, leading and centering do too.
text_slider g_point_size{&g_text_tool.point_size, kElementTextPointSize, set_point_size, set_point_size,
                         false};
text_slider g_tracking{&g_text_tool.tracking, kElementTextTracking, set_tracking, set_tracking, false};
text_slider g_leading{&g_text_tool.leading, kElementTextLeading, set_leading, set_leading, false};
// Here the setters differ: with the shadow as the target, the drag changes shadow_opacity and
// leaves the text's opacity alone.
text_slider g_opacity{&g_text_tool.opacity, kElementTextOpacity, set_opacity, set_shadow_opacity, false};
text_slider g_blur{&g_text_tool.blur, kElementTextBlur, set_blur, set_shadow_blur, false};
text_slider g_blur_direction{&g_text_tool.blur_direction, kElementTextBlurDirection, set_motion_dir,
                             set_shadow_motion_dir, false};
text_slider g_centering{&g_text_tool.curve_centering, kElementTextCurveCentering, set_centering,
                        set_centering, false};

// The setting handed to the text's setter, or with the shadow as the target to the shadow's; another
// target leaves the block alone.
void hand_to_block(const text_slider& s, text_layer* layer) {
    const block_setter set = g_text_tool.settings_target == 0   ? s.text
                             : g_text_tool.settings_target == 1 ? s.shadow
                                                                : nullptr;
    // The setter's result is dropped: a value it refuses is not reported to the user here.
    if (set != nullptr) (void)set(layer->block, as_float(*s.setting));
}

// Runs for each movement of a drag. It reads the setting, so the new value must already be stored
// there, and it records no token, which leaves the script with just the value committed at the
// end.
void track_slider(text_slider& s) {
    set_element_value(s.element, *s.setting, true);
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    // The step has to be saved before the first change to the block; undo then returns to the
    // state before the drag, not to some point within it. Twenty movements still make one step.
    if (!s.change_open) {
        save_text_parameter_step(layer);
        s.change_open = true;
    }
    hand_to_block(s, layer);
    refresh_text_layer(layer->block);
}

void commit_slider(text_slider& s) {
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    // A commit that no tracking came before, with no step open yet, saves its own here, before the
    // value is handed over.
    if (!s.change_open) save_text_parameter_step(layer);
    hand_to_block(s, layer);
    // Closing the change lets the next drag start an undo step of its own.
    s.change_open = false;
    // The token is built from the block's present values, so it must follow the setter.
    record_text_parameter_change(layer);
    refresh_text_layer(layer->block);
}

// Ends a choice setter on a layer: the layer refreshed and the change recorded.
void finish_choice(text_layer* layer) {
    // Call it after the block's setter: the token takes a snapshot of the block and would
    // otherwise hold the old choice.
    refresh_text_layer(layer->block);
    record_text_parameter_change(layer);
}

// The target-dependent settings from the layer's text (target 0) or shadow (1) fields.
void load_target_values(const text_block* b) {
    // A target other than 1 reads the text's own fields.
    const bool shadow = g_text_tool.settings_target == 1;
    g_text_tool.opacity = as_setting(shadow ? b->shadow_opacity : b->opacity);
    g_text_tool.blur = as_setting(shadow ? b->shadow_blur : b->blur);
    g_text_tool.blur_direction = as_setting(shadow ? b->shadow_motion_dir : b->motion_dir);
    g_text_tool.composite_method = shadow ? b->shadow_composite_method : b->composite_method;
    // The block keeps a method number while the setting is a plain on or off, so any method but 0
    // counts as directional.
    g_text_tool.directional_blur = (shadow ? b->shadow_blur_method : b->blur_method) != 0;
}

// Shows what g_text_tool holds and does not look at a layer, so after a change of target or layer
// load_target_values has to run first.
void show_target_values() {
    set_element_value(kElementTextOpacity, g_text_tool.opacity, false);
    set_element_value(kElementTextBlur, g_text_tool.blur, false);
    set_element_value(kElementTextBlurDirection, g_text_tool.blur_direction, false);
    // The direction has a use only with directional blur, so its slider is disabled otherwise.
    enable_element(g_text_tool.directional_blur != 0, kElementTextBlurDirection, false);
    set_element_short_value(kElementTextCompositeMethod, g_text_tool.composite_method, false);
    set_element_state(kElementTextDirectionalBlur, g_text_tool.directional_blur != 0, false);
    redraw_element(kElementPBTextColorSelector, false);
}

} // namespace

// Ends a slider's open change without committing it: the next track or commit then saves a new
// undo step. An address that belongs to none of the sliders changes nothing.
void clear_text_change_open(const int32_t* setting) {
    for (text_slider* s :
         {&g_point_size, &g_tracking, &g_leading, &g_opacity, &g_blur, &g_blur_direction, &g_centering})
        if (s->setting == setting) s->change_open = false;
}

// The track functions are for the movements of a drag, and the matching commit functions below for
// its end.
void track_text_point_size() {
    track_slider(g_point_size);
}
void track_text_leading() {
    track_slider(g_leading);
}
void track_text_tracking() {
    track_slider(g_tracking);
}
void track_text_opacity() {
    track_slider(g_opacity);
}
void track_text_blur() {
    track_slider(g_blur);
}
void track_text_blur_direction() {
    track_slider(g_blur_direction);
}
void track_text_curve_centering() {
    track_slider(g_centering);
}

void commit_text_point_size() {
    commit_slider(g_point_size);
}
void commit_text_leading() {
    commit_slider(g_leading);
}
void commit_text_tracking() {
    commit_slider(g_tracking);
}
void commit_text_opacity() {
    commit_slider(g_opacity);
}
void commit_text_blur() {
    commit_slider(g_blur);
}
void commit_text_blur_direction() {
    commit_slider(g_blur_direction);
}
void commit_text_curve_centering() {
    commit_slider(g_centering);
}

void set_text_align(int16_t alignment) {
    g_text_tool.align = alignment;
    // The control counts in the opposite direction: alignments 0, 1 and 2 show as 2, 1 and 0.
    // Loading and showing the settings use the same mapping, so it has to change in all three
    // places together.
    set_element_short_value(kElementTextAlign, static_cast<int16_t>(2 - alignment), false);
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    // The setting and the control are already updated by now; the undo step is saved only once
    // there is a layer to change.
    save_text_parameter_step(layer);
    (void)set_justification(layer->block, alignment);
    finish_choice(layer);
}

void set_text_curve_style(int16_t style) {
    g_text_tool.curve_style = style;
    set_element_short_value(kElementTextCurveStyle, style, false);
    // Style 0 has no curve to centre on, so the centering slider is enabled for the other styles
    // only.
    enable_element(style != 0, kElementTextCurveCentering, true);
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    save_text_parameter_step(layer);
    (void)set_curve_mode(layer->block, style);
    finish_choice(layer);
}

void set_text_shadow_state(int16_t value) {
    g_text_tool.shadow_state = value;
    set_element_short_value(kElementTextShadowState, static_cast<int16_t>(2 - value), false);
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    save_text_parameter_step(layer);
    // The old method is read before the setter replaces it, because the switch of target below
    // depends on going from none to some or back.
    const int32_t had = layer->block->shadow_method;
    // A shadow that has just been turned on becomes the target, so the sliders act on it at once.
    // Going from one shadow method to another, say 1 to 2, leaves the target as it is.
    if (had == 0 && value != 0) {
        set_text_settings_target(1);
        set_element_short_value(kElementTextSettingsFor, 0, false);
    } else if (had != 0 && value == 0) {
        // With the shadow gone, the sliders return to the text. The target control shows 1 minus
        // the target, so the text is 1 and the shadow 0.
        set_text_settings_target(0);
        set_element_short_value(kElementTextSettingsFor, 1, false);
    }
    (void)set_shadow_method(layer->block, value);
    finish_choice(layer);
}

void set_text_composite_method(int16_t method) {
    g_text_tool.composite_method = method;
    set_element_short_value(kElementTextCompositeMethod, method, false);
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    save_text_parameter_step(layer);
    // Just the field of the present target is set, so the text and its shadow can keep different
    // methods.
    if (g_text_tool.settings_target == 0) (void)set_composite_method(layer->block, method);
    if (g_text_tool.settings_target == 1) (void)set_shadow_composite_method(layer->block, method);
    finish_choice(layer);
}

void set_text_directional_blur(bool on) {
    g_text_tool.directional_blur = on ? 1 : 0;
    enable_element(on, kElementTextBlurDirection, true);
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    save_text_parameter_step(layer);
    // The block gets method 1 for directional blur and 0 for none, in the text's field or the
    // shadow's.
    if (g_text_tool.settings_target == 0) (void)set_blur_method(layer->block, on ? 1 : 0);
    if (g_text_tool.settings_target == 1) (void)set_shadow_blur_method(layer->block, on ? 1 : 0);
    refresh_text_layer(layer->block);
    set_element_state(kElementTextDirectionalBlur, on, false);
    record_text_parameter_change(layer);
}

void set_text_settings_target(int16_t target) {
    // Compared before the new target is stored. Choosing the same target again sets the control
    // but does not reload the values.
    const bool changed = g_text_tool.settings_target != target;
    g_text_tool.settings_target = target;
    set_element_short_value(kElementTextSettingsFor, static_cast<int16_t>(1 - target), false);
    if (!changed) return;
    text_layer* layer = current_text();
    if (layer == nullptr) return;
    // The block itself is not changed here, just which of its fields the controls show, so there
    // is no undo step and no token.
    load_target_values(layer->block);
    show_target_values();
}

// Puts the stored settings on the controls without reading a layer, so it works with no text layer
// current.
void show_text_tool_settings() {
    set_element_value(kElementTextPointSize, g_text_tool.point_size, false);
    set_element_value(kElementTextTracking, g_text_tool.tracking, false);
    set_element_value(kElementTextLeading, g_text_tool.leading, false);
    show_target_values();
    set_element_short_value(kElementTextSettingsFor, static_cast<int16_t>(1 - g_text_tool.settings_target), false);
    set_element_short_value(kElementTextAlign, static_cast<int16_t>(2 - g_text_tool.align), false);
    set_element_short_value(kElementTextCurveStyle, g_text_tool.curve_style, false);
    set_element_value(kElementTextCurveCentering, g_text_tool.curve_centering, false);
    enable_element(g_text_tool.curve_style != 0, kElementTextCurveCentering, false);
    set_element_short_value(kElementTextShadowState, static_cast<int16_t>(2 - g_text_tool.shadow_state),
                            false);
}

void load_text_tool_controls(text_layer* layer) {
    // The kind is tested as well as the block, so a layer of another kind leaves the settings and
    // controls untouched.
    if (layer == nullptr || layer->kind != picture_kind_text || layer->block == nullptr) return;
    const text_block* b = layer->block;
    select_font_in_menu(b->font);
    g_text_tool.point_size = as_setting(b->point_size);
    g_text_tool.tracking = as_setting(b->tracking);
    g_text_tool.leading = as_setting(b->leading);
    set_element_value(kElementTextPointSize, g_text_tool.point_size, false);
    set_element_value(kElementTextTracking, g_text_tool.tracking, false);
    set_element_value(kElementTextLeading, g_text_tool.leading, false);
    // The target is kept from before: if it was the shadow, this layer's shadow values are loaded.
    load_target_values(b);
    show_target_values();
    g_text_tool.align = static_cast<int16_t>(b->justification);
    set_element_short_value(kElementTextAlign, static_cast<int16_t>(2 - g_text_tool.align), false);
    g_text_tool.curve_style = static_cast<int16_t>(b->curve_mode);
    set_element_short_value(kElementTextCurveStyle, g_text_tool.curve_style, false);
    enable_element(g_text_tool.curve_style != 0, kElementTextCurveCentering, false);
    g_text_tool.shadow_state = static_cast<int16_t>(b->shadow_method);
    set_element_short_value(kElementTextShadowState, static_cast<int16_t>(2 - g_text_tool.shadow_state),
                            false);
    // The angle is read from the current text layer and not from the one passed in, so the two
    // should be the same layer.
    update_text_angle_indicator(true);
}

// Rounds to the nearest whole degree and keeps the result in 0..359: 1.5708 radians gives 90.
int16_t text_angle_degrees(float radians) {
    const double degrees = std::floor(static_cast<double>(radians) * 180.0 / M_PI + 0.5);
    // Written as a negated test so that a value that is not a number gives 0 too, along with zero
    // and negative angles.
    if (!(degrees > 0.0)) return 0;
    // Rounding can reach 360: 6.28 radians is about 359.8 degrees, which rounds to 360 and is held
    // at 359. The test is made before the cast, so larger angles cannot overflow 16 bits.
    return degrees >= 359.0 ? int16_t{359} : static_cast<int16_t>(degrees);
}

void update_text_angle_indicator(bool redraw) {
    text_layer* layer = current_text();
    // Without a current text layer the indicator keeps what it last showed.
    if (layer == nullptr) return;
    unsigned char text[64];
    numbered_pstring_from_list(text, sizeof text, kShellTexts, kTextAngleFormat,
                               text_angle_degrees(layer->block->angle), "%d");
    set_element_text(kElementTextAngleIndicator, text, redraw);
}

// Goes from the block to the control only, for a point size that was changed by something other
// than the slider.
void update_point_size_control(text_layer* layer) {
    if (layer == nullptr || layer->block == nullptr) return;
    g_text_tool.point_size = as_setting(layer->block->point_size);
    set_element_value(kElementTextPointSize, g_text_tool.point_size, true);
}

void scale_text_layer(text_layer* layer, float factor) {
    if (layer == nullptr || layer->block == nullptr) return;
    text_block* b = layer->block;
    // Saves into an undo step that is already open, without beginning or committing one, so the
    // caller has to do both. It must come before the origin and size change.
    undo_save_text_layer(layer);
    float origin[2];
    get_text_origin(b, origin);
    // The origin scales with the pixels as well: a factor of 0.5 moves a text at (100, 40) to (50,
    // 20).
    origin[0] *= factor;
    origin[1] *= factor;
    set_text_origin_floats(b, origin);
    // The pixel size, not the point size, follows the pixels: a resize that also changes the resolution
    // (the Resize dialog stores it first) leaves the points to make up the difference.
    (void)set_layout_size(b, b->layout_size * factor);
    // Read back from the block rather than multiplied by the factor, since the point size need not
    // follow the pixel size.
    g_text_tool.point_size = as_setting(b->point_size);
    set_element_value(kElementTextPointSize, g_text_tool.point_size, false);
    update_text_layer_bounds(b);
}

void refresh_text_layers_for_resolution(canvas* doc) {
    if (doc == nullptr) return;
    // The children form a ring whose head sits in the canvas, so the walk ends on coming back to
    // the head; a null link ends it too.
    for (list_node* n = doc->children.next; n != nullptr && n != &doc->children; n = n->next) {
        // Relies on the list node being the first part of a layer's header.
        auto* header = reinterpret_cast<layer_header*>(n);
        if (header->kind != picture_kind_text) continue;
        text_layer* layer = as_text(header);
        text_block* b = layer->block;
        if (b == nullptr) continue;
        // Kept in the open step, whose undo puts the old resolution back first: the same points then give
        // the text its old pixel size again.
        undo_save_text_layer(layer);
        // Set again, the origin and size are worked out anew at the document's new resolution.
        float origin[2];
        get_text_origin(b, origin);
        set_text_origin_floats(b, origin);
        (void)set_point_size(b, b->point_size);
        g_text_tool.point_size = as_setting(b->point_size);
        set_element_value(kElementTextPointSize, g_text_tool.point_size, false);
        refresh_text_layer(b);
    }
}

// A complete undo step of its own, to be called before the block is changed. Code that already has
// a step open calls undo_save_text_layer directly instead.
void save_text_parameter_step(text_layer* layer) {
    begin_command_undo(kTextParameterChangeCommand);
    undo_save_text_layer(layer);
    commit_undo_record();
}
