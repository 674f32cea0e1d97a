// Colour set files read as the current colour set: the layout and entries a file gives (keywords in any
// case, the optional alternate and variability parts, names), the lines that are not understood and the
// message that names them, an unreadable file, the largest layout, and the shipped default set as the
// colour selectors and the brush engine read it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Color/color_set_commands.h"
#include "Color/color_set_file.h"
#include "Color/color_set_options.h"
#include "Color/color_set_state.h"
#include "Color/colour_command_services.h"
#include "Color/current_color_set.h"
#include "Controls/color_selectors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"

namespace {

struct entry {
    uint32_t color;
    std::string name;
};

uint32_t word_of(Handle block, int32_t index, int32_t offset) {
    uint32_t v = 0;
    std::memcpy(&v, *block + index * kColorSetEntrySize + offset, 4);
    return v;
}

class ColorSetFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "color_set_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        saved_ = current_color_set(0);
        saved_layout_ = g_color_set_layout;
        saved_width_ = swatch_width;
        saved_height_ = swatch_height;
        saved_names_ = color_set_display_names;
        saved_grid_ = color_set_show_grid;
        saved_changed_ = color_set_changed;
        set_current_color_set(nullptr, 0);
    }
    void TearDown() override {
        free_handle(current_color_set(0).block);
        set_current_color_set(saved_.block, saved_.count);
        g_color_set_layout = saved_layout_;
        swatch_width = saved_width_;
        swatch_height = saved_height_;
        color_set_display_names = saved_names_;
        color_set_show_grid = saved_grid_;
        color_set_changed = saved_changed_;
        std::filesystem::remove_all(dir_);
    }

    // Writes the text as the file and reads it; the message it showed (0 none) in *message, as shown
    // with its parameter texts 1 and 3 in shown_.
    bool read(const std::string& text, int* message = nullptr) {
        std::ofstream(dir_ + "/set.pcs", std::ios::binary) << text;
        return read_named("set.pcs", message);
    }
    bool read_named(const std::string& file, int* message) {
        bool result = false;
        shown_.clear();
        const int shown = numbered_messages::shown_by(
            dir_ + "/strings.rsr", [&] { result = read_color_set(P(file), volume_, folder_); }, " ^1|^3",
            &shown_);
        if (message) *message = shown;
        return result;
    }
    // The current set's entries as the colour selectors read them.
    static std::vector<entry> entries() {
        std::vector<entry> out;
        const color_set_block set = current_color_set(0);
        for (int32_t i = 0; i < set.count; ++i) {
            uint32_t color = 0;
            unsigned char name[256] = {};
            EXPECT_TRUE(read_color_set_entry(set, i, &color, name)) << i;
            out.push_back({color, std::string(reinterpret_cast<char*>(name + 1), name[0])});
        }
        return out;
    }

    std::string dir_, shown_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    color_set_block saved_{};
    color_set_layout saved_layout_{};
    int16_t saved_width_ = 0, saved_height_ = 0;
    uint8_t saved_names_ = 0, saved_grid_ = 0, saved_changed_ = 0;
};

TEST_F(ColorSetFile, LinesGiveTheirColoursNamesAndLayout) {
    using E = std::vector<entry>;
    const struct {
        const char* what;
        std::string text;
        E entries;
    } cases[] = {
        {"the writer's own form", "R: 255, G:000, B:010 HV:0.00, SV:0.00, VV:0.00 Cadmium Red\n",
         E{{0xFF000A, "Cadmium Red"}}},
        {"lower case without blanks or name", "r:10,g:20,b:30", E{{10 * 65536 + 20 * 256 + 30, ""}}},
        {"blanks around every part, trailing blanks kept", "  R : 1 , G : 2 , B : 3   Two Words  \r\n",
         E{{0x010203, "Two Words  "}}},
        {"a name beginning A, R and a letter stays a name", "R:1,G:2,B:3 Art", E{{0x010203, "Art"}}},
        {"a name beginning H, V and a letter stays a name", "R:1,G:2,B:3 HVAC", E{{0x010203, "HVAC"}}},
        {"the alternate part is not the name", "R:1,G:2,B:3 ar: 9, ag:8, AB:7 Dusk", E{{0x010203, "Dusk"}}},
        {"a high byte before the name is a blank", "R:1,G:2,B:3 \xE9t\xE9", E{{0x010203, "t\xE9"}}},
        {"a name is cut at 63 characters", "R:1,G:2,B:3 " + std::string(80, 'n'),
         E{{0x010203, std::string(63, 'n')}}},
        {"keyword lines between colour lines",
         "R:1,G:1,B:1 a\nrows 4\nR:2,G:2,B:2 b\nCols 3\nR:3,G:3,B:3 c\n",
         E{{0x010101, "a"}, {0x020202, "b"}, {0x030303, "c"}}},
        {"only keyword lines give an empty set", "ROWS 2\nCOLS 2\n", E{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int message = -1;
        EXPECT_TRUE(read(c.text, &message));
        EXPECT_EQ(message, 0);
        const std::vector<entry> got = entries();
        ASSERT_EQ(got.size(), c.entries.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].color, c.entries[i].color) << i;
            EXPECT_EQ(got[i].name, c.entries[i].name) << i;
        }
    }
}

