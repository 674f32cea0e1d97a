// Building and editing the current colour set: adding colours (once each), finding and the nearest
// colour, the layout fitted to the count, a set from a table of colours, sorting by each order, storing
// the current colour, renaming, making the set empty, and the lock.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Brushes/brush_variant.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

namespace color_set_edit_test {

class ColorSetEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(g_color_set, color_set_display_names, color_set_show_grid, paint_colors, current_variant);
        g_color_set = color_set{};
        ASSERT_TRUE(new_color_set());
        strings_ =
            (std::filesystem::temp_directory_path() / ("color_set_edit_" + std::to_string(getpid()) + ".rsr"))
                .string();
    }
    void TearDown() override {
        free_handle(g_color_set.entries);
        kept_.put_back();
        std::filesystem::remove(strings_);
    }
    // The message run shows (0 none).
    int shown(const std::function<void()>& run) { return numbered_messages::shown_by(strings_, run); }
    static std::vector<uint32_t> colors() {
        std::vector<uint32_t> out;
        color_set_entry e;
        for (int32_t i = 0; color_set_entry_at(i, &e); ++i)
            out.push_back(e.color);
        return out;
    }
    static void add(std::initializer_list<uint32_t> list) {
        for (uint32_t c : list)
            add_color_to_color_set(c);
    }
    saved_globals kept_;
    std::string strings_;
};

TEST_F(ColorSetEdit, ANewSetIsEmptyWithTheEmptyLayout) {
    EXPECT_EQ(g_color_set.count, 0);
    EXPECT_EQ(g_color_set.rows, 1);
    EXPECT_EQ(g_color_set.columns, 1);
    EXPECT_EQ(g_color_set.spacing, 1);
    EXPECT_EQ(g_color_set.square_width, 32);
    EXPECT_EQ(g_color_set.square_height, 32);
    EXPECT_EQ(g_color_set.text_height, 0);
    EXPECT_EQ(g_color_set.modified, 1);
    EXPECT_EQ(g_color_set.locked, 0);
    EXPECT_EQ(color_set_show_grid, 1);
    EXPECT_EQ(color_set_display_names, 0);
    // Without memory for the new block the old set stays.
    add({0x102030});
    const Handle before = g_color_set.entries;
    g_color_set.modified = 0;
    bool made = true;
    EXPECT_EQ(shown([&] {
                  set_memory_fail_countdown(1);
                  made = new_color_set();
                  set_memory_fail_countdown(0);
              }),
              message_out_of_memory);
    EXPECT_FALSE(made);
    EXPECT_EQ(g_color_set.entries, before);
    EXPECT_EQ(colors(), std::vector<uint32_t>{0x102030});
}

// A colour already in the set is not added again; the current colour goes with the brush's colour
// variability, a named colour without it.
TEST_F(ColorSetEdit, ColoursAreAddedOnce) {
    paint_colors.primary = 0xFF8040;
    current_variant.h_jitter = 0.25f;
    current_variant.s_jitter = 0.5f;
    current_variant.v_jitter = 0.1f;
    add_current_color_to_color_set();
    add_current_color_to_color_set();
    add_color_to_color_set(0x01FF8040); // the top byte is not the colour's
    add_named_color_to_color_set(0x00FF00, P("G"));
    add_named_color_to_color_set(0x00FF00, P("G again")); // named colours are not tested for duplicates
    ASSERT_EQ(colors(), (std::vector<uint32_t>{0xFF8040, 0x00FF00, 0x00FF00}));
    color_set_entry e;
    ASSERT_TRUE(color_set_entry_at(0, &e));
    EXPECT_EQ(e.hue, 16384);
    EXPECT_EQ(e.saturation, 32768);
    EXPECT_EQ(e.value, 6554);
    EXPECT_EQ(e.alternate, 0xFFFFFFFFu);
    EXPECT_EQ(e.position, 0u);
    EXPECT_EQ(color_set_entry_name(0), "");
    ASSERT_TRUE(color_set_entry_at(1, &e));
    EXPECT_EQ(e.hue, 0);
    EXPECT_EQ(color_set_entry_name(1), "G");
    EXPECT_EQ(color_set_entry_name(2), "G again");
    // Every name offset still reaches its own name after the pool moved.
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(color_set_entry_at(i, &e));
        EXPECT_LT(int32_t(e.name_offset), get_handle_size(g_color_set.entries));
        EXPECT_GE(int32_t(e.name_offset), 3 * kColorSetEntrySize);
    }
    // Locked: message 287 and nothing added, but the named colours of other subsystems still go in.
    g_color_set.locked = 1;
    EXPECT_EQ(shown([] { add_color_to_color_set(0x123456); }), 287);
    add_named_color_to_color_set(0x654321, P("thread"));
    EXPECT_EQ(colors().size(), 4u);
}

