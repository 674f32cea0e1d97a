#include "FileFormats/frame_stack_palette.h"

#include <cstdio>
#include <new>
#include <vector>

#include "Base/app_globals.h"
#include "Controls/alerts.h"
#include "Controls/alpha_blit.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_utilities.h"
#include "Controls/window_record.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_playback.h"
#include "FileFormats/frame_stack_slots.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"

Rect frame_stack_palette_rect{};

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kRateLabelText = 230;
constexpr int16_t kRateFormatText = 231;
constexpr Point kDefaultPalettePlace{40, 100}; // v, h of the content's top-left
constexpr int16_t kShadow = 4;
constexpr int32_t kRateMinimum = 1 << 16, kRateMaximum = 40 << 16;
// Step back and step forward repeat while held once this many ticks have passed since the press.
constexpr int32_t kRepeatAfterTicks = 12;

// The palette's pictures, pixel blocks of the program's main resource file.
constexpr uint32_t kPalettePictures = 0x5833494E; // 'X3IN'
constexpr int16_t kShadowTopRight = 1, kShadowRight = 2, kShadowBottomRight = 3, kShadowBottom = 4,
                  kShadowBottomLeft = 5, kSlotMarker = 6;
// The buttons' faces follow the items, first to last; pressed ones lie ten further on.
constexpr int16_t kButtonFaces = 10, kPressedButtonFaces = 20;

struct palette_state {
    WindowPtr window = nullptr;
    window_record* record = nullptr;
    int16_t layers = 0;
    custom_slider* slider = nullptr;
    int16_t pressed = 0; // the button shown pressed while the mouse holds it
};
palette_state g_palette;

void show_text(int16_t item, const char* text) {
    Str255 s{};
    set_pstring(s, text);
    set_dialog_item_text(g_palette.window, item, s);
}

// The rate as the palette's text shows it: a whole number of frames a second through text 231.
void rate_text(int32_t rate, unsigned char* out) {
    Str255 format{};
    get_indexed_pstring(format, kShellTexts, kRateFormatText);
    std::string f = format[0] ? pstring_text(format) : std::string("%d");
    char text[64];
    std::snprintf(text, sizeof text, f.c_str(), int((rate + 0x8000) >> 16));
    set_pstring(out, text, 64);
}

void format_rate(int32_t value, unsigned char* out, int16_t) { rate_text(value, out); }

// The slider moves in whole frames a second.
void rate_changed() {
    const int32_t whole = ((frame_stack_frame_rate + 0x8000) >> 16) << 16;
    if (g_palette.slider && whole != frame_stack_frame_rate) set_slider_value_silently(g_palette.slider, whole);
    frame_stack_frame_rate = whole;
    unsigned char text[64]{};
    rate_text(frame_stack_frame_rate, text);
    if (g_palette.window) set_dialog_item_text(g_palette.window, frame_palette_rate_text(g_palette.layers), text);
}

Rect item_box(int16_t item) {
    Rect box{};
    get_dialog_item(g_palette.window, item, nullptr, nullptr, &box);
    return box;
}

void draw_picture(WindowPtr dialog, int16_t id, const Rect& area) { draw_alpha_resource(kPalettePictures, id, &area, &area, dialog); }

// The slot's thumbnail inside a frame with a soft shadow on its right and bottom, pieced together from
// its corners and its edges cut to the thumbnail's length.
void draw_thumbnail(WindowPtr dialog, int16_t item) {
    frame_stack* stack = current_frame_stack;
    const Rect box = item_box(item);
    const int16_t slot = int16_t((item - 10) / 3);
    const uint32_t keep = get_fore_color24();
    if (!stack || dialog != g_palette.window || slot >= stack->layers || !stack->slots[slot].thumbnail) return;
    const int16_t th = stack->thumbnail_height, tw = stack->thumbnail_width;
    const int16_t left = int16_t(box.left + (box.right - box.left - kShadow - tw) / 2);
    const int16_t top = int16_t(box.top + (box.bottom - box.top - kShadow - th) / 2);
    // The shadow lies beyond the thumbnail's one-pixel frame.
    const int16_t right = int16_t(left + tw + 1), bottom = int16_t(top + th + 1);
    draw_picture(dialog, kShadowTopRight, Rect{int16_t(top + kShadow), right, int16_t(top + 2 * kShadow), int16_t(right + kShadow)});
    draw_picture(dialog, kShadowRight, Rect{int16_t(top + 2 * kShadow), right, bottom, int16_t(right + kShadow)});
    draw_picture(dialog, kShadowBottomRight, Rect{bottom, right, int16_t(bottom + kShadow), int16_t(right + kShadow)});
    draw_picture(dialog, kShadowBottom, Rect{bottom, int16_t(left + 2 * kShadow), int16_t(bottom + kShadow), right});
    draw_picture(dialog, kShadowBottomLeft, Rect{bottom, int16_t(left + kShadow), int16_t(bottom + kShadow), int16_t(left + 2 * kShadow)});
    const auto* pixels = reinterpret_cast<const uint32_t*>(*stack->slots[slot].thumbnail);
    std::vector<uint32_t> shown(size_t(th) * size_t(tw));
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = pixels[i] & 0x00FFFFFFu;
    copy_pixels_to_port(shown.data(), th, tw, left, top);
    Rect edge{int16_t(top - 1), int16_t(left - 1), bottom, right};
    set_fore_color24(0);
    frame_rect(&edge);
    set_fore_color24(keep);
}