// The words of an entry past its colour: its index, the alternate colour (its own without the part) and
// the colour variability as 16.16, rounded from the fractions.
TEST_F(ColorSetFile, EntriesKeepPositionAlternateAndVariability) {
    ASSERT_TRUE(read("R:1,G:2,B:3 HV:0.25, SV:0.00, VV:0.10 First\n"
                     "R:4,G:5,B:6 AR:7,AG:8,AB:9 hv: -0.5 ,sv:1, vv:2.5e-1 Second\n"));
    const color_set_block set = current_color_set(0);
    ASSERT_EQ(set.count, 2);
    EXPECT_EQ(word_of(set.block, 0, kColorSetEntryPosition), 0u);
    EXPECT_EQ(word_of(set.block, 1, kColorSetEntryPosition), 1u);
    EXPECT_EQ(word_of(set.block, 0, kColorSetEntryAlternate), 0x010203u);
    EXPECT_EQ(word_of(set.block, 1, kColorSetEntryAlternate), 0x070809u);
    EXPECT_EQ(int32_t(word_of(set.block, 0, kColorSetEntryHue)), 16384);
    EXPECT_EQ(int32_t(word_of(set.block, 0, kColorSetEntrySaturation)), 0);
    EXPECT_EQ(int32_t(word_of(set.block, 0, kColorSetEntryValue)), 6554);
    EXPECT_EQ(int32_t(word_of(set.block, 1, kColorSetEntryHue)), -32767); // truncated toward zero
    EXPECT_EQ(int32_t(word_of(set.block, 1, kColorSetEntrySaturation)), 65536);
    EXPECT_EQ(int32_t(word_of(set.block, 1, kColorSetEntryValue)), 16384);
    // The brush engine is handed the same block and count.
    EXPECT_EQ(color_set_colors, set.block);
    EXPECT_EQ(color_set_count, 2);
}

TEST_F(ColorSetFile, KeywordsSetTheLayoutAndDefaultsFillTheRest) {
    ASSERT_TRUE(read("R:1,G:2,B:3 x\n"));
    EXPECT_EQ(g_color_set_layout.rows, 10);
    EXPECT_EQ(g_color_set_layout.columns, 10);
    EXPECT_EQ(swatch_width, 36);
    EXPECT_EQ(swatch_height, 32);
    EXPECT_EQ(g_color_set_layout.text_height, 18);
    EXPECT_EQ(g_color_set_layout.spacing, 2);
    EXPECT_EQ(color_set_changed, 0);
    EXPECT_EQ(color_set_display_names, 1); // names under swatches above 5 pixels
    EXPECT_EQ(color_set_show_grid, 0);     // grid lines only at a spacing of 1

    ASSERT_TRUE(read("rows 3\nCols 8\nWidth 16\nHEIGHT 12\nTextHeight 0\nmodified 1\nSPACING 1\nROWS 4\n"));
    EXPECT_EQ(g_color_set_layout.rows, 4); // the last of a repeated keyword counts
    EXPECT_EQ(g_color_set_layout.columns, 8);
    EXPECT_EQ(swatch_width, 16);
    EXPECT_EQ(swatch_height, 12);
    EXPECT_EQ(g_color_set_layout.text_height, 0);
    EXPECT_EQ(color_set_changed, 1);
    EXPECT_EQ(color_set_display_names, 0);
    EXPECT_EQ(color_set_show_grid, 1);
}

