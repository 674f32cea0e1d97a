/*
 * Gives each command the steps to turn a script line into a token, print the token back as text
 * and play it into a global settings record. Dye concentration, posterize and zoom blur are driven
 * by field tables, and a small store function copies the finished record. Maze has its own steps
 * because two colours follow its table fields; its print, execute and describe steps share one
 * reader, which must take the bytes in the order compile wrote them. Negative carries no values.
 * The handler table near the end is what the registry receives.
 */
#include "Effects/settings_only_commands.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "Effects/field_token_commands.h"
#include "Effects/zoom_blur.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

dye_concentration_settings g_dye_concentration;
posterize_settings g_posterize;
maze_settings g_maze;

namespace {

// The 0 to 8 range goes to the description only; the table entries that use this leave the script
// value unbounded.
void describe_density(int16_t name_item, int32_t position) {
    describe_real_range_param(name_item, position, 0.0, 8.0, 0, 0, 0);
}

// The 2 to 128 here belongs to the description; compile goes by the table's wider range, 1 to 255.
void describe_levels(int16_t name_item, int32_t position) {
    describe_short_range_param(name_item, position, 2, 128);
}

constexpr effect_field kDyeFields[] = {
    token_field("maximum", field_kind::extended_value, field_storage::f64,
                offsetof(dye_concentration_settings, maximum), kNoScriptLow, kNoScriptHigh, "%8.5f", 32,
                describe_density),
    token_field("minimum", field_kind::extended_value, field_storage::f64,
                offsetof(dye_concentration_settings, minimum), kNoScriptLow, kNoScriptHigh, "%8.5f", 33,
                describe_density),
    token_field("using", field_kind::menu, field_storage::i16,
                offsetof(dye_concentration_settings, using_choice), 1, 8, "%d", 122),
};
constexpr effect_field kPosterizeFields[] = {
    token_field("levels", field_kind::short_value, field_storage::i16, offsetof(posterize_settings, levels),
                1, 255, "%d", 232, describe_levels),
};

// The store functions get a bare pointer to a record that shared code filled, so a settings struct
// that outgrows kMostFieldRecord stops the build here.
static_assert(sizeof(dye_concentration_settings) <= kMostFieldRecord &&
              sizeof(posterize_settings) <= kMostFieldRecord);

// The cast is unchecked: values must point at a whole dye_concentration_settings, which holds
// because kDyeRow pairs this function with a table whose offsets come from that struct.
bool store_dye(const void* values, const script_call&) {
    g_dye_concentration = *static_cast<const dye_concentration_settings*>(values);
    return true;
}

bool store_posterize(const void* values, const script_call&) {
    g_posterize = *static_cast<const posterize_settings*>(values);
    return true;
}

// Compile holds each value to its range, as these lines were always read.
const field_token_row kDyeRow{{17, "adjust_dye_concentration", kDyeFields, true}, store_dye};
// With the table's 1 to 255, a line asking for 300 levels compiles to 255 and one asking for 0
// compiles to 1.
const field_token_row kPosterizeRow{{23, "posterize", kPosterizeFields, true}, store_posterize};

// The token has no payload, so playing it succeeds without storing anything.
bool execute_negative(const script_call&) {
    return true;
}

// "maze patterned 1 patnum 2 show_solution 0 seed 7 thickness 3 red1 .. blue1 .. red2 .. blue2 ..": the
// fields of the table, then the two colours, each part a byte held to 0..255; the token is the fields
// and the colours as 32-bit 0x00RRGGBB.
constexpr effect_field kMazeFields[] = {
    token_field("patterned", field_kind::short_value, field_storage::i16, offsetof(maze_settings, patterned),
                0, 1, "%d", 387, [](int16_t name, int32_t at) { describe_short_param(name, at); }),
    token_field("patnum", field_kind::short_value, field_storage::i16, offsetof(maze_settings, patnum), 0, 3,
                "%d", 388),
    token_field("show_solution", field_kind::short_value, field_storage::i16,
                offsetof(maze_settings, show_solution), 0, 1, "%d", 389,
                [](int16_t name, int32_t at) { describe_short_param(name, at); }),
    token_field("seed", field_kind::long_value, field_storage::i32, offsetof(maze_settings, seed),
                kNoScriptLow, kNoScriptHigh, "%d", 390,
                [](int16_t name, int32_t at) { describe_long_pair_param2(name, at, 1, 0); }),
    token_field("thickness", field_kind::short_value, field_storage::i16, offsetof(maze_settings, thickness),
                kNoScriptLow, kNoScriptHigh, "%d", 391,
                [](int16_t name, int32_t at) { describe_short_range_param(name, at, 1, 0); }),
};
constexpr uint16_t kMazeOpcode = 260;
// Indexed by colour in token order: the first names colour1, the second colour2.
constexpr int16_t kMazeColourNames[2] = {427, 178};

// The whole line is parsed, up to its end, before the first byte goes to the session, so a line
// that fails adds no partial token.
bool compile_maze(const script_call& call) {
    char** cursor = call.cursor();
    maze_settings m{};
    if (!parse_token_fields(cursor, kMazeFields, &m, true) ||
        !parse_numbered_colour(cursor, '1', &m.colour1) || !parse_numbered_colour(cursor, '2', &m.colour2) ||
        !expect_end_of_line(cursor))
        return false;
    // The payload is four 16-bit fields and one 32-bit seed, 12 bytes, plus 8 for the two colours:
    // 20, the exact size the maze entry in kSettingsCommands demands. A new field must change
    // both.
    const script_token header{kMazeOpcode, 0, kScriptTokenHeaderSize + token_fields_payload(kMazeFields) + 8};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kMazeFields, &m);
    const uint32_t colours[2] = {m.colour1, m.colour2};
    session_put_bytes(call.session, colours, sizeof colours, script_data_long);
    return true;
}

