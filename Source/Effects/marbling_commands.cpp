/*
 * Compiles, prints, runs and describes two script commands whose values travel in tokens. A script
 * line is parsed into a record and written to the session as a token; playing the token reads the
 * record back and copies it into a global settings record. Tables of fields drive each of these
 * steps, so a value's range, storage and place in the record are given once. Marbling has
 * functions of its own because its direction is a word at the end of the line, while quick warp
 * takes the general field token command and replaces only its compile step.
 */
#include "Effects/marbling_commands.h"

#include <cstddef>
#include <string>

#include "Effects/field_token_commands.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

// Until a token has been played the quality here is 0, which lies outside the 1 to 4 that a token
// may carry.
marbling_settings_record marbling_settings;
quick_warp_settings_record quick_warp_settings;

namespace {

constexpr uint16_t kMarblingOpcode = 61, kQuickWarpOpcode = 221;

// The marbling token: the comb's spacing and offset, the direction as a word, then the wave.
struct marbling_token {
    // The field tables reach these members by offset and storage kind, so a member's type must
    // match its row: int32_t with i32, int16_t with i16.
    int32_t spacing = 0, offset = 0;
    int16_t horizontal = 0;
    int32_t pull = 0, waviness = 0, wavelength = 0, phase = 0;
    int16_t quality = 0;
};

// 1.0 in 16.16, so a spacing of 0.5 is held as 32768.
constexpr int32_t kMarblingOne = 0x10000;

// The line names the direction last and the token keeps it third, so the rows are given once and set in
// each order.
constexpr effect_field kMarblingSpacing =
    token_field("spacing", field_kind::fixed_value, field_storage::i32, offsetof(marbling_token, spacing),
                0.001, 1.0, "%10.5f", 205, describe_fixed_range<kMarblingOne / 256, kMarblingOne, 3>);
// The limits before the format are those of the script line, in plain units; the template
// arguments of the describe function are in 16.16.
constexpr effect_field kMarblingOffset =
    token_field("offset", field_kind::fixed_value, field_storage::i32, offsetof(marbling_token, offset), 0.0,
                1.0, "%10.5f", 206, describe_fixed_range<0, kMarblingOne, 3>);
// Its two choices are the name's item (vertical) and the next (horizontal).
constexpr effect_field kMarblingHorizontal = token_field(
    "horizontal", field_kind::flag, field_storage::i16, offsetof(marbling_token, horizontal), kNoScriptLow,
    kNoScriptHigh, "%d", 207, [](int16_t name, int32_t at) { describe_choice_param(name, at, 2); });
// The pull compiles to -10..10 but is offered 0..10 for editing.
constexpr effect_field kMarblingPull =
    token_field("pull", field_kind::fixed_value, field_storage::i32, offsetof(marbling_token, pull), -10.0,
                10.0, "%10.5f", 209, describe_fixed_range<0, 10 * kMarblingOne, 3>);
constexpr effect_field kMarblingWaviness =
    token_field("waviness", field_kind::fixed_value, field_storage::i32, offsetof(marbling_token, waviness),
                0.0, 10.0, "%10.5f", 210, describe_fixed_range<0, 10 * kMarblingOne, 3>);
constexpr effect_field kMarblingWavelength = token_field(
    "wavelength", field_kind::fixed_value, field_storage::i32, offsetof(marbling_token, wavelength), 0.0, 1.0,
    "%10.5f", 211, describe_fixed_range<0, kMarblingOne, 3>);
constexpr effect_field kMarblingPhase =
    token_field("phase", field_kind::fixed_value, field_storage::i32, offsetof(marbling_token, phase), 0.0,
                1.0, "%10.5f", 212, describe_fixed_range<0, kMarblingOne, 3>);
constexpr effect_field kMarblingQuality = token_field("quality", field_kind::short_value, field_storage::i16,
                                                      offsetof(marbling_token, quality), 1, 4, "%d", 213);

// The order of the token's payload. Writing, reading, range checks and the command's layout all
// use this table, so a reordered row would make tokens written earlier read wrongly.
constexpr effect_field kMarblingTokenFields[] = {kMarblingSpacing, kMarblingOffset,   kMarblingHorizontal,
                                                 kMarblingPull,    kMarblingWaviness, kMarblingWavelength,
                                                 kMarblingPhase,   kMarblingQuality};
// Compiling and printing share this order, which lets a printed line be compiled again. The
// direction is missing here, so both functions must handle it themselves after these fields.
constexpr effect_field kMarblingLineFields[] = {kMarblingSpacing,  kMarblingOffset,     kMarblingPull,
                                                kMarblingWaviness, kMarblingWavelength, kMarblingPhase,
                                                kMarblingQuality};

// The line's values are held to their ranges, and the direction ends it; what follows is not read.
bool compile_marbling(const script_call& call) {
    char** cursor = call.cursor();
    marbling_token t{};
    if (!parse_token_fields(cursor, kMarblingLineFields, &t, true)) return false;
    // One of the two words must follow the numbers. With neither the compile fails, and no token
    // has been written yet.
    if (accept_keyword(cursor, "horizontal"))
        t.horizontal = 1;
    else if (!expect_keyword(cursor, "vertical"))
        return false;
    // Without a session the line is only checked: the result is the same but nothing is written.
    if (call.session != nullptr)
        write_token_fields(call.session, token_form{kMarblingOpcode, "apply_marbling", kMarblingTokenFields},
                           &t);
    return true;
}

bool print_marbling(const script_call& call) {
    marbling_token t{};
    if (!read_token_fields(call.session, kMarblingTokenFields, &t, false)) return false;
    // Read with the token's table but printed with the line's, so the direction moves from third
    // place to the end.
    const std::string line = "apply_marbling" + token_fields_text(kMarblingLineFields, &t) +
                             (t.horizontal != 0 ? " horizontal\n" : " vertical\n");
    print_script_line(line.c_str());
    return true;
}

// A value no compile writes stores nothing; any direction but 0 is horizontal.
bool execute_marbling(const script_call& call) {
    marbling_token t{};
    // The values go into a local record and are checked first, so a refused token leaves the
    // earlier settings whole. A quality of 5, for example, fails the range 1 to 4 and changes
    // nothing.
    if (!read_token_fields(call.session, kMarblingTokenFields, &t, false) ||
        !token_fields_in_range(kMarblingTokenFields, &t))
        return false;
    // The direction is brought down to 0 or 1 here, so a stored 7 becomes 1.
    marbling_settings = {.spacing = t.spacing,
                         .offset = t.offset,
                         .horizontal = uint8_t(t.horizontal != 0 ? 1 : 0),
                         .pull = t.pull,
                         .waviness = t.waviness,
                         .wavelength = t.wavelength,
                         .phase = t.phase,
                         .quality = t.quality};
    return true;
}

// The values read into t are dropped; the read is made for its last argument, which print and
// execute pass as false.
bool describe_marbling(const script_call& call) {
    marbling_token t{};
    return read_token_fields(call.session, kMarblingTokenFields, &t, true);
}

const script_command kMarblingCommand{.number = kMarblingOpcode,
                                      .flags = opcode_needs_document,
                                      .names = {"apply_marbling", nullptr},
                                      .layout = {token_exactly, token_fields_payload(kMarblingTokenFields)},
                                      .compile = compile_marbling,
                                      .print = print_marbling,
                                      .execute = execute_marbling,
                                      .describe = describe_marbling};

// The type is one of five warps, named from its own item of the parameter names on; the two reals are
// offered from 1.0 up.
constexpr int16_t kQuickWarpTypeName = 601, kQuickWarpPowerName = 606, kQuickWarpAngleName = 607;
// The offsets are those of the settings record itself, so no separate token struct is needed and
// storing is a plain copy. The five types take name items 601 to 605, which is why the power's
// name starts at 606; a sixth type would run into it.
constexpr effect_field kQuickWarpFields[] = {
    token_field("type", field_kind::short_value, field_storage::i16,
                offsetof(quick_warp_settings_record, type), 0, 4, "%d", kQuickWarpTypeName,
                [](int16_t name, int32_t at) { describe_choice_param(name, at, 5); }),
    token_field("power", field_kind::fixed_value, field_storage::f64,
                offsetof(quick_warp_settings_record, power), 0.0039, 20.0, "%10.5f", kQuickWarpPowerName,
                describe_fixed_range<kMarblingOne, 0, 3>),
    token_field("angle_factor", field_kind::fixed_value, field_storage::f64,
                offsetof(quick_warp_settings_record, angle_factor), 0.0039, 20.0, "%10.5f",
                kQuickWarpAngleName, describe_fixed_range<kMarblingOne, 0, 3>),
};
// The record passes through the general field token code as untyped memory, so the build stops if
// it outgrows that code's limit.
static_assert(sizeof(quick_warp_settings_record) <= kMostFieldRecord);

// The cast holds only because kQuickWarpFields describes this very record.
bool store_quick_warp(const void* values, const script_call&) {
    quick_warp_settings = *static_cast<const quick_warp_settings_record*>(values);
    return true;
}

// Must stay above kQuickWarpCommand, which is built from it: globals set up at run time in one
// source file are initialised in the order of their definitions.
const field_token_row kQuickWarpRow{{kQuickWarpOpcode, "quick_warp", kQuickWarpFields, true},
                                    store_quick_warp};

// As the marbling line, the line's values are held to their ranges and what follows them is not read.
bool compile_quick_warp(const script_call& call) {
    // Parsing into a scratch record keeps compiling from touching quick_warp_settings, which only
    // a played token may change.
    quick_warp_settings_record scratch{};
    if (!parse_token_fields(call.cursor(), kQuickWarpFields, &scratch, true)) return false;
    if (call.session != nullptr) write_token_fields(call.session, kQuickWarpRow.form, &scratch);
    return true;
}

script_command quick_warp_record() {
    script_command command = field_token_command(kQuickWarpRow, opcode_needs_document);
    command.compile = compile_quick_warp;
    return command;
}
const script_command kQuickWarpCommand = quick_warp_record();

} // namespace

// The last argument is this function itself, so a command copied from this one must name its own
// function there.
bool apply_marbling_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kMarblingCommand, mode, session, token, context, alias, apply_marbling_command);
}

bool quick_warp_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kQuickWarpCommand, mode, session, token, context, alias, quick_warp_command);
}
