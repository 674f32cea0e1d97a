/*
 * Compiles, prints, plays and describes three script commands that scale, rotate and skew the
 * selected shapes. Each entry point at the end passes its constant table to run_script_command,
 * and that table names the four handlers working on one token. A token is a header followed by a
 * fixed payload, and compiling, reading and describing must all step through that payload in the
 * same order. Playing reads the values, maps the shapes and then records the same command again.
 */
#include "SelectionOps/shape_transform_commands.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Base/fixed_point.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "SelectionOps/shape_transforms.h"

namespace {

constexpr int16_t kAdjustShapeHandlesCommand = 203;
constexpr int16_t kRotateShapesCommand = 204;
constexpr int16_t kSkewShapesCommand = 205;
// Payload bytes without the header: 2 * 2 + 4 * 4 = 20 here and 6 * 4 = 24 below. The command
// tables pair these sizes with token_exactly, so a value added to a token has to change them as
// well.
constexpr int32_t kScalePayload = 20;  // two flags and four 16.16 values
constexpr int32_t kMatrixPayload = 24; // four matrix entries and the anchor

constexpr const char* kMatrixKeywords[4] = {"matrix_xx", "matrix_xy", "matrix_yx", "matrix_yy"};

// A real of the line as a 2.30 fraction: held to [-2, 2), which is all the word can say; not a number is
// refused.
bool parse_fraction_arg(char** cursor, const char* keyword, int32_t* out) {
    double value = 0.0;
    if (!parse_double_arg(cursor, keyword, &value, 1.0, 0.0)) return false;
    // Both comparisons of the clamp below are false for a NaN, so it would fall through to the
    // integer cast, which is undefined for it. An ordinary 0.5 becomes 536870912, while 2.0 is one
    // step too large and is held at INT32_MAX.
    if (std::isnan(value)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    // Held so that the held value prints as a text that compiles back to it.
    const double scaled = value * 1073741824.0 + 0.5;
    *out = scaled >= 2147483647.0 ? INT32_MAX : scaled <= -2147483647.0 ? -2147483647 : static_cast<int32_t>(scaled);
    return true;
}

// A real of the line as a 16.16 value, held to the 32-bit range; not a number is refused.
bool parse_fixed_real(char** cursor, const char* keyword, int32_t* out) {
    double value = 0.0;
    if (!parse_double_arg(cursor, keyword, &value, 1.0, 0.0)) return false;
    // Tested before the conversion, so that real_to_fixed is not handed a NaN and the line fails
    // with a recorded error instead.
    if (std::isnan(value)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    *out = real_to_fixed(value);
    return true;
}

// The length field counts the header as well as the payload, the same sum that put_token in
// shape_transforms.cpp makes for recorded tokens.
void put_header(script_session* session, int16_t opcode, int32_t payload) {
    const script_token header{static_cast<uint16_t>(opcode), 0, kScriptTokenHeaderSize + payload};
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
}

// Fails on a null session or a short read, and the callers then stop before anything is mapped,
// recorded or printed. The byte count is narrowed to 16 bits, so count must stay below 16384; the
// callers here ask for at most 6.
bool read_longs(const script_call& call, int32_t* values, int count) {
    return call.session != nullptr &&
           session_get_bytes(call.session, values, static_cast<uint16_t>(4 * count), script_data_long) ==
               session_read_ok;
}

// adjust_shape_handles: the two flags, then x_factor, y_factor, anchor_x, anchor_y.
struct scale_values {
    int16_t apply[2];
    int32_t v[4];
};

// Keywords are taken in the fixed order of the || chain, and the first one that fails ends the
// compile.
bool compile_adjust_shape_handles(const script_call& call) {
    char** cursor = call.cursor();
    scale_values s{};
    if (!parse_short_arg(cursor, "x_apply", &s.apply[0], 0, 1) || !parse_short_arg(cursor, "y_apply", &s.apply[1], 0, 1) ||
        !parse_fixed_real(cursor, "x_factor", &s.v[0]) || !parse_fixed_real(cursor, "y_factor", &s.v[1]) ||
        !parse_fixed_real(cursor, "anchor_x", &s.v[2]) || !parse_fixed_real(cursor, "anchor_y", &s.v[3]) ||
        !expect_end_of_line(cursor))
        return false;
    // Writing starts after the whole line has parsed, its end included, so a bad line leaves no
    // partial token in the session. Flags and values go out as separate writes because one is made
    // of shorts and the other of longs.
    put_header(call.session, kAdjustShapeHandlesCommand, kScalePayload);
    session_put_bytes(call.session, s.apply, sizeof s.apply, script_data_short);
    session_put_bytes(call.session, s.v, sizeof s.v, script_data_long);
    return true;
}

// Mirrors the write order of the compile step: 4 bytes of flags, then 16 bytes of longs. Swapping
// the two reads would take the flags for half of a factor.
bool read_scale(const script_call& call, scale_values* s) {
    return call.session != nullptr &&
           session_get_bytes(call.session, s->apply, sizeof s->apply, script_data_short) == session_read_ok &&
           read_longs(call, s->v, 4);
}

bool print_adjust_shape_handles(const script_call& call) {
    scale_values s{};
    if (!read_scale(call, &s)) return false;
    char line[256];
    // Dividing by 65536.0 undoes the 16.16 scaling, so a stored 98304 prints as 1.50000. The
    // widest value, -32768.00000, takes 12 characters, which keeps the whole line well inside the
    // buffer.
    std::snprintf(line, sizeof line,
                  "adjust_shape_handles x_apply %d y_apply %d x_factor %8.5f y_factor %8.5f anchor_x %8.5f "
                  "anchor_y %8.5f\n",
                  s.apply[0], s.apply[1], s.v[0] / 65536.0, s.v[1] / 65536.0, s.v[2] / 65536.0, s.v[3] / 65536.0);
    print_script_line(line);
    return true;
}

bool execute_adjust_shape_handles(const script_call& call) {
    scale_values s{};
    if (!read_scale(call, &s)) return false;
    // A played flag is on or off, as its text line gives it.
    const uint8_t x_on = s.apply[0] != 0 ? 1 : 0, y_on = s.apply[1] != 0 ? 1 : 0;
    scale_selected_shapes(x_on, y_on, s.v[0], s.v[1], s.v[2], s.v[3]);
    const FixedPoint anchor{s.v[2], s.v[3]};
    // Recorded from the values just played, with the flags already reduced: a token carrying a
    // flag of 7 is recorded with 1. The scaling reports no result, so the token is recorded even
    // when no shape was selected.
    record_adjust_shape_handles(x_on, y_on, s.v[0], s.v[1], &anchor);
    return true;
}

// Walks the payload one value at a time. The position is taken before each read so that it marks
// where the value starts, at 0, 2, 4, 8, 12 and 16 bytes into the payload; the value itself is
// read to move on and then dropped.
bool describe_adjust_shape_handles(const script_call& call) {
    int16_t flag = 0;
    for (int i = 0; i < 2; ++i) {
        describe_short_range_param(345, session_get_position(call.session), 0, 1);
        if (session_get_bytes(call.session, &flag, 2, script_data_short) != session_read_ok) return false;
    }
    int32_t value = 0;
    for (int16_t name : {345, 346, 347, 348}) {
        describe_long_pair_param(name, session_get_position(call.session), 1, 0);
        if (!read_longs(call, &value, 1)) return false;
    }
    return true;
}

// rotate_shapes and skew_shapes: four matrix entries (2.30 or 16.16), then the 16.16 anchor.
bool compile_matrix(const script_call& call, int16_t opcode, bool fractions) {
    char** cursor = call.cursor();
    int32_t v[6] = {};
    for (int i = 0; i < 4; ++i) {
        // Only the matrix entries depend on the command; the anchor is 16.16 in both. The text 0.5
        // is stored as 536870912 for a rotation and as 32768 for a skew.
        const bool ok = fractions ? parse_fraction_arg(cursor, kMatrixKeywords[i], &v[i])
                                  : parse_fixed_real(cursor, kMatrixKeywords[i], &v[i]);
        if (!ok) return false;
    }
    if (!parse_fixed_real(cursor, "anchor_x", &v[4]) || !parse_fixed_real(cursor, "anchor_y", &v[5]) ||
        !expect_end_of_line(cursor))
        return false;
    put_header(call.session, opcode, kMatrixPayload);
    session_put_bytes(call.session, v, sizeof v, script_data_long);
    return true;
}

// matrix_unit is the integer that stands for 1.0 in the matrix entries. It has to match the format
// chosen when compiling, or the printed line would describe another transform.
bool print_matrix(const script_call& call, const char* name, double matrix_unit) {
    int32_t v[6] = {};
    if (!read_longs(call, v, 6)) return false;
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s matrix_xx %8.5f matrix_xy %8.5f matrix_yx %8.5f matrix_yy %8.5f anchor_x %8.5f anchor_y %8.5f\n",
                  name, v[0] / matrix_unit, v[1] / matrix_unit, v[2] / matrix_unit, v[3] / matrix_unit, v[4] / 65536.0,
                  v[5] / 65536.0);
    print_script_line(line);
    return true;
}

// True selects 2.30 entries. That choice, the divisor in print_rotate_shapes and the frac_mul
// calls in map_shape_point belong together; the skew command uses false, 65536.0 and fixed_mul in
// the same three places.
bool compile_rotate_shapes(const script_call& call) {
    return compile_matrix(call, kRotateShapesCommand, true);
}
bool compile_skew_shapes(const script_call& call) {
    return compile_matrix(call, kSkewShapesCommand, false);
}
bool print_rotate_shapes(const script_call& call) {
    return print_matrix(call, "rotate_shapes", 1073741824.0);
}
bool print_skew_shapes(const script_call& call) {
    return print_matrix(call, "skew_shapes", 65536.0);
}

bool execute_rotate_shapes(const script_call& call) {
    int32_t v[6] = {};
    if (!read_longs(call, v, 6)) return false;
    rotate_selected_shapes(v[0], v[1], v[2], v[3], v[4], v[5]);
    const FixedPoint anchor{v[4], v[5]};
    // The recorder takes the first four longs of v as the matrix and gets the anchor separately,
    // so passing the six-element array is fine.
    record_rotate_shapes(v, &anchor);
    return true;
}

// The token holds no translation. A played skew therefore uses the anchor both as its origin and
// as the place where that origin ends up, which leaves the anchor where it is.
bool execute_skew_shapes(const script_call& call) {
    int32_t v[6] = {};
    if (!read_longs(call, v, 6)) return false;
    skew_selected_shapes(v[0], v[1], v[2], v[3], v[4], v[5]);
    const FixedPoint anchor{v[4], v[5]};
    record_skew_shapes(v, &anchor);
    return true;
}

bool describe_matrix(const script_call& call, bool fractions) {
    // The last two names are the ones the scale command gives its own anchor values.
    const int16_t names[6] = {345, 346, 347, 348, 347, 348};
    int32_t value = 0;
    for (int i = 0; i < 6; ++i) {
        const int32_t at = session_get_position(call.session);
        // Index 4 and up are the anchor, which stays 16.16 even when the matrix entries are
        // fractions.
        if (fractions && i < 4)
            describe_fraction_range_param(names[i], at, 1, 0);
        else
            describe_long_pair_param(names[i], at, 1, 0);
        if (!read_longs(call, &value, 1)) return false;
    }
    return true;
}

bool describe_rotate_shapes(const script_call& call) {
    return describe_matrix(call, true);
}
bool describe_skew_shapes(const script_call& call) {
    return describe_matrix(call, false);
}

// The number must equal kShapeScaleCommand in shape_transforms.cpp, because the recorded token
// takes its opcode from there. The name must equal the first word written by
// print_adjust_shape_handles, so that a printed line can be compiled again. The same two ties hold
// for the tables of rotation and skew.
constexpr script_command kAdjustShapeHandles{.number = kAdjustShapeHandlesCommand,
                                             .flags = opcode_needs_document,
                                             .names = {"adjust_shape_handles"},
                                             .layout = {token_exactly, kScalePayload},
                                             .compile = compile_adjust_shape_handles,
                                             .print = print_adjust_shape_handles,
                                             .execute = execute_adjust_shape_handles,
                                             .describe = describe_adjust_shape_handles};

constexpr script_command kRotateShapes{.number = kRotateShapesCommand,
                                       .flags = opcode_needs_document,
                                       .names = {"rotate_shapes"},
                                       .layout = {token_exactly, kMatrixPayload},
                                       .compile = compile_rotate_shapes,
                                       .print = print_rotate_shapes,
                                       .execute = execute_rotate_shapes,
                                       .describe = describe_rotate_shapes};

constexpr script_command kSkewShapes{.number = kSkewShapesCommand,
                                     .flags = opcode_needs_document,
                                     .names = {"skew_shapes"},
                                     .layout = {token_exactly, kMatrixPayload},
                                     .compile = compile_skew_shapes,
                                     .print = print_skew_shapes,
                                     .execute = execute_skew_shapes,
                                     .describe = describe_skew_shapes};

} // namespace

// Passes its own address along with its table, so each entry point must name itself in the last
// argument; a copied one that still named another would pair this table with the wrong function.
bool adjust_shape_handles_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias) {
    return run_script_command(kAdjustShapeHandles, mode, session, token, context, alias,
                              adjust_shape_handles_command);
}
bool rotate_shapes_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kRotateShapes, mode, session, token, context, alias, rotate_shapes_command);
}
bool skew_shapes_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kSkewShapes, mode, session, token, context, alias, skew_shapes_command);
}
