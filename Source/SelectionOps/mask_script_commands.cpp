/*
 * Gives the script commands for channels, masks and the selection their steps. For each command a
 * compile step turns a text line into a token, a print step turns the token back into a line, and
 * an execute step plays it on the current document. The shorts of a body are written, read and
 * printed in one order, so the steps of a command must change together. Channels are named by kind
 * and index and looked up when played; apart from new_mask, a channel that is not found is passed
 * over and the script goes on. The public functions at the end of each group hand their command's
 * table to run_script_command.
 */
#include "SelectionOps/mask_script_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Selections/channel_list.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_commands.h"
#include "Selections/select_mask.h"
#include "Selections/selection_masks.h"
#include "Selections/selection_state.h"
#include "Selections/selection_store.h"

namespace {

// Every channel kind recording writes, the layer mask's included, compiles back as itself.
constexpr int16_t kMostKind = channel_layer_mask, kMostIndex = 32;
// Limits what a text line may say. A played token is not held to it: an index with no channel
// simply finds nothing in the lookup.
constexpr int16_t kMostChannelIndex = 32;
constexpr int16_t kMostStoreKind = channel_layer_mask;
constexpr int16_t kTransparentMaskSlot = 63;

} // namespace

namespace {

// Both arguments are needed, in this order, and nothing may follow them. The token is put only
// when the whole line has parsed.
bool compile_select_mask_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t kind = 0, index = 0;
    if (!parse_short_arg(cursor, "mask_type", &kind, 0, kMostKind) ||
        !parse_short_arg(cursor, "index", &index, 0, kMostIndex) || !expect_end_of_line(cursor))
        return false;
    put_select_mask_token(call.session, kind, index);
    return true;
}

// The 4 bytes are kind, then index, the exact size the command's layout asks for.
bool read_select_mask(const script_call& call, int16_t body[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, body, 4, script_data_short) == session_read_ok;
}

bool print_select_mask_token(const script_call& call) {
    int16_t body[2] = {0, 0};
    if (!read_select_mask(call, body)) return false;
    char line[64];
    // Prints the same words in the order compile_select_mask_line expects, so a printed line
    // compiles back.
    std::snprintf(line, sizeof line, "select_mask mask_type %d index %d\n", body[0], body[1]);
    print_script_line(line);
    return true;
}

bool execute_select_mask_token(const script_call& call) {
    int16_t body[2] = {0, 0};
    if (!read_select_mask(call, body)) return false;
    // A channel that does not exist leaves everything as it is.
    canvas* c = current_canvas;
    channel_entry* entry = find_channel_by_kind_index(c, body[0], body[1]);
    if (entry == nullptr) return true;
    // A channel that is selected already is not made current a second time.
    if (!entry->selected) {
        set_current_channel(c, entry);
        record_select_mask(c, entry);
    }
    record_select_mask(c, entry);
    redraw_element(kElementMaskList, false);
    return true;
}

// Has no describe step, so that field keeps its default. The layout's 4 bytes are the two shorts
// of the body.
constexpr script_command kSelectMask{.number = kSelectMaskCommand,
                                     .flags = opcode_needs_document,
                                     .names = {"select_mask"},
                                     .layout = {token_exactly, 4},
                                     .compile = compile_select_mask_line,
                                     .print = print_select_mask_token,
                                     .execute = execute_select_mask_token};

} // namespace

// Passes its own address along with the table, as the other command functions here do; a new
// command needs its own function in the same way.
bool select_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kSelectMask, mode, session, token, context, alias, select_mask_command);
}

