#include "EditOps/resize_dialog.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "EditOps/image_resize.h"
#include "Effects/effect_runner.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Text/text_tool_commands.h"

uint8_t constrain_file_size = 1;

namespace {

constexpr int16_t kResizeDialog = 62;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kWidthItem = 3, kWidthUnitItem = 4, kHeightItem = 5;
constexpr int16_t kHeightUnitItem = 6, kResolutionItem = 7, kResolutionUnitItem = 8, kConstrainItem = 9;
constexpr int16_t kWidthLabel = 10, kResolutionLabel = 12, kCurrentGroup = 13, kCurrentTitle = 14;
constexpr int16_t kNewGroup = 15, kNewTitle = 16, kCurrentWidth = 18, kWidthUnitName = 19;
constexpr int16_t kCurrentHeight = 21, kHeightUnitName = 22, kCurrentResolution = 24,
                  kResolutionUnitName = 25;
constexpr int16_t kUnitList = 6, kResolutionUnitNames = 11, kCurrentSizeText = 523, kNewSizeText = 524,
                  kKilobytes = 83, kMegabytes = 84;
constexpr int16_t kTooLarge = 350, kTooLittleChange = 349;
constexpr double kCmPerInch = 2.54, kInchPerCm = 0.39370078740157477;
constexpr double kSmallest = 0.2, kLargest = 10000.0;
constexpr double kScriptSmallestScale = 0.01, kScriptLargestScale = 100.0;
constexpr int16_t kScaleName = 231;
constexpr int16_t kResizeCatalogueEntry = 24, kResizeNamedCommand = 271;

double inch_resolution(double res, int16_t unit) {
    return unit == 2 ? res * kCmPerInch : res;
}

void show_length(WindowPtr dialog, int16_t item, double value, int16_t unit) {
    Handle h = dialog_item_handle(dialog, item);
    if (h == nullptr) return;
    format_real_text(h, value, unit);
    Str255 text{};
    get_item_text(h, text);
    set_dialog_item_text(dialog, item, text);
}

void show_resolution(WindowPtr dialog, int16_t item, double res) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", res);
    set_dialog_item_string(dialog, item, text);
}

std::string message(int16_t list, int16_t n) {
    Str255 text{};
    get_indexed_pstring(text, list, n);
    return pstring_text(text);
}

std::string memory_text(const resize_fields& f) {
    bool megabytes = false;
    const int32_t n =
        picture_memory_amount(f.w, f.h, f.res_in, f.width_unit, f.height_unit, f.W, f.H, &megabytes);
    return std::to_string(n) + message(kMessageList, megabytes ? kMegabytes : kKilobytes);
}

void draw_resize_group_box(WindowPtr dialog, int16_t item) {
    const Rect box = dialog_item_box(dialog, item);
    draw_group_box(dialog, &box, item, true);
}

void show_fields(WindowPtr dialog, const resize_fields& f) {
    show_length(dialog, kWidthItem, f.w, f.width_unit);
    show_length(dialog, kHeightItem, f.h, f.height_unit);
    show_resolution(dialog, kResolutionItem, f.res);
}

void show_new_size(WindowPtr dialog, resize_fields& f) {
    if (!f.redraw) return;
    set_dialog_item_string(dialog, kNewTitle, message(kMessageList, kNewSizeText) + memory_text(f));
    draw_resize_group_box(dialog, kNewGroup);
    f.redraw = false;
}

// The typed real of a field, 0 when it is none.
double typed(WindowPtr dialog, int16_t item) {
    return get_item_real(dialog_item_handle(dialog, item));
}

} // namespace

void resize_fields::start(double width, double height, double resolution, int16_t wu, int16_t hu, int16_t ru,
                          bool keep) {
    W = width;
    H = height;
    width_unit = wu;
    height_unit = hu;
    resolution_unit = ru == 2 ? 2 : 1;
    res_in = ores_in = resolution;
    w = ow = pixels_to_unit(W, width_unit, res_in, W);
    h = oh = pixels_to_unit(H, height_unit, res_in, H);
    res = ores = resolution_unit == 2 ? res_in / kCmPerInch : res_in;
    constrain = keep;
    redraw = true;
}

