#include "EditOps/fill_command.h"

#include <algorithm>
#include <string>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/effect_preview.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/area_fills.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "WetMedia/wet_layer_creation.h"

double fill_opacity = 1.0;

namespace {

constexpr int16_t kFillDialog = 222, kFillOk = 1, kFillCancel = 2, kFillFirstSource = 3, kFillCloneSource = 5;
constexpr int16_t kFillSliderItem = 7, kFillPreviewItem = 8;
constexpr int16_t kFillUndoCommand = 48;
constexpr uint16_t kOpacFill3Opcode = 145;
constexpr int16_t kFillSliderTitles = 2, kFillOpacityTitle = 59;
constexpr int32_t kFillFullOpacity = 0x10000;

struct fill_dialog_state {
    WindowPtr dialog = nullptr;
    custom_slider* slider = nullptr;
    int32_t slider_value = 0;
};
fill_dialog_state g_fill_open;

void fill_render_preview() {
    if (g_fill_open.dialog == nullptr) return;
    const effect_preview_record& p = effect_preview();
    if (p.source_picture != nullptr) {
        set_cursor_by_id(cursor_watch, false);
        (void)fill_area(p.source_picture, get_preview_rects(), true);
        set_cursor_by_id(cursor_arrow, false);
    }
    draw_effect_preview();
}

void fill_draw_item(WindowPtr dialog, int16_t item) {
    if (dialog != g_fill_open.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kFillSliderItem && g_fill_open.slider != nullptr) sync_slider(g_fill_open.slider);
    if (item == kFillPreviewItem) fill_render_preview();
}

void fill_opacity_changed() {
    fill_opacity = g_fill_open.slider_value / 65536.0;
    fill_render_preview();
}

void fill_close_dialog() {
    if (g_fill_open.slider != nullptr) list_remove_and_free(as_node(g_fill_open.slider));
    close_effect_preview();
    if (g_fill_open.dialog != nullptr) close_dialog(g_fill_open.dialog);
    g_fill_open = fill_dialog_state{};
    set_modal_menu_state(false);
}

// The dialog over the target's area; false when it was cancelled or could not open.
bool run_fill_dialog(picture* target, const Rect& rect, bool layer_committed) {
    WindowPtr dialog = open_centered_dialog(kFillDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    g_fill_open = fill_dialog_state{dialog, nullptr, 0};
    set_dialog_item(dialog, kFillPreviewItem, user_item, fill_draw_item, nullptr);
    const Rect preview_box = dialog_item_box(dialog, kFillPreviewItem);
    if (!open_effect_preview(dialog, target, &rect, &preview_box, layer_committed ? 0 : 1, 0)) {
        close_dialog(dialog);
        g_fill_open = fill_dialog_state{};
        return false;
    }
    g_fill_open.slider_value = static_cast<int32_t>(fill_opacity * 65536.0 + 0.5);
    unsigned char title[256] = {};
    get_indexed_pstring(title, kFillSliderTitles, kFillOpacityTitle);
    g_fill_open.slider = new_dialog_percent_slider(dialog, kFillSliderItem, title, kFillFullOpacity,
                                                   &g_fill_open.slider_value, fill_opacity_changed,
                                                   kFillFullOpacity / 100);
    if (g_fill_open.slider == nullptr) {
        report_error(message_out_of_memory);
        fill_close_dialog();
        return false;
    }
    set_dialog_item(dialog, kFillSliderItem, user_item, fill_draw_item, nullptr);
    int16_t shown = g_paint_bucket.fill_source;
    if (shown < fill_source_color || shown > fill_source_clone) shown = fill_source_color;
    if (clone_source_document == nullptr) {
        set_dialog_item_enabled(dialog, kFillCloneSource, false);
        if (shown == fill_source_clone) shown = fill_source_color;
    }
    choose_dialog_radio(dialog, kFillFirstSource, 3, shown);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == kFillCancel) break;
        if (item == kFillOk) {
            fill_opacity = g_fill_open.slider_value / 65536.0;
            g_paint_bucket.fill_source = shown;
            accepted = true;
            break;
        }
        if (item >= kFillFirstSource && item <= kFillCloneSource) {
            shown = static_cast<int16_t>(item - kFillFirstSource);
            choose_dialog_radio(dialog, kFillFirstSource, 3, shown);
            g_paint_bucket.fill_source = shown;
            fill_render_preview();
        }
        if (item == kFillSliderItem && event.kind == mouse_down_event) {
            saved_port keep;
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            if (point_in_slider(static_cast<uint32_t>(static_cast<uint16_t>(local.v)) << 16 |
                                    static_cast<uint16_t>(local.h),
                                g_fill_open.slider)) {
                track_slider(g_fill_open.slider, local);
                fill_opacity = g_fill_open.slider_value / 65536.0;
                fill_render_preview();
            }
        }
        if (item == kFillPreviewItem && event.kind == mouse_down_event) track_effect_preview(&event);
    }
    fill_close_dialog();
    return accepted;
}

} // namespace

