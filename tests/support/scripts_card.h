#pragma once
// The Scripts card of a started program, shown as the Window menu's Scripts item shows it.
#include "Base/command_guids.h"
#include "support/card_toggle.h"

namespace scripts_card {

// Whether the card is open and its script list shows in a visible palette window.
inline bool showing(const score_card_object* card, const palette_obj* list) {
    return card_toggle::showing(card, list);
}

// The Window menu's Scripts item, run at most twice until the card shows; whether it does.
inline bool show(const score_card_object* card, const palette_obj* list) {
    return card_toggle::show(card, list, kGuidWindowScripts);
}

} // namespace scripts_card
