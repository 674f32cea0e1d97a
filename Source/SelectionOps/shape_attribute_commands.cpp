/*
 * Implements the script commands that set shape attributes, and the calls that controls use to
 * make the same changes directly. Values pass through one staged record, shape_attr_values: a
 * caller stages an item, applies it to the selected shapes or to the defaults, then records a
 * token written from that same record. Field tables describe each value once and serve compiling,
 * printing, reading and describing alike. An undo step has to be opened before shapes are changed,
 * because opening it is what saves their old attributes.
 */
#include "SelectionOps/shape_attribute_commands.h"

#include <string>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_colors.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"
#include "Shapes/shape_tool_settings.h"

namespace {

// Thirteen flags of two bytes make 26, which leaves 8 for the header; the values of the present
// items come on top of this.
constexpr int32_t kSetShapeAttrFixedLength = 34; // header and the thirteen presence flags
// Fixed, as this token carries all twelve values and no flags: 46 less the 8-byte header leaves 38
// bytes of values.
constexpr int32_t kSetDefShapeAttrLength = 46;
constexpr int16_t kShapeNameItem = 370; // the name's parameter name

// The twelve values as a token carries them, one per item in item order (the name is not one of them).
using attr_values = int32_t[shape_attr_name];

// Stroke widths and miter limits, which keep to the same range.
static_assert(kShapeStrokeWidthMost == kShapeMiterLimitMost);
void describe_length_param(int16_t name_item, int32_t position) {
    describe_long_range_param(name_item, position, 0, kShapeStrokeWidthMost, 0, 2);
}
// The script list offers a flatness from one, the least a shape keeps.
void describe_flatness_param(int16_t name_item, int32_t position) {
    // 0x10000 is 1.0 in 16.16 fixed point. The flatness row itself starts at 0, so a script line
    // giving 0.5 is still in range; only the range offered here begins at one.
    describe_long_range_param(name_item, position, 0x10000, kShapeFlatnessMost, 0, 1);
}

// Makes the row for one item of an attr_values array, with no keyword.
constexpr effect_field attr_field(field_kind kind, int16_t item, double low, double high, const char* format,
                                  int16_t name_item, field_describer describe = nullptr) {
    // The offset is in bytes from the start of the array: stroke width, item 2, lies at 2 * 4 = 8.
    // A row therefore works only on an array laid out in item order.
    return token_field(nullptr, kind, field_storage::i32, std::size_t(item) * sizeof(int32_t), low, high,
                       format, name_item, describe);
}

using fk = field_kind;
// The ranges in text units.
constexpr double kWidthMost = kShapeStrokeWidthMost / 65536.0, kMiterMost = kShapeMiterLimitMost / 65536.0,
                 kFlatnessMost = kShapeFlatnessMost / 65536.0, kOpacityMost = kShapeOpacityFull / 65536.0;

// Each item's value; its keyword is the first word of its line, so the rows have none.
constexpr effect_field kAttrFields[shape_attr_name] = {
    attr_field(fk::flag, shape_attr_stroke, 0, 1, "%d", 358),
    attr_field(fk::colour, shape_attr_stroke_color, kNoScriptLow, kNoScriptHigh, nullptr, 359),
    attr_field(fk::fixed_value, shape_attr_stroke_width, 0, kWidthMost, "%4.1f", 360, describe_length_param),
    attr_field(fk::fixed_value, shape_attr_stroke_opacity, 0, kOpacityMost, "%5.3f", 361),
    attr_field(fk::short_value, shape_attr_cap, 0, kShapeCapJoinMost, "%d", 362),
    attr_field(fk::short_value, shape_attr_join, 0, kShapeCapJoinMost, "%d", 363),
    attr_field(fk::fixed_value, shape_attr_miter_limit, 0, kMiterMost, "%4.1f", 364, describe_length_param),
    attr_field(fk::flag, shape_attr_fill, 0, 1, "%d", 365),
    attr_field(fk::colour, shape_attr_fill_color, kNoScriptLow, kNoScriptHigh, nullptr, 366),
    attr_field(fk::fixed_value, shape_attr_fill_opacity, 0, kOpacityMost, "%5.3f", 367),
    attr_field(fk::flag, shape_attr_even_odd, 0, 1, "%d", 368),
    attr_field(fk::fixed_value, shape_attr_flatness, 0, kFlatnessMost, "%4.1f", 369, describe_flatness_param),
};

// The first word of each item's line in set_shape_attr's record list.
constexpr const char* kAttrKeywords[kShapeAttrCount] = {
    "stroke", "stroke_color", "stroke_width", "stroke_opacity", "cap",      "join",      "miter_limit",
    "fill",   "fill_color",   "fill_opacity", "even_odd_fill",  "flatness", "shape_name"};

// The token field functions take spans of rows, so a single item is passed as a span of length
// one. The name has no row: item must be below shape_attr_name, or this points past the table.
std::span<const effect_field> attr_field_of(int16_t item) {
    return {&kAttrFields[item], 1};
}

// set_def_shape_attr's rows: the same values under the keywords of its lines.
constexpr effect_field def_field(int16_t item, const char* keyword, const char* format = nullptr) {
    // A copy of the shared row, so offset, range, name item and describer stay those of
    // set_shape_attr and only the text form differs.
    effect_field f = kAttrFields[item];
    f.keyword = keyword;
    // A null format keeps the shared one. Flatness alone passes its own, which prints no decimals.
    if (format != nullptr) f.format = format;
    return f;
}

// The rows must stay in item order: the token is written and read straight through this table, and
// the text lines cut it by item number.
constexpr effect_field kDefFields[shape_attr_name] = {
    def_field(shape_attr_stroke, "stroke"),
    def_field(shape_attr_stroke_color, "s_color"),
    def_field(shape_attr_stroke_width, "s_width"),
    def_field(shape_attr_stroke_opacity, "s_opacity"),
    def_field(shape_attr_cap, "cap"),
    def_field(shape_attr_join, "join"),
    def_field(shape_attr_miter_limit, "m_limit"),
    def_field(shape_attr_fill, "fill"),
    def_field(shape_attr_fill_color, "f_color"),
    def_field(shape_attr_fill_opacity, "f_opacity"),
    def_field(shape_attr_even_odd, "eo_fill"),
    def_field(shape_attr_flatness, "flatness", "%3.0f"),
};

// set_def_shape_attr's lines of values, each line's first word and the items it holds; a fifth line ends
// them.
struct def_line {
    // For the first line this is the command's own name, which the compiler skips but the printer
    // writes.
    const char* first_word;
    // The ranges must cover the twelve values without gap or overlap, as they do: items 0 to 1, 2
    // to 7, 8, and 9 to 11, so 2 + 6 + 1 + 3 = 12. An item left out would be compiled as zero and
    // not printed.
    int16_t first, count;
};
constexpr def_line kDefLines[] = {
    {"set_def_shape_attr", shape_attr_stroke, 2},
    {"set_def_shape_attr2", shape_attr_stroke_width, 6},
    {"set_def_shape_attr3", shape_attr_fill_color, 1},
    {"set_def_shape_attr4", shape_attr_fill_opacity, 3},
};

// Payload bytes of one item, used both to announce a token's length and to check it. The
// name_length matters for the name only; other items take their width from their row.
int32_t item_width(int16_t item, uint8_t name_length) {
    // This has to agree with put_name, which writes a length byte, the characters and a pad to an
    // even size: names of 2 and of 3 characters both take 4 bytes.
    if (item == shape_attr_name) return pstring_payload_size(name_length);
    return token_fields_payload(attr_field_of(item));
}

// The staged values, as a token carries them.
void staged_values(attr_values v) {
    // Stops before the name, for which the array has no slot.
    for (int16_t i = 0; i < shape_attr_name; ++i)
        v[i] = staged_shape_attr(i);
}

// Where the pieces of a token go: the session compiled into, or every recorder.
struct token_writer {
    // Null sends the pieces to the recorders; the compile functions pass their call's session
    // instead. The pieces go out in the order of the calls, so header, flags and values must be
    // put in token order.
    script_session* session;
    // The length counts the header itself, so a token without payload passes
    // kScriptTokenHeaderSize, not zero.
    void header(int16_t opcode, int32_t length) const {
        const script_token h{static_cast<uint16_t>(opcode), 0, length};
        put_token_bytes(session, &h, kScriptTokenHeaderSize, script_data_token);
    }
    void put_short(int32_t v) const {
        const int16_t s = static_cast<int16_t>(v);
        put_token_bytes(session, &s, 2, script_data_short);
    }
    // The name is a Pascal string, its length in the first byte. An even length makes an odd total
    // with that byte, so a zero is added: "Star" goes out as 1 + 4 + 1 = 6 bytes, "Stars" as 1 + 5
    // = 6.
    void put_name(const unsigned char* name) const {
        const uint8_t n = name[0];
        put_token_bytes(session, name, static_cast<uint16_t>(1 + n), script_data_raw);
        if (n % 2 == 0) {
            const uint8_t pad = 0;
            put_token_bytes(session, &pad, 1, script_data_raw);
        }
    }
};

// The staged values of the present items, in index order.
void write_set_shape_attr(const token_writer& out, const int16_t presence[kShapeAttrCount]) {
    // The length is summed before anything is written because the header goes out first. With only
    // the name "Star" present it is 34 + 6 = 40.
    int32_t length = kSetShapeAttrFixedLength;
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        if (presence[i] != 0) length += item_width(i, shape_attr_values.name[0]);
    out.header(kSetShapeAttrCommand, length);
    // All thirteen flags are written, absent items included, since a reader learns from them which
    // values follow.
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        out.put_short(presence[i] != 0 ? 1 : 0);
    // The values come from the staged record, not from a parameter, so the caller must have staged
    // every present item first.
    attr_values v{};
    staged_values(v);
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        if (i == shape_attr_name)
            out.put_name(shape_attr_values.name);
        else
            put_token_fields(out.session, attr_field_of(i), v);
    }
}

