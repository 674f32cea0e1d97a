// The frisket selection commands: every line compiles, prints and compiles back to the same tokens and
// plays into the canvas selection; the text form's limits are compile errors; damaged tokens and text are
// refused without harm, and a refused token changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Controls/alerts.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_text_args.h"
#include "Selections/frisket.h"
#include "SelectionOps/frisket_script_commands.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"

namespace frisket_script_test {

// A square with corners (3,2) and (13,12), written with five points because the first is repeated
// to close the path. The header gives top and left first, while the points give x first. Several
// tests use these numbers, and one cuts off the last line by its length, 22 characters with the
// newline, so changes here must be followed there.
const char* const kSquare = "frisket_selection top 2 left 3 bottom 12 right 13 count 1 feather    1.50\n"
                            "frisket points 5 holes 0 name \"Path 1\" winding\n"
                            "frisket_start_points\n"
                            "  fpnt x    3.00 y    2.00\n"
                            "  fpnt x   13.00 y    2.00\n"
                            "  fpnt x   13.00 y   12.00\n"
                            "  fpnt x    3.00 y   12.00\n"
                            "  fpnt x    3.00 y    2.00\n"
                            "frisket_end_points\n"
                            "end_frisket\n"
                            "frisket_selection_end\n";

// Builds one frisket inside another, each outer one holding a single hole, which is why the hole
// number is 0 at each level. The openings are written first, then the innermost frisket with no
// holes, then the closings. With depth 0 it is one empty frisket; with depth 2 it is three
// friskets and two hole blocks.
std::string nested(int depth) {
    std::string text = "incremental_frisket_selection op 1 \n";
    for (int i = 0; i < depth; ++i)
        text += "frisket points 0 holes 1\nfrisket_start_points\nfrisket_end_points\nfrisket_hole 0\n";
    text += "frisket points 0 holes 0\nfrisket_start_points\nfrisket_end_points\nend_frisket\n";
    for (int i = 0; i < depth; ++i)
        text += "frisket_end_hole 0\nend_frisket\n";
    return text + "frisket_selection_end\n";
}

// Gives each test its own small canvas, made the current one, and a script file to compile into
// and play from. Within one test the selection carries over from one played script to the next.
class FrisketScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before anything assigns the global, so that put_back can restore the value from
        // before the test.
        kept_.keep(current_canvas);
        // A fatal failure inside the helper returns only from the helper; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("frisket_scripts"));
        // The height comes before the width.
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("frisket_scripts");
    }
    void TearDown() override {
        scripts_.stop();
        current_canvas = nullptr;
        // The list head lives inside the canvas, so its friskets are freed while the canvas still
        // exists.
        free_frisket_list(&doc_->friskets);
        dispose_picture(doc_);
        // Comes last: it replaces the null set above with the saved canvas pointer.
        kept_.put_back();
    }
    // Reads the mask from the top byte of the pixel. The scale is inverted from what one might
    // expect: 0 is a selected pixel and 0xff an unselected one. pb_get takes the row before the
    // column.
    uint32_t mask_at(int x, int y) {
        uint32_t p = 0;
        slot_database(doc_->image_plane)->pb_get(short(y), short(x), 1, &p);
        return p >> 24;
    }
    // A copy of the whole mask, row by row, for comparing the selection before and after a
    // command.
    std::vector<uint32_t> masks() {
        std::vector<uint32_t> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(mask_at(x, y));
        return out;
    }
    static constexpr int16_t kHeight = 30, kWidth = 40;
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(FrisketScripts, EveryCommandCompilesPrintsCompilesBackAndPlays) {
    struct row {
        const char* what;
        std::string text;
        const char* printed; // a part of the printed text
        int x, y;            // a pixel selected after playing, and one not
        int out_x, out_y;
    };
    // The rows depend on their order, since each plays onto the selection the one before it left.
    // The third takes x 4 to 8, y 3 to 7 out of the first square but spares the hole at (5,4), so
    // (5,4) stays selected and (4,3) does not. The fourth moves the mask right by one, so the same
    // two pixels are looked up at (6,4) and (5,3). In the last row the five quotes after hi are
    // two doubled quotes and the closing one, so the name ends in two quotes.
    const row rows[] = {
        {"a square replaces the selection", kSquare, "frisket points 5 holes 0 name \"Path 1\" winding", 5, 5, 20,
         20},
        {"a curve square is added, opacity clamped",
         "incremental_frisket_selection op 1 create_undo\n"
         "frisket cpoints 4 holes 0 opacity 70000 feather_radius 65536 bezier_closed\n"
         "frisket_start_points\n"
         "cpt fl 65536 x 20.000 y 20.000 c1x 20.000 c1y 20.000 c2x 30.000 c2y 20.000\n"
         "cpt fl 65536 x 30.000 y 20.000 c1x 30.000 c1y 20.000 c2x 30.000 c2y 28.000\n"
         "cpt fl 65536 x 30.000 y 28.000 c1x 30.000 c1y 28.000 c2x 20.000 c2y 28.000\n"
         "cpt fl 65536 x 20.000 y 28.000 c1x 20.000 c1y 28.000 c2x 20.000 c2y 20.000\n"
         "frisket_end_points\n"
         "end_frisket\n"
         "frisket_selection_end\n",
         "frisket cpoints 4 holes 0 feather_radius 65536 bezier_closed", 25, 24, 35, 5},
        {"a square with a hole is taken away",
         "incremental_frisket_selection op 2 \n"
         "frisket points 5 holes 1 grouplevel 3\n"
         "frisket_start_points\n"
         "  fpnt x    4.00 y    3.00\n  fpnt x    8.00 y    3.00\n  fpnt x    8.00 y    7.00\n"
         "  fpnt x    4.00 y    7.00\n  fpnt x    4.00 y    3.00\n"
         "frisket_end_points\n"
         "frisket_hole 0\n"
         "frisket points 5 holes 0\n"
         "frisket_start_points\n"
         "  fpnt x    5.00 y    4.00\n  fpnt x    6.00 y    4.00\n  fpnt x    6.00 y    5.00\n"
         "  fpnt x    5.00 y    5.00\n  fpnt x    5.00 y    4.00\n"
         "frisket_end_points\n"
         "end_frisket\n"
         "frisket_end_hole 0\n"
         "end_frisket\n"
         "frisket_selection_end\n",
         "frisket_hole 0", 5, 4, 4, 3},
        {"the mask moves", "translate_selection dx 1 dy 0\n", "translate_selection dx 1 dy 0", 6, 4, 5, 3},
        {"a name holding double quotes",
         "incremental_frisket_selection op 0 \n"
         "frisket points 5 holes 0 name \"say \"\"hi\"\"\"\"\"\n"
         "frisket_start_points\n"
         "  fpnt x    3.00 y    2.00\n  fpnt x   13.00 y    2.00\n  fpnt x   13.00 y   12.00\n"
         "  fpnt x    3.00 y   12.00\n  fpnt x    3.00 y    2.00\n"
         "frisket_end_points\n"
         "end_frisket\n"
         "frisket_selection_end\n",
         "name \"say \"\"hi\"\"\"\"\"", 5, 5, 20, 20},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const int16_t id = scripts_.compile(r.text);
        ASSERT_GE(id, 0);
        // The tokens are the reference: the printed text may differ in layout from the source
        // text, but compiling it must give these same bytes.
        const auto bytes = scripts_.bytes_of(id);
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(r.printed), std::string::npos) << printed;
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0) << printed;
        EXPECT_EQ(scripts_.bytes_of(again), bytes) << printed;
        // Fatal on failure, because the following rows need the selection this one makes.
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(mask_at(r.x, r.y), 0u);
        EXPECT_EQ(mask_at(r.out_x, r.out_y), 0xffu);
    }
}

