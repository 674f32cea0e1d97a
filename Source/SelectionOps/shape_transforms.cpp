/*
 * Maps the points of the selected shape layers by a scale, rotation or skew, and writes the tokens
 * that record such a transform. A use runs begin, any number of apply calls, then finish: begin
 * opens the undo step and copies the shapes, apply rewrites the live points from the copies, and
 * finish frees the copies and refreshes the groups and the display. The targets live in file-level
 * lists and not in the class, so all its instances share them and one transform must finish before
 * the next begins. The played forms run that sequence once through run_played and leave the
 * recording to their caller.
 */
#include "SelectionOps/shape_transforms.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

// Used both as the tag of the undo step and as the opcode of the recorded token. The values must
// stay equal to the command numbers in shape_transform_commands.cpp.
constexpr int16_t kShapeScaleCommand = 203;
constexpr int16_t kShapeRotateCommand = 204;
constexpr int16_t kShapeSkewCommand = 205;

// The shape belongs to the document. The copy belongs to this list until finish frees it, and
// nothing here writes to it in between.
struct target {
    shape_layer* shape;
    shape_layer* copy;
};
std::vector<target> g_transform_targets;
std::vector<picture*> g_transform_groups;
LongRect g_transform_bounds{};

void unite(LongRect& into, const LongRect& r) {
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

void collect(picture* layer) {
    if (layer->kind == picture_kind_group) {
        if (layer->children.next != nullptr)
            for (list_node* n = layer->children.next; n != &layer->children; n = n->next)
                collect(as_picture(as_layer(n)));
        undo_note_group(layer);
        // Added after its children, so an inner group stands before the one that holds it: for B
        // inside A the list is B, A. The bounds recomputed in finish thus work from the inside
        // out.
        g_transform_groups.push_back(layer);
    } else if (layer->kind == picture_kind_shape) {
        shape_layer* s = as_shape(layer);
        shape_layer* copy = copy_shape_tree(s);
        if (copy == nullptr) return; // left out of the operation
        g_transform_targets.push_back(target{s, copy});
        unite(g_transform_bounds, s->outline_bounds);
    }
}

// Saves the points of the shape and of all its descendants. It has to run before the first apply,
// which overwrites them.
void save_tree(shape_layer* s) {
    undo_save_shape_points(s);
    for_each_child_shape(s, [](shape_layer* child) { save_tree(child); });
}

// The shape's points from the copy's, mapped; child shapes pairwise in list order.
void map_from(shape_layer* s, const shape_layer* copy, const shape_mapping& m) {
    path_point* p = shape_points(s);
    const path_point* q = shape_points(copy);
    // The smaller count keeps both arrays in range should the live shape and its copy differ in
    // length.
    const int16_t n = std::min(shape_anchor_count(s), shape_anchor_count(copy));
    const bool locked = lock_shape_points(s);
    for (int16_t i = 0; i < n; ++i) {
        p[i].anchor = map_shape_point(m, q[i].anchor);
        p[i].control1 = map_shape_point(m, q[i].control1);
        p[i].control2 = map_shape_point(m, q[i].control2);
    }
    // Storage with room beyond point_count holds a repeat of the first point there, which must
    // follow the mapped one. With 4 points and 5 held, p[4] is set from the new p[0]; otherwise
    // the repeat would stay at the old position.
    if (n > 0 && shape_points_held(s) > s->point_count) p[s->point_count] = p[0];
    unlock_shape_points(s, locked);
    if (s->children.next == nullptr || copy->children.next == nullptr) return;
    const list_node* c = copy->children.next;
    for (list_node* k = s->children.next; k != &s->children && c != &copy->children; k = k->next, c = c->next)
        map_from(as_shape(as_layer(k)), as_shape(reinterpret_cast<const layer_header*>(c)), m);
}

void invalidate_selected(canvas* c) {
    // The lambda captures nothing and so names current_canvas itself. Both callers pass that same
    // canvas as c.
    for_each_selected_layer_in(
        c, [](picture* l) { invalidate_layer_area(current_canvas, l); }, false);
}

// The length covers header, shorts and longs: a scale adds 4 + 16 bytes to the header, a rotation
// or skew 0 + 24. With no shorts that record is skipped, so the null pointer is not passed on.
void put_token(int16_t opcode, const void* shorts, uint16_t short_bytes, const int32_t* longs, uint16_t long_count) {
    const script_token header{static_cast<uint16_t>(opcode), 0,
                              static_cast<int32_t>(kScriptTokenHeaderSize + short_bytes + 4 * long_count)};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    if (short_bytes > 0) record_token(shorts, short_bytes, script_data_short);
    record_token(longs, static_cast<uint16_t>(4 * long_count), script_data_long);
}

void run_played(int16_t command, const shape_mapping& m) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Marks the area the shapes cover before they move; finish marks the area they cover
    // afterwards. Without this call the old positions could stay on screen.
    invalidate_selected(c);
    shape_transform_targets targets;
    if (targets.begin(command)) (void)targets.apply(m);
    // Runs even when begin found no target, since selected groups may have been listed all the
    // same and have to be cleared.
    targets.finish();
}

} // namespace

