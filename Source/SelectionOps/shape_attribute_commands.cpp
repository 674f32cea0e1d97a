#include "SelectionOps/shape_attribute_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

constexpr int32_t kSetShapeAttrFixedLength = 34; // header and the thirteen presence flags
constexpr int32_t kSetDefShapeAttrLength = 46;

enum class attr_form : uint8_t { flag, colour, real, whole, name };

struct attr_row {
    const char* keyword;
    attr_form form;
    int16_t most; // whole numbers and flags: the largest; reals: the largest whole value
    const char* format;
    int16_t name_item; // of the parameter name list
};

constexpr attr_row kAttrRows[kShapeAttrCount] = {
    {"stroke", attr_form::flag, 1, "stroke %d\n", 358},
    {"stroke_color", attr_form::colour, 0, "stroke_color red %d green %d blue %d\n", 359},
    {"stroke_width", attr_form::real, 50, "stroke_width %4.1f\n", 360},
    {"stroke_opacity", attr_form::real, 1, "stroke_opacity %5.3f\n", 361},
    {"cap", attr_form::whole, 2, "cap %d\n", 362},
    {"join", attr_form::whole, 2, "join %d\n", 363},
    {"miter_limit", attr_form::real, 50, "miter_limit %4.1f\n", 364},
    {"fill", attr_form::flag, 1, "fill %d\n", 365},
    {"fill_color", attr_form::colour, 0, "fill_color red %d green %d blue %d\n", 366},
    {"fill_opacity", attr_form::real, 1, "fill_opacity %5.3f\n", 367},
    {"even_odd_fill", attr_form::flag, 1, "even_odd_fill %d\n", 368},
    {"flatness", attr_form::real, 100, "flatness %4.1f\n", 369},
    {"shape_name", attr_form::name, 0, "shape_name %s\n", 370},
};

bool short_item(int16_t item) {
    return kAttrRows[item].form == attr_form::flag || kAttrRows[item].form == attr_form::whole;
}

int32_t item_width(int16_t item, uint8_t name_length) {
    if (item == shape_attr_name) return pstring_payload_size(name_length);
    return short_item(item) ? 2 : 4;
}

// Where the pieces of a token go: the session compiled into, or every recorder.
struct token_writer {
    script_session* session;
    void put(const void* data, uint16_t n, int16_t type) const {
        put_token_bytes(session, data, n, type);
    }
    void header(int16_t opcode, int32_t length) const {
        const script_token h{static_cast<uint16_t>(opcode), 0, length};
        put(&h, kScriptTokenHeaderSize, script_data_token);
    }
    void put_short(int32_t v) const {
        const int16_t s = static_cast<int16_t>(v);
        put(&s, 2, script_data_short);
    }
    void put_long(int32_t v) const { put(&v, 4, script_data_long); }
    void put_name(const unsigned char* name) const {
        const uint8_t n = name[0];
        put(name, static_cast<uint16_t>(1 + n), script_data_raw);
        if (n % 2 == 0) {
            const uint8_t pad = 0;
            put(&pad, 1, script_data_raw);
        }
    }
};

// The staged values of the present items, in index order.
void write_set_shape_attr(const token_writer& out, const int16_t presence[kShapeAttrCount]) {
    int32_t length = kSetShapeAttrFixedLength;
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        if (presence[i] != 0) length += item_width(i, shape_attr_values.name[0]);
    out.header(kSetShapeAttrCommand, length);
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        out.put_short(presence[i] != 0 ? 1 : 0);
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        if (i == shape_attr_name)
            out.put_name(shape_attr_values.name);
        else if (short_item(i))
            out.put_short(staged_shape_attr(i));
        else
            out.put_long(staged_shape_attr(i));
    }
}

// The twelve values of set_def_shape_attr in token order (the name is not one of them).
void write_set_def_shape_attr(const token_writer& out) {
    out.header(kSetDefShapeAttrCommand, kSetDefShapeAttrLength);
    for (int16_t i = 0; i < shape_attr_name; ++i) {
        if (short_item(i))
            out.put_short(staged_shape_attr(i));
        else
            out.put_long(staged_shape_attr(i));
    }
}