// The twelve values of set_def_shape_attr in token order.
void write_set_def_shape_attr(const token_writer& out) {
    out.header(kSetDefShapeAttrCommand, kSetDefShapeAttrLength);
    attr_values v{};
    staged_values(v);
    put_token_fields(out.session, kDefFields, v);
}

// Values read from lines are held to their ranges, as the commands have always read them.
bool compile_set_shape_attr(const script_call& call) {
    // Expects the word recordlist and thirteen flags on the first line, then one line for each
    // present item in index order, then the closing line. A failed check returns false before any
    // token byte is written.
    char** cursor = call.cursor();
    int16_t presence[kShapeAttrCount] = {};
    if (!expect_keyword(cursor, "recordlist")) return false;
    for (int16_t& p : presence)
        if (!parse_short_arg(cursor, nullptr, &p, 0, 1)) return false;
    if (!expect_end_of_line(cursor)) return false;
    // The values are staged only once the whole record list has been read.
    attr_values values{};
    unsigned char name[256] = {};
    char line[kCompileLineSize];
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        // Only items flagged as present have a line, and each must open with the keyword of that
        // item.
        if (!expect_command_line(cursor, line, kAttrKeywords[i])) return false;
        if (i == shape_attr_name) {
            if (!parse_string_arg(cursor, name)) return false;
        } else if (!parse_token_fields(cursor, attr_field_of(i), values, true)) {
            return false;
        }
        if (!expect_end_of_line(cursor)) return false;
    }
    if (!expect_command_line(cursor, line, "end_shape_attributes") || !expect_end_of_line(cursor))
        return false;
    // The token is written from a staged copy, so that compiling changes nothing the program holds.
    const shape_attr_record kept = shape_attr_values;
    // Every failing return lies above this point, so the staged record cannot be left holding the
    // script's values.
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        // The name is item 12 while values has slots 0 to 11, so the name must not index the
        // array; it passes 0 and its text instead.
        stage_shape_attr(i, i == shape_attr_name ? 0 : values[i], i == shape_attr_name ? name : nullptr);
    }
    write_set_shape_attr(token_writer{call.session}, presence);
    // Put back only after the token is written, because the writer reads the staged record.
    shape_attr_values = kept;
    return true;
}

