// The pattern and weave choice tokens: a line compiles, prints and compiles again; playing it chooses the
// item, from another library of the current one's folder too, and records the choice again; a choice in the
// selector and a new recording's snapshot record it; names from outside never leave the folder, a missing
// library or item stops the script with nothing made or changed, and damaged tokens are refused unread past.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Libraries/generated_patterns.h"
#include "Libraries/generated_weaves.h"
#include "Libraries/library_files.h"
#include "Libraries/material_choices.h"
#include "Libraries/material_token_writers.h"
#include "Libraries/pattern_library.h"
#include "Libraries/weave_library.h"
#include "Libraries/library_choice_scripts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_session.h"
#include "library_test_support.h"
#include "support/damaged_bytes.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/pstring.h"
#include "support/stored_scripts.h"
#include "support/token_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace token_bytes;

// A name goes into a token as a length byte, its letters, and a zero when the total would be odd.
// "Patterns.PTL" takes 1 + 12 = 13 bytes and gets a zero to make 14; "Stripes" takes 1 + 7 = 8 and
// gets none. An empty name still takes two bytes. The length byte counts the letters only, not the
// padding.
bytes padded(const std::string& s) {
    bytes b{uint8_t(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    if (b.size() & 1) b.push_back(0);
    return b;
}

// The expected bytes are put together here by hand rather than by the program's own writer, so a
// mistake shared by its compiler and its recorder would still show. The library name comes first,
// then the item name. The opcode is a parameter because the weave and nozzle tokens have the same
// layout.
bytes choice_token(const std::string& library, const std::string& pattern,
                   uint16_t opcode = opcode_pattern_change) {
    const bytes names = padded(library) + padded(pattern);
    // The size covers the whole token: 8 bytes besides the names. "Patterns.PTL" with "Stripes"
    // gives 8 + 14 + 8 = 30.
    return head(opcode, int32_t(8 + names.size())) + names;
}

// Each test starts with Patterns.PTL held in its own scratch folder and the first generated
// pattern current. The library, selector and current pattern belong to the program, not to the
// fixture, so TearDown has to let go of them or they would carry over into the next test.
class PatternScripts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pattern_scripts")); }
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(dir_.make("pattern_scripts"));
        ASSERT_TRUE(open_pattern_library_at_start(P("Patterns.PTL"), dir_.volume, dir_.folder));
        // Scripts start last, when a library is already held. The wrapper is needed because a
        // failed ASSERT inside a called function leaves only that function, and SetUp would
        // otherwise go on.
        ASSERT_NO_FATAL_FAILURE(scripts_.start("pattern_scripts"));
    }
    void TearDown() override {
        // The script support stops before the selector, the pattern and the held library go, the
        // reverse of SetUp.
        scripts_.stop();
        delete_pattern_selector();
        release_current_pattern();
        ContentsManager::Instance()->patternPortfolio->SetLibrary(nullptr);
        set_alerts_silenced(false);
    }
    // Both helpers ask the program on every call, so a check sees the state after the line just
    // played.
    static std::string current() { return pstring_text(pattern_name()); }
    static std::string library() { return pstring_text(pattern_library_name()); }
    scratch_folder dir_;
    pictest::layer_scripts scripts_;
};

TEST_F(PatternScripts, LinesCompilePrintAndCompileAgain) {
    stored_scripts::expect_text_round_trip("pattern_change \"Patterns.PTL\" \"Stripes\"\n",
                                           choice_token("Patterns.PTL", "Stripes"),
                                           "pattern_change \"Patterns.PTL\" \"Stripes\"\n");
    // Empty bytes with empty text stand for a line that does not compile: here the item name is
    // missing, and in the next one a number follows it.
    stored_scripts::expect_text_round_trip("pattern_change \"Patterns.PTL\"\n", {}, "");
    stored_scripts::expect_text_round_trip("pattern_change \"Patterns.PTL\" \"Stripes\" 3\n", {}, "");
}

TEST_F(PatternScripts, PlayedChoicesChooseThePatternAndAreRecordedAgain) {
    ASSERT_EQ(current(), generated_pattern_at(0)->name);
    bytes recorded;
    ASSERT_TRUE(scripts_.play_line("pattern_change \"Patterns.PTL\" \"Stripes\"\n", &recorded));
    EXPECT_EQ(current(), "Stripes");
    // The width shows that the item itself was loaded and not merely its name noted.
    EXPECT_EQ(current_pattern_width(), 48);
    // The whole recording is compared, so a second copy of the token would fail here.
    EXPECT_EQ(recorded, choice_token("Patterns.PTL", "Stripes")) << "recorded once";

    // Another library of the folder is opened for its pattern.
    library_file* other = nullptr;
    // Creating the file and opening it are separate steps; the item can be stored only through the
    // opened library.
    ASSERT_TRUE(create_library_file(P("Other.PTL"), dir_.volume, dir_.folder, four_cc("PATL")));
    other = open_library_file(P("Other.PTL"), dir_.volume, dir_.folder);
    ASSERT_NE(other, nullptr);
    const std::vector<uint32_t> px(20 * 10, 0x00336699u);
    const uint32_t tiled[4] = {};
    ASSERT_TRUE(store_library_picture_item(other, P("Navy"), 20, 10, px.data(), 20, tiled));
    // Closed before the line is played, so the player has to find and open the file by its name in
    // the current library's folder.
    close_library_file(other);
    ASSERT_TRUE(scripts_.play_line("pattern_change \"Other.PTL\" \"Navy\"\n", &recorded));
    EXPECT_EQ(library(), "Other.PTL");
    EXPECT_EQ(current(), "Navy");
    EXPECT_EQ(current_pattern_height(), 10);
    EXPECT_EQ(recorded, choice_token("Other.PTL", "Navy"));
}

