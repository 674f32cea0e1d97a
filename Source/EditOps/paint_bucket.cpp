/*
 * Fills a layer, the canvas or the current mask from one click, replays such clicks from script
 * tokens and records them. plan_bucket_click picks the target and the fill mode and prepares
 * g_fill_region; bucket_seed_refused then sets how a layer's pixels are compared and checks the
 * protect colour, and bucket_fill_at paints, commits the undo record and redraws. The settings
 * live in g_paint_bucket and the working state of one fill in g_fill_region, so these steps must
 * run in that order. Fill positions are in the target's coordinates, while the selection is in the
 * canvas's, and the small helpers convert between them. The options dialog at the end edits the
 * threshold and the protect colour on copies that reach g_paint_bucket only on OK.
 */
#include "EditOps/paint_bucket.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/area_fills.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/clipboard_sync.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kBucketUndoKind = 117;
constexpr uint16_t kOptions5Opcode = 266, kLimitRectOpcode = 88, kClick3Opcode = 117, kOptions3Opcode = 116,
                   kOptionsOpcode = 51, kClickOpcode = 52;

bool bucket_mask_channel_current(const canvas* c) {
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    return entry != nullptr && is_mask_channel_kind(entry->kind);
}

// The target counts as a layer when it is not the document held in g_fill_region, so that document
// must be set before this or the conversions below are used.
bool bucket_layer_target(const picture* target) {
    return target != static_cast<const picture*>(g_fill_region.doc);
}

// The whole canvas as the target sees it. With a layer origin of 100 across and a canvas 800 wide,
// left is -100 and right is 700; the result is not clamped to the layer.
Rect bucket_canvas_bounds_in_target(const picture* target) {
    const canvas* c = g_fill_region.doc;
    Rect r{0, 0, c->height, c->width};
    if (bucket_layer_target(target)) {
        r.top = static_cast<int16_t>(r.top - target->origin_v);
        r.bottom = static_cast<int16_t>(r.bottom - target->origin_v);
        r.left = static_cast<int16_t>(r.left - target->origin_h);
        r.right = static_cast<int16_t>(r.right - target->origin_h);
    }
    return r;
}

Rect bucket_to_target(const picture* target, Rect r) {
    if (!bucket_layer_target(target)) return r;
    return Rect{static_cast<int16_t>(r.top - target->origin_v), static_cast<int16_t>(r.left - target->origin_h),
                static_cast<int16_t>(r.bottom - target->origin_v), static_cast<int16_t>(r.right - target->origin_h)};
}

// Cuts r to the target's pixels. A rectangle wholly outside comes back empty or with its edges
// crossed: left 900 and right 950 on a width of 800 give left 900 and right 800.
Rect bucket_clamped(Rect r, const picture* target) {
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, target->height);
    r.right = std::min(r.right, target->width);
    return r;
}

// The selection value is the top byte of the canvas's own pixel, low where selected: the callers
// take values under 0x80 as inside. A point off the canvas, or a canvas without a database, gives
// 0xff and so counts as outside.
uint32_t bucket_selection_mask_at(const canvas* c, int32_t ch, int32_t cv) {
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr || ch < 0 || cv < 0 || ch >= c->width || cv >= c->height) return 0xff;
    uint32_t p = 0;
    db->pb_get(static_cast<short>(cv), static_cast<short>(ch), 1, &p);
    return p >> 24;
}

