#include "Brushes/clone_script_commands.h"

#include <cstdio>

#include "Brushes/brush_choice_commands.h"
#include "Brushes/clone_points.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kCloneTypeMenu = 526;
constexpr int32_t kShortValueLength = kScriptTokenHeaderSize + 2;
constexpr int32_t kPointLength = kScriptTokenHeaderSize + 4;
constexpr int32_t kMoveLength = kScriptTokenHeaderSize + 4 + 2 * kExtendedRealSize;
constexpr double kMoveLimit = 64000.0;

// Parameter names of string list 24.
constexpr int16_t kParamX = 152, kParamY = 153;
constexpr int16_t kParamIsSource = 421, kParamIndex = 422, kParamDx = 423, kParamDy = 424;

struct value_command {
    const char* name;
    uint16_t slot;
    int16_t param; // 0: described as a choice of the clone type menu
    void (*play)(int16_t value);
};

// The four value-slot commands differ only in their name, slot, description and setting.
bool value_slot_command(const value_command& cmd, script_command_handler self, int16_t mode,
                        script_session* session, script_token* token, void* context) {
    switch (mode) {
    case script_mode_register:
        register_script_name(cmd.name, self);
        register_script_value(int16_t(cmd.slot), self, false);
        return true;
    case script_mode_compile:
        return context != nullptr && compile_short_value(session, static_cast<char**>(context), cmd.slot);
    default:
        break;
    }
    if (!token || !session || token->opcode != opcode_short_value || token->length != kShortValueLength)
        return false;
    const int32_t position = session_get_position(session);
    int16_t value = 0;
    if (session_get_bytes(session, &value, 2, script_data_short) != session_read_ok) return false;
    if (mode == script_mode_describe) {
        if (cmd.param == 0)
            describe_menu_param(kCloneTypeMenu, position, 0);
        else
            describe_short_param(cmd.param, position);
    } else if (mode == script_mode_print) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d\n", cmd.name, value);
        print_script_line(line);
    } else if (mode == script_mode_execute) {
        cmd.play(value);
    }
    return true;
}

const value_command kCloneType{"clone_type", 78, 0, [](int16_t v) { set_clone_type(v, 0, 1); }};
const value_command kObey{"obey_source_selection", 79, 411,
                          [](int16_t v) { set_obey_source_selection(v != 0 ? 1 : 0); }};
const value_command kCopy{"copy_source_selection", 80, 412,
                          [](int16_t v) { set_copy_source_selection(v != 0 ? 1 : 0); }};
const value_command kTiling{"4_pt_tiling", 81, 413, [](int16_t v) { set_4_point_tiling(v != 0 ? 1 : 0); }};

void put_point(script_session* session, uint16_t opcode, int16_t x, int16_t y) {
    const script_token header{opcode, 0, kPointLength};
    const int16_t xy[2] = {x, y};
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(session, xy, 4, script_data_short);
}

// clone_click, clone_src_add and clone_dest_add: "X" and "Y", 16-bit and unlimited.
bool point_command(const char* name, uint16_t opcode, script_command_handler self,
                   void (*play)(int16_t, int16_t), int16_t mode, script_session* session, script_token* token,
                   void* context) {
    switch (mode) {
    case script_mode_register:
        register_script_name(name, self);
        // A clone point is placed in a document: without one the line is not played.
        register_script_opcode(int16_t(opcode), self, opcode_needs_document);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int16_t x = 0, y = 0;
        if (!cursor || !parse_short_arg(cursor, "X", &x, 1, 0) || !parse_short_arg(cursor, "Y", &y, 1, 0) ||
            !expect_end_of_line(cursor))
            return false;
        put_point(session, opcode, x, y);
        return true;
    }
    default:
        break;
    }
    if (!token || !session || token->length != kPointLength) return false;
    const int32_t position = session_get_position(session);
    int16_t xy[2] = {};
    if (session_get_bytes(session, xy, 4, script_data_short) != session_read_ok) return false;
    if (mode == script_mode_describe) {
        describe_short_param(kParamX, position);
        describe_short_param(kParamY, position + 2);
    } else if (mode == script_mode_print) {
        char line[64];
        std::snprintf(line, sizeof line, "%s X %d Y %d\n", name, xy[0], xy[1]);
        print_script_line(line);
    } else if (mode == script_mode_execute) {
        play(xy[0], xy[1]);
    }
    return true;
}

} // namespace

bool clone_type_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    return value_slot_command(kCloneType, clone_type_command, mode, session, token, context);
}

bool obey_source_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t) {
    return value_slot_command(kObey, obey_source_selection_command, mode, session, token, context);
}

bool copy_source_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t) {
    return value_slot_command(kCopy, copy_source_selection_command, mode, session, token, context);
}

bool four_point_tiling_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t) {
    return value_slot_command(kTiling, four_point_tiling_command, mode, session, token, context);
}

bool clone_click_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    return point_command(
        "clone_click", opcode_clone_click, clone_click_command,
        [](int16_t x, int16_t y) { play_clone_source_point(x, y, true); }, mode, session, token, context);
}

bool clone_src_add_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t) {
    return point_command(
        "clone_src_add", opcode_clone_src_add, clone_src_add_command,
        [](int16_t x, int16_t y) { play_clone_source_point(x, y, false); }, mode, session, token, context);
}

bool clone_dest_add_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t) {
    return point_command("clone_dest_add", opcode_clone_dest_add, clone_dest_add_command,
                         play_clone_destination_point, mode, session, token, context);
}

bool clone_move_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("clone_move", clone_move_command);
        register_script_opcode(int16_t(opcode_clone_move), clone_move_command, opcode_needs_document);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int16_t which[2] = {};
        double dx = 0, dy = 0;
        if (!cursor || !parse_short_arg(cursor, "is_source", &which[0], 0, 1) ||
            !parse_short_arg(cursor, "index", &which[1], 0, 3) ||
            !parse_double_arg(cursor, "dx", &dx, -kMoveLimit, kMoveLimit) ||
            !parse_double_arg(cursor, "dy", &dy, -kMoveLimit, kMoveLimit) || !expect_end_of_line(cursor))
            return false;
        const script_token header{opcode_clone_move, 0, kMoveLength};
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, which, 4, script_data_short);
        session_put_bytes(session, &dx, 8, script_data_extended);
        session_put_bytes(session, &dy, 8, script_data_extended);
        return true;
    }
    default:
        break;
    }
    if (!token || !session || token->length != kMoveLength) return false;
    const int32_t position = session_get_position(session);
    int16_t which[2] = {};
    double dx = 0, dy = 0;
    if (session_get_bytes(session, which, 4, script_data_short) != session_read_ok ||
        session_get_bytes(session, &dx, 8, script_data_extended) != session_read_ok ||
        session_get_bytes(session, &dy, 8, script_data_extended) != session_read_ok)
        return false;
    if (mode == script_mode_describe) {
        describe_short_range_param(kParamIsSource, position, 0, 1);
        describe_short_range_param(kParamIndex, position + 2, 0, 3);
        describe_double_range_param(kParamDx, position + 4, -kMoveLimit, kMoveLimit);
        describe_double_range_param(kParamDy, position + 4 + kExtendedRealSize, -kMoveLimit, kMoveLimit);
    } else if (mode == script_mode_print) {
        char line[128];
        std::snprintf(line, sizeof line, "clone_move is_source %d index %d dx %f dy %f\n", which[0], which[1],
                      dx, dy);
        print_script_line(line);
    } else if (mode == script_mode_execute) {
        // A damaged token may name a pair that does not exist.
        return play_clone_move(which[0], which[1], dx, dy);
    }
    return true;
}