// Reads in the order compile_maze wrote: table fields, then colour1, then colour2. On false, m may
// be partly filled, so callers must drop it.
bool read_maze(const script_call& call, maze_settings* m, bool describe) {
    if (!read_token_fields(call.session, kMazeFields, m, describe)) return false;
    for (int i = 0; i < 2; ++i) {
        // The position is taken before the read moves past the colour, so the description points
        // at the colour's own bytes.
        if (describe) describe_color_param(kMazeColourNames[i], session_get_position(call.session));
        if (session_get_bytes(call.session, i ? &m->colour2 : &m->colour1, 4, script_data_long) !=
            session_read_ok)
            return false;
    }
    return true;
}

bool print_maze(const script_call& call) {
    maze_settings m{};
    if (!read_maze(call, &m, false)) return false;
    const std::string line = "maze" + token_fields_text(kMazeFields, &m) +
                             numbered_colour_text('1', m.colour1) + numbered_colour_text('2', m.colour2) +
                             "\n";
    print_script_line(line.c_str());
    return true;
}

// The values read are dropped; the descriptions are made along the way because the last argument
// is true.
bool describe_maze(const script_call& call) {
    maze_settings m{};
    return read_maze(call, &m, true);
}

// The flags store as whether they are set; a pattern or colour no compile writes is refused.
bool execute_maze(const script_call& call) {
    maze_settings m{};
    // One comparison covers both colours: a bit above the low 24 in either survives the OR, so
    // 0x01000000 with 0x0000FF gives 0x010000FF and is refused.
    if (!read_maze(call, &m, false) || m.patnum < 0 || m.patnum > 3 || (m.colour1 | m.colour2) > 0xFFFFFF)
        return false;
    m.patterned = m.patterned != 0;
    m.show_solution = m.show_solution != 0;
    // Reached only after the read and the checks succeed, so a refused token leaves the earlier
    // settings whole.
    g_maze = m;
    return true;
}

const script_command kSettingsCommands[] = {
    field_token_command(kDyeRow, opcode_needs_document),
    field_token_command(kPosterizeRow, opcode_needs_document),
    field_token_command(zoom_blur_row, opcode_needs_document),
    {.number = 24,
     .flags = opcode_needs_document,
     .names = {"negative"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_negative},
    {.number = int16_t(kMazeOpcode),
     .flags = opcode_needs_document,
     .names = {"maze"},
     .layout = {token_exactly, 20},
     .compile = compile_maze,
     .print = print_maze,
     .execute = execute_maze,
     .describe = describe_maze},
};

} // namespace

std::span<const script_command_handler> settings_only_script_handlers() {
    return script_command_handlers<kSettingsCommands>::list();
}
