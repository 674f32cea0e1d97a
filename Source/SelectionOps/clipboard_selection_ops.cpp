// The clipboard's script commands. The commands record their own tokens when they run, so playing a token
// records what a person's use of the Edit menu would.
#include "SelectionOps/clipboard_selection_ops.h"

#include <cstdio>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "SelectionOps/floating_selection.h"
#include "Selections/clipboard_commands.h"
#include "Selections/clipboard_layer.h"

namespace {

// Ties the clipboard commands to the script system: a script_command record per command names the
// functions that compile a text line into a token, print the token back as text and carry it out.
// The handlers at the end pass their record, together with their own address, to
// run_script_command. Paste has two token forms, a bare header or a header followed by a position,
// and its functions tell them apart by the token's length. The registration function points two
// clipboard hooks at the selection fill and the mask erase, with progress switched on.
constexpr uint16_t kEditFlags = 0xa;
constexpr int16_t kPasteLimit = 32000;
constexpr int16_t kLeftName = 83; // of string list 24
constexpr int16_t kTopName = 82;
// Two int16_t values, left and then top.
constexpr int32_t kPlacedPayload = 4;

// Both coordinates are parsed and the line's end is checked before anything goes into the session,
// so a line that fails leaves no half-written token. "paste left 10 top -5" becomes a header whose
// length is kScriptTokenHeaderSize + 4, followed by the shorts 10 and -5; plain "paste" becomes
// the bare command.
bool compile_paste_line(const script_call& call) {
    char** cursor = call.cursor();
    if (!accept_keyword(cursor, "left")) {
        if (!expect_end_of_line(cursor)) return false;
        session_put_command(call.session, uint16_t(kPasteCommand));
        return true;
    }
    int16_t place[2] = {0, 0};
    if (!parse_short_arg(cursor, nullptr, &place[0], -kPasteLimit, kPasteLimit) ||
        !parse_short_arg(cursor, "top", &place[1], -kPasteLimit, kPasteLimit) || !expect_end_of_line(cursor))
        return false;
    // The length counts the header as well as the payload; read_place compares with the same sum,
    // so the two must change together.
    const script_token header{uint16_t(kPasteCommand), 0, kScriptTokenHeaderSize + kPlacedPayload};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, place, kPlacedPayload, script_data_short);
    return true;
}

// The position of a placed token; false for the short form or a stream that ends.
bool read_place(const script_call& call, int16_t* place, bool describe) {
    // Checked before the read, so that a token of another length takes nothing from the stream.
    if (!call.token || call.token->length != kScriptTokenHeaderSize + kPlacedPayload || !call.session)
        return false;
    // Noted before the values are read: left is described at this offset and top two bytes further
    // on.
    const int32_t at = session_get_position(call.session);
    if (session_get_bytes(call.session, place, kPlacedPayload, script_data_short) != session_read_ok) return false;
    if (describe) {
        describe_short_range_param(kLeftName, at, -kPasteLimit, kPasteLimit);
        describe_short_range_param(kTopName, at + 2, -kPasteLimit, kPasteLimit);
    }
    return true;
}

// A missing token is not the short form. Printing and describing then fail in read_place, while
// executing tests for it first and pastes without a position.
bool is_short_form(const script_call& call) {
    return call.token && call.token->length == kScriptTokenHeaderSize;
}

bool print_paste_token(const script_call& call) {
    if (is_short_form(call)) {
        print_script_line("paste\n");
        return true;
    }
    int16_t place[2];
    if (!read_place(call, place, false)) return false;
    // The longest line, with -32768 twice, takes 30 bytes with its terminator.
    char line[64];
    std::snprintf(line, sizeof line, "paste left %d top %d\n", place[0], place[1]);
    print_script_line(line);
    return true;
}

// The result of paste_clipboard is dropped, so false means just that a placed token's position
// could not be read.
bool execute_paste_token(const script_call& call) {
    if (!call.token || is_short_form(call)) {
        (void)paste_clipboard(false, 0, 0);
        return true;
    }
    int16_t place[2];
    if (!read_place(call, place, false)) return false;
    (void)paste_clipboard(true, place[0], place[1]);
    return true;
}

bool describe_paste_token(const script_call& call) {
    // A bare paste has no parameters, so there is nothing to describe and that counts as success.
    if (is_short_form(call)) return true;
    int16_t place[2];
    return read_place(call, place, true);
}

// The token is a header without payload, so the shared opcode compiler and name printer are enough
// for it.
constexpr script_command kCutRecord{.number = kCutCommand,
                              .flags = kEditFlags,
                              .names = {"cut"},
                              .layout = {token_exactly, 0},
                              .compile = compile_opcode_at_line_end,
                              .print = print_name_alone,
                              .execute = [](const script_call&) {
                                  cut_selection();
                                  return true;
                              }};
constexpr script_command kCopyRecord{.number = kCopyCommand,
                               .flags = kEditFlags,
                               .names = {"copy"},
                               .layout = {token_exactly, 0},
                               .compile = compile_opcode_at_line_end,
                               .print = print_name_alone,
                               .execute = [](const script_call&) {
                                   (void)copy_selection();
                                   return true;
                               }};
// No fixed layout is given, unlike in the other records, because the token comes in two lengths.
constexpr script_command kPasteRecord{.number = kPasteCommand,
                                .flags = 0x22,
                                .names = {"paste"},
                                .compile = compile_paste_line,
                                .print = print_paste_token,
                                .execute = execute_paste_token,
                                .describe = describe_paste_token};
constexpr script_command kPasteIntoNewPictureRecord{.number = kPasteIntoNewPictureCommand,
                                              .flags = 0x20,
                                              .extra = 0x1,
                                              .names = {"paste_into_new_picture"},
                                              .layout = {token_exactly, 0},
                                              .compile = compile_opcode_at_line_end,
                                              .print = print_name_alone,
                                              .execute = [](const script_call&) {
                                                  (void)paste_into_new_picture();
                                                  return true;
                                              }};
constexpr script_command kClearRecord{.number = kClearCommand,
                                .flags = kEditFlags,
                                .names = {"clear"},
                                .layout = {token_exactly, 0},
                                .compile = compile_opcode_at_line_end,
                                .print = print_name_alone,
                                .execute = [](const script_call&) {
                                    clear_selection_contents(true);
                                    return true;
                                }};

// Fits the five-argument fill to the hook's four arguments.
void fill_selected(picture* pic, const Rect* area, uint32_t value, bool through_mask) {
    fill_selected_area(pic, area, value, through_mask, true);
}

void erase_selected_mask(mask_channel* mask, const Rect* area) {
    erase_selected_mask_area(mask, area, true);
}

} // namespace

void register_clipboard_selection_ops() {
    // Plain assignments, so calling this again changes nothing.
    clipboard_pictures.fill_selected = fill_selected;
    clipboard_pictures.erase_selected_mask = erase_selected_mask;
}

bool cut_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    // The last argument has to be this same handler, and the record that of the same command; the
    // handlers below keep to the same pairing.
    return run_script_command(kCutRecord, mode, session, token, context, alias, cut_script_command);
}

bool copy_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kCopyRecord, mode, session, token, context, alias, copy_script_command);
}

bool paste_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kPasteRecord, mode, session, token, context, alias, paste_script_command);
}

bool paste_into_new_picture_script_command(int16_t mode, script_session* session, script_token* token,
                                           void* context, int32_t alias) {
    return run_script_command(kPasteIntoNewPictureRecord, mode, session, token, context, alias,
                              paste_into_new_picture_script_command);
}

bool clear_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kClearRecord, mode, session, token, context, alias, clear_script_command);
}
