/*
 * Writes, compiles, prints, plays and describes the colour token: a header, whose extra bit 0
 * chooses primary or secondary, and one four-byte colour. run_script_command receives the
 * procedures in the kColor table. Playing first reads a whole run of like tokens, then stores the
 * last colour in paint_colors and the brush state, records it and lets it take effect. A reader
 * has to consume exactly the four bytes after the header, or the next token would be read from the
 * wrong place.
 */
#include "Color/color_command_writer.h"

#include <cstdio>

#include "Base/suite_changes.h"
#include "Base/user_abort.h"
#include "Color/apply_current_color.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Network/network_script_streams.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {
constexpr uint16_t kColorOpcode = 7;
constexpr int16_t kColorParamName = 65;
// The length counts the header too; the layout in kColor subtracts it again to leave the four
// colour bytes.
constexpr int32_t kColorTokenLength = kScriptTokenHeaderSize + 4;

script_token color_token(int16_t which) {
    return script_token{kColorOpcode, uint16_t(which ? 1 : 0), kColorTokenLength};
}

// The networked session's colours take effect as they come: its stream cannot be looked ahead in.
bool network_stream(const script_session* session) {
    return session->kind == session_kind_network || session == network_script_state.incoming;
}

void apply_color(uint16_t extra, uint32_t color) {
    // Only the low three bytes count: 0xFF102030 is stored, sent to the brush and recorded as
    // 0x102030.
    color &= 0xFFFFFF;
    if (extra & 1) {
        paint_colors.primary = color;
        paint_colors.primary_hsl = rgb_to_hsl(color);
        set_brush_state_cur_color(color);
    } else {
        paint_colors.secondary = color;
        paint_colors.secondary_hsl = rgb_to_hsl(color);
        set_brush_state_bkg_color(color);
    }
    record_color_to_all(int16_t(extra & 1), color);
    apply_current_color(0);
}

// Reads the played colour and those of the colour tokens of the same kind that follow it; false when the
// stream fails or the user stops a long run.
bool last_color_of_run(script_session* session, uint16_t extra, uint32_t* color) {
    // Each round overwrites the colour, so the last one stays. For primary red, primary blue and
    // then a secondary token it returns blue and leaves the secondary token to be read next.
    for (;;) {
        if (session_get_bytes(session, color, 4, script_data_long) != session_read_ok) return false;
        if (network_stream(session)) return true;
        // Noted before looking ahead, because the header read moves the session on; the return at
        // the end of the loop goes back here, so an unlike token is still played.
        const int32_t position = session_get_position(session);
        script_token next{};
        const int16_t read = session_get_bytes(session, &next, kScriptTokenHeaderSize, script_data_token);
        // A matching header stays consumed, since the next round starts straight at its four
        // colour bytes.
        if (read == session_read_ok && next.opcode == kColorOpcode && (next.extra & 1) == (extra & 1) &&
            next.length == kColorTokenLength) {
            if (check_user_abort()) return false;
            continue;
        }
        // A bad header fails the command and no colour is applied; another failed read only goes
        // back to the noted place and keeps the colour just read.
        if (read == session_read_bad_header) return false;
        return session_set_position(session, position);
    }
}
} // namespace

void record_color_command(script_session* session, int16_t which, uint32_t color) {
    if (!session) return;
    const script_token token = color_token(which);
    // Header and colour go out as two writes, each with its own data kind, the way
    // last_color_of_run reads them.
    session_put_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(session, &color, 4, script_data_long);
    report_suite_changes(which == 1 ? kSuitePrimaryColourRecorded : kSuiteSecondaryColourRecorded);
}

void record_color_to_all(int16_t which, uint32_t color) {
    const script_token token = color_token(which);
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    record_token(&color, 4, script_data_long);
    report_suite_changes(which == 1 ? kSuitePrimaryColourRecorded : kSuiteSecondaryColourRecorded);
}

namespace {

bool compile_color_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t red = 0, green = 0, blue = 0;
    if (!parse_short_arg(cursor, "red", &red, 0, 255) || !parse_short_arg(cursor, "green", &green, 0, 255) ||
        !parse_short_arg(cursor, "blue", &blue, 0, 255) || !expect_end_of_line(cursor))
        return false;
    // Reached only once the whole line has parsed, so a faulty line writes no token. Red 255,
    // green 128, blue 0 is packed as 0xFF8000.
    record_color_command(call.session, call.alias ? 1 : 0,
                         uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue));
    return true;
}

bool read_color(const script_call& call, uint32_t* color) {
    return call.session && session_get_bytes(call.session, color, 4, script_data_long) == session_read_ok;
}

bool print_color_token(const script_call& call) {
    uint32_t color = 0;
    if (!read_color(call, &color)) return false;
    char line[80];
    std::snprintf(line, sizeof line, "%s red %u green %u blue %u\n",
                  (call.token->extra & 1) ? "color" : "background_color", unsigned((color >> 16) & 0xFF),
                  unsigned((color >> 8) & 0xFF), unsigned(color & 0xFF));
    print_script_line(line);
    return true;
}

bool execute_color_token(const script_call& call) {
    uint32_t color = 0;
    if (!call.session || !last_color_of_run(call.session, call.token->extra, &color)) return false;
    apply_color(call.token->extra, color);
    return true;
}

bool describe_color_token(const script_call& call) {
    if (!call.session) return false;
    // The position is taken before read_color moves past the colour bytes; the value read is
    // dropped and only success is returned.
    describe_color_param(kColorParamName, session_get_position(call.session));
    uint32_t color = 0;
    return read_color(call, &color);
}

constexpr script_command kColor{.number = kColorOpcode,
                                .names = {"color", "background_color"},
                                .alias_name = 0,
                                .layout = {token_exactly, kColorTokenLength - kScriptTokenHeaderSize},
                                .compile = compile_color_line,
                                .print = print_color_token,
                                .execute = execute_color_token,
                                .describe = describe_color_token};

} // namespace

bool color_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kColor, mode, session, token, context, alias, color_command);
}
