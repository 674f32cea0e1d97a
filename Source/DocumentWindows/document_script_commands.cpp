#include "DocumentWindows/document_script_commands.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "DocumentWindows/view_command_services.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_state.h"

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

namespace {

bool compile_delete_line(const script_call& call) {
    if (!expect_end_of_line(call.cursor())) return false;
    session_put_command_with_extra(call.session, kDeleteOpcode, call.alias ? 1 : 0);
    return true;
}

bool print_delete_token(const script_call& call) {
    if (!read_past_payload(call)) return false;
    if (call.token) return print_name_of_extra(call);
    print_script_line("delete\n");
    return true;
}

bool execute_delete_token(const script_call& call) {
    if (!read_past_payload(call)) return false;
    const uint16_t extra = call.token ? call.token->extra : 0;
    const playback_node* node = call.node();
    if (node && node->script_version >= kLayersOnlyVersion)
        delete_selection_contents(current_canvas, int16_t(extra & 1), 0);
    else
        delete_selection_contents(current_canvas, 0, 1);
    record_command_with_extra(kDeleteOpcode, uint16_t(extra % 2));
    return true;
}

bool print_delay_token(const script_call& call) {
    int16_t seconds = 0;
    if (!read_short_value(call, &seconds)) return false;
    char line[32];
    std::snprintf(line, sizeof line, "delay %d\n", seconds);
    print_script_line(line);
    return true;
}

bool execute_delay_token(const script_call& call) {
    int16_t seconds = 0;
    if (!read_short_value(call, &seconds)) return false;
    if (seconds > 0) wait_ticks(uint32_t(seconds) * 60);
    record_delay_value(seconds);
    return true;
}

bool describe_delay_token(const script_call& call) {
    int16_t seconds = 0;
    return read_short_value(call, &seconds);
}

bool compile_view_mask_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t on = 0;
    if (!parse_short_arg(cursor, "is_on", &on, 0, 1) || !expect_end_of_line(cursor)) return false;
    script_token header{kViewMaskOpcode, 0, kScriptTokenHeaderSize + 2};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &on, 2, script_data_short);
    return true;
}

bool print_view_mask_token(const script_call& call) {
    int16_t on = 0;
    if (!read_short_value(call, &on)) return false;
    char line[32];
    std::snprintf(line, sizeof line, "view_mask is_on %d\n", on);
    print_script_line(line);
    return true;
}

// Played, the value is read and nothing else changes.
bool read_view_mask_token(const script_call& call) {
    int16_t on = 0;
    return read_short_value(call, &on);
}

bool execute_invert_selection(const script_call& call) {
    if (!read_past_payload(call)) return false;
    invert_selection(true);
    return true;
}

bool execute_remove_selection(const script_call& call) {
    if (!read_past_payload(call)) return false;
    store_saved_selection(current_canvas);
    return true;
}

bool execute_reselect(const script_call& call) {
    if (!read_past_payload(call)) return false;
    reselect_saved_selection(current_canvas);
    return true;
}

// Older scripts clear the selection and deselect the layers with either name; from version 6 on
// "sel_none" only clears the selection and "deselect" only deselects the layers.
bool execute_deselect(const script_call& call) {
    if (!read_past_payload(call)) return false;
    canvas* c = current_canvas;
    const bool sel_none = call.token != nullptr && (call.token->extra & 1) != 0;
    const playback_node* node = call.node();
    const bool older = node == nullptr || node->script_version < kLayersOnlyVersion;
    if (older || sel_none) clear_selection(c);
    if (older || !sel_none) deselect_layers(c, 1);
    return true;
}

bool compile_deselect_line(const script_call& call) {
    return expect_end_of_line(call.cursor()) && compile_opcode_with_alias(call);
}

constexpr script_command kInvertSelectionRecord{.number = kInvertSelectionCommand,
                                                .flags =
                                                    opcode_needs_document | opcode_needs_selection_or_layer,
                                                .names = {"invert_selection"},
                                                .layout = {token_exactly, 0},
                                                .compile = compile_opcode_at_line_end,
                                                .print = print_name_alone,
                                                .execute = execute_invert_selection};
constexpr script_command kRemoveSelectionRecord{.number = kRemoveSelectionCommand,
                                                .flags = opcode_needs_document,
                                                .names = {"remove_selection"},
                                                .layout = {token_exactly, 0},
                                                .compile = compile_opcode_at_line_end,
                                                .print = print_name_alone,
                                                .execute = execute_remove_selection};
constexpr script_command kReselectRecord{.number = kReselectCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"reselect"},
                                         .layout = {token_exactly, 0},
                                         .compile = compile_opcode_at_line_end,
                                         .print = print_name_alone,
                                         .execute = execute_reselect};
constexpr script_command kDeselectRecord{.number = kDeselectCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"deselect", "sel_none"},
                                         .alias_name = 1,
                                         .unique_names = true,
                                         .layout = {token_exactly, 0},
                                         .compile = compile_deselect_line,
                                         .print = print_name_of_extra,
                                         .execute = execute_deselect};

constexpr script_command kDeleteCommand{.number = kDeleteOpcode,
                                        .flags = kDeleteFlags,
                                        .names = {"delete", "delete_btn"},
                                        .alias_name = 1,
                                        .compile = compile_delete_line,
                                        .print = print_delete_token,
                                        .execute = execute_delete_token};
constexpr script_command kDelayCommand{.number = kDelaySlot,
                                       .kind = script_key_short_slot,
                                       .names = {"delay"},
                                       .layout = {token_short_value},
                                       .compile = compile_short_value_line,
                                       .print = print_delay_token,
                                       .execute = execute_delay_token,
                                       .describe = describe_delay_token};
constexpr script_command kViewMaskCommand{.number = kViewMaskOpcode,
                                          .flags = opcode_needs_document,
                                          .names = {"view_mask"},
                                          .layout = {token_exactly, 2},
                                          .compile = compile_view_mask_line,
                                          .print = print_view_mask_token,
                                          .execute = read_view_mask_token,
                                          .describe = read_view_mask_token};

} // namespace

bool delete_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kDeleteCommand, mode, session, token, context, alias, delete_command_handler);
}

bool delay_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kDelayCommand, mode, session, token, context, alias, delay_command_handler);
}

bool view_mask_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kViewMaskCommand, mode, session, token, context, alias,
                              view_mask_command_handler);
}

bool invert_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                      void* context, int32_t alias) {
    return run_script_command(kInvertSelectionRecord, mode, session, token, context, alias,
                              invert_selection_command_handler);
}

bool remove_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                      void* context, int32_t alias) {
    return run_script_command(kRemoveSelectionRecord, mode, session, token, context, alias,
                              remove_selection_command_handler);
}

bool reselect_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kReselectRecord, mode, session, token, context, alias,
                              reselect_command_handler);
}

bool deselect_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kDeselectRecord, mode, session, token, context, alias,
                              deselect_command_handler);
}
