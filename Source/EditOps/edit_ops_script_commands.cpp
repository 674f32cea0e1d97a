#include "EditOps/edit_ops_script_commands.h"

#include <cstdio>

#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kOpcodeCanvasRotate = 339;
constexpr int32_t kAngleBytes = 4;

// "canvas_rotate <degrees>": the angle as one 32-bit float, within -360..360.
bool compile_canvas_rotate(const script_call& call) {
    char** cursor = call.cursor();
    float angle = 0.0f;
    if (!parse_float_arg(cursor, nullptr, &angle, -360.0f, 360.0f) || !expect_end_of_line(cursor))
        return false;
    const script_token header{uint16_t(kOpcodeCanvasRotate), 0, kScriptTokenHeaderSize + kAngleBytes};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &angle, kAngleBytes, script_data_float);
    return true;
}

bool print_canvas_rotate(const script_call& call) {
    float angle = 0.0f;
    if (!call.session ||
        session_get_bytes(call.session, &angle, kAngleBytes, script_data_float) != session_read_ok)
        return false;
    char line[48];
    std::snprintf(line, sizeof line, "canvas_rotate %6.2f\n", double(angle));
    print_script_line(line);
    return true;
}

// Playing it turns the canvas, which the edit operations cannot do yet: the token is refused.
constexpr script_command kCanvasRotate{.number = kOpcodeCanvasRotate,
                                       .flags = opcode_needs_document,
                                       .names = {"canvas_rotate"},
                                       .layout = {token_exactly, kAngleBytes},
                                       .compile = compile_canvas_rotate,
                                       .print = print_canvas_rotate};

constexpr script_command kEditOpsCommands[] = {kCanvasRotate};

} // namespace

std::span<const script_command_handler> edit_ops_script_handlers() {
    return script_command_handlers<kEditOpsCommands>::list();
}
