#pragma once
// A card of a started program's card palette, shown as the Window menu's item for it shows it.
#include "CommandRegistry/guid_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"

namespace card_toggle {

// Whether the card is open and the widget on it shows in a visible palette window.
inline bool showing(const score_card_object* card, const palette_obj* widget) {
    return widget->display_state == 0 && !card->collapsed && card->display_state == 0 && widget->palette &&
           widget->palette->window && widget->palette->window->visible;
}

// The card's Window menu item (its command's GUID), run at most twice until the card shows: a shown card that
// is closed goes with the first choice and comes back open with the second. Whether it shows.
inline bool show(const score_card_object* card, const palette_obj* widget, const char* guid) {
    for (int i = 0; i < 2 && !showing(card, widget); ++i)
        run_command_by_guid(guid, nullptr);
    return showing(card, widget);
}

} // namespace card_toggle