TEST_F(FrisketScripts, PlayingASelectionKeepsItsFriskets) {
    ASSERT_TRUE(scripts_.play(scripts_.compile(kSquare)));
    // Checked before the cast below: with an empty list, next would not point to a frisket.
    ASSERT_EQ(list_count(&doc_->friskets), 1u);
    const auto* f = reinterpret_cast<const frisket*>(doc_->friskets.next);
    // Masking with both flags and comparing with both demands that the two are set together; a
    // plain test for non-zero would pass with one.
    EXPECT_EQ(f->flags & (frisket_selected | frisket_marked), frisket_selected | frisket_marked);
    // The name is a length byte followed by its characters, with no terminator to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->name + 1), f->name[0]), "Path 1");
    // The feather is 16.16 fixed point: 1.50 * 65536 = 98304 = 0x18000.
    EXPECT_EQ(doc_->feather, 0x18000);
    EXPECT_EQ(doc_->selection_bounds.left, 3);
    EXPECT_EQ(doc_->selection_bounds.bottom, 12);
    EXPECT_EQ(doc_->op_rect.right, 13);
    EXPECT_EQ(doc_->selection_from_friskets, 1);
    // A selection with no friskets clears it.
    ASSERT_TRUE(scripts_.play(scripts_.compile(
        "frisket_selection top 0 left 0 bottom 0 right 0 count 0 feather 0\nfrisket_selection_end\n")));
    EXPECT_TRUE(list_is_empty(&doc_->friskets));
    EXPECT_EQ(mask_at(5, 5), 0xffu);
}