bool fill_area(picture* target, Rect rect, bool preview) {
    canvas* c = current_canvas;
    if (c == nullptr || target == nullptr) return false;
    prepare_bucket_fill(target, c);
    g_fill_region.fill_color = primary_color() & 0x00ffffffu;
    const operation_area_flags area = compute_operation_area(c, false);
    bool ok;
    if (area.is_rectangle || area.whole_target || area.mask_channel_target) {
        if (area.mask_channel_target)
            ok = fill_mask_with_luminance(target, rect, fill_opacity, preview, kFillUndoCommand,
                                          !(area.is_rectangle || area.whole_target));
        else
            ok = fill_rect_with_opacity(target, rect, fill_opacity, preview, kFillUndoCommand);
    } else {
        ok = fill_through_selection(target, rect, false, fill_opacity, preview, kFillUndoCommand);
    }
    if (!preview && ok) {
        commit_undo_record();
        if (c->current_layer != nullptr) invalidate_layer_area(c, target);
    }
    return ok;
}

void record_fill() {
    const script_token header{kOpacFill3Opcode, 0, kScriptTokenHeaderSize + 2 + kExtendedRealSize};
    const int16_t source = g_paint_bucket.fill_source;
    const double opacity = fill_opacity;
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&source, 2, script_data_short);
    record_token(&opacity, sizeof opacity, script_data_extended);
}

void fill_dialog(fill_parameters parameters) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const operation_area_flags area = compute_operation_area(c, false);
    picture* target = c;
    Rect rect = c->op_rect;
    bool committed = false;
    if (picture* layer = c->current_layer) {
        if (layer->kind == picture_kind_group) return;
        if (layer->kind != picture_kind_pixel) {
            if (!confirm_commit_layer(layer)) return;
            layer = c->current_layer;
            if (layer == nullptr) return;
            committed = true;
        }
        if (layer->kind != picture_kind_pixel) return;
        target = layer;
        if (area.whole_target && !area.mask_channel_target) {
            rect = Rect{static_cast<int16_t>(std::max(0, -layer->origin_v)),
                        static_cast<int16_t>(std::max(0, -layer->origin_h)),
                        static_cast<int16_t>(std::min<int32_t>(layer->height, c->height - layer->origin_v)),
                        static_cast<int16_t>(std::min<int32_t>(layer->width, c->width - layer->origin_h))};
        } else {
            rect = c->op_rect_layer;
        }
    }
    const double kept_opacity = fill_opacity;
    const int16_t kept_source = g_paint_bucket.fill_source;
    if (parameters.source == -1 && parameters.interactive) {
        if (!run_fill_dialog(target, rect, committed)) {
            fill_opacity = kept_opacity;
            g_paint_bucket.fill_source = kept_source;
            return;
        }
    }
    // A source the fill does not know, or the clone source without its document, fills with the colour.
    if (g_paint_bucket.fill_source < fill_source_color || g_paint_bucket.fill_source > fill_source_weave ||
        (g_paint_bucket.fill_source == fill_source_clone && clone_source_document == nullptr))
        g_paint_bucket.fill_source = fill_source_color;
    if (!fill_area(target, rect, false)) {
        report_error(message_out_of_memory);
    } else {
        if (parameters.interactive) record_fill();
        invalidate_canvas_rect(c, &c->op_rect);
        mark_thumbnails_dirty(c, true);
        update_last_effect_items();
    }
    if (g_paint_bucket.fill_source != kept_source) {
        set_element_short_value(kElementFillWith, g_paint_bucket.fill_source, false);
        redraw_element(kElementFillPreview, false);
    }
}

void checkerboard_fill(picture* pic, int16_t plane, uint32_t a, uint32_t b, int16_t n) {
    if (pic == nullptr || n < 1) return;
    for (int32_t y = 0; y < pic->height; ++y)
        for (int32_t x = 0; x < pic->width; ++x) {
            const bool u = ((x + 1) / n) % 2 == 1, v = ((y + 1) / n) % 2 == 1;
            put_plane_pixel(pic, plane, static_cast<int16_t>(x), static_cast<int16_t>(y), u == v ? a : b);
        }
}
