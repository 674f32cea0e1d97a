#include "Strokes/stroke_playback_commands.h"

#include <cstdio>

#include "AppShell/menu_choice.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_target.h"

namespace {

constexpr int32_t kPositionedPlaybackLength = 18;
constexpr uint16_t kNeedsDocument = opcode_needs_document;
constexpr int16_t kParamX = 188;
constexpr int16_t kParamY = 189;
constexpr int16_t kParamCentred = 190;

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

// The three commands without arguments: the name, the opcode and what playing them does to the flags.
bool mode_command(int16_t mode, script_session* session, script_token* token, void* context, const char* name,
                  uint16_t opcode, script_command_handler self, void (*run)()) {
    switch (mode) {
    case script_mode_register:
        register_script_name(name, self);
        register_script_opcode(static_cast<int16_t>(opcode), self, kNeedsDocument);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        if (cursor == nullptr || !expect_end_of_line(cursor)) return false;
        session_put_command(session, opcode);
        return true;
    }
    default:
        break;
    }
    if (token == nullptr || token->length != kScriptTokenHeaderSize) return false;
    if (mode == script_mode_print) {
        print_script_line(name);
        print_script_line("\n");
    } else if (mode == script_mode_execute) {
        run();
        update_last_effect_items();
    }
    return true;
}

} // namespace

void record_positioned_playback(const FixedPoint& p, bool centred) {
    put_positioned(nullptr, p.h, p.v, centred ? 1 : 0);
}

bool positioned_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("stroke_playback", positioned_playback_command);
        register_script_opcode(opcode_stroke_playback_at, positioned_playback_command, kNeedsDocument);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        Fixed x = 0, y = 0;
        if (cursor == nullptr || !parse_fixed_arg(cursor, "x", &x, 1.0, 0.0) ||
            !parse_fixed_arg(cursor, "y", &y, 1.0, 0.0))
            return false;
        const int16_t centred = accept_keyword(cursor, "centered") ? 1 : 0;
        if (!expect_end_of_line(cursor)) return false;
        put_positioned(session, x, y, centred);
        return true;
    }
    default:
        break;
    }
    if (token == nullptr || token->length != kPositionedPlaybackLength || session == nullptr) return false;
    int32_t position[2] = {};
    int16_t flag = 0;
    if (mode == script_mode_describe) {
        describe_long_pair_param(kParamX, session_get_position(session), 1, 0);
        if (session_get_bytes(session, &position[0], 4, script_data_fixed) != session_read_ok) return false;
        describe_long_pair_param(kParamY, session_get_position(session), 1, 0);
        if (session_get_bytes(session, &position[1], 4, script_data_fixed) != session_read_ok) return false;
        describe_short_param(kParamCentred, session_get_position(session));
        return session_get_bytes(session, &flag, 2, script_data_short) == session_read_ok;
    }
    if (session_get_bytes(session, position, sizeof position, script_data_fixed) != session_read_ok ||
        session_get_bytes(session, &flag, sizeof flag, script_data_short) != session_read_ok)
        return false;
    if (mode == script_mode_print) {
        char line[96];
        std::snprintf(line, sizeof line,
                      flag ? "stroke_playback x %10.5f y %10.5f centered\n"
                           : "stroke_playback x %10.5f y %10.5f\n",
                      position[0] / 65536.0, position[1] / 65536.0);
        print_script_line(line);
        return true;
    }
    if (mode != script_mode_execute) return true;
    BrushSavePnt mapped{};
    mapped.x = position[0];
    mapped.y = position[1];
    const auto* node = static_cast<const playback_node*>(context);
    if (node != nullptr && node->map_to_selection) map_playback_point(node, &mapped);
    FixedPoint p{mapped.x, mapped.y};
    record_positioned_playback(p, flag != 0);
    set_pen_type();
    play_kept_stroke_at(&p, flag != 0, true, 1, 0);
    return true;
}

bool stroke_record_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t) {
    return mode_command(mode, session, token, context, "stroke_record", opcode_stroke_record,
                        stroke_record_command, [] {
                            stroke_driver.record_next_stroke = 1;
                            stroke_driver.playback_running = 0;
                        });
}

bool stroke_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t) {
    return mode_command(mode, session, token, context, "stroke_playback", opcode_stroke_playback,
                        stroke_playback_command, [] { stroke_driver.playback_running = 1; });
}

bool stroke_stop_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t) {
    return mode_command(mode, session, token, context, "stroke_stop_playback", opcode_stroke_stop_playback,
                        stroke_stop_playback_command, [] { stroke_driver.playback_running = 0; });
}
