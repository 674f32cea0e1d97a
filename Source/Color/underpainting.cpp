/*
 * Runs a restyle of the current target that can be repeated, kept or taken back, with all state in
 * one shared record. A run prepares the target, which saves or restores the unprocessed pixels,
 * then applies the passes, redraws and updates the controls. While active is set, the backup holds
 * what the target looked like before. Committing hands that backup to an undo step and resetting
 * writes it back; both then drop it and return the settings to their defaults. Updating the
 * controls can itself commit, when the pending result no longer belongs to the current target.
 */
#include "Color/underpainting.h"

#include <cmath>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

namespace {

underpainting_services g_services;

// Each row gives brightness, contrast, hue, saturation and value. Row 0 must stay neutral, because
// reset_underpainting_values takes its defaults from it.
constexpr underpainting_style kStyles[kUnderpaintingStyleCount] = {
    {50, 50, 0, 0, 0},     {50, 50, 0, 0, 0.25},  {50, 50, 0, 0, -0.25}, {50, 37, 0, 0, 0},
    {50, 62, 0, 0, 0},     {50, 100, 0, 0, 0},    {100, 62, 0, 0, 0},    {50, 50, -0.05, 0, 0},
    {50, 50, 0.1, 0, 0},   {50, 50, 0, -0.45, 0}, {50, 50, 0, 0.45, 0},  {50, 50, 0, 1.39, 0},
    {50, 50, 0, -1.39, 0},
};

// Wherever the underpainting rounds, it rounds to the nearest integer.
int32_t rounded_percent(double fraction) {
    return static_cast<int32_t>(std::lround(fraction * 100.0));
}

// An edge amount that rounds to 0 percent counts as off: 0.004 is skipped, 0.006 runs. Both the
// choice of area and the chain ask here, so they agree on whether the effect runs.
bool edge_effect_due(const underpainting_state& s) {
    return rounded_percent(s.edge_fraction) > 0 && s.edge_type != 0;
}

Rect whole_target(int16_t width, int16_t height) {
    return Rect{0, 0, height, width};
}

// Does nothing without a backup or the service. The backup is kept, so the pixels can be put back
// again on the next run.
void put_back(underpainting_state& s, const Rect& rect) {
    if (s.backup != nullptr && g_services.restore_pixels != nullptr)
        g_services.restore_pixels(s.backup, s.target, rect);
}

// The document noted by prepare_underpainting goes first, so a result still pending after a switch
// of documents is redrawn and recorded in its own. The current canvas serves only when none is
// noted.
canvas* document_of_target() {
    canvas* d = underpainting().document;
    return d != nullptr ? d : current_canvas;
}

void invalidate(const Rect& rect) {
    if (g_services.invalidate != nullptr) g_services.invalidate(document_of_target(), rect);
}

// The pop-ups show the choices in force (items counted from 0 here); redrawn only when that changes.
void show_popup_choices() {
    const underpainting_state& s = underpainting();
    set_element_short_value(kElementUnderpaintingStyle, s.style, true);
    set_element_short_value(kElementEdgeEffectType, s.edge_type_chosen, true);
}

} // namespace

underpainting_state::underpainting_state() {
    // The other fields start at the values reset_underpainting_values gives.
    for (int i = 0; i < kUnderpaintingStyleCount; ++i)
        styles[i] = kStyles[i];
}

underpainting_state& underpainting() {
    static underpainting_state record;
    return record;
}

// The table is copied, so the caller's own need not outlive the call.
void set_underpainting_services(const underpainting_services& services) {
    g_services = services;
}

const underpainting_services& installed_underpainting_services() {
    return g_services;
}

// For example, 0x4000 gives 25.
int32_t fixed_to_percent(int32_t value) {
    return rounded_percent(value / 65536.0);
}

// The controls are updated even when preparation fails, and the cursor is unfrozen and restored on
// that path too.
void run_underpainting() {
    if (current_canvas == nullptr) return;
    set_cursor_by_id(cursor_watch, false);
    set_cursor_frozen(true);
    if (prepare_underpainting(current_canvas)) {
        apply_underpainting_settings();
        refresh_underpainting_target();
    }
    update_underpainting_controls();
    set_cursor_frozen(false);
    set_cursor_by_id(cursor_arrow, false);
}

