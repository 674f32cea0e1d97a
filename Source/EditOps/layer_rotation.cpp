/*
 * Turns the selected layers by the angle in the shared rotate_angle. A played script token and the
 * dialog both store their angle there and then call apply_rotation, which normalizes it and takes
 * either the shape path or the pixel path, depending on the current layer. When that succeeds,
 * finish_rotation refreshes the palette and records the token. rotate_angle must therefore be set
 * before apply_rotation, and the recording must come after it, when the angle has been normalized.
 */
#include "EditOps/layer_rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/picture_flips.h"
#include "EditOps/rotation_state.h"
#include "EditOps/shape_group_query.h"
#include "FileFormats/rotation_routines.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/selection_command_services.h"
#include "Shapes/shape_layer.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

// One number for the token header, the command table and the undo step of a shape turn, so the
// three stay in agreement.
constexpr int16_t kRotateOpcode = 44;
constexpr int32_t kRotateAngleBytes = 4;

bool turns_as_pixels(picture* layer) {
    return layer != nullptr && (is_pixel_layer_kind(layer->kind) || group_all_pixel_layers(layer));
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
    // Both parts of the line have been checked by now, so a bad line puts no bytes into the
    // session.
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
    // The width is a minimum: 45 prints as two spaces and 45.00, and snprintf cuts a number too
    // long for the buffer.
    std::snprintf(line, sizeof line, "rotate %6.2f\n", double(angle));
    print_script_line(line);
    return true;
}

// A played angle takes compile's range; one that is not a number turns nothing.
bool execute_rotate(const script_call& call) {
    float angle = 0.0f;
    if (!read_angle(call, &angle)) return false;
    // The range test is negated because comparisons with NaN are false, which sends NaN this way
    // too. The token still counts as played, unlike one whose angle could not be read.
    if (!(angle >= -360.0f && angle <= 360.0f)) return true;
    rotate_angle = angle;
    // A turn that did not happen records nothing, but the command still returns true.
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

namespace {

// Shapes turn about the mean of the selected layers' centres: a shape's outline box, another layer's
// bounds.
bool rotate_shapes_of(canvas* c, const std::vector<picture*>& layers) {
    // The pivot is found before the undo step opens, so a failure here leaves no empty step
    // behind.
    if (!mean_layer_centre(layers, &rotate_pivot)) return false;
    const Fixed radians = real_to_fixed(double(rotate_angle) * std::numbers::pi / 180.0);
    const Fract cos_a = frac_cos(radians), sin_a = frac_sin(radians);
    // The matrix by rows is cos, -sin, sin, cos: a quarter turn gives about 0, -1, 1, 0.
    rotate_shape_matrix[0] = cos_a;
    rotate_shape_matrix[1] = -sin_a;
    rotate_shape_matrix[2] = sin_a;
    rotate_shape_matrix[3] = cos_a;
    begin_command_undo(kRotateOpcode);
    // Climbs the chain of parent groups. With a group and one of its shapes both in the list, the
    // shape finds its group there and is skipped, and the group's own turn carries it.
    const auto inside_turned_group = [&layers](picture* layer) {
        for (picture* g = parent_group_of(layer); g != nullptr; g = parent_group_of(g))
            if (std::find(layers.begin(), layers.end(), g) != layers.end()) return true;
        return false;
    };
    // A group turns its members itself: each shape turns once.
    for (picture* layer : layers)
        if (!inside_turned_group(layer)) rotate_shape_layer(layer);
    c->changed = 1;
    return true;
}

} // namespace

bool apply_rotation() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    picture* current = c->current_layer;
    // Written back to the shared angle, so that what is applied and what is recorded agree: 270
    // becomes -90.
    rotate_angle = float(normalized_turn_degrees(rotate_angle));
    if (is_shape_or_shape_group(current)) {
        if (!rotate_shapes_of(c, selected_layers_in(c, false))) return false;
        mark_thumbnails_dirty(c, true);
        return true;
    }
    if (!turns_as_pixels(current)) return false;
    std::vector<picture*> layers = selected_layers_in(c, false);
    // The current layer turns even when the palette shows it unselected.
    if (current->kind == picture_kind_group) {
        // A group's members join the layers already selected, so a layer may now be in the list
        // twice.
        const std::vector<picture*> held = selected_layers_in(current, true);
        layers.insert(layers.end(), held.begin(), held.end());
    } else {
        layers.push_back(current);
    }
    const Rect b = current->bounds;
    // Dividing by 2.0 keeps half pixels: left 10 and right 21 give 15.5.
    const double pivot_h = (int32_t{b.left} + b.right) / 2.0, pivot_v = (int32_t{b.top} + b.bottom) / 2.0;
    // The 16.16 centre of 32-bit halves, as shapes turning with the layers would take it.
    rotate_pivot = FixedPoint{int32_t((int64_t{b.left} + b.right) * 32768), int32_t((int64_t{b.top} + b.bottom) * 32768)};
    ensure_layer_tool();
    // Groups drop out by their kind, and repeats are removed so that no layer turns twice.
    std::vector<picture*> unique;
    for (picture* layer : layers)
        if (is_pixel_layer_kind(layer->kind) && std::find(unique.begin(), unique.end(), layer) == unique.end())
            unique.push_back(layer);
    return rotate_pixel_layers(unique, rotate_angle, pivot_h, pivot_v);
}

void rotate_command() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const operation_area_flags area = compute_operation_area(c, false);
    if (c->current_layer == nullptr && !area.whole_target) {
        // The selection goes into a layer of its own first, which then turns; as with Select > Float,
        // the lifted pixels leave the canvas's selection behind.
        if (!float_selection(c, c, area.is_rectangle ? 1 : 0, 0, 0, 1)) return;
        // Reached only once the pixels are lifted; a failed float returns with the selection still
        // in place.
        clear_selection(c);
        invalidate_canvas_rect(c, &c->op_rect);
        update_last_effect_items();
    }
    // Read again, since floating a selection may have made a current layer. Shapes are not asked
    // about committing.
    picture* layer = c->current_layer;
    if (layer != nullptr && !is_shape_or_shape_group(layer) && layer_needs_commit(layer) &&
        !confirm_commit_layer(layer))
        return;
    run_rotate_tool();
}

void run_rotate_tool() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Clears the angle of an earlier turn before the dialog opens at zero.
    rotate_angle = 0.0f;
    Rect bounds{};
    int16_t count = 0;
    picture* first = nullptr;
    // An empty or missing rectangle is passed on as null, so the dialog gets either a real outline
    // or none.
    const bool outlined = get_selected_layers_bounds(&bounds, &count, &first) && count > 0 &&
                          bounds.bottom > bounds.top && bounds.right > bounds.left;
    double angle = 0.0;
    if (!ask_rotate_angle(0.0, &angle, outlined ? &bounds : nullptr)) return;
    rotate_angle = float(angle);
    if (apply_rotation()) finish_rotation();
}

std::span<const script_command_handler> rotate_script_handlers() {
    return script_command_handlers<kRotateCommands>::list();
}
