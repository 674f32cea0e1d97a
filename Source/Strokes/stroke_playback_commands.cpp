/*
 * Carries the stroke commands through the stages of a script: a line of text is compiled to a
 * token, and a token can be printed, described or executed. The three mode commands have no
 * arguments and only set flags in stroke_driver, of which start_brush_stroke reads
 * playback_running on the next press. The positioned command holds a point and a centring flag;
 * compiling and recording both write it through put_positioned, and the other stages read the
 * fields back in the same order. The exported handlers hand their descriptor to
 * run_script_command.
 */
#include "Strokes/stroke_playback_commands.h"

#include <cstdio>

#include "Base/menu_state.h"
#include "Brushes/engine_handoff.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_target.h"

namespace {

// The whole token in bytes: the header, two 32-bit coordinates and a 16-bit flag. It has to change
// together with put_positioned and the functions that read the fields.
constexpr int32_t kPositionedPlaybackLength = 18;
constexpr uint16_t kNeedsDocument = opcode_needs_document;
constexpr int16_t kParamX = 188;
constexpr int16_t kParamY = 189;
constexpr int16_t kParamCentred = 190;

// With a session the token goes into that session; with null it goes to the recorder. Both
// branches must write the same fields with the same types and in the same order, because the
// readers know only one layout.
void put_positioned(script_session* session, int32_t x, int32_t y, int16_t flag) {
    const script_token header{opcode_stroke_playback_at, 0, kPositionedPlaybackLength};
    const int32_t position[2] = {x, y};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, position, sizeof position, script_data_fixed);
        session_put_bytes(session, &flag, sizeof flag, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(position, sizeof position, script_data_fixed);
        record_token(&flag, sizeof flag, script_data_short);
    }
}

// The three commands without arguments: what playing them does to the flags.
bool execute_mode_token(const script_call& call) {
    (*static_cast<void (*const*)()>(call.command.data))();
    update_last_effect_items();
    return true;
}

} // namespace

void record_positioned_playback(const FixedPoint& p, bool centred) {
    put_positioned(nullptr, p.h, p.v, centred ? 1 : 0);
}

