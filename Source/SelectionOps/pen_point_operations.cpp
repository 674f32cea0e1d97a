/*
 * Turns a press point and a release point into changes of a path: one operation extends, closes or
 * starts an open curve, the other reshapes an anchor or one of its handles. Both find what was
 * pressed through the shared control_point_hit, open an undo step before they change points, and
 * record a token once the work is done. The script commands read four fixed values back from such
 * a token and call the same operations. A point array holds one entry more than the point count, a
 * copy of the first point that has to be renewed after each change.
 */
#include "SelectionOps/pen_point_operations.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/quick_curves.h"
#include "SelectionOps/shape_selection_model.h"
#include "Selections/clipboard_sync.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_command_tests.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"
#include "Shapes/shape_point_marks.h"

namespace {

// The undo step for a curve that existed before the click; a curve started by the click uses the
// command's own number instead.
constexpr int16_t kPenCurveAddedUndo = 190;
// A corner click released this close to its anchor (window pixels, both directions) retracts the handles.
constexpr int32_t kRetractPixels = 3;

// Sums of picture points near the ends of their range are formed in 64 bits; a handle that falls past
// what 16.16 holds stays at that end.
Fixed pinned(int64_t v) {
    // For example 0x7fffffff + 0x10000 gives 0x7fffffff instead of wrapping round to a negative
    // value.
    return static_cast<Fixed>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

FixedPoint plus(FixedPoint a, FixedPoint b) {
    return FixedPoint{pinned(int64_t{a.h} + b.h), pinned(int64_t{a.v} + b.v)};
}

FixedPoint minus(FixedPoint a, FixedPoint b) {
    return FixedPoint{pinned(int64_t{a.h} - b.h), pinned(int64_t{a.v} - b.v)};
}

// The point opposite p at the same distance: p (13, 8) about (10, 10) gives (7, 12). It places the
// handle on the other side of an anchor. Doubling happens in 64 bits, before the result is pinned.
FixedPoint mirror(FixedPoint about, FixedPoint p) {
    return FixedPoint{pinned(2 * int64_t{about.h} - p.h), pinned(2 * int64_t{about.v} - p.v)};
}

// A null shape or a closed path has no ends. In a path of one point, index 0 is both ends.
bool is_path_end(const shape_layer* s, int16_t i) {
    return s != nullptr && shape_is_open(s) && (i == 0 || i == s->point_count - 1);
}

// The list is a ring, so inserting after the head's predecessor appends. The inner cast finds the
// layer header inside the shape first, since the list node is reached through the header.
void link_last(canvas* c, shape_layer* s) {
    list_insert_after(c->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
}

// Drops the undo step just opened when the operation cannot go on.
void drop_open_step() {
    // Relies on the step just opened still being the newest one, so it has to run before another
    // step is begun.
    if (undo_record* r = newest_undo_record()) {
        unlink_undo_record(r);
        release_undo_record(r);
    }
}

// The pen's work with recording held off; false when nothing changed (the step is gone again).
bool pen_work(canvas* c, FixedPoint p1, FixedPoint p2) {
    // Picks the curve to work on, turns it so that it continues at its last point, then closes it,
    // resets its last handle or adds an anchor. In a point, control1 is the handle leaving its
    // anchor and control2 the handle arriving at the next anchor, so a change at one anchor often
    // touches the point before it as well.
    shape_layer* curve = nullptr;
    bool reverse = false;
    const selected_point_collection selected = collect_selected_points(c);
    if (selected.count == 1 && is_path_end(selected.shapes[0], selected.indexes[0])) {
        curve = selected.shapes[0];
        // New points are added at the end of the array, so a path selected at its first point is
        // turned round.
        reverse = selected.indexes[0] == 0;
    }
    // The hit is tested on the path as it will run: continued at its last point.
    const shape_layer* continued = curve;
    if (reverse) reverse_path(curve);
    // The hit test takes its point from here and leaves shape, index and kind in the same
    // structure. Kind 1 is an anchor. Pressing the end of another open path moves the work to that
    // path.
    control_point_hit.probe = p1;
    if (hit_test_control_points(c) && control_point_hit.kind == 1 &&
        is_path_end(control_point_hit.shape, control_point_hit.index)) {
        shape_layer* hit = control_point_hit.shape;
        if (hit != continued) {
            if (reverse) reverse_path(curve); // back as it was
            reverse = control_point_hit.index == 0;
            curve = hit;
            if (reverse) reverse_path(curve);
        }
    }
    bool fresh = false;
    if (curve == nullptr) {
        if (canvas_has_selection(c)) clear_selection(c);
        if (c->current_layer != nullptr) deselect_layers(c, 1);
        curve = create_shape(c, nullptr, kShapeTypePath, 1, shape_flag_open);
        if (curve == nullptr) return false;
        // The shape is created with one point but starts out empty; the code for a new anchor
        // below then fills in the first point like any later one.
        curve->point_count = 0;
        apply_curve_look(curve, false);
        compute_shape_bounds(curve);
        link_last(c, curve);
        begin_command_undo(kPenPointCommand);
        undo_note_layer_added(as_picture(curve), nullptr);
        update_layer_controls(true);
        fresh = true;
    }
    path_point* p = shape_points(curve);
    const int16_t n = curve->point_count;
    // Closing needs two points or more. With a single point the first and last anchors are the
    // same, and the press counts as one at the end. A new curve has none, so neither case applies.
    const bool closing = n >= 2 && near_point(c, p1, p[0].anchor);
    const bool at_end = !closing && n >= 1 && near_point(c, p1, p[n - 1].anchor);
    if (at_end && n == 1) {
        if (reverse) reverse_path(curve);
        return true; // recorded, nothing changed
    }
    if (!fresh) {
        // The saved points are those of the path as it ran before the operation.
        if (reverse) reverse_path(curve);
        begin_command_undo(kPenCurveAddedUndo);
        undo_save_shape_points(curve);
        if (reverse) reverse_path(curve);
    }
    // Room for the new anchor is had before anything changes, so that a refusal changes nothing.
    if (!closing && !at_end) {
        // Room for the present points, the new one and the closing copy: a path of 3 needs 5. The
        // limit on n keeps the raised count within 16 bits. Closing and resetting the last handle
        // add no point and need no more room.
        const int32_t want = (n + 2) * int32_t(sizeof(path_point));
        const bool grown = n < INT16_MAX - 2 && curve->points != nullptr &&
                           (get_handle_size(curve->points) >= want || set_handle_size(curve->points, want));
        if (!grown) {
            drop_open_step();
            if (fresh) {
                list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(curve)));
                dispose_layer(as_picture(curve));
            } else if (reverse) {
                reverse_path(curve);
            }
            return false;
        }
    }
    if (canvas_has_selection(c)) clear_selection(c);
    if (c->current_layer != nullptr) deselect_layers(c, 0);
    clear_all_point_marks(c);
    update_shape_bounds(curve);
    const bool locked = lock_shape_points(curve);
    // Growing the handle may have moved the points, so the earlier pointer cannot be used any
    // longer and is fetched again after locking.
    p = shape_points(curve);
    if (closing) {
        const FixedPoint a0 = p[0].anchor, c0 = p[0].control1;
        path_point& last = p[n - 1];
        p[0].flags |= path_point_selected | path_point_handles_shown;
        last.flags = (last.flags & ~path_point_kind_mask) | path_point_cubic | path_point_handles_shown;
        curve->flags &= ~shape_flag_open;
        // The segment back to the first anchor arrives opposite the handle that leaves it, so the
        // join is smooth unless the release below changes it.
        last.control2 = mirror(a0, c0);
        // A drag turns the first anchor's leaving handle towards the release but keeps its length.
        // With the anchor at (0, 0), a handle of (0, 5) and a release at (20, 0), the factor is 5
        // / 20 and the handle becomes about (5, 0).
        const FixedPoint handle = minus(c0, a0), toward = minus(p2, a0);
        // Only the ratio of the two lengths is used: past 2^30 both are measured at half size, so that
        // neither passes what 32 bits hold.
        const auto large = [](FixedPoint d) { return std::llabs(d.h) >= (1 << 30) || std::llabs(d.v) >= (1 << 30); };
        const int32_t scale = large(handle) || large(toward) ? 2 : 1;
        const int32_t length = fast_distance(handle.h / scale, handle.v / scale);
        const int32_t reach = fast_distance(toward.h / scale, toward.v / scale);
        // A release on the first anchor itself gives no direction to turn the handle to.
        if (p2 != p1 && reach != 0) {
            // At a smooth anchor the arriving handle goes opposite the release. A corner keeps the
            // mirrored old handle set above.
            if ((p[0].flags & path_point_corner) == 0) last.control2 = mirror(a0, p2);
            const Fixed s = fixed_div(length, reach);
            p[0].control1 = plus(a0, FixedPoint{fixed_mul(toward.h, s), fixed_mul(toward.v, s)});
        }
        // Copied only now, after the first point has its final handle and flags.
        p[n] = p[0];
        unlock_shape_points(curve, locked);
        compute_shape_bounds(curve);
        curve->selected = 1;
        apply_curve_look(curve, true);
        set_shape_winding(curve, 1);
        compute_shape_bounds(curve);
    } else if (at_end) {
        path_point& last = p[n - 1];
        last.flags = (last.flags & 0xff40ffffu) | 0xb10000u;
        // No anchor is added here: a plain click on the last anchor draws its leaving handle back
        // into it, and a drag puts the handle at the release.
        last.control1 = p2 == p1 ? last.anchor : p2;
        // Together with the line that set the flags, this leaves bits 0x300000 set and 0x400000 as
        // it was, and clears the rest of that byte.
        last.flags &= 0xff70ffffu;
        p[n] = p[0];
        unlock_shape_points(curve, locked);
        compute_shape_bounds(curve);
    } else {
        if (n > 0) p[n - 1].flags = (p[n - 1].flags & 0xffd0ffffu) | 0x810000u;
        curve->flags |= shape_flag_open;
        curve->point_count = int16_t(n + 1);
        path_point& added = p[n];
        // Anchor and both handles start at the press, so a click without a drag gives a point with
        // no visible handles.
        added = path_point{0xa10000u, p1, p1, p1, {0, 0, 0}};
        if (n > 0) p[n - 1].control2 = p1;
        if (p2 != p1) {
            // A drag pulls the leaving handle to the release and the arriving one to the opposite
            // side: a press at (10, 10) and a release at (14, 10) put the previous point's
            // control2 at (6, 10).
            if (n > 0) p[n - 1].control2 = mirror(p1, p2);
            added.control1 = p2;
        }
        added.control2 = added.control1;
        // The new last point starts no segment yet, so its kind bits are zero.
        // corner_point_operation recognises the end of an open path by that.
        added.flags = (added.flags & ~path_point_kind_mask) | path_point_handles_shown;
        p[n + 1] = p[0];
        unlock_shape_points(curve, locked);
        compute_shape_bounds(curve);
        curve->selected = 1;
        if (curve->point_count == 1) update_layer_controls(true);
    }
    // Also called before the points changed, so it runs once with the old bounds and once with the
    // new.
    update_shape_bounds(curve);
    mark_thumbnails_dirty(c, true);
    select_layer(c, as_picture(curve), false, false, true);
    return true;
}

// The press and the release as the token holds them: press h, press v, release h, release v (16.16).
constexpr effect_field point_field(const char* keyword, int index) {
    // Each value takes 4 bytes at index * 4, so index 3 starts at byte 12 and four fields fill the
    // 16 bytes the commands demand.
    return token_field(keyword, field_kind::fixed_value, field_storage::i32, std::size_t(index) * sizeof(Fixed),
                       kNoScriptLow, kNoScriptHigh, "%8.5f");
}

constexpr effect_field kPenFields[] = {point_field("p1x", 0), point_field("p1y", 1), point_field("p2x", 2),
                                       point_field("p2y", 3)};
constexpr effect_field kCornerFields[] = {point_field("start_x", 0), point_field("start_y", 1),
                                          point_field("end_x", 2), point_field("end_y", 3)};

// Holds what differs between the two commands: number, name and field keywords, and the operation
// to run. The functions below reach it through the command's data pointer.
struct two_point_row {
    token_form form;
    void (*operation)(FixedPoint, FixedPoint);
};

void run_pen(FixedPoint a, FixedPoint b) {
    pen_point_operation(a, b);
}
// Drops the operation's result, so that it fits the row's function type.
void run_corner(FixedPoint a, FixedPoint b) {
    (void)corner_point_operation(a, b);
}

constexpr two_point_row kPenRow{{kPenPointCommand, "pen_point", kPenFields}, run_pen};
constexpr two_point_row kCornerRow{{kCornerClickCommand, "corner_click", kCornerFields}, run_corner};

void put_two_points(const two_point_row& row, FixedPoint a, FixedPoint b) {
    // The order has to match the field tables and the way execute_two_points puts the points
    // together.
    const Fixed values[4] = {a.h, a.v, b.h, b.v};
    write_token_fields(nullptr, row.form, values);
}

// The cast holds only while a command that uses these functions has its data set to a
// two_point_row.
const two_point_row& row_of(const script_call& call) {
    return *static_cast<const two_point_row*>(call.command.data);
}

bool compile_two_points(const script_call& call) {
    Fixed values[4] = {};
    return compile_token_fields(call.cursor(), call.session, row_of(call).form, values);
}

bool read_two_points(const script_call& call, Fixed values[4]) {
    return read_token_fields(call.session, row_of(call).form.fields, values, false);
}

bool print_two_points(const script_call& call) {
    Fixed values[4] = {};
    if (!read_two_points(call, values)) return false;
    print_token_fields(row_of(call).form, values);
    return true;
}

// False means an unreadable token or no document. An operation that finds nothing to change still
// counts as executed.
bool execute_two_points(const script_call& call) {
    Fixed v[4] = {};
    if (!read_two_points(call, v)) return false;
    if (current_canvas == nullptr) return false;
    row_of(call).operation(FixedPoint{v[0], v[1]}, FixedPoint{v[2], v[3]});
    return true;
}

constexpr script_command kPenPoint{.number = kPenPointCommand,
                                   .flags = opcode_needs_document,
                                   .names = {kPenRow.form.name},
                                   .layout = {token_exactly, 16},
                                   .compile = compile_two_points,
                                   .print = print_two_points,
                                   .execute = execute_two_points,
                                   .data = &kPenRow};
constexpr script_command kCornerClick{.number = kCornerClickCommand,
                                      .flags = opcode_needs_document,
                                      .names = {kCornerRow.form.name},
                                      .layout = {token_exactly, 16},
                                      .compile = compile_two_points,
                                      .print = print_two_points,
                                      .execute = execute_two_points,
                                      .data = &kCornerRow};

} // namespace