// A value of the item read from a line (after its keyword, or the keyword included when given).
bool compile_attr_value(char** cursor, int16_t item, int32_t* value) {
    const attr_row& row = kAttrRows[item];
    switch (row.form) {
    case attr_form::flag:
    case attr_form::whole: {
        int16_t n = 0;
        if (!parse_short_arg(cursor, nullptr, &n, 0, row.most)) return false;
        *value = n;
        return true;
    }
    case attr_form::colour: {
        int16_t r = 0, g = 0, b = 0;
        if (!parse_short_arg(cursor, "red", &r, 0, 255) || !parse_short_arg(cursor, "green", &g, 0, 255) ||
            !parse_short_arg(cursor, "blue", &b, 0, 255))
            return false;
        *value = int32_t(r) << 16 | int32_t(g) << 8 | int32_t(b);
        return true;
    }
    case attr_form::real: {
        Fixed f = 0;
        if (!parse_fixed_arg(cursor, nullptr, &f, 0.0, row.most)) return false;
        *value = f;
        return true;
    }
    case attr_form::name: return false;
    }
    return false;
}

bool compile_set_shape_attr(const script_call& call) {
    char** cursor = call.cursor();
    int16_t presence[kShapeAttrCount] = {};
    if (!expect_keyword(cursor, "recordlist")) return false;
    for (int16_t& p : presence)
        if (!parse_short_arg(cursor, nullptr, &p, 0, 1)) return false;
    if (!expect_end_of_line(cursor)) return false;
    // The values are staged only once the whole record list has been read.
    int32_t values[kShapeAttrCount] = {};
    unsigned char name[256] = {};
    char line[kCompileLineSize];
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        if (!expect_command_line(cursor, line, kAttrRows[i].keyword)) return false;
        if (i == shape_attr_name) {
            if (!parse_string_arg(cursor, name)) return false;
        } else if (!compile_attr_value(cursor, i, &values[i])) {
            return false;
        }
        if (!expect_end_of_line(cursor)) return false;
    }
    if (!expect_command_line(cursor, line, "end_shape_attributes") || !expect_end_of_line(cursor)) return false;
    // The token is written from a staged copy, so that compiling changes nothing the program holds.
    const shape_attr_record kept = shape_attr_values;
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        stage_shape_attr(i, values[i], i == shape_attr_name ? name : nullptr);
    }
    write_set_shape_attr(token_writer{call.session}, presence);
    shape_attr_values = kept;
    return true;
}

bool read_short(script_session* session, int32_t* value) {
    int16_t s = 0;
    if (session_get_bytes(session, &s, 2, script_data_short) != session_read_ok) return false;
    *value = s;
    return true;
}

bool read_long(script_session* session, int32_t* value) {
    return session_get_bytes(session, value, 4, script_data_long) == session_read_ok;
}

bool read_item(script_session* session, int16_t item, int32_t* value, unsigned char* name) {
    if (item == shape_attr_name) return session_get_pstring(session, name) == session_read_ok;
    return short_item(item) ? read_short(session, value) : read_long(session, value);
}

// The presence flags of a set_shape_attr token; false unless its length holds the items they name exactly,
// so that a damaged token reads nothing of the tokens after it. The name, the last item, has name_room
// bytes, which read_present_item holds its length byte to.
bool read_presence(const script_call& call, int16_t presence[kShapeAttrCount], int32_t* name_room) {
    int32_t length = kSetShapeAttrFixedLength;
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        int32_t v = 0;
        if (!read_short(call.session, &v)) return false;
        presence[i] = v != 0 ? 1 : 0;
        if (presence[i] != 0 && i != shape_attr_name) length += item_width(i, 0);
    }
    *name_room = call.token->length - length;
    if (presence[shape_attr_name] == 0) return *name_room == 0;
    return *name_room >= pstring_payload_size(0) && *name_room <= pstring_payload_size(255);
}

bool read_present_item(const script_call& call, int16_t item, int32_t name_room, int32_t* value,
                       unsigned char* name) {
    if (!read_item(call.session, item, value, name)) return false;
    return item != shape_attr_name || pstring_payload_size(name[0]) == name_room;
}

std::string printed_item(int16_t item, int32_t value, const unsigned char* name) {
    const attr_row& row = kAttrRows[item];
    char line[256];
    switch (row.form) {
    case attr_form::flag:
    case attr_form::whole: std::snprintf(line, sizeof line, row.format, value); break;
    case attr_form::colour:
        std::snprintf(line, sizeof line, row.format, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        break;
    case attr_form::real: std::snprintf(line, sizeof line, row.format, value / 65536.0); break;
    case attr_form::name:
        std::snprintf(line, sizeof line, row.format, quoted_script_string(name, 255).c_str());
        break;
    }
    return line;
}

bool print_set_shape_attr(const script_call& call) {
    int16_t presence[kShapeAttrCount] = {};
    int32_t name_room = 0;
    if (!read_presence(call, presence, &name_room)) return false;
    std::string text = "set_shape_attr recordlist ";
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        text += std::to_string(presence[i]) + (i + 1 < kShapeAttrCount ? " " : "\n");
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        int32_t value = 0;
        unsigned char name[257] = {};
        if (!read_present_item(call, i, name_room, &value, name)) return false;
        text += printed_item(i, value, name);
    }
    text += "end_shape_attributes\n";
    print_script_line(text.c_str());
    return true;
}

