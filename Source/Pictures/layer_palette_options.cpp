/*
 * Puts the feather and line width settings onto layers and carries the palette's script commands
 * both ways, from typed line to token and from token to action. The feather and line width share
 * one set of compile, print and execute functions, told apart by a fixed_command record hung on
 * each command's data pointer. The check boxes use ready-made compile and print functions and add
 * just their own execute step. Replay and direct use meet in the same run functions, which change
 * the setting or layer first and record afterwards.
 */
#include "Pictures/layer_palette_options.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "Controls/ui_elements.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_startup.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Selections/path_feather.h"
#include "Shapes/shape_layer.h"

namespace {

// The header is followed by exactly one four-byte 16.16 value.
constexpr int32_t kFixedTokenLength = kScriptTokenHeaderSize + 4;
constexpr double kMostFeather = 50.0;
constexpr double kMostLineWidth = 100.0;

// Header and value go out as two pieces because each carries its own data type. A given session
// receives the token itself, as when a line is compiled; null sends it to the recording side
// instead.
void put_fixed_token(script_session* session, int16_t opcode, int32_t value) {
    const script_token header{static_cast<uint16_t>(opcode), 0, kFixedTokenLength};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &value, 4, script_data_fixed);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&value, 4, script_data_fixed);
    }
}

// A command of one 16.16 value without a keyword, printed as "name %10.5f".
struct fixed_command {
    // The upper limit in plain units, not 16.16. Parsing uses it as it stands, while execution
    // multiplies it by 65536, so 50.0 becomes 3276800.
    double most;
    void (*run)(int32_t value);
};

// The cast is unchecked, so a command that uses the fixed functions must set its data to a
// fixed_command.
const fixed_command& fixed_of(const script_call& call) {
    return *static_cast<const fixed_command*>(call.command.data);
}

// The token is written only after both the value and the end of the line have been accepted, so a
// bad line adds nothing to the session.
bool compile_fixed_line(const script_call& call) {
    char** cursor = call.cursor();
    Fixed value = 0;
    if (!parse_fixed_arg(cursor, nullptr, &value, 0.0, fixed_of(call).most) || !expect_end_of_line(cursor))
        return false;
    put_fixed_token(call.session, call.command.number, value);
    return true;
}

bool print_fixed_token(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    char line[80];
    // Dividing by 65536 turns 16.16 back into a decimal: a stored 98304 prints as 1.50000.
    std::snprintf(line, sizeof line, "%s %10.5f\n", call.command.names[0], value / 65536.0);
    print_script_line(line);
    return true;
}

bool execute_fixed_token(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    const fixed_command& command = fixed_of(call);
    // A token need not have come from a compiled line, so the range is applied again here, by
    // clamping rather than refusing. A feather token of 60.0 (3932160) runs as 50.0 (3276800), and
    // a negative one runs as 0.
    command.run(std::clamp<int32_t>(value, 0, static_cast<int32_t>(command.most * 65536)));
    return true;
}

// Works on the current layer alone, not on the whole selection. Without a document or a current
// layer it neither feathers nor records.
void run_feather(int32_t value) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    feather_layer(c->current_layer, value, true);
    record_feather_token(value);
}

// The tools that draw and edit selection paths.
bool is_path_tool(int16_t kind) {
    return kind == tool_kind_rectangular_selection || kind == tool_kind_oval_selection || kind == tool_kind_lasso ||
           kind == tool_kind_selection_adjuster;
}

// The apply function takes no value and works from the setting, so the setting has to be stored
// first.
void run_line_width(int32_t value) {
    set_line_width_field(value);
    apply_line_width_to_selected_layers();
}

