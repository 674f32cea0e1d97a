#pragma once
// Where the program of a fresh user folder shows its menu bar's titles and rows and its palettes, learnt
// from the program started headless in a fresh process of this executable (the same build, resources and
// fresh folder give the same places): the scenarios that drive the program as a process of its own click
// where these say and check on the screen that the thing is there.
#include <string>
#include <vector>

#include "support/menu_on_screen.h"

namespace acceptance {

struct palette_place {
    int id = 0;
    RECT content{};     // screen
    bool cards = false; // a column of cards
    bool shown = true;  // false: hidden at start, content where it shows when it is shown
};

struct program_layout {
    menu_on_screen::bar_layout bar;
    std::vector<palette_place> palettes;
    // The content rectangle of the palette with that id; false when it is not shown.
    bool palette(int id, RECT* out) const {
        for (const palette_place& p : palettes)
            if (p.id == id && p.shown) {
                *out = p.content;
                return true;
            }
        return false;
    }
    // The content rectangle where the palette with that id shows once it is shown (from the Window menu,
    // say), shown at start or not; false when the program has no such palette.
    bool palette_when_shown(int id, RECT* out) const {
        for (const palette_place& p : palettes)
            if (p.id == id) {
                *out = p.content;
                return true;
            }
        return false;
    }
    // The content rectangle of the right-most column of cards; false when none is shown. The columns'
    // ids are the first free ones after the palettes of the definitions, so they are found by kind.
    bool right_cards_column(RECT* out) const {
        const palette_place* right = nullptr;
        for (const palette_place& p : palettes)
            if (p.cards && p.shown && (!right || p.content.right > right->content.right)) right = &p;
        if (right) *out = right->content;
        return right != nullptr;
    }
};

// Learnt once per process; false, with the reason, when the headless program did not start.
bool learn_program_layout(program_layout* out, std::string* why);

} // namespace acceptance