// The marker under the current slot.
void draw_marker(WindowPtr dialog, int16_t item) {
    frame_stack* stack = current_frame_stack;
    const int16_t slot = int16_t((item - 12) / 3);
    if (!stack || dialog != g_palette.window || slot != int16_t(stack->current_slot)) return;
    draw_picture(dialog, kSlotMarker, item_box(item));
}

// A button's face, pressed while the mouse holds it inside.
void draw_button(WindowPtr dialog, int16_t item) {
    if (dialog != g_palette.window) return;
    const int16_t faces = g_palette.pressed == item ? kPressedButtonFaces : kButtonFaces;
    draw_picture(dialog, int16_t(faces + item - frame_palette_first), item_box(item));
}

void show_pressed(int16_t item) {
    if (g_palette.pressed == item) return;
    const int16_t was = g_palette.pressed;
    g_palette.pressed = item;
    saved_port keep;
    set_port(g_palette.window);
    if (was) draw_button(g_palette.window, was);
    if (item) draw_button(g_palette.window, item);
}

void press_button(int16_t item) {
    switch (item) {
    case frame_palette_first: go_to_first_frame(); break;
    case frame_palette_back: go_to_previous_frame(); break;
    case frame_palette_play: play_frame_stack(); break;
    case frame_palette_forward: go_to_next_frame(1); break;
    case frame_palette_last: go_to_last_frame(); break;
    default: break; // stop: playback watches this button itself
    }
}

// Follows a press on a button: pressed while the mouse is inside, acting on a release inside. Step back
// and step forward act on every pass while held inside once the repeat delay has passed since the press,
// and then not again on the release.
void follow_button(int16_t item, const event_record* event) {
    const bool repeats = item == frame_palette_back || item == frame_palette_forward;
    const Rect box = item_box(item);
    const uint32_t pressed_at = event ? event->when : get_ticks();
    bool repeated = false;
    show_pressed(item);
    while (is_mouse_still_down()) {
        Point mouse{};
        {
            saved_port keep;
            set_port(g_palette.window);
            get_mouse(&mouse);
        }
        const bool inside = rect_contains(box, mouse);
        show_pressed(inside ? item : 0);
        if (repeats && inside && ticks_between(pressed_at, get_ticks()) > kRepeatAfterTicks) {
            press_button(item);
            repeated = true;
            if (!current_frame_stack || !g_palette.window) return;
            update_frame_stack_palette();
        } else {
            wait_ticks(1);
        }
        // The screen follows while the mouse is held: the face and each step's frame.
        win32_present();
    }
    // The release decides: where it was, not where the mouse is now.
    event_record up{};
    Point released{};
    if (get_next_event(event_mask(mouse_up_event), &up)) {
        released = up.where;
        saved_port keep;
        set_port(g_palette.window);
        global_to_local(&released);
    } else {
        saved_port keep;
        set_port(g_palette.window);
        get_mouse(&released);
    }
    show_pressed(0);
    if (rect_contains(box, released) && !repeated) press_button(item);
}

void draw_rate_slider(WindowPtr dialog, int16_t) {
    if (dialog == g_palette.window && g_palette.slider) sync_slider(g_palette.slider);
}

void palette_item_hit(window_record*, int16_t item, event_record* event) {
    frame_stack* stack = current_frame_stack;
    if (!stack) return;
    switch (item) {
    case frame_palette_first:
    case frame_palette_back:
    case frame_palette_stop:
    case frame_palette_play:
    case frame_palette_forward:
    case frame_palette_last:
        follow_button(item, event);
        if (!current_frame_stack || !g_palette.window) return;
        break;
    case frame_palette_rate:
        if (g_palette.slider && event) {
            saved_port keep;
            set_port(g_palette.window);
            Point local = event->where;
            global_to_local(&local);
            track_slider(g_palette.slider, local);
        }
        return;
    default:
        if (item >= frame_palette_thumbnail(0) && (item - 10) % 3 == 0) {
            const int16_t slot = int16_t((item - 10) / 3);
            choose_frame_slot(stack, slot);
        }
        break;
    }
    update_frame_stack_palette();
}