bool bucket_inside(const Rect& r, int32_t h, int32_t v) {
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// The header's length covers itself and the values, so it must match the number of shorts sent
// after it: five values make the header size plus 10.
void bucket_put_shorts(uint16_t opcode, const int16_t* values, int n) {
    const script_token header{opcode, 0, static_cast<int32_t>(kScriptTokenHeaderSize + 2 * n)};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    for (int i = 0; i < n; ++i)
        record_token(&values[i], 2, script_data_short);
}

// Grows and paints a region; false when the region or the painting had no memory.
bool bucket_grow_and_paint(int32_t h, int32_t v, bool by_threshold) {
    fill_region_state& f = g_fill_region;
    if (by_threshold) {
        f.match_mode = region_match_threshold;
        // The threshold reads the pixels as they are stored.
        f.composite_over_white = false;
        f.compare_coverage = false;
    } else {
        // Any one of the three settings needs a graded match; with all of them off only equal
        // pixels belong to the region.
        const bool soft = g_paint_bucket.tolerance_whole || g_paint_bucket.feather_whole || g_paint_bucket.antialias;
        f.match_mode = soft ? region_match_distance : region_match_exact;
    }
    if (!alloc_fill_region()) {
        set_cursor_by_id(cursor_arrow, false);
        report_error(message_out_of_memory);
        return false;
    }
    bool painted;
    if (by_threshold) {
        // The region is grown first, because the source is prepared for the region that was found
        // and the painting needs both.
        grow_region_scanline(h, v);
        prepare_fill_source_for_region(g_paint_bucket.fill_source);
        painted = f.mask_channel_mode ? paint_region_plain() : paint_region_by_mask();
    } else {
        grow_region_spans(h, v);
        prepare_fill_source_for_region(g_paint_bucket.fill_source);
        // Tolerance alone widens the region but leaves its edge hard, so it still takes the plain
        // painter. Only antialias or feather needs the soft one, and a mask channel never uses it.
        if (f.mask_channel_mode || !(g_paint_bucket.antialias || g_paint_bucket.feather_whole))
            painted = paint_region_plain();
        else
            painted = paint_region_soft();
    }
    // Reached whether the painting succeeded or not, so the buffers do not outlive the click.
    free_fill_buffers();
    return painted;
}

} // namespace

// Settles where a click paints and how. A plan without a target means that nothing may be filled:
// no document, a group as the current layer, or a layer that was not committed. With a target,
// g_paint_bucket holds the mode and g_fill_region is prepared for the calls that follow.
bucket_click_plan plan_bucket_click(bool live) {
    canvas* c = current_canvas;
    bucket_click_plan plan;
    if (c == nullptr) return plan;
    picture* target = c;
    uint8_t rectangular = 0;
    const bool selection = canvas_has_selection(c, &rectangular);
    int16_t mode;
    if (bucket_mask_channel_current(c)) {
        // With a mask channel current the target stays the canvas, and the layer and the threshold
        // option are passed over.
        mode = !selection ? int16_t(bucket_fill_by_colour) : rectangular ? int16_t(bucket_fill_mask_rectangle) : int16_t(bucket_fill_mask_selection);
    } else {
        if (picture* layer = c->current_layer) {
            if (layer->kind == picture_kind_group) return plan;
            if (layer->kind != picture_kind_pixel) {
                // Only a live click goes through the confirming call; a replay commits directly.
                // If either returns false the click ends here.
                if (!(live ? confirm_commit_layer(layer) : commit_layers(layer))) return plan;
                plan.committed = true;
                // Committing can change the current layer, so it is read again instead of using
                // the old pointer.
                if (c->current_layer == nullptr) return bucket_click_plan{};
            }
            target = c->current_layer;
        }
        // Tested before the selection, so the threshold mode is taken even when something is
        // selected.
        if (g_paint_bucket.layer_option == 1)
            mode = bucket_fill_by_threshold;
        else if (selection)
            mode = rectangular ? bucket_fill_rectangle : bucket_fill_selection;
        else
            mode = bucket_fill_by_colour;
    }
    g_paint_bucket.fill_target_mode = mode;
    plan.target = target;
    prepare_bucket_fill(target, c);
    return plan;
}

// Tells whether the clicked pixel has the protect colour. For a layer it also sets the two
// comparison flags that the region growing uses, so it matters even to a caller that ignores the
// answer. A point outside the target is not refused and leaves the flags as they were.
bool bucket_seed_refused(picture* target, int32_t h, int32_t v) {
    fill_region_state& f = g_fill_region;
    if (h < 0 || v < 0 || h >= target->width || v >= target->height) return false;
    IPictureDatabase* db = slot_database(target->image_plane);
    uint32_t p = 0;
    if (db) db->pb_get(static_cast<short>(v), static_cast<short>(h), 1, &p);
    if (bucket_layer_target(target)) {
        f.composite_over_white = false;
        // Coverage is compared only when transparency is not preserved and the clicked pixel is
        // nearly opaque, with a top byte of at least 250 out of 255.
        f.compare_coverage = general_prefs.u8(prefs_offset::preserve_transparency) == 0 && (p >> 24) >= 0xfa;
        p = region_read_value(p);
    }
    // Only the low 24 bits are compared, so the top byte cannot hide a match. Mask values are not
    // colours, so a mask channel is never refused.
    return !f.mask_channel_mode && g_paint_bucket.protect_color_on &&
           (p & 0x00ffffffu) == (g_paint_bucket.protect_color & 0x00ffffffu);
}

