/*
 * Carries out each mode of a script command from its record. Registration enters names and an
 * opcode or value slot under the handler passed as self; the other modes pack their arguments into
 * a script_call and pass it to the record's procedure. Compiling works from the text cursor in
 * context, while print, execute and describe first have the token's layout checked. The shared
 * procedures below write tokens to the session or read their payload from it, so a reader must run
 * while the session stands at that payload.
 */
#include "Scripts/script_command.h"

#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

namespace {

bool holds_row_only(const script_command& command) {
    return !command.compile && !command.print && !command.execute;
}

// An entry without a handler does not count as held, so a placeholder can still register there.
bool number_held(const script_command& command) {
    if (command.kind == script_key_opcode) {
        const script_opcode_entry* entry = script_opcode_entry_of(command.number);
        return entry && entry->handler;
    }
    const script_value_entry* entry = script_value_entry_of(command.number);
    return entry && entry->handler;
}

// The held test comes before the names, so a placeholder that yields registers nothing at all.
void register_command(const script_command& command, script_command_handler self) {
    // The owner's real handler, registered earlier, keeps a held row.
    if (holds_row_only(command) && number_held(command)) return;
    for (int i = 0; i < 2; ++i) {
        if (!command.names[i]) continue;
        // Two spellings both take the unique route, which is also the one that passes the alias
        // flag. With alias_name 1 only names[1] gets it; with -1 neither does.
        if (command.names[1] || command.unique_names)
            register_script_name_unique(command.names[i], self, command.alias_name == i);
        else
            register_script_name(command.names[i], self);
    }
    if (command.kind == script_key_opcode) {
        register_script_opcode(command.number, self, command.flags);
        if (command.extra) set_script_opcode_flags(command.number, command.extra);
    } else {
        register_script_value(command.number, self, command.kind == script_key_long_slot);
    }
}

// A null token passes only token_any. For the others, length counts the header too: a payload of 4
// needs a length of kScriptTokenHeaderSize + 4.
bool layout_holds(const token_layout& layout, const script_token* token) {
    switch (layout.kind) {
    case token_any:
        return true;
    case token_exactly:
        return token && token->length == kScriptTokenHeaderSize + layout.payload;
    case token_at_least:
        return token && token->length >= kScriptTokenHeaderSize + layout.payload;
    case token_short_value:
        return token && token->opcode == opcode_short_value && token->length == kScriptTokenHeaderSize + 2;
    }
    return false;
}

} // namespace

bool run_script_command(const script_command& command, int16_t mode, script_session* session,
                        script_token* token, void* context, int32_t alias, script_command_handler self) {
    if (mode == script_mode_register) {
        register_command(command, self);
        return true;
    }
    if (holds_row_only(command)) return mode == script_mode_describe;
    const script_call call{command, session, token, context, alias};
    script_mode_proc proc = nullptr;
    switch (mode) {
    case script_mode_compile:
        // Compile returns before the layout check, as it makes a token instead of reading one. A
        // null cursor fails here, so the procedures may dereference it.
        return context && command.compile && command.compile(call);
    case script_mode_print:
        proc = command.print;
        break;
    case script_mode_execute:
        proc = command.execute;
        break;
    case script_mode_describe:
        proc = command.describe;
        break;
    default:
        return true;
    }
    // This precedes the test for a missing procedure, so describing a malformed token fails even
    // when the record has nothing to describe.
    if (!layout_holds(command.layout, token)) return false;
    if (!proc) return mode == script_mode_describe;
    return proc(call);
}

bool compile_opcode_alone(const script_call& call) {
    session_put_command(call.session, static_cast<uint16_t>(call.command.number));
    return true;
}

bool compile_opcode_at_line_end(const script_call& call) {
    // The line is checked first, so a refused one puts no opcode into the session.
    return expect_end_of_line(call.cursor()) && compile_opcode_alone(call);
}

bool print_name_alone(const script_call& call) {
    print_script_line(call.command.names[0]);
    print_script_line("\n");
    return true;
}

bool compile_opcode_with_alias(const script_call& call) {
    session_put_command_with_extra(call.session, static_cast<uint16_t>(call.command.number),
                                   call.alias ? 1 : 0);
    return true;
}

bool print_name_of_extra(const script_call& call) {
    const script_command& command = call.command;
    // With alias_name 1, extra 1 prints names[1] and extra 0 prints names[0]; with alias_name 0
    // the two swap.
    const int alias = command.alias_name == 1 ? 1 : 0;
    print_script_line(command.names[(call.token->extra & 1) ? alias : 1 - alias]);
    print_script_line("\n");
    return true;
}

bool compile_short_value_line(const script_call& call) {
    return compile_short_value(call.session, call.cursor(), static_cast<uint16_t>(call.command.number));
}

bool compile_checkbox_line(const script_call& call) {
    return compile_checkbox_value(call.session, call.cursor(), static_cast<uint16_t>(call.command.number));
}

// A null token or a bare header succeeds without touching the session.
bool read_past_payload(const script_call& call) {
    const script_token* token = call.token;
    return !(token && token->length > kScriptTokenHeaderSize && !skip_token_payload(call.session, token));
}

bool read_short_value(const script_call& call, int16_t* value) {
    return call.session && session_get_bytes(call.session, value, 2, script_data_short) == session_read_ok;
}

bool read_fixed_value(const script_call& call, int32_t* value) {
    return call.session && session_get_bytes(call.session, value, 4, script_data_fixed) == session_read_ok;
}

bool print_short_value_token(const script_call& call) {
    int16_t value = 0;
    // Reading before printing means a value cut short leaves no partial line.
    if (!read_short_value(call, &value)) return false;
    print_short_line(call.command.names[0], value);
    return true;
}

bool print_checkbox_token(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    print_checkbox_line(call.command.names[0], value);
    return true;
}
