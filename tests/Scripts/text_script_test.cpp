/*
 * Checks the text side of scripts from the bottom up: first the scanners that move a cursor over
 * one line, then the argument parsers that record a failure code in globals, then the value
 * printers, and last whole scripts compiled to token bytes and printed back. Failure codes outlive
 * the call that set them, so the parser tests clear them before a call whose code they compare.
 * The fixture tests compile a text, then read the stored bytes back under the id they were given.
 * The message tests also open the program's resource file, because the error texts live there.
 */
#include <cstdio>
#include <fstream>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "script_test_support.h"
#include "Scripts/text_script_compile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A writable copy of a text line ended by CR, as the compiler hands lines to the parsers.
struct line_text {
    // The parsers move a pointer through this buffer, so the object has to outlive the cursor
    // taken from it.
    explicit line_text(const std::string& s) : text(s + "\r") {}
    // Gives the start of the buffer on each call, which is why c - t.cursor() is the number of
    // characters consumed.
    char* cursor() { return text.data(); }
    std::string text;
};

// A leading 0 selects octal: "017" is 1 * 8 + 7 = 15, and "09" reads as 0 and stops before the 9
// after one character. Reading ends without a failure at the first character that is no digit of
// the base. A line without digits fails and leaves the cursor at its start, even when a minus came
// first.
TEST(TextScanner, IntegersInDecimalOctalAndHex) {
    struct row {
        const char* text;
        bool ok;
        int32_t value;
        int consumed;
    };
    const row rows[] = {
        {"0x1F", true, 31, 4}, {"017", true, 15, 3},   {"0", true, 0, 1},    {"-0x10", true, -16, 5},
        {"09", true, 0, 1},    {"123 ", true, 123, 3}, {"-7x", true, -7, 2}, {"x1", false, 0, 0},
        {"-", false, 0, 0},    {"0XfF", true, 255, 4}, {"", false, 0, 0},
    };
    for (const row& r : rows) {
        line_text t(r.text);
        char* c = t.cursor();
        // No row expects -99, so a value that read_long left unwritten cannot pass for a result.
        int32_t v = -99;
        EXPECT_EQ(read_long(&c, &v), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(v, r.value) << r.text;
        }
        // Compared for failed rows too: a refused number must consume nothing, so that the caller
        // can try another reading of the same text.
        EXPECT_EQ(c - t.cursor(), r.consumed) << r.text;
    }
    // A long that does not fit a short is cut to its low 16 bits and still counts as read: 70000
    // becomes 4464.
    line_text wrap("70000");
    char* c = wrap.cursor();
    int16_t s = 0;
    EXPECT_TRUE(read_short(&c, &s));
    EXPECT_EQ(s, int16_t(70000 - 65536));
}

// text_to_double takes a length instead of a cursor and returns how many characters it used; 0
// means no number was found.
TEST(TextScanner, RealsAndWhatTheyConsume) {
    struct row {
        const char* text;
        double value;
        int consumed;
    };
    // The count shows what is given back. In "4.x" and "2e" the point and the e stay unread, yet
    // "3." takes its point at the end of the text. Leading blanks count, so "  7" uses 3. An
    // exponent without digits before it reads as 0, and "1e99" is refused as too large.
    const row rows[] = {
        {"1.5e2", 150.0, 5}, {"-2.25", -2.25, 5}, {"e5", 0.0, 2},   {"  7", 7.0, 3},
        {"3.", 3.0, 2},      {"4.x", 4.0, 1},     {"2e", 2.0, 1},   {"-0.5", -0.5, 4},
        {"1e-2", 0.01, 4},   {"abc", 0.0, 0},     {"1e99", 0.0, 0},
    };
    for (const row& r : rows) {
        double v = -1;
        int32_t used = text_to_double(r.text, int32_t(std::strlen(r.text)), &v);
        EXPECT_EQ(used, r.consumed) << r.text;
        // The value is compared just for rows that used something; for the others the count of 0
        // is the whole result.
        if (used) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        }
    }
}

