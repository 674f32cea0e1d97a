/*
 * Registering and compiling never look at the token, so they need none. Printing and executing go
 * on only when the token is a bare header with no data after it.
 */
#include "Scripts/bare_script_command.h"

#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

bool bare_script_command(int16_t mode, script_session* session, script_token* token, const char* name,
                         int16_t opcode, uint16_t flags, script_command_handler self, void (*run)()) {
    switch (mode) {
    case script_mode_register:
        register_script_name(name, self);
        register_script_opcode(opcode, self, flags);
        return true;
    case script_mode_compile:
        session_put_command(session, static_cast<uint16_t>(opcode));
        return true;
    default:
        break;
    }
    // A missing token or one with extra data fails before anything is printed or run. With a good
    // token, any mode other than print and execute simply succeeds.
    if (token == nullptr || token->length != kScriptTokenHeaderSize) return false;
    if (mode == script_mode_print) {
        print_script_line(name);
        print_script_line("\n");
    } else if (mode == script_mode_execute) {
        run();
    }
    return true;
}