// Paints with the mode already in g_paint_bucket. False means only that no target or document was
// prepared; a failed fill is reported here and still returns true, as does a click that had
// nothing to fill.
bool bucket_fill_at(int32_t h, int32_t v, bool current) {
    fill_region_state& f = g_fill_region;
    picture* target = f.target;
    canvas* c = f.doc;
    if (target == nullptr || c == nullptr) return false;
    (void)current;
    set_cursor_by_id(cursor_watch, false);
    f.fill_color = primary_color() & 0x00ffffffu;
    // The click may lie beside a layer smaller than the canvas. It is moved to the nearest pixel:
    // 950 on a width of 800 becomes 799.
    h = std::clamp<int32_t>(h, 0, target->width - 1);
    v = std::clamp<int32_t>(v, 0, target->height - 1);
    f.limit_rect = bucket_clamped(g_paint_bucket.limit_rect, target);
    // A source the fill does not know, or the clone source when there is none, fills with the colour.
    if (g_paint_bucket.fill_source < fill_source_color || g_paint_bucket.fill_source > fill_source_weave ||
        (g_paint_bucket.fill_source == fill_source_clone && clone_source == nullptr))
        g_paint_bucket.fill_source = fill_source_color;
    // The selection tests need canvas coordinates, so the layer's origin is added back to the
    // clamped point.
    const int32_t ch = h + (bucket_layer_target(target) ? target->origin_h : 0);
    const int32_t cv = v + (bucket_layer_target(target) ? target->origin_v : 0);
    bool filled = true, attempted = true;
    // The area a mode fills, with the gradient laid over it first.
    auto fill_bounds = [&](const Rect& r) {
        f.filled_bounds = r;
        prepare_fill_source(g_paint_bucket.fill_source, r);
    };
    // The selection bounds filled through the selection: the gradient runs over the selected pixels.
    auto fill_selection_bounds = [&] {
        f.filled_bounds = bucket_to_target(target, c->selection_bounds);
        prepare_fill_source_through_selection(g_paint_bucket.fill_source, f.filled_bounds);
    };
    switch (g_paint_bucket.fill_target_mode) {
    case bucket_fill_selection: {
        // A click inside fills the selected pixels; a click outside takes the whole canvas and
        // passes the inverted flag, so the unselected pixels are filled instead.
        const bool inside = bucket_selection_mask_at(c, ch, cv) < 0x80;
        if (inside)
            fill_selection_bounds();
        else
            fill_bounds(bucket_to_target(target, Rect{0, 0, c->height, c->width}));
        filled = fill_through_selection(target, f.filled_bounds, !inside, 1.0, kBucketUndoKind);
        break;
    }
    case bucket_fill_by_colour:
        filled = bucket_grow_and_paint(h, v, false);
        break;
    case bucket_fill_by_threshold:
        filled = bucket_grow_and_paint(h, v, true);
        break;
    case bucket_fill_rectangle: {
        uint8_t rectangular = 0;
        const Rect sel = c->selection_bounds;
        // Checked again because the mode can also come from apply_legacy_bucket_options, which
        // does not look at the selection. Without a rectangular one the whole canvas is filled.
        if (!canvas_has_selection(c, &rectangular) || !rectangular) {
            fill_bounds(bucket_canvas_bounds_in_target(target));
            filled = fill_rect_with_opacity(target, f.filled_bounds, 1.0, kBucketUndoKind);
        } else if (bucket_inside(sel, ch, cv)) {
            fill_bounds(bucket_to_target(target, sel));
            filled = fill_rect_with_opacity(target, f.filled_bounds, 1.0, kBucketUndoKind);
        } else {
            // The bounds stay the whole canvas for the source and the redraw, while the fill
            // itself is given the rectangle to leave out.
            fill_bounds(bucket_canvas_bounds_in_target(target));
            filled = fill_outside_rect(bucket_to_target(target, sel));
        }
        break;
    }
    case bucket_fill_mask_selection:
        if (bucket_selection_mask_at(c, ch, cv) >= 0x80) {
            // A click outside the selection leaves a mask alone: nothing is painted, committed or
            // redrawn, and the call still returns true.
            attempted = false;
            break;
        }
        fill_selection_bounds();
        filled = fill_mask_with_luminance(target, f.filled_bounds, 1.0, kBucketUndoKind, true);
        break;
    case bucket_fill_mask_rectangle: {
        uint8_t rectangular = 0;
        if (!canvas_has_selection(c, &rectangular) || !rectangular || !bucket_inside(c->selection_bounds, ch, cv)) {
            attempted = false;
            break;
        }
        fill_bounds(bucket_to_target(target, c->selection_bounds));
        filled = fill_mask_with_luminance(target, f.filled_bounds, 1.0, kBucketUndoKind, false);
        break;
    }
    default:
        // Takes bucket_fill_whole from the old options and any mode without a case of its own.
        fill_bounds(bucket_canvas_bounds_in_target(target));
        filled = fill_rect_with_opacity(target, f.filled_bounds, 1.0, kBucketUndoKind);
        break;
    }
    const bool grown = g_paint_bucket.fill_target_mode == bucket_fill_by_colour ||
                       g_paint_bucket.fill_target_mode == bucket_fill_by_threshold;
    if (!filled) {
        // A region fill also returns false when the user stopped it, and that must not be shown as
        // a lack of memory.
        if (!(grown && user_abort_latched())) report_error(message_out_of_memory);
        set_cursor_by_id(cursor_arrow, false);
        return true;
    }
    if (attempted) {
        commit_undo_record();
        // filled_bounds is in the target's coordinates and the redraw wants the canvas's, so the
        // origin is added: left 20 in a layer at 100 becomes 120.
        Rect shown = f.filled_bounds;
        if (bucket_layer_target(target)) {
            shown.top = static_cast<int16_t>(shown.top + target->origin_v);
            shown.bottom = static_cast<int16_t>(shown.bottom + target->origin_v);
            shown.left = static_cast<int16_t>(shown.left + target->origin_h);
            shown.right = static_cast<int16_t>(shown.right + target->origin_h);
        }
        invalidate_canvas_rect(c, &shown);
        mark_thumbnails_dirty(c, true);
        // With transparency preserved the layer's bounds are left as they are.
        if (bucket_layer_target(target) && general_prefs.u8(prefs_offset::preserve_transparency) == 0)
            (void)update_layer_bounds(target, 0);
        update_last_effect_items();
    }
    set_cursor_by_id(cursor_arrow, false);
    // The growing ran out of room for spans, so part of the region may be unfilled; what was
    // painted stays and is undoable.
    if (f.span_stack_overflow) beep();
    return true;
}

