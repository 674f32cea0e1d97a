#include "Pictures/layer_mask_view.h"

#include <cstdio>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_grouping.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

mask_view_state layer_mask_view_state{};

namespace {

constexpr uint16_t kLayerCommandFlags = opcode_needs_document | opcode_needs_layer;
constexpr int32_t kMaskViewTokenLength = kScriptTokenHeaderSize + 2;

void put_mask_view_token(script_session* session, bool item, int16_t value) {
    const script_token header{static_cast<uint16_t>(kMaskViewCommand), static_cast<uint16_t>(item ? 1 : 0),
                              kMaskViewTokenLength};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &value, 2, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&value, 2, script_data_short);
    }
}

} // namespace

void decode_mask_view_choice(int16_t choice, uint8_t* on, uint8_t* inverted) {
    switch (choice) {
    case 0:
        *on = 0, *inverted = 0;
        break;
    case 1:
        *on = 1, *inverted = 1;
        break;
    case 2:
        *on = 1, *inverted = 0;
        break;
    default:
        break;
    }
}

int16_t get_mask_view_choice() {
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    int16_t choice = 0;
    if (layer != nullptr && layer->kind != picture_kind_group && layer->kind != picture_kind_shape &&
        layer->kind != picture_kind_text) {
        choice = layer->transparency_on ? (layer->transparency_inverted ? 1 : 2) : 0;
        layer_mask_view_state.on = layer->transparency_on;
        layer_mask_view_state.inverted = layer->transparency_inverted;
    }
    layer_mask_view_state.value = static_cast<int16_t>(choice + 1);
    return choice;
}

void set_layer_mask_view(picture* layer, int16_t value) {
    if (layer == nullptr || value < 1 || value > 3) return;
    layer_mask_view_state.value = value;
    decode_mask_view_choice(static_cast<int16_t>(value - 1), &layer_mask_view_state.on,
                            &layer_mask_view_state.inverted);
    layer->transparency_on = layer_mask_view_state.on;
    layer->transparency_inverted = layer_mask_view_state.inverted;
    set_element_short_value(kElementFloaterMaskViewMode, get_mask_view_choice(), true);
    if (canvas* c = current_canvas) {
        Rect area;
        get_layer_bounds(layer, &area);
        invalidate_canvas_rect(c, &area);
        mark_thumbnails_dirty(c, true);
    }
}

void record_mask_view_token(bool item, int16_t value) {
    put_mask_view_token(nullptr, item, value);
}

namespace {

bool compile_mask_view_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t value = 0;
    if (!parse_short_arg(cursor, nullptr, &value, 1, 3) || !expect_end_of_line(cursor)) return false;
    put_mask_view_token(call.session, call.alias & 1, value);
    return true;
}

bool print_mask_view_token(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    const bool item = (call.token->extra & 1) != 0;
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n",
                  item ? "floating_item_masking" : "floating_background_masking", value);
    print_script_line(line);
    return true;
}

bool execute_mask_view_token(const script_call& call) {
    int16_t value = 0;
    if (!read_short_value(call, &value)) return false;
    const bool item = (call.token->extra & 1) != 0;
    // A damaged value (outside 1..3) stops the script rather than leaving the layer half set.
    if (value < 1 || value > 3) return false;
    canvas* c = current_canvas;
    if (item && c != nullptr) set_layer_mask_view(c->current_layer, value);
    record_mask_view_token(item, value);
    return true;
}

bool execute_group_items_token(const script_call& call) {
    if ((call.token->extra & 1) != 0)
        group_layers_and_record();
    else
        ungroup_layers_and_record();
    return true;
}

constexpr script_command kMaskView{.number = kMaskViewCommand,
                                   .flags = kLayerCommandFlags,
                                   .names = {"floating_item_masking", "floating_background_masking"},
                                   .alias_name = 0,
                                   .layout = {token_exactly, kMaskViewTokenLength - kScriptTokenHeaderSize},
                                   .compile = compile_mask_view_line,
                                   .print = print_mask_view_token,
                                   .execute = execute_mask_view_token};
constexpr script_command kGroupItems{.number = kLayerGroupCommand,
                                     .flags = kLayerCommandFlags,
                                     .names = {"floating_group_items", "floating_ungroup_items"},
                                     .alias_name = 0,
                                     .layout = {token_exactly, 0},
                                     .compile = compile_opcode_with_alias,
                                     .print = print_name_of_extra,
                                     .execute = execute_group_items_token};

} // namespace

bool mask_view_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias) {
    return run_script_command(kMaskView, mode, session, token, context, alias, mask_view_command);
}

bool group_items_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kGroupItems, mode, session, token, context, alias, group_items_command);
}
