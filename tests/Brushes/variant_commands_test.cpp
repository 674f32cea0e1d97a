// The "variant" and "variant_body" script commands: their tokens and text forms, playing them through the
// registry against the shipped library, the bounds of their names and bodies, and a variant a script
// carries written once into the user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Brushes/current_variant.h"
#include "Brushes/older_variant.h"
#include "Brushes/packed_brush.h"
#include "Brushes/variant_commands.h"
#include "Brushes/variant_saving.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "support/brush_library_fixture.h"
#include "support/stored_scripts.h"
#include "token_recorder.h"

namespace fs = std::filesystem;
using brushtest::pname;

namespace {

// Each test gets the base fixture's brush library plus a script file of its own. The tests compile
// text into stored scripts or store raw token bytes, then play them by id and look at the current
// variant and the files written.
class VariantCommands : public brushtest::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_TRUE(register_script_commands());
        // Passing false opens the file and makes it the script library but creates no session, so
        // nothing is recorded while the tests store and play scripts.
        scripts_ = std::make_unique<brushtest::token_recorder>(false);
    }
    void TearDown() override {
        // The recorder goes before the base fixture is torn down. Its destructor sets the library
        // refnum to -1, closes the file and removes its folder.
        scripts_.reset();
        // This flag is global, so a stop left by a script that failed would otherwise carry over
        // into the next test.
        playback_stopped = 0;
        LibraryTest::TearDown();
    }
    // The stored tokens of a compiled text; empty when it does not compile.
    static std::vector<brushtest::recorded_token> compiled(const std::string& text, int16_t* id = nullptr) {
        const int16_t n = stored_scripts::compile(text);
        // The id is handed out before the failure check, so a caller sees the negative id of a
        // text that does not compile and can test for it.
        if (id) *id = n;
        if (n < 0) return {};
        return brushtest::split_tokens(stored_scripts::bytes_of(n));
    }
    std::unique_ptr<brushtest::token_recorder> scripts_;
};

TEST_F(VariantCommands, NamesArePaddedToEvenSizesAndPrintBack) {
    // A name takes its length byte plus its text, rounded up to an even size, after an 8-byte
    // token header. "ab" takes 3 bytes and is padded to 4, "b" takes 2 and "cd" takes 4, which
    // gives 8 + 4 + 2 + 4 = 18.
    struct row {
        std::string text;
        int32_t length;
    } rows[] = {
        {"variant \"a\" \"b\" \"c\"\n", 14},
        {"variant \"ab\" \"b\" \"cd\"\n", 18},
        {"variant \"Gessary Brushes\" \"Pens\" \"Round Pen\"\n", 8 + 16 + 6 + 10},
    };
    for (const row& r : rows) {
        int16_t id = -1;
        const auto tokens = compiled(r.text, &id);
        ASSERT_EQ(tokens.size(), 1u) << r.text;
        EXPECT_EQ(tokens[0].opcode, opcode_variant);
        EXPECT_EQ(tokens[0].length, r.length) << r.text;
        EXPECT_EQ(stored_scripts::printed(id), r.text);
    }
    // Names that together pass 256 bytes are refused.
    const std::string long_name(120, 'x');
    // Each name of 120 characters takes 121 bytes, padded to 122. Two of them make 244 and would
    // still fit; the third brings the sum to 366, so it is the total that is refused and not a
    // single name.
    EXPECT_EQ(stored_scripts::compile("variant \"" + long_name + "\" \"" + long_name + "\" \"" + long_name +
                                      "\"\n"),
              -1);
}

TEST_F(VariantCommands, PlayingAVariantLineMakesItCurrentWithSlashesAsDashes) {
    int16_t id = -1;
    compiled("variant \"Gessary Brushes\" \"Pens\" \"Round Pen\"\n", &id);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(play_script_now(id, chain_kind_script));
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Round Pen");

    // A variant the library lacks: the question is answered Stop (no input: no answer) and playing stops.
    compiled("variant \"Gessary Brushes\" \"Pens\" \"No Such Pen\"\n", &id);
    EXPECT_FALSE(play_script_now(id, chain_kind_script));
    // The variant from the first script is still current, so a failed lookup must leave the
    // current variant untouched.
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Round Pen");
}

