/*
 * Gives two script commands, apply_screen and pop_art, the same four operations: compile turns a
 * text line into a token, and print, execute and describe work from a token read back. Each
 * command has one reader shared by those last three, so the order in which compile writes the
 * fields must match that reader exactly. Field tables supply the text names, limits and storage
 * offsets, while colours are handled apart as four-byte values. Executing only stores the settings
 * in a global record, and only after the whole token has been read and checked. The table at the
 * end ties the operations to their opcodes and token sizes.
 */
#include "Effects/screen_commands.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "Effects/field_token_commands.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

// Execute replaces these records whole, so a refused token leaves the previous settings as they
// were.
apply_screen_settings g_apply_screen;
pop_art_settings g_pop_art;

namespace {

// The description needs the position where the colour starts, so it is taken before the read moves
// the session on.
bool read_colour(const script_call& call, uint32_t* colour, int16_t name, bool describe) {
    if (describe) describe_color_param(name, session_get_position(call.session));
    return session_get_bytes(call.session, colour, 4, script_data_long) == session_read_ok;
}

// The list's order is the order in the token, four bytes for each colour.
void put_colours(script_session* session, std::initializer_list<uint32_t> colours) {
    for (uint32_t c : colours)
        session_put_bytes(session, &c, 4, script_data_long);
}

// The range of 0 to 2 is what is described to the user. The field table below has its own limits,
// so compile does not hold thresholds to this range.
void describe_threshold(int16_t name, int32_t at) {
    describe_real_range_param(name, at, 0.0, 2.0, 0, 0, 0);
}

// "apply_screen using u threshold1 t threshold2 t red1 .. blue3 ..": the token holds the colours first,
// then the thresholds, then the source.
constexpr uint16_t kApplyScreenOpcode = 15;
constexpr effect_field kScreenUsing[] = {token_field("using", field_kind::menu, field_storage::i16,
                                                     offsetof(apply_screen_settings, using_choice), 1, 7,
                                                     "%d", 123)};
// The entries are parsed, written and read in table order, so swapping them would change both the
// text and the token.
constexpr effect_field kScreenThresholds[] = {
    token_field("threshold1", field_kind::extended_value, field_storage::f64,
                offsetof(apply_screen_settings, threshold1), kNoScriptLow, kNoScriptHigh, "%8.5f", 34,
                describe_threshold),
    token_field("threshold2", field_kind::extended_value, field_storage::f64,
                offsetof(apply_screen_settings, threshold2), kNoScriptLow, kNoScriptHigh, "%8.5f", 35,
                describe_threshold),
};
constexpr int16_t kScreenColourNames[3] = {1, 2, 3};

// Text order is source, thresholds, colours, but the token is written as colours, thresholds,
// source. Nothing is written until the whole line has parsed, so a bad line leaves no partial
// token.
bool compile_apply_screen(const script_call& call) {
    char** cursor = call.cursor();
    apply_screen_settings s{};
    if (!parse_token_fields(cursor, kScreenUsing, &s, true) ||
        !parse_token_fields(cursor, kScreenThresholds, &s, true) ||
        !parse_numbered_colour(cursor, '1', &s.colour1) || !parse_numbered_colour(cursor, '2', &s.colour2) ||
        !parse_numbered_colour(cursor, '3', &s.colour3) || !expect_end_of_line(cursor))
        return false;
    // The length counts the 8-byte header and 38 bytes of data: 12 for three colours, 24 for two
    // thresholds and 2 for the source. The command table states the 38 alone, so the two must
    // change together.
    const script_token header{kApplyScreenOpcode, 0, 46};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_colours(call.session, {s.colour1, s.colour2, s.colour3});
    put_token_fields(call.session, kScreenThresholds, &s);
    put_token_fields(call.session, kScreenUsing, &s);
    return true;
}

// The && chain runs left to right and stops at the first failed read, which keeps the reads in
// token order. With describe set, the same walk also describes the parameters.
bool read_apply_screen(const script_call& call, apply_screen_settings* s, bool describe) {
    return read_colour(call, &s->colour1, kScreenColourNames[0], describe) &&
           read_colour(call, &s->colour2, kScreenColourNames[1], describe) &&
           read_colour(call, &s->colour3, kScreenColourNames[2], describe) &&
           read_token_fields(call.session, kScreenThresholds, s, describe) &&
           read_token_fields(call.session, kScreenUsing, s, describe);
}

bool print_apply_screen(const script_call& call) {
    apply_screen_settings s{};
    if (!read_apply_screen(call, &s, false)) return false;
    // The line is put together in text order, not token order, so that compile can parse it again.
    // Values are printed without a range check.
    const std::string line = "apply_screen" + token_fields_text(kScreenUsing, &s) +
                             token_fields_text(kScreenThresholds, &s) + numbered_colour_text('1', s.colour1) +
                             numbered_colour_text('2', s.colour2) + numbered_colour_text('3', s.colour3) +
                             "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_apply_screen(const script_call& call) {
    // The values are read only to move through the token; the record is then dropped.
    apply_screen_settings s{};
    return read_apply_screen(call, &s, true);
}

// A source or colour no compile writes, or a threshold that is not a number, stores nothing.
bool execute_apply_screen(const script_call& call) {
    apply_screen_settings s{};
    // Joining the colours with OR tests all three at once: a bit above the low 24 in one of them,
    // as in 0x01000000, pushes the result over 0xFFFFFF.
    if (!read_apply_screen(call, &s, false) || !token_fields_in_range(kScreenUsing, &s) ||
        !token_fields_in_range(kScreenThresholds, &s) || (s.colour1 | s.colour2 | s.colour3) > 0xFFFFFF)
        return false;
    g_apply_screen = s;
    return true;
}

// "pop_art using u scale s red1 .. blue1 .. red2 .. blue2 .. inverted i contrast c": text and token in
// one order.
constexpr uint16_t kPopArtOpcode = 275;
void describe_scale(int16_t name, int32_t at) {
    describe_long_range_param(name, at, 0, 2, 0, 0);
}
void describe_contrast(int16_t name, int32_t at) {
    describe_real_range_param(name, at, 0.0, 4.0, 0, 0, 0);
}
// The fields are split into a head and a tail because the two colours stand between them, in the
// text as in the token.
constexpr effect_field kPopArtHead[] = {
    token_field("using", field_kind::menu, field_storage::i16, offsetof(pop_art_settings, using_choice), 1, 7,
                "%d", 525),
    token_field("scale", field_kind::fixed_value, field_storage::i32, offsetof(pop_art_settings, scale), 0.25,
                2.0, "%4.1f", 231, describe_scale),
};
constexpr effect_field kPopArtTail[] = {
    token_field("inverted", field_kind::short_value, field_storage::i16, offsetof(pop_art_settings, inverted),
                0, 1, "%d", 319),
    token_field("contrast", field_kind::extended_value, field_storage::f64,
                offsetof(pop_art_settings, contrast), 0, 4, "%8.5f", 182, describe_contrast),
};
constexpr int16_t kPopArtColourNames[2] = {410, 178};

bool compile_pop_art(const script_call& call) {
    char** cursor = call.cursor();
    pop_art_settings s{};
    if (!parse_token_fields(cursor, kPopArtHead, &s, true) ||
        !parse_numbered_colour(cursor, '1', &s.colour1) || !parse_numbered_colour(cursor, '2', &s.colour2) ||
        !parse_token_fields(cursor, kPopArtTail, &s, true) || !expect_end_of_line(cursor))
        return false;
    // 36 is the 8-byte header and 28 bytes of data: source 2, scale 4, colours 8, inverted 2 and
    // contrast 12.
    const script_token header{kPopArtOpcode, 0, 36};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kPopArtHead, &s);
    put_colours(call.session, {s.colour1, s.colour2});
    put_token_fields(call.session, kPopArtTail, &s);
    return true;
}