bool prepare_underpainting(canvas* c) {
    underpainting_state& s = underpainting();
    underpainting_area area;
    if (g_services.find_target == nullptr || !g_services.find_target(c, &area) || area.target == nullptr)
        return false;
    // A pending result on another target belongs there: it is kept before this one starts, and the
    // settings just chosen carry over to the new target.
    if (s.active && s.target != area.target) {
        // The copy has to be made before the commit, which resets every setting in the record. The
        // commit also clears active, so a new backup is taken further down for the new target.
        const underpainting_state chosen = s;
        commit_underpainting();
        s.smart_blur = chosen.smart_blur;
        s.smart_blur_fraction = chosen.smart_blur_fraction;
        s.edge_amount = chosen.edge_amount;
        s.edge_fraction = chosen.edge_fraction;
        s.style = s.style_previous = chosen.style;
        s.edge_type = chosen.edge_type;
        s.edge_type_chosen = s.edge_type_previous = chosen.edge_type_chosen;
        s.brightness = chosen.brightness;
        s.contrast = chosen.contrast;
        s.hue = chosen.hue;
        s.saturation = chosen.saturation;
        s.value = chosen.value;
    }
    s.on_layer = area.on_layer;
    s.target = area.target;
    s.document = c;
    s.work_rect = area.work_rect;
    s.blur_rect = s.work_rect;
    s.canvas_rect = area.canvas_rect;
    s.selection_active = area.selection_active;
    // The blur is masked when no operation area is known, or when a layer is the target and a
    // selection is active. A canvas target with a valid area is blurred unmasked, even with a
    // selection.
    s.through_selection = !area.area_valid || (area.on_layer && area.selection_active);
    // Must follow the rectangles set above, which it may widen to the whole target, and precede
    // the test of active, which it may clear to force a new backup.
    choose_underpainting_area(c, area.target, area.width, area.height);
    if (!s.active) {
        // Resetting the values alone clears active but leaves the backup pointer, so one may still
        // be held here.
        drop_underpainting_backup();
        s.backup =
            g_services.save_pixels != nullptr ? g_services.save_pixels(s.target, s.work_rect) : nullptr;
        if (s.backup == nullptr) {
            // Without the unprocessed pixels nothing could be put back: the chain does not run.
            report_error(11);
            return false;
        }
        s.active = 1;
    } else {
        // A repeated run starts from the unprocessed pixels, otherwise the passes would act on
        // their own earlier result.
        put_back(s, s.work_rect);
    }
    return true;
}

// Switches between the operation area and the whole target. With a selection and an edge effect
// due, the work covers the whole target; once that no longer holds, it returns to the operation
// area. On either switch a pending result is put back and its backup dropped, because that backup
// covers the wrong rectangle. A pending result that is already widened keeps its backup.
void choose_underpainting_area(canvas* c, picture* target, int16_t width, int16_t height) {
    underpainting_state& s = underpainting();
    const Rect full = whole_target(width, height);
    (void)c;
    (void)target;
    if (s.selection_active && edge_effect_due(s)) {
        if (s.active && s.area_from_operation) {
            put_back(s, s.work_rect);
            invalidate(s.work_rect);
            drop_underpainting_backup();
            s.active = 0;
        }
        s.area_from_operation = 0;
        s.work_rect = full;
        s.canvas_rect = full;
        s.blur_rect = full;
    } else if (s.active && !s.area_from_operation) {
        s.area_from_operation = 1;
        put_back(s, full);
        invalidate(full);
        drop_underpainting_backup();
        s.active = 0;
    }
}

// The passes run in a fixed order, each on the result of the one before, and neutral settings skip
// their pass. The target must already hold the unprocessed pixels, which prepare_underpainting
// sees to.
void apply_underpainting_settings() {
    underpainting_state& s = underpainting();
    if ((s.hue != 0 || s.saturation != 0 || s.value != 0) && g_services.adjust_colors != nullptr)
        g_services.adjust_colors(current_canvas, s.hue, s.saturation, s.value);
    if ((s.brightness != 50 || s.contrast != 50) && g_services.brightness_contrast != nullptr)
        g_services.brightness_contrast(current_canvas, s.brightness, s.contrast);
    if (rounded_percent(s.smart_blur_fraction) > 0) {
        if (g_services.smart_blur != nullptr)
            g_services.smart_blur(s.target, s.blur_rect, s.through_selection != 0,
                                  static_cast<float>(s.smart_blur_fraction));
        s.smart_blur_applied = s.smart_blur;
    }
    if (edge_effect_due(s)) {
        // Seeded from the amount, so the same amount gives the same jagged edge.
        const int32_t seed = static_cast<int32_t>(std::lround(s.edge_fraction * 65535.0));
        // The seed takes two words, low word first, the second being its sign extension: a
        // fraction of 0.25 gives 16384 and 0.
        s.jagged_random[0] = static_cast<uint32_t>(seed);
        s.jagged_random[1] = seed < 0 ? 0xFFFFFFFFu : 0u;
        if (g_services.edge_effect != nullptr) g_services.edge_effect(true, s.selection_active != 0);
        s.edge_amount_applied = s.edge_amount;
    }
}

void refresh_underpainting_target() {
    const underpainting_state& s = underpainting();
    if (g_services.refresh != nullptr && document_of_target() != nullptr)
        g_services.refresh(document_of_target(), s.on_layer != 0, s.canvas_rect);
}