FixedPoint map_shape_point(const shape_mapping& m, FixedPoint p) {
    const Fixed dx = p.h - m.anchor.h, dy = p.v - m.anchor.v;
    switch (m.kind) {
    case shape_mapping_kind::scale:
        // An axis that is off keeps its coordinate. With the anchor at 10, a point at 14 and a
        // factor of 1.5, the result is 10 + 4 * 1.5 = 16.
        return FixedPoint{m.x_on ? m.anchor.h + fixed_mul(dx, m.x_factor) : p.h,
                          m.y_on ? m.anchor.v + fixed_mul(dy, m.y_factor) : p.v};
    case shape_mapping_kind::rotation:
        // Here the horizontal result takes entries 0 and 2, while the skew below takes 0 and 1, so
        // the two kinds read the matrix transposed. With entries 0, 1, -1, 0 a point 3 to the
        // right of the anchor lands at offset (0, 3).
        return FixedPoint{m.anchor.h + frac_mul(dx, m.matrix[0]) + frac_mul(dy, m.matrix[2]),
                          m.anchor.v + frac_mul(dx, m.matrix[1]) + frac_mul(dy, m.matrix[3])};
    case shape_mapping_kind::skew:
        // Offsets are measured from the anchor but added to the translation, so a skew can also
        // move the shape. An entry 1 of 0.5 (32768) shifts a point 4 below the anchor by 2
        // horizontally.
        return FixedPoint{m.translation.h + fixed_mul(dx, m.matrix[0]) + fixed_mul(dy, m.matrix[1]),
                          m.translation.v + fixed_mul(dx, m.matrix[2]) + fixed_mul(dy, m.matrix[3])};
    }
    return p;
}

bool shape_transform_targets::begin(int16_t command) {
    canvas* c = current_canvas;
    g_transform_targets.clear();
    g_transform_groups.clear();
    // An inside-out rectangle, so that the first shape united with it sets all four sides. It
    // stays inside out when no shape is taken.
    g_transform_bounds = LongRect{0x7fffffff, 0x7fffffff, static_cast<Fixed>(0x80000001), static_cast<Fixed>(0x80000001)};
    if (c == nullptr) return false;
    (void)begin_command_undo(command);
    // The undo step is opened first because collect notes groups in it and save_tree saves points
    // into it.
    for_each_selected_layer_in(c, collect, false);
    for (const target& t : g_transform_targets)
        save_tree(t.shape);
    return !g_transform_targets.empty();
}

int32_t shape_transform_targets::count() const {
    return static_cast<int32_t>(g_transform_targets.size());
}

// The index is not checked and must lie in 0 to count() - 1. The reference points into the copy,
// so it ends with finish.
const LongRect& shape_transform_targets::copy_bounds(int32_t i) const {
    return g_transform_targets[static_cast<size_t>(i)].copy->outline_bounds;
}

const LongRect& shape_transform_targets::bounds() const {
    return g_transform_bounds;
}