namespace {

// Reads count shorts from where the session stands and moves it past them, so calls can follow
// each other through a body, as read_attributes does. The count is turned into bytes: 4 shorts are
// 8 bytes.
bool read_shorts(const script_call& call, int16_t* out, uint16_t count) {
    return call.session != nullptr &&
           session_get_bytes(call.session, out, uint16_t(count * 2), script_data_short) == session_read_ok;
}

// "mask_type k index i op o" as the two mask commands write them.
bool parse_channel_and_op(char** cursor, int16_t* kind, int16_t* index, int16_t* op) {
    // The op is held between replace and intersect, the ends of the selection operations a line
    // may name.
    return parse_short_arg(cursor, "mask_type", kind, 0, kMostStoreKind) &&
           parse_short_arg(cursor, "index", index, 0, kMostChannelIndex) &&
           parse_short_arg(cursor, "op", op, selection_op_replace, selection_op_intersect);
}

// A record_name_code of 1 promises a name after it. With 0 the name is not looked for, so a name
// on the line anyway fails the end-of-line test.
bool compile_save(const script_call& call) {
    char** cursor = call.cursor();
    int16_t kind = 0, index = 0, op = 0, code = 0;
    if (!parse_channel_and_op(cursor, &kind, &index, &op) ||
        !parse_short_arg(cursor, "record_name_code", &code, 0, 1))
        return false;
    unsigned char name[256] = {};
    if (code != 0 && !parse_string_arg(cursor, name)) return false;
    if (!expect_end_of_line(cursor)) return false;
    // A null name tells the token writer that there is none, which is not the same as an empty
    // one.
    put_save_selection_token(call.session, kind, index, op, code != 0 ? name : nullptr);
    return true;
}

// The save token's values and name; false for a token whose length does not match what it says it holds.
bool read_save(const script_call& call, int16_t body[4], unsigned char* name) {
    // The four shorts are kind, index, op and the name code; the name, if there is one, comes
    // after them.
    if (!read_shorts(call, body, 4)) return false;
    name[0] = 0;
    // Without a name the token must be the header and 8 bytes exactly. The test is made here
    // because the command's layout sets only a minimum.
    if (body[3] == 0) return call.token->length == kScriptTokenHeaderSize + 8;
    if (session_get_pstring(call.session, name) != session_read_ok) return false;
    // The length must also agree with the name that was read: a name of 5 characters needs the
    // header, 8 bytes and pstring_payload_size(5).
    return name[0] <= kMostMaskNameLength &&
           call.token->length == kScriptTokenHeaderSize + 8 + pstring_payload_size(name[0]);
}

bool print_save(const script_call& call) {
    int16_t body[4] = {};
    unsigned char name[256] = {};
    if (!read_save(call, body, name)) return false;
    char line[240];
    // The name is written only when the code says there is one, since compile_save would refuse a
    // line with code 0 and a name.
    if (body[3] != 0)
        std::snprintf(line, sizeof line, "save_selection mask_type %d index %d op %d record_name_code %d %s\n",
                      body[0], body[1], body[2], body[3], quoted_script_string(name, kMostMaskNameLength).c_str());
    else
        std::snprintf(line, sizeof line, "save_selection mask_type %d index %d op %d record_name_code %d\n",
                      body[0], body[1], body[2], body[3]);
    print_script_line(line);
    return true;
}

// The channel list is brought up to date first, because the kind and index are looked up in it.
bool execute_save(const script_call& call) {
    int16_t body[4] = {};
    unsigned char name[256] = {};
    if (!read_save(call, body, name)) return false;
    canvas* c = current_canvas;
    sync_channel_list();
    channel_entry* entry = find_channel_by_kind_index(c, body[0], body[1]);
    if (entry == nullptr) return true;
    // The composite channel is not a mask to save into, so it is passed on as null, the same as no
    // entry.
    save_selection_to_mask(c, entry->kind == channel_composite ? nullptr : entry, body[2],
                           body[3] != 0 ? name : nullptr);
    return true;
}

// The same first three arguments as a save line, with no name to follow, which lets the token have
// a fixed size.
bool compile_load(const script_call& call) {
    char** cursor = call.cursor();
    int16_t kind = 0, index = 0, op = 0;
    if (!parse_channel_and_op(cursor, &kind, &index, &op) || !expect_end_of_line(cursor)) return false;
    put_load_selection_token(call.session, kind, index, op);
    return true;
}

bool print_load(const script_call& call) {
    int16_t body[3] = {};
    if (!read_shorts(call, body, 3)) return false;
    char line[96];
    std::snprintf(line, sizeof line, "load_selection mask_type %d index %d op %d\n", body[0], body[1],
                  body[2]);
    print_script_line(line);
    return true;
}

// A token that cannot be read fails the command, but a channel that is not there only means
// nothing is loaded.
bool execute_load(const script_call& call) {
    int16_t body[3] = {};
    if (!read_shorts(call, body, 3)) return false;
    canvas* c = current_canvas;
    sync_channel_list();
    channel_entry* entry = find_channel_by_kind_index(c, body[0], body[1]);
    if (entry != nullptr) load_mask_as_selection(c, entry, body[2]);
    return true;
}

// Names no layer: the token holds the op alone, and the layer used is the one current when it is
// played.
bool compile_load_from_layer(const script_call& call) {
    char** cursor = call.cursor();
    int16_t op = 0;
    if (!parse_short_arg(cursor, "op", &op, selection_op_replace, selection_op_intersect) ||
        !expect_end_of_line(cursor))
        return false;
    put_load_from_layer_token(call.session, op);
    return true;
}

bool print_load_from_layer(const script_call& call) {
    int16_t op = 0;
    if (!read_shorts(call, &op, 1)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "load_selection_from_layer op %d\n", op);
    print_script_line(line);
    return true;
}

// With no current layer nothing is loaded and the script goes on.
bool execute_load_from_layer(const script_call& call) {
    int16_t op = 0;
    if (!read_shorts(call, &op, 1)) return false;
    canvas* c = current_canvas;
    if (c != nullptr && c->current_layer != nullptr) load_layer_as_selection(c, c->current_layer, op);
    return true;
}

// Only a minimum of 8 bytes, as the name is optional; read_save checks the exact length.
constexpr script_command kSaveSelection{.number = kSaveSelectionCommand,
                                        .flags = opcode_needs_document,
                                        .names = {"save_selection"},
                                        .layout = {token_at_least, 8},
                                        .compile = compile_save,
                                        .print = print_save,
                                        .execute = execute_save};
// 6 bytes for kind, index and op; there is no optional part, so the length is exact.
constexpr script_command kLoadSelection{.number = kLoadSelectionCommand,
                                        .flags = opcode_needs_document,
                                        .names = {"load_selection"},
                                        .layout = {token_exactly, 6},
                                        .compile = compile_load,
                                        .print = print_load,
                                        .execute = execute_load};
// 2 bytes, the op alone.
constexpr script_command kLoadSelectionFromLayer{.number = kLoadSelectionFromLayerCommand,
                                                 .flags = opcode_needs_document,
                                                 .names = {"load_selection_from_layer"},
                                                 .layout = {token_exactly, 2},
                                                 .compile = compile_load_from_layer,
                                                 .print = print_load_from_layer,
                                                 .execute = execute_load_from_layer};

} // namespace