void update_underpainting_controls() {
    // Without the service the controls count as disabled, which also commits a pending result in
    // the next step.
    const bool disabled = g_services.controls_disabled == nullptr || g_services.controls_disabled();
    // A commit here comes back into this function through reset_underpainting_controls. The
    // nesting ends there because active is already cleared, and the state read below is the one
    // after the reset.
    commit_underpainting_if_stale(disabled);
    const underpainting_state& s = underpainting();
    enable_element(!disabled, kElementSmartBlurSlider, false);
    enable_element(!disabled, kElementUnderpaintingStyle, false);
    enable_element(!disabled, kElementEdgeEffectType, false);
    enable_element(!disabled && s.edge_type != 0, kElementEdgeSlider, false);
    enable_element(g_services.document_open != nullptr && g_services.document_open(),
                   kElementUnderpaintingPalette, false);
    enable_element(s.active != 0, kElementUnderpaintingLimbo, false);
    show_popup_choices();
}

// A result is stale when the controls are disabled or another target has become current. Without
// the current_target service nothing matches, so a pending result is committed.
void commit_underpainting_if_stale(bool disabled) {
    const underpainting_state& s = underpainting();
    if (current_canvas == nullptr || !s.active) return;
    picture* now = g_services.current_target != nullptr
                       ? g_services.current_target(current_canvas, s.on_layer)
                       : nullptr;
    if (disabled || now != s.target) commit_underpainting();
}

// Without a current canvas there is nothing to record into, so the pending result is discarded
// through reset_underpainting.
void commit_underpainting() {
    underpainting_state& s = underpainting();
    if (current_canvas == nullptr) {
        reset_underpainting();
        return;
    }
    if (!s.active) return;
    // Cleared first: the commit of the undo step ends the underpainting, and must find nothing pending.
    s.active = 0;
    if (g_services.record_step == nullptr ||
        !g_services.record_step(document_of_target(), s.target, s.on_layer != 0, s.backup, s.work_rect)) {
        // No step could hold the change: the unprocessed pixels stay, so nothing changes beyond undo.
        put_back(s, s.work_rect);
    }
    // The redraw must come before the reset, which clears the document, the layer flag and the
    // target it relies on.
    refresh_underpainting_target();
    // Dropped whether or not the step was recorded, so record_step may only borrow the backup and
    // must not free or keep it.
    drop_underpainting_backup();
    reset_underpainting_controls(false);
}

// With no current canvas the pixels are not written back; only the backup is released and the
// settings are reset.
void reset_underpainting() {
    underpainting_state& s = underpainting();
    if (s.active) {
        if (current_canvas != nullptr) {
            put_back(s, s.work_rect);
            refresh_underpainting_target();
        }
        drop_underpainting_backup();
    }
    reset_underpainting_controls(false);
}

// Both are called around every undo step: with nothing pending they leave the palette alone.
void end_underpainting() {
    if (underpainting().active) commit_underpainting();
}

void cancel_underpainting() {
    if (underpainting().active) reset_underpainting();
}

void reset_underpainting_controls(bool redraw) {
    if (g_services.clear_focus != nullptr) g_services.clear_focus();
    // Goes before the lines below: the sliders show the values it sets, and clearing active keeps
    // update_underpainting_controls from committing again.
    reset_underpainting_values();
    const underpainting_state& s = underpainting();
    set_element_value(kElementSmartBlurSlider, s.smart_blur, redraw);
    set_element_value(kElementEdgeSlider, s.edge_amount, redraw);
    update_underpainting_controls();
}

// The backup and the rectangles are not touched, so a caller ending a pending result must restore
// or record it and drop the backup first.
void reset_underpainting_values() {
    underpainting_state& s = underpainting();
    s.brightness = s.styles[0].brightness;
    s.contrast = s.styles[0].contrast;
    s.hue = s.styles[0].hue;
    s.saturation = s.styles[0].saturation;
    s.value = s.styles[0].value;
    s.edge_fraction = 0.25;
    s.smart_blur_fraction = 0.0;
    // 0.25 in 16.16, the slider's form of edge_fraction above; the two must be changed together.
    // The effect still stays off, since the edge type is reset to 0.
    s.edge_amount = 0x4000;
    s.smart_blur_applied = 0;
    s.smart_blur = 0;
    s.edge_amount_applied = 0;
    s.area_from_operation = 1;
    s.style_previous = s.style = s.edge_type_previous = s.edge_type_chosen = 0;
    s.active = s.on_layer = s.through_selection = s.selection_active = 0;
    s.target = nullptr;
    s.document = nullptr;
    s.edge_type = 0;
}

void drop_underpainting_backup() {
    underpainting_state& s = underpainting();
    if (s.backup != nullptr && g_services.drop_backup != nullptr) g_services.drop_backup(s.backup);
    // Cleared so that a second call finds nothing to drop.
    s.backup = nullptr;
}