TEST(TextScanner, WordsStringsAndHexBytes) {
    // read_word sorts characters by these classes, so they are built before the first word is
    // read.
    build_char_classes();
    // A word of 70 letters is stored as its first 62, but the cursor passes all 70. Otherwise the
    // eight letters left over would be read as the next word.
    std::string long_word(70, 'w');
    line_text t(long_word + " next");
    char* c = t.cursor();
    char word[kWordStoredLength + 1];
    ASSERT_TRUE(read_word(&c, word, false));
    EXPECT_EQ(std::string(word), std::string(62, 'w'));
    EXPECT_EQ(c - t.cursor(), 70);

    // With true as its last argument read_word folds letters to upper case; the underscore and the
    // digit stay as they are. A digit may stand inside a word but not begin one, as "9abc" shows.
    line_text up("mixed_Case9 ");
    c = up.cursor();
    ASSERT_TRUE(read_word(&c, word, true));
    EXPECT_STREQ(word, "MIXED_CASE9");
    line_text digit("9abc");
    c = digit.cursor();
    EXPECT_FALSE(read_word(&c, word, false));

    // Eight bytes hold seven characters and the closing zero. That makes the twelve letters of the
    // last string too long: they are cut to "abcdefg" and the call still succeeds.
    char out[8];
    line_text quoted("\"abc\" rest");
    c = quoted.cursor();
    EXPECT_TRUE(read_quoted_string(&c, out, sizeof out));
    EXPECT_STREQ(out, "abc");
    // The cursor stops just behind the closing quote, on the blank that follows it.
    EXPECT_EQ(*c, ' ');
    line_text open("\"abc");
    c = open.cursor();
    EXPECT_FALSE(read_quoted_string(&c, out, sizeof out));
    // Without a closing quote the cursor goes back to the opening one, so nothing of the line is
    // lost.
    EXPECT_EQ(c, open.cursor());
    line_text too_long("\"abcdefghijkl\"");
    c = too_long.cursor();
    EXPECT_TRUE(read_quoted_string(&c, out, sizeof out));
    EXPECT_STREQ(out, "abcdefg");

    struct hex_row {
        const char* text;
        bool ok;
        uint8_t value;
    };
    // Exactly two characters make a byte, so "0" followed by the line's CR fails. Letters past F
    // are not refused but go on counting: z is 35, and (35 << 4) | 35 = 0x233, of which the byte
    // keeps 0x33.
    const hex_row hex[] = {{"7f", true, 0x7F},
                           {"A0", true, 0xA0},
                           {"0", false, 0},
                           {"-1", false, 0},
                           {"zz", true, uint8_t((35 << 4) | 35)}};
    for (const hex_row& h : hex) {
        line_text ht(h.text);
        c = ht.cursor();
        uint8_t b = 0;
        EXPECT_EQ(read_hex_byte(&c, &b), h.ok) << h.text;
        if (h.ok) {
            EXPECT_EQ(b, h.value) << h.text;
        }
    }
}

TEST(TextArguments, KeywordsAndTheFailuresTheyRecord) {
    struct row {
        const char* text;
        bool expect; // expect_keyword instead of accept_keyword
        bool result;
        uint16_t failure; // 0: none recorded
    };
    // accept_keyword treats an ended line or another word as a plain no and records nothing; a
    // number or a quoted text in that place still records 17. expect_keyword needs the word: it
    // records 17 when no word is there and 18 when it is a different one. Case matters, so "Size"
    // does not match "size".
    const row rows[] = {
        {"", false, false, 0},      {"   ", false, false, 0}, {"size 3", false, true, 0},
        {"other", false, false, 0}, {"12", false, false, 17}, {"\"q\"", false, false, 17},
        {"", true, false, 17},      {"size", true, true, 0},  {"other", true, false, 18},
        {"Size", true, false, 18},  {"7", true, false, 17},
    };
    for (const row& r : rows) {
        // A code left by the row before would otherwise show up in the rows that expect 0.
        clear_compile_failure();
        line_text t(r.text);
        char* c = t.cursor();
        bool got = r.expect ? expect_keyword(&c, "size") : accept_keyword(&c, "size");
        EXPECT_EQ(got, r.result) << r.text;
        EXPECT_EQ(compile_failed != 0, r.failure != 0) << r.text;
        EXPECT_EQ(compile_error, r.failure) << r.text;
    }
}

