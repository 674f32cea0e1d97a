/*
 * Sets or clears the filled flag of the selected shape layers within one undo step, then updates
 * the palette element, the thumbnails and the script recording. The script command takes the same
 * path: compiling a line puts a token with a two-byte value, printing turns it back into text, and
 * executing calls set_shape_fill. Recording and compiling share one token writer, so both give the
 * same bytes.
 */
#include "Pictures/layer_shape_fill.h"

#include <cstdio>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_layer.h"

uint8_t shape_fill_flag = 0;

namespace {

// The header plus one 16-bit value. The command's layout subtracts the header again, leaving
// exactly 2 bytes of data.
constexpr int32_t kShapeFillTokenLength = kScriptTokenHeaderSize + 2;

// Carries the value to fill_selected_shape, whose only parameter is the layer, so it must be set
// before the walk over the selection starts.
bool g_fill_to_apply = false;

// With a session the token goes into the script being compiled; with null it goes to the recorder.
void put_shape_fill_token(script_session* session, int16_t value) {
    const script_token header{static_cast<uint16_t>(kShapeFillCommand), 0, kShapeFillTokenLength};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &value, 2, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&value, 2, script_data_short);
    }
}

void fill_selected_shape(picture* layer) {
    // Other kinds of layer in a mixed selection are passed over.
    if (layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(layer);
    compute_shape_bounds(shape);
    // The attributes are saved before the flag changes; saved afterwards, they would hold the new
    // state and undoing would restore nothing.
    undo_save_shape_attributes(shape);
    set_shape_filled(layer, g_fill_to_apply);
    canvas* c = current_canvas;
    if (c != nullptr && c->current_layer != nullptr) {
        Rect area;
        get_layer_bounds(c->current_layer, &area);
        invalidate_canvas_rect(c, &area);
    }
}

} // namespace

void set_shape_filled(picture* layer, bool flag) {
    if (layer == nullptr) return;
    if (flag)
        layer->flags |= shape_flag_filled;
    else
        layer->flags &= ~shape_flag_filled;
}

void set_shape_fill(bool flag) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    // The step is opened before the walk because the callback saves each shape's attributes as it
    // goes.
    begin_undo_record(c, undo_kind_shape_attributes, kShapeFillCommand, false);
    shape_fill_flag = flag ? 1 : 0;
    g_fill_to_apply = flag;
    for_each_selected_layer_in(c, fill_selected_shape, false);
    set_element_short_value(kElementShapeFill, flag ? 1 : 0, true);
    mark_thumbnails_dirty(c, true);
    record_shape_fill_token(flag);
    update_last_effect_items();
}

void record_shape_fill_token(bool flag) {
    put_shape_fill_token(nullptr, flag ? 1 : 0);
}

namespace {

bool compile_shape_fill_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t value = 0;
    // A value that does not parse within 0 to 1, or further text on the line, refuses the line
    // before any token is put.
    if (!parse_short_arg(cursor, "is_on", &value, 0, 1) || !expect_end_of_line(cursor)) return false;
    put_shape_fill_token(call.session, value);
    return true;
}

bool print_shape_fill_token(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    // The longest line fits: 17 characters of text, six for a value such as -32768, the newline
    // and the terminator make 25 bytes.
    char line[32];
    std::snprintf(line, sizeof line, "shape_fill is_on %d\n", value);
    print_script_line(line);
    return true;
}

bool execute_shape_fill_token(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    // Any non-zero value in the token counts as filled.
    set_shape_fill(value != 0);
    return true;
}

constexpr script_command kShapeFill{.number = kShapeFillCommand,
                                    .flags = opcode_needs_document,
                                    .names = {"shape_fill"},
                                    .unique_names = true,
                                    .layout = {token_exactly, kShapeFillTokenLength - kScriptTokenHeaderSize},
                                    .compile = compile_shape_fill_line,
                                    .print = print_shape_fill_token,
                                    .execute = execute_shape_fill_token};

} // namespace

bool shape_fill_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kShapeFill, mode, session, token, context, alias, shape_fill_command);
}
