/*
 * Carries each transform command from script text to a token, back to text, and into a change of
 * the current document. Free transform swaps a pixel layer for a transformed one that refers to
 * it, set_transform replaces that layer's transform, and commit puts a rendered copy in its place.
 * Compiling, recording and reading share one payload order for each command, so a field moved in
 * one of them has to move in the others. The transform for duplicates touches no layer and lives
 * in a global that its command replaces as a whole.
 */
#include "EditOps/transform_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_mask_fit.h"
#include "Selections/selection_command_services.h"

// Starts as the identity both forwards and backwards, with offsets of 100 each way, 0x640000 being
// 100 × 65536.
layer_transform duplicate_transform = {0, 0, kTransformOne, 0,        0,       kTransformOne, kTransformOne,
                                       0, 0, kTransformOne, 0x640000, 0x640000};

namespace {

constexpr size_t kTransformedNameLength = 32;
// Two shorts and twelve 4-byte values, 52 bytes in all, the header not counted.
constexpr int32_t kSetTransformPayload = 4 + 4 * kTransformValueCount;
// The four reals count 12 bytes apiece here although the token calls are given 8-byte doubles;
// with the two 4-byte scales that makes 56.
constexpr int32_t kDuplicateTransformPayload = 4 * 12 + 2 * 4;
// 16.16 radians: 205888 / 65536 is about 3.1416.
constexpr Fixed kDuplicatePi = 205888;
constexpr Fixed kDuplicateHalfPi = 102944;

// In the order of layer_transform's own fields, because the values are copied to and from that
// struct as one block of memory.
const char* const kTransformValueNames[kTransformValueCount] = {
    "source_x",     "source_y",     "forwards_xx",  "forwards_xy",  "forwards_yx", "forwards_yy",
    "backwards_xx", "backwards_xy", "backwards_yx", "backwards_yy", "dest_x",      "dest_y"};

// The length counts the header as well as the payload, unlike the sizes in the command table's
// layouts.
void record_transform_header(int16_t opcode, int32_t length) {
    const script_token header{static_cast<uint16_t>(opcode), 0, length};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

// The compiling counterpart of record_transform_header: the same header, put into the session
// being compiled.
void put_transform_header(script_session* session, int16_t opcode, int32_t length) {
    const script_token header{static_cast<uint16_t>(opcode), 0, length};
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
}

// Every way a layer cannot be free-transformed: only a pixel layer not in transform mode can.
bool can_free_transform(const picture* layer) {
    return layer != nullptr && layer->kind == picture_kind_pixel && layer->transform_mode == 0 &&
           !layer->is_canvas && slot_database(layer->image_plane) != nullptr;
}

void refresh_layer_interface() {
    update_layer_controls(true);
    update_last_effect_items();
}

// Drops the layer's reference on its source and leaves transform mode.
void leave_transform_mode(picture* layer) {
    // Only mode 1 holds a reference on a source picture. A source that is a canvas is disposed of
    // whole, any other has one reference released.
    if (picture* source = layer->transform_source; source != nullptr && layer->transform_mode == 1) {
        if (source->is_canvas)
            dispose_layer(source);
        else
            release_picture(source);
    }
    // Mode 2 holds a pyramid instead. Both tests read the mode, so it is cleared last, once the
    // pointers are gone.
    if (layer->transform_mode == 2) release_pyramid(layer->transform_pyramid);
    layer->transform_source = nullptr;
    layer->transform_pyramid = nullptr;
    layer->transform_mode = 0;
}

} // namespace

bool compile_transform_lines(char** cursor, const char* second, const char* third,
                             int32_t values[kTransformValueCount]) {
    // The first line has no name here because the caller has already read its command word and its
    // own arguments.
    const char* const lines[3] = {nullptr, second, third};
    char line[kCompileLineSize];
    for (int l = 0; l < 3; ++l) {
        if (lines[l] != nullptr && !expect_command_line(cursor, line, lines[l])) return false;
        // Value l * 4 + i belongs to line l, so the third value of the second line is number 6,
        // backwards_xx. The lower limit 1.0 above the upper 0.0 asks for no clamping. A failure
        // part of the way leaves the earlier values filled in.
        for (int i = 0; i < 4; ++i)
            if (!parse_fixed_arg(cursor, kTransformValueNames[l * 4 + i], &values[l * 4 + i], 1.0, 0.0))
                return false;
        if (!expect_end_of_line(cursor)) return false;
    }
    return true;
}

void print_transform_lines(const std::string& head, const char* second, const char* third,
                           const int32_t v[kTransformValueCount]) {
    const char* const lines[3] = {nullptr, second, third};
    for (int l = 0; l < 3; ++l) {
        std::string text = l == 0 ? head : std::string(lines[l]);
        for (int i = 0; i < 4; ++i) {
            char value[64];
            // Five decimals are finer than a 16.16 step, about 0.000015, so two different values
            // never print alike; 98304 prints as 1.50000.
            std::snprintf(value, sizeof value, " %s %8.5f", kTransformValueNames[l * 4 + i],
                          v[l * 4 + i] / 65536.0);
            text += value;
        }
        text += "\n";
        print_script_line(text.c_str());
    }
}

bool begin_free_transform() {
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    // Tested before the undo step begins, so a refusal leaves no empty step behind.
    if (!can_free_transform(layer)) return false;
    begin_command_undo(kFreeTransformOpcode);
    // Remembered before the layer is removed, so that the transformed layer can be linked in at
    // the same place in the stack.
    list_node* predecessor = as_node(static_cast<layer_header*>(layer))->prev;
    // The removed source stays with the step; the transformed layer takes a reference of its own.
    undo_note_layer_removed(layer, nullptr);
    layer->selected = 0;
    // The bounds are brought up to date first, because the transform's starting position is read
    // from them.
    update_layer_bounds(layer, 0);
    const Fixed left = long_to_fixed(layer->bounds.left), top = long_to_fixed(layer->bounds.top);
    layer_transform t = translation_transform(left, top);
    // The source point and the translation are the same corner, so the layer starts out where it
    // stood: a left edge at 10 gives 655360 for both.
    t.source_x = left;
    t.source_y = top;
    picture* transformed = create_transformed_layer(layer, t, layer->transparency_on != 0);
    if (transformed == nullptr) {
        // Without the transformed layer the source goes back where it was, and nothing is recorded.
        perform_undo(true);
        return false;
    }
    list_insert_after(predecessor, as_node(static_cast<layer_header*>(transformed)));
    undo_note_layer_added(transformed, nullptr);
    copy_pstring(transformed->name, layer->name, kTransformedNameLength + 1);
    // The first byte of the name is its length, so capping it at 32 cuts the name without moving
    // any characters.
    if (transformed->name[0] > kTransformedNameLength) transformed->name[0] = kTransformedNameLength;
    transformed->composite_method = layer->composite_method;
    transformed->depth_composite_method = layer->depth_composite_method;
    transformed->opacity = layer->opacity;
    transformed->selected = 1;
    rebuild_transform_outlines(transformed);
    set_current_layer(c, transformed);
    invalidate_layer_area(c, transformed);
    choose_tool(tool_kind_layer_adjuster);
    // Recorded only once the transformed layer is in place, so the rolled-back path above leaves
    // no token.
    record_free_transform();
    refresh_layer_interface();
    return true;
}

bool duplicate_layer_for_transform(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr || !is_transformed_layer(layer) || transform_source_picture(layer) == nullptr)
        return false;
    // The copy shares the source and takes the transform until its last rendering.
    picture* copy = duplicate_layer(layer, nullptr);
    // Both failures here come before begin_command_undo, so there is no step to roll back and the
    // original layer is still in the stack.
    if (copy == nullptr) return false;
    if (!is_transformed_layer(copy)) {
        dispose_layer(copy);
        return false;
    }
    // Set before the rendering below, which is the copy's last one and fixes its pixels.
    copy->interpolation = 1;
    copy->transparency_on = 1;
    copy->selected = 1;
    // Linked next to the layer while that is still in the list, so the copy inherits its place
    // once the layer is removed.
    list_insert_after(as_node(static_cast<layer_header*>(layer)), as_node(static_cast<layer_header*>(copy)));
    begin_command_undo(kCommitTransformOpcode);
    undo_note_layer_added(copy, nullptr);
    undo_note_layer_removed(layer, nullptr);
    invalidate_layer_area(c, copy);
    rerender_transformed_layer(copy);
    // Has to follow the rendering, which still needs the source and the transform that this drops.
    // The bounds are then worked out for an ordinary layer.
    leave_transform_mode(copy);
    update_layer_bounds(copy, 0);
    // The mask reaches over the committed pixels wherever the transform took them.
    if (copy->layer_mask != nullptr) {
        // A Rect runs top, left, bottom, right, so a document 200 high and 300 wide gives 0, 0,
        // 200, 300.
        const Rect document{0, 0, c->height, c->width};
        fit_layer_mask(copy, &document, false);
    }
    set_current_layer(c, copy);
    invalidate_layer_area(c, copy);
    record_commit_transform();
    refresh_layer_interface();
    return true;
}

