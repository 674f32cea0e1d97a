/*
 * Turns three text commands into script tokens and back, and on playback copies a token's values
 * into a global settings record. The spot colour and selected-colour commands have hand-written
 * steps, because part of their data is spelled or ordered in a way a field table alone does not
 * cover; the overlay command runs from its table. In the hand-written pairs the byte order is
 * fixed twice, in the compile function and in the reader that print, execute and describe share,
 * so the two must change together. Those execute steps read into a local record and assign the
 * global after the whole token has been read.
 */
#include "Effects/colour_setting_commands.h"

#include <cstddef>
#include <string>

#include "Effects/field_token_commands.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"

// Execution replaces these as whole records, so a token that fails part way through its read
// leaves the earlier values in place.
spot_color_settings g_spot_color;
color_overlay_settings g_color_overlay;
adjust_selected_colors_settings g_adjust_selected_colors;

namespace {

// ---- "spot_color": six reals, then the two colours as numbered parts.

constexpr uint16_t kSpotColorOpcode = 306;
// Indexed like the colours in the token: 481 describes colour1 and 482 colour2.
constexpr int16_t kSpotColourNames[2] = {481, 482};

// The range is a template argument because a field row holds a plain function taking just a name
// and a position. describe_float<0, 100, 3> is such a function, with 0 to 100 and the display
// value 3 built in.
template <int Low, int High, int16_t Display> void describe_float(int16_t name, int32_t at) {
    describe_fixed_range_param(name, at, float(Low), float(High), 0, Display);
}

// The spot rows share a low bound of 0, 32-bit storage and one format, which prints 0.5 as "
// 0.50000". The high bound is given twice in a row, here for the script and again inside the
// describer, so change both.
constexpr effect_field spot_real(const char* keyword, std::size_t offset, double high, int16_t name,
                                 field_describer describe) {
    return token_field(keyword, field_kind::float_value, field_storage::f32, offset, 0, high, "%8.5f", name,
                       describe);
}

// Row order is the order in the token as well as on the line. Moving a row changes how existing
// tokens are read.
constexpr effect_field kSpotFields[] = {
    spot_real("edge", offsetof(spot_color_settings, edge), 100, 461, describe_float<0, 100, 3>),
    spot_real("threshold", offsetof(spot_color_settings, threshold), 3, 463, describe_float<0, 3, 0>),
    spot_real("dist_weighting", offsetof(spot_color_settings, dist_weighting), 1, 469,
              describe_float<0, 1, 0>),
    spot_real("hue_weighting", offsetof(spot_color_settings, hue_weighting), 1, 468, describe_float<0, 1, 0>),
    spot_real("sat_weighting", offsetof(spot_color_settings, sat_weighting), 1, 470, describe_float<0, 1, 0>),
    spot_real("lum_weighting", offsetof(spot_color_settings, lum_weighting), 1, 471, describe_float<0, 1, 0>),
};
// Six 4-byte reals and two 4-byte colours make 32 bytes. The command demands exactly this payload,
// so a new field must be counted here too.
constexpr int32_t kSpotPayload = 6 * 4 + 2 * 4;

// The whole line is parsed before anything is written, so a bad line leaves no partial token in
// the session.
bool compile_spot(const script_call& call) {
    char** cursor = call.cursor();
    spot_color_settings s{};
    // The calls follow the order of the words: the table's fields, colour 1, colour 2, then the
    // end of the line. The first failure stops the chain.
    if (!parse_token_fields(cursor, kSpotFields, &s, true) ||
        !parse_numbered_colour(cursor, '1', &s.colour1) || !parse_numbered_colour(cursor, '2', &s.colour2) ||
        !expect_end_of_line(cursor))
        return false;
    // The length counts the header as well as the 32 payload bytes, and the three writes below
    // must add up to it.
    const script_token header{kSpotColorOpcode, 0, kScriptTokenHeaderSize + kSpotPayload};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kSpotFields, &s);
    // Gathered into an array so that both colours go out as one 8-byte run; read_spot takes them
    // back as two reads of 4.
    const uint32_t colours[2] = {s.colour1, s.colour2};
    session_put_bytes(call.session, colours, sizeof colours, script_data_long);
    return true;
}

