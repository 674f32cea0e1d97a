#include "SelectionOps/floating_selection_commands.h"

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Scripts/script_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "SelectionOps/floating_selection.h"

namespace {

constexpr uint16_t kDropFloatingOpcode = 34;

// "drop_floating_selection" with the optional word "masked"; any other word is an error.
bool compile_drop_line(const script_call& call) {
    char** cursor = call.cursor();
    const int16_t masked = accept_keyword(cursor, "masked") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    const script_token header{kDropFloatingOpcode, 0, kScriptTokenHeaderSize + 2};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &masked, 2, script_data_short);
    return true;
}

bool print_drop_token(const script_call& call) {
    int16_t masked = 0;
    if (!read_short_value(call, &masked)) return false;
    print_script_line(masked ? "drop_floating_selection masked\n" : "drop_floating_selection\n");
    return true;
}

bool execute_drop_token(const script_call& call) {
    int16_t masked = 0;
    if (!read_short_value(call, &masked)) return false;
    canvas* c = current_canvas;
    if (c == nullptr) return true;
    drop_floater_into_canvas(c, masked != 0);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

bool describe_drop_token(const script_call& call) {
    int16_t masked = 0;
    return read_short_value(call, &masked);
}

constexpr script_command kDropFloatingRecord{.number = kDropFloatingOpcode,
                                             .flags = opcode_needs_document | opcode_needs_layer,
                                             .names = {"drop_floating_selection"},
                                             .layout = {token_exactly, 2},
                                             .compile = compile_drop_line,
                                             .print = print_drop_token,
                                             .execute = execute_drop_token,
                                             .describe = describe_drop_token};

} // namespace

bool drop_floating_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                     int32_t alias) {
    return run_script_command(kDropFloatingRecord, mode, session, token, context, alias,
                              drop_floating_selection_command);
}