// Runs plan, limit, protect check, fill and record in turn. A click refused for its colour is not
// recorded.
void bucket_replay_click(int32_t h, int32_t v) {
    const bucket_click_plan plan = plan_bucket_click(false);
    if (plan.target == nullptr) return;
    // Without a rectangle from the script the limit is set afresh to this target, since the one
    // left by an earlier click may belong to another size.
    if (!g_paint_bucket.limit_rect_given)
        g_paint_bucket.limit_rect = Rect{0, 0, plan.target->height, plan.target->width};
    // The protect colour is checked only when the region grows by colour; the other modes paint
    // over it.
    if (g_paint_bucket.fill_target_mode == bucket_fill_by_colour && bucket_seed_refused(plan.target, h, v)) return;
    (void)bucket_fill_at(h, v, true);
    record_bucket_click_3(h, v);
}

// Replays the older click token. It makes no plan, so the mode stays as
// apply_legacy_bucket_options set it; it commits no layer, returns at once for a group and records
// nothing itself.
void bucket_replay_legacy_click(int32_t h, int32_t v) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    picture* target = c->current_layer ? c->current_layer : c;
    if (target->kind == picture_kind_group) return;
    prepare_bucket_fill(target, c);
    if (!g_paint_bucket.limit_rect_given) g_paint_bucket.limit_rect = Rect{0, 0, target->height, target->width};
    // The layer's pixels are read as a live click reads them; the protect colour is the live click's.
    const bool protect = g_paint_bucket.protect_color_on;
    // Switched off only around the call, which is made for its comparison flags, and then put back
    // as it was.
    g_paint_bucket.protect_color_on = 0;
    (void)bucket_seed_refused(target, h, v);
    g_paint_bucket.protect_color_on = protect;
    (void)bucket_fill_at(h, v, false);
}

