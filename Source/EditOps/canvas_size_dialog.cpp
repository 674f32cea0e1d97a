#include "EditOps/canvas_size_dialog.h"

#include <string>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kCanvasSizeDialog = 163;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kWidthItem = 3, kHeightItem = 4, kFirstSideItem = 5;
constexpr int16_t kFirstLabelItem = 13, kLastLabelItem = 20, kCurrentGroup = 21, kAdjustGroup = 23;
constexpr int16_t kCanvasTitle = 370, kLayerTitle = 371;
constexpr int32_t kFewest = -10000, kMost = 32767;

void draw_canvas_size_group_box(WindowPtr dialog, int16_t item) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    if (get_dialog_item(dialog, item, &kind, &h, &box)) draw_group_box(dialog, &box, item, true);
}

bool read_side(WindowPtr dialog, int16_t item, int32_t* out) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    return get_dialog_item(dialog, item, &kind, &h, &box) && get_item_long(h, out, kFewest, kMost);
}

} // namespace

canvas_size_additions keep_one_pixel(canvas_size_additions a, int32_t height, int32_t width) {
    const auto ease = [](int32_t* first, int32_t* second, int32_t extent) {
        if (*first + *second > -extent) return;
        if (*first < *second)
            *first = 1 - extent - *second;
        else
            *second = 1 - extent - *first;
    };
    ease(&a.top, &a.bottom, height);
    ease(&a.left, &a.right, width);
    return a;
}

bool run_canvas_size_dialog(picture* target, int16_t* top, int16_t* left, int16_t* bottom, int16_t* right) {
    if (target == nullptr) return false;
    WindowPtr dialog = open_centered_dialog(kCanvasSizeDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    const bool layer = target != current_canvas || target->kind == picture_kind_plugin;
    Str255 title{};
    get_indexed_pstring(title, kMessageList, layer ? kLayerTitle : kCanvasTitle);
    set_window_title(dialog, title);
    // A group has no planes of its own: its size is that of its bounds.
    const bool planes =
        target == current_canvas || is_pixel_layer_kind(target->kind) || target->kind == picture_kind_plugin;
    set_dialog_item_number(dialog, kWidthItem,
                           planes ? target->width : target->bounds.right - target->bounds.left);
    set_dialog_item_number(dialog, kHeightItem,
                           planes ? target->height : target->bounds.bottom - target->bounds.top);
    EditControlHelper arrows(dialog);
    for (int16_t i = 0; i < 4; ++i) {
        set_dialog_item_string(dialog, int16_t(kFirstSideItem + i), "0");
        try {
            arrows.AddRangeItem(kFirstSideItem + i, kFewest, kMost, 1);
        } catch (const std::exception&) {
            // Without stepping by the arrow keys the fields still take typed numbers.
        }
    }
    for (int16_t group : {kCurrentGroup, kAdjustGroup}) {
        int16_t kind = 0;
        Handle h = nullptr;
        Rect box{};
        if (get_dialog_item(dialog, group, &kind, &h, &box))
            set_dialog_item(dialog, group, user_item, draw_canvas_size_group_box, &box);
        hide_dialog_item(dialog, int16_t(group + 1));
    }
    select_item_text(dialog, kFirstSideItem, 0, 32000);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    int16_t keyboard = 0;
    reset_keyboard_mode(&keyboard);
    // The Up and Down keys step the side being typed into.
    const dialog_event_look step_keys = [&](event_record* event, int16_t* item) {
        if (event->kind != key_down_event && event->kind != auto_key_event) return false;
        const int16_t editing = int16_t(get_dialog_edit_index(dialog) + 1);
        if (editing < kFirstSideItem || editing >= kFirstSideItem + 4) return false;
        if (!arrows.HandleItemKey(editing, event)) return false;
        *item = 0;
        return true;
    };
    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr, step_keys);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kOkItem) {
            canvas_size_additions a{};
            if (!read_side(dialog, kFirstSideItem, &a.top) ||
                !read_side(dialog, kFirstSideItem + 1, &a.left) ||
                !read_side(dialog, kFirstSideItem + 2, &a.bottom) ||
                !read_side(dialog, kFirstSideItem + 3, &a.right))
                continue;
            if (layer && target->kind != picture_kind_group)
                a = keep_one_pixel(a, target->height, target->width);
            *top = int16_t(a.top);
            *left = int16_t(a.left);
            *bottom = int16_t(a.bottom);
            *right = int16_t(a.right);
            accepted = done = true;
        } else if (item == kCancelItem) {
            done = true;
        } else if (item >= kFirstLabelItem && item <= kLastLabelItem) {
            // Each side's label and unit select its field.
            select_item_text(dialog, int16_t(kFirstSideItem + (item - kFirstLabelItem) / 2), 0, 32000);
        }
    }
    restore_keyboard_mode(keyboard);
    close_dialog(dialog);
    set_modal_menu_state(false);
    if (!accepted) update_last_effect_items();
    return accepted;
}