TEST_F(PatternScripts, TheSelectorAndTheSnapshotRecordTheChoice) {
    // The index counts from zero, so 2 is the third generated pattern; the next check also holds
    // the selector to the order of the generated list.
    const int16_t chosen = scripts_.recorded([] { select_pattern_by_index(2); });
    EXPECT_EQ(current(), generated_pattern_at(2)->name);
    EXPECT_EQ(scripts_.bytes_of(chosen), choice_token("Patterns.PTL", generated_pattern_at(2)->name));

    int16_t id = -1;
    script_session* recorder = scripts_.start_recorder(&id);
    ASSERT_NE(recorder, nullptr);
    // Nothing is chosen here: the writer takes the pattern that is already current. The session is
    // disposed before its bytes are read back.
    write_pattern_token(recorder);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(id), choice_token("Patterns.PTL", generated_pattern_at(2)->name));
}

// Refused lines stop the script; the current library and pattern stay and no file is made.
TEST_F(PatternScripts, RefusedChoicesChangeNothing) {
    // In turn: a step up out of the folder, an absolute path, a library that does not exist, an
    // item that does not exist, an empty item name and one of 36 characters.
    const char* lines[] = {
        "pattern_change \"../Patterns.PTL\" \"Stripes\"\n",
        "pattern_change \"/tmp/Patterns.PTL\" \"Stripes\"\n",
        "pattern_change \"Missing.PTL\" \"Stripes\"\n",
        "pattern_change \"Patterns.PTL\" \"Missing\"\n",
        "pattern_change \"Patterns.PTL\" \"\"\n",
        "pattern_change \"Patterns.PTL\" \"A name far longer than any pattern's\"\n",
    };
    // State is not reset between lines, so each refusal has to leave the starting library and
    // pattern in place for the next one.
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        bytes recorded;
        EXPECT_FALSE(scripts_.play_line(line, &recorded));
        EXPECT_EQ(library(), "Patterns.PTL");
        EXPECT_EQ(current(), generated_pattern_at(0)->name);
    }
    EXPECT_FALSE(fs::exists(fs::path(dir_.path) / "Missing.PTL")) << "a missing library is not made";
}

TEST_F(PatternScripts, SeededDamageOfTokens) {
    const bytes good = choice_token("Patterns.PTL", "Stripes");
    int16_t id = 600;
    // The results of playing and printing are ignored, since a changed copy may still be a
    // well-formed token. What counts is that both get through every copy.
    for (const auto& copy : damaged_bytes::cuts_and_changes(good, 120, 0x163u, 2)) {
        SCOPED_TRACE(copy.what);
        stored_scripts::store_raw(scripts_.ref, id, copy.bytes);
        (void)scripts_.play(id);
        (void)stored_scripts::printed(id);
        // Frees the id, which every copy uses in turn.
        stored_scripts::remove_stored(scripts_.ref, id);
    }
    // No damaged token may have added an item to the held library or removed one.
    EXPECT_EQ(names_in(pattern_library_file()).size(), size_t(generated_pattern_count()));
}

// The weave counterpart of PatternScripts, with the same steps run against the weave library's own
// globals.
class WeaveScripts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("weave_scripts")); }
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(dir_.make("weave_scripts"));
        // The order matters: the library opened last is the current one. Other.wev is opened first
        // just so that it exists in the folder with its weaves; swapped, the tests would start in
        // the wrong library.
        ASSERT_TRUE(open_weave_library_at_start(P("Other.wev"), dir_.volume, dir_.folder));
        ASSERT_TRUE(open_weave_library_at_start(P("Weaves.wev"), dir_.volume, dir_.folder));
        ASSERT_NO_FATAL_FAILURE(scripts_.start("weave_scripts"));
    }
    void TearDown() override {
        scripts_.stop();
        delete_weave_selector();
        release_weave_library();
        set_alerts_silenced(false);
    }
    static std::string current() { return pstring_text(current_weave_name()); }
    static std::string library() { return pstring_text(weave_library_name()); }
    // "Weaves.wev" takes 12 bytes and "Tartan" 8, so this token is 8 + 12 + 8 = 28 bytes long.
    static bytes weaving(const std::string& library, const std::string& weave) {
        return choice_token(library, weave, opcode_weaving);
    }
    scratch_folder dir_;
    pictest::layer_scripts scripts_;
};