// Called once for each selected layer, inside the undo record its caller has opened. Layers of
// other kinds pass through unchanged, so a mixed selection is fine.
void line_width_step(picture* layer) {
    if (layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(layer);
    // Must come before the width and flag change, or undo would save the new attributes.
    undo_save_shape_attributes(shape);
    const int32_t width = shape_line_width_value;
    shape->stroke_width = width;
    if (width > 0)
        shape->flags |= shape_flag_stroked;
    else
        shape->flags &= ~shape_flag_stroked;
    // The old bounds are fetched before compute_shape_bounds replaces them. Both areas are
    // redrawn: a thinner stroke would otherwise leave its old edge on screen, and a thicker one
    // would be cut off.
    Rect before;
    get_layer_bounds(layer, &before);
    compute_shape_bounds(shape);
    if (canvas* c = current_canvas) {
        invalidate_canvas_rect(c, &before);
        invalidate_canvas_rect(c, &shape->bounds);
    }
}

void run_auto_select(int16_t value) {
    set_auto_select_layer(0, value != 0);
    record_short_value(kAutoSelectSlot, value);
}

// Pick up underlying colour is switched off whatever the value, even 0. Only this slot is recorded
// here, because replay comes back through this function and repeats the switch-off.
void run_preserve_transparency(int16_t value) {
    set_pick_up_underlying_color(0);
    set_preserve_transparency(value != 0);
    record_short_value(kPreserveTransparencySlot, value);
}

// Unlike its neighbour above, this leaves the other check box alone. The value is recorded as
// received, not reduced to 0 or 1.
void run_pick_up_color(int16_t value) {
    set_pick_up_underlying_color(value != 0);
    record_short_value(kPickUpColorSlot, value);
}

// A token whose value can't be read changes no setting and records nothing.
bool execute_auto_select(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    run_auto_select(value);
    return true;
}

bool execute_preserve_transparency(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    run_preserve_transparency(value);
    return true;
}

bool execute_pick_up_color(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    run_pick_up_color(value);
    return true;
}

// These records must outlive the commands below, which keep their addresses; at namespace scope
// they last for the whole run.
constexpr fixed_command kFeather{kMostFeather, run_feather};
constexpr fixed_command kLineWidth{kMostLineWidth, run_line_width};

// The layout length of 4 has to agree with the value size put_fixed_token writes.
constexpr script_command kFloatingFeather{.number = kFeatherCommand,
                                          .flags = opcode_needs_document | opcode_needs_layer,
                                          .names = {"floating_feather"},
                                          .layout = {token_exactly, 4},
                                          .compile = compile_fixed_line,
                                          .print = print_fixed_token,
                                          .execute = execute_fixed_token,
                                          .data = &kFeather};
constexpr script_command kShapeLineWidth{.number = kLineWidthCommand,
                                         .flags = opcode_needs_document | opcode_needs_layer,
                                         .names = {"shape_linewidth"},
                                         .layout = {token_exactly, 4},
                                         .compile = compile_fixed_line,
                                         .print = print_fixed_token,
                                         .execute = execute_fixed_token,
                                         .data = &kLineWidth};
// The check box commands set no document or layer flag, since they change a palette setting and
// touch no layer.
constexpr script_command kAutoSelectLayer{.number = kAutoSelectSlot,
                                          .kind = script_key_short_slot,
                                          .names = {"auto_select_layer"},
                                          .unique_names = true,
                                          .layout = {token_short_value},
                                          .compile = compile_checkbox_line,
                                          .print = print_checkbox_token,
                                          .execute = execute_auto_select};
constexpr script_command kPreserveTransparency{.number = kPreserveTransparencySlot,
                                               .kind = script_key_short_slot,
                                               .names = {"preserve_transparency"},
                                               .unique_names = true,
                                               .layout = {token_short_value},
                                               .compile = compile_checkbox_line,
                                               .print = print_checkbox_token,
                                               .execute = execute_preserve_transparency};
constexpr script_command kPickUpColor{.number = kPickUpColorSlot,
                                      .kind = script_key_short_slot,
                                      .names = {"pick_up_underlying_color"},
                                      .unique_names = true,
                                      .layout = {token_short_value},
                                      .compile = compile_checkbox_line,
                                      .print = print_checkbox_token,
                                      .execute = execute_pick_up_color};

} // namespace

void apply_line_width_to_selected_layers() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Opened before the walk so that the saves made by line_width_step for all the shapes land in
    // one undo step.
    begin_undo_record(c, undo_kind_shape_attributes, kLineWidthCommand, false);
    for_each_selected_layer_in(c, line_width_step, false);
    mark_thumbnails_dirty(c, true);
    // One token stands for the whole selection, however many shapes it held; replay applies it to
    // whatever is selected then.
    record_line_width_token(shape_line_width_value);
}

// The tool in hand decides the target. The path branch returns early and records no feather token
// here.
void apply_feather_field() {
    if (is_path_tool(current_tool_kind)) {
        current_path_feather = layer_feather_value;
        apply_path_feather();
        return;
    }
    if (current_tool_kind != tool_kind_layer_adjuster) return;
    canvas* c = current_canvas;
    // The pixel kind is checked here because run_feather, shared with the script command, tests
    // only that a layer exists.
    if (c == nullptr || c->current_layer == nullptr || c->current_layer->kind != picture_kind_pixel) return;
    run_feather(layer_feather_value);
}

void record_feather_token(int32_t value) {
    put_fixed_token(nullptr, kFeatherCommand, value);
}

void record_line_width_token(int32_t value) {
    put_fixed_token(nullptr, kLineWidthCommand, value);
}

// This handler and the four below differ only in the command description and in the address of
// their own that they pass on.
bool floating_feather_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kFloatingFeather, mode, session, token, context, alias,
                              floating_feather_command);
}

bool shape_line_width_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kShapeLineWidth, mode, session, token, context, alias,
                              shape_line_width_command);
}

bool auto_select_layer_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kAutoSelectLayer, mode, session, token, context, alias,
                              auto_select_layer_command);
}

bool preserve_transparency_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(kPreserveTransparency, mode, session, token, context, alias,
                              preserve_transparency_command);
}

bool pick_up_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kPickUpColor, mode, session, token, context, alias, pick_up_color_command);
}
