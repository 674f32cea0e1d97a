/*
 * Turns script lines of cloning into tokens, and tokens back into text, actions or parameter
 * descriptions. Each command is a constant record of functions for these jobs, and its entry point
 * passes the record to run_script_command. The three option commands and the clone type share one
 * set of functions, the three point commands another; the data pointer of the record leads to the
 * action that differs. The actions themselves are in clone_points.cpp, which also records tokens,
 * so the byte layout here and there must stay the same.
 */
#include "Brushes/clone_script_commands.h"

#include <cstdio>

#include "Brushes/brush_choice_commands.h"
#include "Brushes/clone_points.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kCloneTypeMenu = 526;
// Both lengths include the token header; the layouts in the command records subtract it again to
// get the payload.
constexpr int32_t kPointLength = kScriptTokenHeaderSize + 4;
constexpr int32_t kMoveLength = kScriptTokenHeaderSize + 4 + 2 * kExtendedRealSize;
// Bounds dx and dy both when a line is compiled and in the range shown by the description, so the
// two agree.
constexpr double kMoveLimit = 64000.0;

// Parameter names of string list 24.
constexpr int16_t kParamX = 152, kParamY = 153;
constexpr int16_t kParamIsSource = 421, kParamIndex = 422, kParamDx = 423, kParamDy = 424;

// What distinguishes one value command from another. play is a plain function pointer, so a lambda
// stored in it cannot capture anything.
struct value_command {
    int16_t param; // 0: described as a choice of the clone type menu
    void (*play)(int16_t value);
};

// The cast is unchecked: data must point to a value_command, which holds for records built by
// value_slot_command.
const value_command& value_of(const script_call& call) {
    return *static_cast<const value_command*>(call.command.data);
}

// The four value-slot commands differ only in their name, slot, description and setting; each mode reads
// the value.
bool read_clone_value(const script_call& call, int32_t* position, int16_t* value) {
    // The position is noted before the bytes are fetched, so that it names the value itself and a
    // description can refer to it. Without a session nothing is read and the mode fails.
    if (!call.session) return false;
    *position = session_get_position(call.session);
    return session_get_bytes(call.session, value, 2, script_data_short) == session_read_ok;
}

// Prints the command name and the number, for example "clone_type 3".
bool print_clone_value_token(const script_call& call) {
    int32_t position = 0;
    int16_t value = 0;
    if (!read_clone_value(call, &position, &value)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n", call.command.names[0], value);
    print_script_line(line);
    return true;
}

// The setter behind play also records the value, so a played command can be recorded again.
bool execute_clone_value_token(const script_call& call) {
    int32_t position = 0;
    int16_t value = 0;
    if (!read_clone_value(call, &position, &value)) return false;
    value_of(call).play(value);
    return true;
}

// The value goes unused here, but a token whose value cannot be read is not described.
bool describe_clone_value_token(const script_call& call) {
    int32_t position = 0;
    int16_t value = 0;
    if (!read_clone_value(call, &position, &value)) return false;
    if (value_of(call).param == 0)
        describe_menu_param(kCloneTypeMenu, position, 0);
    else
        describe_short_param(value_of(call).param, position);
    return true;
}

// Writes the same bytes as put_point_token in clone_points.cpp: the header, then X, then Y.
void put_point(script_session* session, uint16_t opcode, int16_t x, int16_t y) {
    const script_token header{opcode, 0, kPointLength};
    const int16_t xy[2] = {x, y};
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(session, xy, 4, script_data_short);
}

// clone_click, clone_src_add and clone_dest_add: "X" and "Y", 16-bit and unlimited.
// clone_click, clone_src_add and clone_dest_add: "X" and "Y", 16-bit and unlimited.
using point_play = void (*)(int16_t x, int16_t y);

// Nothing is written until the whole line has parsed, so a faulty line leaves no partial token
// behind.
bool compile_point_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t x = 0, y = 0;
    // The limits 1 and 0, with the lower above the upper, mean no limit; compare 0 and 1 for
    // is_source below, which is a real range.
    if (!parse_short_arg(cursor, "X", &x, 1, 0) || !parse_short_arg(cursor, "Y", &y, 1, 0) ||
        !expect_end_of_line(cursor))
        return false;
    // The opcode comes from the command record, which lets the three point commands share this
    // function.
    put_point(call.session, uint16_t(call.command.number), x, y);
    return true;
}

// Reads both coordinates at once, X into xy[0] and Y into xy[1]; position names X.
bool read_point(const script_call& call, int32_t* position, int16_t xy[2]) {
    if (!call.session) return false;
    *position = session_get_position(call.session);
    return session_get_bytes(call.session, xy, 4, script_data_short) == session_read_ok;
}