TEST(TextArguments, NumbersClampAndFail) {
    struct row {
        const char* text;
        bool ok;
        int32_t value;
        uint16_t failure;
    };
    // Out of range is not a failure here: with the range 0 to 100, 500 becomes 100 and -5 becomes
    // 0, and no code is recorded. An empty line and a text that is no number fail with different
    // codes.
    const row rows[] = {
        {"5", true, 5, 0}, {"500", true, 100, 0}, {"-5", true, 0, 0}, {"", false, 0, 6}, {"x", false, 0, 7},
    };
    for (const row& r : rows) {
        clear_compile_failure();
        line_text t(r.text);
        char* c = t.cursor();
        int32_t v = 0;
        // Passing nullptr as the keyword reads the value alone, without a word in front of it.
        EXPECT_EQ(parse_long_arg(&c, nullptr, &v, 0, 100), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(v, r.value);
        }
        EXPECT_EQ(compile_error, r.failure) << r.text;
    }
    clear_compile_failure();
    line_text fixed("size 1.5");
    char* c = fixed.cursor();
    Fixed f = 0;
    // 1.5 is held to the upper bound 1.0, which is 0x10000 in 16.16.
    EXPECT_TRUE(parse_fixed_arg(&c, "size", &f, 0.0, 1.0));
    EXPECT_EQ(f, 0x10000);
    line_text huge("1e30");
    c = huge.cursor();
    // A lower bound above the upper one, here 1.0 and 0.0, switches the range off. 1e30 is then
    // held by the 16.16 format itself and ends at the largest 32-bit value.
    EXPECT_TRUE(parse_fixed_arg(&c, nullptr, &f, 1.0, 0.0));
    EXPECT_EQ(f, INT32_MAX);
    line_text string_missing("  ");
    c = string_missing.cursor();
    // Room for a Pascal string: the length byte and up to 255 characters.
    unsigned char s[256];
    EXPECT_FALSE(parse_string_arg(&c, s));
    EXPECT_EQ(compile_error, kCompileStringMissing);
    line_text string_bad("abc");
    c = string_bad.cursor();
    EXPECT_FALSE(parse_string_arg(&c, s));
    // The failure is not cleared between the two strings, so this code has to replace the one
    // before it.
    EXPECT_EQ(compile_error, kCompileBadString);
}

TEST(TextPrint, ValuesInTheirUnits) {
    struct row {
        Fixed value;
        int16_t unit;
        const char* text;
    };
    // The unit decides how the 16.16 value is scaled and rounded. 0x18000 is 1.5 and prints as 2
    // in whole units. 0x1921F is about 1.570786 radians, or 89.9995 degrees, and prints as 90. The
    // real form is ten characters wide, hence the run of blanks. An unknown unit such as 9 prints
    // nothing, not even the name.
    const row rows[] = {
        {0x8000, value_unit_percent, "v 50 percent\n"},
        {0x10000, value_unit_percent, "v 100 percent\n"},
        {0x18000, value_unit_whole, "v 2\n"},
        {0x1921F, value_unit_degrees, "v 90 degrees\n"},
        {0x4000, value_unit_real, "v    0.25000\n"},
        {-0x10000, value_unit_real, "v   -1.00000\n"},
        {0x4000, 9, ""},
    };
    for (const row& r : rows) {
        FILE* f = tmpfile();
        ASSERT_NE(f, nullptr);
        script_text_output = f;
        print_fixed_value_line("v", r.value, r.unit);
        print_checkbox_line("c", 0);
        // A checkbox counts as checked for values other than 1 too, here 2.
        print_checkbox_line("c", 2);
        print_short_line("s", -3);
        // The printers write to this global, so it is reset before the file behind it is closed.
        script_text_output = nullptr;
        // Going back to the start is also what lets a stream that was just written be read.
        rewind(f);
        char buffer[256] = {};
        size_t n = fread(buffer, 1, sizeof buffer - 1, f);
        fclose(f);
        EXPECT_EQ(std::string(buffer, n), std::string(r.text) + "c unchecked\nc checked\ns -3\n") << r.value;
    }
}