TEST_F(ColorSetEdit, FindAndNearest) {
    uint32_t c = 0;
    std::string name;
    bool exact = true;
    EXPECT_FALSE(find_nearest_named_color(0x101010, &exact, &c, &name));
    EXPECT_EQ(find_nearest_color_index(0x101010, &exact), -1);
    add_named_color_to_color_set(0x100000, P("first"));
    add_named_color_to_color_set(0x000010, P("second")); // as far from black as the first
    add_named_color_to_color_set(0x808080, P("grey"));
    color_set_entry e;
    EXPECT_TRUE(color_set_find_color(0xFF808080, &e));
    EXPECT_EQ(e.color, 0x808080u);
    EXPECT_FALSE(color_set_find_color(0x808081, &e));
    const struct {
        uint32_t color;
        int32_t index;
        bool exact;
        const char* name;
    } cases[] = {
        {0x000000, 0, false, "first"}, // a tie: the earlier entry
        {0x000010, 1, true, "second"},
        {0x7F8081, 2, false, "grey"},
        {0xFFFFFF, 2, false, "grey"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.color);
        EXPECT_EQ(find_nearest_color_index(k.color, &exact), k.index);
        EXPECT_EQ(exact, k.exact);
        EXPECT_TRUE(find_nearest_named_color(k.color, &exact, &c, &name));
        EXPECT_EQ(name, k.name);
        EXPECT_EQ(exact, k.exact);
    }
}

// After an add: one row grows its columns, one column its rows, else rows grow until the count fits.
TEST_F(ColorSetEdit, TheLayoutIsFittedToTheCount) {
    const struct {
        int16_t rows, columns;
        int count_after;
        int16_t rows_after, columns_after;
    } cases[] = {
        {1, 2, 3, 1, 3}, {1, 10, 3, 1, 3}, {2, 5, 11, 3, 5},
        {4, 1, 5, 5, 1}, {3, 3, 9, 3, 3},  {2, 2, 7, 4, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rows << "x" << k.columns << " +" << k.count_after);
        ASSERT_TRUE(new_color_set());
        for (int i = 0; i < k.count_after - 1; ++i)
            add_named_color_to_color_set(uint32_t(i), P("n"));
        g_color_set.rows = k.rows;
        g_color_set.columns = k.columns;
        add_color_to_color_set(0xABCDEF);
        ASSERT_EQ(g_color_set.count, k.count_after);
        EXPECT_EQ(g_color_set.rows, k.rows_after);
        EXPECT_EQ(g_color_set.columns, k.columns_after);
    }
}

TEST_F(ColorSetEdit, ASetFromATableKeepsItsDistinctColours) {
    uint32_t table[256];
    for (uint32_t& c : table)
        c = 0x112233;
    set_color_set_from_table(table);
    EXPECT_EQ(colors(), std::vector<uint32_t>{0x112233});
    EXPECT_EQ(g_color_set.rows, 1);
    EXPECT_EQ(g_color_set.columns, 1);
    EXPECT_EQ(g_color_set.square_width, 8);
    EXPECT_EQ(g_color_set.square_height, 8);
    for (int i = 0; i < 256; ++i)
        table[i] = uint32_t(i % 40) * 0x010101;
    set_color_set_from_table(table);
    EXPECT_EQ(colors().size(), 40u);
    EXPECT_EQ(g_color_set.rows, 2);
    EXPECT_EQ(g_color_set.columns, 32);
    for (int i = 0; i < 256; ++i)
        table[i] = uint32_t(i % 7);
    set_color_set_from_table(table);
    EXPECT_EQ(g_color_set.rows, 1);
    EXPECT_EQ(g_color_set.columns, 7);
}