// Must follow the writes in compile step by step, since the token carries no field names to find a
// value by.
bool read_pop_art(const script_call& call, pop_art_settings* s, bool describe) {
    return read_token_fields(call.session, kPopArtHead, s, describe) &&
           read_colour(call, &s->colour1, kPopArtColourNames[0], describe) &&
           read_colour(call, &s->colour2, kPopArtColourNames[1], describe) &&
           read_token_fields(call.session, kPopArtTail, s, describe);
}

bool print_pop_art(const script_call& call) {
    pop_art_settings s{};
    if (!read_pop_art(call, &s, false)) return false;
    const std::string line = "pop_art" + token_fields_text(kPopArtHead, &s) +
                             numbered_colour_text('1', s.colour1) + numbered_colour_text('2', s.colour2) +
                             token_fields_text(kPopArtTail, &s) + "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_pop_art(const script_call& call) {
    pop_art_settings s{};
    return read_pop_art(call, &s, true);
}

// Inverted stores as whether it is set; a source, scale, colour or contrast no compile writes stores
// nothing.
bool execute_pop_art(const script_call& call) {
    pop_art_settings s{};
    // The tail is not put through the table's range check, because an inverted value outside 0 and
    // 1 is accepted and reduced below. The contrast is therefore tested by hand, with isfinite
    // needed because a NaN is neither below 0 nor above 4.
    if (!read_pop_art(call, &s, false) || !token_fields_in_range(kPopArtHead, &s) ||
        !std::isfinite(s.contrast) || s.contrast < 0 || s.contrast > 4 || (s.colour1 | s.colour2) > 0xFFFFFF)
        return false;
    // A stored 5 or -1 becomes 1, so readers of the settings see just 0 or 1.
    s.inverted = s.inverted != 0;
    g_pop_art = s;
    return true;
}

// The layout sizes leave out the token header: 38 and 28 here against the 46 and 36 that compile
// writes. A new field changes both numbers for its command.
const script_command kScreenCommands[] = {
    {.number = int16_t(kApplyScreenOpcode),
     .flags = opcode_needs_document,
     .names = {"apply_screen"},
     .layout = {token_exactly, 38},
     .compile = compile_apply_screen,
     .print = print_apply_screen,
     .execute = execute_apply_screen,
     .describe = describe_apply_screen},
    {.number = int16_t(kPopArtOpcode),
     .flags = opcode_needs_document,
     .names = {"pop_art"},
     .layout = {token_exactly, 28},
     .compile = compile_pop_art,
     .print = print_pop_art,
     .execute = execute_pop_art,
     .describe = describe_pop_art},
};

} // namespace

// The command table is a template argument, so the handlers are bound to it at compile time and
// nothing has to be registered first.
std::span<const script_command_handler> screen_script_handlers() {
    return script_command_handlers<kScreenCommands>::list();
}