// The controls show tolerance and feather, while the fill and the recorded options read
// tolerance_whole and feather_whole.
void refresh_bucket_controls() {
    set_element_value(kElementBucketTolerance, g_paint_bucket.tolerance, false);
    set_element_value(kElementBucketColorFeather, g_paint_bucket.feather, false);
    set_element_state(kElementBucketAntialias, g_paint_bucket.antialias != 0, false);
}

// Turns the three values of the old token into today's settings. what 4 with with 3 gives the
// threshold mode, layer option 1 and the clone source; a what outside 0 to 4 fills the whole
// canvas, and a with other than 2 or 3 means the colour.
void apply_legacy_bucket_options(int16_t what, int16_t with, int16_t direction) {
    (void)direction;
    static constexpr int16_t kModes[5] = {bucket_fill_by_colour, bucket_fill_rectangle, bucket_fill_selection,
                                          bucket_fill_whole, bucket_fill_by_threshold};
    const int16_t mode = what >= 0 && what <= 4 ? kModes[what] : int16_t(bucket_fill_whole);
    g_paint_bucket.fill_target_mode = mode;
    g_paint_bucket.layer_option = what == 4 ? 1 : 0;
    g_paint_bucket.fill_source = with == 2 ? int16_t(fill_source_gradient) : with == 3 ? int16_t(fill_source_clone) : int16_t(fill_source_color);
    set_element_short_value(kElementWhatToFill, g_paint_bucket.layer_option, true);
    set_element_short_value(kElementFillWith, g_paint_bucket.fill_source, true);
}

void record_bucket_options_5() {
    const int16_t values[5] = {g_paint_bucket.layer_option, g_paint_bucket.fill_source, g_paint_bucket.tolerance_whole,
                               g_paint_bucket.feather_whole, static_cast<int16_t>(g_paint_bucket.antialias)};
    bucket_put_shorts(kOptions5Opcode, values, 5);
}

// A rectangle is written vertical first, as top, left, bottom, right, while the click tokens write
// h before v. A reader must keep both orders.
void record_bucket_limit_rect() {
    const Rect& r = g_paint_bucket.limit_rect;
    const int16_t values[4] = {r.top, r.left, r.bottom, r.right};
    bucket_put_shorts(kLimitRectOpcode, values, 4);
}

void record_bucket_click_3(int32_t h, int32_t v) {
    const int16_t values[2] = {static_cast<int16_t>(h), static_cast<int16_t>(v)};
    bucket_put_shorts(kClick3Opcode, values, 2);
}

void record_bucket_options_3() {
    const int16_t values[2] = {g_paint_bucket.layer_option, g_paint_bucket.fill_source};
    bucket_put_shorts(kOptions3Opcode, values, 2);
}

// Writes the old values as given, not the settings made from them, so that a replay can map them
// again.
void record_bucket_options(int16_t what, int16_t with, int16_t direction) {
    const int16_t values[3] = {what, with, direction};
    bucket_put_shorts(kOptionsOpcode, values, 3);
}

void record_bucket_click(int32_t h, int32_t v) {
    const int16_t values[2] = {static_cast<int16_t>(h), static_cast<int16_t>(v)};
    bucket_put_shorts(kClickOpcode, values, 2);
}

namespace {

constexpr int16_t kBucketOptionsDialog = 121;
constexpr int16_t kBucketOptionsOk = 1, kBucketOptionsCancel = 2, kThresholdSliderItem = 3, kSwatchItem = 4,
                  kTakeColourItem = 5, kProtectItem = 6;
constexpr int16_t kSliderTitles = 2, kThresholdTitle = 75;
constexpr uint16_t kThresholdSlot = 50;
constexpr int32_t kWholeThreshold = 0x10000;

// What the dialog edits while it is open. It is kept outside the function because the item
// procedure receives only the dialog and an item number, and because the slider holds a pointer to
// threshold.
struct bucket_options_state {
    WindowPtr dialog = nullptr;
    custom_slider* slider = nullptr;
    int32_t threshold = 0;          // the slider's working copy
    uint32_t options_swatch_color = 0; // the protect colour shown while the dialog is open
};
bucket_options_state g_options;

// Item 4 is the swatch, framed in black; item 3 puts the slider back in step with its value.
void bucket_options_item_proc(WindowPtr dialog, int16_t item) {
    // Drawing for a dialog other than the open one is ignored; once g_options is cleared no real
    // dialog matches.
    if (dialog != g_options.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kThresholdSliderItem && g_options.slider != nullptr) sync_slider(g_options.slider);
    if (item != kSwatchItem) return;
    Rect box = dialog_item_box(dialog, kSwatchItem);
    // The port's colour is put back at the end, so that items drawn after the swatch do not turn
    // black.
    const uint32_t before = get_fore_color24();
    set_fore_color24(g_options.options_swatch_color & 0x00FFFFFFu);
    paint_rect(&box);
    set_fore_color24(0);
    frame_rect(&box);
    set_fore_color24(before);
}

} // namespace