// Leaves *value untouched when the session cannot give the two bytes.
bool read_short(script_session* session, int32_t* value) {
    int16_t s = 0;
    if (session_get_bytes(session, &s, 2, script_data_short) != session_read_ok) return false;
    *value = s;
    return true;
}

// The presence flags of a set_shape_attr token; false unless its length holds the items they name exactly,
// so that a damaged token reads nothing of the tokens after it. The name, the last item, has name_room
// bytes, which read_present_item holds its length byte to.
bool read_presence(const script_call& call, int16_t presence[kShapeAttrCount], int32_t* name_room) {
    int32_t length = kSetShapeAttrFixedLength;
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        int32_t v = 0;
        if (!read_short(call.session, &v)) return false;
        // Any nonzero flag counts as present and becomes 1, so printing and recording show plain 0
        // or 1.
        presence[i] = v != 0 ? 1 : 0;
        // The name is left out of the sum because its length is not known yet; what remains of the
        // token's length becomes its room.
        if (presence[i] != 0 && i != shape_attr_name) length += item_width(i, 0);
    }
    *name_room = call.token->length - length;
    // Without a name nothing may be left over, so a token that is too long is refused as well as
    // one that is too short.
    if (presence[shape_attr_name] == 0) return *name_room == 0;
    // The room must fit some name: 2 bytes for an empty one (length byte and pad) up to 256 for
    // 255 characters.
    return *name_room >= pstring_payload_size(0) && *name_room <= pstring_payload_size(255);
}