// A selection whose frisket a user named with double quotes is recorded and printed; the printed lines
// compile, print the same and compile again to the same tokens, and play back the name: the printed name
// writes each quote twice.
TEST_F(FrisketScripts, ARecordedNameWithQuotesPrintsALineThatCompilesBack) {
    ASSERT_TRUE(scripts_.play(scripts_.compile(kSquare)));
    ASSERT_EQ(list_count(&doc_->friskets), 1u);
    auto* f = reinterpret_cast<frisket*>(doc_->friskets.next);
    // The last name is 63 characters long, the longest the text form takes. Its quote is doubled
    // in print, giving 64 characters between the outer quotes, so the limit has to be counted on
    // the name after the doubled quotes are joined. A name of one quote prints as four in a row.
    const std::string names[] = {"\"", "a \"b\" c", "\"\"", std::string(62, 'q') + "\""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Writes the name straight into the live frisket, length byte first, so no compile step
        // has touched it before it is recorded.
        f->name[0] = static_cast<unsigned char>(name.size());
        std::memcpy(f->name + 1, name.data(), name.size());
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        record_canvas_friskets(false);
        // The recorder is closed before its script is read back below.
        EXPECT_EQ(dispose_session(recorder), noErr);
        ASSERT_FALSE(scripts_.bytes_of(recorded).empty());
        const std::string printed = scripts_.printed(recorded);
        const int16_t compiled = scripts_.compile(printed);
        ASSERT_GE(compiled, 0) << printed;
        // The recorded tokens are compared through their text only; byte equality is asked of the
        // two compiled scripts further down.
        EXPECT_EQ(scripts_.printed(compiled), printed);
        const int16_t again = scripts_.compile(scripts_.printed(compiled));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(compiled)) << printed;
        ASSERT_TRUE(scripts_.play(again));
        const auto* read = reinterpret_cast<const frisket*>(doc_->friskets.next);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->name + 1), read->name[0]), name);
        // Fetched again from the list, because playing may have replaced the frisket the old
        // pointer named.
        f = reinterpret_cast<frisket*>(doc_->friskets.next);
    }
}

using stored_scripts::described_name;