TEST_F(WeaveScripts, LinesCompilePrintAndCompileAgain) {
    stored_scripts::expect_text_round_trip("weaving \"Weaves.wev\" \"Tartan\"\n",
                                           weaving("Weaves.wev", "Tartan"),
                                           "weaving \"Weaves.wev\" \"Tartan\"\n");
    // The nozzle token is checked here in its text and byte forms only; it is not played.
    stored_scripts::expect_text_round_trip("nozzle_change \"Nozzles.noz\" \"Leaves\"\n",
                                           choice_token("Nozzles.noz", "Leaves", opcode_nozzle_change),
                                           "nozzle_change \"Nozzles.noz\" \"Leaves\"\n");
    for (const char* refused : {"weaving \"Weaves.wev\"\n", "weaving \"Weaves.wev\" \"Tartan\" 3\n",
                                "nozzle_change \"Nozzles.noz\"\n"})
        stored_scripts::expect_text_round_trip(refused, {}, "");
}

TEST_F(WeaveScripts, PlayedChoicesChooseTheWeaveAndAreRecordedAgain) {
    ASSERT_EQ(current(), generated_weave_at(0)->name);
    bytes recorded;
    ASSERT_TRUE(scripts_.play_line("weaving \"Weaves.wev\" \"Tartan\"\n", &recorded));
    EXPECT_EQ(current(), "Tartan");
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(current_weave(), nullptr);
    EXPECT_EQ(current_weave()->colors.size(), 4u);
    EXPECT_EQ(recorded, weaving("Weaves.wev", "Tartan")) << "recorded once";

    // Another library of the folder is opened for its weave.
    ASSERT_TRUE(scripts_.play_line("weaving \"Other.wev\" \"Basket\"\n", &recorded));
    // SetUp already made this file, so no library has to be built here as in the pattern test.
    EXPECT_EQ(library(), "Other.wev");
    EXPECT_EQ(current(), "Basket");
    EXPECT_EQ(recorded, weaving("Other.wev", "Basket"));
}

TEST_F(WeaveScripts, TheSelectorAndTheSnapshotRecordTheChoice) {
    const int16_t chosen = scripts_.recorded([] { select_weave_by_index(2); });
    EXPECT_EQ(current(), generated_weave_at(2)->name);
    EXPECT_EQ(scripts_.bytes_of(chosen), weaving("Weaves.wev", generated_weave_at(2)->name));

    int16_t id = -1;
    script_session* recorder = scripts_.start_recorder(&id);
    ASSERT_NE(recorder, nullptr);
    // Writes the weave chosen above without a new choice, so both recordings must hold the same
    // bytes.
    write_weaving_token(recorder);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(id), weaving("Weaves.wev", generated_weave_at(2)->name));
}

// Refused lines stop the script; the current library and weave stay and no file is made.
TEST_F(WeaveScripts, RefusedChoicesChangeNothing) {
    const char* lines[] = {
        "weaving \"../Weaves.wev\" \"Tartan\"\n",
        "weaving \"/tmp/Weaves.wev\" \"Tartan\"\n",
        "weaving \"Missing.wev\" \"Tartan\"\n",
        "weaving \"Weaves.wev\" \"Missing\"\n",
        "weaving \"Weaves.wev\" \"\"\n",
        "weaving \"Weaves.wev\" \"A name far longer than any weave's name\"\n",
    };
    // As with the patterns, the lines run one after another on the same state, and a change let
    // through by one would also fail the checks of those after it.
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        bytes recorded;
        EXPECT_FALSE(scripts_.play_line(line, &recorded));
        EXPECT_EQ(library(), "Weaves.wev");
        EXPECT_EQ(current(), generated_weave_at(0)->name);
    }
    EXPECT_FALSE(fs::exists(fs::path(dir_.path) / "Missing.wev")) << "a missing library is not made";
}

TEST_F(WeaveScripts, SeededDamageOfTokens) {
    const bytes good = weaving("Weaves.wev", "Tartan");
    int16_t id = 600;
    for (const auto& copy : damaged_bytes::cuts_and_changes(good, 120, 0x108u, 2)) {
        SCOPED_TRACE(copy.what);
        stored_scripts::store_raw(scripts_.ref, id, copy.bytes);
        (void)scripts_.play(id);
        (void)stored_scripts::printed(id);
        stored_scripts::remove_stored(scripts_.ref, id);
    }
    // Only the library and its number of weaves are checked; which weave is current after the
    // damaged tokens is left open.
    EXPECT_EQ(library(), "Weaves.wev");
    EXPECT_EQ(get_weave_selector()->Count(), generated_weave_count());
}

} // namespace