// One present item into values (the name into name); with describe set its row is given its place.
bool read_present_item(const script_call& call, int16_t item, int32_t name_room, attr_values values,
                       unsigned char* name, bool describe) {
    // Ordinary items go through their row into their own slot of values; name stays as it was.
    if (item != shape_attr_name)
        return read_token_fields(call.session, attr_field_of(item), values, describe);
    // Taken before the read moves on, so that the described row points at the name's length byte.
    const int32_t at = session_get_position(call.session);
    // The padded size must fill the room exactly. With 6 bytes of room, a length byte of 4 or 5
    // passes and any other is refused.
    if (session_get_pstring(call.session, name) != session_read_ok ||
        pstring_payload_size(name[0]) != name_room)
        return false;
    if (describe) describe_block_param(kShapeNameItem, at, name[0]);
    return true;
}

// The text is collected whole and printed last, so a token that fails halfway prints nothing. The
// lines have the form compile_set_shape_attr reads.
bool print_set_shape_attr(const script_call& call) {
    int16_t presence[kShapeAttrCount] = {};
    int32_t name_room = 0;
    if (!read_presence(call, presence, &name_room)) return false;
    std::string text = "set_shape_attr recordlist ";
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        text += std::to_string(presence[i]) + (i + 1 < kShapeAttrCount ? " " : "\n");
    attr_values values{};
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        // Room for the length byte and 255 characters, with one byte to spare; cleared afresh for
        // each item.
        unsigned char name[257] = {};
        if (!read_present_item(call, i, name_room, values, name, false)) return false;
        text += kAttrKeywords[i];
        text += i == shape_attr_name ? " " + quoted_script_string(name, 255)
                                     : token_fields_text(attr_field_of(i), values);
        text += "\n";
    }
    text += "end_shape_attributes\n";
    print_script_line(text.c_str());
    return true;
}

// Carries the callback and its data through g_walk, since the layer walk calls its visitor with
// nothing but the layer.
struct shape_walk {
    void (*fn)(shape_layer*, void*);
    void* data;
    int32_t count;
};
// Points at a shape_walk on the stack of the running walk, and is null when none runs.
shape_walk* g_walk = nullptr;

void visit_selected(picture* layer) {
    // Layers that are no shapes are passed over here, so callbacks may rely on getting a shape.
    if (g_walk == nullptr || layer == nullptr || layer->kind != picture_kind_shape) return;
    ++g_walk->count;
    g_walk->fn(as_shape(static_cast<layer_header*>(layer)), g_walk->data);
}

// The default colour commands give their colour to the shapes the selected-layer walk passes itself; a
// selected closed group is passed over.
void for_each_walked_shape(void (*fn)(shape_layer* shape, void* data), void* data) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    shape_walk walk{fn, data, 0};
    // The previous walk is put back afterwards, so a callback may start a walk of its own, and the
    // pointer does not outlive the local it points to.
    shape_walk* outer = g_walk;
    g_walk = &walk;
    for_each_selected_layer_in(c, visit_selected, false);
    g_walk = outer;
}

// Fits the save to the callback form of for_each_selected_shape; the data is not used.
void save_attributes(shape_layer* shape, void*) {
    undo_save_shape_attributes(shape);
}