bool save_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kSaveSelection, mode, session, token, context, alias, save_selection_command);
}

bool load_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kLoadSelection, mode, session, token, context, alias, load_selection_command);
}

bool load_selection_from_layer_command(int16_t mode, script_session* session, script_token* token,
                                       void* context, int32_t alias) {
    return run_script_command(kLoadSelectionFromLayer, mode, session, token, context, alias,
                              load_selection_from_layer_command);
}

namespace {

// The word before the kind is a parameter so that a copy line can tell its source from its
// destination. The word "index" is the same for both, so only the order tells the two indexes
// apart.
bool parse_pair(char** cursor, const char* kind_word, int16_t* kind, int16_t* index) {
    return parse_short_arg(cursor, kind_word, kind, 0, kMostStoreKind) &&
           parse_short_arg(cursor, "index", index, 0, kMostChannelIndex);
}

// new_mask and delete_mask have the same line and body and differ in the opcode put into the
// token. A template parameter gives each a plain function of the type the table wants.
template <int16_t Opcode> bool compile_pair(const script_call& call) {
    char** cursor = call.cursor();
    int16_t kind = 0, index = 0;
    if (!parse_pair(cursor, "mask_type", &kind, &index) || !expect_end_of_line(cursor)) return false;
    put_mask_pair_token(call.session, Opcode, kind, index);
    return true;
}

// The first word comes from the table of the command being run, so the text serves both commands.
template <int16_t Opcode> bool print_pair(const script_call& call) {
    int16_t body[2] = {};
    if (!read_shorts(call, body, 2)) return false;
    char line[96];
    std::snprintf(line, sizeof line, "%s mask_type %d index %d\n", call.command.names[0], body[0], body[1]);
    print_script_line(line);
    return true;
}

// Plays strictly, unlike its neighbours: a new mask with another number would make later tokens
// that name it hit the wrong channel. The place is checked before the mask is made and the result
// after it.
bool execute_new_mask(const script_call& call) {
    int16_t body[2] = {};
    if (!read_shorts(call, body, 2)) return false;
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    sync_channel_list();
    // Played where the new mask would take another number than it was recorded with, the script stops
    // before anything is made.
    int16_t masks = 0;
    // Counts canvas masks from index 1 until one is missing. With masks 1 and 2 present the count
    // ends at 2, and only a token with index 3 is played.
    while (find_channel_by_kind_index(c, channel_canvas_mask, int16_t(masks + 1)) != nullptr)
        ++masks;
    if (body[0] != channel_canvas_mask || body[1] != masks + 1) return false;
    new_mask_operation();
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    // The operation returns nothing used here, so success is judged by the current channel: it
    // must be the kind and index recorded.
    return entry != nullptr && entry->kind == body[0] && channel_kind_index(c, entry) == body[1];
}

// The mask is made current before it is deleted, as the operation is then given the document's
// current channel. A mask that is already gone counts as done.
bool execute_delete_mask(const script_call& call) {
    int16_t body[2] = {};
    if (!read_shorts(call, body, 2)) return false;
    canvas* c = current_canvas;
    sync_channel_list();
    channel_entry* entry = find_channel_by_kind_index(c, body[0], body[1]);
    if (entry == nullptr) return true;
    if (!entry->selected) set_current_channel(c, entry);
    delete_mask_operation(static_cast<channel_entry*>(c->current_channel));
    return true;
}

// Source kind and index come first, then the destination's, filling the four shorts in the order
// of the token.
bool compile_copy(const script_call& call) {
    char** cursor = call.cursor();
    int16_t body[4] = {};
    if (!parse_pair(cursor, "src_mask_type", &body[0], &body[1]) ||
        !parse_pair(cursor, "dest_mask_type", &body[2], &body[3]) || !expect_end_of_line(cursor))
        return false;
    put_copy_mask_token(call.session, body[0], body[1], body[2], body[3]);
    return true;
}

bool print_copy(const script_call& call) {
    int16_t body[4] = {};
    if (!read_shorts(call, body, 4)) return false;
    char line[128];
    std::snprintf(line, sizeof line, "copy_mask src_mask_type %d index %d dest_mask_type %d index %d\n",
                  body[0], body[1], body[2], body[3]);
    print_script_line(line);
    return true;
}

// Nothing is changed until both ends are settled: a missing source or a missing named destination
// returns before the current channel is touched.
bool execute_copy(const script_call& call) {
    int16_t body[4] = {};
    if (!read_shorts(call, body, 4)) return false;
    canvas* c = current_canvas;
    sync_channel_list();
    channel_entry* source = find_channel_by_kind_index(c, body[0], body[1]);
    if (source == nullptr) return true;
    // A destination index of 0 names no existing mask. copy_mask then gets true and null; any
    // other index must find its channel, or nothing is copied.
    channel_entry* destination = body[3] == 0 ? nullptr : find_channel_by_kind_index(c, body[2], body[3]);
    if (body[3] != 0 && destination == nullptr) return true;
    // copy_mask is not told the source, so the source has to be the current channel before the
    // call.
    if (!source->selected) set_current_channel(c, source);
    copy_mask(body[3] == 0, destination);
    return true;
}

// The token has no body to read, so the call is not looked at.
bool execute_copy_to_floater(const script_call&) {
    copy_mask_to_layer();
    return true;
}

// The name comes first on the line, though it is last in the token. Opacity may be any short: the
// dialogs read a mask's 16 bits as unsigned, so full opacity, 65535, appears as -1.
bool compile_attributes(const script_call& call) {
    char** cursor = call.cursor();
    mask_attributes_body b;
    int16_t red = 0, green = 0, blue = 0;
    if (!parse_string_arg(cursor, b.name) || !parse_pair(cursor, "mask_type", &b.kind, &b.index) ||
        !parse_short_arg(cursor, "red", &red, 0, 255) || !parse_short_arg(cursor, "green", &green, 0, 255) ||
        !parse_short_arg(cursor, "blue", &blue, 0, 255) ||
        !parse_short_arg(cursor, "opacity", &b.opacity, INT16_MIN, INT16_MAX) ||
        !parse_short_arg(cursor, "visibility", &b.visibility, 0, 1) ||
        // Recording writes -1 where a channel has no polarity of its own.
        !parse_short_arg(cursor, "viewMasked", &b.view_masked, -1, 1) ||
        !parse_short_arg(cursor, "enabled", &b.enabled, 0, 1) || !expect_end_of_line(cursor))
        return false;
    // Packs red, green and blue from the high byte down: 255, 128, 0 gives 16744448, which is
    // 0xFF8000.
    b.colour = red * 65536 + green * 256 + blue;
    put_mask_attributes_token(call.session, b);
    return true;
}

// Reads in token order: two shorts, the colour as one long, four shorts, then the name. The long
// is read by a call of its own because its data type differs. The fixed part is 4 + 4 + 8 = 16
// bytes, the layout's minimum, and the length must match the name as well.
bool read_attributes(const script_call& call, mask_attributes_body* b) {
    int16_t channel[2] = {}, rest[4] = {};
    if (!read_shorts(call, channel, 2) ||
        session_get_bytes(call.session, &b->colour, 4, script_data_long) != session_read_ok ||
        !read_shorts(call, rest, 4) || session_get_pstring(call.session, b->name) != session_read_ok)
        return false;
    // The fields are filled only after all the reads worked; the positions in rest follow the
    // token: opacity, visibility, polarity, enabled.
    b->kind = channel[0];
    b->index = channel[1];
    b->opacity = rest[0];
    b->visibility = rest[1];
    b->view_masked = rest[2];
    b->enabled = rest[3];
    return b->name[0] <= kMostEntryNameLength &&
           call.token->length == kScriptTokenHeaderSize + 16 + pstring_payload_size(b->name[0]);
}

// Splits the colour into the three numbers the compile step takes: 0xFF8000 prints as red 255
// green 128 blue 0. Visibility is printed as 0 or 1 whatever the token holds, because a line may
// give nothing else.
bool print_attributes(const script_call& call) {
    mask_attributes_body b;
    if (!read_attributes(call, &b)) return false;
    char line[320];
    std::snprintf(
        line, sizeof line,
        "mask_attributes %s mask_type %d index %d red %d green %d blue %d opacity %d visibility %d "
        "viewMasked %d enabled %d\n",
        quoted_script_string(b.name, kMostEntryNameLength).c_str(), b.kind, b.index, (b.colour >> 16) & 0xFF,
        (b.colour >> 8) & 0xFF, b.colour & 0xFF, b.opacity, b.visibility ? 1 : 0, b.view_masked, b.enabled);
    print_script_line(line);
    return true;
}

bool execute_attributes(const script_call& call) {
    mask_attributes_body b;
    if (!read_attributes(call, &b)) return false;
    canvas* c = current_canvas;
    sync_channel_list();
    channel_entry* entry = find_channel_by_kind_index(c, b.kind, b.index);
    if (entry == nullptr) return true;
    // A negative polarity, or an entry without a mask, asks for no change: the mask's present
    // polarity is passed on, or 0 when there is no mask.
    const uint8_t polarity = b.view_masked < 0 || entry->mask == nullptr
                                 ? (entry->mask ? entry->mask->view_masked : 0)
                                 : static_cast<uint8_t>(b.view_masked);
    apply_mask_attributes(entry, b.name, b.colour, b.opacity, b.visibility != 0, polarity);
    return true;
}

// The opcode appears here and in the template arguments, and they must agree, or a compiled line
// would carry another command's number.
constexpr script_command kNewMask{.number = kNewMaskOpcode,
                                  .flags = opcode_needs_document,
                                  .names = {"new_mask"},
                                  .layout = {token_exactly, 4},
                                  .compile = compile_pair<kNewMaskOpcode>,
                                  .print = print_pair<kNewMaskOpcode>,
                                  .execute = execute_new_mask};
constexpr script_command kDeleteMask{.number = kDeleteMaskOpcode,
                                     .flags = opcode_needs_document,
                                     .names = {"delete_mask"},
                                     .layout = {token_exactly, 4},
                                     .compile = compile_pair<kDeleteMaskOpcode>,
                                     .print = print_pair<kDeleteMaskOpcode>,
                                     .execute = execute_delete_mask};
// 8 bytes: two pairs of kind and index.
constexpr script_command kCopyMask{.number = kCopyMaskOpcode,
                                   .flags = opcode_needs_document,
                                   .names = {"copy_mask"},
                                   .layout = {token_exactly, 8},
                                   .compile = compile_copy,
                                   .print = print_copy,
                                   .execute = execute_copy};
// An empty body, so the shared steps for a bare name do the compiling and printing.
constexpr script_command kCopyMaskToFloater{.number = kCopyMaskToFloaterOpcode,
                                            .flags = opcode_needs_document,
                                            .names = {"copy_mask_to_floater"},
                                            .layout = {token_exactly, 0},
                                            .compile = compile_opcode_at_line_end,
                                            .print = print_name_alone,
                                            .execute = execute_copy_to_floater};
// At least 16 bytes, the fixed part; the name after it varies, and read_attributes checks the full
// length.
constexpr script_command kMaskAttributes{.number = static_cast<int16_t>(kMaskAttributesCommand),
                                         .flags = opcode_needs_document,
                                         .names = {"mask_attributes"},
                                         .layout = {token_at_least, 16},
                                         .compile = compile_attributes,
                                         .print = print_attributes,
                                         .execute = execute_attributes};

// The layer mask commands: bare tokens with no line after the name, each playing its operation on the
// current layer (nothing when it has no place there).
template <bool (*Operation)()> bool execute_layer_mask(const script_call&) {
    // The operation's result is dropped on purpose of the rule above: one that finds nothing to do
    // does not stop the script.
    Operation();
    return true;
}

// The template takes functions without arguments, so this one supplies the null that the operation
// wants.
bool mask_from_transparency() {
    return new_layer_mask_from_trans_command(nullptr);
}

// These four have no command function of their own; layer_mask_script_handlers makes the handlers
// from this array. An entry added here needs an unused number and an operation that fits
// execute_layer_mask.
constexpr script_command kLayerMaskCommands[] = {
    {.number = 329,
     .flags = opcode_needs_document,
     .names = {"new_layer_mask"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_layer_mask<new_layer_mask_command>},
    {.number = 330,
     .flags = opcode_needs_document,
     .names = {"delete_layer_mask"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_layer_mask<delete_layer_mask_command>},
    {.number = 331,
     .flags = opcode_needs_document,
     .names = {"apply_layer_mask"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_layer_mask<apply_layer_mask_command>},
    {.number = 332,
     .flags = opcode_needs_document,
     .names = {"new_layer_mask_from_trans"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_layer_mask<mask_from_transparency>},
};

} // namespace

bool new_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kNewMask, mode, session, token, context, alias, new_mask_command);
}

bool delete_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kDeleteMask, mode, session, token, context, alias, delete_mask_command);
}