void set_bucket_threshold(int32_t value) {
    g_paint_bucket.threshold_fixed = std::clamp(value, 0, kWholeThreshold);
    // Dividing by 257 brings 0..65536 to 0..255: 32768 gives 127 and 65536 gives 255, where
    // dividing by 256 would give 256 at the top.
    g_paint_bucket.threshold = int16_t(g_paint_bucket.threshold_fixed / 257);
}

// Runs the options dialog to its end. Cancel, or the dialog ending by itself, leaves
// g_paint_bucket unchanged and records nothing.
void bucket_options_dialog() {
    WindowPtr dialog = open_centered_dialog(kBucketOptionsDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return;
    // Filled before the slider is made, since the slider works directly on g_options.threshold.
    g_options = bucket_options_state{dialog, nullptr, g_paint_bucket.threshold_fixed, g_paint_bucket.protect_color};
    unsigned char title[256] = {};
    get_indexed_pstring(title, kSliderTitles, kThresholdTitle);
    g_options.slider = new_dialog_percent_slider(dialog, kThresholdSliderItem, title, kWholeThreshold,
                                                 &g_options.threshold, nullptr, kWholeThreshold / 100);
    if (g_options.slider == nullptr) {
        report_error(message_out_of_memory);
        close_dialog(dialog);
        g_options = bucket_options_state{};
        return;
    }
    // Both items get their drawing procedure before the dialog is shown, so the first drawing
    // already has the slider and the swatch.
    set_dialog_item(dialog, kThresholdSliderItem, user_item, bucket_options_item_proc, nullptr);
    set_dialog_item(dialog, kSwatchItem, user_item, bucket_options_item_proc, nullptr);
    bool protect = g_paint_bucket.protect_color_on != 0;
    set_dialog_item_checked(dialog, kProtectItem, protect);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == kBucketOptionsOk) {
            accepted = true;
            break;
        }
        if (item == kBucketOptionsCancel) break;
        if (item == kThresholdSliderItem && event.kind == mouse_down_event) {
            saved_port keep;
            // global_to_local works on the current port, so the dialog's must be set before the
            // mouse position is converted.
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            // The point is packed with v in the high half and h in the low: v 20 and h 300 make
            // 0x0014012C. The unsigned casts keep the sign of a negative h out of v's half.
            if (point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), g_options.slider))
                track_slider(g_options.slider, local);
        } else if (item == kTakeColourItem) {
            // Taking a colour also turns the protection on, and the swatch is redrawn at once by a
            // direct call.
            protect = true;
            set_dialog_item_checked(dialog, kProtectItem, true);
            g_options.options_swatch_color = primary_color() & 0x00FFFFFFu;
            bucket_options_item_proc(dialog, kSwatchItem);
        } else if (item == kProtectItem) {
            protect = !protect;
            set_dialog_item_checked(dialog, kProtectItem, protect);
        }
    }
    if (accepted) {
        g_paint_bucket.protect_color_on = protect ? 1 : 0;
        g_paint_bucket.protect_color = g_options.options_swatch_color;
        set_bucket_threshold(g_options.threshold);
        // Records the value after clamping, so a replay gets the threshold that was really set.
        record_long_value(kThresholdSlot, g_paint_bucket.threshold_fixed);
    }
    // The slider goes before its dialog, and g_options is cleared last because the slider points
    // into it.
    list_remove_and_free(as_node(g_options.slider));
    close_dialog(dialog);
    g_options = bucket_options_state{};
    set_modal_menu_state(false);
}