Rect shape_transform_targets::apply(const shape_mapping& m) {
    Rect area{};
    // The first rectangle replaces the empty one instead of being united with it; otherwise the
    // area would always stretch to the point (0, 0).
    bool first = true;
    auto add = [&](const Rect& r) {
        if (first) {
            area = r;
            first = false;
        } else {
            area.top = std::min(area.top, r.top);
            area.left = std::min(area.left, r.left);
            area.bottom = std::max(area.bottom, r.bottom);
            area.right = std::max(area.right, r.right);
        }
    };
    for (const target& t : g_transform_targets) {
        // Taken before the mapping, so in a repeated apply this is the area left by the previous
        // one. The points come from the copy each time: a factor of 1.5 followed by 2 gives twice
        // the original size, not three times.
        add(t.shape->bounds);
        map_from(t.shape, t.copy, m);
        compute_shape_bounds(t.shape);
        drop_shape_renditions(t.shape);
        add(t.shape->bounds);
    }
    return area;
}

void shape_transform_targets::finish() {
    for (const target& t : g_transform_targets)
        free_shape_layer(t.copy);
    g_transform_targets.clear();
    // Groups are recomputed after the shapes have their final bounds and before the redraw, which
    // goes by the layers' areas.
    for (picture* g : g_transform_groups)
        (void)compute_group_bounds(g);
    g_transform_groups.clear();
    if (canvas* c = current_canvas) {
        invalidate_selected(c);
        mark_thumbnails_dirty(c, true);
    }
}

void scale_selected_shapes(uint8_t x_on, uint8_t y_on, Fixed x_factor, Fixed y_factor, Fixed ax, Fixed ay) {
    shape_mapping m;
    m.kind = shape_mapping_kind::scale;
    m.x_on = x_on != 0;
    m.y_on = y_on != 0;
    m.x_factor = x_factor;
    m.y_factor = y_factor;
    m.anchor = FixedPoint{ax, ay};
    run_played(kShapeScaleCommand, m);
}

void rotate_selected_shapes(int32_t m0, int32_t m1, int32_t m2, int32_t m3, Fixed ax, Fixed ay) {
    shape_mapping m;
    m.kind = shape_mapping_kind::rotation;
    const int32_t matrix[4] = {m0, m1, m2, m3};
    std::copy(matrix, matrix + 4, m.matrix);
    m.anchor = FixedPoint{ax, ay};
    run_played(kShapeRotateCommand, m);
}

void skew_selected_shapes(int32_t m0, int32_t m1, int32_t m2, int32_t m3, Fixed ax, Fixed ay) {
    shape_mapping m;
    m.kind = shape_mapping_kind::skew;
    const int32_t matrix[4] = {m0, m1, m2, m3};
    std::copy(matrix, matrix + 4, m.matrix);
    // Equal anchor and translation make this a skew in place; an identity matrix then returns each
    // point unchanged.
    m.anchor = m.translation = FixedPoint{ax, ay};
    run_played(kShapeSkewCommand, m);
}

void record_adjust_shape_handles(uint8_t x_on, uint8_t y_on, Fixed x_factor, Fixed y_factor, const FixedPoint* anchor) {
    // The order here is the one read_scale expects: x flag, y flag, both factors, then the
    // anchor's h and v.
    const int16_t flags[2] = {static_cast<int16_t>(x_on ? 1 : 0), static_cast<int16_t>(y_on ? 1 : 0)};
    const int32_t values[4] = {x_factor, y_factor, anchor->h, anchor->v};
    put_token(kShapeScaleCommand, flags, sizeof flags, values, 4);
}

void record_rotate_shapes(const int32_t* matrix, const FixedPoint* anchor) {
    const int32_t values[6] = {matrix[0], matrix[1], matrix[2], matrix[3], anchor->h, anchor->v};
    put_token(kShapeRotateCommand, nullptr, 0, values, 6);
}

void record_skew_shapes(const int32_t* matrix, const FixedPoint* anchor) {
    const int32_t values[6] = {matrix[0], matrix[1], matrix[2], matrix[3], anchor->h, anchor->v};
    put_token(kShapeSkewCommand, nullptr, 0, values, 6);
}