class TextScripts : public ScriptLibraryTest {
  protected:
    // Prints the stored script into a file in the test's folder and returns its exact bytes. The
    // file is closed before it is read, because text still in the buffer of the stream would be
    // missing from the result.
    std::string print(int16_t id) {
        std::string file = path("printed.txt");
        FILE* f = fopen(file.c_str(), "w");
        EXPECT_NE(f, nullptr);
        convert_script_to_text(id, chain_kind_script, f);
        fclose(f);
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TextScripts, ValuesCompileToTheirFixedForms) {
    struct row {
        const char* text;
        Bytes tokens;
    };
    // A token starts with eight bytes: the opcode, a second word and the length of the whole
    // token, high byte first. Opacity and angle share opcode 5 with a four-byte value, count and
    // antialias share 6 with a two-byte one, and the second word tells them apart. 50 percent is
    // 0.5, so 0x8000 in 16.16, and the length is 8 + 4 = 12. A command without values, such as
    // clear, is the header alone.
    const row rows[] = {
        {"opacity 50 percent", {0, 5, 0, 10, 0, 0, 0, 12, 0, 0, 0x80, 0}},
        {"angle 90 degrees", {0, 5, 0, 11, 0, 0, 0, 12, 0, 1, 0x92, 0x20}},
        {"count -4", {0, 6, 0, 12, 0, 0, 0, 10, 0xFF, 0xFC}},
        {"antialias checked", {0, 6, 0, 13, 0, 0, 0, 10, 0, 1}},
        {"antialias unchecked", {0, 6, 0, 13, 0, 0, 0, 10, 0, 0}},
        {"clear", {0, 202, 0, 0, 0, 0, 0, 8}},
    };
    for (const row& r : rows) {
        bool ok = false;
        int16_t id = compile_text(r.text, &ok);
        EXPECT_TRUE(ok) << r.text;
        Bytes got = read_all(id);
        if (r.tokens[3] == 11) {
            // The platform's 16.16 division may differ from the exact quotient by one unit.
            ASSERT_EQ(got.size(), r.tokens.size());
            // The four value bytes follow the header. Half of pi times 65536 is 102943.7, which
            // rounds to 0x19220.
            int32_t v = (got[8] << 24) | (got[9] << 16) | (got[10] << 8) | got[11];
            EXPECT_NEAR(v, 0x19220, 1);
            continue;
        }
        EXPECT_EQ(got, r.tokens) << r.text;
    }
}

TEST_F(TextScripts, FailuresStopTheCompileAtTheirLine) {
    struct row {
        const char* text;
        uint16_t failure;
        int32_t line;
    };
    const row rows[] = {
        {"clear\n9 lives\n", kCompileNoWord, 2},
        {"clear\n\n   \nunknown_command\n", kCompileUnknownCommand, 4},
        {"opacity -5 percent", kCompileNegativePercent, 1},
        {"opacity 5", kCompileKeywordMissing, 1},
        {"opacity 5 degrees", kCompileWrongKeyword, 1},
        {"opacity", kCompileValueMissing, 1},
        {"count x", kCompileBadNumber, 1},
        {"count 3 4", kCompileExtraText, 1},
        {"antialias maybe", kCompileNotCheckbox, 1},
        {"label abc", kCompileBadString, 1},
        {"label", kCompileStringMissing, 1},
        {"clear now", kCompileExtraText, 1},
        {"Clear", kCompileUnknownCommand, 1},
    };
    for (const row& r : rows) {
        // Set to true first, so that the false below must come from the compile.
        bool ok = true;
        int before = message_boxes();
        compile_text(r.text, &ok);
        EXPECT_FALSE(ok) << r.text;
        EXPECT_EQ(compile_error, r.failure) << r.text;
        EXPECT_EQ(compile_line_number, r.line) << r.text;
        // One box for each failed compile: a second would mean that the compile went on after the
        // error.
        EXPECT_EQ(message_boxes(), before + 1) << r.text;
    }
}

// The compile messages come from the shipped main resource file, as in the program.
class TextScriptMessages : public TextScripts {
  protected:
    void SetUp() override {
        TextScripts::SetUp();
        main_ref_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                            fsRdPerm);
        ASSERT_GT(main_ref_, 0);
    }
    int16_t main_ref_ = -1;
};

TEST_F(TextScriptMessages, EveryFailureHasAMessageThatNamesTheLine) {
    // The codes are used as indexes into string list 10, so a new code needs its text at the same
    // place in that list.
    const uint16_t failures[] = {kCompileNoWord,
                                 kCompileUnknownCommand,
                                 kCompileValueMissing,
                                 kCompileBadNumber,
                                 kCompileStringMissing,
                                 kCompileBadString,
                                 kCompileExtraText,
                                 kCompileNegativePercent,
                                 kCompileNotCheckbox,
                                 kCompileKeywordMissing,
                                 kCompileWrongKeyword,
                                 kCompileFileEnded,
                                 kCompileWrongContinuation,
                                 kCompilePointOutsideStroke,
                                 kCompileStrokeNotEnded};
    for (uint16_t n : failures) {
        // Starts out empty, so an entry that is not found gives an empty message and fails the
        // search below.
        Str255 text{};
        get_indexed_pstring(text, 10, int16_t(n));
        const std::string message = pstring_text(text);
        // ^0 is the place that the line number fills when the message is shown.
        EXPECT_NE(message.find("^0"), std::string::npos) << "message " << n << ": \"" << message << "\"";
    }
}

