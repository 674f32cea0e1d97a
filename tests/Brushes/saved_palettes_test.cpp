// The start-up step that opens the palettes a user had: which saved entries make palettes, and the card
// records each is made with.
#include <gtest/gtest.h>

#include <vector>

#include "Brushes/saved_palettes.h"
#include "Palettes/card_palettes.h"
#include "Palettes/layout_records.h"

namespace {

// One call to the palette maker. The cards are copied because the array handed over belongs to the
// caller and need not outlast the call.
struct made_palette {
    int16_t id;
    std::vector<card_descriptor> cards;
};
std::vector<made_palette> g_made;
// The answer record_palette gives; SetUp puts it back to true so that a test of refusal does not
// leak into the next one.
bool g_answer = true;

// Takes the place of the real palette maker. The call is noted before the answer is given, so a
// refused palette still shows up in g_made and a test can tell palettes tried from palettes
// counted.
bool record_palette(int16_t id, int count, const card_descriptor* cards) {
    g_made.push_back(made_palette{id, std::vector<card_descriptor>(cards, cards + count)});
    return g_answer;
}

// Slots without a given card stay zero from the empty initializer, and a zero number is what ends
// an entry's cards. Cards past kLayoutCardSlots are left out.
layout_entry card_entry(int16_t id, std::vector<card_description> cards) {
    layout_entry e{};
    e.id = id;
    e.card_palette = 1;
    for (size_t i = 0; i < cards.size() && i < size_t(kLayoutCardSlots); ++i)
        e.cards[i] = cards[i];
    return e;
}

class SavedPalettes : public ::testing::Test {
  protected:
    void SetUp() override {
        g_made.clear();
        g_answer = true;
    }
};

TEST_F(SavedPalettes, EachCardPaletteEntryMakesItsPaletteWithItsCardsInOrder) {
    palette_layout list;
    layout_entry plain{};
    plain.id = 1;
    plain.visible = 1;
    list.entries.push_back(plain); // not a card palette: nothing made
    // A card's values are number, open, shown, menu id and requested height: {1, 0, 1, 12, 40}
    // must arrive as number 1, closed, shown, menu 12, height 40.
    list.entries.push_back(card_entry(6, {{7, 1, 1, -1, 0}, {1, 0, 1, 12, 40}, {4, 1, 0, -1, 0}}));
    layout_entry hidden = card_entry(7, {{9, 1, 1, -1, 64}});
    hidden.visible = 0; // a palette hidden at quit keeps its cards
    list.entries.push_back(hidden);
    EXPECT_EQ(open_saved_palettes(&list, record_palette), 2);
    ASSERT_EQ(g_made.size(), 2u);
    EXPECT_EQ(g_made[0].id, 6);
    ASSERT_EQ(g_made[0].cards.size(), 3u);
    const card_descriptor& second = g_made[0].cards[1];
    // Source, value and the empty element name have no counterpart in the saved card; they are the
    // same for a card taken from a palette whatever was saved.
    EXPECT_EQ(second.source_id, kCardSourcePalette);
    EXPECT_EQ(second.number, 1);
    EXPECT_EQ(second.value, -1);
    EXPECT_EQ(second.element_name[0], 0);
    EXPECT_EQ(second.open, 0);
    EXPECT_EQ(second.shown, 1);
    EXPECT_EQ(second.menu_id, 12);
    EXPECT_EQ(second.requested_height, 40);
    EXPECT_EQ(g_made[0].cards[2].number, 4);
    EXPECT_EQ(g_made[0].cards[2].shown, 0);
    EXPECT_EQ(g_made[1].id, 7);
    EXPECT_EQ(g_made[1].cards[0].number, 9);
}

TEST_F(SavedPalettes, CardsStopAtTheFirstZeroAndAtNine) {
    palette_layout list;
    // The zero in the second slot ends the list, so card 8 behind it is never reached and one card
    // is made.
    list.entries.push_back(card_entry(6, {{5, 1, 1, -1, 0}, {0, 0, 0, 0, 0}, {8, 1, 1, -1, 0}}));
    std::vector<card_description> nine;
    // Fills every slot, leaving no zero to stop at: the reader has to end by the slot count.
    for (int32_t n = 10; n < 10 + kLayoutCardSlots; ++n)
        nine.push_back(card_description{n, 1, 1, -1, 0});
    list.entries.push_back(card_entry(7, nine));
    list.entries.push_back(card_entry(8, {})); // no cards: no palette
    EXPECT_EQ(open_saved_palettes(&list, record_palette), 2);
    ASSERT_EQ(g_made.size(), 2u);
    EXPECT_EQ(g_made[0].cards.size(), 1u);
    EXPECT_EQ(g_made[1].cards.size(), size_t(kLayoutCardSlots));
    EXPECT_EQ(g_made[1].cards.back().number, 10 + kLayoutCardSlots - 1);
}

TEST_F(SavedPalettes, NumbersNoCardCanHaveArePassedOver) {
    palette_layout list;
    // Unlike zero, a number out of range is skipped without ending the list: -3 and 0x12345 go, 5
    // stays.
    list.entries.push_back(card_entry(6, {{-3, 1, 1, -1, 0}, {0x12345, 1, 1, -1, 0}, {5, 1, 1, -1, 0}}));
    // 0x8000 is 32768, one more than a signed 16-bit number holds. With its only card passed over,
    // the entry makes no palette.
    list.entries.push_back(card_entry(7, {{0x8000, 1, 1, -1, 0}}));
    EXPECT_EQ(open_saved_palettes(&list, record_palette), 1);
    ASSERT_EQ(g_made.size(), 1u);
    ASSERT_EQ(g_made[0].cards.size(), 1u);
    EXPECT_EQ(g_made[0].cards[0].number, 5);
}

TEST_F(SavedPalettes, NothingWithoutAListAndOnlyPalettesMadeAreCounted) {
    EXPECT_EQ(open_saved_palettes(nullptr, record_palette), 0);
    EXPECT_TRUE(g_made.empty());
    palette_layout list;
    list.entries.push_back(card_entry(6, {{5, 1, 1, -1, 0}}));
    // The maker is called once and refuses, so the count stays 0 while g_made holds one call.
    g_answer = false;
    EXPECT_EQ(open_saved_palettes(&list, record_palette), 0);
    EXPECT_EQ(g_made.size(), 1u);
}

} // namespace