TEST_F(VariantCommands, TheBodyCarriesAVariantWrittenOnceIntoTheUserFolder) {
    // A version 6 record with a radius of 7.
    std::vector<uint8_t> body(kOlderVariantSize, 0);
    // Values in the record are stored high byte first, whatever the byte order of the machine
    // running the test.
    auto put16 = [&](size_t at, uint16_t v) {
        body[at] = uint8_t(v >> 8);
        body[at + 1] = uint8_t(v);
    };
    // The float's bits are copied to an integer and written from the top byte down: 7.0f is
    // 0x40E00000 and is stored as 40 E0 00 00.
    auto put_float = [&](size_t at, float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i)
            body[at + size_t(i)] = uint8_t(bits >> (24 - 8 * i));
    };
    put16(114, 6);        // version
    put_float(6, 7.0f);   // radius
    put_float(2, 1.0f);   // smallest radius fraction
    put_float(10, 1.0f);  // size step
    put_float(18, 1.0f);  // thinness
    put16(54, 3);         // profile
    put16(108, 3);        // cubic intermediates
    put16(116, 1);        // pen type
    put_float(124, 0.1f); // spacing
    put_float(128, 0.1f);
    put_float(182, 1.0f); // opacity

    std::string text =
        "variant_body \"Gessary.BRS\" \"Pens\" \"Carried Pen\" size " + std::to_string(body.size()) + "\n";
    // The text is laid out just as the printer writes it, 64 bytes to a line in upper-case hex
    // with the same spacing, because it is later compared whole with the printed script.
    for (size_t at = 0; at < body.size(); at += 64) {
        text += "  hex_data  ";
        for (size_t i = at; i < std::min(body.size(), at + 64); ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%2.2X", body[i]);
            text += hex;
        }
        text += "\n";
    }
    int16_t id = -1;
    const auto tokens = compiled(text, &id);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].opcode, opcode_variant_body);
    EXPECT_EQ(stored_scripts::printed(id), text);
    const std::string file = category_folder(user_);
    // A brush kept under the variant's path from an earlier file of that name is forgotten.
    TQXString1023 kept;
    // The path is built from the current library's name, not from the "Gessary.BRS" the script
    // gives.
    ASSERT_TRUE(prebuilt_brush_path(brush_library_state.library_name, pname("Pens").data(),
                                    pname("Carried Pen").data(), kept));
    ASSERT_EQ(store_current_brush(kept), 0);
    ASSERT_TRUE(prebuilt_brush_exists(kept));
    EXPECT_TRUE(play_script_now(id, chain_kind_script));
    // The script names "Gessary.BRS", yet the file is expected in the "Gessary Brushes" folder.
    const std::string written = user_ + "Brushes/Gessary Brushes/Pens/Carried Pen.xml";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(prebuilt_brush_exists(kept));
    BrushVariant read;
    // The load call is given only the variant's name, so its category has to be current first.
    ASSERT_TRUE(select_category_by_name(pname("Pens").data()));
    ASSERT_TRUE(load_saved_variant_file(pname("Carried Pen").data(), &read));
    EXPECT_FLOAT_EQ(read.radius, 7.0f);
    // Played again, the existing file is left as it is.
    const auto stamp = fs::last_write_time(written);
    // The file is dated back an hour so that a rewrite shows. Both plays may fall within one tick
    // of the file clock, and equal times would then prove nothing.
    fs::last_write_time(written, stamp - std::chrono::hours(1));
    EXPECT_TRUE(play_script_now(id, chain_kind_script));
    EXPECT_EQ(fs::last_write_time(written), stamp - std::chrono::hours(1));
}

TEST_F(VariantCommands, BodyTextFormsAndTheirErrors) {
    struct row {
        const char* what;
        std::string text;
        bool compiles;
        int hex_lines;
    } rows[] = {
        {"size 0 needs no hex line", "variant_body \"L\" \"C\" \"V\" size 0\n", true, 0},
        {"66 bytes print as 64 and 2",
         "variant_body \"L\" \"C\" \"V\" size 66\n  hex_data  " + std::string(128, 'A') +
             "\n  hex_data  0F10\n",
         true, 2},
        {"an odd size keeps the token even with a zero after the body",
         "variant_body \"L\" \"C\" \"V\" size 3\n  hex_data  AABB\n  hex_data  0F\n", true, 1},
        {"a bad hex digit", "variant_body \"L\" \"C\" \"V\" size 1\n  hex_data  0G\n", false, 0},
        {"a missing hex_data line", "variant_body \"L\" \"C\" \"V\" size 1\n", false, 0},
        {"a size past the limit", "variant_body \"L\" \"C\" \"V\" size 1000001\n", false, 0},
    };
    for (const row& r : rows) {
        int16_t id = -1;
        compiled(r.text, &id);
        EXPECT_EQ(id >= 0, r.compiles) << r.what;
        if (id < 0) continue;
        const std::string printed = stored_scripts::printed(id);
        size_t lines = 0;
        // The count looks for the keyword, which can't occur among hex digits. The size 3 row
        // supplies its bytes on two lines but prints one, since 3 bytes fit within 64.
        for (size_t at = printed.find("hex_data"); at != std::string::npos;
             at = printed.find("hex_data", at + 1))
            ++lines;
        EXPECT_EQ(int(lines), r.hex_lines) << r.what << "\n" << printed;
    }
}

