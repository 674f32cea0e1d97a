// Layout records read and written field by field (damaged ones refused, a card list stopped at its
// nine slots, the default layout's card palettes) and the lines of tooltip texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Palettes/layout_records.h"
#include "Palettes/tooltip_windows.h"

namespace {

std::string text(ConstStringPtr p) {
    return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
}

TEST(PaletteLayoutRecords, DamagedLayoutsAreRefusedAndGoodOnesReadBackEqual) {
    palette_layout layout{};
    // The bottom lies above the top on purpose: a negative coordinate must keep its sign, and the
    // reader does not refuse or reorder such a rectangle.
    layout.frame = Rect{100, 50, -500, 850};
    layout.hidden = 1;
    layout_entry entry{};
    entry.id = 6;
    entry.card_palette = 1;
    entry.visible = 1;
    entry.remembered = 1;
    entry.bounds = Rect{80, 300, 400, 519};
    // The number comes first, the menu id fourth and the content height last. The third slot stays
    // zero, and that 0 closes the list.
    entry.cards[0] = card_description{7, 1, 1, -1, 80};
    entry.cards[1] = card_description{4, 0, 0, 131, 0};
    entry.scroll = 12;
    entry.edges = 3;
    layout.entries = {entry, layout_entry{}};
    const std::vector<uint8_t> bytes = write_palette_layout(layout);
    // The layout is a header followed by entries of a fixed size, which the offsets and cuts below
    // depend on.
    ASSERT_EQ(bytes.size(), size_t(kLayoutHeaderBytes + 2 * kLayoutEntryBytes));
    palette_layout back{};
    ASSERT_TRUE(read_palette_layout(bytes.data(), int32_t(bytes.size()), &back));
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.frame.bottom, -500);
    EXPECT_EQ(back.hidden, 1);
    const layout_entry& e = back.entries[0];
    EXPECT_EQ(e.id, 6);
    EXPECT_EQ(e.bounds.right, 519);
    EXPECT_EQ(e.cards[0].number, 7);
    EXPECT_EQ(e.cards[0].content_height, 80);
    EXPECT_EQ(e.cards[1].menu_id, 131);
    EXPECT_EQ(e.cards[2].number, 0);
    EXPECT_EQ(e.scroll, 12);
    EXPECT_EQ(e.edges, 3);

