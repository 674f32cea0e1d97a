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
#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
#include "FileFormats/text_file_reader.h"
#include "Controls/color_selectors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

namespace color_set_file_test {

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
        kept_.keep(g_color_set, color_set_display_names, color_set_show_grid);
        g_color_set = color_set{};
    }
    void TearDown() override {
        free_handle(g_color_set.entries);
        kept_.put_back();
        std::filesystem::remove_all(dir_);
    }

    // Writes the text as the file and reads it; the message it showed (0 none) in *message, as shown
    // with its parameter texts 1 and 3 in shown_.
    bool read(const std::string& text, int* message = nullptr) {
        std::ofstream(dir_ + "/set.pcs", std::ios::binary) << text;
        g_color_set.modified = 0; // a modified set would first be saved and asked about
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

    // The bytes of a file of the folder.
    std::string file_text(const std::string& file) const {
        std::ifstream in(dir_ + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    saved_globals kept_;
    std::string dir_, shown_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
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
    EXPECT_EQ(g_color_set.count, 2);
}

TEST_F(ColorSetFile, KeywordsSetTheLayoutAndDefaultsFillTheRest) {
    ASSERT_TRUE(read("R:1,G:2,B:3 x\n"));
    EXPECT_EQ(g_color_set.rows, 10);
    EXPECT_EQ(g_color_set.columns, 10);
    EXPECT_EQ(g_color_set.square_width, 36);
    EXPECT_EQ(g_color_set.square_height, 32);
    EXPECT_EQ(g_color_set.text_height, 18);
    EXPECT_EQ(g_color_set.spacing, 2);
    EXPECT_EQ(g_color_set.modified, 0);
    EXPECT_EQ(color_set_display_names, 1); // names under swatches above 5 pixels
    EXPECT_EQ(color_set_show_grid, 0);     // grid lines only at a spacing of 1

    ASSERT_TRUE(read("rows 3\nCols 8\nWidth 16\nHEIGHT 12\nTextHeight 0\nmodified 1\nSPACING 1\nROWS 4\n"));
    EXPECT_EQ(g_color_set.rows, 4); // the last of a repeated keyword counts
    EXPECT_EQ(g_color_set.columns, 8);
    EXPECT_EQ(g_color_set.square_width, 16);
    EXPECT_EQ(g_color_set.square_height, 12);
    EXPECT_EQ(g_color_set.text_height, 0);
    EXPECT_EQ(g_color_set.modified, 1);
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
}

// Rows x columns x 2 may reach 32000: beyond, message 605, though the new colours and layout are in place.
// Rows and columns are held to 1..1024 and the swatch size to 1..256 as they are read, so that nothing
// that lays the swatches out divides by 0.
TEST_F(ColorSetFile, TheLargestLayout) {
    const struct {
        const char* layout;
        bool read;
        int16_t rows, columns, width, height;
    } cases[] = {
        {"ROWS 160\nCOLS 100\n", true, 160, 100, 36, 32},
        {"ROWS 200\nCOLS 100\n", false, 200, 100, 36, 32},
        {"ROWS -1\nCOLS 1\n", true, 1, 1, 36, 32},
        {"ROWS 0\nCOLS 5\nWIDTH 0\nHEIGHT -4\n", true, 1, 5, 1, 1},
        {"ROWS 5\nCOLS 32767\nWIDTH 32767\nHEIGHT 300\n", true, 5, 1024, 256, 256},
        {"ROWS 2000\nCOLS 2000\n", false, 1024, 1024, 36, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        int message = 0;
        EXPECT_EQ(read(std::string(c.layout) + "R:1,G:2,B:3 new\n", &message), c.read);
        EXPECT_EQ(message, c.read ? 0 : kColorSetFileUnreadable);
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_EQ(entries()[0].name, "new");
        EXPECT_EQ(g_color_set.rows, c.rows);
        EXPECT_EQ(g_color_set.columns, c.columns);
        EXPECT_EQ(g_color_set.square_width, c.width);
        EXPECT_EQ(g_color_set.square_height, c.height);
    }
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
    EXPECT_EQ(int32_t(got.size()), int32_t(g_color_set.rows) * g_color_set.columns);
}

// What the writer writes, read back and written again, is the same file byte for byte: CR LF line ends,
// the layout first, every colour in the writer's form with its variability to two decimals.
TEST_F(ColorSetFile, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    ASSERT_TRUE(read("ROWS 2\nCOLS 3\nWIDTH 20\nHEIGHT 18\nTEXTHEIGHT 12\nSPACING 1\n"
                     "R:255,G:0,B:10 AR:1,AG:2,AB:3 HV:0.25, SV:0.00, VV:0.10 Cadmium Red\n"
                     "r:1,g:2,b:3\n"
                     "R:4,G:5,B:6 hv:-0.5,sv:1,vv:0.333 Two  \n"));
    g_color_set.sort_type = 2;
    ASSERT_TRUE(write_color_set_file(volume_, folder_, P("out.pcs")));
    const std::string expected =
        "ROWS 2\r\nCOLS 3\r\nWIDTH 20\r\nHEIGHT 18\r\nTEXTHEIGHT 12\r\nMODIFIED 0\r\n"
        "SPACING 1\r\n"
        "R: 255, G:000, B:010 HV:0.25, SV:0.00, VV:0.10 Cadmium Red\r\n"
        "R: 001, G:002, B:003 HV:0.00, SV:0.00, VV:0.00 \r\n"
        "R: 004, G:005, B:006 HV:-0.50, SV:1.00, VV:0.33 Two  \r\n";
    EXPECT_EQ(file_text("out.pcs"), expected);
    FileInfo info{};
    if (get_file_info_pb(volume_, folder_, P("out.pcs"), &info) == noErr && info.creator == four_cc("RUVI"))
        EXPECT_EQ(info.type, four_cc("PCST"));

    int message = -1;
    ASSERT_TRUE(read_named("out.pcs", &message));
    EXPECT_EQ(message, 0);
    ASSERT_EQ(entries().size(), 3u);
    EXPECT_EQ(word_of(current_color_set(0).block, 0, kColorSetEntryAlternate), 0xFF000Au); // its own colour
    ASSERT_TRUE(write_color_set_file(volume_, folder_, P("again.pcs")));
    EXPECT_EQ(file_text("again.pcs"), expected);

    // A modified set says so in its file; the flag stays set after writing.
    g_color_set.modified = 1;
    ASSERT_TRUE(write_color_set_file(volume_, folder_, P("modified.pcs")));
    EXPECT_NE(file_text("modified.pcs").find("\r\nMODIFIED 1\r\n"), std::string::npos);
    EXPECT_EQ(g_color_set.modified, 1);
    EXPECT_FALSE(write_color_set_file(volume_, folder_, P("../escape.pcs")));
}

// Appending adds the file's colours after the set's own, passing over keyword lines and lines that start
// with no word; the layout is fitted to the new count and the set is modified.
TEST_F(ColorSetFile, AppendingAddsTheColoursOfAFile) {
    ASSERT_TRUE(read("ROWS 1\nCOLS 2\nR:9,G:9,B:9 kept\n"));
    std::ofstream(dir_ + "/more.pcs", std::ios::binary)
        << "# a comment\r\nROWS 7\r\n12 colours\r\nR:1,G:2,B:3 HV:0.25,SV:0,VV:0 a\r\nr:4,g:5,b:6 "
           "AR:7,AG:8,AB:9 b\r\n";
    bool appended = false;
    const int message = numbered_messages::shown_by(
        dir_ + "/strings.rsr", [&] { appended = append_color_set(P("more.pcs"), volume_, folder_); });
    EXPECT_TRUE(appended);
    EXPECT_EQ(message, 0);
    const std::vector<entry> got = entries();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "kept");
    EXPECT_EQ(got[1].color, 0x010203u);
    EXPECT_EQ(got[1].name, "a");
    EXPECT_EQ(got[2].color, 0x040506u);
    EXPECT_EQ(got[2].name, "b");
    const color_set_block set = current_color_set(0);
    EXPECT_EQ(int32_t(word_of(set.block, 1, kColorSetEntryHue)), 16384);
    EXPECT_EQ(word_of(set.block, 2, kColorSetEntryAlternate), 0x070809u);
    EXPECT_EQ(word_of(set.block, 2, kColorSetEntryPosition), 0u);
    EXPECT_EQ(g_color_set.rows, 1); // the keyword line's value is not used
    EXPECT_EQ(g_color_set.columns, 3);
    EXPECT_EQ(g_color_set.modified, 1);

    // A line that is not understood stops there: the colours before it stay.
    std::ofstream(dir_ + "/bad.pcs", std::ios::binary) << "R:7,G:7,B:7 c\nR:1,G:2 broken\nR:8,G:8,B:8 d\n";
    std::string shown;
    const int bad = numbered_messages::shown_by(
        dir_ + "/strings.rsr", [&] { appended = append_color_set(P("bad.pcs"), volume_, folder_); }, " ^1",
        &shown);
    EXPECT_FALSE(appended);
    EXPECT_EQ(bad, kColorSetLineUnreadable);
    EXPECT_EQ(shown, "message 294 2");
    ASSERT_EQ(entries().size(), 4u);
    EXPECT_EQ(entries()[3].name, "c");

    // Locked: nothing, and no message.
    g_color_set.locked = 1;
    const int locked = numbered_messages::shown_by(
        dir_ + "/strings.rsr", [&] { appended = append_color_set(P("more.pcs"), volume_, folder_); });
    EXPECT_FALSE(appended);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(entries().size(), 4u);
}

// More colours than the 16-bit count holds are refused with message 605, the set kept.
TEST_F(ColorSetFile, MoreColoursThanTheCountHoldsAreRefused) {
    ASSERT_TRUE(read("R:9,G:9,B:9 kept\n"));
    std::string text;
    for (int i = 0; i < kColorSetMostEntries; ++i)
        text += "r:1,g:2,b:3\n";
    int message = -1;
    EXPECT_TRUE(read(text, &message));
    EXPECT_EQ(message, 0);
    EXPECT_EQ(g_color_set.count, kColorSetMostEntries);
    ASSERT_TRUE(read("R:9,G:9,B:9 kept\n"));
    EXPECT_FALSE(read(text + "r:1,g:2,b:3\n", &message));
    EXPECT_EQ(message, kColorSetFileUnreadable);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].name, "kept");
}