// Tokens built by hand, as a damaged or hostile stream may hold them.
std::vector<uint8_t> token_bytes(uint16_t opcode, const std::vector<uint8_t>& payload, int32_t length = -1) {
    // A negative length means the true size, header plus payload. Any other value goes into the
    // header as given, even if it disagrees with the bytes that follow.
    const int32_t total = length >= 0 ? length : int32_t(8 + payload.size());
    // The header has the layout split_tokens reads: opcode, two extra bytes left zero, then the
    // 32-bit length, high byte first. A payload of 300 bytes gives a length of 308, stored as 00
    // 00 01 34.
    std::vector<uint8_t> b = {
        uint8_t(opcode >> 8), uint8_t(opcode), 0, 0, uint8_t(total >> 24), uint8_t(total >> 16),
        uint8_t(total >> 8),  uint8_t(total)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

TEST_F(VariantCommands, NamesPartsPastTheirBoundsOrPaddedNamesRunningPastThePayloadFail) {
    const std::string before = pstring_text(current_variant.variant_name);
    std::vector<uint8_t> over(300, 0);
    over[0] = 255;
    // The third name claims 9 characters, but only one byte follows its length.
    std::vector<uint8_t> run_past = {1, 'a', 1, 'b', 9, 'c'};
    // The three names use 6 of the 8 bytes, so two remain that belong to no name.
    std::vector<uint8_t> left_over = {1, 'a', 1, 'b', 1, 'c', 0, 0};
    // The first two bytes give the size of the names, 6 here. The names follow, and then only 100
    // bytes of body.
    std::vector<uint8_t> short_body = {0, 6, 1, 'a', 1, 'b', 1, 'c'};
    short_body.resize(short_body.size() + 100, 0);
    std::vector<uint8_t> big_names = {0x01, 0x10}; // names size 272
    // The payload really holds the 272 bytes it announces and more after them, so the row tests
    // the bound on the names and not a payload that ends early.
    big_names.resize(2 + 272 + 452, 1);
    struct row {
        const char* what;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"variant names over 256 bytes", token_bytes(opcode_variant, over)},
        {"a variant name running past the payload", token_bytes(opcode_variant, run_past)},
        {"bytes left after the three names", token_bytes(opcode_variant, left_over)},
        {"a body shorter than the older record", token_bytes(opcode_variant_body, short_body)},
        {"a names size over 256", token_bytes(opcode_variant_body, big_names)},
    };
    for (const row& r : rows) {
        // Each row gets a fresh script library. When this recorder is destroyed the refnum becomes
        // -1, not the fixture's file again, so later rows rely on opening their own.
        brushtest::token_recorder file(false);
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        // The id is read while the session exists, because dispose_session ends it before the
        // script is played.
        const int16_t id = s->next_id;
        // Raw bytes go in without passing through the compiler, which would refuse such names
        // itself.
        session_put_bytes(s, r.bytes.data(), uint16_t(r.bytes.size()), script_data_raw);
        ASSERT_EQ(dispose_session(s), noErr);
        (void)play_script_now(id, chain_kind_script);
        playback_stopped = 0;
        EXPECT_EQ(pstring_text(current_variant.variant_name), before) << r.what;
    }
    // The category data files belong to the folders and are passed over; another .xml file would
    // mean that a refused token still wrote a variant.
    for (const std::string& f : files_ending(user_, ".xml"))
        if (f.find("CategoryData.xml") == std::string::npos) ADD_FAILURE() << "written: " << f;
}

TEST_F(VariantCommands, SeededDamageToVariantTokensIsRefusedWithoutHarm) {
    int16_t id = -1;
    compiled("variant \"Gessary Brushes\" \"Pens\" \"Round Pen\"\n", &id);
    const std::vector<uint8_t> good = stored_scripts::bytes_of(id);
    ASSERT_FALSE(good.empty());
    // The fixed seed gives the same sequence of changes on every run, so a failing round can be
    // repeated.
    std::mt19937 random(2212);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> bytes = good;
        // One to four bytes are changed. Two changes may hit the same byte or write the value
        // already there, so a round can leave the token valid, and the result of playing it is not
        // checked.
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[random() % bytes.size()] = uint8_t(random());
        // These scripts go into the fixture's own library, with no recorder for each round, so the
        // undamaged script stays playable by its id after the loop.
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t damaged = s->next_id;
        session_put_bytes(s, bytes.data(), uint16_t(bytes.size()), script_data_raw);
        ASSERT_EQ(dispose_session(s), noErr);
        (void)play_script_now(damaged, chain_kind_script);
        playback_stopped = 0;
    }
    // Nothing was written outside the user's brushes folder, and the library still plays.
    for (const auto& entry : fs::recursive_directory_iterator(base_))
        if (entry.is_regular_file()) {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the path begins with the user's brushes folder.
            EXPECT_EQ(entry.path().string().rfind(user_ + "Brushes/", 0), 0u) << entry.path();
        }
    EXPECT_TRUE(play_script_now(id, chain_kind_script));
    // A round may have made another variant current, so the good script is played again before the
    // name is compared.
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Round Pen");
}

} // namespace
