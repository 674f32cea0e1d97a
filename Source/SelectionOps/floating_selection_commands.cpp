/*
 * Connects script text, tokens and the layer engines for five commands on floating layers: float,
 * move, duplicate, drop and delete. A compile function parses one text line and writes a token
 * header and payload to the session; the print, execute and describe functions read that payload
 * back with the same order and types, so a change on one side must be made on the other. The
 * script_command records bind those functions to an opcode and a payload length, and the exported
 * functions hand a record to run_script_command. Execution works on current_canvas, whose op_rect
 * carries an area between steps: floating may set it, float_move measures from it and dropping
 * invalidates it.
 */
#include "SelectionOps/floating_selection_commands.h"

#include <cstdio>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/floating_selection.h"
#include "SelectionOps/layer_dragging.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "WetMedia/playback_rect_mapping.h"

namespace {

// The number stands both in the header a compile function writes and in the command's record, so
// the two places must go on sharing these constants.
constexpr uint16_t kFloatSelectionOpcode = 31;
constexpr uint16_t kFloatMoveOpcode = 32;
constexpr uint16_t kDeleteFloatingOpcode = 33;
constexpr uint16_t kDropFloatingOpcode = 34;
constexpr uint16_t kDuplicateFloatingOpcode = 96;
constexpr uint16_t kMoveDeltaBytes = 4; // "float_move_delta": x, y; "float_move": a rectangle of 8
// Two flag bytes and four shorts: 2 + 4 * 2 = 10.
constexpr uint16_t kFloatArgumentBytes = 10; // rectangular, option, then top, left, bottom, right

// "float_selection top t left l bottom b right r", then "rectangular" and "option", each optional, in that
// order.
bool compile_float_line(const script_call& call) {
    // The parsers move the cursor through this pointer, so the calls below have to follow the
    // order of the words in the line.
    char** cursor = call.cursor();
    int16_t sides[4] = {};
    const char* keywords[4] = {"top", "left", "bottom", "right"};
    for (int i = 0; i < 4; ++i)
        if (!parse_short_arg(cursor, keywords[i], &sides[i], -32767, 32767)) return false;
    // A braced list is evaluated left to right, so "rectangular" is tried before "option". With
    // the two words swapped, one is left over and the end-of-line check refuses the line.
    const uint8_t flags[2] = {uint8_t(accept_keyword(cursor, "rectangular") ? 1 : 0),
                              uint8_t(accept_keyword(cursor, "option") ? 1 : 0)};
    if (!expect_end_of_line(cursor)) return false;
    // Nothing is written until the whole line has parsed, so a bad line leaves no partial token.
    // The length counts the header as well as the 10 payload bytes.
    const script_token header{kFloatSelectionOpcode, 0, kScriptTokenHeaderSize + kFloatArgumentBytes};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, flags, 2, script_data_raw);
    session_put_bytes(call.session, sides, 8, script_data_short);
    return true;
}

// Takes the payload in the order compile_float_line wrote it, flags as raw bytes and sides as
// shorts. r is set only when both reads succeed; on failure flags may already have been filled.
bool read_float_token(const script_call& call, uint8_t flags[2], Rect* r) {
    int16_t v[4] = {};
    if (session_get_bytes(call.session, flags, 2, script_data_raw) != session_read_ok ||
        session_get_bytes(call.session, v, sizeof v, script_data_short) != session_read_ok)
        return false;
    *r = Rect{v[0], v[1], v[2], v[3]};
    return true;
}

bool print_float_token(const script_call& call) {
    uint8_t flags[2] = {};
    Rect r{};
    if (!read_float_token(call, flags, &r)) return false;
    char line[160];
    // The words come out in the order compile_float_line expects, so a printed line compiles back
    // to the same payload. With flags {0, 1} only " option" is added.
    std::snprintf(line, sizeof line, "float_selection top %d left %d bottom %d right %d%s%s\n", r.top, r.left,
                  r.bottom, r.right, flags[0] ? " rectangular" : "", flags[1] ? " option" : "");
    print_script_line(line);
    return true;
}

