// A token's fields as a table: a small table of every kind compiles a line to exact bytes, prints them as
// the same line and reads them back into the record; wrong lines and short tokens are refused, a form that
// holds its ranges holds them as the older commands did, and the parameter walk finds each field at its
// place.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/token_fields.h"
#include "script_test_support.h"
#include "support/saved_globals.h"
#include "support/token_hex.h"
#include "support/written_text.h"

namespace token_fields_test {

using Bytes = std::vector<uint8_t>;

// The record a token is read into. Its members are found by offsetof, and each type has to match
// the storage named for it in the field table; the order and sizes in the token come from the
// table, not from this struct.
struct sample {
    int16_t dx;
    int32_t count;
    int32_t scale; // 16.16
    float radius;
    double amount;
    uint16_t opacity; // 0..0xffff for 0..1
    int16_t method;
    uint32_t tint;
    uint8_t inverted;
    double width; // a fixed kept in text units
};

constexpr uint16_t kSampleOpcode = kDabOpcode; // the test vocabulary's, withdrawn where the table registers

// Gives describe_choice_param the signature a field's describer needs, with the count fixed at 2.
// The walk test finds that 2 again in ref2.
void describe_as_choice(int16_t name_item, int32_t position) {
    describe_choice_param(name_item, position, 2);
}

using fk = field_kind;
using fs = field_storage;

// The order of the rows is the order on the text line and in the token, and some tests pick fields
// by index, so a moved row changes the expected bytes, lines and offsets below. The sizes in the
// token are 2 + 4 + 4 + 4 + 12 + 2 + 2 + 4 + 2 + 4 = 40 bytes: the flag takes two bytes although
// its member has one, and width takes four although it is kept as a double.
constexpr effect_field kSampleFields[] = {
    token_field("dx", fk::short_value, fs::i16, offsetof(sample, dx), -100, 100, "%d", 259),
    token_field("count", fk::long_value, fs::i32, offsetof(sample, count), 0, 100000, "%d"),
    token_field("scale", fk::fixed_value, fs::i32, offsetof(sample, scale), 0, 50, "%4.1f"),
    token_field("radius", fk::float_value, fs::f32, offsetof(sample, radius), 0, 1000, "%6.3f"),
    token_field("amount", fk::extended_value, fs::f64, offsetof(sample, amount), -1, 1, "%8.5f"),
    token_field("opacity", fk::word_fraction, fs::u16, offsetof(sample, opacity), 0, 1, "%5.3f"),
    token_field("method", fk::menu, fs::i16, offsetof(sample, method), 0, 3, "%d"),
    token_field("tint", fk::colour, fs::u32, offsetof(sample, tint), kNoScriptLow, kNoScriptHigh, nullptr),
    // The value alone, with a describer of its own.
    token_field(nullptr, fk::flag, fs::u8, offsetof(sample, inverted), 0, 1, "%d", 0, describe_as_choice),
    token_field("width", fk::fixed_value, fs::f64, offsetof(sample, width), kNoScriptLow, kNoScriptHigh,
                "%8.5f"),
};

// The two forms share opcode, name and fields, so their tokens can be compared byte by byte. The
// last argument of the second makes a value outside its range move to the nearest end instead of
// refusing the line.
constexpr token_form kSampleForm{kSampleOpcode, "sample", kSampleFields};
constexpr token_form kHeldForm{kSampleOpcode, "sample", kSampleFields, true};

// Begins with the blank after the command name, since the name is already read when the fields are
// compiled. The lone 1 before width is the flag, which has no keyword, and tint takes three
// numbers with a word before each.
const std::string kLine = " dx -12 count 70000 scale 2.5 radius 12.25 amount -0.5 opacity 0.5 method 2 "
                          "tint red 1 green 2 blue 3 1 width 1.25";
// Double blanks come from the width in a field's format: "%4.1f" pads 2.5 to four characters and
// "%8.5f" pads 1.25000 to eight, while -0.50000 already fills its eight.
const std::string kPrinted =
    "sample dx -12 count 70000 scale  2.5 radius 12.250 amount -0.50000 opacity 0.500 "
    "method 2 tint red 1 green 2 blue 3 1 width  1.25000\n";
// Numbers stand high byte first. 70000 is 0x11170, and 2.5 * 65536 is 0x28000. The length in the
// header counts its own eight bytes as well, 8 + 40 = 48.
const std::string kToken = "00 c8 00 00 00 00 00 30"              // header, 48 bytes
                           " ff f4"                               // dx
                           " 00 01 11 70"                         // count
                           " 00 02 80 00"                         // scale 2.5
                           " 41 44 00 00"                         // radius 12.25f
                           " bf fe bf fe 80 00 00 00 00 00 00 00" // amount -0.5 as the extended real
                           " 80 00"                               // opacity half
                           " 00 02"                               // method
                           " 00 01 02 03"                         // tint
                           " 00 01"                               // inverted
                           " 00 01 40 00";                        // width 1.25 as 16.16

class TokenFields : public ScriptLibraryTest {
  protected:
    // The token a line after the name compiles to; empty when it is refused (and then nothing was written).
    Bytes compile(const std::string& after_name, const token_form& form, sample* scratch) {
        // A new session for each line, so the bytes read back belong to this one compile.
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return {};
        // The id is taken while the session exists; the bytes are read under it after the session
        // is disposed.
        const int16_t id = s->next_id;
        // The parser needs a writable buffer, hence the copy of the constant text.
        std::string text = after_name;
        char* cursor = text.data();
        // Callers compare compile_error after this returns, so a code from an earlier line must
        // not remain.
        clear_compile_failure();
        const bool ok = compile_token_fields(&cursor, s, form, scratch);
        // Disposed for refused lines as well, before the result is looked at, so that a failure
        // leaves no session open for the next compile.
        EXPECT_EQ(dispose_session(s), noErr);
        const Bytes bytes = read_all(id);
        if (!ok) {
            EXPECT_TRUE(bytes.empty()) << "a refused line writes nothing";
            return {};
        }
        return bytes;
    }
    std::string printed(const sample& v) {
        // print_token_fields takes no file but writes to the global output, so the global is
        // pointed at the file first.
        return written_text([&v](FILE* f) {
            saved_globals kept(script_text_output);
            script_text_output = f;
            print_token_fields(kSampleForm, &v);
        });
    }
    // Reads the stored bytes as a token: the header, then the fields.
    bool read(const Bytes& bytes, sample* v) {
        // Counts up before use, so a test that reads many tokens stores each under an id of its
        // own, starting at 61.
        store_raw_script(++raw_id_, bytes);
        script_session* s = open_session(session_kind_resource_chain, raw_id_, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return false;
        script_token t{};
        // The header is read first because that leaves the session standing at the first field. If
        // it fails, the fields are not tried. The result is kept in ok until the session is
        // released and disposed.
        const bool ok =
            session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok &&
            read_token_fields(s, kSampleFields, v, false);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }
    // The bytes of the standard line, for tests that start from a good token and then change or
    // cut it.
    Bytes token_bytes() {
        sample scratch{};
        return compile(kLine, kSampleForm, &scratch);
    }
    int16_t raw_id_ = 60;
};

TEST_F(TokenFields, ALineCompilesToItsBytesPrintsBackAndReadsIntoTheRecord) {
    EXPECT_EQ(token_fields_payload(kSampleFields), 40);
    sample scratch{};
    // The values in the line, such as 2.5, 12.25, -0.5 and 1.25, are exact in binary, so the
    // record can be compared with plain equality after the trip through the token.
    const Bytes token = compile(kLine, kSampleForm, &scratch);
    EXPECT_EQ(token_hex(token), kToken);
    sample v{};
    ASSERT_TRUE(read(token, &v));
    EXPECT_EQ(v.dx, -12);
    EXPECT_EQ(v.count, 70000);
    // 2.5 in 16.16; the member holds the stored form, while width further down keeps its text
    // units in a double.
    EXPECT_EQ(v.scale, 0x28000);
    EXPECT_EQ(v.radius, 12.25f);
    EXPECT_EQ(v.amount, -0.5);
    EXPECT_EQ(v.opacity, 0x8000);
    EXPECT_EQ(v.method, 2);
    EXPECT_EQ(v.tint, 0x010203u);
    EXPECT_EQ(v.inverted, 1);
    EXPECT_EQ(v.width, 1.25);
    EXPECT_EQ(scratch.scale, v.scale) << "the scratch record holds what was written";
    EXPECT_EQ(scratch.width, v.width);
    EXPECT_TRUE(token_fields_in_range(kSampleFields, &v));
    const std::string line = printed(v);
    EXPECT_EQ(line, kPrinted);
    // The printed line compiles to the same bytes.
    sample again{};
    // The name is cut off because the compile starts behind it. The line break at the end of the
    // printed line is accepted as the end of the line.
    EXPECT_EQ(token_hex(compile(line.substr(std::strlen("sample")), kSampleForm, &again)), kToken);
}

TEST_F(TokenFields, TheWriterReachesEveryActiveRecorderWithoutASession) {
    sample v{};
    // Done before the recorder exists: the compile inside token_bytes writes a token too, and that
    // one must not end up in the recording.
    ASSERT_TRUE(read(token_bytes(), &v));
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    const int16_t id = recorder->next_id;
    // The flag is what makes the writer find this session, as the call below passes no session at
    // all.
    recorder->flags |= session_active_recorder;
    write_token_fields(nullptr, kSampleForm, &v);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(token_hex(read_all(id)), kToken);
}

// A line of the sample table with the values of the other fields in range.
std::string sample_line(const char* dx, const char* scale = "1", const char* opacity = "0",
                        const char* red = "0") {
    // The defaults lie inside each range, so a test changes one value and knows which field caused
    // the refusal.
    return std::string(" dx ") + dx + " count 1 scale " + scale + " radius 1 amount 0 opacity " + opacity +
           " method 0 tint red " + red + " green 0 blue 0 0 width 0";
}

TEST_F(TokenFields, WrongLinesAreRefusedAndAHoldingFormHoldsTheValuesToTheirRanges) {
    struct Case {
        const char* what;
        std::string line;
        uint16_t refused_with;
        std::string held_as; // the line whose token the holding form writes; "" when it refuses too
    };
    // The first five rows are values outside a range, where the holding form writes the nearest
    // end: 101 becomes 100, and a red of 300 becomes 255. The last four are mistakes in the line
    // itself, which have no nearest value, so both forms refuse them. In " dx 0 scale 1" the word
    // scale stands where count is due, hence the wrong keyword.
    const Case cases[] = {
        {"a short above its range", sample_line("101"), kCompileBadNumber, sample_line("100")},
        {"a short below its range", sample_line("-500"), kCompileBadNumber, sample_line("-100")},
        {"a fixed above its range", sample_line("0", "50.01"), kCompileBadNumber, sample_line("0", "50")},
        {"a fraction above one", sample_line("0", "1", "1.5"), kCompileBadNumber, sample_line("0", "1", "1")},
        {"a colour part above 255", sample_line("0", "1", "0", "300"), kCompileBadNumber,
         sample_line("0", "1", "0", "255")},
        {"a keyword left out", " dx 0 scale 1", kCompileWrongKeyword, ""},
        {"a value left out", " dx", kCompileValueMissing, ""},
        {"a number that is none", " dx 0 count x", kCompileBadNumber, ""},
        {"more on the line", sample_line("0") + " more", kCompileExtraText, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sample scratch{};
        EXPECT_TRUE(compile(c.line, kSampleForm, &scratch).empty());
        // Compared before the next compile, which clears the code.
        EXPECT_EQ(compile_error, c.refused_with);
        const Bytes held = compile(c.line, kHeldForm, &scratch);
        if (c.held_as.empty()) {
            EXPECT_TRUE(held.empty());
            continue;
        }
        ASSERT_FALSE(held.empty());
        // The held value is compiled by the strict form, so each row also shows that the end of a
        // range still belongs to it.
        EXPECT_EQ(token_hex(held), token_hex(compile(c.held_as, kSampleForm, &scratch)));
    }
}

TEST_F(TokenFields, ATokenThatEndsBeforeItsFieldsIsRefused) {
    const Bytes token = token_bytes();
    ASSERT_EQ(token.size(), 48u);
    // Cuts from 8 to 47 bytes: the first leaves the header alone, the others end between fields or
    // inside one. The header goes on claiming 48 bytes, so the refusal has to come from the bytes
    // that are really there.
    for (size_t cut = kScriptTokenHeaderSize; cut < token.size(); ++cut) {
        SCOPED_TRACE(cut);
        sample v{};
        EXPECT_FALSE(read(Bytes(token.begin(), token.begin() + std::ptrdiff_t(cut)), &v));
    }
}

TEST_F(TokenFields, RangesRefuseAndHoldARecordAsTheStoredFormGivesIt) {
    sample v{};
    ASSERT_TRUE(read(token_bytes(), &v));
    struct Case {
        const char* what;
        void (*spoil)(sample*);
        void (*expect_held)(const sample&);
    };
    // The values are set straight in the record, in stored form: scale is 51 << 16 against a table
    // range of 0 to 50. Holding moves a value to the nearer end, so radius -1 becomes 0 and method
    // 7 becomes 3. A NaN is out of range but stays a NaN, so holding alone does not make a record
    // pass.
    const Case cases[] = {
        {"a short past its range", [](sample* s) { s->dx = 300; },
         [](const sample& s) { EXPECT_EQ(s.dx, 100); }},
        {"a fixed past its range", [](sample* s) { s->scale = 51 << 16; },
         [](const sample& s) { EXPECT_EQ(s.scale, 50 << 16); }},
        {"a float below its range", [](sample* s) { s->radius = -1.0f; },
         [](const sample& s) { EXPECT_EQ(s.radius, 0.0f); }},
        {"a real that is no number", [](sample* s) { s->amount = std::nan(""); },
         [](const sample& s) { EXPECT_TRUE(std::isnan(s.amount)) << "no nearer end to hold it to"; }},
        {"a menu choice past the menu", [](sample* s) { s->method = 7; },
         [](const sample& s) { EXPECT_EQ(s.method, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one spoiled field does not make the next case fail.
        sample s = v;
        c.spoil(&s);
        EXPECT_FALSE(token_fields_in_range(kSampleFields, &s));
        hold_token_fields_in_range(kSampleFields, &s);
        c.expect_held(s);
    }
    // The largest word stands for one: in range, and one is stored as it.
    sample full = v;
    // One would be 0x10000, which does not fit 16 bits, so the field stores 0xFFFF in its place.
    set_field_value(kSampleFields[5], &full, 1.0);
    EXPECT_EQ(full.opacity, 0xFFFF);
    EXPECT_TRUE(token_fields_in_range(kSampleFields, &full));
    // A float bound is compared as the float the token stores.
    constexpr effect_field turn =
        token_field("angle", fk::float_value, fs::f32, 0, 0, 6.283185307179586, "%7.2f");
    // The float nearest to two pi is about 6.2831855, a little above the double bound 6.2831853.
    // Compared as doubles, a full turn would fall outside its own range.
    const float angle = 6.283185307179586f;
    // The record is the bare float, which is why the field has offset 0 and the table is a single
    // row.
    EXPECT_TRUE(token_fields_in_range({&turn, 1}, &angle));
}

TEST_F(TokenFields, ValuesInTextUnitsAreStoredAsTheirKindRoundsThem) {
    sample v{};
    set_initial_fields(kSampleFields, &v);
    struct Case {
        int field;
        double text;
        double back;
    };
    // Whole numbers round to the nearest, 12.6 to 13 and -7.4 to -7. A third in 16.16 is 21845.33,
    // stored as 21845. The fraction is held to its word: 2.0 comes back as 65535 / 65536 and -1.0
    // as 0. A float keeps the precision of a float, and the double of field 4 is unchanged.
    const Case cases[] = {
        {0, 12.6, 13},
        {1, -7.4, -7},
        {2, 2.5, 2.5},
        {2, 1.0 / 3, 21845.0 / 65536},
        {3, 0.1, double(0.1f)},
        {4, 1.0 / 3, 1.0 / 3},
        {5, 0.5, 0.5},
        {5, 2.0, 65535.0 / 65536},
        {5, -1.0, 0},
        {7, 0x123456, 0x123456},
        {9, 0.3, 19661.0 / 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        set_field_value(kSampleFields[c.field], &v, c.text);
        EXPECT_EQ(field_value(kSampleFields[c.field], &v), c.back);
    }
    // Reads the member itself: 0.3 * 65536 = 19660.8 rounds to 19661, and the double holds that
    // divided by 65536, not the 16.16 number. It relies on the width row being the last to set
    // this field.
    EXPECT_EQ(v.width, 19661.0 / 65536) << "a fixed in a double member keeps its text units, rounded";
}

// The command of the table, so that a walk of a stored script asks the table to describe its token.
bool sample_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);

// Ties the table to the modes of a command. The 40 in the layout is the payload without the header
// and has to agree with token_fields_payload.
constexpr script_command kSampleCommand{
    .number = int16_t(kSampleOpcode),
    .names = {"sample"},
    .layout = {token_exactly, 40},
    .compile =
        [](const script_call& call) {
            // Holds the values while the line is compiled; the token is the result and the record
            // is dropped.
            sample scratch{};
            return compile_token_fields(call.cursor(), call.session, kSampleForm, &scratch);
        },
    .print =
        [](const script_call& call) {
            sample v{};
            // A token too short for its fields ends the print here, before part of a line is
            // written.
            if (!read_token_fields(call.session, kSampleFields, &v, false)) return false;
            print_token_fields(kSampleForm, &v);
            return true;
        },
    .execute = [](const script_call&) { return true; },
    .describe =
        [](const script_call& call) {
            sample v{};
            // The true asks for the fields to be described while they are read; the record filled
            // on the way is not used.
            return read_token_fields(call.session, kSampleFields, &v, true);
        }};

bool sample_command(int16_t mode, script_session* session, script_token* token, void* context,
                    int32_t alias) {
    // Passes itself as the handler, so the command registers under this function, which the walk
    // test compares with the entry of the opcode.
    return run_script_command(kSampleCommand, mode, session, token, context, alias, sample_command);
}

// The callback of the walk captures nothing, so the rows are collected in a static that it can
// reach by name. They outlast a test and must be cleared before a walk.
std::vector<param_description>& walked() {
    static std::vector<param_description> rows;
    return rows;
}

TEST_F(TokenFields, TheWalkFindsEachFieldAtItsPlace) {
    // The sample uses the opcode of dab, so the command of the test vocabulary has to leave before
    // the table can register there.
    withdraw_program_commands({int16_t(kSampleOpcode)}, {}, {"sample"});
    sample_command(script_mode_register, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(script_opcode_entry_of(kSampleOpcode), nullptr);
    ASSERT_EQ(script_opcode_entry_of(kSampleOpcode)->handler, sample_command);
    Bytes token = token_bytes();
    ASSERT_EQ(token.size(), 48u);
    // Sets the high byte of the header's second word, which marks the token as opened; the walk
    // then lists its fields below the command row.
    token[2] = uint8_t(token_row_opened >> 8);
    store_raw_script(40, token);
    walked().clear();
    ASSERT_EQ(walk_script(
                  40,
                  [](const param_description* row, int16_t) {
                      // Copies the row, so the results do not depend on what the walk does with it
                      // afterwards.
                      walked().push_back(*row);
                      return true;
                  },
                  1, false),
              11);
    ASSERT_EQ(walked().size(), 11u);
    EXPECT_EQ(walked()[0].kind, param_kind_command);
    struct Row {
        int16_t kind;
        int32_t offset, length;
        int16_t ref, ref2;
        int32_t low, high;
    };
    // Offsets count from the start of the token, so dx stands at 8, behind the header, and width
    // at 44 ends at 48. Where the range goes depends on the kind: dx has it in ref and ref2, count
    // and scale in low and high, with scale in 16.16. Width has no range, shown by a low end of
    // 0x10000 above a high end of 0.
    const Row expected[] = {
        {param_kind_short_range, 8, 2, -100, 100, 0, 0},
        {param_kind_long_pair2, 10, 4, 0, 0, 0, 100000},
        {param_kind_long_range, 14, 4, 0, 0, 0, 50 << 16},
        {param_kind_float_range, 18, 4, 0, 0, 0, 0},
        {param_kind_double_range, 22, kExtendedRealSize, 0, 0, 0, 0},
        {param_kind_fixed_range, 34, 4, 0, 1, 0, 0xFFFF},
        {param_kind_menu, 36, 2, 0, 0, 0, 0},
        {param_kind_color, 38, 4, 0, 0, 0, 0},
        {param_kind_choice, 42, 2, 0, 2, 0, 0}, // the row's own describer
        {param_kind_long_range, 44, 4, 0, 0, 0x10000, 0},
    };
    // A position holds the script id in its upper half and the offset in its lower: dx is at (40
    // << 16) + 8.
    const int32_t base = 40 << 16;
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // Row 0 is the command itself, so field i is found at i + 1.
        const param_description& row = walked()[i + 1];
        EXPECT_EQ(row.kind, expected[i].kind);
        EXPECT_EQ(row.level, 2);
        EXPECT_EQ(row.position, base + expected[i].offset);
        EXPECT_EQ(row.length, expected[i].length);
        EXPECT_EQ(row.ref, expected[i].ref);
        EXPECT_EQ(row.ref2, expected[i].ref2);
        EXPECT_EQ(row.low, expected[i].low);
        EXPECT_EQ(row.high, expected[i].high);
    }
    // Real ranges have members of their own, which is why the integer ones in the table above are
    // 0 for these two kinds.
    EXPECT_EQ(walked()[4].low_real, 0.0) << "the float's range";
    EXPECT_EQ(walked()[4].high_real, 1000.0);
    EXPECT_EQ(walked()[5].low_real, -1.0) << "the extended's range";
    EXPECT_EQ(walked()[5].high_real, 1.0);
}

} // namespace token_fields_test
