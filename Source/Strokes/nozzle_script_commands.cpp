#include "Strokes/nozzle_script_commands.h"

#include <cstring>
#include <string>

#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/checkbox_value_command.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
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
    const int32_t size = token ? token->length - kScriptTokenHeaderSize : -1;
    if (size < 2 || size > kLongestPayload) {
        if (token && size > 0) skip_token_payload(session, token);
        return false;
    }
    unsigned char bytes[kLongestPayload] = {};
    if (session_get_payload(session, token, bytes, size) != session_read_ok) return false;
    if (pstring_payload_size(bytes[0]) != size) return false;
    std::memcpy(name, bytes, size_t(bytes[0]) + 1);
    return true;
}

void apply_use_brush_grid(int16_t value) {
    nozzle_state.use_brush_grid = value != 0 ? 1 : 0;
    record_short_value(kUseBrushGridSlot, nozzle_state.use_brush_grid);
    set_element_state(kNozzleUseBrushGridElement, nozzle_state.use_brush_grid != 0, true);
}

// Playing add_to_mask changes nothing.
void apply_add_to_mask(int16_t) {}

bool nozzle_checkbox(int16_t mode, script_session* session, script_token* token, void* context, uint16_t slot,
                     const char* name, int16_t describe_index, script_command_handler self,
                     void (*apply)(int16_t)) {
    if (mode == script_mode_describe) {
        if (!token || !session || token->length != kScriptTokenHeaderSize + 2) return false;
        describe_short_param(describe_index, session_get_position(session));
        int16_t value = 0;
        return session_get_bytes(session, &value, 2, script_data_short) == session_read_ok;
    }
    return checkbox_value_command(mode, session, token, context, slot, name, self, apply);
}

} // namespace

bool load_nozzle_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("load_nozzle", load_nozzle_command);
        register_script_opcode(int16_t(kLoadNozzleOpcode), load_nozzle_command, 0);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        unsigned char name[257] = {};
        if (!cursor || !parse_string_arg(cursor, name) || !expect_end_of_line(cursor)) return false;
        session_put_pstring_command(session, kLoadNozzleOpcode, name);
        return true;
    }
    case script_mode_describe:
        if (!token || !session || token->length < kScriptTokenHeaderSize) return false;
        describe_block_param(kLoadNozzleDescribe, session_get_position(session),
                             token->length - kScriptTokenHeaderSize);
        return skip_token_payload(session, token);
    default:
        break;
    }
    unsigned char name[257] = {};
    if (!read_name(session, token, name)) return false;
    if (mode == script_mode_print) {
        print_script_line(("load_nozzle \"" + pstring_text(name) + "\"\n").c_str());
        return true;
    }
    return mode != script_mode_execute || load_nozzle_by_name(name);
}

bool use_brush_grid_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t) {
    return nozzle_checkbox(mode, session, token, context, kUseBrushGridSlot, "use_brush_grid",
                           kUseBrushGridDescribe, use_brush_grid_command, apply_use_brush_grid);
}

bool add_to_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    return nozzle_checkbox(mode, session, token, context, kAddToMaskSlot, "add_to_mask", kAddToMaskDescribe,
                           add_to_mask_command, apply_add_to_mask);
}