// One walk serves print, execute and describe, which keeps their idea of the layout the same. On
// failure the record may be partly filled, so callers pass a local one and drop it.
bool read_spot(const script_call& call, spot_color_settings* s, bool describe) {
    if (call.session == nullptr || !read_token_fields(call.session, kSpotFields, s, describe)) return false;
    for (int i = 0; i < 2; ++i) {
        // The position is taken before the read, so that it is the place of this colour and not of
        // what follows it.
        if (describe) describe_color_param(kSpotColourNames[i], session_get_position(call.session));
        if (session_get_bytes(call.session, i ? &s->colour2 : &s->colour1, 4, script_data_long) !=
            session_read_ok)
            return false;
    }
    return true;
}

// Writes the parts in the order compile_spot parses them, so the printed line has the shape of a
// source line.
bool print_spot(const script_call& call) {
    spot_color_settings s{};
    if (!read_spot(call, &s, false)) return false;
    const std::string line = "spot_color" + token_fields_text(kSpotFields, &s) +
                             numbered_colour_text('1', s.colour1) + numbered_colour_text('2', s.colour2) +
                             "\n";
    print_script_line(line.c_str());
    return true;
}

bool execute_spot(const script_call& call) {
    spot_color_settings s{};
    if (!read_spot(call, &s, false)) return false;
    g_spot_color = s;
    return true;
}

// The record is thrown away; the describe calls made during the walk are the result.
bool describe_spot(const script_call& call) {
    spot_color_settings s{};
    return read_spot(call, &s, true);
}

// ---- "color_overlay": a field table alone.

constexpr effect_field kOverlayFields[] = {
    token_field("opacity", field_kind::extended_value, field_storage::f64,
                offsetof(color_overlay_settings, opacity), 0, 1, "%8.5f", 62,
                [](int16_t name, int32_t at) { describe_real_range_param(name, at, 0, 1, 0, 0, 0); }),
    token_field("using", field_kind::menu, field_storage::i16, offsetof(color_overlay_settings, using_choice),
                1, 5, "%d", 121, [](int16_t menu, int32_t at) { describe_menu_param(menu, at, 0); }),
    token_field("model", field_kind::short_value, field_storage::i16, offsetof(color_overlay_settings, model),
                0, 1, "%d", 63, [](int16_t name, int32_t at) { describe_choice_param(name, at, 2); }),
};
// Stops the build if the overlay record outgrows what the shared field-token code allows for.
static_assert(sizeof(color_overlay_settings) <= kMostFieldRecord);

// The cast relies on kOverlayRow pairing this function with kOverlayFields, whose offsets are
// taken from color_overlay_settings. A row for another struct needs its own store function.
bool store_overlay(const void* values, const script_call&) {
    g_color_overlay = *static_cast<const color_overlay_settings*>(values);
    return true;
}

// Compile holds each value to its range.
const field_token_row kOverlayRow{{18, "color_overlay", kOverlayFields, true}, store_overlay};

// ---- "adjust_selected_colors": "using" comes first on the line and last in the token.

constexpr uint16_t kAdjustSelectedOpcode = 111;
// The same menu number as the overlay's "using" row.
constexpr int16_t kUsingMenu = 121;

// Bounds and step are 16.16 numbers: -0x8000 is -0.5, 0x8000 is 0.5 and a step of 256 is 1/256.
// They are separate from the script bounds in the same row.
template <int32_t Low, int32_t High, int32_t Step> void describe_fixed(int16_t name, int32_t at) {
    describe_long_range_param(name, at, Low, High, Step, 0);
}

// These values are doubles in the record but 4-byte fixed numbers in the token, so a round trip
// can lose a little: 0.2 becomes about 13107/65536, which still prints as 0.200.
constexpr effect_field adjust_real(const char* keyword, std::size_t offset, double low, double high,
                                   int16_t name, field_describer describe) {
    return token_field(keyword, field_kind::fixed_value, field_storage::f64, offset, low, high, "%5.3f", name,
                       describe);
}