// Names the arguments as compile_point_line parses them, for example "clone_src_add X 10 Y 20".
bool print_point_token(const script_call& call) {
    int32_t position = 0;
    int16_t xy[2] = {};
    if (!read_point(call, &position, xy)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "%s X %d Y %d\n", call.command.names[0], xy[0], xy[1]);
    print_script_line(line);
    return true;
}

// Here data points to a constant that holds the function pointer, not to the function, hence the
// cast to a pointer to point_play and the dereference before the call.
bool execute_point_token(const script_call& call) {
    int32_t position = 0;
    int16_t xy[2] = {};
    if (!read_point(call, &position, xy)) return false;
    (*static_cast<const point_play*>(call.command.data))(xy[0], xy[1]);
    return true;
}

bool describe_point_token(const script_call& call) {
    int32_t position = 0;
    int16_t xy[2] = {};
    if (!read_point(call, &position, xy)) return false;
    describe_short_param(kParamX, position);
    // Y lies 2 bytes after X, the size of one 16-bit value.
    describe_short_param(kParamY, position + 2);
    return true;
}

// Parses all four arguments and the end of the line before the first byte is written. The range
// 0..3 for index matches the check in play_clone_move.
bool compile_clone_move_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t which[2] = {};
    double dx = 0, dy = 0;
    if (!parse_short_arg(cursor, "is_source", &which[0], 0, 1) ||
        !parse_short_arg(cursor, "index", &which[1], 0, 3) ||
        !parse_double_arg(cursor, "dx", &dx, -kMoveLimit, kMoveLimit) ||
        !parse_double_arg(cursor, "dy", &dy, -kMoveLimit, kMoveLimit) || !expect_end_of_line(cursor))
        return false;
    const script_token header{opcode_clone_move, 0, kMoveLength};
    // The order of these writes is the token layout: two 16-bit values, then dx, then dy.
    // read_clone_move and record_clone_move depend on it.
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, which, 4, script_data_short);
    session_put_bytes(call.session, &dx, 8, script_data_extended);
    session_put_bytes(call.session, &dy, 8, script_data_extended);
    return true;
}

// position names the first byte after the header, from which the description counts its offsets.
struct clone_move_values {
    int32_t position = 0;
    int16_t which[2] = {};
    double dx = 0, dy = 0;
};

// The reads stop at the first failure, which can leave v partly filled; the callers then return
// without using it.
bool read_clone_move(const script_call& call, clone_move_values* v) {
    script_session* session = call.session;
    if (!session) return false;
    v->position = session_get_position(session);
    return session_get_bytes(session, v->which, 4, script_data_short) == session_read_ok &&
           session_get_bytes(session, &v->dx, 8, script_data_extended) == session_read_ok &&
           session_get_bytes(session, &v->dy, 8, script_data_extended) == session_read_ok;
}

bool print_clone_move_token(const script_call& call) {
    clone_move_values v;
    if (!read_clone_move(call, &v)) return false;
    char line[128];
    // %f keeps six decimals, so a dx of 0.1234567 is printed as 0.123457 and compiles back to that
    // value.
    std::snprintf(line, sizeof line, "clone_move is_source %d index %d dx %f dy %f\n", v.which[0], v.which[1],
                  v.dx, v.dy);
    print_script_line(line);
    return true;
}

// Any nonzero is_source selects the source points. The result is that of play_clone_move, so a
// refused index makes the command fail.
bool execute_clone_move_token(const script_call& call) {
    clone_move_values v;
    if (!read_clone_move(call, &v)) return false;
    // A damaged token may name a pair that does not exist.
    return play_clone_move(v.which[0], v.which[1], v.dx, v.dy);
}

bool describe_clone_move_token(const script_call& call) {
    clone_move_values v;
    if (!read_clone_move(call, &v)) return false;
    // The offsets follow the token: is_source at 0, index at 2, dx at 4 and dy one
    // kExtendedRealSize further on.
    describe_short_range_param(kParamIsSource, v.position, 0, 1);
    describe_short_range_param(kParamIndex, v.position + 2, 0, 3);
    describe_double_range_param(kParamDx, v.position + 4, -kMoveLimit, kMoveLimit);
    describe_double_range_param(kParamDy, v.position + 4 + kExtendedRealSize, -kMoveLimit, kMoveLimit);
    return true;
}