// Each order sorts by its keys; order 0 puts back the file's order, where added colours (position 0)
// come first.
TEST_F(ColorSetEdit, SortsFollowTheirKeys) {
    const std::vector<uint32_t> start = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080,
                                         0xFFFF00, 0x202020, 0xC08040};
    for (uint32_t c : start)
        add_color_to_color_set(c);
    // Positions as a file gives them: 6, 5, ... so that order 0 reverses the list.
    for (int32_t i = 0; i < g_color_set.count; ++i) {
        const int32_t position = g_color_set.count - 1 - i;
        std::memcpy(*g_color_set.entries + i * kColorSetEntrySize + kColorSetEntryPosition, &position, 4);
    }
    auto luminance = [](uint32_t c) {
        return 30 * ((c >> 16) & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF);
    };
    auto hue = [](uint32_t c) { return rgb_to_hsl(c) >> 24; };
    auto saturation = [](uint32_t c) { return (rgb_to_hsl(c) >> 16) & 0xFF; };
    auto lightness = [](uint32_t c) { return (rgb_to_hsl(c) >> 8) & 0xFF; };
    using key = std::array<uint32_t, 3>;
    const std::function<key(uint32_t)> keys[] = {
        nullptr,
        [&](uint32_t c) {
            return key{hue(c), luminance(c), lightness(c)};
        },
        [&](uint32_t c) {
            return key{luminance(c), hue(c), saturation(c)};
        },
        [&](uint32_t c) {
            return key{saturation(c), hue(c), luminance(c)};
        },
    };
    for (int16_t type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        sort_color_set(type);
        EXPECT_EQ(g_color_set.sort_type, type);
        const std::vector<uint32_t> got = colors();
        ASSERT_EQ(got.size(), start.size());
        for (size_t i = 1; i < got.size(); ++i)
            EXPECT_LE(keys[type](got[i - 1]), keys[type](got[i])) << i;
    }
    sort_color_set(0);
    std::vector<uint32_t> reversed(start.rbegin(), start.rend());
    EXPECT_EQ(colors(), reversed);
    add_color_to_color_set(0x010101);
    sort_color_set(0);
    const std::vector<uint32_t> after = colors();
    EXPECT_TRUE(after[0] == 0x010101u || after[1] == 0x010101u); // position 0, with the file's first
    g_color_set.locked = 1;
    EXPECT_EQ(shown([] { sort_color_set(2); }), 287);
    EXPECT_EQ(g_color_set.sort_type, 0);
}

// Storing puts the current colour and the brush's variability into the entry; an index outside the set
// is passed over; the interactive store is refused while locked.
TEST_F(ColorSetEdit, StoringTheCurrentColourInAnEntry) {
    add({0x111111, 0x222222});
    paint_colors.primary = 0xABCDEF;
    current_variant.h_jitter = 0.5f;
    current_variant.s_jitter = 0;
    current_variant.v_jitter = 0;
    g_color_set.modified = 0;
    store_current_color_in_entry(1);
    store_current_color_in_entry(2);
    store_current_color_in_entry(-1);
    EXPECT_EQ(colors(), (std::vector<uint32_t>{0x111111, 0xABCDEF}));
    color_set_entry e;
    ASSERT_TRUE(color_set_entry_at(1, &e));
    EXPECT_EQ(e.hue, 32768);
    EXPECT_EQ(g_color_set.modified, 1);
    g_color_set.locked = 1;
    paint_colors.primary = 0x010203;
    EXPECT_EQ(shown([] { store_current_color_in_entry_by_click(0); }), 287);
    store_current_color_in_entry(0); // the played-back store ignores the lock
    EXPECT_EQ(colors().front(), 0x010203u);
}

TEST_F(ColorSetEdit, RenamedNamesHoldAtMost63Characters) {
    add_named_color_to_color_set(0x111111, P("one"));
    add_named_color_to_color_set(0x222222, P("two"));
    ASSERT_TRUE(set_color_set_entry_name(0, std::string(80, 'x')));
    EXPECT_EQ(color_set_entry_name(0), std::string(63, 'x'));
    EXPECT_EQ(color_set_entry_name(1), "two");
    EXPECT_FALSE(set_color_set_entry_name(2, "none"));
    // A later add moves the pool, renamed names with it.
    add_named_color_to_color_set(0x333333, P("three"));
    EXPECT_EQ(color_set_entry_name(0), std::string(63, 'x'));
    EXPECT_EQ(color_set_entry_name(2), "three");
    g_color_set.locked = 1;
    EXPECT_EQ(shown([] { rename_color_set_entry(0); }), 287);
}

} // namespace color_set_edit_test
