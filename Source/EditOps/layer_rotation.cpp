#include "EditOps/layer_rotation.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/picture_flips.h"
#include "EditOps/rotation_state.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kRotateOpcode = 44;
constexpr int32_t kRotateAngleBytes = 4;

bool turns_as_pixels(const picture* layer) {
    return layer != nullptr && (is_pixel_layer_kind(layer->kind) || layer->kind == picture_kind_group);
}

// After a turn, as a played token or the dialog leave it: the palette shows the layers again, the token goes out.
void finish_rotation() {
    update_layer_controls(true);
    update_last_effect_items();
    record_rotate_token(0);
}

// "rotate <degrees>": the angle as one 32-bit float, within -360..360.
bool compile_rotate(const script_call& call) {
    char** cursor = call.cursor();
    float angle = 0.0f;
    if (!parse_float_arg(cursor, nullptr, &angle, -360.0f, 360.0f) || !expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(kRotateOpcode), 0, kScriptTokenHeaderSize + kRotateAngleBytes};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &angle, kRotateAngleBytes, script_data_float);
    return true;
}

bool read_angle(const script_call& call, float* angle) {
    return call.session && session_get_bytes(call.session, angle, kRotateAngleBytes, script_data_float) == session_read_ok;
}

bool print_rotate(const script_call& call) {
    float angle = 0.0f;
    if (!read_angle(call, &angle)) return false;
    char line[40];
    std::snprintf(line, sizeof line, "rotate %6.2f\n", double(angle));
    print_script_line(line);
    return true;
}

// A played angle takes compile's range; one that is not a number turns nothing.
bool execute_rotate(const script_call& call) {
    float angle = 0.0f;
    if (!read_angle(call, &angle)) return false;
    if (!(angle >= -360.0f && angle <= 360.0f)) return true;
    rotate_angle = angle;
    if (apply_rotation()) finish_rotation();
    return true;
}

constexpr script_command kRotateCommands[] = {
    {.number = kRotateOpcode,
     .flags = opcode_needs_document | opcode_needs_selection_or_layer,
     .names = {"rotate"},
     .layout = {token_exactly, kRotateAngleBytes},
     .compile = compile_rotate,
     .print = print_rotate,
     .execute = execute_rotate},
};

} // namespace

bool apply_rotation() {
    canvas* c = current_canvas;
    if (c == nullptr || !turns_as_pixels(c->current_layer)) return false;
    picture* current = c->current_layer;
    std::vector<picture*> layers = selected_layers_in(c, false);
    // The current layer turns even when the palette shows it unselected.
    if (current->kind == picture_kind_group) {
        const std::vector<picture*> held = selected_layers_in(current, true);
        layers.insert(layers.end(), held.begin(), held.end());
    } else {
        layers.push_back(current);
    }
    const Rect b = current->bounds;
    const double pivot_h = (int32_t{b.left} + b.right) / 2.0, pivot_v = (int32_t{b.top} + b.bottom) / 2.0;
    // The 16.16 centre of 32-bit halves, as shapes turning with the layers would take it.
    rotate_pivot = FixedPoint{int32_t((int64_t{b.left} + b.right) * 32768), int32_t((int64_t{b.top} + b.bottom) * 32768)};
    rotate_angle = float(normalized_turn_degrees(rotate_angle));
    std::vector<picture*> unique;
    for (picture* layer : layers)
        if (is_pixel_layer_kind(layer->kind) && std::find(unique.begin(), unique.end(), layer) == unique.end())
            unique.push_back(layer);
    return rotate_pixel_layers(unique, rotate_angle, pivot_h, pivot_v);
}

void rotate_command() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    picture* layer = c->current_layer;
    if (layer != nullptr && layer_needs_commit(layer) && !confirm_commit_layer(layer)) return;
    rotate_angle = 0.0f;
    double angle = 0.0;
    if (!ask_rotate_angle(0.0, &angle)) return;
    rotate_angle = float(angle);
    if (apply_rotation()) finish_rotation();
}

std::span<const script_command_handler> rotate_script_handlers() {
    return script_command_handlers<kRotateCommands>::list();
}