// Gives one staged item to one shape; data points at the item number.
void apply_to(shape_layer* shape, void* data) {
    const int16_t item = *static_cast<const int16_t*>(data);
    canvas* c = current_canvas;
    // Copied before the change, as a new stroke width, for example, can alter the area a shape
    // covers. The old area is invalidated from this copy, and the bounds are updated only after
    // that.
    const Rect before = shape->bounds;
    // A false result ends the work for this shape, with no redraw.
    if (!apply_shape_attr(shape, item)) return;
    if (c == nullptr) return;
    invalidate_canvas_rect(c, &before);
    update_shape_bounds(shape);
    mark_thumbnails_dirty(c, true);
}

bool execute_set_shape_attr(const script_call& call) {
    int16_t presence[kShapeAttrCount] = {};
    int32_t name_room = 0;
    // Checked before the undo step is opened, so a token whose length does not fit its flags
    // leaves no empty step behind.
    if (!read_presence(call, presence, &name_room)) return false;
    (void)open_shape_attributes_undo(current_canvas, kSetShapeAttrCommand);
    attr_values values{};
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        unsigned char name[257] = {};
        // A token that ends early keeps what it applied so far.
        if (!read_present_item(call, i, name_room, values, name, false)) return false;
        // Each item is staged and applied before the next is read, because applying takes its
        // value from the staged record. Unlike compiling, this leaves the new values staged.
        stage_shape_attr(i, i == shape_attr_name ? 0 : values[i], name);
        apply_shape_attr_to_selected(i);
    }
    uint8_t present[kShapeAttrCount];
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        present[i] = static_cast<uint8_t>(presence[i]);
    // Recorded last, when all present items are staged, since the recorded token is written from
    // them.
    record_set_shape_attr(present);
    return true;
}

// Reads the token as printing does, but with describe set, so that each present item gives its row
// its position; the values themselves are dropped.
bool describe_set_shape_attr(const script_call& call) {
    int16_t presence[kShapeAttrCount] = {};
    int32_t name_room = 0;
    if (!read_presence(call, presence, &name_room)) return false;
    attr_values values{};
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        unsigned char name[257] = {};
        if (!read_present_item(call, i, name_room, values, name, true)) return false;
    }
    return true;
}

// set_def_shape_attr's five lines.
bool compile_set_def_shape_attr(const script_call& call) {
    char** cursor = call.cursor();
    attr_values v{};
    char line[kCompileLineSize];
    for (const def_line& l : kDefLines) {
        // The first line's word is the command's name, already read.
        if (&l != kDefLines && !expect_command_line(cursor, line, l.first_word)) return false;
        // The line's range cuts the rows it needs out of the table; their offsets still count from
        // the start of v, so all four lines fill one array.
        if (!parse_token_fields(cursor, std::span(kDefFields).subspan(l.first, l.count), v, true) ||
            !expect_end_of_line(cursor))
            return false;
    }
    if (!expect_command_line(cursor, line, "end_def_shape_attr") || !expect_end_of_line(cursor)) return false;
    // Nothing can fail from here on, so the copy is always put back after the token is written.
    const shape_attr_record kept = shape_attr_values;
    for (int16_t i = 0; i < shape_attr_name; ++i)
        stage_shape_attr(i, v[i], nullptr);
    write_set_def_shape_attr(token_writer{call.session});
    shape_attr_values = kept;
    return true;
}

// One pass over the whole table reads the 38 payload bytes; there are no flags to consult.
bool read_def_values(const script_call& call, attr_values v, bool describe) {
    return read_token_fields(call.session, kDefFields, v, describe);
}

bool print_set_def_shape_attr(const script_call& call) {
    attr_values v{};
    if (!read_def_values(call, v, false)) return false;
    std::string text;
    for (const def_line& l : kDefLines) {
        text += l.first_word;
        for (int16_t i = l.first; i < l.first + l.count; ++i) {
            // Items are turned into text one at a time because the cap needs its leading blank
            // removed.
            std::string field = token_fields_text(std::span(kDefFields).subspan(i, 1), v);
            // The cap has always followed the stroke opacity without a blank, and lines printed so
            // compile back: the opacity's number ends where the keyword starts.
            if (i == shape_attr_cap) field.erase(0, 1);
            text += field;
        }
        text += "\n";
    }
    text += "end_def_shape_attr\n";
    print_script_line(text.c_str());
    return true;
}

