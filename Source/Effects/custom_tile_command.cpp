/*
 * Compiles, prints, plays and describes the custom tile command by way of an intermediate record
 * that mirrors the token. Reading and writing use one field table, while the text line is handled
 * in two slices of it with the colour parsed or printed between them. Playback checks the values
 * again, converts the whole numbers to 16.16 and then replaces the global settings in one
 * assignment. A single entry point hands its calls to the shared command runner together with the
 * command's table of functions.
 */
#include "Effects/custom_tile_command.h"

#include <cstddef>
#include <span>
#include <string>

#include "Effects/field_token_commands.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

// Assigned as a whole by execute_custom_tile, after its checks have passed, so a refused token
// leaves the earlier settings alone.
custom_tile_settings_record custom_tile_settings;

namespace {

constexpr uint16_t kCustomTileOpcode = 276;
// 1.0 in 16.16; 180 * kTileOne, the top of the angle's described range, is 11796480.
constexpr int32_t kTileOne = 0x10000;

// The token's fields: the sizes and counts are whole numbers here, 16.16 in the settings.
struct custom_tile_token {
    int16_t using_source = 0;
    uint32_t colour = 0;
    int16_t use_grout = 0, blur_radius = 0, blur_passes = 0, thickness = 0, brick_width = 0, brick_height = 0;
    // Already 16.16 in the token, so playback copies these two without a shift.
    int32_t angle = 0, scale = 0;
    int16_t threshold = 0;
};

constexpr int16_t kTileLineSourceMenu = 527;

// For the plain whole-number rows. It passes no describer of its own, unlike the angle and scale
// rows, which need their range given in 16.16.
constexpr effect_field tile_short_row(const char* keyword, std::size_t offset, int16_t low, int16_t high,
                                      int16_t name) {
    return token_field(keyword, field_kind::short_value, field_storage::i16, offset, low, high, "%d", name);
}

// In token order; the line writes the colour as "red1 r green1 g blue1 b" after the source.
constexpr effect_field kCustomTileFields[] = {
    token_field("using", field_kind::menu, field_storage::i16, offsetof(custom_tile_token, using_source), 1,
                42, "%d", kTileLineSourceMenu),
    token_field(nullptr, field_kind::colour, field_storage::u32, offsetof(custom_tile_token, colour),
                kNoScriptLow, kNoScriptHigh, "%d", 414),
    tile_short_row("use_grout", offsetof(custom_tile_token, use_grout), 0, 1, 415),
    tile_short_row("blur_radius", offsetof(custom_tile_token, blur_radius), 1, 20, 416),
    tile_short_row("blur_passes", offsetof(custom_tile_token, blur_passes), 0, 5, 417),
    tile_short_row("thickness", offsetof(custom_tile_token, thickness), 1, 20, 418),
    tile_short_row("brick_width", offsetof(custom_tile_token, brick_width), 2, 100, 419),
    tile_short_row("brick_height", offsetof(custom_tile_token, brick_height), 2, 100, 420),
    token_field("angle", field_kind::fixed_value, field_storage::i32, offsetof(custom_tile_token, angle), 0,
                180, "%4.1f", 55, describe_fixed_range<0, 180 * kTileOne, 1>),
    token_field("scale", field_kind::fixed_value, field_storage::i32, offsetof(custom_tile_token, scale), 1,
                100, "%4.1f", 231, describe_fixed_range<kTileOne, 100 * kTileOne, 2>),
    tile_short_row("threshold", offsetof(custom_tile_token, threshold), 1, 255, 297),
};
// Two views of the same table that skip row 1, the colour, which has no keyword and is spelled as
// numbered parts. The first view is row 0 and the second starts at row 2, so a row added before
// the colour means changing these numbers.
constexpr std::span<const effect_field> kCustomTileSource{kCustomTileFields, 1},
    kCustomTileRest{kCustomTileFields + 2, std::size(kCustomTileFields) - 2};

// Every value is required and held to its range, the colour's parts to a byte each.
bool compile_custom_tile(const script_call& call) {
    char** cursor = call.cursor();
    custom_tile_token t{};
    // The two slices and the colour are parsed in line order into one record, and the first
    // failure ends the chain.
    if (!parse_token_fields(cursor, kCustomTileSource, &t, true) ||
        !parse_numbered_colour(cursor, '1', &t.colour) ||
        !parse_token_fields(cursor, kCustomTileRest, &t, true) || !expect_end_of_line(cursor))
        return false;
    // Without a session the line is just checked, and a good one still returns true. The token is
    // written from the full table, which puts the colour back between the source and the rest.
    if (call.session != nullptr)
        write_token_fields(call.session, token_form{kCustomTileOpcode, "custom_tile", kCustomTileFields}, &t);
    return true;
}

// Rebuilds the line from the same two slices that compile_custom_tile uses, so the colour lands in
// the same place.
bool print_custom_tile(const script_call& call) {
    custom_tile_token t{};
    if (!read_token_fields(call.session, kCustomTileFields, &t, false)) return false;
    const std::string line = "custom_tile" + token_fields_text(kCustomTileSource, &t) +
                             numbered_colour_text('1', t.colour) + token_fields_text(kCustomTileRest, &t) +
                             "\n";
    print_script_line(line.c_str());
    return true;
}

// A value or colour no compile writes stores nothing; the whole numbers are kept as 16.16.
bool execute_custom_tile(const script_call& call) {
    custom_tile_token t{};
    // The colour needs its own test because its row carries the no-limit markers instead of a
    // range. 0x01000000, for instance, is refused here.
    if (!read_token_fields(call.session, kCustomTileFields, &t, false) ||
        !token_fields_in_range(kCustomTileFields, &t) || t.colour > 0xFFFFFF)
        return false;
    // Each short is widened before its shift, so the result does not overflow: a brick width of
    // 100 becomes 6553600. The range check above also ensures that use_grout is 0 or 1 when it is
    // narrowed to a byte.
    custom_tile_settings = {.using_source = t.using_source,
                            .grout_colour = t.colour,
                            .use_grout = uint8_t(t.use_grout),
                            .blur_radius = int32_t(t.blur_radius) << 16,
                            .blur_passes = int32_t(t.blur_passes) << 16,
                            .thickness = int32_t(t.thickness) << 16,
                            .brick_width = int32_t(t.brick_width) << 16,
                            .brick_height = int32_t(t.brick_height) << 16,
                            .angle = t.angle,
                            .scale = t.scale,
                            .threshold = int32_t(t.threshold) << 16};
    return true;
}

// Reads into a record that is then dropped; the descriptions reported on the way are what the
// caller wants.
bool describe_custom_tile(const script_call& call) {
    custom_tile_token t{};
    return read_token_fields(call.session, kCustomTileFields, &t, true);
}

// The payload size is computed from the field table, so it follows when a row is added or removed.
const script_command kCustomTileCommand{.number = kCustomTileOpcode,
                                        .flags = opcode_needs_document,
                                        .names = {"custom_tile", nullptr},
                                        .layout = {token_exactly, token_fields_payload(kCustomTileFields)},
                                        .compile = compile_custom_tile,
                                        .print = print_custom_tile,
                                        .execute = execute_custom_tile,
                                        .describe = describe_custom_tile};

} // namespace

// Holds no logic of its own: the command table supplies the steps, and this function's own address
// goes along as the last argument.
bool custom_tile_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kCustomTileCommand, mode, session, token, context, alias, custom_tile_command);
}
