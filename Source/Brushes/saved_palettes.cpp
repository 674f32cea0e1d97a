#include "Brushes/saved_palettes.h"

#include "Palettes/card_palettes.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_events.h"

int open_saved_palettes(const palette_layout* list, saved_palette_maker make) {
    if (!list || !make) return 0;
    int made = 0;
    for (const layout_entry& e : list->entries) {
        // A card palette hidden at quit still holds its cards: it is made too, and shows as it was kept.
        if (!e.card_palette) continue;
        card_descriptor items[kLayoutCardSlots];
        int n = 0;
        for (int c = 0; c < kLayoutCardSlots && e.cards[c].number != 0; ++c) {
            const card_description& d = e.cards[c];
            // A number read from the preferences file that no card can have is passed over.
            if (d.number < 0 || d.number > 0x7FFF) continue;
            card_descriptor& item = items[n++];
            item = card_descriptor{};
            item.source_id = kCardSourcePalette;
            item.number = int16_t(d.number);
            item.value = -1;
            item.open = d.open;
            item.shown = d.shown;
            item.menu_id = d.menu_id;
            item.requested_height = d.content_height;
        }
        if (n > 0 && make(e.id, n, items)) ++made;
    }
    return made;
}

namespace {

bool make_card_palette(int16_t palette_id, int count, const card_descriptor* cards) {
    return new_card_palette(palette_id, count, cards) != nullptr;
}

// A custom palette the layout did not place (its layout lost, or beyond the cards a layout entry keeps)
// gets a card palette of its own, so that it is not dropped and then missing from the file at quit.
void give_unplaced_custom_palettes_windows() {
    auto& cards = palette_card_list();
    Rect r{100, 100, 300, 164};
    for (size_t i = kFirstCustomPaletteCard; i < cards.size(); ++i) {
        score_card_object* card = cards[i];
        if (!card || card->palette) continue;
        palette_record* q = new_palette_window(r);
        if (!q) return;
        const card_description own[] = {{card->card_index, 1, 1, -1, card->content_height}, {}};
        restore_cards(q, own, 2);
        if (layout_cards(q, true, true)) {
            fit_card_palette(q, nullptr, false);
            place_card_scroll_bar(q, true);
            invalidate_palette(q);
        }
        r = Rect{int16_t(r.top + 30), int16_t(r.left + 30), int16_t(r.bottom + 30), int16_t(r.right + 30)};
    }
}

} // namespace

void open_saved_palettes() {
    load_custom_palettes(nullptr);
    open_saved_palettes(current_palette_layout(), make_card_palette);
    give_unplaced_custom_palettes_windows();
}
