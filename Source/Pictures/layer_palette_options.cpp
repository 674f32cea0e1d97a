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
#include "Scripts/checkbox_value_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr uint16_t kLayerFlags = opcode_needs_document | opcode_needs_layer;
constexpr int32_t kFixedTokenLength = kScriptTokenHeaderSize + 4;
constexpr double kMostFeather = 50.0;
constexpr double kMostLineWidth = 100.0;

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
bool fixed_command(int16_t mode, script_session* session, script_token* token, void* context,
                   const char* name, int16_t opcode, double most, script_command_handler self,
                   void (*run)(int32_t value)) {
    switch (mode) {
    case script_mode_register:
        register_script_name(name, self);
        register_script_opcode(opcode, self, kLayerFlags);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        Fixed value = 0;
        if (cursor == nullptr || !parse_fixed_arg(cursor, nullptr, &value, 0.0, most) ||
            !expect_end_of_line(cursor))
            return false;
        put_fixed_token(session, opcode, value);
        return true;
    }
    default:
        break;
    }
    if (token == nullptr || token->length != kFixedTokenLength) return false;
    if (mode == script_mode_describe) return true;
    int32_t value = 0;
    if (session == nullptr || session_get_bytes(session, &value, 4, script_data_fixed) != session_read_ok)
        return false;
    if (mode == script_mode_print) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %10.5f\n", name, value / 65536.0);
        print_script_line(line);
    } else if (mode == script_mode_execute) {
        run(std::clamp<int32_t>(value, 0, static_cast<int32_t>(most * 65536)));
    }
    return true;
}

void run_feather(int32_t value) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    feather_layer(c->current_layer, value, true);
    record_feather_token(value);
}

void run_line_width(int32_t value) {
    set_line_width_field(value);
    apply_line_width_to_selected_layers();
}

void line_width_step(picture* layer) {
    if (layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(layer);
    undo_save_shape_attributes(shape);
    const int32_t width = shape_line_width_value;
    shape->stroke_width = width;
    if (width > 0)
        shape->flags |= shape_flag_stroked;
    else
        shape->flags &= ~shape_flag_stroked;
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

void run_preserve_transparency(int16_t value) {
    set_pick_up_underlying_color(0);
    set_preserve_transparency(value != 0);
    record_short_value(kPreserveTransparencySlot, value);
}

void run_pick_up_color(int16_t value) {
    set_pick_up_underlying_color(value != 0);
    record_short_value(kPickUpColorSlot, value);
}

} // namespace

void apply_line_width_to_selected_layers() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    begin_undo_record(c, undo_kind_shape_attributes, kLineWidthCommand, false);
    for_each_selected_layer_in(c, line_width_step, false);
    mark_thumbnails_dirty(c, false);
    record_line_width_token(shape_line_width_value);
}

void record_feather_token(int32_t value) {
    put_fixed_token(nullptr, kFeatherCommand, value);
}

void record_line_width_token(int32_t value) {
    put_fixed_token(nullptr, kLineWidthCommand, value);
}

bool floating_feather_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t) {
    return fixed_command(mode, session, token, context, "floating_feather", kFeatherCommand, kMostFeather,
                         floating_feather_command, run_feather);
}

bool shape_line_width_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t) {
    return fixed_command(mode, session, token, context, "shape_linewidth", kLineWidthCommand, kMostLineWidth,
                         shape_line_width_command, run_line_width);
}

bool auto_select_layer_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t) {
    return checkbox_value_command(mode, session, token, context, kAutoSelectSlot, "auto_select_layer",
                                  auto_select_layer_command, run_auto_select);
}

bool preserve_transparency_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t) {
    return checkbox_value_command(mode, session, token, context, kPreserveTransparencySlot,
                                  "preserve_transparency", preserve_transparency_command,
                                  run_preserve_transparency);
}

bool pick_up_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t) {
    return checkbox_value_command(mode, session, token, context, kPickUpColorSlot, "pick_up_underlying_color",
                                  pick_up_color_command, run_pick_up_color);
}
