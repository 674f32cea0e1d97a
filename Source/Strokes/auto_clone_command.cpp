/*
 * Compiles, prints, executes and describes a script token that carries one 32-bit value.
 * auto_clone_command passes the kAutoClone table to run_script_command, and the table names the
 * procedure for each of those jobs. Compiling and recording both write through put_auto_clone, so
 * the two give the same bytes. Executing paints over the current canvas's op_rect, closes the undo
 * step, records the answered value and then marks the canvas and thumbnails as changed.
 * count_tiles_touched is separate tile arithmetic that the command does not use.
 */
#include "Strokes/auto_clone_command.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/auto_clone.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"

namespace {

constexpr int32_t kAutoCloneLength = kScriptTokenHeaderSize + 4;
constexpr int16_t kTileSide = 240;
constexpr int16_t kParamValue = 96;

// With a session the token goes into that session; null sends the same bytes to the recorder. The
// length in the header counts the header itself plus the 4 value bytes, which is why the layout in
// kAutoClone subtracts the header size again.
void put_auto_clone(script_session* session, int32_t value) {
    const script_token header{opcode_auto_clone, 0, kAutoCloneLength};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &value, 4, script_data_fixed);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&value, 4, script_data_fixed);
    }
}

} // namespace

void record_auto_clone(int32_t value) {
    put_auto_clone(nullptr, value);
}

int16_t count_tiles_touched(const picture* pic, const Rect* rect) {
    if (pic == nullptr) return 0;
    Rect r = rect != nullptr ? *rect : Rect{0, 0, pic->height, pic->width};
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, pic->height);
    r.right = std::min(r.right, pic->width);
    // The bottom and right edges are exclusive, hence the - 1: a rect from 0 to 240 gives 0 - 0 +
    // 2 = 2, one from 0 to 241 gives 1 - 0 + 2 = 3. A whole picture of 480 by 480 answers 3 * 3 =
    // 9.
    const int rows = (r.bottom - 1) / kTileSide - r.top / kTileSide + 2;
    const int columns = (r.right - 1) / kTileSide - r.left / kTileSide + 2;
    return static_cast<int16_t>(rows * columns);
}

namespace {

bool compile_auto_clone_line(const script_call& call) {
    char** cursor = call.cursor();
    int32_t value = 0;
    if (!parse_long_arg(cursor, nullptr, &value, 1, 0) || !expect_end_of_line(cursor)) return false;
    put_auto_clone(call.session, value);
    return true;
}

bool print_auto_clone_token(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "auto_clone %ld\n", static_cast<long>(value));
    print_script_line(line);
    return true;
}

bool execute_auto_clone_token(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    canvas* c = current_canvas;
    // Without a canvas the token still succeeds, but nothing is painted or recorded.
    if (c == nullptr) return true;
    Rect changed{0, 0, 0, 0};
    const int32_t result = run_auto_clone(&c->op_rect, &changed, true, value);
    // The painting opened the undo step of its dabs; the command closes it.
    commit_undo_record();
    record_auto_clone(result);
    invalidate_canvas_rect(c, &changed);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return true;
}

bool describe_auto_clone_token(const script_call& call) {
    if (call.session == nullptr) return false;
    describe_long_pair_param2(kParamValue, session_get_position(call.session), 1, 1000000000);
    int32_t value = 0;
    return read_fixed_value(call, &value);
}

constexpr script_command kAutoClone{.number = opcode_auto_clone,
                                    .flags = opcode_needs_document,
                                    .names = {"auto_clone"},
                                    .layout = {token_exactly, kAutoCloneLength - kScriptTokenHeaderSize},
                                    .compile = compile_auto_clone_line,
                                    .print = print_auto_clone_token,
                                    .execute = execute_auto_clone_token,
                                    .describe = describe_auto_clone_token};

} // namespace

bool auto_clone_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kAutoClone, mode, session, token, context, alias, auto_clone_command);
}