// The canvas's own selection is floated when it has one (as a rectangle when it is one: the recorded flag is
// not used); else the friskets when there are some, or the recorded rectangle.
bool execute_float_token(const script_call& call) {
    uint8_t flags[2] = {};
    Rect r{};
    // The payload is read before the canvas is tested, so the stream stands past this token even
    // when there is no canvas and the command ends as done.
    if (!read_float_token(call, flags, &r)) return false;
    canvas* c = current_canvas;
    if (c == nullptr) return true;
    if (const playback_node* node = call.node(); node != nullptr && node->map_to_selection)
        map_playback_rect(node, &r);
    // The shape comes from the canvas's own selection; it is overridden below only when the
    // recorded rectangle is used. The mapped r matters in that one case too.
    uint8_t rectangular = c->selection_is_rect;
    if (!canvas_has_selection(c)) {
        // A null next marks a frisket list that has not been set up, so it is tested before
        // list_is_empty looks at the ring.
        if (c->friskets.next == nullptr || list_is_empty(&c->friskets)) {
            // Nothing selected: the recorded rectangle is what floats.
            c->op_rect = r;
            rectangular = 1;
        } else {
            // Friskets exist but the canvas reports no selection, so the selection is switched on
            // for them before the lift.
            c->selection_active = 1;
            c->marquee_visible = 1;
        }
    }
    // A current pixel layer is lifted from; with another kind of layer, or none, the pixels come
    // from the canvas itself. The choice is made before deselect_layers, so it rests on the layer
    // that was current when the token started.
    picture* layer = c->current_layer;
    picture* source = layer != nullptr && layer->kind == picture_kind_pixel ? layer : c;
    deselect_layers(c, 0);
    // After a successful lift the canvas selection is cleared. After a failed one it is kept, and
    // the layer controls are refreshed because the layers have already been deselected. The token
    // counts as executed in both cases.
    if (float_selection(c, source, rectangular, flags[1], 1, 1))
        clear_selection(c);
    else
        update_layer_controls(false);
    return true;
}

// "float_move_delta x dx y dy" and "float_move top t left l bottom b right r".
bool compile_move_line(const script_call& call) {
    char** cursor = call.cursor();
    // One opcode serves both names, and a nonzero alias means the line began with the delta form.
    const bool delta = call.alias != 0;
    int16_t v[4] = {};
    const char* delta_keys[2] = {"x", "y"};
    const char* rect_keys[4] = {"top", "left", "bottom", "right"};
    const int count = delta ? 2 : 4;
    for (int i = 0; i < count; ++i)
        if (!parse_short_arg(cursor, delta ? delta_keys[i] : rect_keys[i], &v[i], -32767, 32767)) return false;
    if (!expect_end_of_line(cursor)) return false;
    // Two shorts make 4 bytes and four make 8. The header has no other mark of the form, so
    // read_move_token tells them apart by this length.
    const uint16_t bytes = uint16_t(count * 2);
    const script_token header{kFloatMoveOpcode, 0, int32_t(kScriptTokenHeaderSize + bytes)};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, v, bytes, script_data_short);
    return true;
}

// A token of four bytes is a delta, one of eight a rectangle.
bool read_move_token(const script_call& call, int16_t v[4], bool* delta) {
    *delta = call.token == nullptr || call.token->length < kScriptTokenHeaderSize + 8;
    // A null token is also taken as a delta. In that form v[2] and v[3] are left as the caller set
    // them, which is zero in the callers here.
    const uint16_t bytes = *delta ? kMoveDeltaBytes : 8;
    return session_get_bytes(call.session, v, bytes, script_data_short) == session_read_ok;
}

// The name printed follows from the payload length, not from an alias, so the line compiles back
// to the same form.
bool print_move_token(const script_call& call) {
    int16_t v[4] = {};
    bool delta = false;
    if (!read_move_token(call, v, &delta)) return false;
    char line[160];
    if (delta)
        std::snprintf(line, sizeof line, "float_move_delta x %d y %d\n", v[0], v[1]);
    else
        std::snprintf(line, sizeof line, "float_move top %d left %d bottom %d right %d\n", v[0], v[1], v[2], v[3]);
    print_script_line(line);
    return true;
}

// The selected layers move by the delta (mapped as the playback maps), or by the recorded rectangle's corner
// less the operation area's.
bool execute_move_token(const script_call& call) {
    int16_t v[4] = {};
    bool delta = false;
    if (!read_move_token(call, v, &delta)) return false;
    canvas* c = current_canvas;
    if (c == nullptr) return true;
    const playback_node* node = call.node();
    // Mapping is applied only when the playback node asks for it; without a node the recorded
    // numbers are used as they are.
    const bool mapped = node != nullptr && node->map_to_selection;
    int16_t dh = 0, dv = 0;
    if (delta) {
        // The delta is laid out as a rectangle from the origin so that map_playback_rect can scale
        // it like other areas. Rect takes top, left, bottom, right, so x 5 y 3 becomes {0, 0, 3,
        // 5} and, unmapped, gives dh 5 and dv 3.
        Rect r{0, 0, v[1], v[0]};
        if (mapped) map_playback_rect(node, &r);
        dh = int16_t(r.right - r.left);
        dv = int16_t(r.bottom - r.top);
    } else {
        Rect r{v[0], v[1], v[2], v[3]};
        if (mapped) map_playback_rect(node, &r);
        // Only the top left corner counts; bottom and right do not affect the distance. With a
        // recorded left of 200 and top of 100, and op_rect at left 50 and top 40, the layers move
        // by 150 and 60.
        dh = int16_t(r.left - c->op_rect.left);
        dv = int16_t(r.top - c->op_rect.top);
    }
    move_selected_layers(c, dh, dv);
    return true;
}

// Offers no value for editing; success means that the payload could be read in the form its length
// implies.
bool describe_move_token(const script_call& call) {
    int16_t v[4] = {};
    bool delta = false;
    return read_move_token(call, v, &delta);
}