bool execute_set_def_shape_attr(const script_call& call) {
    attr_values v{};
    // A short token changes nothing.
    if (!read_def_values(call, v, false)) return false;
    for (int16_t i = 0; i < shape_attr_name; ++i)
        stage_shape_attr(i, v[i], nullptr);
    // Reads the values staged just above, so it must follow the loop. Selected shapes are not
    // touched; only the defaults change.
    apply_shape_defaults();
    record_set_def_shape_attr();
    return true;
}

bool describe_set_def_shape_attr(const script_call& call) {
    attr_values v{};
    return read_def_values(call, v, true);
}

// The default colour of new shapes given to every selected shape, one undo step.
void give_default_color(int16_t command, int16_t item, uint32_t colour) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    (void)open_shape_attributes_undo(c, command);
    // The colour is staged only as a way to hand it to apply_shape_attr; the earlier staged values
    // return once the walk is done.
    const shape_attr_record kept = shape_attr_values;
    stage_shape_attr(item, static_cast<int32_t>(colour), nullptr);
    // Bundles what the callback needs, as a lambda passed as a plain function pointer cannot
    // capture.
    struct part {
        int16_t item;
        uint32_t flag;
    } p{item, item == shape_attr_fill_color ? shape_flag_filled : shape_flag_stroked};
    // The walk finishes before p goes out of scope, so passing its address is enough.
    for_each_walked_shape(
        [](shape_layer* shape, void* data) {
            const part& p = *static_cast<const part*>(data);
            // Tells whether the part to be coloured is drawn at all: the filled flag for a fill
            // colour, the stroked flag for a stroke colour.
            const bool shown = (shape->flags & p.flag) != 0;
            (void)apply_shape_attr(shape, p.item);
            // A part not drawn needs no redraw.
            if (shown && current_canvas != nullptr) {
                // A colour does not move a shape, so its present bounds are the area to redraw and
                // are not worked out again.
                invalidate_canvas_rect(current_canvas, &shape->bounds);
                mark_thumbnails_dirty(current_canvas, true);
            }
        },
        &p);
    shape_attr_values = kept;
    const token_writer out{nullptr};
    // The token is a bare header without the colour. Played back, the command therefore gives the
    // default colour in force at that time, not the one used when it was recorded.
    out.header(command, kScriptTokenHeaderSize);
}

// Goes through the same function as a direct call, so both open an undo step and record the token.
bool execute_shape_fill_color(const script_call&) {
    give_default_shape_color(false);
    return true;
}

bool execute_shape_stroke_color(const script_call&) {
    give_default_shape_color(true);
    return true;
}

// The layout can only demand the 26 bytes of flags, since the rest depends on them; read_presence
// checks the exact length.
constexpr script_command kSetShapeAttr{.number = kSetShapeAttrCommand,
                                       .flags = opcode_needs_document,
                                       .names = {"set_shape_attr"},
                                       .layout = {token_at_least, kSetShapeAttrFixedLength - kScriptTokenHeaderSize},
                                       .compile = compile_set_shape_attr,
                                       .print = print_set_shape_attr,
                                       .execute = execute_set_shape_attr,
                                       .describe = describe_set_shape_attr};

// Exactly 38 bytes of payload. It carries no opcode_needs_document flag, as it works on the
// defaults for new shapes.
constexpr script_command kSetDefShapeAttr{.number = kSetDefShapeAttrCommand,
                                          .names = {"set_def_shape_attr"},
                                          .layout = {token_exactly, kSetDefShapeAttrLength - kScriptTokenHeaderSize},
                                          .compile = compile_set_def_shape_attr,
                                          .print = print_set_def_shape_attr,
                                          .execute = execute_set_def_shape_attr,
                                          .describe = describe_set_def_shape_attr};

// Has no payload and so no describe function; its text is the command name alone.
constexpr script_command kShapeFillColor{.number = kShapeFillColorCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"shape_fill_color"},
                                         .layout = {token_exactly, 0},
                                         .compile = compile_opcode_at_line_end,
                                         .print = print_name_alone,
                                         .execute = execute_shape_fill_color};