// Damaged files: cut short anywhere, bytes changed, binary, very long lines, layouts of 0 or huge. Each
// reads, or answers 294 or 605; a refused file leaves the set (or, for a layout too large, the new set)
// whole, every entry's name inside the block and at most 63 characters long.
TEST_F(ColorSetFile, DamagedFilesAreReadOrRefusedWithTheSetKept) {
    const std::string good =
        "ROWS 3\r\nCOLS 4\r\nWIDTH 16\r\nHEIGHT 16\r\nTEXTHEIGHT 0\r\nMODIFIED 0\r\nSPACING 1\r\n"
        "R: 255, G:000, B:000 AR: 1, AG: 2, AB: 3 HV:0.25, SV:0.00, VV:0.10 Red\r\n"
        "R: 000, G:255, B:000 HV:0.00, SV:0.00, VV:0.00 Green\r\n";
    std::vector<std::string> texts;
    for (size_t n = 0; n < good.size(); ++n)
        texts.push_back(good.substr(0, n));
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 300; ++i) {
        std::string t = good;
        for (int k = 0; k < 3; ++k)
            t[next() % t.size()] = char(next() & 0xFF);
        texts.push_back(t);
    }
    for (int i = 0; i < 40; ++i) {
        std::string t(200 + next() % 400, '\0');
        for (char& c : t)
            c = char(next() & 0xFF);
        texts.push_back(t);
    }
    texts.push_back("R:1,G:2,B:3 " + std::string(5000, 'x') + "\r\n");
    texts.push_back(std::string(300, ' ') + "R:1,G:2,B:3 far\r\n");
    texts.push_back("ROWS 0\r\nCOLS 0\r\nWIDTH 0\r\nHEIGHT 0\r\nR:1,G:2,B:3 zero\r\n");
    texts.push_back("ROWS 32767\r\nCOLS 32767\r\nWIDTH 32767\r\nHEIGHT -32768\r\nR:1,G:2,B:3 huge\r\n");
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(read("R:9,G:9,B:9 kept\n"));
        const Handle before = current_color_set(0).block;
        int message = -1;
        const bool ok = read(texts[i], &message);
        if (ok) {
            EXPECT_EQ(message, 0);
        } else {
            EXPECT_TRUE(message == kColorSetLineUnreadable || message == kColorSetFileUnreadable) << message;
            if (message == kColorSetLineUnreadable) EXPECT_EQ(current_color_set(0).block, before);
        }
        const color_set_block set = current_color_set(0);
        ASSERT_NE(set.block, nullptr);
        EXPECT_LE(int64_t{set.count} * kColorSetEntrySize, get_handle_size(set.block));
        for (const entry& e : entries())
            EXPECT_LE(e.name.size(), 63u);
        EXPECT_GE(g_color_set.rows, 1);
        EXPECT_GE(g_color_set.columns, 1);
        EXPECT_GE(g_color_set.square_width, 1);
        EXPECT_GE(g_color_set.square_height, 1);
        EXPECT_LE(g_color_set.square_width, 256);
    }
}

// Without memory for the text or the new block the set stays as it was: the new block is made before the
// old one is freed.
TEST_F(ColorSetFile, WithoutMemoryTheSetStays) {
    std::ofstream(dir_ + "/next.pcs", std::ios::binary) << "R:1,G:2,B:3 new\r\n";
    int refused = 0;
    for (int32_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(read("R:9,G:9,B:9 kept\n"));
        const Handle before = current_color_set(0).block;
        bool ok = false;
        const int message = numbered_messages::shown_by(dir_ + "/strings.rsr", [&] {
            set_memory_fail_countdown(n);
            ok = read_color_set(P("next.pcs"), volume_, folder_);
            set_memory_fail_countdown(0);
        });
        if (ok) continue;
        ++refused;
        EXPECT_TRUE(message == message_out_of_memory || message == kColorSetFileUnreadable) << message;
        EXPECT_EQ(current_color_set(0).block, before);
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_EQ(entries()[0].name, "kept");
    }
    EXPECT_GE(refused, 1);
}

} // namespace color_set_file_test