// The 0 and 1 are record and force: a played type is recorded and applied even if it is already
// current. A number outside 0..8 is turned into 0 by set_clone_type.
constexpr value_command kCloneTypeValue{0, [](int16_t v) { set_clone_type(v, 0, 1); }};
// In this option and the two below, any nonzero number in the token switches the option on.
constexpr value_command kObeyValue{411, [](int16_t v) { set_obey_source_selection(v != 0 ? 1 : 0); }};
constexpr value_command kCopyValue{412, [](int16_t v) { set_copy_source_selection(v != 0 ? 1 : 0); }};
constexpr value_command kTilingValue{413, [](int16_t v) { set_4_point_tiling(v != 0 ? 1 : 0); }};

// The record keeps the address of value, so the argument must be a constant that lives as long as
// the program, not a temporary. No document is required, unlike for the point commands.
constexpr script_command value_slot_command(int16_t slot, const char* name, const value_command& value) {
    return script_command{.number = slot,
                          .kind = script_key_short_slot,
                          .names = {name},
                          .layout = {token_short_value},
                          .compile = compile_short_value_line,
                          .print = print_clone_value_token,
                          .execute = execute_clone_value_token,
                          .describe = describe_clone_value_token,
                          .data = &value};
}

// Slots 78 to 81 are the ones set_clone_type and the option setters record under; both sides must
// change together.
constexpr script_command kCloneType = value_slot_command(78, "clone_type", kCloneTypeValue);
constexpr script_command kObey = value_slot_command(79, "obey_source_selection", kObeyValue);
constexpr script_command kCopy = value_slot_command(80, "copy_source_selection", kCopyValue);
constexpr script_command kTiling = value_slot_command(81, "4_pt_tiling", kTilingValue);

// The flag is the whole difference between clone_click and clone_src_add: a click drops a mapped
// clone type first, an added point keeps it.
constexpr point_play kPlayClick = [](int16_t x, int16_t y) { play_clone_source_point(x, y, true); };
constexpr point_play kPlaySourceAdd = [](int16_t x, int16_t y) { play_clone_source_point(x, y, false); };
constexpr point_play kPlayDestinationAdd = play_clone_destination_point;

// A clone point is placed in a document: without one the line is not played.
constexpr script_command point_command(uint16_t opcode, const char* name, const point_play& play) {
    // The opcode is stored as a signed 16-bit number and cast back in compile_point_line. The
    // address of play is kept, so it too must name a lasting constant.
    return script_command{.number = int16_t(opcode),
                          .flags = opcode_needs_document,
                          .names = {name},
                          .layout = {token_exactly, kPointLength - kScriptTokenHeaderSize},
                          .compile = compile_point_line,
                          .print = print_point_token,
                          .execute = execute_point_token,
                          .describe = describe_point_token,
                          .data = &play};
}

constexpr script_command kCloneClick = point_command(opcode_clone_click, "clone_click", kPlayClick);
constexpr script_command kCloneSourceAdd =
    point_command(opcode_clone_src_add, "clone_src_add", kPlaySourceAdd);
constexpr script_command kCloneDestinationAdd =
    point_command(opcode_clone_dest_add, "clone_dest_add", kPlayDestinationAdd);
// Has no data pointer, because its functions serve this command alone and call play_clone_move
// directly.
constexpr script_command kCloneMove{.number = int16_t(opcode_clone_move),
                                    .flags = opcode_needs_document,
                                    .names = {"clone_move"},
                                    .layout = {token_exactly, kMoveLength - kScriptTokenHeaderSize},
                                    .compile = compile_clone_move_line,
                                    .print = print_clone_move_token,
                                    .execute = execute_clone_move_token,
                                    .describe = describe_clone_move_token};

} // namespace

// This entry point and those below hold no logic of their own: each passes its record and its own
// address to run_script_command. A new command needs both, correctly paired.
bool clone_type_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kCloneType, mode, session, token, context, alias, clone_type_command);
}

bool obey_source_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(kObey, mode, session, token, context, alias, obey_source_selection_command);
}

bool copy_source_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(kCopy, mode, session, token, context, alias, copy_source_selection_command);
}

bool four_point_tiling_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kTiling, mode, session, token, context, alias, four_point_tiling_command);
}

bool clone_click_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kCloneClick, mode, session, token, context, alias, clone_click_command);
}

// Plays the tokens written by record_clone_src_add. Playing clone_click also records one of these,
// not a click.
bool clone_src_add_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kCloneSourceAdd, mode, session, token, context, alias, clone_src_add_command);
}

bool clone_dest_add_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kCloneDestinationAdd, mode, session, token, context, alias,
                              clone_dest_add_command);
}

// Plays the tokens of record_clone_move; a successful move is recorded again in the same form.
bool clone_move_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kCloneMove, mode, session, token, context, alias, clone_move_command);
}