constexpr script_command kShapeStrokeColor{.number = kShapeStrokeColorCommand,
                                           .flags = opcode_needs_document,
                                           .names = {"shape_stroke_color"},
                                           .layout = {token_exactly, 0},
                                           .compile = compile_opcode_at_line_end,
                                           .print = print_name_alone,
                                           .execute = execute_shape_stroke_color};

} // namespace

// Must run before the shapes are changed, since it saves their attributes as they are now. Returns
// false without a canvas or when no record could be begun; the callers here ignore that result.
bool open_shape_attributes_undo(canvas* c, int16_t command) {
    if (c == nullptr || !begin_undo_record(c, undo_kind_shape_attributes, command, false)) return false;
    undo_record* r = newest_undo_record();
    if (r == nullptr) return false;
    r->canvas = c;
    r->layer = c->current_layer;
    // Saved after the record has its canvas and layer, one save for each selected shape.
    for_each_selected_shape(save_attributes, nullptr);
    return true;
}

// Applies the item as staged, so stage_shape_attr comes first. Stroke width, fill and fill opacity
// then also go to their controls; other items have none to update here.
void apply_shape_attr_to_selected(int16_t item) {
    for_each_selected_shape(apply_to, &item);
    const shape_attr_record& v = shape_attr_values;
    if (item == shape_attr_stroke_width) set_line_width_field(v.stroke_width);
    if (item == shape_attr_fill) set_element_state(kElementShapeFill, v.fill_on != 0, true);
    // 0xFFFF stands for full opacity in the record and is shown as kShapeOpacityFull; other values
    // pass unchanged.
    if (item == shape_attr_fill_opacity)
        set_opacity_field(v.fill_opacity == 0xFFFF ? kShapeOpacityFull : int32_t(v.fill_opacity));
}

namespace {

// Set from a dragged colour's first value to the value that ends the drag.
bool g_colour_drag_open = false;

// The staged value given to the selected shapes: the step opened unless a drag holds one open, the token
// written unless the value is still being dragged.
void give_selected_shapes(int16_t item, int32_t value, bool live = false) {
    canvas* c = current_canvas;
    // Only the two colours can take part in a drag; any other item opens its own step each time.
    const bool colour = item == shape_attr_stroke_color || item == shape_attr_fill_color;
    stage_shape_attr(item, value, nullptr);
    if (c != nullptr) {
        // Dragging through red and blue and ending on green gives one step: red (live) opens it
        // and sets the flag, blue (live) finds it open, and green applies, clears the flag and
        // writes the only token.
        if (!(colour && g_colour_drag_open)) (void)open_shape_attributes_undo(c, kSetShapeAttrCommand);
        apply_shape_attr_to_selected(item);
        g_colour_drag_open = colour && live;
        // The shapes already show the dragged colour, but no token is written until the final
        // value arrives.
        if (live) return;
        // The token names just this one item, however many others are staged.
        uint8_t present[kShapeAttrCount] = {};
        present[item] = 1;
        record_set_shape_attr(present);
    }
}

} // namespace

void set_selected_shapes_stroked(uint8_t on) {
    // The tool setting is kept even when no document is open; the shapes follow only if there is
    // one.
    g_shape_tool.pb_stroke = on != 0 ? 1 : 0;
    give_selected_shapes(shape_attr_stroke, on != 0 ? 1 : 0);
    set_element_state(kElementPBShapeStroke, on != 0, true);
}

void set_selected_shapes_filled(uint8_t on) {
    g_shape_tool.pb_fill = on != 0 ? 1 : 0;
    give_selected_shapes(shape_attr_fill, on != 0 ? 1 : 0);
    set_element_state(kElementPBShapeFill, on != 0, true);
    // Applying the fill updates this control too, but only with a document open; set here, it
    // follows in either case.
    set_element_state(kElementShapeFill, on != 0, true);
}