struct shape_walk {
    void (*fn)(shape_layer*, void*);
    void* data;
    int32_t count;
};
shape_walk* g_walk = nullptr;

void visit_selected(picture* layer) {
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
    shape_walk* outer = g_walk;
    g_walk = &walk;
    for_each_selected_layer_in(c, visit_selected, false);
    g_walk = outer;
}

void save_attributes(shape_layer* shape, void*) {
    undo_save_shape_attributes(shape);
}

void apply_to(shape_layer* shape, void* data) {
    const int16_t item = *static_cast<const int16_t*>(data);
    canvas* c = current_canvas;
    const Rect before = shape->bounds;
    if (!apply_shape_attr(shape, item)) return;
    if (c == nullptr) return;
    invalidate_canvas_rect(c, &before);
    update_shape_bounds(shape);
    mark_thumbnails_dirty(c, false);
}

bool execute_set_shape_attr(const script_call& call) {
    int16_t presence[kShapeAttrCount] = {};
    int32_t name_room = 0;
    if (!read_presence(call, presence, &name_room)) return false;
    (void)open_shape_attributes_undo(current_canvas, kSetShapeAttrCommand);
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        int32_t value = 0;
        unsigned char name[257] = {};
        // A token that ends early keeps what it applied so far.
        if (!read_present_item(call, i, name_room, &value, name)) return false;
        stage_shape_attr(i, value, name);
        apply_shape_attr_to_selected(i);
    }
    uint8_t present[kShapeAttrCount];
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        present[i] = static_cast<uint8_t>(presence[i]);
    record_set_shape_attr(present);
    return true;
}

bool describe_set_shape_attr(const script_call& call) {
    int16_t presence[kShapeAttrCount] = {};
    int32_t name_room = 0;
    if (!read_presence(call, presence, &name_room)) return false;
    for (int16_t i = 0; i < kShapeAttrCount; ++i) {
        if (presence[i] == 0) continue;
        const attr_row& row = kAttrRows[i];
        const int32_t at = session_get_position(call.session);
        int32_t value = 0;
        unsigned char name[257] = {};
        if (!read_present_item(call, i, name_room, &value, name)) return false;
        switch (row.form) {
        case attr_form::flag: describe_short_param(row.name_item, at); break;
        case attr_form::colour: describe_color_param(row.name_item, at); break;
        case attr_form::whole: describe_short_range_param(row.name_item, at, 0, row.most); break;
        case attr_form::real: {
            const int16_t display = i == shape_attr_flatness ? 1 : (row.most == 1 ? 0 : 2);
            const int32_t low = i == shape_attr_flatness ? 0x10000 : 0;
            describe_long_range_param(row.name_item, at, low, int32_t(row.most) << 16, 0, display);
            break;
        }
        case attr_form::name: describe_block_param(row.name_item, at, name[0]); break;
        }
    }
    return true;
}

// set_def_shape_attr's five lines.
bool compile_set_def_shape_attr(const script_call& call) {
    char** cursor = call.cursor();
    int32_t v[shape_attr_name] = {};
    char line[kCompileLineSize];
    auto value = [&](const char* keyword, int16_t item) {
        return expect_keyword(cursor, keyword) && compile_attr_value(cursor, item, &v[item]);
    };
    if (!value("stroke", shape_attr_stroke) || !value("s_color", shape_attr_stroke_color) ||
        !expect_end_of_line(cursor))
        return false;
    if (!expect_command_line(cursor, line, "set_def_shape_attr2") || !value("s_width", shape_attr_stroke_width) ||
        !value("s_opacity", shape_attr_stroke_opacity) || !value("cap", shape_attr_cap) ||
        !value("join", shape_attr_join) || !value("m_limit", shape_attr_miter_limit) ||
        !value("fill", shape_attr_fill) || !expect_end_of_line(cursor))
        return false;
    if (!expect_command_line(cursor, line, "set_def_shape_attr3") || !value("f_color", shape_attr_fill_color) ||
        !expect_end_of_line(cursor))
        return false;
    if (!expect_command_line(cursor, line, "set_def_shape_attr4") || !value("f_opacity", shape_attr_fill_opacity) ||
        !value("eo_fill", shape_attr_even_odd) || !value("flatness", shape_attr_flatness) ||
        !expect_end_of_line(cursor))
        return false;
    if (!expect_command_line(cursor, line, "end_def_shape_attr") || !expect_end_of_line(cursor)) return false;
    const shape_attr_record kept = shape_attr_values;
    for (int16_t i = 0; i < shape_attr_name; ++i)
        stage_shape_attr(i, v[i], nullptr);
    write_set_def_shape_attr(token_writer{call.session});
    shape_attr_values = kept;
    return true;
}

