#include "DocumentWindows/document_script_commands.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "DocumentWindows/view_command_services.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr uint16_t kDeleteFlags = opcode_needs_document | opcode_needs_selection_or_layer;
constexpr int16_t kLayersOnlyVersion = 6; // scripts from this version on tell Delete from the button

} // namespace

void record_delete_command(int16_t value) {
    record_command_with_extra(kDeleteOpcode, value ? 1 : 0);
}

void record_delay_value(int16_t seconds) {
    record_short_value(kDelaySlot, seconds);
}

void record_token_51(int16_t value) {
    record_delay_value(value);
}

bool delete_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    switch (mode) {
    case script_mode_register:
        register_script_name_unique("delete", delete_command_handler, false);
        register_script_name_unique("delete_btn", delete_command_handler, true);
        register_script_opcode(kDeleteOpcode, delete_command_handler, kDeleteFlags);
        return true;
    case script_mode_compile:
        if (!expect_end_of_line(static_cast<char**>(context))) return false;
        session_put_command_with_extra(session, kDeleteOpcode, alias ? 1 : 0);
        return true;
    case script_mode_print:
        if (token && token->length > kScriptTokenHeaderSize && !skip_token_payload(session, token))
            return false;
        print_script_line(token && (token->extra & 1) ? "delete_btn\n" : "delete\n");
        return true;
    case script_mode_execute: {
        if (token && token->length > kScriptTokenHeaderSize && !skip_token_payload(session, token))
            return false;
        const uint16_t extra = token ? token->extra : 0;
        const auto* node = static_cast<const playback_node*>(context);
        if (node && node->script_version >= kLayersOnlyVersion)
            delete_selection_contents(current_canvas, int16_t(extra & 1), 0);
        else
            delete_selection_contents(current_canvas, 0, 1);
        record_command_with_extra(kDeleteOpcode, uint16_t(extra % 2));
        return true;
    }
    default:
        return true;
    }
}

bool delay_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("delay", delay_command_handler);
        register_script_value(kDelaySlot, delay_command_handler, false);
        return true;
    case script_mode_compile:
        return context != nullptr && compile_short_value(session, static_cast<char**>(context), kDelaySlot);
    default:
        break;
    }
    if (!token || token->opcode != opcode_short_value || token->length != kScriptTokenHeaderSize + 2)
        return false;
    int16_t seconds = 0;
    if (!session || session_get_bytes(session, &seconds, 2, script_data_short) != session_read_ok)
        return false;
    if (mode == script_mode_print) {
        char line[32];
        std::snprintf(line, sizeof line, "delay %d\n", seconds);
        print_script_line(line);
    } else if (mode == script_mode_execute) {
        if (seconds > 0) wait_ticks(uint32_t(seconds) * 60);
        record_delay_value(seconds);
    }
    return true;
}

bool view_mask_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("view_mask", view_mask_command_handler);
        register_script_opcode(kViewMaskOpcode, view_mask_command_handler, opcode_needs_document);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int16_t on = 0;
        if (!cursor || !parse_short_arg(cursor, "is_on", &on, 0, 1) || !expect_end_of_line(cursor))
            return false;
        script_token header{kViewMaskOpcode, 0, kScriptTokenHeaderSize + 2};
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &on, 2, script_data_short);
        return true;
    }
    default:
        break;
    }
    if (!token || token->length != kScriptTokenHeaderSize + 2) return false;
    int16_t on = 0;
    if (!session || session_get_bytes(session, &on, 2, script_data_short) != session_read_ok) return false;
    if (mode == script_mode_print) {
        char line[32];
        std::snprintf(line, sizeof line, "view_mask is_on %d\n", on);
        print_script_line(line);
    }
    // Played, the value is read and nothing else changes.
    return true;
}