TEST_F(TextScriptMessages, ARefusedLineShowsItsErrorAndItsNumber) {
    struct row {
        const char* text;
        const char* message;
    };
    const row rows[] = {
        {"clear\n9 lives\n", "Line 2 of the script does not begin with a command name."},
        {"clear\n\n   \nunknown_command\n", "Line 4 of the script names a command that does not exist."},
        {"clear\nopacity", "Line 2 of the script ends where a value is expected."},
        {"count x", "Line 1 of the script holds a number that cannot be read."},
        {"label", "Line 1 of the script ends where a text in double quotes is expected."},
        {"label abc", "Line 1 of the script holds a text without its opening or closing double quote."},
        {"count 3 4", "Line 1 of the script goes on after its last value."},
        {"opacity -5 percent", "Line 1 of the script gives a negative percentage."},
        {"antialias maybe", "Line 1 of the script needs \"checked\" or \"unchecked\"."},
        {"clear\nclear\nopacity 5", "Line 3 of the script lacks the word \"percent\"."},
        {"opacity 5 degrees", "Line 1 of the script has \"degrees\" where \"percent\" is expected."},
        {"clear\npnt x 1 y 1 time 0",
         "Line 2 of the script holds a pen point outside a stroke: it must follow \"stroke_start\"."},
        {"clear\nstroke_start\npnt x 1 y 1 time 0\nclear",
         "The stroke that begins on line 2 of the script has pen points but no \"stroke_end\"."},
    };
    for (const row& r : rows) {
        bool ok = true;
        int before = message_boxes();
        compile_text(r.text, &ok);
        EXPECT_FALSE(ok) << r.text;
        EXPECT_EQ(message_boxes(), before + 1) << r.text;
        EXPECT_EQ(last_message(), r.message) << r.text;
    }
}

