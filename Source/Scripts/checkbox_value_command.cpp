/*
 * Carries one check box value through the script modes: compiling turns the text into a token, and
 * the later modes take that token only when its opcode and length match, then read the value from
 * the session to print or apply it.
 */
#include "Scripts/checkbox_value_command.h"

#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

bool checkbox_value_command(int16_t mode, script_session* session, script_token* token, void* context,
                            uint16_t slot, const char* name, script_command_handler self,
                            void (*apply)(int16_t value)) {
    switch (mode) {
    case script_mode_register:
        register_script_name_unique(name, self, false);
        register_script_value(static_cast<int16_t>(slot), self, false);
        return true;
    case script_mode_compile:
        // The context is read as the text cursor in this mode only; without one, compiling fails.
        return context != nullptr && compile_checkbox_value(session, static_cast<char**>(context), slot);
    default:
        break;
    }
    if (token == nullptr || token->opcode != opcode_short_value ||
        token->length != kScriptTokenHeaderSize + 2)
        return false;
    // Answered before the read, so describing needs a matching token but no session.
    if (mode == script_mode_describe) return true;
    int16_t value = 0;
    if (session == nullptr || session_get_bytes(session, &value, 2, script_data_short) != session_read_ok)
        return false;
    if (mode == script_mode_print)
        print_checkbox_line(name, value);
    else if (mode == script_mode_execute)
        apply(value);
    return true;
}
