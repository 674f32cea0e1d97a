/*
 * Defines the script commands for deleting, pausing, the mask view and the selection. Each command
 * is a constant record that joins its names and token layout to callbacks, and its handler passes
 * that record to run_script_command with the requested mode. Compile callbacks parse a text line
 * and put a token into the session, print callbacks turn a token back into text, and execute
 * callbacks carry it out, mostly on current_canvas. A callback that takes a token reads its
 * payload before doing anything else, so a failed read changes nothing.
 */
#include "DocumentWindows/document_script_commands.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "DocumentWindows/view_command_services.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_commands.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "WetMedia/playback_rect_mapping.h"

namespace {

// Delete and invert_selection ask for a selection or a layer besides a document; the other
// commands flagged here ask for a document alone.
constexpr uint16_t kDeleteFlags = opcode_needs_document | opcode_needs_selection_or_layer;
constexpr int16_t kLayersOnlyVersion = 6; // scripts from this version on tell Delete from the button
// Four 16-bit values. This is the smallest payload a rectangle_selection token may have, and the
// style, when there is one, follows it.
constexpr int32_t kRectangleBytes = 8;     // top, left, bottom, right
constexpr int16_t kMarqueeCommand = 29;    // extra 1: "hide_marquee"
constexpr int16_t kTransformSelectionCommand = 285;

} // namespace

// Any value other than zero is recorded as extra 1, the same extra that compile_delete_line writes
// for the alias name.
void record_delete_command(int16_t value) {
    record_command_with_extra(kDeleteOpcode, value ? 1 : 0);
}

void record_delay_value(int16_t seconds) {
    record_short_value(kDelaySlot, seconds);
}

// Records exactly what record_delay_value does, since kDelaySlot is 51.
void record_token_51(int16_t value) {
    record_delay_value(value);
}