namespace {

// Nothing is written until the whole line has parsed, so a bad line leaves no partial token. The
// arguments "x 10.5 y 20 centered" give 0xA8000, 0x140000 and 1.
bool compile_positioned_playback_line(const script_call& call) {
    char** cursor = call.cursor();
    Fixed x = 0, y = 0;
    if (!parse_fixed_arg(cursor, "x", &x, 1.0, 0.0) || !parse_fixed_arg(cursor, "y", &y, 1.0, 0.0))
        return false;
    const int16_t centred = accept_keyword(cursor, "centered") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    put_positioned(call.session, x, y, centred);
    return true;
}

bool read_positioned(const script_call& call, int32_t position[2], int16_t* flag) {
    script_session* session = call.session;
    return session != nullptr &&
           session_get_bytes(session, position, 2 * sizeof(int32_t), script_data_fixed) == session_read_ok &&
           session_get_bytes(session, flag, sizeof *flag, script_data_short) == session_read_ok;
}

bool print_positioned_playback_token(const script_call& call) {
    int32_t position[2] = {};
    int16_t flag = 0;
    if (!read_positioned(call, position, &flag)) return false;
    // A coordinate takes at most 12 characters (-32768.00000), so the line fits. Five decimals
    // keep neighbouring 16.16 values, about 0.000015 apart, distinct in the text.
    char line[96];
    std::snprintf(line, sizeof line,
                  flag ? "stroke_playback x %10.5f y %10.5f centered\n"
                       : "stroke_playback x %10.5f y %10.5f\n",
                  position[0] / 65536.0, position[1] / 65536.0);
    print_script_line(line);
    return true;
}

bool execute_positioned_playback_token(const script_call& call) {
    int32_t position[2] = {};
    int16_t flag = 0;
    if (!read_positioned(call, position, &flag)) return false;
    BrushSavePnt mapped{};
    mapped.x = position[0];
    mapped.y = position[1];
    const playback_node* node = call.node();
    // The mapping comes before the recording, so a script being recorded gets the point actually
    // used, not the one stored in this token.
    if (node != nullptr && node->map_to_selection) map_playback_point(node, &mapped);
    FixedPoint p{mapped.x, mapped.y};
    record_positioned_playback(p, flag != 0);
    hand_variant_to_engine();
    set_pen_type();
    play_kept_stroke_at(&p, flag != 0, true, 1, 0);
    return true;
}

// The session position is taken before each read, because reading moves it on to the next field;
// the other way round, a parameter would be described at the place of its successor.
bool describe_positioned_playback_token(const script_call& call) {
    script_session* session = call.session;
    if (session == nullptr) return false;
    int32_t position[2] = {};
    int16_t flag = 0;
    describe_long_pair_param(kParamX, session_get_position(session), 1, 0);
    if (session_get_bytes(session, &position[0], 4, script_data_fixed) != session_read_ok) return false;
    describe_long_pair_param(kParamY, session_get_position(session), 1, 0);
    if (session_get_bytes(session, &position[1], 4, script_data_fixed) != session_read_ok) return false;
    describe_short_param(kParamCentred, session_get_position(session));
    return session_get_bytes(session, &flag, 2, script_data_short) == session_read_ok;
}

// Recording also switches playback off, since start_brush_stroke would otherwise replay the kept
// stroke on the next press instead of tracking a new one.
constexpr void (*kStartRecording)() = [] {
    stroke_driver.record_next_stroke = 1;
    stroke_driver.playback_running = 0;
};
constexpr void (*kStartPlayback)() = [] { stroke_driver.playback_running = 1; };
constexpr void (*kStopPlayback)() = [] { stroke_driver.playback_running = 0; };

// run is a reference so that &run is the address of a constant at namespace scope, which lives as
// long as the descriptor; execute_mode_token reads the function pointer through it. Taken by
// value, it would be the address of a parameter that is gone after the call.
constexpr script_command mode_command(uint16_t opcode, const char* name, void (*const& run)()) {
    return script_command{.number = int16_t(opcode),
                          .flags = kNeedsDocument,
                          .names = {name},
                          .layout = {token_exactly, 0},
                          .compile = compile_opcode_at_line_end,
                          .print = print_name_alone,
                          .execute = execute_mode_token,
                          .data = &run};
}

constexpr script_command kPositionedPlayback{
    .number = int16_t(opcode_stroke_playback_at),
    .flags = kNeedsDocument,
    .names = {"stroke_playback"},
    .layout = {token_exactly, kPositionedPlaybackLength - kScriptTokenHeaderSize},
    .compile = compile_positioned_playback_line,
    .print = print_positioned_playback_token,
    .execute = execute_positioned_playback_token,
    .describe = describe_positioned_playback_token};
constexpr script_command kStrokeRecord = mode_command(opcode_stroke_record, "stroke_record", kStartRecording);
// This shares its script word with kPositionedPlayback; the opcode and the argument length, zero
// here, tell the two tokens apart.
constexpr script_command kStrokePlayback =
    mode_command(opcode_stroke_playback, "stroke_playback", kStartPlayback);
constexpr script_command kStrokeStopPlayback =
    mode_command(opcode_stroke_stop_playback, "stroke_stop_playback", kStopPlayback);

} // namespace

bool positioned_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias) {
    return run_script_command(kPositionedPlayback, mode, session, token, context, alias,
                              positioned_playback_command);
}

bool stroke_record_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kStrokeRecord, mode, session, token, context, alias, stroke_record_command);
}

bool stroke_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kStrokePlayback, mode, session, token, context, alias, stroke_playback_command);
}

bool stroke_stop_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias) {
    return run_script_command(kStrokeStopPlayback, mode, session, token, context, alias,
                              stroke_stop_playback_command);
}
