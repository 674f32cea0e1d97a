/*
 * Lets scripts carry three image hose settings: load_nozzle, use_brush_grid and add_to_mask. Each
 * public function hands a constant command table to run_script_command, and the table's function
 * pointers compile a text line, print a token, execute it or describe it. The two check boxes
 * share one set of handlers, which find their own describe index and apply function through the
 * table's data pointer. Executing load_nozzle goes on to load_nozzle_by_name, while use_brush_grid
 * writes straight into nozzle_state.
 */
#include "Strokes/nozzle_script_commands.h"

#include <cstring>
#include <string>

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Strokes/nozzle_state.h"

namespace {

constexpr uint16_t kLoadNozzleOpcode = 114;
constexpr uint16_t kUseBrushGridSlot = 55;
constexpr uint16_t kAddToMaskSlot = 56;
constexpr int16_t kLoadNozzleDescribe = 254;
constexpr int16_t kUseBrushGridDescribe = 267;
constexpr int16_t kAddToMaskDescribe = 266;
// A string command's payload: length byte, at most 255 characters, pad.
constexpr int32_t kLongestPayload = 256;

// The file name of a load_nozzle token; false for a payload that is not one padded string.
bool read_name(script_session* session, const script_token* token, unsigned char* name) {
    // A null token gives -1, which fails the range test below without the token being read.
    const int32_t size = token ? token->length - kScriptTokenHeaderSize : -1;
    // The upper bound keeps the read inside bytes. A payload of the wrong size is skipped, so that
    // the session still moves past it.
    if (size < 2 || size > kLongestPayload) {
        if (token && size > 0) skip_token_payload(session, token);
        return false;
    }
    unsigned char bytes[kLongestPayload] = {};
    if (session_get_payload(session, token, bytes, size) != session_read_ok) return false;
    // The length byte must account for exactly the size read, so a string that claims more than
    // its payload is refused. The copy is then at most 256 bytes, which fits the callers' 257-byte
    // buffers.
    if (pstring_payload_size(bytes[0]) != size) return false;
    std::memcpy(name, bytes, size_t(bytes[0]) + 1);
    return true;
}

// Any nonzero value becomes 1, and that same value goes to the record and the check box, so state,
// script and display agree.
void apply_use_brush_grid(int16_t value) {
    nozzle_state.use_brush_grid = value != 0 ? 1 : 0;
    record_short_value(kUseBrushGridSlot, nozzle_state.use_brush_grid);
    set_element_state(kElementNozzleUseBrushGrid, nozzle_state.use_brush_grid != 0, true);
}

// Playing add_to_mask changes nothing.
void apply_add_to_mask(int16_t) {}

// The two check boxes are described as short values; a describe reads the value past.
struct nozzle_checkbox {
    int16_t describe_index;
    void (*apply)(int16_t value);
};

// Requires a command whose data points to a nozzle_checkbox, as in the two check box tables below.
const nozzle_checkbox& checkbox_of(const script_call& call) {
    return *static_cast<const nozzle_checkbox*>(call.command.data);
}

bool checkbox_token(const script_token* token) {
    return token && token->opcode == opcode_short_value && token->length == kScriptTokenHeaderSize + 2;
}

bool print_nozzle_checkbox(const script_call& call) {
    return checkbox_token(call.token) && print_checkbox_token(call);
}

// The token's opcode and length are tested before the value is read, so a token of another shape
// applies nothing.
bool execute_nozzle_checkbox(const script_call& call) {
    int16_t value = 0;
    if (!checkbox_token(call.token) || !read_short_value(call, &value)) return false;
    checkbox_of(call).apply(value);
    return true;
}

// Tests the length but not the opcode, unlike print and execute. The position is taken before the
// read, while it still marks the start of the value; the read then leaves the session after it.
bool describe_nozzle_checkbox(const script_call& call) {
    if (!call.token || !call.session || call.token->length != kScriptTokenHeaderSize + 2) return false;
    describe_short_param(checkbox_of(call).describe_index, session_get_position(call.session));
    int16_t value = 0;
    return session_get_bytes(call.session, &value, 2, script_data_short) == session_read_ok;
}

// Nothing is put into the session until both the string and the end of the line have parsed, so a
// malformed line leaves no command behind.
bool compile_load_nozzle_line(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char name[257] = {};
    if (!parse_string_arg(cursor, name) || !expect_end_of_line(cursor)) return false;
    session_put_pstring_command(call.session, kLoadNozzleOpcode, name);
    return true;
}

bool print_load_nozzle_token(const script_call& call) {
    unsigned char name[257] = {};
    if (!read_name(call.session, call.token, name)) return false;
    print_script_line(("load_nozzle \"" + pstring_text(name) + "\"\n").c_str());
    return true;
}

// The load starts only after the whole name has been read, and a failed load makes the command
// fail too.
bool execute_load_nozzle_token(const script_call& call) {
    unsigned char name[257] = {};
    return read_name(call.session, call.token, name) && load_nozzle_by_name(name);
}

// Reports where the name lies and how long it is without reading it. The position has to be taken
// before the payload is skipped.
bool describe_load_nozzle_token(const script_call& call) {
    const script_token* token = call.token;
    if (!token || !call.session || token->length < kScriptTokenHeaderSize) return false;
    describe_block_param(kLoadNozzleDescribe, session_get_position(call.session),
                         token->length - kScriptTokenHeaderSize);
    return skip_token_payload(call.session, token);
}

constexpr nozzle_checkbox kUseBrushGridBox{kUseBrushGridDescribe, apply_use_brush_grid};
constexpr nozzle_checkbox kAddToMaskBox{kAddToMaskDescribe, apply_add_to_mask};

constexpr script_command kLoadNozzle{.number = kLoadNozzleOpcode,
                                     .names = {"load_nozzle"},
                                     .compile = compile_load_nozzle_line,
                                     .print = print_load_nozzle_token,
                                     .execute = execute_load_nozzle_token,
                                     .describe = describe_load_nozzle_token};
// Here number is a slot, as kind tells; the tokens themselves are tested for opcode_short_value.
constexpr script_command kUseBrushGrid{.number = kUseBrushGridSlot,
                                       .kind = script_key_short_slot,
                                       .names = {"use_brush_grid"},
                                       .unique_names = true,
                                       .compile = compile_checkbox_line,
                                       .print = print_nozzle_checkbox,
                                       .execute = execute_nozzle_checkbox,
                                       .describe = describe_nozzle_checkbox,
                                       .data = &kUseBrushGridBox};
constexpr script_command kAddToMask{.number = kAddToMaskSlot,
                                    .kind = script_key_short_slot,
                                    .names = {"add_to_mask"},
                                    .unique_names = true,
                                    .compile = compile_checkbox_line,
                                    .print = print_nozzle_checkbox,
                                    .execute = execute_nozzle_checkbox,
                                    .describe = describe_nozzle_checkbox,
                                    .data = &kAddToMaskBox};

} // namespace

bool load_nozzle_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kLoadNozzle, mode, session, token, context, alias, load_nozzle_command);
}

bool use_brush_grid_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kUseBrushGrid, mode, session, token, context, alias, use_brush_grid_command);
}

bool add_to_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kAddToMask, mode, session, token, context, alias, add_to_mask_command);
}