// Holds the part of the token that line and token have in the same order. "using" is left out
// because its place differs between them, and is handled by hand.
constexpr effect_field kAdjustFields[] = {
    adjust_real("h", offsetof(adjust_selected_colors_settings, h), -0.5, 0.5, 222,
                describe_fixed<-0x8000, 0x8000, 256>),
    adjust_real("s", offsetof(adjust_selected_colors_settings, s), -1.4, 1.4, 223,
                describe_fixed<-90832, 90832, 1310>),
    adjust_real("v", offsetof(adjust_selected_colors_settings, v), -1.4, 1.4, 224,
                describe_fixed<-90832, 90832, 1310>),
    adjust_real("hf", offsetof(adjust_selected_colors_settings, hf), 0, 2, 214,
                describe_fixed<0, 0x10000, 256>),
    adjust_real("he", offsetof(adjust_selected_colors_settings, he), 0, 1, 215,
                describe_fixed<0, 0x10000, 256>),
    adjust_real("sf", offsetof(adjust_selected_colors_settings, sf), 0, 2, 216,
                describe_fixed<0, 0x10000, 256>),
    adjust_real("se", offsetof(adjust_selected_colors_settings, se), 0, 1, 217,
                describe_fixed<0, 0x10000, 256>),
    adjust_real("vf", offsetof(adjust_selected_colors_settings, vf), 0, 2, 218,
                describe_fixed<0, 0x10000, 256>),
    adjust_real("ve", offsetof(adjust_selected_colors_settings, ve), 0, 1, 219,
                describe_fixed<0, 0x10000, 256>),
    {.kind = field_kind::colour,
     .storage = field_storage::u32,
     .offset = offsetof(adjust_selected_colors_settings, colour),
     .script_low = 0,
     .script_high = 0xFFFFFF,
     .name_item = 220},
};
// Nine fixed numbers, one colour and the 2-byte "using" value: 36 + 4 + 2 = 42 bytes.
constexpr int32_t kAdjustPayload = 9 * 4 + 4 + 2;

bool compile_adjust(const script_call& call) {
    char** cursor = call.cursor();
    adjust_selected_colors_settings a{};
    // "using" is read ahead of the table here and accepts 0 to 255.
    if (!parse_short_arg(cursor, "using", &a.using_choice, 0, 255) ||
        !parse_token_fields(cursor, kAdjustFields, &a, true) || !expect_end_of_line(cursor))
        return false;
    const script_token header{kAdjustSelectedOpcode, 0, kScriptTokenHeaderSize + kAdjustPayload};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kAdjustFields, &a);
    // Written after the table, which puts it last in the token, where read_adjust looks for it.
    session_put_bytes(call.session, &a.using_choice, 2, script_data_short);
    return true;
}

// Follows token order, so "using" is read after the table although it leads the line.
bool read_adjust(const script_call& call, adjust_selected_colors_settings* a, bool describe) {
    if (call.session == nullptr || !read_token_fields(call.session, kAdjustFields, a, describe)) return false;
    if (describe) describe_menu_param(kUsingMenu, session_get_position(call.session), 0);
    return session_get_bytes(call.session, &a->using_choice, 2, script_data_short) == session_read_ok;
}

bool print_adjust(const script_call& call) {
    adjust_selected_colors_settings a{};
    if (!read_adjust(call, &a, false)) return false;
    // Moves "using" back to the front: a value of 3 gives a line that starts
    // "adjust_selected_colors using 3", as compile_adjust expects.
    const std::string line = "adjust_selected_colors using " + std::to_string(a.using_choice) +
                             token_fields_text(kAdjustFields, &a) + "\n";
    print_script_line(line.c_str());
    return true;
}

bool execute_adjust(const script_call& call) {
    adjust_selected_colors_settings a{};
    if (!read_adjust(call, &a, false)) return false;
    g_adjust_selected_colors = a;
    return true;
}

bool describe_adjust(const script_call& call) {
    adjust_selected_colors_settings a{};
    return read_adjust(call, &a, true);
}

// The payload constants of the two hand-written commands are used with token_exactly, so they must
// match what the compile functions write.
const script_command kColourSettingCommands[] = {
    {.number = int16_t(kSpotColorOpcode),
     .flags = opcode_needs_document,
     .names = {"spot_color"},
     .layout = {token_exactly, kSpotPayload},
     .compile = compile_spot,
     .print = print_spot,
     .execute = execute_spot,
     .describe = describe_spot},
    field_token_command(kOverlayRow, opcode_needs_document),
    {.number = int16_t(kAdjustSelectedOpcode),
     .flags = opcode_needs_document,
     .names = {"adjust_selected_colors"},
     .layout = {token_exactly, kAdjustPayload},
     .compile = compile_adjust,
     .print = print_adjust,
     .execute = execute_adjust,
     .describe = describe_adjust},
};

} // namespace

// The table is passed as a template argument, so it needs static storage and cannot become a local
// of this function.
std::span<const script_command_handler> colour_setting_script_handlers() {
    return script_command_handlers<kColourSettingCommands>::list();
}