void resize_fields::typed_width(double value) {
    w = value > 0 ? value : ow;
    if (constrain && ((width_unit == unit_percent && std::lround(w * 100) != 10000) ||
                      (width_unit == unit_pixels && std::lround(w) != std::lround(W))))
        constrain = false;
    const double w_px = unit_to_pixels(w, width_unit, res_in, W);
    if (!(height_unit == unit_pixels && constrain)) h = pixels_to_unit(w_px * H / W, height_unit, res_in, H);
    if (constrain && width_unit != unit_pixels) {
        res = res * W / w_px;
        res_in = inch_resolution(res, resolution_unit);
    } else {
        redraw = true;
    }
}

void resize_fields::typed_height(double value) {
    h = value > 0 ? value : oh;
    if (constrain && ((height_unit == unit_percent && std::lround(h * 100) != 10000) ||
                      (height_unit == unit_pixels && std::lround(h) != std::lround(H))))
        constrain = false;
    const double h_px = unit_to_pixels(h, height_unit, res_in, H);
    if (!(width_unit == unit_pixels && constrain)) w = pixels_to_unit(h_px * W / H, width_unit, res_in, W);
    if (constrain && height_unit != unit_pixels) {
        res = res * H / h_px;
        res_in = inch_resolution(res, resolution_unit);
    } else {
        redraw = true;
    }
}

void resize_fields::changed_width_unit(int16_t unit) {
    if (unit == width_unit) return;
    const double w_px = constrain ? W : unit_to_pixels(w, width_unit, res_in, W);
    width_unit = unit;
    ow = pixels_to_unit(W, unit, ores_in, W);
    w = pixels_to_unit(w_px, unit, res_in, W);
}

void resize_fields::changed_height_unit(int16_t unit) {
    if (unit == height_unit) return;
    const double h_px = constrain ? H : unit_to_pixels(h, height_unit, res_in, H);
    height_unit = unit;
    oh = pixels_to_unit(H, unit, ores_in, H);
    h = pixels_to_unit(h_px, unit, res_in, H);
}

void resize_fields::typed_resolution(double value) {
    const double w_px = unit_to_pixels(w, width_unit, res_in, W);
    const double h_px = unit_to_pixels(h, height_unit, res_in, H);
    res = value > 0 ? value : ores;
    res_in = inch_resolution(res, resolution_unit);
    if (constrain || width_unit == unit_pixels || height_unit == unit_pixels) {
        if (width_unit != unit_pixels) w = pixels_to_unit(w_px, width_unit, res_in, W);
        if (height_unit != unit_pixels) h = pixels_to_unit(h_px, height_unit, res_in, H);
    }
    if (!constrain) redraw = true;
}

void resize_fields::changed_resolution_unit(int16_t unit) {
    if (unit == resolution_unit || (unit != 1 && unit != 2)) return;
    const double factor = unit == 2 ? kInchPerCm : kCmPerInch;
    res *= factor;
    ores *= factor;
    resolution_unit = unit;
    res_in = inch_resolution(res, resolution_unit);
}

void resize_fields::flipped_constrain() {
    constrain = !constrain;
    if (!constrain) return;
    w = ow;
    h = oh;
    res = ores;
    res_in = inch_resolution(ores, resolution_unit);
    redraw = true;
}

bool resize_fields::scale(double* out) const {
    if (constrain) {
        *out = 1.0;
        return true;
    }
    const double w_px = unit_to_pixels(w, width_unit, res_in, W);
    const double h_px = unit_to_pixels(h, height_unit, res_in, H);
    if (w_px > 32767.0 || h_px > 32767.0) return false;
    *out = std::sqrt((w_px * h_px) / (W * H));
    return true;
}

int32_t picture_memory_amount(double w, double h, double res_in, int16_t width_unit, int16_t height_unit,
                              double width_reference, double height_reference, bool* megabytes) {
    const double bytes = unit_to_pixels(w, width_unit, res_in, width_reference) *
                         unit_to_pixels(h, height_unit, res_in, height_reference) * 4.0;
    *megabytes = bytes > 1048576.0;
    return int32_t(*megabytes ? std::trunc((bytes + 1048575.0) / 1048576.0)
                              : std::trunc((bytes + 1023.0) / 1024.0));
}

