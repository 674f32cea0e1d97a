#include "Scripts/undo_commands.h"

#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"

namespace {

// Both commands carry no arguments; a damaged token with a payload is read past so that the stream stays
// in step.
bool print_undo_token(const script_call& call) {
    read_past_payload(call);
    print_script_line(call.command.number == kUndoCommandOpcode ? "undo\n" : "redo\n");
    return true;
}

// A step that could not be applied stops the script: what follows expects it done. Redo with nothing to
// redo does nothing.
bool execute_undo_token(const script_call& call) {
    read_past_payload(call);
    return call.command.number == kUndoCommandOpcode ? perform_undo(false) : perform_redo();
}

constexpr script_command kUndo{.number = kUndoCommandOpcode,
                               .flags = opcode_needs_document | opcode_needs_undo,
                               .names = {"undo"},
                               .compile = compile_opcode_at_line_end,
                               .print = print_undo_token,
                               .execute = execute_undo_token};
constexpr script_command kRedo{.number = kRedoCommandOpcode,
                               .flags = opcode_needs_document,
                               .names = {"redo"},
                               .compile = compile_opcode_at_line_end,
                               .print = print_undo_token,
                               .execute = execute_undo_token};

} // namespace

bool undo_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kUndo, mode, session, token, context, alias, undo_command_handler);
}

bool redo_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kRedo, mode, session, token, context, alias, redo_command_handler);
}