// Saves the old transform in the undo step before overwriting it. Nothing is recorded here:
// execute_set_transform writes the token itself after the call.
bool apply_layer_transform(const layer_transform& t, bool retain_mask, int16_t interpolation) {
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    if (!is_transformed_layer(layer)) return false;
    begin_command_undo(kSetTransformOpcode);
    undo_save_layer_transform(layer);
    set_layer_transform(layer, t);
    layer->retain_mask = retain_mask ? 1 : 0;
    // Marked for redrawing before and after the rendering, since the area the layer covers may
    // change with it.
    invalidate_layer_area(c, layer);
    layer->transparency_on = 1;
    layer->interpolation = interpolation;
    rerender_transformed_layer(layer);
    invalidate_layer_area(c, layer);
    return true;
}

void record_free_transform() {
    record_transform_header(kFreeTransformOpcode, kScriptTokenHeaderSize);
}

void record_commit_transform() {
    record_transform_header(kCommitTransformOpcode, kScriptTokenHeaderSize);
}

void record_set_transform(const layer_transform& t, bool retain_mask, int16_t interpolation) {
    int32_t values[kTransformValueCount];
    // Relies on layer_transform being exactly twelve consecutive 32-bit values.
    std::memcpy(values, &t, sizeof values);
    values[0] = values[1] = 0;
    // Coverage option first, then sampling, as read_set_transform takes them back.
    const int16_t flags[2] = {static_cast<int16_t>(retain_mask ? 1 : 0), interpolation};
    record_transform_header(kSetTransformOpcode, kScriptTokenHeaderSize + kSetTransformPayload);
    record_token(flags, sizeof flags, script_data_short);
    record_token(values, sizeof values, script_data_fixed);
}