namespace {

// The resolution, then the factor, in the steps they take; true when the document changed.
bool apply_resize_change(double resolution, double scale) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const float before = c->canvas_resolution;
    const bool changed = float(resolution) != before;
    if (changed) {
        c->canvas_resolution = float(resolution);
        c->thumbnails_dirty = 1;
        update_last_effect_items();
    }
    if (scale <= 0.999 || scale >= 1.001) {
        // The resize's step gives the resolution from before back on undo; without a resize it stays.
        if (resize_document(scale, before)) return true;
        c->canvas_resolution = before;
        return false;
    }
    if (scale == 1.0) {
        if (!changed) return false;
        if (begin_undo_record(c, undo_kind_resolution, kResizeImageOpcode, false)) {
            newest_undo_record()->saved_resolution = before;
            // The texts' sizes are in points: their pixels follow the new resolution.
            refresh_text_layers_for_resolution(c);
            return true;
        }
        c->canvas_resolution = before;
        report_error(message_no_memory_for_undo);
        return false;
    }
    c->canvas_resolution = before;
    report_error(kTooLittleChange);
    return false;
}

// Only a change of the pixels is recorded: a new resolution alone is no token.
bool resize_is_scaling(const resize_params& p) {
    return p.resolution == 0 || p.scale <= 0.999 || p.scale >= 1.001;
}

// The dialog on the current document: on OK the factor and the new resolution in pixels per inch, and
// the document takes the units chosen.
bool resize_dialog_run(void* params) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    auto& p = *static_cast<resize_params*>(params);
    set_cursor_by_id(-1, false);
    WindowPtr dialog = open_centered_dialog(kResizeDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    const auto preferred = int16_t(general_prefs.u16(prefs_offset::measuring_unit));
    const int16_t unit =
        preferred >= unit_pixels && preferred <= unit_percent ? preferred : int16_t(unit_pixels);
    resize_fields f;
    f.start(c->width, c->height, c->canvas_resolution, unit, unit, c->canvas_resolution_unit,
            constrain_file_size);
    set_dialog_item_checked(dialog, kConstrainItem, f.constrain);
    show_fields(dialog, f);
    set_dialog_popup_value(dialog, kWidthUnitItem, f.width_unit);
    set_dialog_popup_value(dialog, kHeightUnitItem, f.height_unit);
    set_dialog_popup_value(dialog, kResolutionUnitItem, f.resolution_unit);
    show_length(dialog, kCurrentWidth, f.w, f.width_unit);
    show_length(dialog, kCurrentHeight, f.h, f.height_unit);
    show_resolution(dialog, kCurrentResolution, f.res);
    set_dialog_item_string(dialog, kWidthUnitName, message(kUnitList, f.width_unit));
    set_dialog_item_string(dialog, kHeightUnitName, message(kUnitList, f.height_unit));
    set_dialog_item_string(dialog, kResolutionUnitName,
                           message(kUnitList, int16_t(kResolutionUnitNames + f.resolution_unit)));
    set_dialog_item_string(dialog, kCurrentTitle, message(kMessageList, kCurrentSizeText) + memory_text(f));
    hide_dialog_item(dialog, kCurrentTitle);
    hide_dialog_item(dialog, kNewTitle);
    for (int16_t group : {kCurrentGroup, kNewGroup}) {
        const Rect box = dialog_item_box(dialog, group);
        set_dialog_item(dialog, group, user_item, draw_resize_group_box, &box);
    }
    select_item_text(dialog, kWidthItem, 0, 0x7fff);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    int16_t keyboard = 0;
    reset_keyboard_mode(&keyboard);
    bool accepted = false;
    double scale = 1.0;
    for (bool done = false; !done;) {
        show_new_size(dialog, f);
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        switch (item) {
        case kOkItem: {
            double v = 0;
            if (!get_item_real_in_range(dialog_item_handle(dialog, kWidthItem), &v, kSmallest, kLargest,
                                        true) ||
                !get_item_real_in_range(dialog_item_handle(dialog, kHeightItem), &v, kSmallest, kLargest,
                                        true) ||
                !get_item_real_in_range(dialog_item_handle(dialog, kResolutionItem), &v, kSmallest, kLargest,
                                        true))
                break;
            if (!f.scale(&scale)) {
                report_error(kTooLarge);
                break;
            }
            accepted = done = true;
            break;
        }
        case kCancelItem:
            done = true;
            break;
        case kWidthItem:
            f.typed_width(typed(dialog, kWidthItem));
            set_dialog_item_checked(dialog, kConstrainItem, f.constrain);
            show_length(dialog, kHeightItem, f.h, f.height_unit);
            show_resolution(dialog, kResolutionItem, f.res);
            break;
        case kHeightItem:
            f.typed_height(typed(dialog, kHeightItem));
            set_dialog_item_checked(dialog, kConstrainItem, f.constrain);
            show_length(dialog, kWidthItem, f.w, f.width_unit);
            show_resolution(dialog, kResolutionItem, f.res);
            break;
        case kResolutionItem:
            f.typed_resolution(typed(dialog, kResolutionItem));
            show_length(dialog, kWidthItem, f.w, f.width_unit);
            show_length(dialog, kHeightItem, f.h, f.height_unit);
            break;
        case kWidthUnitItem:
            f.changed_width_unit(get_dialog_popup_value(dialog, kWidthUnitItem));
            show_length(dialog, kWidthItem, f.w, f.width_unit);
            break;
        case kHeightUnitItem:
            f.changed_height_unit(get_dialog_popup_value(dialog, kHeightUnitItem));
            show_length(dialog, kHeightItem, f.h, f.height_unit);
            break;
        case kResolutionUnitItem:
            f.changed_resolution_unit(get_dialog_popup_value(dialog, kResolutionUnitItem));
            show_resolution(dialog, kResolutionItem, f.res);
            break;
        case kConstrainItem:
            f.flipped_constrain();
            set_dialog_item_checked(dialog, kConstrainItem, f.constrain);
            if (f.constrain) {
                show_fields(dialog, f);
                select_item_text(dialog, kWidthItem, 0, 0x7fff);
            }
            break;
        default:
            if (item >= kWidthLabel && item <= kResolutionLabel)
                select_item_text(dialog, int16_t(kWidthItem + 2 * (item - kWidthLabel)), 0, 0x7fff);
            break;
        }
    }
    constrain_file_size = f.constrain ? 1 : 0;
    restore_keyboard_mode(keyboard);
    close_dialog(dialog);
    set_modal_menu_state(false);
    if (!accepted) return false;
    // Percent is never kept as the document's unit.
    if (f.width_unit != unit_percent) c->canvas_width_unit = f.width_unit;
    if (f.height_unit != unit_percent) c->canvas_height_unit = f.height_unit;
    c->canvas_resolution_unit = f.resolution_unit;
    p.resolution = f.res_in;
    p.scale = scale;
    return true;
}