TEST_F(TextScripts, LineEndingsOfEveryKindAndBlankLines) {
    // CR, LF and CR LF each end a line, also when mixed in one text, and the last line needs no
    // ending. Lines that are empty or hold just blanks and tabs add no token.
    const char* texts[] = {"clear\rcount 3\r", "clear\ncount 3\n", "clear\r\ncount 3\r\n",
                           "\r\n  \t\nclear\r\r\ncount 3", "clear\ncount 3"};
    const Bytes expected = {0, 202, 0, 0, 0, 0, 0, 8, 0, 6, 0, 12, 0, 0, 0, 10, 0, 3};
    for (const char* text : texts) {
        bool ok = false;
        int16_t id = compile_text(text, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(read_all(id), expected);
    }
}

TEST_F(TextScripts, NameIndexSkipsParenthesisedNamesAndMapsBracketedOnes) {
    // The test vocabulary follows the names of the program's own commands.
    int32_t dab_entry = -1;
    for (int32_t i = 0; i < script_name_count(); ++i)
        if (std::string(script_name_text(script_name_entry_at(i))) == "dab") dab_entry = i;
    ASSERT_GE(dab_entry, 0);
    // Rests on the order in which the test vocabulary registers its names: clear comes two entries
    // after dab. The string comparison further down confirms it.
    const int32_t clear_entry = dab_entry + 2;
    // Given a working handler, so that the parentheses alone can be the reason why the name is not
    // found.
    register_script_name("(hidden)", script_opcode_entry_of(kClearOpcode)->handler);
    // "[n]text" stands for entry n: "wipe" compiles as whatever entry n ("clear") is.
    const std::string wipe = "[" + std::to_string(clear_entry) + "]wipe";
    register_script_name(wipe.c_str(), nullptr);
    // Names an entry beyond the end of the table; the index must still build and simply leave this
    // name out.
    register_script_name("[9999]nowhere", nullptr);
    ASSERT_TRUE(build_command_name_index());
    int32_t entry = -1;
    EXPECT_FALSE(find_command_name("(hidden)", &entry));
    ASSERT_TRUE(find_command_name("wipe", &entry));
    // The lookup returns the entry the bracket points to, not the one under which "wipe" itself
    // was registered.
    EXPECT_EQ(entry, clear_entry);
    EXPECT_STREQ(script_name_text(script_name_entry_at(clear_entry)), "clear");
    EXPECT_FALSE(find_command_name("nowhere", &entry));
    ASSERT_TRUE(find_command_name("dab", &entry));
    EXPECT_EQ(entry, dab_entry);
    free_command_name_index();
    EXPECT_EQ(command_name_hash(""), 0);
    // Each step shifts the hash left by three and adds the character, keeping 15 bits: 97 * 8 + 98
    // = 874.
    EXPECT_EQ(command_name_hash("ab"), ((('a' << 3) + 'b') & 0x7FFF));

    bool ok = false;
    // The index built above is already freed, so this compile cannot lean on it.
    int16_t id = compile_text("wipe\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_all(id), (Bytes{0, 202, 0, 0, 0, 0, 0, 8}));
}

TEST_F(TextScripts, PrintedScriptsCompileBackToTheSameTokens) {
    // The values are picked to show a loss: -300000 and 65536 do not fit 16 bits, one text holds a
    // blank and one is empty. 37 percent is stored as 24248 / 65536, a little below 0.37, and must
    // still print as 37.
    const std::string text = "label \"start here\"\n"
                             "dab 12 -7 2.5\n"
                             "opacity 37 percent\n"
                             "angle -45 degrees\n"
                             "count 1234\n"
                             "antialias checked\n"
                             "label \"\"\n"
                             "clear\n"
                             "dab -300000 65536 0.001\n";
    bool ok = false;
    int16_t first = compile_text(text, &ok);
    ASSERT_TRUE(ok);
    // Comparing tokens alone would miss a change in the printed form, so the second print is
    // compared with the first as well.
    Bytes tokens = read_all(first);
    std::string printed = print(first);
    int16_t second = compile_text(printed, &ok);
    ASSERT_TRUE(ok) << printed;
    EXPECT_EQ(read_all(second), tokens);
    EXPECT_EQ(print(second), printed);
    EXPECT_NE(printed.find("opacity 37 percent\n"), std::string::npos);
    EXPECT_NE(printed.find("angle -45 degrees\n"), std::string::npos);
}

TEST_F(TextScripts, PrintingStopsAtATokenNobodyCanPrint) {
    // The printable clear comes second here and is still not printed: printing ends at the first
    // token that fails and does not skip it.
    store_raw_script(70, {0, 7, 0, 0, 0, 0, 0, 8, 0, 202, 0, 0, 0, 0, 0, 8});
    EXPECT_EQ(print(70), "");
    store_raw_script(
        71, {0, 202, 0, 0, 0, 0, 0, 8, 0, 5, 0, 12, 0, 0, 0, 10, 0, 1}); // short value in a long slot
    // What was printed before the bad token stays in the output.
    EXPECT_EQ(print(71), "clear\n");
    std::string nothing = path("none.txt");
    FILE* f = fopen(nothing.c_str(), "w");
    // No script was stored under 99 in this test, and the file must stay empty.
    convert_script_to_text(99, chain_kind_script, f);
    EXPECT_EQ(ftell(f), 0);
    fclose(f);
}

TEST_F(TextScripts, CompilesAFileFromItsFolder) {
    {
        // The inner block closes the stream, so the text is on disk before the compile opens the
        // file.
        std::ofstream out(path("script.txt"), std::ios::binary);
        out << "clear\r\ncount 3\r\n";
    }
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(s, nullptr);
    // Noted before the compile, because the session is gone by the time the bytes are read.
    int16_t id = s->next_id;
    Bytes name = pstring_of("script.txt");
    EXPECT_TRUE(compile_text_script(s, name.data(), volume, folder));
    Bytes missing = pstring_of("missing.txt");
    // A file that cannot be found makes the call return false, but the session stays usable: it is
    // disposed without an error and keeps the tokens of the first file.
    EXPECT_FALSE(compile_text_script(s, missing.data(), volume, folder));
    EXPECT_EQ(dispose_session(s), noErr);
    EXPECT_EQ(read_all(id), (Bytes{0, 202, 0, 0, 0, 0, 0, 8, 0, 6, 0, 12, 0, 0, 0, 10, 0, 3}));
}

} // namespace