// Opened in the script list, each command lists the values a user may edit, at their places in the token:
// the selection's feather, nothing for one frisket, the two offsets of a move; a block without its code
// ends the walk after the values before it.
TEST_F(FrisketScripts, EachCommandDescribesItsValues) {
    // The expected description of one value. Offsets count from the start of the token, whose
    // header takes 8 bytes: the feather follows the 8-byte rectangle at 8 + 8 = 16, and the two
    // shorts of a move are at 8 and 10. The feather's range of 0 to 1000 is in 16.16 fixed point.
    struct value {
        const char* name;
        int16_t kind;
        int32_t offset; // from the token's start
        int32_t length;
        int16_t ref2;
        int32_t low, high;
    };
    struct row {
        const char* what;
        std::string text;
        bool damage_code;
        std::vector<value> values;
    };
    const row rows[] = {
        {"the feather of a selection",
         kSquare,
         false,
         {{"Feather", param_kind_long_range, 16, 4, 2, 0, 1000 << 16}}},
        {"one frisket", nested(0), false, {}},
        {"a move",
         "translate_selection dx -3 dy 7\n",
         false,
         {{"Horizontal Offset", param_kind_short, 8, 2, 0, 0, 0},
          {"Vertical Offset", param_kind_short, 10, 2, 0, 0, 0}}},
        {"a selection whose block lost its code",
         kSquare,
         true,
         {{"Feather", param_kind_long_range, 16, 4, 2, 0, 1000 << 16}}},
    };
    // The parameter names come from the program's resources, as in the program.
    const int16_t program_resources =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GT(program_resources, 0);
    // A describe that fails says so in an alert, which takes its first button here.
    const bool silenced = alerts_silenced();
    set_alerts_silenced(true);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The second command shows whether the walk over the tokens goes on past the first one or
        // ends there.
        const int16_t id = scripts_.compile(r.text + "translate_selection dx 1 dy 2\n");
        ASSERT_GE(id, 0);
        auto bytes = scripts_.bytes_of(id);
        // The flags are the big-endian word at bytes 2 and 3, so this flag's high byte goes into
        // byte 2.
        bytes[2] |= uint8_t(token_row_opened >> 8);
        // The big-endian length at bytes 4 to 7 counts the header too, so it is also the offset of
        // the next token. With a length of 12, the next token's flags begin at byte 14.
        const size_t first_length =
            size_t(bytes[4]) << 24 | size_t(bytes[5]) << 16 | size_t(bytes[6]) << 8 | bytes[7];
        ASSERT_LT(first_length, bytes.size());
        // The token after it is opened too: a walk that goes on lists its two offsets.
        bytes[first_length + 2] |= uint8_t(token_row_opened >> 8);
        // The block's code is the first word after the rectangle and the feather.
        if (r.damage_code) bytes[8 + 12] ^= 0x20;
        // Beside the compiled script: the next compile takes the id after it.
        const int16_t stored = static_cast<int16_t>(id + 1);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, stored, bytes));
        const std::vector<param_description> described = stored_scripts::described_rows(stored);
        ASSERT_FALSE(described.empty());
        EXPECT_EQ(described[0].kind, param_kind_command);
        // Described positions are not relative to the token, so the command's own position is
        // subtracted before offsets are compared.
        const int32_t at = described[0].position;
        // Counts the first command's row and its values. An undamaged script adds three rows, the
        // second command and its two offsets: the feather case gives 2 + 3 = 5 rows, and the same
        // script with its code damaged stops at 2.
        const size_t after = 1 + r.values.size();
        ASSERT_EQ(described.size(), r.damage_code ? after : after + 3);
        for (size_t i = 0; i < r.values.size(); ++i) {
            const param_description& d = described[i + 1];
            const value& v = r.values[i];
            EXPECT_EQ(described_name(d), v.name) << i;
            EXPECT_EQ(d.kind, v.kind) << i;
            EXPECT_EQ(d.position - at, v.offset) << i;
            EXPECT_EQ(d.length, v.length) << i;
            EXPECT_EQ(d.ref2, v.ref2) << i;
            EXPECT_EQ(d.low, v.low) << i;
            EXPECT_EQ(d.high, v.high) << i;
        }
        if (!r.damage_code) {
            EXPECT_EQ(described[after].kind, param_kind_command);
            EXPECT_EQ(described_name(described[after + 1]), "Horizontal Offset");
            EXPECT_EQ(described[after + 2].position - described[after].position, 10);
        }
    }
    // Puts back the earlier setting rather than false, in case alerts were already silenced.
    set_alerts_silenced(silenced);
    close_resource_file(program_resources);
}