bool resize_ready(effect_run) {
    return current_canvas != nullptr && current_canvas->frame_stack == nullptr;
}

// A played token's factor outside its range is no resize at all.
bool resize_check(void* params) {
    const auto& p = *static_cast<const resize_params*>(params);
    return p.resolution != 0 || (p.scale >= kScriptSmallestScale && p.scale <= kScriptLargestScale);
}

// A played token keeps the document's resolution; the dialog's answer sets its own first.
bool resize_apply(const void* params, effect_run) {
    const auto& p = *static_cast<const resize_params*>(params);
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    if (p.resolution == 0) return resize_document(p.scale, c->canvas_resolution);
    return apply_resize_change(p.resolution, p.scale);
}

void resize_record(const void* params) {
    const auto& p = *static_cast<const resize_params*>(params);
    if (resize_is_scaling(p)) record_resize_image(p.scale);
}

constexpr effect_field kResizeFields[] = {
    {.keyword = "scale",
     .kind = field_kind::extended_value,
     .storage = field_storage::f64,
     .offset = offsetof(resize_params, scale),
     .script_low = kScriptSmallestScale,
     .script_high = kScriptLargestScale,
     .format = "%8.5f",
     .name_item = kScaleName,
     .describe = [](int16_t name, int32_t at) {
         describe_real_range_param(name, at, kScriptSmallestScale, kScriptLargestScale, 0, 0, 0);
     },
     .initial = 1.0},
};

} // namespace

resize_params resize_kept;

const effect_declaration resize_effect{
    .guid = kGuidCanvasResize,
    .catalogue_position = kResizeCatalogueEntry,
    .named_command = kResizeNamedCommand,
    .opcode = kResizeImageOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "resize_image",
    .dialog = kResizeDialog,
    .target = effect_target::document,
    .needs_active = true,
    .needs_document = true,
    .fields = kResizeFields,
    .kept = &resize_kept,
    .params_size = sizeof(resize_params),
    .form = effect_engine_form::apply,
    .apply = resize_apply,
    .hooks = {.run = resize_dialog_run},
    .check = resize_check,
    .ready = resize_ready,
    .record = resize_record,
    .hold_range = true,
};

void apply_resize_answer(double resolution, double scale) {
    if (apply_resize_change(resolution, scale) && resize_is_scaling(resize_params{scale, resolution}))
        record_resize_image(scale);
}
