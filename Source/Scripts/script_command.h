#pragma once
// One record per script command: its row of the vocabulary (names, opcode or value slot, flags), the layout
// its tokens must have, and what it does in each mode. run_script_command answers every mode from the
// record, so a command's handler is its record and the one line that runs it. A record without compile,
// print and execute procedures only holds its row for an owner not built yet: it registers unless a real
// handler already holds its opcode or slot, describes nothing, and fails the other modes, so a text line or
// a token using it stops as an unknown one would. The owner's real record later takes the row's place.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "Scripts/script_registry.h"

struct playback_node;
struct script_command;
struct script_session;
struct script_token;

// What a mode procedure is given.
struct script_call {
    const script_command& command;
    script_session* session;
    script_token* token; // print, execute, describe: the token read, its payload next in the session
    void* context;       // compile: the text cursor; execute: the playing playback_node, or null
    int32_t alias;       // compile: the alias flag of the name the line used

    char** cursor() const { return static_cast<char**>(context); }
    playback_node* node() const { return static_cast<playback_node*>(context); }
};

using script_mode_proc = bool (*)(const script_call& call);

enum script_command_kind : uint8_t { script_key_opcode, script_key_long_slot, script_key_short_slot };

// What the runner checks of the token before print, execute and describe; a token that fails is refused
// unread.
enum token_layout_kind : uint8_t {
    token_any,         // the procedures check what they read (execute may be called without a token)
    token_exactly,     // the header and exactly `payload` bytes
    token_at_least,    // the header and at least `payload` bytes
    token_short_value, // a short value token: opcode_short_value and one 16-bit value
};

struct token_layout {
    token_layout_kind kind = token_any;
    int32_t payload = 0;
};

struct script_command {
    int16_t number = 0; // the opcode or the value slot
    script_command_kind kind = script_key_opcode;
    uint16_t flags = 0;        // need flags of an opcode
    uint16_t extra = 0;        // play flags of an opcode
    const char* names[2] = {}; // none for a token with no line of its own; the second for a second spelling
    int8_t alias_name = -1;    // which of two names carries the alias flag, -1 for none
    bool unique_names = false; // a name already taken is refused (two names always are)
    token_layout layout{};
    script_mode_proc compile = nullptr;  // the line after the name, into the session
    script_mode_proc print = nullptr;    // the token as its text line
    script_mode_proc execute = nullptr;  // plays the token
    script_mode_proc describe = nullptr; // the token's parameters; none: nothing to describe
    const void* data = nullptr;          // the command's own row, where several records share procedures
};

// Answers mode for the command: registers it under self (mode 0), compiles (1), prints (2), executes (3)
// or describes (4).
bool run_script_command(const script_command& command, int16_t mode, script_session* session,
                        script_token* token, void* context, int32_t alias, script_command_handler self);

// One handler per record of a table, each running its own record.
template <const auto& Commands> class script_command_handlers {
    template <std::size_t I>
    static bool handler(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
        return run_script_command(Commands[I], mode, session, token, context, alias, &handler<I>);
    }
    template <std::size_t... I>
    static constexpr std::array<script_command_handler, sizeof...(I)> make(std::index_sequence<I...>) {
        return {&handler<I>...};
    }
    static constexpr auto kHandlers = make(std::make_index_sequence<std::size(Commands)>());

  public:
    static std::span<const script_command_handler> list() { return kHandlers; }
};

// The procedures of forms many commands share.
// The opcode alone, printed as the first name alone; the first form reads nothing of the line, the second
// refuses a line with more after the name.
bool compile_opcode_alone(const script_call& call);
bool compile_opcode_at_line_end(const script_call& call);
bool print_name_alone(const script_call& call);
// Two spellings of one opcode told apart by bit 0 of the token's extra field, set for the alias name.
bool compile_opcode_with_alias(const script_call& call);
bool print_name_of_extra(const script_call& call);
// A value slot's line "name value" or "name checked"/"name unchecked", stored as a short value token.
bool compile_short_value_line(const script_call& call);
bool compile_checkbox_line(const script_call& call);
bool print_short_value_token(const script_call& call);
bool print_checkbox_token(const script_call& call);
// Reads past the payload of a token that should have none (a damaged one); false when the stream ends first.
bool read_past_payload(const script_call& call);
// Reads one 16-bit value (that of a short value token, say) or one 32-bit (16.16 or whole) value; false
// without a session or when the stream ends.
bool read_short_value(const script_call& call, int16_t* value);
bool read_fixed_value(const script_call& call, int32_t* value);