bool copy_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias) {
    return run_script_command(kCopyMask, mode, session, token, context, alias, copy_mask_command);
}

bool copy_mask_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias) {
    return run_script_command(kCopyMaskToFloater, mode, session, token, context, alias,
                              copy_mask_to_floater_command);
}

bool mask_attributes_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kMaskAttributes, mode, session, token, context, alias, mask_attributes_command);
}

// The handlers are generated at compile time from the array above, so the list cannot drift from
// it.
std::span<const script_command_handler> layer_mask_script_handlers() {
    return script_command_handlers<kLayerMaskCommands>::list();
}

namespace {

// The argument has no word before it, hence the null: the line is just the name and a number, such
// as "frisket_draw_mode 1". Both calls work on the same cursor, so the second starts where the
// first stopped.
bool compile_draw_mode(const script_call& call) {
    int16_t mode = 0;
    if (!parse_short_arg(call.cursor(), nullptr, &mode, 0, kMostSelectionDrawingMode) ||
        !expect_end_of_line(call.cursor()))
        return false;
    put_frisket_draw_mode_token(call.session, mode);
    return true;
}

// Prints the bare number after the name, the form compile_draw_mode reads.
bool print_draw_mode(const script_call& call) {
    int16_t mode = 0;
    if (!read_short_value(call, &mode)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "frisket_draw_mode %d\n", mode);
    print_script_line(line);
    return true;
}

// A recorded value outside 0..2 changes nothing (set_selection_drawing_mode refuses it).
bool execute_draw_mode(const script_call& call) {
    int16_t mode = 0;
    if (!read_short_value(call, &mode)) return false;
    // Returns before the record call too, so a value out of range is not passed on to the
    // recorders.
    if (mode < 0 || mode > kMostSelectionDrawingMode) return true;
    set_selection_drawing_mode(mode);
    record_frisket_draw_mode(mode);
    return true;
}

// The value is read and kept nowhere: masks show through as the channel list has them.
bool execute_transparent_mask(const script_call& call) {
    int16_t value = 0;
    // Fails only when the value cannot be read; any value that can be read plays.
    return read_short_value(call, &value);
}

// Takes three parts of 0 to 255 and stores them as one long under the slot number instead of as
// three shorts.
bool compile_mask_color(const script_call& call) {
    char** cursor = call.cursor();
    int16_t red = 0, green = 0, blue = 0;
    if (!parse_short_arg(cursor, "red", &red, 0, 255) || !parse_short_arg(cursor, "green", &green, 0, 255) ||
        !parse_short_arg(cursor, "blue", &blue, 0, 255) || !expect_end_of_line(cursor))
        return false;
    // Red goes to bits 16 to 23, green to 8 to 15, blue to the lowest: 1, 2, 3 becomes 0x010203.
    // The range limits keep the parts from running into each other.
    session_put_long_value(call.session, kMaskColorSlot, int32_t(red) << 16 | int32_t(green) << 8 | blue);
    return true;
}

// Takes the parts out by shift and mask, so anything in the top byte of a token is left out of the
// line.
bool print_mask_color(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "mask_color red %d green %d blue %d\n", (value >> 16) & 0xff,
                  (value >> 8) & 0xff, value & 0xff);
    print_script_line(line);
    return true;
}