void record_set_duplicate_transform(double h_offset, double v_offset, Fixed h_scale, Fixed v_scale,
                                    double slant, double angle) {
    record_transform_header(kSetDuplicateTransformOpcode,
                            kScriptTokenHeaderSize + kDuplicateTransformPayload);
    // The order is both offsets, both scales, slant, angle, and read_duplicate depends on it.
    record_token(&h_offset, sizeof h_offset, script_data_extended);
    record_token(&v_offset, sizeof v_offset, script_data_extended);
    const Fixed scales[2] = {h_scale, v_scale};
    record_token(scales, sizeof scales, script_data_fixed);
    record_token(&slant, sizeof slant, script_data_extended);
    record_token(&angle, sizeof angle, script_data_extended);
}

// The x axis becomes a vector of length h turned by -a. The y axis leans a further s from its
// right angle and is lengthened by 1 / cos(s), which keeps the height across the x axis at v. With
// both scales 1, no angle and a slant of 45 degrees, u is 135 degrees, so forwards_xy is -1 and
// forwards_yy is 1.
void make_duplicate_transform(Fixed h, Fixed v, Fixed a, Fixed s, layer_transform* t) {
    const Fixed turn = -a;
    t->forwards_xx = frac_mul(h, frac_cos(turn));
    t->forwards_yx = frac_mul(h, frac_sin(turn));
    const Fixed u = s + turn + kDuplicateHalfPi;
    // Divides by the cosine of the slant, so callers keep the slant short of a right angle, as
    // execute_set_duplicate_transform does.
    t->forwards_xy = frac_div(frac_mul(v, frac_cos(u)), frac_cos(s));
    t->forwards_yy = frac_div(frac_mul(v, frac_sin(u)), frac_cos(s));
    invert_layer_transform(t);
}

