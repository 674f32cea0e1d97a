#include "Scripts/undo_commands.h"

#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"

namespace {

struct undo_command {
    const char* name;
    const char* line;
    int16_t opcode;
    uint16_t flags;
};

constexpr undo_command kUndo{"undo", "undo\n", kUndoCommandOpcode, opcode_needs_document | opcode_needs_undo};
constexpr undo_command kRedo{"redo", "redo\n", kRedoCommandOpcode, opcode_needs_document};

// Both commands carry no arguments; a damaged token with a payload is read past so that the stream stays
// in step.
bool handle(const undo_command& command, script_command_handler self, int16_t mode, script_session* session,
            script_token* token, void* context) {
    switch (mode) {
    case script_mode_register:
        register_script_name(command.name, self);
        register_script_opcode(command.opcode, self, command.flags);
        return true;
    case script_mode_compile:
        if (!expect_end_of_line(static_cast<char**>(context))) return false;
        session_put_command(session, static_cast<uint16_t>(command.opcode));
        return true;
    case script_mode_print:
        if (token != nullptr && token->length > kScriptTokenHeaderSize) skip_token_payload(session, token);
        print_script_line(command.line);
        return true;
    case script_mode_execute:
        if (token != nullptr && token->length > kScriptTokenHeaderSize) skip_token_payload(session, token);
        // A step that could not be applied stops the script: what follows expects it done. Redo with
        // nothing to redo does nothing.
        return command.opcode == kUndoCommandOpcode ? perform_undo(false) : perform_redo();
    default:
        return true;
    }
}

} // namespace

bool undo_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t) {
    return handle(kUndo, undo_command_handler, mode, session, token, context);
}

bool redo_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t) {
    return handle(kRedo, redo_command_handler, mode, session, token, context);
}
