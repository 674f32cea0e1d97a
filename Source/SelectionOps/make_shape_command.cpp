/*
 * Gives the make_shape command its four steps (compile, print, execute, describe) and makes the
 * shape itself. The steps share one body of six shorts, written by put_token and read back by
 * read_values or value by value. A text line becomes a token, and a played token goes through
 * execute_make_shape to make_shape, which records the command anew. make_shape creates the layer
 * before it touches the undo list or the layer list, so a failed creation changes neither.
 */
#include "SelectionOps/make_shape_command.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/thumbnails.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_context_choices.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int16_t kCannotMakeShape = 249;
// The whole token's length with its header; the layout takes the header off again, and the rest
// has to match the 12 bytes of the six shorts.
constexpr int32_t kMakeShapeLength = 20;
constexpr int16_t kTypeLabel = 351;
// Kept in the order of the token's sides, since describe_make_shape pairs each label with the next
// short it reads.
constexpr int16_t kSideLabels[4] = {82, 83, 84, 85}; // top, left, bottom, right
constexpr int16_t kFlagsLabel = 95;

// type, top, left, bottom, right, flags
struct make_shape_values {
    // The order is part of the token format: the compile, print, execute and describe steps all
    // rely on it, so a change here must be made in each of them.
    int16_t v[6];
};

// Holds a type to 101..102: 7 becomes 101 and 200 becomes 102.
int16_t held_type(int16_t type) {
    return std::clamp(type, kShapeTypeRectangle, kShapeTypeEllipse);
}

void put_token(script_session* session, const make_shape_values& values) {
    put_values_token(session, static_cast<uint16_t>(kMakeShapeCommand), values.v, sizeof values.v, script_data_short);
}

// Takes the arguments in one fixed order and stops at the first that fails. The token is put only
// after the end of the line is reached, so a bad line leaves nothing half written in the session.
bool compile_make_shape(const script_call& call) {
    char** cursor = call.cursor();
    make_shape_values values{};
    // A minimum above the maximum sets no range.
    if (!parse_short_arg(cursor, "type", &values.v[0], kShapeTypeRectangle, kShapeTypeEllipse) ||
        !parse_short_arg(cursor, "top", &values.v[1], 1, 0) || !parse_short_arg(cursor, "left", &values.v[2], 1, 0) ||
        !parse_short_arg(cursor, "bottom", &values.v[3], 1, 0) ||
        !parse_short_arg(cursor, "right", &values.v[4], 1, 0) ||
        !parse_short_arg(cursor, "flags", &values.v[5], 1, 0) || !expect_end_of_line(cursor))
        return false;
    put_token(call.session, values);
    return true;
}

bool read_values(const script_call& call, make_shape_values* values) {
    return call.session != nullptr &&
           session_get_bytes(call.session, values->v, sizeof values->v, script_data_short) == session_read_ok;
}

bool print_make_shape(const script_call& call) {
    make_shape_values m{};
    if (!read_values(call, &m)) return false;
    char line[160];
    // Six shorts of at most 6 characters and about 50 characters of fixed text come to under 90,
    // well within the 160.
    std::snprintf(line, sizeof line, "make_shape type %d top %d left %d bottom %d right %d flags %d\n", m.v[0],
                  m.v[1], m.v[2], m.v[3], m.v[4], m.v[5]);
    print_script_line(line);
    return true;
}

// v[1] to v[4] already stand in the order of Rect's fields (top, left, bottom, right). A shape
// that cannot be made fails the played command.
bool execute_make_shape(const script_call& call) {
    make_shape_values m{};
    if (!read_values(call, &m)) return false;
    return make_shape(m.v[0], Rect{m.v[1], m.v[2], m.v[3], m.v[4]}, m.v[5]);
}

// Walks the token one short at a time. The position is taken before each read, because the read
// moves the session on and the description has to point at the value about to be read.
bool describe_make_shape(const script_call& call) {
    int16_t value = 0;
    describe_short_range_param(kTypeLabel, session_get_position(call.session), kShapeTypeRectangle,
                               kShapeTypeEllipse);
    if (session_get_bytes(call.session, &value, 2, script_data_short) != session_read_ok) return false;
    for (int16_t label : kSideLabels) {
        describe_short_range_param(label, session_get_position(call.session), 1, 0);
        if (session_get_bytes(call.session, &value, 2, script_data_short) != session_read_ok) return false;
    }
    describe_short_range_param(kFlagsLabel, session_get_position(call.session), 1, 0);
    return session_get_bytes(call.session, &value, 2, script_data_short) == session_read_ok;
}

constexpr script_command kMakeShape{.number = kMakeShapeCommand,
                                    .flags = opcode_needs_document,
                                    .names = {"make_shape"},
                                    .layout = {token_exactly, kMakeShapeLength - kScriptTokenHeaderSize},
                                    .compile = compile_make_shape,
                                    .print = print_make_shape,
                                    .execute = execute_make_shape,
                                    .describe = describe_make_shape};

} // namespace

void record_make_shape(int16_t type, const Rect& rect, int16_t flags) {
    put_token(nullptr, make_shape_values{{type, rect.top, rect.left, rect.bottom, rect.right, flags}});
}

bool make_shape(int16_t type, const Rect& rect, int16_t flags) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    // A played token takes the types its text line can give.
    type = held_type(type);
    shape_layer* shape = create_shape(c, &rect, type, 4, -1);
    if (shape == nullptr) {
        report_error(kCannotMakeShape);
        return false;
    }
    // The bounds are needed by the end of this function, where the area of the new layer is
    // invalidated.
    compute_shape_bounds(shape);
    // Records the type as held above, so a played type of 7 is recorded as 101.
    record_make_shape(type, rect, flags);
    // The undo step is begun and the added layer noted before the list changes.
    begin_command_undo(kMakeShapeCommand);
    undo_note_layer_added(as_picture(shape), nullptr);
    // children.prev is the last node of the ring, so the new layer goes in after the present last
    // one.
    list_insert_after(c->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(shape)));
    select_layer(c, as_picture(shape), false, false, true);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    update_layer_controls(true);
    if (c->current_layer != nullptr) invalidate_canvas_rect(c, &c->current_layer->bounds);
    return true;
}

bool make_shape_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kMakeShape, mode, session, token, context, alias, make_shape_command);
}