namespace {

// The end of the line is checked before the token is written, so a line with trailing text fails
// and leaves nothing in the session. The two names share one opcode and differ only in the extra:
// 1 for "delete_btn", 0 for "delete".
bool compile_delete_line(const script_call& call) {
    if (!expect_end_of_line(call.cursor())) return false;
    session_put_command_with_extra(call.session, kDeleteOpcode, call.alias ? 1 : 0);
    return true;
}

// With a token at hand the extra picks the name to print, so "delete_btn" comes back as it was
// written; without one the plain name is printed.
bool print_delete_token(const script_call& call) {
    if (!read_past_payload(call)) return false;
    if (call.token) return print_name_of_extra(call);
    print_script_line("delete\n");
    return true;
}

// From version 6 on, the low bit of the extra reaches delete_selection_contents and the last
// argument is 0. Older scripts, and calls without a playback node, pass 0 and 1 instead, whatever
// the extra says.
bool execute_delete_token(const script_call& call) {
    if (!read_past_payload(call)) return false;
    const uint16_t extra = call.token ? call.token->extra : 0;
    const playback_node* node = call.node();
    if (node && node->script_version >= kLayersOnlyVersion)
        delete_selection_contents(current_canvas, int16_t(extra & 1), 0);
    else
        delete_selection_contents(current_canvas, 0, 1);
    // The command is recorded again after it has run, on both branches, with the extra cut to its
    // low bit: 3 is recorded as 1. A missing token counts as extra 0.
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

// Ticks run at 60 to the second, so a delay of 3 waits 180 ticks. Zero and negative values do not
// wait, and the test also keeps a negative value from turning into a huge unsigned count. The
// value is recorded either way.
bool execute_delay_token(const script_call& call) {
    int16_t seconds = 0;
    if (!read_short_value(call, &seconds)) return false;
    if (seconds > 0) wait_ticks(uint32_t(seconds) * 60);
    record_delay_value(seconds);
    return true;
}

// Reads the value without waiting or recording, so the result only tells whether the value could
// be read.
bool describe_delay_token(const script_call& call) {
    int16_t seconds = 0;
    return read_short_value(call, &seconds);
}

// Writes the token by hand: first a header whose length counts itself and the 2-byte value, then
// the value. The length must agree with the bytes that follow and with the record's layout of
// exactly 2. A value outside 0..1 or trailing text fails before anything is written.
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
    // The longest line, with -32768 as the value, takes 23 characters and the terminator, so it
    // fits.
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

// Unlike the two commands after it, this one passes no canvas to the function that does the work.
bool execute_invert_selection(const script_call& call) {
    if (!read_past_payload(call)) return false;
    invert_selection(true);
    return true;
}

// The work is done by store_saved_selection, the counterpart of the reselect_saved_selection that
// "reselect" calls on the same canvas.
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
    // A call without a playback node counts as an older script and does both steps; a call without
    // a token counts as "deselect". In version 6, extra 1 clears the selection and leaves the
    // layers selected, while extra 0 does the reverse.
    if (!read_past_payload(call)) return false;
    canvas* c = current_canvas;
    const bool sel_none = call.token != nullptr && (call.token->extra & 1) != 0;
    const playback_node* node = call.node();
    const bool older = node == nullptr || node->script_version < kLayersOnlyVersion;
    if (older || sel_none) clear_selection(c);
    if (older || !sel_none) deselect_layers(c, 1);
    return true;
}

// "rectangle_selection top t left l bottom b right r style s"; the style is optional (0) and limited to 0..2.
bool compile_rectangle_selection_line(const script_call& call) {
    // The four sides are required and must come in this order, which is also the field order of
    // Rect. "top 10 left 20 bottom 50 right 80" gives Rect{10, 20, 50, 80} with style 0.
    char** cursor = call.cursor();
    int16_t sides[4] = {};
    const char* keywords[4] = {"top", "left", "bottom", "right"};
    for (int i = 0; i < 4; ++i)
        if (!parse_short_arg(cursor, keywords[i], &sides[i], -32767, 32767)) return false;
    int16_t style = 0;
    // accept_keyword has already taken the word "style", so the parser gets no keyword and reads
    // only the number. Without the word, style stays 0 and anything else left on the line fails
    // the check below.
    if (accept_keyword(cursor, "style") && !parse_short_arg(cursor, nullptr, &style, 0, 2)) return false;
    if (!expect_end_of_line(cursor)) return false;
    put_rectangle_selection_token(call.session, Rect{sides[0], sides[1], sides[2], sides[3]}, style);
    return true;
}

// Older scripts wrote the rectangle alone.
bool read_rectangle_selection(const script_call& call, Rect* rect, int16_t* style, bool* has_style) {
    // The outputs are set only once all four sides have been read. Whether a style follows is
    // judged from the token's length, which must cover the header and 10 bytes; without a token
    // there is none.
    int16_t v[4] = {};
    if (session_get_bytes(call.session, v, sizeof v, script_data_short) != session_read_ok) return false;
    *rect = Rect{v[0], v[1], v[2], v[3]};
    *style = 0;
    *has_style = call.token != nullptr && call.token->length >= kScriptTokenHeaderSize + kRectangleBytes + 2;
    // The style is read only when the length covers it. Reading it regardless would take two bytes
    // that are not part of an older, 8-byte token.
    return !*has_style || session_get_bytes(call.session, style, 2, script_data_short) == session_read_ok;
}

bool print_rectangle_selection_token(const script_call& call) {
    Rect r{};
    int16_t style = 0;
    bool has_style = false;
    if (!read_rectangle_selection(call, &r, &style, &has_style)) return false;
    char line[160];
    // n is where the next piece goes. The longest line, with -32768 in all five places, is 83
    // characters, so n stays below the buffer size and the remaining size cannot wrap. A token
    // without a style prints without one, so the text keeps the older form.
    int n = std::snprintf(line, sizeof line, "rectangle_selection top %d left %d bottom %d right %d", r.top,
                          r.left, r.bottom, r.right);
    if (has_style) n += std::snprintf(line + n, sizeof line - size_t(n), " style %d", style);
    std::snprintf(line + n, sizeof line - size_t(n), "\n");
    print_script_line(line);
    return true;
}

bool execute_rectangle_selection_token(const script_call& call) {
    Rect r{};
    int16_t style = 0;
    bool has_style = false;
    if (!read_rectangle_selection(call, &r, &style, &has_style)) return false;
    canvas* c = current_canvas;
    // The payload has been read by now, so playback can go on past the token; with no document
    // there is simply nothing to select.
    if (c == nullptr) return true;
    // Mapping comes before the limits below, so that it is the mapped rectangle that is cut to the
    // canvas. The other way round, mapping could move an edge outside again.
    if (const playback_node* node = call.node(); node != nullptr && node->map_to_selection)
        map_playback_rect(node, &r);
    // Cuts each side to the canvas: {-10, -5, 500, 900} on a canvas 300 high and 400 wide becomes
    // {0, 0, 300, 400}. The style is limited again below because a token's value, unlike that of a
    // compiled line, has not been checked.
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, c->height);
    r.right = std::min(r.right, c->width);
    (void)make_rectangle_selection(&r, std::clamp<int16_t>(style, 0, 2), true);
    // Comes after the new selection is made, so that the fields are updated from it.
    update_selection_fields(0);
    return true;
}