bool read_def_values(script_session* session, int32_t v[shape_attr_name]) {
    for (int16_t i = 0; i < shape_attr_name; ++i)
        if (!read_item(session, i, &v[i], nullptr)) return false;
    return true;
}

bool print_set_def_shape_attr(const script_call& call) {
    int32_t v[shape_attr_name] = {};
    if (!read_def_values(call.session, v)) return false;
    auto rgb = [](int32_t c, int shift) { return (c >> shift) & 0xFF; };
    char text[640];
    std::snprintf(text, sizeof text,
                  "set_def_shape_attr stroke %d s_color red %d green %d blue %d\n"
                  "set_def_shape_attr2 s_width %4.1f s_opacity %5.3fcap %d join %d m_limit %4.1f fill %d\n"
                  "set_def_shape_attr3 f_color red %d green %d blue %d\n"
                  "set_def_shape_attr4 f_opacity %5.3f eo_fill %d flatness %3.0f\n"
                  "end_def_shape_attr\n",
                  v[0], rgb(v[1], 16), rgb(v[1], 8), rgb(v[1], 0), v[2] / 65536.0, v[3] / 65536.0, v[4], v[5],
                  v[6] / 65536.0, v[7], rgb(v[8], 16), rgb(v[8], 8), rgb(v[8], 0), v[9] / 65536.0, v[10],
                  v[11] / 65536.0);
    print_script_line(text);
    return true;
}

bool execute_set_def_shape_attr(const script_call& call) {
    int32_t v[shape_attr_name] = {};
    // A short token changes nothing.
    if (!read_def_values(call.session, v)) return false;
    for (int16_t i = 0; i < shape_attr_name; ++i)
        stage_shape_attr(i, v[i], nullptr);
    apply_shape_defaults();
    record_set_def_shape_attr();
    return true;
}

bool describe_set_def_shape_attr(const script_call& call) {
    for (int16_t i = 0; i < shape_attr_name; ++i) {
        const attr_row& row = kAttrRows[i];
        const int32_t at = session_get_position(call.session);
        int32_t value = 0;
        if (!read_item(call.session, i, &value, nullptr)) return false;
        switch (row.form) {
        case attr_form::flag: describe_short_param(row.name_item, at); break;
        case attr_form::colour: describe_color_param(row.name_item, at); break;
        case attr_form::whole: describe_short_range_param(row.name_item, at, 0, row.most); break;
        default: {
            const int16_t display = i == shape_attr_flatness ? 1 : (row.most == 1 ? 0 : 2);
            const int32_t low = i == shape_attr_flatness ? 0x10000 : 0;
            describe_long_range_param(row.name_item, at, low, int32_t(row.most) << 16, 0, display);
            break;
        }
        }
    }
    return true;
}

// The default colour of new shapes given to every selected shape, one undo step.
void give_default_color(int16_t command, int16_t item, uint32_t colour) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    (void)open_shape_attributes_undo(c, command);
    const shape_attr_record kept = shape_attr_values;
    stage_shape_attr(item, static_cast<int32_t>(colour), nullptr);
    struct part {
        int16_t item;
        uint32_t flag;
    } p{item, item == shape_attr_fill_color ? shape_flag_filled : shape_flag_stroked};
    for_each_walked_shape(
        [](shape_layer* shape, void* data) {
            const part& p = *static_cast<const part*>(data);
            const bool shown = (shape->flags & p.flag) != 0;
            (void)apply_shape_attr(shape, p.item);
            // A part not drawn needs no redraw.
            if (shown && current_canvas != nullptr) {
                invalidate_canvas_rect(current_canvas, &shape->bounds);
                mark_thumbnails_dirty(current_canvas, false);
            }
        },
        &p);
    shape_attr_values = kept;
    const token_writer out{nullptr};
    out.header(command, kScriptTokenHeaderSize);
}

bool execute_shape_fill_color(const script_call&) {
    give_default_color(kShapeFillColorCommand, shape_attr_fill_color, default_shape_fill_color());
    return true;
}