void pen_point_operation(FixedPoint p1, FixedPoint p2) {
    canvas* c = current_canvas;
    if (c == nullptr || c->zoom <= 0) return;
    // The work calls other selection and layer operations. With recording held off, the one token
    // written afterwards stands for the whole click. The earlier state is put back first, since
    // the token would otherwise be held off as well.
    const bool was_suspended = suspend_recording();
    const bool done = pen_work(c, p1, p2);
    set_recording_suspended(was_suspended);
    if (!done) return;
    record_pen_point(p1, p2);
    update_last_effect_items();
}

// Returns 1 when the press lay on an anchor (kind 1), on its leaving handle (kind 2) or on the
// handle arriving at the next anchor (kind 3) and the shape was changed, else 0.
int16_t corner_point_operation(FixedPoint p1, FixedPoint p2) {
    canvas* c = current_canvas;
    if (c == nullptr || c->zoom <= 0) return 0;
    control_point_hit.probe = p1;
    if (!hit_test_control_points(c)) return 0;
    shape_layer* s = control_point_hit.shape;
    const int16_t i = control_point_hit.index, kind = control_point_hit.kind, n = s->point_count;
    const bool open = shape_is_open(s);
    // Neighbours wrap round in a closed path and are -1 past the ends of an open one. With 4
    // points, index 3 is followed by 0 when closed and by -1 when open.
    const int16_t next = i + 1 < n ? int16_t(i + 1) : open ? int16_t(-1) : int16_t(0);
    const int16_t prev = i > 0 ? int16_t(i - 1) : open ? int16_t(-1) : int16_t(n - 1);
    // The handle arriving at the next anchor belongs to that anchor: without one there is nothing to turn.
    if (kind == 3 && next < 0) return 0;
    update_shape_bounds(s);
    // The returns above have changed nothing, so the step is opened only once a change is certain.
    begin_command_undo(kCornerClickCommand);
    undo_save_shape_points(s);
    clear_all_point_marks(c);
    const bool locked = lock_shape_points(s);
    path_point* p = shape_points(s);
    path_point& point = p[i];
    if (kind == 1) {
        const FixedPoint a = point.anchor;
        const bool ends_path = prev >= 0 && (point.flags & path_point_kind_mask) == 0 && open;
        // The last point of an open path keeps its leaving handle opposite the old arriving one.
        // That offset is taken here, before the arriving handle is overwritten: an anchor at (10,
        // 0) and an old handle at (7, 0) give (3, 0), and control1 ends at (13, 0).
        const FixedPoint kept = ends_path ? minus(a, p[prev].control2) : FixedPoint{};
        point.flags |= path_point_selected | path_point_handles_shown;
        if (prev >= 0) p[prev].flags |= path_point_handles_shown;
        FixedPoint e = p2, l = minus(p2, a);
        // Turns window pixels into a picture distance, so that the limit feels the same at each
        // zoom. Both directions have to stay below it; a release within it puts both handles on
        // the anchor.
        const int64_t reach = int64_t{kRetractPixels} * get_inverse_zoom(c);
        if (std::llabs(l.h) < reach && std::llabs(l.v) < reach) {
            e = a;
            l = FixedPoint{0, 0};
        }
        point.control1 = e;
        if (prev >= 0) p[prev].control2 = minus(a, l);
        if (ends_path) point.control1 = plus(a, kept);
    } else {
        // q is the anchor the pressed handle belongs to, and b the point whose segment arrives at
        // it: the point itself and its predecessor for kind 2, the next point and the pressed one
        // for kind 3.
        path_point& q = kind == 2 ? point : p[next];
        const int16_t b = kind == 2 ? prev : i;
        q.flags = (q.flags | 0xa00000u) ^ path_point_corner;
        if (b >= 0) p[b].flags |= path_point_handles_shown;
        // Reads the corner bit as the line above left it. Without it the handle on the other side
        // of the anchor is mirrored from the release; with it that handle stays where it is.
        if ((q.flags & path_point_corner) == 0) {
            if (kind == 2 && prev >= 0) p[prev].control2 = mirror(q.anchor, p2);
            if (kind == 3 && (q.flags & path_point_kind_mask) != 0) q.control1 = mirror(q.anchor, p2);
        }
        if (kind == 2)
            point.control1 = p2;
        else
            point.control2 = p2;
        // The end of an open path starts no segment, so its leaving handle follows the arriving
        // one even at a corner.
        if (kind == 3 && open && (q.flags & path_point_kind_mask) == 0) q.control1 = mirror(q.anchor, p2);
    }
    // The first point may be the one changed, directly or as the next of the last, so the closing
    // copy is renewed in each case.
    p[n] = p[0];
    unlock_shape_points(s, locked);
    compute_shape_bounds(s);
    update_shape_bounds(s);
    mark_thumbnails_dirty(c, true);
    record_corner_click(p1, p2);
    update_last_effect_items();
    return 1;
}

void record_pen_point(FixedPoint press, FixedPoint release) {
    put_two_points(kPenRow, press, release);
}

void record_corner_click(FixedPoint press, FixedPoint release) {
    put_two_points(kCornerRow, press, release);
}

bool pen_point_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kPenPoint, mode, session, token, context, alias, pen_point_command);
}

bool corner_click_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kCornerClick, mode, session, token, context, alias, corner_click_command);
}