    // Changes a copy of the good bytes, so each damaged case differs from a readable layout in one
    // respect only.
    auto with = [&](std::function<void(std::vector<uint8_t>&)> change) {
        std::vector<uint8_t> b = bytes;
        change(b);
        return b;
    };
    // Writes in the machine's own byte order. In the cases below, offset 0 is the version and
    // offset 2 the entry count.
    auto put16 = [](std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"shorter than its header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
        {"another version", with([&](auto& b) { put16(b, 0, 5); })},
        {"more entries than the bytes hold", with([&](auto& b) { put16(b, 2, 3); })},
        {"a negative count", with([&](auto& b) { put16(b, 2, -1); })},
        {"cut inside its last entry", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    for (const auto& d : damaged) {
        palette_layout out{};
        // The output starts with one entry, so finding it empty afterwards proves that a refused
        // read clears it.
        out.entries.resize(1);
        EXPECT_FALSE(read_palette_layout(d.bytes.data(), int32_t(d.bytes.size()), &out)) << d.what;
        EXPECT_TRUE(out.entries.empty()) << d.what;
    }
    // A card list without its closing 0 stops after the entry's nine slots.
    std::vector<uint8_t> full = bytes;
    for (int c = 0; c < 9; ++c) {
        // Card numbers are 4 bytes wide and stand 10 bytes apart, starting 18 bytes into the
        // entry. The ninth, at 18 + 80 = 98, gets 28, and no 0 is left to end the list.
        const int32_t n = 20 + c;
        std::memcpy(full.data() + kLayoutHeaderBytes + 18 + 10 * c, &n, 4);
    }
    ASSERT_TRUE(read_palette_layout(full.data(), int32_t(full.size()), &back));
    EXPECT_EQ(back.entries[0].cards[8].number, 28);
    EXPECT_EQ(back.entries[0].scroll, 12) << "the slots do not run into the fields after them";

    // The default layout: palettes 1 to 3 and two card palettes of cards 7, 1, 4 and 5, 8, 6.
    const palette_layout def = build_default_palette_layout();
    ASSERT_EQ(def.entries.size(), 5u);
    EXPECT_EQ(def.entries[3].id, 6);
    EXPECT_EQ(def.entries[3].card_palette, 1);
    EXPECT_EQ(def.entries[3].cards[2].number, 4);
    EXPECT_EQ(def.entries[3].cards[3].number, 0);
    EXPECT_EQ(def.entries[4].cards[0].number, 5);
    EXPECT_EQ(def.entries[0].visible, 0);
}

TEST(PaletteLayoutRecords, AnOlderLayoutGainsTheDefaultCardsItLacks) {
    const palette_layout def = build_default_palette_layout();
    // Searches each list up to its first 0, so a card behind an empty slot counts as missing. The
    // flag is written only when the card is found, and may be null.
    auto holds = [](const palette_layout& l, int32_t number, bool* shown) {
        for (const layout_entry& e : l.entries)
            for (const card_description& c : e.cards) {
                if (c.number == 0) break;
                if (c.number == number) {
                    if (shown) *shown = c.shown != 0;
                    return true;
                }
            }
        return false;
    };
    palette_layout full = def;
    EXPECT_FALSE(add_missing_default_cards(&full)) << "the default layout lacks nothing";

    // Saved before the Color Sets card (3) existed: the card list of the last card palette ends sooner.
    palette_layout older = def;
    layout_entry& last = older.entries.back();
    int n = 0;
    // Stops at card 3 or at the closing 0; the assertion after the loop tells which. The index n
    // is used again below.
    while (last.cards[n].number != 0 && last.cards[n].number != 3)
        ++n;
    ASSERT_EQ(last.cards[n].number, 3);
    // Clearing the slot puts a 0 there, which ends the list before card 3.
    last.cards[n] = card_description{};
    ASSERT_FALSE(holds(older, 3, nullptr));
    EXPECT_TRUE(add_missing_default_cards(&older));
    // Starts as true, so the false expected below has to come from the card that was added.
    bool shown = true;
    EXPECT_TRUE(holds(older, 3, &shown));
    EXPECT_FALSE(shown) << "it waits hidden for the Window menu";
    EXPECT_EQ(older.entries.back().cards[n].number, 3);

    // A card the user moved to another palette stays there.
    palette_layout moved = def;
    // Slot 3 of this entry is the 0 after cards 7, 1 and 4. The swap puts card 3 there and moves
    // the 0 to the card's old slot, so both lists stay closed.
    std::swap(moved.entries[3].cards[3], moved.entries.back().cards[n]);
    EXPECT_FALSE(add_missing_default_cards(&moved));
    EXPECT_EQ(moved.entries[3].cards[3].number, 3);

    // Every card palette full of other cards: nothing is written past the slots.
    palette_layout crowded = def;
    for (layout_entry& e : crowded.entries)
        if (e.card_palette)
            for (int c = 0; c < kMaxSavedCards; ++c)
                e.cards[c] = card_description{40 + c, 1, 1, -1, 0};
    // The result tells whether a card was added, not whether one is lacking: here the default
    // cards are gone, but there is no room for them.
    EXPECT_FALSE(add_missing_default_cards(&crowded));
    for (const layout_entry& e : crowded.entries)
        EXPECT_EQ(e.cards[kLayoutCardSlots - 1].number, 0);
}

// The number of lines is the number of carriage returns plus one. Three returns give four lines,
// an empty text is one empty line, and a return at the end opens an empty last line.
TEST(PaletteTooltipText, LinesAreTheRunsBetweenCarriageReturns) {
    const struct {
        const char* text;
        int16_t lines;
        std::vector<std::string> each;
    } rows[] = {
        {"", 1, {""}},
        {"Brush", 1, {"Brush"}},
        {"a\rbb\rccc\rd", 4, {"a", "bb", "ccc", "d"}},
        {"ends\r", 2, {"ends", ""}},
        {"\r\r", 3, {"", "", ""}},
    };
    for (const auto& r : rows) {
        Str255 t{};
        // The length byte is set by hand, since the rows are C strings and the tooltip functions
        // take Pascal strings.
        t[0] = uint8_t(std::strlen(r.text));
        std::memcpy(t + 1, r.text, t[0]);
        EXPECT_EQ(tooltip_line_count(t), r.lines) << r.text;
        for (size_t i = 0; i < r.each.size(); ++i) {
            Str255 line{};
            // Lines are numbered from 1, while the expected ones are indexed from 0.
            tooltip_line(line, t, int16_t(i + 1));
            EXPECT_EQ(text(line), r.each[i]) << r.text << " line " << i + 1;
        }
        Str255 beyond{};
        // Asking for the line after the last gives an empty string.
        tooltip_line(beyond, t, int16_t(r.lines + 1));
        EXPECT_EQ(beyond[0], 0);
        // With 0 as the second argument the width is 0 whatever the text, even for the rows that
        // hold letters.
        EXPECT_EQ(tooltip_width(t, 0), 0);
    }
}

} // namespace