bool execute_shape_stroke_color(const script_call&) {
    give_default_color(kShapeStrokeColorCommand, shape_attr_stroke_color, default_shape_stroke_color());
    return true;
}

constexpr script_command kSetShapeAttr{.number = kSetShapeAttrCommand,
                                       .flags = opcode_needs_document,
                                       .names = {"set_shape_attr"},
                                       .layout = {token_at_least, kSetShapeAttrFixedLength - kScriptTokenHeaderSize},
                                       .compile = compile_set_shape_attr,
                                       .print = print_set_shape_attr,
                                       .execute = execute_set_shape_attr,
                                       .describe = describe_set_shape_attr};

constexpr script_command kSetDefShapeAttr{.number = kSetDefShapeAttrCommand,
                                          .names = {"set_def_shape_attr"},
                                          .layout = {token_exactly, kSetDefShapeAttrLength - kScriptTokenHeaderSize},
                                          .compile = compile_set_def_shape_attr,
                                          .print = print_set_def_shape_attr,
                                          .execute = execute_set_def_shape_attr,
                                          .describe = describe_set_def_shape_attr};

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

bool open_shape_attributes_undo(canvas* c, int16_t command) {
    if (c == nullptr || !begin_undo_record(c, undo_kind_shape_attributes, command, false)) return false;
    undo_record* r = newest_undo_record();
    if (r == nullptr) return false;
    r->canvas = c;
    r->layer = c->current_layer;
    for_each_selected_shape(save_attributes, nullptr);
    return true;
}

void apply_shape_attr_to_selected(int16_t item) {
    for_each_selected_shape(apply_to, &item);
    const shape_attr_record& v = shape_attr_values;
    if (item == shape_attr_stroke_width) set_line_width_field(v.stroke_width);
    if (item == shape_attr_fill) set_element_state(kElementShapeFill, v.fill_on != 0, true);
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
    const bool colour = item == shape_attr_stroke_color || item == shape_attr_fill_color;
    stage_shape_attr(item, value, nullptr);
    if (c != nullptr) {
        if (!(colour && g_colour_drag_open)) (void)open_shape_attributes_undo(c, kSetShapeAttrCommand);
        apply_shape_attr_to_selected(item);
        g_colour_drag_open = colour && live;
        if (live) return;
        uint8_t present[kShapeAttrCount] = {};
        present[item] = 1;
        record_set_shape_attr(present);
    }
}

} // namespace

void set_selected_shapes_stroked(uint8_t on) {
    g_shape_tool.pb_stroke = on != 0 ? 1 : 0;
    give_selected_shapes(shape_attr_stroke, on != 0 ? 1 : 0);
    set_element_state(kElementPBShapeStroke, on != 0, true);
}

void set_selected_shapes_filled(uint8_t on) {
    g_shape_tool.pb_fill = on != 0 ? 1 : 0;
    give_selected_shapes(shape_attr_fill, on != 0 ? 1 : 0);
    set_element_state(kElementPBShapeFill, on != 0, true);
    set_element_state(kElementShapeFill, on != 0, true);
}

void give_selected_shapes_color(bool stroke, uint32_t color, bool live) {
    const int16_t item = stroke ? shape_attr_stroke_color : shape_attr_fill_color;
    // Without a shape to take it the colour is only staged: an empty step would push a real one out of
    // the undo list at every colour the palette sets.
    if (for_each_selected_shape([](shape_layer*, void*) {}, nullptr) == 0) {
        stage_shape_attr(item, static_cast<int32_t>(color & 0xFFFFFF), nullptr);
        g_colour_drag_open = false;
        return;
    }
    give_selected_shapes(item, static_cast<int32_t>(color & 0xFFFFFF), live);
}

void apply_shape_defaults() {
    const shape_attr_record& v = shape_attr_values;
    set_default_filled(v.fill_on);
    set_default_stroked(v.stroke_on);
    shape_layer& d = default_shape_attributes;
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
    p.cap_join = static_cast<uint8_t>((v.join & 0xF) << 4 | (v.cap & 0xF));
    take_shape_defaults();
    redraw_element(kElementPBDefaultShapeStrokeColor, true);
    redraw_element(kElementPBDefaultShapeFillColor, true);
    write_shape_tool_prefs();
}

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

void record_set_shape_attr(const uint8_t presence[13]) {
    int16_t p[kShapeAttrCount];
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        p[i] = presence[i] != 0 ? 1 : 0;
    write_set_shape_attr(token_writer{nullptr}, p);
}

void record_set_def_shape_attr() {
    write_set_def_shape_attr(token_writer{nullptr});
}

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