TEST_F(FrisketScripts, TranslatingWhollyOutsideDoesNothing) {
    ASSERT_TRUE(scripts_.play(scripts_.compile(kSquare)));
    const auto before = masks();
    // The canvas is 40 pixels wide, so a move of 5000 leaves no overlap. The command still counts
    // as played, and the selection stays instead of being emptied.
    ASSERT_TRUE(scripts_.play(scripts_.compile("translate_selection dx 5000 dy 0\n")));
    EXPECT_EQ(masks(), before);
}

TEST_F(FrisketScripts, TheTextFormsLimitsAreCompileErrors) {
    struct row {
        const char* what;
        std::string text;
        uint16_t error; // 0: compiles
    };
    const std::string long_name(64, 'n');
    const std::string name63(63, 'n');
    const auto named = [](const std::string& name) {
        return "incremental_frisket_selection op 0 \nfrisket points 0 holes 0 name \"" + name +
               "\"\nfrisket_start_points\nfrisket_end_points\nend_frisket\nfrisket_selection_end\n";
    };
    // The limits are tested from both sides: 63 characters and 64 levels compile, one more of
    // either fails with its own error. The missing end line is made by dropping the last 22
    // characters of the square, exactly its final line with the newline.
    const row rows[] = {
        {"a name of 63 characters", named(name63), 0},
        {"a name of 64 characters", named(long_name), kCompileNameTooLong},
        {"holes 64 deep", nested(64), 0},
        {"holes 65 deep", nested(65), kCompileNestingTooDeep},
        {"a missing end line", std::string(kSquare).substr(0, std::string(kSquare).size() - 22),
         kCompileFileEnded},
        {"a word other than points", "incremental_frisket_selection op 0 \nfrisket lines 0 holes 0\n",
         kCompileWrongKeyword},
        {"more points than a record holds",
         "incremental_frisket_selection op 0 \nfrisket points 40000 holes 0\n", kCompileBadNumber},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // compile_error is shared by all compiles, so without this a row could pass on the error
        // an earlier row left.
        clear_compile_failure();
        const int16_t id = scripts_.compile(r.text);
        if (r.error == 0) {
            EXPECT_GE(id, 0);
            continue;
        }
        EXPECT_LT(id, 0);
        EXPECT_EQ(compile_error, r.error);
    }
}

TEST_F(FrisketScripts, DamagedTokensAndTextAreRefusedWithoutHarm) {
    const int16_t id = scripts_.compile(kSquare);
    ASSERT_GE(id, 0);
    const auto good = scripts_.bytes_of(id);
    // The fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(1036);
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        if (round < 60) {
            // The first 60 rounds cut the script short, from empty at round 0 through half at
            // round 30 to nearly whole at round 59.
            bytes.resize(bytes.size() * size_t(round) / 60);
        } else {
            // Later rounds flip one to three single bits and keep the length. Two flips can hit
            // the same bit and cancel out, so no round may demand that playing fails.
            const int flips = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        const int16_t damaged = static_cast<int16_t>(20000 + round);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, damaged, bytes));
        (void)scripts_.printed(damaged);
        // Taken anew in each round, since an earlier damaged script may have played and changed
        // the selection.
        const auto before = masks();
        const size_t friskets = list_count(&doc_->friskets);
        // The play call stands first so that it runs in every round; with the operands swapped,
        // scripts of at least half the length would never be played. Longer scripts may fail after
        // changing something, so only the short ones are held to an unchanged canvas.
        if (!scripts_.play(damaged) && bytes.size() < good.size() / 2) {
            // Refused before its block was read: nothing changed.
            EXPECT_EQ(masks(), before);
            EXPECT_EQ(list_count(&doc_->friskets), friskets);
        }
    }
    // Damaged text: every line cut short or with a byte changed compiles or fails, never more.
    const std::string text = kSquare;
    for (int round = 0; round < 200; ++round) {
        std::string bad = text;
        // Puts a character from 32 to 121 anywhere in the text. It may land on a newline and join
        // two lines, or repeat the character already there, so the compile result is not checked,
        // only that the call returns.
        bad[random() % bad.size()] = static_cast<char>(32 + random() % 90);
        clear_compile_failure();
        (void)scripts_.compile(bad);
    }
}

} // namespace frisket_script_test