void give_selected_shapes_color(bool stroke, uint32_t color, bool live) {
    // The walk below has an empty callback and serves only to count the selected shapes.
    const int16_t item = stroke ? shape_attr_stroke_color : shape_attr_fill_color;
    // Without a shape to take it the colour is only staged: an empty step would push a real one out of
    // the undo list at every colour the palette sets.
    if (for_each_selected_shape([](shape_layer*, void*) {}, nullptr) == 0) {
        stage_shape_attr(item, static_cast<int32_t>(color & 0xFFFFFF), nullptr);
        // Ends any drag, so the next colour given to a shape opens a step of its own.
        g_colour_drag_open = false;
        return;
    }
    // Only the low 24 bits are kept, here as when the colour is merely staged.
    give_selected_shapes(item, static_cast<int32_t>(color & 0xFFFFFF), live);
}

void apply_shape_defaults() {
    const shape_attr_record& v = shape_attr_values;
    set_default_filled(v.fill_on);
    set_default_stroked(v.stroke_on);
    shape_layer& d = default_shape_attributes;
    // Sets or clears the even-odd bit and keeps the others. It must come before the preferences
    // copy the whole flag word.
    d.flags = v.even_odd != 0 ? (d.flags | shape_flag_even_odd) : (d.flags & ~shape_flag_even_odd);
    shape_tool_prefs_record& p = shape_tool_prefs;
    p.flags = d.flags;
    p.fill_color = v.fill_color & 0xFFFFFF;
    p.stroke_color = v.stroke_color & 0xFFFFFF;
    p.fill_opacity = static_cast<int16_t>(v.fill_opacity);
    p.stroke_opacity = static_cast<int16_t>(v.stroke_opacity);
    p.stroke_width = v.stroke_width;
    p.miter_limit = v.miter_limit;
    p.flatness = static_cast<uint16_t>(shape_flatness_of(v.flatness));
    // Two four-bit values share a byte, join high and cap low: join 2 with cap 1 gives 0x21.
    p.cap_join = static_cast<uint8_t>((v.join & 0xF) << 4 | (v.cap & 0xF));
    // Called only when the preferences record is filled completely; writing the preferences comes
    // last.
    take_shape_defaults();
    redraw_element(kElementPBDefaultShapeStrokeColor, true);
    redraw_element(kElementPBDefaultShapeFillColor, true);
    write_shape_tool_prefs();
}

// The stroke takes the primary colour and the fill the secondary one. Shape mover tools then
// default to filled without stroke, shape maker tools to stroked without fill; with other tools
// both switches stay as they are.
void reset_shape_tool() {
    set_default_shape_stroke_color(primary_color());
    set_default_shape_fill_color(secondary_color());
    redraw_element(kElementPBDefaultShapeStrokeColor, true);
    redraw_element(kElementPBDefaultShapeFillColor, true);
    const int16_t kind = current_tool_kind;
    if (kind == tool_kind_shape_mover || kind == tool_kind_shape_mover_second) {
        set_default_filled(1);
        set_default_stroked(0);
    } else if (kind == tool_kind_shape_maker || kind == tool_kind_shape_maker_second) {
        set_default_filled(0);
        set_default_stroked(1);
    }
}

// Only the flags are passed; the values are those staged now, so call this before they are put
// back. The flags are widened from bytes to the shorts the writer takes.
void record_set_shape_attr(const uint8_t presence[13]) {
    int16_t p[kShapeAttrCount];
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        p[i] = presence[i] != 0 ? 1 : 0;
    write_set_shape_attr(token_writer{nullptr}, p);
}

void record_set_def_shape_attr() {
    write_set_def_shape_attr(token_writer{nullptr});
}

// Looks the default colour up at the moment of the call and gives it to the fill or the stroke
// together with the matching command number.
void give_default_shape_color(bool stroke) {
    if (stroke)
        give_default_color(kShapeStrokeColorCommand, shape_attr_stroke_color, default_shape_stroke_color());
    else
        give_default_color(kShapeFillColorCommand, shape_attr_fill_color, default_shape_fill_color());
}

// The four handlers differ only in the command record they pass on, and each also passes itself as
// the last argument. A copied handler must change both.
bool set_shape_attr_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kSetShapeAttr, mode, session, token, context, alias, set_shape_attr_command);
}
bool set_def_shape_attr_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kSetDefShapeAttr, mode, session, token, context, alias, set_def_shape_attr_command);
}
bool shape_fill_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kShapeFillColor, mode, session, token, context, alias, shape_fill_color_command);
}
bool shape_stroke_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kShapeStrokeColor, mode, session, token, context, alias, shape_stroke_color_command);
}
