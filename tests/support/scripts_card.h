#pragma once
// The Scripts card of a started program, shown as the Window menu's Scripts item shows it; a script stored
// under a name for its selector, and where its Play button shows on the screen.
#include <cstring>

#include "Base/command_guids.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_session.h"
#include "support/card_toggle.h"
#include "support/palette_presses.h"
#include "support/stored_scripts.h"

namespace scripts_card {

// Whether the card is open and its script list shows in a visible palette window.
inline bool showing(const score_card_object* card, const palette_obj* list) {
    return card_toggle::showing(card, list);
}

// The Window menu's Scripts item, run at most twice until the card shows; whether it does.
inline bool show(const score_card_object* card, const palette_obj* list) {
    return card_toggle::show(card, list, kGuidWindowScripts);
}

// The text compiled into a new stored script of that name, and the card's selector told; false when it does
// not compile.
inline bool store(const char* text, const char* name) {
    const int16_t id = stored_scripts::compile(text);
    if (id < 0) return false;
    Str255 title{};
    title[0] = uint8_t(std::strlen(name));
    std::memcpy(title + 1, name, title[0]);
    name_resource_script(id, title);
    refresh_script_selector();
    return true;
}

// The middle of the card's Play button on the screen, read on the program's thread; false without one.
inline bool play_button(score_card_object* card, POINT* at) {
    button_2_state_object* play = palette_presses::card_button(card, "Play Script");
    if (play == nullptr) return false;
    const Point o = port_global_origin(static_cast<GrafPtr>(play->palette->window));
    *at = POINT{o.h + (play->bounds.left + play->bounds.right) / 2,
                o.v + (play->bounds.top + play->bounds.bottom) / 2};
    return true;
}

} // namespace scripts_card
