#include "FileFormats/frame_stack_playback.h"

#include "Base/app_globals.h"
#include "DocumentWindows/tracing_paper.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_palette.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Win32/win32.h"

int32_t frame_stack_frame_rate = 25 << 16;
uint8_t frame_stack_playing = 0;

namespace {

constexpr uint8_t kEscape = 27;

enum class playback_stop { none, back, stay };

// A minimized frame window, or a pending Escape, Command-period or Command-comma; other pending events
// are left where they are.
// The palette's stop button in global coordinates (empty without the palette).
Rect stop_button_rect() {
    Rect box{};
    WindowPtr palette = frame_stack_palette_window();
    if (!palette) return box;
    get_dialog_item(palette, frame_palette_stop, nullptr, nullptr, &box);
    const Point origin = port_global_origin(palette);
    return Rect{int16_t(box.top + origin.v), int16_t(box.left + origin.h), int16_t(box.bottom + origin.v),
                int16_t(box.right + origin.h)};
}

playback_stop pending_stop(bool* by_button) {
    if (g_shell.frame_window && IsIconic(g_shell.frame_window)) return playback_stop::back;
    const event_queue_header* queue = get_event_queue();
    const Rect stop = stop_button_rect();
    for (const event_queue_entry* e = queue ? queue->head : nullptr; e; e = e->next) {
        if (e->kind == mouse_down_event && e->where.v >= stop.top && e->where.v < stop.bottom &&
            e->where.h >= stop.left && e->where.h < stop.right) {
            *by_button = true;
            return (uint16_t(e->modifiers) & option_key) ? playback_stop::stay : playback_stop::back;
        }
        if (e->kind != key_down_event && e->kind != auto_key_event) continue;
        const uint8_t ch = uint8_t(e->message & 0xFF);
        const bool command = (uint16_t(e->modifiers) & command_key) != 0;
        if (ch == kEscape || (command && ch == '.')) return playback_stop::back;
        if (command && ch == ',') return playback_stop::stay;
    }
    return playback_stop::none;
}

} // namespace

uint32_t playback_frame_ticks(int32_t rate, int32_t index) {
    if (rate < 1) rate = 1;
    return uint32_t((rate / 2 + 60 * int64_t(index)) / rate);
}

bool play_frame_stack() {
    frame_stack* stack = current_frame_stack;
    if (!stack || stack->header.frame_count <= 0 || !store_current_frame(stack)) return false;
    canvas* c = stack->document;
    const int32_t remembered = stack->current_frame;
    const uint8_t tracing = tracing_paper_on;
    tracing_paper_on = 0;
    const int32_t rate = (frame_stack_frame_rate + 0x8000) >> 16;
    playback_stop stop = playback_stop::none;
    bool by_button = false;
    int32_t shown = remembered;
    while (stop == playback_stop::none) {
        const uint32_t start = get_ticks();
        for (int32_t i = 0; i < stack->header.frame_count && stop == playback_stop::none; ++i) {
            read_frame(stack, i, c);
            shown = i;
            const uint32_t due = start + playback_frame_ticks(rate, i);
            while (int32_t(due - get_ticks()) > 0)
                wait_ticks(1);
            invalidate_canvas_rect(c, nullptr);
            forward_draw_document_view(c, nullptr, nullptr);
            stop = pending_stop(&by_button);
        }
    }
    // The stop key has done its work; other pending events stay for the main loop.
    flush_events(event_mask(key_down_event) | event_mask(auto_key_event) |
                 (by_button ? event_mask(mouse_down_event) | event_mask(mouse_up_event) : 0));
    tracing_paper_on = tracing;
    // Every frame shown was read from the file, so nothing is stored on the way back: a canvas with
    // layers would otherwise lay them over the frame it left.
    const int32_t chosen = stop == playback_stop::stay ? shown : remembered;
    load_frame_slots(stack, chosen, false);
    if (chosen != remembered) empty_undo_lists(c);
    invalidate_canvas_rect(c, nullptr);
    return true;
}