namespace {

// free_transform and commit_transform: the header alone.
bool compile_header_only(const script_call& call) {
    // Anything after the command word refuses the line. The number comes from the command being
    // compiled, which lets one function serve both commands.
    if (!expect_end_of_line(call.cursor())) return false;
    put_transform_header(call.session, call.command.number, kScriptTokenHeaderSize);
    return true;
}

bool print_free_transform(const script_call&) {
    print_script_line("free_transform\n");
    return true;
}

bool print_commit_transform(const script_call&) {
    print_script_line("commit_transform\n");
    return true;
}

bool execute_free_transform(const script_call&) {
    // The result is dropped on purpose of the return value: a layer that cannot be transformed
    // does not fail the command, and commit_transform below behaves alike.
    begin_free_transform();
    return true;
}

bool execute_commit_transform(const script_call&) {
    if (canvas* c = current_canvas) duplicate_layer_for_transform(c->current_layer);
    return true;
}

struct set_transform_values {
    // retain_mask, then interpolation.
    int16_t flags[2] = {};
    int32_t values[kTransformValueCount] = {};
};

bool compile_set_transform(const script_call& call) {
    char** cursor = call.cursor();
    set_transform_values v;
    // retain_mask keeps to 0 and 1, while interpolation's reversed limits, 1 and 0, leave it
    // unclamped. Nothing goes into the session until all three lines have parsed, so a bad line
    // leaves no partial token.
    if (!parse_short_arg(cursor, "retain_mask", &v.flags[0], 0, 1) ||
        !parse_short_arg(cursor, "interpolation", &v.flags[1], 1, 0) ||
        !compile_transform_lines(cursor, "settransform2", "settransform3", v.values))
        return false;
    put_transform_header(call.session, kSetTransformOpcode, kScriptTokenHeaderSize + kSetTransformPayload);
    session_put_bytes(call.session, v.flags, sizeof v.flags, script_data_short);
    session_put_bytes(call.session, v.values, sizeof v.values, script_data_fixed);
    return true;
}

// Reads in the order compile_set_transform writes, and stops at the first failed read. The values
// are then only partly filled, so callers use them only on true.
bool read_set_transform(const script_call& call, set_transform_values* v) {
    return call.session != nullptr &&
           session_get_bytes(call.session, v->flags, sizeof v->flags, script_data_short) == session_read_ok &&
           session_get_bytes(call.session, v->values, sizeof v->values, script_data_fixed) == session_read_ok;
}

bool print_set_transform(const script_call& call) {
    set_transform_values v;
    if (!read_set_transform(call, &v)) return false;
    char head[96];
    // No line end here: print_transform_lines adds the first four values to this text and then
    // ends the line.
    std::snprintf(head, sizeof head, "set_transform retain_mask %d interpolation %d", v.flags[0], v.flags[1]);
    print_transform_lines(head, "settransform2", "settransform3", v.values);
    return true;
}

bool execute_set_transform(const script_call& call) {
    set_transform_values v;
    if (!read_set_transform(call, &v)) return false;
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    // Without a current layer the command counts as done, and no token is written.
    if (layer == nullptr) return true;
    layer_transform t{};
    std::memcpy(&t, v.values, sizeof t);
    // The recorded source point is not used: the layer's origin stands for it.
    t.source_x = long_to_fixed(layer->origin_h);
    t.source_y = long_to_fixed(layer->origin_v);
    apply_layer_transform(t, v.flags[0] != 0, v.flags[1]);
    // Written from the values just used; the layer's origin put into t is zeroed again on the way
    // into the token.
    record_set_transform(t, v.flags[0] != 0, v.flags[1]);
    return true;
}

struct duplicate_values {
    double h_offset = 0, v_offset = 0;
    // Horizontal, then vertical.
    Fixed scales[2] = {};
    double slant = 0, angle = 0;
};

bool compile_set_duplicate_transform(const script_call& call) {
    char** cursor = call.cursor();
    duplicate_values v;
    // The offsets have reversed limits and so are not clamped here;
    // execute_set_duplicate_transform checks their size when the token is played.
    if (!parse_double_arg(cursor, "h_offset", &v.h_offset, 1.0, 0.0) ||
        !parse_double_arg(cursor, "v_offset", &v.v_offset, 1.0, 0.0) ||
        !parse_fixed_arg(cursor, "h_scale", &v.scales[0], 0.01, 10.0) ||
        !parse_fixed_arg(cursor, "v_scale", &v.scales[1], 0.01, 10.0) ||
        !parse_double_arg(cursor, "slant", &v.slant, -90.0, 90.0) ||
        !parse_double_arg(cursor, "angle", &v.angle, -360.0, 360.0) || !expect_end_of_line(cursor))
        return false;
    script_session* s = call.session;
    put_transform_header(s, kSetDuplicateTransformOpcode,
                         kScriptTokenHeaderSize + kDuplicateTransformPayload);
    session_put_bytes(s, &v.h_offset, sizeof v.h_offset, script_data_extended);
    session_put_bytes(s, &v.v_offset, sizeof v.v_offset, script_data_extended);
    session_put_bytes(s, v.scales, sizeof v.scales, script_data_fixed);
    session_put_bytes(s, &v.slant, sizeof v.slant, script_data_extended);
    session_put_bytes(s, &v.angle, sizeof v.angle, script_data_extended);
    return true;
}

bool read_duplicate(const script_call& call, duplicate_values* v) {
    script_session* s = call.session;
    // Each 8 is the size of a double in memory. A null session fails before any read.
    return s != nullptr && session_get_bytes(s, &v->h_offset, 8, script_data_extended) == session_read_ok &&
           session_get_bytes(s, &v->v_offset, 8, script_data_extended) == session_read_ok &&
           session_get_bytes(s, v->scales, sizeof v->scales, script_data_fixed) == session_read_ok &&
           session_get_bytes(s, &v->slant, 8, script_data_extended) == session_read_ok &&
           session_get_bytes(s, &v->angle, 8, script_data_extended) == session_read_ok;
}

bool print_set_duplicate_transform(const script_call& call) {
    duplicate_values v;
    if (!read_duplicate(call, &v)) return false;
    char line[200];
    // Text is coarser than the token: offsets, slant and angle keep two decimals and the scales
    // three, so a scale of 655 prints as 0.010.
    std::snprintf(
        line, sizeof line,
        "set_duplicate_transform h_offset %4.2f v_offset %4.2f h_scale %8.3f v_scale %8.3f slant %4.2f "
        "angle %4.2f\n",
        v.h_offset, v.v_offset, v.scales[0] / 65536.0, v.scales[1] / 65536.0, v.slant, v.angle);
    print_script_line(line);
    return true;
}

Fixed degrees_to_fixed_radians(double degrees) {
    // Takes the share of a half turn in 16.16 and multiplies it by pi: 90 degrees gives 32768, and
    // from that 102944, the same as kDuplicateHalfPi.
    const auto r = static_cast<Fixed>(static_cast<int64_t>(degrees / 180.0 * 65536.0 + 0.5));
    return fixed_mul(r, kDuplicatePi);
}

// Played tokens take the ranges compiled ones have; a slant of a right angle has no matrix and is refused.
bool execute_set_duplicate_transform(const script_call& call) {
    duplicate_values v;
    if (!read_duplicate(call, &v)) return false;
    // The finite tests come with the range tests because a NaN would pass every comparison.
    // Offsets up to 32767 still fit a Fixed once multiplied by 65536.
    if (!std::isfinite(v.h_offset) || !std::isfinite(v.v_offset) || !std::isfinite(v.slant) ||
        !std::isfinite(v.angle) || std::fabs(v.slant) >= 90.0 || std::fabs(v.angle) > 360.0 ||
        std::fabs(v.h_offset) > 32767.0 || std::fabs(v.v_offset) > 32767.0)
        return false;
    // Scales are pulled into range rather than refused: 655 is 0.01 in 16.16 cut to a whole
    // number, and 0xA0000 is 10.
    for (Fixed& scale : v.scales)
        scale = std::clamp<Fixed>(scale, 655, 0xA0000);
    // Built in a copy that starts from the transform in force, so whatever is not set below
    // carries over, and the global changes only when the copy is complete.
    layer_transform t = duplicate_transform;
    t.dest_x = static_cast<Fixed>(static_cast<int64_t>(v.h_offset * 65536.0 + 0.5));
    t.dest_y = static_cast<Fixed>(static_cast<int64_t>(v.v_offset * 65536.0 + 0.5));
    // The angle goes before the slant here, the reverse of their order in the token and in
    // record_set_duplicate_transform.
    make_duplicate_transform(v.scales[0], v.scales[1], degrees_to_fixed_radians(v.angle),
                             degrees_to_fixed_radians(v.slant), &t);
    duplicate_transform = t;
    record_set_duplicate_transform(v.h_offset, v.v_offset, v.scales[0], v.scales[1], v.slant, v.angle);
    return true;
}

// Each layout gives the payload alone and demands that exact size, 0 for the commands that are
// only a header. A change to what a command writes needs its payload constant changed with it.
constexpr script_command kTransformCommands[] = {
    {.number = kSetTransformOpcode,
     .flags = opcode_needs_document,
     .names = {"set_transform"},
     .layout = {token_exactly, kSetTransformPayload},
     .compile = compile_set_transform,
     .print = print_set_transform,
     .execute = execute_set_transform},
    {.number = kFreeTransformOpcode,
     .flags = opcode_needs_document,
     .names = {"free_transform"},
     .layout = {token_exactly, 0},
     .compile = compile_header_only,
     .print = print_free_transform,
     .execute = execute_free_transform},
    {.number = kCommitTransformOpcode,
     .flags = opcode_needs_document,
     .names = {"commit_transform"},
     .layout = {token_exactly, 0},
     .compile = compile_header_only,
     .print = print_commit_transform,
     .execute = execute_commit_transform},
    {.number = kSetDuplicateTransformOpcode,
     .flags = opcode_needs_document,
     .names = {"set_duplicate_transform"},
     .layout = {token_exactly, kDuplicateTransformPayload},
     .compile = compile_set_duplicate_transform,
     .print = print_set_duplicate_transform,
     .execute = execute_set_duplicate_transform},
};

} // namespace

std::span<const script_command_handler> transform_script_handlers() {
    return script_command_handlers<kTransformCommands>::list();
}
