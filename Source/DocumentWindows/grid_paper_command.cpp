/*
 * Implements the two-line grid paper script command: text is compiled to a token, and tokens are
 * printed back as text, executed or checked. All directions share one value layout of floats,
 * colours and shorts, written to and read from the session in that order. Execution stores the
 * values in this file's settings and leaves the overlay's g_grid alone. The entry function hands
 * each mode to the common command runner with the table that ties these handlers together.
 */
#include "DocumentWindows/grid_paper_command.h"

#include <cstdio>

#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"

grid_settings grid_paper_settings{0.0f, 0.0f, 12.0f, 12.0f, 1.0f, 0x008080ff, 0x00ffffff, 1, 1, 1, 1, 0, 0};

namespace {

// Header and values together: the values take 5 * 4 + 2 * 4 + 5 * 2 = 38 bytes. A change to the
// arrays below must change this too, since the layout demands exactly this length.
constexpr int32_t kTokenLength = 46;

struct grid_paper_values {
    float floats[5]; // offset h, offset v, spacing h, spacing v, thickness
    uint32_t colors[2];
    int16_t shorts[5]; // kind, units h, units v, units of thickness, transparent
};

// Packs three parts of 0 to 255 as 0x00RRGGBB: red 128, green 128, blue 255 give 0x008080FF. The
// result is written only when all three parse.
bool compile_colour(char** cursor, uint32_t* out) {
    int16_t r = 0, g = 0, b = 0;
    if (!parse_short_arg(cursor, "red", &r, 0, 255) || !parse_short_arg(cursor, "green", &g, 0, 255) ||
        !parse_short_arg(cursor, "blue", &b, 0, 255))
        return false;
    *out = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    return true;
}

// Parses both lines completely before putting anything into the session, so a mistake in the
// second line leaves no partial token behind. The keywords must come in exactly this order.
bool compile_grid_paper_line(const script_call& call) {
    char** cursor = call.cursor();
    script_session* session = call.session;
    grid_paper_values v{};
    // Offsets take any value (a minimum above the maximum sets no range).
    if (!parse_short_arg(cursor, "kind", &v.shorts[0], 0, 10) || !expect_keyword(cursor, "offset") ||
        !parse_float_arg(cursor, "x", &v.floats[0], 1.0f, 0.0f) ||
        !parse_float_arg(cursor, "y", &v.floats[1], 1.0f, 0.0f) || !expect_keyword(cursor, "spacing") ||
        !parse_float_arg(cursor, "x", &v.floats[2], 0.0f, 100000.0f) ||
        !parse_float_arg(cursor, "y", &v.floats[3], 0.0f, 100000.0f) ||
        !parse_float_arg(cursor, "thickness", &v.floats[4], 0.0f, 10000.0f) ||
        !expect_keyword(cursor, "units") || !parse_short_arg(cursor, "x", &v.shorts[1], 0, 10) ||
        !parse_short_arg(cursor, "y", &v.shorts[2], 0, 10) ||
        !parse_short_arg(cursor, "thickness", &v.shorts[3], 0, 10))
        return false;
    // The word is optional and must be the last on the first line; without it the flag is 0.
    v.shorts[4] = accept_keyword(cursor, "transparent") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    char line[kCompileLineSize];
    if (!expect_command_line(cursor, line, "grid_paper2") || !expect_keyword(cursor, "color") ||
        !compile_colour(cursor, &v.colors[0]) || !expect_keyword(cursor, "background_color") ||
        !compile_colour(cursor, &v.colors[1]) || !expect_end_of_line(cursor))
        return false;
    script_token header{kGridPaperOpcode, 0, kTokenLength};
    // The order floats, colours, shorts is what read_values expects; changing one side alone would
    // misread every later value.
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(session, v.floats, sizeof v.floats, script_data_float);
    session_put_bytes(session, v.colors, sizeof v.colors, script_data_long);
    session_put_bytes(session, v.shorts, sizeof v.shorts, script_data_short);
    return true;
}

// Fails at the first short read, when the values may be partly filled; callers must not use them
// then.
bool read_values(const script_call& call, grid_paper_values* v) {
    script_session* session = call.session;
    if (!session) return false;
    return session_get_bytes(session, v->floats, sizeof v->floats, script_data_float) == session_read_ok &&
           session_get_bytes(session, v->colors, sizeof v->colors, script_data_long) == session_read_ok &&
           session_get_bytes(session, v->shorts, sizeof v->shorts, script_data_short) == session_read_ok;
}

bool print_grid_paper_token(const script_call& call) {
    grid_paper_values v{};
    if (!read_values(call, &v)) return false;
    char line[400];
    // The keywords follow the order the compiler reads, so the printed lines can be compiled
    // again. Fractions are rounded to three places: 12.3456 comes back as 12.346.
    const char* format =
        v.shorts[4]
            ? "grid_paper kind %d offset x %8.3f y %8.3f spacing x %8.3f y %8.3f thickness %8.3f units x "
              "%d y %d thickness %d transparent\n"
            : "grid_paper kind %d offset x %8.3f y %8.3f spacing x %8.3f y %8.3f thickness %8.3f units x "
              "%d y %d thickness %d\n";
    std::snprintf(line, sizeof line, format, v.shorts[0], v.floats[0], v.floats[1], v.floats[2], v.floats[3],
                  v.floats[4], v.shorts[1], v.shorts[2], v.shorts[3]);
    print_script_line(line);
    std::snprintf(line, sizeof line,
                  "grid_paper2 color red %d green %d blue %d background_color red %d green %d blue %d\n",
                  int(v.colors[0] >> 16 & 0xFF), int(v.colors[0] >> 8 & 0xFF), int(v.colors[0] & 0xFF),
                  int(v.colors[1] >> 16 & 0xFF), int(v.colors[1] >> 8 & 0xFF), int(v.colors[1] & 0xFF));
    print_script_line(line);
    return true;
}

bool execute_grid_paper_token(const script_call& call) {
    grid_paper_values v{};
    // Reading into a local first means a failed read leaves the settings untouched.
    if (!read_values(call, &v)) return false;
    grid_settings& g = grid_paper_settings;
    g.offset_h = v.floats[0];
    g.offset_v = v.floats[1];
    g.spacing_h = v.floats[2];
    g.spacing_v = v.floats[3];
    g.thickness = v.floats[4];
    g.color = v.colors[0];
    g.background_color = v.colors[1];
    g.kind = v.shorts[0];
    g.units_h = v.shorts[1];
    g.units_v = v.shorts[2];
    g.units_thickness = v.shorts[3];
    g.transparent = uint8_t(v.shorts[4] != 0);
    return true;
}

// Adds no text of its own; it reads the values past and succeeds only if all of them are there.
bool describe_grid_paper_token(const script_call& call) {
    grid_paper_values v{};
    return read_values(call, &v);
}

constexpr script_command kGridPaper{.number = kGridPaperOpcode,
                                    .flags = opcode_needs_document,
                                    .names = {"grid_paper"},
                                    .layout = {token_exactly, kTokenLength - kScriptTokenHeaderSize},
                                    .compile = compile_grid_paper_line,
                                    .print = print_grid_paper_token,
                                    .execute = execute_grid_paper_token,
                                    .describe = describe_grid_paper_token};

} // namespace

bool grid_paper_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kGridPaper, mode, session, token, context, alias, grid_paper_command);
}