// The end of the line is tested first, and && then keeps a line with trailing text from producing
// a token.
bool compile_alias_at_line_end(const script_call& call) {
    return expect_end_of_line(call.cursor()) && compile_opcode_with_alias(call);
}

// A layout of exactly 0 means the token is a bare header, so compiling needs no more than the
// opcode and playing needs only read_past_payload before the action.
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
// alias_name is the index of "sel_none", whose tokens carry extra 1; execute_deselect tests that
// bit and print_name_of_extra prints from it. Swapping the two names would change what existing
// tokens mean.
constexpr script_command kDeselectRecord{.number = kDeselectCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"deselect", "sel_none"},
                                         .alias_name = 1,
                                         .unique_names = true,
                                         .layout = {token_exactly, 0},
                                         .compile = compile_alias_at_line_end,
                                         .print = print_name_of_extra,
                                         .execute = execute_deselect};

// At least, not exactly, 8 bytes: tokens with the rectangle alone and tokens with a style after it
// both have to pass.
constexpr script_command kRectangleSelectionRecord{.number = kRectangleSelectionCommand,
                                                   .flags = opcode_needs_document,
                                                   .names = {"rectangle_selection"},
                                                   .layout = {token_at_least, kRectangleBytes},
                                                   .compile = compile_rectangle_selection_line,
                                                   .print = print_rectangle_selection_token,
                                                   .execute = execute_rectangle_selection_token};
// Played, neither changes anything: the marquee follows the selection.
constexpr script_command kMarqueeRecord{.number = kMarqueeCommand,
                                        .flags = opcode_needs_document,
                                        .names = {"show_marquee", "hide_marquee"},
                                        .alias_name = 1,
                                        .unique_names = true,
                                        .layout = {token_exactly, 0},
                                        .compile = compile_alias_at_line_end,
                                        .print = print_name_of_extra,
                                        .execute = read_past_payload};
// Playing it only moves past the payload, so the line can be compiled, printed and played without
// touching the selection.
constexpr script_command kTransformSelectionRecord{.number = kTransformSelectionCommand,
                                                   .flags = opcode_needs_document,
                                                   .names = {"transform_selection"},
                                                   .layout = {token_exactly, 0},
                                                   .compile = compile_opcode_at_line_end,
                                                   .print = print_name_alone,
                                                   .execute = read_past_payload};

// The name order is tied to the extra here too: index 0 is "delete" and index 1 is "delete_btn".
constexpr script_command kDeleteCommand{.number = kDeleteOpcode,
                                        .flags = kDeleteFlags,
                                        .names = {"delete", "delete_btn"},
                                        .alias_name = 1,
                                        .compile = compile_delete_line,
                                        .print = print_delete_token,
                                        .execute = execute_delete_token};
// kind makes this a short value slot, so number is a slot and not an opcode. The slot carries one
// value, which compile_short_value_line writes and read_short_value reads.
constexpr script_command kDelayCommand{.number = kDelaySlot,
                                       .kind = script_key_short_slot,
                                       .names = {"delay"},
                                       .layout = {token_short_value},
                                       .compile = compile_short_value_line,
                                       .print = print_delay_token,
                                       .execute = execute_delay_token,
                                       .describe = describe_delay_token};
// Execute and describe share one function, since both only need the 2-byte value to be read.
constexpr script_command kViewMaskCommand{.number = kViewMaskOpcode,
                                          .flags = opcode_needs_document,
                                          .names = {"view_mask"},
                                          .layout = {token_exactly, 2},
                                          .compile = compile_view_mask_line,
                                          .print = print_view_mask_token,
                                          .execute = read_view_mask_token,
                                          .describe = read_view_mask_token};

} // namespace

// The handlers from here on share this shape: each gives run_script_command its own record and its
// own address and passes the other arguments through unchanged. A new handler copied from one of
// these must change both.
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

bool rectangle_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias) {
    return run_script_command(kRectangleSelectionRecord, mode, session, token, context, alias,
                              rectangle_selection_command_handler);
}

bool marquee_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kMarqueeRecord, mode, session, token, context, alias, marquee_command_handler);
}

bool transform_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias) {
    return run_script_command(kTransformSelectionRecord, mode, session, token, context, alias,
                              transform_selection_command_handler);
}