// With a current layer the selected layers are duplicated in one undo step (the duplication records the
// token).
bool execute_duplicate_token(const script_call& call) {
    // The payload is passed over before the layers are touched, so a token that cannot be read
    // changes nothing.
    if (!read_past_payload(call)) return false;
    duplicate_layers_command(current_canvas);
    return true;
}

bool describe_float_token(const script_call& call) {
    uint8_t flags[2] = {};
    Rect r{};
    return read_float_token(call, flags, &r);
}

// "drop_floating_selection" with the optional word "masked"; any other word is an error.
bool compile_drop_line(const script_call& call) {
    char** cursor = call.cursor();
    // Stored as a 16-bit value, because the print, execute and describe functions fetch it with
    // read_short_value.
    const int16_t masked = accept_keyword(cursor, "masked") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    const script_token header{kDropFloatingOpcode, 0, kScriptTokenHeaderSize + 2};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &masked, 2, script_data_short);
    return true;
}

bool print_drop_token(const script_call& call) {
    int16_t masked = 0;
    if (!read_short_value(call, &masked)) return false;
    print_script_line(masked ? "drop_floating_selection masked\n" : "drop_floating_selection\n");
    return true;
}

bool execute_drop_token(const script_call& call) {
    int16_t masked = 0;
    if (!read_short_value(call, &masked)) return false;
    canvas* c = current_canvas;
    if (c == nullptr) return true;
    // The drop comes first and op_rect is read after it, so the area invalidated is the one
    // op_rect holds once the layer has been laid down.
    drop_floater_into_canvas(c, masked != 0);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

// The selected layers leave the tree in one undo step (the engine records the token).
bool execute_delete_floating_token(const script_call& call) {
    if (!read_past_payload(call)) return false;
    delete_floating_selection(current_canvas);
    return true;
}

bool describe_drop_token(const script_call& call) {
    int16_t masked = 0;
    return read_short_value(call, &masked);
}

constexpr script_command kFloatSelectionRecord{.number = kFloatSelectionOpcode,
                                               .flags = opcode_needs_document,
                                               .names = {"float_selection"},
                                               .layout = {token_exactly, kFloatArgumentBytes},
                                               .compile = compile_float_line,
                                               .print = print_float_token,
                                               .execute = execute_float_token,
                                               .describe = describe_float_token};
// The least length is that of the delta form, which lets the 8-byte rectangle through as well; an
// exact length would shut out one of the two names.
constexpr script_command kFloatMoveRecord{.number = kFloatMoveOpcode,
                                          .flags = opcode_needs_document | opcode_needs_layer,
                                          .names = {"float_move_delta", "float_move"},
                                          .alias_name = 0,
                                          .unique_names = true,
                                          .layout = {token_at_least, kMoveDeltaBytes},
                                          .compile = compile_move_line,
                                          .print = print_move_token,
                                          .execute = execute_move_token,
                                          .describe = describe_move_token};
// With an empty payload there is nothing to parse, print or describe beyond the name, so the
// shared helpers serve and no describe function is given.
constexpr script_command kDuplicateFloatingRecord{.number = kDuplicateFloatingOpcode,
                                                  .flags = opcode_needs_document | opcode_needs_layer,
                                                  .names = {"floating_duplicate_selection"},
                                                  .layout = {token_exactly, 0},
                                                  .compile = compile_opcode_at_line_end,
                                                  .print = print_name_alone,
                                                  .execute = execute_duplicate_token};
constexpr script_command kDeleteFloatingRecord{.number = kDeleteFloatingOpcode,
                                               .flags = opcode_needs_document | opcode_needs_layer,
                                               .names = {"delete_floating_selection"},
                                               .layout = {token_exactly, 0},
                                               .compile = compile_opcode_at_line_end,
                                               .print = print_name_alone,
                                               .execute = execute_delete_floating_token};
// The payload is the single short that holds the masked choice.
constexpr script_command kDropFloatingRecord{.number = kDropFloatingOpcode,
                                             .flags = opcode_needs_document | opcode_needs_layer,
                                             .names = {"drop_floating_selection"},
                                             .layout = {token_exactly, 2},
                                             .compile = compile_drop_line,
                                             .print = print_drop_token,
                                             .execute = execute_drop_token,
                                             .describe = describe_drop_token};

} // namespace

// The exported functions share this shape: the arguments go on unexamined with the command's
// record, together with the function's own address.
bool float_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kFloatSelectionRecord, mode, session, token, context, alias, float_selection_command);
}

bool float_move_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kFloatMoveRecord, mode, session, token, context, alias, float_move_command);
}

bool floating_duplicate_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                          int32_t alias) {
    return run_script_command(kDuplicateFloatingRecord, mode, session, token, context, alias,
                              floating_duplicate_selection_command);
}

bool drop_floating_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                     int32_t alias) {
    return run_script_command(kDropFloatingRecord, mode, session, token, context, alias,
                              drop_floating_selection_command);
}

bool delete_floating_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                       int32_t alias) {
    return run_script_command(kDeleteFloatingRecord, mode, session, token, context, alias,
                              delete_floating_selection_command);
}