void palette_close(window_record*) { close_frame_stack_palette(); }

void remember_place() {
    if (!g_palette.window) return;
    get_window_bounds(g_palette.window, window_bounds_content, &frame_stack_palette_rect);
}

// Frees the palette's own records; its window is the caller's to close (or already gone).
void drop_palette_records() {
    if (g_palette.slider) list_remove_and_free(reinterpret_cast<list_node*>(g_palette.slider));
    window_record* record = g_palette.record;
    g_palette = palette_state{};
    if (record) {
        if (record->detach && record->next && record->prev) record->detach(record);
        delete record;
    }
}

// A window closed with all the others (as at quit) leaves records that must not reach it.
void forget_palette_if_gone() {
    if (!g_palette.window) return;
    if (is_dialog_window(g_palette.window) && get_dialog_id(g_palette.window) == frame_palette_dialog(g_palette.layers))
        return;
    drop_palette_records();
}

} // namespace

WindowPtr frame_stack_palette_window() {
    forget_palette_if_gone();
    return g_palette.window;
}

void open_frame_stack_palette() {
    forget_palette_if_gone();
    frame_stack* stack = current_frame_stack;
    if (!stack) return;
    if (g_palette.window && g_palette.layers == stack->layers) {
        update_frame_stack_palette();
        return;
    }
    close_frame_stack_palette();
    WindowPtr w = load_dialog(frame_palette_dialog(stack->layers), nullptr, window_in_front());
    auto* record = w ? new (std::nothrow) window_record{} : nullptr;
    if (!record) {
        if (w) close_dialog(w);
        report_error(message_out_of_memory);
        return;
    }
    init_window_record(record, wr_kind_frame_stack_dialog);
    window_record* head = window_list_head();
    if (record->attach && head && head->next && head->prev) record->attach(record, w);
    record->window = w;
    record->item_hit = palette_item_hit;
    record->close = palette_close;
    set_window_user_data(w, record);
    g_palette = palette_state{w, record, stack->layers, nullptr};

    const bool saved = frame_stack_palette_rect.top != frame_stack_palette_rect.bottom;
    // A palette never placed opens at its default place in the frame's client area, below the menu bar.
    Point place = kDefaultPalettePlace;
    RECT client{};
    if (g_shell.client_window && GetWindowRect(g_shell.client_window, &client)) {
        place.h = int16_t(place.h + client.left);
        place.v = int16_t(place.v + client.top);
    }
    move_window(w, saved ? frame_stack_palette_rect.left : place.h, saved ? frame_stack_palette_rect.top : place.v,
                false);
    Str255 label{};
    get_indexed_pstring(label, kShellTexts, kRateLabelText);
    const std::string title = pstring_text(label);
    const Rect slider_box = item_box(frame_palette_rate);
    g_palette.slider = new_slider(&slider_box, kRateMinimum, kRateMaximum, &frame_stack_frame_rate, w,
                                  rate_changed, title.empty() ? nullptr : title.c_str(), format_rate, 1 << 16, false);
    set_dialog_item(w, frame_palette_rate, user_item, draw_rate_slider, nullptr);
    for (int16_t item = frame_palette_first; item <= frame_palette_last; ++item)
        set_dialog_item(w, item, user_item, draw_button, nullptr);
    for (int16_t k = 0; k < stack->layers; ++k) {
        set_dialog_item(w, frame_palette_thumbnail(k), user_item, draw_thumbnail, nullptr);
        set_dialog_item(w, frame_palette_marker(k), user_item | item_disabled, draw_marker, nullptr);
    }
    show_window(w);
    update_frame_stack_palette();
}

void update_frame_stack_palette() {
    forget_palette_if_gone();
    frame_stack* stack = current_frame_stack;
    if (!g_palette.window || !stack) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(stack->current_frame + 1));
    show_text(frame_palette_current, text);
    std::snprintf(text, sizeof text, "%d", int(frame_count_shown(stack)));
    show_text(frame_palette_count, text);
    for (int16_t k = 0; k < stack->layers && k < g_palette.layers; ++k) {
        unsigned char label[16]{};
        frame_slot_label(stack, k, label);
        set_dialog_item_text(g_palette.window, frame_palette_number(k), label);
    }
    unsigned char rate[64]{};
    rate_text(frame_stack_frame_rate, rate);
    set_dialog_item_text(g_palette.window, frame_palette_rate_text(g_palette.layers), rate);
    saved_port keep;
    set_port(g_palette.window);
    draw_dialog(g_palette.window);
}

void close_frame_stack_palette() {
    forget_palette_if_gone();
    if (!g_palette.window) return;
    remember_place();
    WindowPtr w = g_palette.window;
    drop_palette_records();
    set_window_user_data(w, nullptr);
    close_dialog(w);
}
