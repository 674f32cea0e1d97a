#pragma once
// Presses on a palette window as a user makes them, injected into the headless presenter and handed to the
// window's click handler as the main loop hands it.
#include <gtest/gtest.h>

#include <cstring>

#include "Palettes/icon_buttons.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32_constants.h"
#include "support/dialog_input.h"

namespace palette_presses {

// A point of the palette (window coordinates) on the screen.
inline POINT screen(const palette_record* p, Point local) {
    const Point o = port_global_origin(p->window);
    return POINT{o.h + local.h, o.v + local.v};
}

// A press at one screen point and a release at another (the same point for a click), passing halfway
// between, with Shift held when the modifiers say so; the input left afterwards is dropped.
inline void press_screen(palette_record* p, POINT a, POINT b, uint32_t modifiers = 0) {
    if (modifiers & display::modifier_shift) display::inject_key_down(VK_SHIFT, 0, modifiers);
    display::inject_mouse_move(a.x, a.y, 0, modifiers);
    display::inject_mouse_down(a.x, a.y, display::button_left, modifiers);
    if (a.x != b.x || a.y != b.y) {
        display::inject_mouse_move((a.x + b.x) / 2, (a.y + b.y) / 2, display::button_left, modifiers);
        display::inject_mouse_move(b.x, b.y, display::button_left, modifiers);
    }
    display::inject_mouse_up(b.x, b.y, display::button_left, modifiers);
    event_record down{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    dialog_input::make_local(p->window, &down.where);
    palette_window_click(palette_window_record(p), &down);
    if (modifiers & display::modifier_shift) display::inject_key_up(VK_SHIFT);
    event_record rest{};
    while (get_next_event(event_mask(mouse_up_event) | event_mask(key_up_event) | event_mask(key_down_event),
                          &rest)) {
    }
}

// The same between two points of the palette.
inline void press(palette_record* p, Point at, Point release, uint32_t modifiers = 0) {
    press_screen(p, screen(p, at), screen(p, release), modifiers);
}

// A click at a point of the palette that opens a pop-up (its release keeps the pop-up open), then a click
// at a screen point while the pop-up tracks.
inline void click_then_choose(palette_record* p, Point at, POINT then) {
    const POINT a = screen(p, at);
    display::inject_mouse_move(a.x, a.y, 0, 0);
    display::inject_mouse_down(a.x, a.y, display::button_left, 0);
    display::inject_mouse_up(a.x, a.y, display::button_left, 0);
    event_record down{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    event_record up{};
    (void)get_next_event(event_mask(mouse_up_event), &up);
    display::inject_mouse_down(then.x, then.y, display::button_left, 0);
    display::inject_mouse_up(then.x, then.y, display::button_left, 0);
    dialog_input::make_local(p->window, &down.where);
    palette_window_click(palette_window_record(p), &down);
}

// The card's button that runs the named command; null when the card has none.
inline button_2_state_object* card_button(score_card_object* card, const char* command) {
    for (palette_obj* o = card->children; o != nullptr;) {
        if (o->kind == palette_kind_button_2_state) {
            auto* b = static_cast<button_2_state_object*>(o);
            if (b->command_name[0] == std::strlen(command) &&
                std::memcmp(b->command_name + 1, command, b->command_name[0]) == 0)
                return b;
        }
        o = o->next;
        if (o == card->children) break;
    }
    return nullptr;
}

} // namespace palette_presses
