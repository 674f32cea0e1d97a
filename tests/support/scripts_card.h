#pragma once
// The Scripts card of a started program, shown as the Window menu's Scripts item shows it.
#include "Base/command_guids.h"
#include "Commands/guid_commands.h"
#include "Palettes/palette_obj.h"

namespace scripts_card {

// Whether the card is open and its script list shows in a visible palette window.
inline bool showing(const score_card_object* card, const palette_obj* list) {
    return list->display_state == 0 && !card->collapsed && card->display_state == 0 && list->palette->window &&
           list->palette->window->visible;
}

// The Window menu's Scripts item, run at most twice until the card shows; whether it does.
inline bool show(const score_card_object* card, const palette_obj* list) {
    for (int i = 0; i < 2 && !showing(card, list); ++i)
        run_command_by_guid(kGuidWindowScripts, nullptr);
    return showing(card, list);
}

} // namespace scripts_card