// A line that is not understood names its line number in message 294 and leaves the current set.
TEST_F(ColorSetFile, ALineNotUnderstoodLeavesTheSetAsItWas) {
    ASSERT_TRUE(read("R:9,G:9,B:9 kept\n"));
    const color_set_block before = current_color_set(0);
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"a keyword run together with its number", "ROWS10\n", "1"},
        {"a keyword without its number", "R:1,G:2,B:3 a\nCOLS\n", "2"},
        {"a comment line", "R:1,G:2,B:3 a\r\n\r\nR:1,G:2,B:3 b\n# note\n", "3"},
        {"a line beginning with a digit", "12 colours\n", "1"},
        {"a blank line", "R:1,G:2,B:3 a\n   \n", "2"},
        {"a missing component", "R:1,G:2 name\n", "1"},
        {"a component without its colon", "R 1, G 2, B 3\n", "1"},
        {"an alternate part cut short", "R:1,G:2,B:3 AR: 1, AG: 2 Dusk\n", "1"},
        {"a variability part cut short", "R:1,G:2,B:3 HV: 0.1 Dusk\n", "1"},
        {"a word that is no keyword", "COLOR 3\n", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int message = 0;
        EXPECT_FALSE(read(c.text, &message));
        EXPECT_EQ(message, kColorSetLineUnreadable);
        EXPECT_EQ(shown_, "message 294 " + std::string(c.line) + "|");
        EXPECT_EQ(current_color_set(0).block, before.block);
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_EQ(entries()[0].name, "kept");
    }
}

TEST_F(ColorSetFile, AFileThatCannotBeReadNamesItselfInMessage605) {
    ASSERT_TRUE(read("R:9,G:9,B:9 kept\n"));
    const color_set_block before = current_color_set(0);
    int message = 0;
    EXPECT_FALSE(read_named("missing.pcs", &message));
    EXPECT_EQ(message, kColorSetFileUnreadable);
    EXPECT_EQ(shown_, "message 605 |missing.pcs");
    EXPECT_EQ(current_color_set(0).block, before.block);
    EXPECT_FALSE(read_color_set(nullptr, volume_, folder_)); // the dialog is not this reader's
    EXPECT_EQ(current_color_set(0).block, before.block);
}

// Rows x columns x 2 may reach 32000: beyond, message 605, though the new colours and layout are in place.
TEST_F(ColorSetFile, TheLargestLayout) {
    const struct {
        const char* rows_and_columns;
        bool read;
    } cases[] = {
        {"ROWS 160\nCOLS 100\n", true},
        {"ROWS 200\nCOLS 100\n", false},
        {"ROWS -1\nCOLS 1\n", false},
        {"ROWS 0\nCOLS 5\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows_and_columns);
        int message = 0;
        EXPECT_EQ(read(std::string(c.rows_and_columns) + "R:1,G:2,B:3 new\n", &message), c.read);
        EXPECT_EQ(message, c.read ? 0 : kColorSetFileUnreadable);
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_EQ(entries()[0].name, "new");
    }
    EXPECT_EQ(g_color_set_layout.rows, 0);
}

// The default colour set the program installs beside itself reads whole, as start-up reads it.
TEST_F(ColorSetFile, TheShippedDefaultSetReads) {
    const std::string support = std::string(GESSARY_BUILD_DIR) + "/Support";
    ASSERT_TRUE(std::filesystem::exists(support + "/Colors.txt"));
    std::filesystem::copy_file(support + "/Colors.txt", dir_ + "/Colors.txt");
    int message = -1;
    ASSERT_TRUE(read_named("Colors.txt", &message));
    EXPECT_EQ(message, 0);
    const std::vector<entry> got = entries();
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(got.front().color, 0xFFFFFFu);
    EXPECT_EQ(got.front().name, "White");
    EXPECT_EQ(int32_t(got.size()), int32_t(g_color_set_layout.rows) * g_color_set_layout.columns);
}

} // namespace