bool execute_mask_color(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    // The top byte is cleared, so only the 24 colour bits reach the setting.
    set_mask_color(static_cast<uint32_t>(value) & 0x00ffffffu);
    return true;
}

// "clear_friskets": the opcode alone; playing clears the selection's paths or its mask.
bool execute_clear_friskets(const script_call&) {
    clear_friskets();
    return true;
}

constexpr script_command kClearFrisketsCommand{.number = kClearFrisketsOpcode,
                                               .flags = 0x12,
                                               .names = {"clear_friskets"},
                                               .layout = {token_exactly, 0},
                                               .compile = compile_opcode_at_line_end,
                                               .print = print_name_alone,
                                               .execute = execute_clear_friskets};
// Does not ask for a document, unlike the mask commands above: the mode is set without using the
// canvas.
constexpr script_command kFrisketDrawModeCommand{.number = kFrisketDrawModeOpcode,
                                                 .names = {"frisket_draw_mode"},
                                                 .layout = {token_exactly, 2},
                                                 .compile = compile_draw_mode,
                                                 .print = print_draw_mode,
                                                 .execute = execute_draw_mode};
// A key with a short value, not an opcode with a body: number is the slot, and the shared checkbox
// steps compile and print it.
constexpr script_command kTransparentMaskCommand{.number = kTransparentMaskSlot,
                                                 .kind = script_key_short_slot,
                                                 .names = {"transparent_mask"},
                                                 .layout = {token_short_value},
                                                 .compile = compile_checkbox_line,
                                                 .print = print_checkbox_token,
                                                 .execute = execute_transparent_mask};
// Also a key slot, but a long one: the 4 bytes hold the packed colour that compile_mask_color
// stores.
constexpr script_command kMaskColorCommand{.number = kMaskColorSlot,
                                           .kind = script_key_long_slot,
                                           .names = {"mask_color"},
                                           .layout = {token_exactly, 4},
                                           .compile = compile_mask_color,
                                           .print = print_mask_color,
                                           .execute = execute_mask_color};

} // namespace

// This and the three functions below only join a table to run_script_command; the work is in the
// steps the tables name.
bool clear_friskets_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(kClearFrisketsCommand, mode, session, token, context, alias,
                              clear_friskets_script_command);
}

bool frisket_draw_mode_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kFrisketDrawModeCommand, mode, session, token, context, alias,
                              frisket_draw_mode_command);
}

bool transparent_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kTransparentMaskCommand, mode, session, token, context, alias,
                              transparent_mask_command);
}

bool mask_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kMaskColorCommand, mode, session, token, context, alias, mask_color_command);
}
