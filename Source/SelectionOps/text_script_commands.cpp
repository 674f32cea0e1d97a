/*
 * Turns the script commands for text layers between three forms: a line of script text, a binary
 * token in a session, and an edit of the current canvas. Compile functions parse a line and record
 * a token; print, execute and describe functions read that token back through shared readers, so a
 * field's place in the stream is settled in one spot. Execute functions check the values again,
 * find the current text layer, change its block and end in finish_text_layer_edit. They return
 * false for a token that cannot be read or held, and true with nothing changed when an edit finds
 * no text layer. The commands reach the rest of the program through the table near the end.
 */
#include "SelectionOps/text_script_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_state.h"
#include "SelectionOps/text_layer_conversion.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"
#include "Text/text_undo_snapshots.h"

namespace {

constexpr int16_t kNoMemoryMessage = 11;
// session_get_bytes is given its count as a uint16_t, so longer data has to be fetched in pieces
// that fit one; see read_shape_bytes.
constexpr int32_t kTypeTextPiece = 32000;
// The most beziers a token of the longest length the player takes can hold.
constexpr int32_t kMostTextCurveBeziers = (kScriptTokenLengthLimit - 32) / kCurveBezierBytes;

// ---- Reading -----------------------------------------------------------------------------------------

template <typename T> bool read_text_field(const script_call& call, T* value, int16_t type) {
    // The byte count comes from T, so the type code has to suit it: an int16_t goes with
    // script_data_short, an int32_t with script_data_fixed. Each read moves the session on, so
    // calls must follow the token's field order.
    return call.session != nullptr &&
           session_get_bytes(call.session, value, sizeof(T), type) == session_read_ok;
}

// Fetches both ends with a single four-byte read: range[0] is the start and range[1] the end, in
// the order they were recorded. Their values are not checked here; execute functions pass them to
// text_selection_held.
bool read_text_selection(const script_call& call, int16_t range[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, range, 4, script_data_short) == session_read_ok;
}

// A played selection holds the positions its text line can give.
bool text_selection_held(const int16_t range[2]) {
    return range[0] >= 0 && range[0] <= kTextPositionLimit && range[1] >= 0 && range[1] <= kTextPositionLimit;
}

// The current text layer that a played edit applies to; null when the current layer is none or another
// kind (the token is then consumed and nothing changes).
text_layer* played_text_layer(canvas*& doc) {
    text_layer* layer = nullptr;
    // The block is tested here too, so callers may use layer->block without a test of their own
    // once they have a layer.
    if (!get_current_text_layer(doc, layer) || layer->block == nullptr) return nullptr;
    return layer;
}

// The place of the next unread field. A describe row has to be sent before its value is read, or
// it would carry the position of the field after it.
int32_t describe_position(const script_call& call) {
    return session_get_position(call.session);
}

// ---- The editing family: text_char, text_delete ------------------------------------------------------

struct text_edit_row {
    // The word print puts at the head of the line. It must match the command's entry in names, or
    // printed text would not compile back.
    const char* name;
    // Says whether a character follows the two ends. Compile, read, print and describe all branch
    // on it, so that they agree on the token's shape.
    bool with_char;
    // Runs once the selection has been set on the block. For rows without a character, ch arrives
    // as 0.
    void (*edit)(text_block* b, int32_t ch);
};

// The cast is unchecked: a command that uses the edit functions must set data to a text_edit_row,
// as the four commands of this family do.
const text_edit_row& edit_row_of(const script_call& call) {
    return *static_cast<const text_edit_row*>(call.command.data);
}

// Parses the whole line before it records anything, so a bad line leaves no token behind. For
// example, "start 2 end 5 ch 65" after text_char records the range 2 to 5 with character 65.
bool compile_text_edit(const script_call& call) {
    const text_edit_row& row = edit_row_of(call);
    char** cursor = call.cursor();
    int16_t range[2] = {};
    int32_t ch = 0;
    if (!parse_short_arg(cursor, "start", &range[0], 0, kTextPositionLimit) ||
        !parse_short_arg(cursor, "end", &range[1], 0, kTextPositionLimit))
        return false;
    if (row.with_char && !parse_long_arg(cursor, "ch", &ch, 0, kTextCharacterLimit)) return false;
    if (!expect_end_of_line(cursor)) return false;
    // A token with a character has a recorder of its own. The other three commands share one token
    // shape and are told apart by the command number alone.
    if (row.with_char)
        record_text_char(range[0], range[1], ch, call.session);
    else
        record_text_range(call.command.number, range[0], range[1], call.session);
    return true;
}

// Reads the ends and then, if the row has one, the character. Without one *ch is left as it was,
// so callers set it to 0 beforehand.
bool read_text_edit(const script_call& call, int16_t range[2], int32_t* ch) {
    if (!read_text_selection(call, range)) return false;
    if (edit_row_of(call).with_char && !read_text_field(call, ch, script_data_fixed)) return false;
    return true;
}

bool print_text_edit(const script_call& call) {
    int16_t range[2] = {};
    int32_t ch = 0;
    if (!read_text_edit(call, range, &ch)) return false;
    // The longest line, text_char with both ends at -32768 and ch at -2147483648, is 49
    // characters, so it fits with room to spare.
    char line[96];
    if (edit_row_of(call).with_char)
        std::snprintf(line, sizeof line, "%s start %d end %d ch %ld\n", edit_row_of(call).name, range[0], range[1],
                      static_cast<long>(ch));
    else
        std::snprintf(line, sizeof line, "%s start %d end %d\n", edit_row_of(call).name, range[0], range[1]);
    print_script_line(line);
    return true;
}

// Plays one of the four edits: selects the token's range in the current text layer, then lets the
// row's function act on that selection.
bool execute_text_edit(const script_call& call) {
    int16_t range[2] = {};
    int32_t ch = 0;
    if (!read_text_edit(call, range, &ch)) return false;
    // Compile applies the same limits, but the reader only makes sure that the bytes are there, so
    // a token's values are tested again before they are cast to unsigned positions.
    if (!text_selection_held(range) || ch < 0 || ch > kTextCharacterLimit) return false;
    canvas* doc = nullptr;
    text_layer* layer = played_text_layer(doc);
    // Nothing to edit is not an error: the token has been read in full, so the script can go on
    // with the next one.
    if (layer == nullptr) return true;
    // The placement limits both ends to its characters; a reversed pair selects the same characters.
    text_set_selection(layer->block, static_cast<uint32_t>(std::min(range[0], range[1])),
                       static_cast<uint32_t>(std::max(range[0], range[1])));
    // The edit works on the selection just set. A token with start 5 and end 2 has been turned
    // into 2 to 5 by then.
    edit_row_of(call).edit(layer->block, ch);
    // The edit may have changed the text, so the layer's name is brought in line with it before
    // the closing updates run.
    name_text_layer_after_text(layer);
    finish_text_layer_edit(doc);
    return true;
}

bool describe_text_edit(const script_call& call) {
    int16_t value = 0;
    // The labels of the start and the end, in token order. Both values go into the same variable,
    // since they are read only to move the session on to the next field.
    for (int16_t label : {int16_t{83}, int16_t{85}}) {
        describe_short_range_param(label, describe_position(call), 0, kTextPositionLimit);
        if (!read_text_field(call, &value, script_data_short)) return false;
    }
    if (!edit_row_of(call).with_char) return true;
    int32_t ch = 0;
    describe_long_pair_param2(350, describe_position(call), 0, kTextCharacterLimit);
    return read_text_field(call, &ch, script_data_fixed);
}

void type_played_char(text_block* b, int32_t ch) {
    text_insert_char(b, ch, 1);
}

// The unnamed character is there so that the function fits the row's edit pointer; the cut and
// clear functions below take it for the same reason.
void delete_played_back(text_block* b, int32_t) {
    text_delete_back(b, 1);
}

void cut_played_selection(text_block* b, int32_t) {
    text_cut_selection(b);
}

void clear_played_selection(text_block* b, int32_t) {
    text_clear_selection(b);
}

// The rows live at namespace scope because the constexpr commands below hold their addresses,
// which a constant may do only for objects with static storage.
constexpr text_edit_row kTextCharRow{"text_char", true, type_played_char};
constexpr text_edit_row kTextDeleteRow{"text_delete", false, delete_played_back};
constexpr text_edit_row kTextCutRow{"text_cut", false, cut_played_selection};
constexpr text_edit_row kTextClearRow{"text_clear", false, clear_played_selection};

// The layout counts the bytes after the token's header, hence the subtraction. All four edit
// commands use the same functions; the number, name, length and data row make the difference.
constexpr script_command kTextChar{.number = kTextCharCommand,
                                   .flags = opcode_needs_document,
                                   .names = {"text_char"},
                                   .layout = {token_exactly, kTextCharLength - kScriptTokenHeaderSize},
                                   .compile = compile_text_edit,
                                   .print = print_text_edit,
                                   .execute = execute_text_edit,
                                   .describe = describe_text_edit,
                                   .data = &kTextCharRow};
constexpr script_command kTextDelete{.number = kTextDeleteCommand,
                                     .flags = opcode_needs_document,
                                     .names = {"text_delete"},
                                     .layout = {token_exactly, kTextRangeLength - kScriptTokenHeaderSize},
                                     .compile = compile_text_edit,
                                     .print = print_text_edit,
                                     .execute = execute_text_edit,
                                     .describe = describe_text_edit,
                                     .data = &kTextDeleteRow};

constexpr script_command kTextCut{.number = kTextCutCommand,
                                  .flags = opcode_needs_document,
                                  .names = {"text_cut"},
                                  .layout = {token_exactly, kTextRangeLength - kScriptTokenHeaderSize},
                                  .compile = compile_text_edit,
                                  .print = print_text_edit,
                                  .execute = execute_text_edit,
                                  .describe = describe_text_edit,
                                  .data = &kTextCutRow};
constexpr script_command kTextClear{.number = kTextClearCommand,
                                    .flags = opcode_needs_document,
                                    .names = {"text_clear"},
                                    .layout = {token_exactly, kTextRangeLength - kScriptTokenHeaderSize},
                                    .compile = compile_text_edit,
                                    .print = print_text_edit,
                                    .execute = execute_text_edit,
                                    .describe = describe_text_edit,
                                    .data = &kTextClearRow};

// ---- text_paste --------------------------------------------------------------------------------------

bool compile_text_paste(const script_call& call) {
    char** cursor = call.cursor();
    int16_t range[2] = {};
    // A counted string: the length sits in the first byte and at most 255 characters follow. A
    // paste written in script text is therefore no longer than that, although the reader takes
    // longer tokens.
    unsigned char text[256] = {};
    if (!parse_short_arg(cursor, "start", &range[0], 0, kTextPositionLimit) ||
        !parse_short_arg(cursor, "end", &range[1], 0, kTextPositionLimit) || !expect_keyword(cursor, "text") ||
        !parse_string_arg(cursor, text) || !expect_end_of_line(cursor))
        return false;
    // Room for 255 characters and a zero. The array starts out zeroed, so copying text[0] bytes
    // leaves the string ended: 3, 'a', 'b', 'c' becomes "abc".
    char bytes[257] = {};
    std::memcpy(bytes, text + 1, text[0]);
    return record_text_paste(range[0], range[1], bytes, call.session);
}

// The selection and the text of a paste token; its length must lie in 0..1023 and agree with the token's
// before the text is read, and the text ends at its length whatever the bytes hold.
bool read_text_paste(const script_call& call, int16_t range[2], char text[kTextPasteMostBytes + 2],
                     int16_t* length, bool describe) {
    if (describe) describe_short_range_param(83, describe_position(call), 0, kTextPositionLimit);
    if (!read_text_field(call, &range[0], script_data_short)) return false;
    if (describe) describe_short_range_param(85, describe_position(call), 0, kTextPositionLimit);
    if (!read_text_field(call, &range[1], script_data_short)) return false;
    if (describe) describe_short_range_param(349, describe_position(call), 1, kTextPositionLimit);
    if (!read_text_field(call, length, script_data_short)) return false;
    // The three shorts read above account for 6 of the 14 bytes and the header for the rest.
    // Testing the length here keeps the block read below within the caller's buffer.
    if (call.token == nullptr || *length < 0 || *length > kTextPasteMostBytes ||
        14 + text_paste_bytes(*length) != call.token->length)
        return false;
    const int32_t b = text_paste_bytes(*length);
    if (describe) describe_block_param2(350, describe_position(call), b);
    if (session_get_bytes(call.session, text, static_cast<uint16_t>(b), script_data_raw) != session_read_ok)
        return false;
    // Cuts off whatever was read past the stated length. The two spare bytes of the buffer leave a
    // place for this zero even at the greatest length.
    text[*length] = 0;
    return true;
}

bool print_text_paste(const script_call& call) {
    int16_t range[2] = {}, length = 0;
    char text[kTextPasteMostBytes + 2] = {};
    if (!read_text_paste(call, range, text, &length, false)) return false;
    // Put together as a string because the text may run to 1023 characters, far more than the
    // fixed line buffers used by the shorter commands.
    const std::string line = "text_paste start " + std::to_string(range[0]) + " end " + std::to_string(range[1]) +
                             " text \"" + text + "\"\n";
    print_script_line(line.c_str());
    return true;
}

bool execute_text_paste(const script_call& call) {
    int16_t range[2] = {}, length = 0;
    char text[kTextPasteMostBytes + 2] = {};
    // The reader has checked the text's length but not the two ends, so these are tested here
    // before they are used as positions.
    if (!read_text_paste(call, range, text, &length, false) || !text_selection_held(range)) return false;
    canvas* doc = nullptr;
    text_layer* layer = played_text_layer(doc);
    if (layer == nullptr) return true;
    text_set_selection(layer->block, static_cast<uint32_t>(std::min(range[0], range[1])),
                       static_cast<uint32_t>(std::max(range[0], range[1])));
    text_paste_text(layer->block, text);
    name_text_layer_after_text(layer);
    finish_text_layer_edit(doc);
    return true;
}

bool describe_text_paste(const script_call& call) {
    int16_t range[2] = {}, length = 0;
    char text[kTextPasteMostBytes + 2] = {};
    return read_text_paste(call, range, text, &length, true);
}

// The size varies with the text, so the layout sets only a minimum: 6 bytes for the three shorts
// and 2 more. The exact length is tested in read_text_paste.
constexpr script_command kTextPaste{.number = kTextPasteCommand,
                                    .flags = opcode_needs_document,
                                    .names = {"text_paste"},
                                    .layout = {token_at_least, 8},
                                    .compile = compile_text_paste,
                                    .print = print_text_paste,
                                    .execute = execute_text_paste,
                                    .describe = describe_text_paste};

// ---- text_create -------------------------------------------------------------------------------------

bool compile_text_create(const script_call& call) {
    char** cursor = call.cursor();
    Fixed x = 0, y = 0;
    // A minimum of 1.0 above a maximum of 0.0 means no limit, so a point left of or above the
    // canvas origin is accepted too.
    if (!parse_fixed_arg(cursor, "x", &x, 1.0, 0.0) || !parse_fixed_arg(cursor, "y", &y, 1.0, 0.0) ||
        !expect_end_of_line(cursor))
        return false;
    record_text_create(x, y, call.session);
    return true;
}

bool read_text_point(const script_call& call, int32_t point[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, point, 8, script_data_fixed) == session_read_ok;
}

bool print_text_create(const script_call& call) {
    int32_t point[2] = {};
    if (!read_text_point(call, point)) return false;
    char line[80];
    // Dividing by 65536.0 turns 16.16 into a real number: 98304 is printed as 1.5.
    std::snprintf(line, sizeof line, "text_create x %4.1f y %4.1f\n", point[0] / 65536.0, point[1] / 65536.0);
    print_script_line(line);
    return true;
}

// Leaves the work to make_text_layer_at, which opens the undo step and records the command itself.
// Unlike the edits, it reports failure when there is no canvas, because then no layer can be made.
bool execute_text_create(const script_call& call) {
    int32_t point[2] = {};
    if (!read_text_point(call, point)) return false;
    return make_text_layer_at(current_canvas, point[0], point[1]) != nullptr;
}

// Reads the coordinates one at a time, not in one piece as read_text_point does, so that x and y
// each get a row with its own position.
bool describe_text_create(const script_call& call) {
    int32_t value = 0;
    describe_long_pair_param(152, describe_position(call), 1, 0);
    if (!read_text_field(call, &value, script_data_fixed)) return false;
    describe_long_pair_param(153, describe_position(call), 1, 1);
    return read_text_field(call, &value, script_data_fixed);
}

constexpr script_command kTextCreate{.number = kTextCreateCommand,
                                     .flags = opcode_needs_document,
                                     .names = {"text_create"},
                                     .layout = {token_exactly, kTextCreateLength - kScriptTokenHeaderSize},
                                     .compile = compile_text_create,
                                     .print = print_text_create,
                                     .execute = execute_text_create,
                                     .describe = describe_text_create};

// ---- text_parameter_change ---------------------------------------------------------------------------

struct played_parameters {
    // Numbers and options from the token. The font in here is a pointer, which a token cannot
    // carry, so it stays null until execute has looked up the name below.
    text_parameter_snapshot values;
    // The name as the token holds it, in a field of fixed size. Read from a token, it need not end
    // in a zero, so print and execute put one in the last byte.
    char font[kTextFontNameBytes];
};

constexpr float kAny = 1.0f, kNone = 0.0f; // a minimum above the maximum sets no limit

// Closes the line being parsed, then requires the next one to begin with keyword. Because of this,
// a caller must not check the end of a line itself before asking for the next.
bool next_parameter_line(char** cursor, char* line, const char* keyword) {
    return expect_end_of_line(cursor) && expect_command_line(cursor, line, keyword);
}

// The fields of the token after the font's name in the lines of the text: the first line's last two,
// then each further line's first word and the fields it holds.
struct parameter_line {
    const char* first_word;
    // An index into the field table, in which the font has no entry, so the font's place in the
    // token does not shift these numbers.
    int first, count; // of text_parameter_fields()
};
constexpr int kFirstLineFieldsAfterFont = 2;
// The ranges follow on without a gap: 4 to 9, 10 to 14, 15 to 19, 20 to 23, then 24 and 25. A
// field inserted into text_parameter_fields moves the ones behind it, so these numbers have to
// change with it. Compile and print both walk this table, which keeps their texts alike.
constexpr parameter_line kParameterLines[] = {
    {"ratio", 4, 6},          {"curve_mode", 10, 5}, {"blur", 15, 5}, {"shadow_composite_method", 20, 4},
    {"shadow_offset", 24, 2},
};

// subspan does not check its arguments, so first + count must not pass the end of the table.
std::span<const effect_field> parameter_fields(int first, int count) {
    return text_parameter_fields().subspan(std::size_t(first), std::size_t(count));
}

// The text holds the values as compile has always held them: the opacities to 0..1, the colours' parts
// to 0..255.
bool compile_text_parameter_change(const script_call& call) {
    char** cursor = call.cursor();
    char line[kCompileLineSize] = {};
    // Zeroed throughout, so a short font name is followed by zeros and a name cut to 63 characters
    // still ends in one.
    played_parameters p{};
    text_parameter_snapshot& s = p.values;
    unsigned char name[256] = {};
    if (!expect_keyword(cursor, "origin") ||
        !parse_token_fields(cursor, parameter_fields(0, kTextFieldsBeforeFont), &s, true) ||
        !expect_keyword(cursor, "font") || !parse_string_arg(cursor, name) ||
        !parse_token_fields(cursor, parameter_fields(kTextFieldsBeforeFont, kFirstLineFieldsAfterFont), &s,
                            true))
        return false;
    // A longer name is cut to the 63 characters the token holds.
    std::memcpy(p.font, name + 1, std::min<size_t>(name[0], kTextFontNameBytes - 1));
    // Each pass first ends the line before it. The first pass ends the line with the font, and the
    // line of the last row is ended by the check for the closing word.
    for (const parameter_line& l : kParameterLines)
        if (!next_parameter_line(cursor, line, l.first_word) ||
            !parse_token_fields(cursor, parameter_fields(l.first, l.count), &s, true))
            return false;
    if (!next_parameter_line(cursor, line, "end_text_parameter_change") || !expect_end_of_line(cursor))
        return false;
    // Reached only after the closing line has been parsed, so a block that breaks off halfway puts
    // no token into the session.
    put_text_parameter_token(call.session, s, p.font);
    return true;
}

// Reads the token's fields into p in token order; describe sends each field's row first.
bool read_text_parameters(const script_call& call, played_parameters* p, bool describe) {
    const std::span<const effect_field> fields = text_parameter_fields();
    if (!read_token_fields(call.session, fields.first(kTextFieldsBeforeFont), &p->values, describe))
        return false;
    if (describe) describe_block_param2(350, describe_position(call), kTextFontNameBytes);
    // The font lies between two groups of fields and is raw bytes, so the field table is read in
    // two parts around it. The && keeps the order: the second part must not be read before the
    // name.
    return session_get_bytes(call.session, p->font, kTextFontNameBytes, script_data_raw) == session_read_ok &&
           read_token_fields(call.session, fields.subspan(kTextFieldsBeforeFont), &p->values, describe);
}

bool print_text_parameter_change(const script_call& call) {
    played_parameters p{};
    if (!read_text_parameters(call, &p, false)) return false;
    // The name is appended to a string below as text that ends in a zero, so it needs one even if
    // the token filled the whole field.
    p.font[kTextFontNameBytes - 1] = 0;
    const text_parameter_snapshot& s = p.values;
    const std::string first =
        "text_parameter_change origin" + token_fields_text(parameter_fields(0, kTextFieldsBeforeFont), &s) +
        " font \"" + p.font + "\"" +
        token_fields_text(parameter_fields(kTextFieldsBeforeFont, kFirstLineFieldsAfterFont), &s) + "\n";
    print_script_line(first.c_str());
    for (const parameter_line& l : kParameterLines) {
        const std::string text = std::string("  ") + l.first_word +
                                 token_fields_text(parameter_fields(l.first, l.count), &s) + "\n";
        print_script_line(text.c_str());
    }
    print_script_line("end_text_parameter_change\n");
    return true;
}

bool execute_text_parameter_change(const script_call& call) {
    played_parameters p{};
    if (!read_text_parameters(call, &p, false)) return false;
    // The name comes from outside: it ends within its field whatever the token holds.
    p.font[kTextFontNameBytes - 1] = 0;
    // Its reals must be numbers and its opacities within 0..1: anything else is refused before the layer
    // is touched.
    if (!token_fields_in_range(text_parameter_fields(), &p.values)) return false;
    // The token names the font because a pointer means nothing outside the run that made it. The
    // lookup may find nothing, which is dealt with once the layer is known.
    p.values.font = find_font_by_name(p.font);
    canvas* doc = nullptr;
    text_layer* layer = played_text_layer(doc);
    if (layer == nullptr) return true;
    // A font that is not found here leaves the layer with the one it has, while the other
    // parameters still take effect.
    if (p.values.font == nullptr) p.values.font = layer->block->font;
    swap_text_parameters(layer, &p.values);
    // The text has to be laid out with its new values before the layer is refreshed, or the
    // refresh would work from the old layout.
    relayout_text_block(layer->block);
    refresh_text_layer(layer->block);
    finish_text_layer_edit(doc);
    return true;
}

bool describe_text_parameter_change(const script_call& call) {
    played_parameters p{};
    return read_text_parameters(call, &p, true);
}

constexpr script_command kTextParameterChange{
    .number = kTextParameterChangeCommand,
    .flags = opcode_needs_document,
    .names = {"text_parameter_change"},
    .layout = {token_exactly, kTextParameterChangeLength - kScriptTokenHeaderSize},
    .compile = compile_text_parameter_change,
    .print = print_text_parameter_change,
    .execute = execute_text_parameter_change,
    .describe = describe_text_parameter_change};

// ---- text_curve_change -------------------------------------------------------------------------------

struct played_curve {
    // Its beziers pointer refers to the storage of the vector below. It is set only after the
    // vector has its final size, since growing may move the elements, and a copy of this struct
    // would still point into the original's vector.
    text_curve_values head{};
    std::vector<text_curve_bezier> beziers;
};

bool compile_text_curve_change(const script_call& call) {
    char** cursor = call.cursor();
    played_curve c;
    text_curve_values& h = c.head;
    if (!expect_keyword(cursor, "origin") || !parse_float_arg(cursor, "x", &h.origin_x, kAny, kNone) ||
        !parse_float_arg(cursor, "y", &h.origin_y, kAny, kNone) ||
        !parse_long_arg(cursor, "n_beziers", &h.n, 1, 0) ||
        !parse_float_arg(cursor, "angle", &h.angle, kAny, kNone) ||
        !parse_float_arg(cursor, "centering", &h.centering, kAny, kNone) || !expect_end_of_line(cursor))
        return false;
    // A count no token can hold is refused, not corrected.
    if (h.n < 0 || h.n > kMostTextCurveBeziers) {
        // The count was parsed without limits, so parse_long_arg has let it through and the
        // failure must be recorded here.
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    char line[kCompileLineSize] = {};
    // One script line for each bezier. With a count of 0 the loop does not run, and the token
    // holds just the values of the first line.
    for (int32_t i = 0; i < h.n; ++i) {
        text_curve_bezier z{};
        if (!expect_command_line(cursor, line, "control_point_1") ||
            !parse_float_arg(cursor, "x", &z.points[0], kAny, kNone) ||
            !parse_float_arg(cursor, "y", &z.points[1], kAny, kNone) || !expect_keyword(cursor, "control_point_2") ||
            !parse_float_arg(cursor, "x", &z.points[2], kAny, kNone) ||
            !parse_float_arg(cursor, "y", &z.points[3], kAny, kNone) || !expect_keyword(cursor, "end_point") ||
            !parse_float_arg(cursor, "x", &z.points[4], kAny, kNone) ||
            !parse_float_arg(cursor, "y", &z.points[5], kAny, kNone) ||
            !parse_long_arg(cursor, "bezier_type", &z.type, 1, 0) || !expect_end_of_line(cursor))
            return false;
        c.beziers.push_back(z);
    }
    h.beziers = c.beziers.data();
    put_text_curve_token(call.session, h);
    return true;
}

// Reads the token whole, describing each field when asked. The block size and the count must agree with
// the token's length before a single bezier is read.
bool read_text_curve(const script_call& call, played_curve* c, bool describe) {
    text_curve_values& h = c->head;
    int32_t block = 0;
    // Describes a float if asked, then reads it. Keeping the two steps together makes sure the row
    // is sent while the session still stands at the field.
    const auto real = [&](int16_t label, float* v) {
        if (describe) describe_float_range_param(label, describe_position(call), 1.0, 0.0);
        return read_text_field(call, v, script_data_float);
    };
    const auto whole = [&](int16_t label, int32_t* v) {
        if (describe) describe_long_pair_param2(label, describe_position(call), 1, 0);
        return read_text_field(call, v, script_data_fixed);
    };
    if (!real(322, &h.origin_x) || !real(323, &h.origin_y) || !whole(51, &block) || !whole(289, &h.n)) return false;
    // The block counts what follows its own size: the count, angle and centering take 12 bytes,
    // and each bezier 28, six floats and a long. Two beziers give a block of 12 + 56 = 68 and a
    // token of 88. The count is limited before it is multiplied, so the product cannot overflow.
    if (call.token == nullptr || h.n < 0 || h.n > kMostTextCurveBeziers ||
        block != kCurveBlockHeadBytes + kCurveBezierBytes * h.n || call.token->length - 20 != block)
        return false;
    if (!real(251, &h.angle) || !real(380, &h.centering)) return false;
    c->beziers.resize(static_cast<size_t>(h.n));
    // Labels for the six floats in the order they are stored: x and y of the first control point,
    // of the second, then of the end point.
    static constexpr int16_t kPointLabels[6] = {345, 346, 347, 348, 331, 332};
    for (text_curve_bezier& z : c->beziers) {
        for (int k = 0; k < 6; ++k)
            if (!real(kPointLabels[k], &z.points[k])) return false;
        if (!whole(299, &z.type)) return false;
    }
    // Set after the resize, so the pointer stays good for as long as the caller keeps c and does
    // not change the vector.
    h.beziers = c->beziers.data();
    return true;
}

bool print_text_curve_change(const script_call& call) {
    played_curve c;
    if (!read_text_curve(call, &c, false)) return false;
    const text_curve_values& h = c.head;
    char line[320];
    std::snprintf(line, sizeof line, "text_curve_change origin x %5.2f y %5.2f n_beziers %ld angle %5.2f centering %5.2f\n",
                  h.origin_x, h.origin_y, static_cast<long>(h.n), h.angle, h.centering);
    print_script_line(line);
    for (const text_curve_bezier& z : c.beziers) {
        std::snprintf(line, sizeof line,
                      " control_point_1 x %5.2f y %5.2f control_point_2 x %5.2f y %5.2f end_point x %5.2f y %5.2f "
                      "bezier_type %ld\n",
                      z.points[0], z.points[1], z.points[2], z.points[3], z.points[4], z.points[5],
                      static_cast<long>(z.type));
        print_script_line(line);
    }
    return true;
}

// Refuses infinities and values that are not numbers, either of which would spread through the
// layout. Counts and sizes need no test here, as read_text_curve has already matched them.
bool curve_held(const played_curve& c) {
    for (float v : {c.head.origin_x, c.head.origin_y, c.head.angle, c.head.centering})
        if (!std::isfinite(v)) return false;
    for (const text_curve_bezier& z : c.beziers)
        for (float v : z.points)
            if (!std::isfinite(v)) return false;
    return true;
}

bool execute_text_curve_change(const script_call& call) {
    played_curve c;
    if (!read_text_curve(call, &c, false) || !curve_held(c)) return false;
    canvas* doc = nullptr;
    text_layer* layer = played_text_layer(doc);
    if (layer == nullptr) return true;
    text_curve_snapshot s{curve_block_from_values(c.head), c.head.origin_x, c.head.origin_y};
    // Building the block can fail. It is done before the swap, so the layer still has its old
    // curve when this returns.
    if (s.curve_block == nullptr) return false;
    swap_text_curve(layer, &s);
    // After the swap s holds what the layer had before, so this frees the old curve and not the
    // new one.
    free_text_curve_snapshot(&s);
    relayout_text_block(layer->block);
    refresh_text_layer(layer->block);
    finish_text_layer_edit(doc);
    return true;
}

bool describe_text_curve_change(const script_call& call) {
    played_curve c;
    return read_text_curve(call, &c, true);
}

constexpr script_command kTextCurveChange{.number = kTextCurveChangeCommand,
                                          .flags = opcode_needs_document,
                                          .names = {"text_curve_change"},
                                          .layout = {token_at_least, 24},
                                          .compile = compile_text_curve_change,
                                          .print = print_text_curve_change,
                                          .execute = execute_text_curve_change,
                                          .describe = describe_text_curve_change};

// ---- type_text_character, delete_text_character ------------------------------------------------------

// A movable block of size bytes, room asked of the tile cache first; message 11 when refused.
Handle shape_bytes_block(int32_t size) {
    RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(size));
    // A size of 0 still asks for one byte, so the block can be longer than the data.
    // execute_type_text_character therefore sets it back to the exact size before loading.
    Handle h = NewHandle(std::max<int32_t>(size, 1));
    if (h == nullptr) report_error(kNoMemoryMessage);
    return h;
}

bool compile_type_text_character(const script_call& call) {
    char** cursor = call.cursor();
    int32_t size = 0;
    if (!parse_long_arg(cursor, "size", &size, 0, kTypeTextCharacterMostBytes) || !expect_end_of_line(cursor))
        return false;
    Handle h = shape_bytes_block(size);
    if (h == nullptr) return false;
    auto* data = reinterpret_cast<uint8_t*>(*h);
    // The result is kept instead of returned at once, so that the block is freed whether or not
    // the data lines were complete; a token is recorded only if they were.
    const bool ok = read_hex_data_lines(cursor, data, size);
    if (ok) record_type_text_character(data, size, call.session);
    free_handle(h);
    return ok;
}

// The token's bytes in a block of their own; null when the size disagrees with the token's length (checked
// before anything is allocated), memory is short or the stream ends.
Handle read_shape_bytes(const script_call& call, int32_t* size) {
    if (!read_text_field(call, size, script_data_fixed)) return nullptr;
    if (call.token == nullptr || *size < 0 || *size > kTypeTextCharacterMostBytes || *size != call.token->length - 12)
        return nullptr;
    Handle h = shape_bytes_block(*size);
    if (h == nullptr) return nullptr;
    auto* data = reinterpret_cast<uint8_t*>(*h);
    // Fetches the data in pieces of at most 32000 bytes. A size of 70000 would take three reads of
    // 32000, 32000 and 6000; a size of 0 takes none.
    for (int32_t at = 0; at < *size; at += kTypeTextPiece) {
        const int32_t piece = std::min(kTypeTextPiece, *size - at);
        if (session_get_bytes(call.session, data + at, static_cast<uint16_t>(piece), script_data_raw) !=
            session_read_ok) {
            free_handle(h);
            return nullptr;
        }
    }
    return h;
}

bool print_type_text_character(const script_call& call) {
    int32_t size = 0;
    Handle h = read_shape_bytes(call, &size);
    if (h == nullptr) return false;
    char line[64];
    std::snprintf(line, sizeof line, "type_text_character size %ld\n", static_cast<long>(size));
    print_script_line(line);
    print_hex_data_lines(reinterpret_cast<const uint8_t*>(*h), size);
    free_handle(h);
    return true;
}

// The callback for load_shape_tree_block. It is handed only the shape, so it finds the document
// through current_canvas, the same canvas execute_type_text_character loads into.
void invalidate_new_shape(shape_layer* shape) {
    if (current_canvas != nullptr) invalidate_layer_area(as_picture(current_canvas), as_picture(shape));
}

bool execute_type_text_character(const script_call& call) {
    int32_t size = 0;
    Handle h = read_shape_bytes(call, &size);
    if (h == nullptr) return false;
    canvas* doc = current_canvas;
    if (doc == nullptr) {
        free_handle(h);
        return true;
    }
    // Recorded while the block still holds the bytes just as they were read, before it is resized
    // and given to the loader.
    record_type_text_character(reinterpret_cast<const uint8_t*>(*h), size, nullptr);
    // The block holds exactly the token's bytes, so the reader sees where they end.
    set_handle_size(h, size);
    const bool read = load_shape_tree_block(h, &doc->children, invalidate_new_shape);
    // Freed before the result is looked at, so a failed load does not leave the block behind.
    free_handle(h);
    if (!read) return false;
    // The last layer added is current, a shape layer, which has none of the options a pixel layer passes
    // on to the canvas; a canvas with no layers stays current itself.
    doc->current_preserve_transparency = 0;
    doc->current_pick_up_color = 0;
    // The list is a ring, so prev of its head is the last layer. On an empty list it would be the
    // head itself, which is no layer, hence the test first.
    set_current_layer(doc, list_is_empty(&doc->children) ? nullptr : as_picture(as_layer(doc->children.prev)));
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

// The layout can promise only the four bytes of the size; read_shape_bytes compares that size with
// the token's real length.
constexpr script_command kTypeTextCharacter{.number = kTypeTextCharacterCommand,
                                            .flags = opcode_needs_document,
                                            .names = {"type_text_character"},
                                            .layout = {token_at_least, 4},
                                            .compile = compile_type_text_character,
                                            .print = print_type_text_character,
                                            .execute = execute_type_text_character};

bool compile_delete_text_character(const script_call& call) {
    char** cursor = call.cursor();
    int16_t n = 0;
    if (!parse_short_arg(cursor, "n_shapes", &n, 0, 1) || !expect_end_of_line(cursor)) return false;
    record_delete_text_character(n, call.session);
    return true;
}

bool print_delete_text_character(const script_call& call) {
    int16_t n = 0;
    if (!read_text_field(call, &n, script_data_short)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "delete_text_character n_shapes %d\n", n);
    print_script_line(line);
    return true;
}

bool execute_delete_text_character(const script_call& call) {
    int16_t n = 0;
    if (!read_text_field(call, &n, script_data_short)) return false;
    if (n < 0 || n > 1) return false;
    canvas* doc = current_canvas;
    if (doc == nullptr) return true;
    // Opened before the loop, so that the removal is noted in this command's own undo step.
    begin_command_undo(kDeleteTextCharacterCommand);
    // Each removal takes the topmost layer; with none left the canvas itself is never touched.
    for (int16_t i = 0; i < n && !list_is_empty(&doc->children); ++i) {
        picture* top = as_picture(as_layer(doc->children.prev));
        // The old area is dealt with while the layer is still in the document: a shape goes
        // through update_shape_bounds, any other kind has its area invalidated directly.
        if (top->kind == picture_kind_shape)
            update_shape_bounds(as_shape(as_layer(doc->children.prev)));
        else
            invalidate_layer_area(as_picture(doc), top);
        undo_note_layer_removed(top, nullptr);
    }
    record_delete_text_character(n);
    Rect bounds{};
    int16_t count = 0;
    picture* first = nullptr;
    // The removed layer may have been the current one, so the choice is made afresh: the first
    // selected layer if there is one, otherwise none. The bounds and the count are filled in but
    // not used.
    set_current_layer(doc, get_selected_layers_bounds(&bounds, &count, &first) ? first : nullptr);
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

bool describe_delete_text_character(const script_call& call) {
    int16_t n = 0;
    describe_short_range_param(106, describe_position(call), 0, 1);
    return read_text_field(call, &n, script_data_short);
}

constexpr script_command kDeleteTextCharacter{
    .number = kDeleteTextCharacterCommand,
    .flags = opcode_needs_document,
    .names = {"delete_text_character"},
    .layout = {token_exactly, kDeleteTextCharacterLength - kScriptTokenHeaderSize},
    .compile = compile_delete_text_character,
    .print = print_delete_text_character,
    .execute = execute_delete_text_character,
    .describe = describe_delete_text_character};

// ---- text_to_layers, text_to_shapes ------------------------------------------------------------------

bool execute_text_to_layers(const script_call&) {
    canvas* doc = nullptr;
    if (text_layer* layer = played_text_layer(doc)) convert_text_layer_to_layers(layer, true);
    return true;
}

bool execute_text_to_shapes(const script_call&) {
    canvas* doc = nullptr;
    // The layer is looked up only to make sure that there is one, as the conversion finds the
    // current text layer by itself.
    if (played_text_layer(doc) != nullptr) convert_text_layer_to_shapes();
    return true;
}

// Nothing follows the header, so the layout asks for exactly 0 bytes, and the shared functions for
// commands without arguments do the compiling and printing.
constexpr script_command kTextToLayers{.number = kTextToLayersCommand,
                                       .flags = opcode_needs_document,
                                       .names = {"text_to_layers"},
                                       .layout = {token_exactly, 0},
                                       .compile = compile_opcode_at_line_end,
                                       .print = print_name_alone,
                                       .execute = execute_text_to_layers};
constexpr script_command kTextToShapes{.number = kTextToShapesCommand,
                                       .flags = opcode_needs_document,
                                       .names = {"text_to_shapes"},
                                       .layout = {token_exactly, 0},
                                       .compile = compile_opcode_at_line_end,
                                       .print = print_name_alone,
                                       .execute = execute_text_to_shapes};

// A new command has to be added here as well as defined above, since text_script_handlers builds
// its list from this array. It must stay a constant with static storage to serve as a template
// argument.
constexpr script_command kTextCommands[] = {kDeleteTextCharacter, kTypeTextCharacter, kTextCreate,     kTextChar,
                                            kTextDelete,          kTextParameterChange, kTextCurveChange, kTextToLayers,
                                            kTextToShapes,        kTextCut,             kTextPaste,       kTextClear};

} // namespace

// The closing step of a text edit, called once the layer has its new state, since it brings the
// controls, thumbnails and menu items up to date with it. Without a document only the thumbnails
// are skipped. The result of preparing memory is ignored because the edit has already been made.
void finish_text_layer_edit(canvas* doc) {
    update_layer_controls(true);
    if (doc != nullptr) mark_thumbnails_dirty(doc, true);
    (void)prepare_desired_memory();
    update_last_effect_items();
}

// Makes an empty selection, creates the layer at x and y, adds it on top of the others and selects
// it. The coordinates are 16.16 fixed-point, as in the text_create token. Returns null without a
// canvas or when the layer cannot be created, and in both cases no undo step is opened. The
// document holds the layer afterwards, so the caller must not free it.
text_layer* make_text_layer_at(canvas* doc, int32_t x, int32_t y) {
    if (doc == nullptr) return nullptr;
    clear_layer_selection_marks();
    deselect_layers(doc, 1);
    text_layer* made = create_text_layer(x, y, doc);
    if (made == nullptr) return nullptr;
    picture* as_layer_picture = as_picture(static_cast<layer_header*>(made));
    // The step is complete before the layer joins the document, so undoing it takes the layer out again.
    begin_command_undo(kTextCreateCommand);
    undo_note_layer_added(as_layer_picture, nullptr);
    commit_undo_record();
    record_text_create(x, y);
    // Inserting after the last node puts the layer at the end of the list, which is the top. It
    // has to be in the list before select_layer is called for it.
    list_insert_after(doc->children.prev, as_node(static_cast<layer_header*>(made)));
    select_layer(doc, as_layer_picture, false, false, false);
    finish_text_layer_edit(doc);
    refresh_text_layer(made->block);
    // A new text is styled as text, not as its shadow.
    set_text_settings_target(0);
    return made;
}

// Gives the handlers generated from kTextCommands at compile time, so there is nothing to set up
// or free before or after the call.
std::span<const script_command_handler> text_script_handlers() {
    return script_command_handlers<kTextCommands>::list();
}
