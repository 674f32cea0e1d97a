/*
 * Adds, removes, cuts and converts the anchors of shape paths at a picture point, and keeps the
 * script commands that replay such edits. A click enters through shape_point_tool_click; add,
 * remove and cut share their engines with the script handlers, so a click and its playback run the
 * same code. An engine finds its target, begins the undo step, changes the points, records its
 * token and refreshes what depends on them. The target passes through shared state: the point goes
 * into shape_selection.probe, and hit_control_point leaves the shape and index found there. Handle
 * moves differ, as change_wing only edits and the token is written separately.
 */
#include "DocumentWindows/shape_point_tools.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/curve_drag.h"
#include "DocumentWindows/shape_selection_tools.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_string_data.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/pen_point_operations.h"
#include "SelectionOps/shape_point_editing.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/point_selection_text.h"
#include "Shapes/shape_blend_paths.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

constexpr int16_t kWingChangeOpcode = 191;
constexpr int16_t kPointAddOpcode = 198;
constexpr int16_t kPointSubOpcode = 199;
constexpr int16_t kScissorsOpcode = 200;
// The whole token, header included; the payload is the two 4-byte coordinates. The command table
// takes the header off again for its layout lengths.
constexpr int32_t kPointEditTokenLength = 16;
// The wing change's header, two offsets, two bytes and the text's length before the text.
constexpr int32_t kWingTokenHeader = kScriptTokenHeaderSize + 14;
// Compiling and reading both hold the text to this length, which keeps the token length within 32
// bits.
constexpr int32_t kMostWingLocatorBytes = 100000000;
constexpr int32_t kCutClickPixels = 2;
constexpr Fixed kWholeParameter = 0x10000;

list_node* point_tool_node(shape_layer* s) {
    return reinterpret_cast<list_node*>(static_cast<layer_header*>(s));
}
picture* point_tool_picture(shape_layer* s) {
    return as_picture(static_cast<layer_header*>(s));
}

// Turns window pixels into a picture distance so that the reach of a click looks the same at any
// zoom: at half size the inverse zoom is 2.0 and the tolerance 4.0 picture pixels, at double size
// it is 1.0. The product is taken in 64 bits and clamped, so it cannot wrap.
Fixed point_click_tolerance(const canvas* c) {
    return static_cast<Fixed>(std::clamp<int64_t>(int64_t{kCutClickPixels} * get_inverse_zoom(c), 0, 0x7fffffff));
}

// New bounds and renderings of a changed shape, its area redrawn.
void repath_shape(shape_layer* s) {
    // The bounds are computed from the points, so this comes after the last change to them.
    compute_shape_bounds(s);
    drop_shape_renditions(s);
    update_shape_bounds(s);
}

// The tokens of one picture point.
void put_point_edit_token(script_session* session, int16_t opcode, FixedPoint point) {
    // Across first, then down; read_point_edit takes the values back in this order.
    const int32_t values[2] = {point.h, point.v};
    put_values_token(session, static_cast<uint16_t>(opcode), values, sizeof values, script_data_long);
}

// One row ties an opcode to its script name and to the function that does the edit, so one set of
// handlers serves all three point commands.
struct point_edit_command {
    int16_t opcode;
    const char* name;
    int16_t (*engine)(FixedPoint);
};
// The command table at the end of the script part refers to these rows by index, so a change of
// order here must be made there too.
constexpr point_edit_command kPointEditCommands[] = {
    {kPointAddOpcode, "control_point_add", add_control_point_at},
    {kPointSubOpcode, "control_point_sub", remove_control_point_at},
    {kScissorsOpcode, "scissors_click", cut_path_at},
};
// Relies on the command's data pointing at a row of the table above; nothing checks it.
const point_edit_command& point_edit_command_of(const script_call& call) {
    return *static_cast<const point_edit_command*>(call.command.data);
}

// The token is put only after the whole line has parsed, so a bad line leaves no partial token
// behind.
bool compile_point_edit(const script_call& call) {
    char** cursor = call.cursor();
    FixedPoint at{};
    if (!parse_nearest_fixed_arg(cursor, "x", &at.h) || !parse_nearest_fixed_arg(cursor, "y", &at.v) ||
        !expect_end_of_line(cursor))
        return false;
    put_point_edit_token(call.session, point_edit_command_of(call).opcode, at);
    return true;
}
// On failure the caller's point is left untouched.
bool read_point_edit(const script_call& call, FixedPoint* at) {
    int32_t v[2] = {};
    if (call.session == nullptr || session_get_bytes(call.session, v, sizeof v, script_data_long) != session_read_ok)
        return false;
    *at = FixedPoint{v[0], v[1]};
    return true;
}
bool print_point_edit(const script_call& call) {
    FixedPoint at{};
    if (!read_point_edit(call, &at)) return false;
    char line[96];
    // Five decimals are enough to get the exact 16.16 value back by rounding to the nearest: the
    // printed error is at most 0.000005, less than half a step of 1/65536 (about 0.0000076). One
    // step prints as 0.00002, which is 1.31 steps and rounds to 1.
    std::snprintf(line, sizeof line, "%s x %8.5f y %8.5f\n", point_edit_command_of(call).name, at.h / 65536.0,
                  at.v / 65536.0);
    print_script_line(line);
    return true;
}
// Only an unreadable token fails. The engine's result is dropped, so a point that hits nothing
// doesn't stop the script, and since the engine records its own token, none is written here.
bool execute_point_edit(const script_call& call) {
    FixedPoint at{};
    if (!read_point_edit(call, &at)) return false;
    (void)point_edit_command_of(call).engine(at);
    return true;
}
bool describe_point_edit(const script_call& call) {
    int32_t value = 0;
    for (int16_t item : {int16_t{347}, int16_t{348}}) {
        // The position is taken before the read, while the session still stands at the value being
        // described.
        describe_long_pair_param(item, session_get_position(call.session), 1, 0);
        if (session_get_bytes(call.session, &value, 4, script_data_long) != session_read_ok) return false;
    }
    return true;
}

// --- control_point_wing_change ---------------------------------------------------------------------------

struct wing_change_token {
    // offset is what the handle moves by. corner toggles the anchor between smooth and corner,
    // preserve keeps the length of the opposite handle, and locator is the text that names the
    // shape, the point and the handle.
    FixedPoint offset;
    uint8_t corner, preserve;
    std::string locator;
};

bool compile_wing_change(const script_call& call) {
    char** cursor = call.cursor();
    FixedPoint d{};
    int16_t corner = 0, preserve = 0;
    int32_t size = 0;
    std::string text;
    // size counts the text that follows the command line, so the line must end before the string
    // data is read.
    if (!parse_nearest_fixed_arg(cursor, "delta_x", &d.h) || !parse_nearest_fixed_arg(cursor, "delta_y", &d.v) ||
        !parse_short_arg(cursor, "corner", &corner, 0, 1) || !parse_short_arg(cursor, "preserve", &preserve, 0, 1) ||
        !parse_long_arg(cursor, "size", &size, 0, kMostWingLocatorBytes) || !expect_end_of_line(cursor) ||
        !read_string_data(cursor, size, &text))
        return false;
    write_wing_change(call.session, text, static_cast<uint8_t>(corner), static_cast<uint8_t>(preserve), &d);
    return true;
}

// The token's fields; its length must be its header and the text exactly.
bool read_wing_change(const script_call& call, wing_change_token* out) {
    int32_t d[2] = {};
    uint8_t bytes[2] = {};
    int32_t n = 0;
    if (call.session == nullptr || session_get_bytes(call.session, d, sizeof d, script_data_long) != session_read_ok ||
        session_get_bytes(call.session, bytes, 2, script_data_raw) != session_read_ok ||
        session_get_bytes(call.session, &n, 4, script_data_long) != session_read_ok)
        return false;
    // The length is checked before any text is read, so a damaged count can't ask for a huge
    // string. The sum is made in 64 bits for the comparison with the token's length.
    if (n < 0 || n > kMostWingLocatorBytes || int64_t{kWingTokenHeader} + n != call.token->length) return false;
    out->offset = FixedPoint{d[0], d[1]};
    out->corner = bytes[0];
    out->preserve = bytes[1];
    return read_text(call.session, n, &out->locator);
}

bool print_wing_change(const script_call& call) {
    wing_change_token w{};
    if (!read_wing_change(call, &w)) return false;
    char line[160];
    std::snprintf(line, sizeof line,
                  "control_point_wing_change delta_x %8.5f delta_y %8.5f corner %d preserve %d size %ld\n",
                  w.offset.h / 65536.0, w.offset.v / 65536.0, w.corner, w.preserve,
                  static_cast<long>(w.locator.size()));
    print_script_line(line);
    print_string_data(w.locator);
    return true;
}

// Succeeds even when the locator no longer leads to a handle in this document; then the token has
// been written but no shape changes.
bool execute_wing_change(const script_call& call) {
    wing_change_token w{};
    if (!read_wing_change(call, &w)) return false;
    // Written here because change_wing doesn't record itself, unlike the engines of the point
    // commands.
    write_wing_change(nullptr, w.locator, w.corner, w.preserve, &w.offset);
    canvas* c = current_canvas;
    if (c == nullptr) return true;
    shape_layer* shape = nullptr;
    int16_t point = -1, part = -1;
    if (!parse_shape_point_locator(c, w.locator, &shape, &point, &part) ||
        !locator_names_handle(shape, point, part))
        return true;
    // The bytes are brought to 0 or 1 because change_wing toggles the corner only for exactly 1.
    change_wing(shape, point, part, w.corner != 0 ? 1 : 0, w.preserve != 0 ? 1 : 0, w.offset);
    return true;
}

// Covers the two offsets alone; the flags and the text get no description.
bool describe_wing_change(const script_call& call) {
    int32_t value = 0;
    for (int16_t item : {int16_t{106}, int16_t{107}}) {
        describe_long_pair_param(item, session_get_position(call.session), kWholeParameter, 0);
        if (session_get_bytes(call.session, &value, 4, script_data_long) != session_read_ok) return false;
    }
    return true;
}

// Layout lengths leave out the token header. The wing change states a minimum, as its text varies
// in length, while the point commands have a fixed size.
constexpr script_command kPointToolScriptCommands[] = {
    {.number = kWingChangeOpcode,
     .flags = opcode_needs_document,
     .names = {"control_point_wing_change"},
     .layout = {token_at_least, kWingTokenHeader - kScriptTokenHeaderSize},
     .compile = compile_wing_change,
     .print = print_wing_change,
     .execute = execute_wing_change,
     .describe = describe_wing_change},
    {.number = kPointAddOpcode,
     .flags = opcode_needs_document,
     .names = {"control_point_add"},
     .layout = {token_exactly, kPointEditTokenLength - kScriptTokenHeaderSize},
     .compile = compile_point_edit,
     .print = print_point_edit,
     .execute = execute_point_edit,
     .describe = describe_point_edit,
     .data = &kPointEditCommands[0]},
    {.number = kPointSubOpcode,
     .flags = opcode_needs_document,
     .names = {"control_point_sub"},
     .layout = {token_exactly, kPointEditTokenLength - kScriptTokenHeaderSize},
     .compile = compile_point_edit,
     .print = print_point_edit,
     .execute = execute_point_edit,
     .describe = describe_point_edit,
     .data = &kPointEditCommands[1]},
    {.number = kScissorsOpcode,
     .flags = opcode_needs_document,
     .names = {"scissors_click"},
     .layout = {token_exactly, kPointEditTokenLength - kScriptTokenHeaderSize},
     .compile = compile_point_edit,
     .print = print_point_edit,
     .execute = execute_point_edit,
     .describe = describe_point_edit,
     .data = &kPointEditCommands[2]},
};

// The point before and after n, or -1 where an open path ends.
int16_t wing_before_point(const shape_layer* s, int16_t n) {
    // On a closed path the neighbours wrap round: with four anchors, the one before 0 is 3 and the
    // one after 3 is 0. A single anchor has no neighbour even when closed.
    if (n > 0) return static_cast<int16_t>(n - 1);
    const int16_t count = shape_anchor_count(s);
    return !shape_is_open(s) && count > 1 ? static_cast<int16_t>(count - 1) : -1;
}
int16_t wing_after_point(const shape_layer* s, int16_t n) {
    const int16_t count = shape_anchor_count(s);
    if (n + 1 < count) return static_cast<int16_t>(n + 1);
    return !shape_is_open(s) && count > 1 ? 0 : -1;
}

// An open path cut at anchor k: a new shape after it takes anchors k to the end, the shape keeps 0 to k.
bool cut_open_path(shape_layer* s, int16_t k) {
    // Both pieces keep the cut anchor: five anchors cut at 2 give 0-2 and 2-4. The end anchors are
    // refused because one piece would have no segment.
    const int16_t n = shape_anchor_count(s);
    if (k <= 0 || k >= n - 1) return false;
    const path_point* p = shape_points(s);
    // Both halves are copied out before any path is set, since setting one may replace the block p
    // points into.
    std::vector<path_point> head(p, p + k + 1), tail(p + k, p + n);
    // Kind bits on the last point mean a closing segment, so both new ends must have them cleared.
    head.back().flags &= ~path_point_kind_mask;
    tail.back().flags &= ~path_point_kind_mask;
    // The new shape gets its path before the old one is shortened; if either allocation fails, the
    // old shape is still whole.
    shape_layer* made = copy_shape_record(s);
    if (made == nullptr) return false;
    made->flags |= shape_flag_open;
    // Only the piece that keeps the old record stays selected.
    made->selected = 0;
    if (!set_shape_path(made, tail)) {
        free_shape_layer(made);
        return false;
    }
    (void)set_shape_path(s, head); // a smaller block always fits
    list_insert_after(point_tool_node(s), point_tool_node(made));
    undo_note_layer_added(point_tool_picture(made), nullptr);
    repath_shape(s);
    repath_shape(made);
    return true;
}

// A closed path opened at anchor k: its anchors start at k and a copy of anchor k ends it.
bool cut_closed_path(shape_layer* s, int16_t k) {
    // Four anchors cut at 2 become 2, 3, 0, 1, 2: one anchor more, with the first and last at the
    // same place. The upper limit keeps the larger count within 16 bits.
    const int16_t n = shape_anchor_count(s);
    if (n < 1 || k < 0 || k >= n || n >= INT16_MAX - 1) return false;
    const path_point* p = shape_points(s);
    std::vector<path_point> turned;
    turned.reserve(static_cast<size_t>(n) + 1);
    for (int16_t i = 0; i < n; ++i)
        turned.push_back(p[(k + i) % n]);
    turned.push_back(turned.front());
    turned.back().flags &= ~path_point_kind_mask;
    if (!set_shape_path(s, turned)) return false;
    // Changed only once the new path is in place, so a failed cut leaves the shape closed and
    // filled as before.
    s->flags = (s->flags | shape_flag_open) & ~shape_flag_filled;
    repath_shape(s);
    return true;
}

// Takes a child path out of its compound and puts it after the shape that held it; unless the step holds
// its points already, they are saved with the flags that change with it.
void take_out_child_path(shape_layer* child, shape_layer* after, bool points_saved) {
    if (!points_saved) undo_save_shape_points(child);
    // Noted while the child still hangs in its old ring, before the list changes.
    undo_note_layer_moved(point_tool_picture(child));
    list_remove(point_tool_node(child));
    list_insert_after(point_tool_node(after), point_tool_node(child));
}

// Follows the held button to its release: the window point where it came up.
Point track_to_release(canvas* c, Point press) {
    // Waits again for as long as the result is 5, starting each time from the last point seen; any
    // other result ends the tracking.
    auto* w = static_cast<layer_window*>(c->window);
    Point mouse = press;
    for (;;) {
        int16_t result = 0;
        Point moved = mouse;
        wait_mouse_change(w, &moved, &result);
        mouse = moved;
        if (result != 5) break;
    }
    return mouse;
}

} // namespace

// 1 means that the tool in hand took the click, even if the edit found nothing there; 0 means no
// document, no window or some other tool.
int16_t shape_point_tool_click(event_record* event) {
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr || c->window == nullptr) return 0;
    // Mapped before any tracking, so the scissors cut where the button went down, wherever it
    // comes up.
    const FixedPoint at = map_window_to_picture(c, event->where);
    switch (current_tool_kind) {
    case tool_kind_add_point:
        (void)add_control_point_at(at);
        return 1;
    case tool_kind_remove_point:
        (void)remove_control_point_at(at);
        return 1;
    case tool_kind_scissors:
        set_cursor_by_id(cursor_scissors_closed, false);
        (void)track_to_release(c, event->where);
        (void)cut_path_at(at);
        set_cursor_by_id(cursor_scissors, false);
        return 1;
    case tool_kind_convert_point: {
        // This tool needs both ends of the drag: the press picks the place and the release gives
        // the second point of the operation.
        set_cursor_by_id(cursor_shape_tracking, false);
        const Point up = track_to_release(c, event->where);
        (void)corner_point_operation(at, map_window_to_picture(c, up));
        set_cursor_by_id(cursor_convert_point, false);
        return 1;
    }
    default:
        return 0;
    }
}

int16_t add_control_point_at(FixedPoint point) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    // hit_control_point is given only the canvas, so the point to test must be in the shared
    // selection state first.
    shape_selection.probe = point;
    segment_hit hit{};
    // An anchor or handle already under the point refuses the click, and the search for a segment
    // is then skipped.
    if (hit_control_point(c) || !find_segment_at_point(c, point, point_click_tolerance(c), &hit)) {
        beep();
        return 0;
    }
    (void)begin_command_undo(kPointAddOpcode);
    // Saved before the marks are cleared and the segment split, as both change the point records.
    undo_save_shape_points(hit.shape);
    clear_all_point_marks(c);
    if (!split_shape_segment(hit.shape, hit.segment, hit.t)) {
        beep();
        return 0;
    }
    // Fetched after the split, which makes the path longer and may move its points.
    path_point* p = shape_points(hit.shape);
    // The new anchor follows the start of the split segment. That start has its handles shown too,
    // because its control2 is the handle arriving at the new anchor.
    p[hit.segment + 1].flags |= path_point_marks;
    p[hit.segment].flags |= path_point_handles_shown;
    record_control_point_add(point);
    // The layer, not the path hit, is renewed: the path may be a child whose area counts in the
    // bounds of the shape that holds it.
    repath_shape(hit.layer);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return 0;
}

int16_t remove_control_point_at(FixedPoint point) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    shape_selection.probe = point;
    if (!hit_control_point(c)) {
        beep();
        return 0;
    }
    // The delete below saves the points of the shape it changes.
    (void)begin_command_undo(kPointSubOpcode);
    // The delete takes all selected points, so the old marks must go before the one anchor hit is
    // selected.
    clear_all_point_marks(c);
    shape_points(shape_selection.hit_shape)[shape_selection.hit_index].flags |= path_point_selected;
    (void)delete_selected_points_in_tree(c, 0, 0);
    record_control_point_sub(point);
    make_layer_current_after_delete(c);
    mark_thumbnails_dirty(c, true);
    return 0;
}

int16_t cut_path_at(FixedPoint point) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    shape_selection.probe = point;
    shape_layer* top = nullptr;  // the shape of the layer list
    shape_layer* path = nullptr; // the path cut: the top shape or one of its child paths
    // Stays -1 until an existing anchor is known to be the place of the cut; a negative value
    // below means that the segment must be split first.
    int16_t k = -1;
    if (hit_control_point(c)) {
        top = path = shape_selection.hit_shape;
        k = shape_selection.hit_index;
        // Cutting an open path at its end would separate nothing, so it returns before an undo
        // step is begun.
        if (shape_is_open(path) && (k == 0 || k == shape_anchor_count(path) - 1)) return 0;
        (void)begin_command_undo(kScissorsOpcode);
        undo_save_shape_points(path);
        update_shape_bounds(path);
        clear_all_point_marks(c);
    } else {
        segment_hit hit{};
        if (!find_segment_at_point(c, point, point_click_tolerance(c), &hit)) return 0;
        top = hit.layer;
        path = hit.shape;
        const int16_t n = shape_anchor_count(path), i = hit.segment;
        const bool open = shape_is_open(path);
        // A hit at the very start of a segment uses the anchor there instead of splitting off a
        // segment of no length.
        if (hit.t <= 0) {
            if (open && (i == 0 || i == n - 1)) return 0;
            k = i;
        } else if (hit.t >= kWholeParameter) {
            // A hit at the very end uses the next anchor. On a closed path of four anchors,
            // segment 3 ends at anchor 0; on an open path of five, segment 3 ends at the last
            // anchor, where there is nothing to cut.
            if (open && i == n - 2) return 0;
            k = !open && i == n - 1 ? 0 : static_cast<int16_t>(i + 1);
        }
        (void)begin_command_undo(kScissorsOpcode);
        undo_save_shape_points(path);
        update_shape_bounds(top);
        if (k < 0) {
            if (!split_shape_segment(path, i, hit.t)) {
                beep();
                return 0;
            }
            // Splitting segment 1 halfway, for example, puts the new anchor at index 2, and the
            // cut is made there.
            k = static_cast<int16_t>(i + 1);
        }
    }
    update_shape_bounds(top);
    // Reached only when there is a place to cut, so clicks that miss or fall on an open end leave
    // no token.
    record_scissors_click(point);
    if (shape_is_open(path)) {
        if (!cut_open_path(path, k)) beep();
    } else {
        shape_layer* target = path;
        if (path == top) {
            // Its holes become paths of their own beside it, no longer filled.
            list_node* after = point_tool_node(top);
            // Takes the first child until the ring is empty. Because after moves on to the child
            // just placed, holes A and B end up as shape, A, B; inserting each right after the
            // shape would reverse them.
            while (top->children.next != nullptr && top->children.next != &top->children) {
                shape_layer* child = as_shape(as_layer(top->children.next));
                take_out_child_path(child, as_shape(as_layer(after)), false);
                child->flags &= ~shape_flag_filled;
                repath_shape(child);
                after = point_tool_node(child);
            }
        } else {
            // The path's points were saved when the step began, so they aren't saved again. Its
            // former holder keeps its other children.
            take_out_child_path(path, top, true);
        }
        if (!cut_closed_path(target, k)) beep();
        // cut_closed_path renews only the path it cut, while the shape of the layer list may also
        // have lost children here.
        repath_shape(top);
    }
    update_layer_controls(true);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return 0;
}

// The three recorders share one token form and pass a null session, where compiling passes the
// session of its call.
void record_control_point_add(FixedPoint point) {
    put_point_edit_token(nullptr, kPointAddOpcode, point);
}
void record_control_point_sub(FixedPoint point) {
    put_point_edit_token(nullptr, kPointSubOpcode, point);
}
void record_scissors_click(FixedPoint point) {
    put_point_edit_token(nullptr, kScissorsOpcode, point);
}

void record_wing_change(const shape_layer* shape, int16_t point, int16_t part, uint8_t corner, uint8_t preserve,
                        const FixedPoint* offset) {
    canvas* c = current_canvas;
    if (c == nullptr || shape == nullptr || offset == nullptr) return;
    const std::string locator = make_shape_point_locator(c, shape, point, part);
    // Without a locator the token could not name its handle when played, so nothing is recorded.
    if (locator.empty()) return;
    write_wing_change(nullptr, locator, corner, preserve, offset);
}

void write_wing_change(script_session* session, const std::string& locator, uint8_t corner, uint8_t preserve,
                       const FixedPoint* offset) {
    const int32_t n = static_cast<int32_t>(locator.size());
    // The length must be known before the first byte goes out, so it is worked out up front: a
    // locator of 20 bytes makes 34 bytes after the token header. The order of the fields below is
    // the one read_wing_change expects.
    const script_token header{static_cast<uint16_t>(kWingChangeOpcode), 0, kWingTokenHeader + n};
    const int32_t d[2] = {offset->h, offset->v};
    const uint8_t bytes[2] = {corner, preserve};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_bytes(session, d, sizeof d, script_data_long);
    put_token_bytes(session, bytes, 2, script_data_raw);
    put_token_bytes(session, &n, 4, script_data_long);
    put_text_bytes(session, locator);
}

void change_wing(shape_layer* shape, int16_t n, int16_t part, uint8_t corner, uint8_t preserve, FixedPoint offset) {
    canvas* c = current_canvas;
    if (c == nullptr || shape == nullptr || n < 0 || n >= shape_anchor_count(shape) || (part != 2 && part != 3))
        return;
    const bool locked = lock_shape_points(shape);
    const int16_t after = wing_after_point(shape, n), before = wing_before_point(shape, n);
    // Part 2 is control1 of point n, the handle leaving n; part 3 is control2 of n, which belongs
    // to the anchor after it. So a is the anchor the handle turns about and b the start of the
    // segment arriving there. On four closed anchors, part 3 of point 3 gives a = 0 and b = 3.
    const int16_t a = part == 2 ? n : after;
    const int16_t b = part == 2 ? before : n;
    // The last point of an open path has no arriving anchor for its control2; the call ends before
    // an undo step is begun.
    if (a < 0) {
        unlock_shape_points(shape, locked);
        return;
    }
    (void)begin_command_undo(kWingChangeOpcode);
    undo_save_shape_points(shape);
    clear_all_point_marks(c);
    path_point* p = shape_points(shape);
    p[a].flags |= path_point_marks;
    if (b >= 0) p[b].flags |= path_point_handles_shown;
    // Toggled before the test further down, so an anchor just made a corner lets its handle move
    // alone, and one just made smooth takes the opposite handle along.
    if (corner == 1) p[a].flags ^= path_point_corner;
    shape_layer* top = top_shape_holding(c, shape);
    update_shape_bounds(top);
    FixedPoint& moved = part == 2 ? p[n].control1 : p[n].control2;
    const FixedPoint to{moved.h + offset.h, moved.v + offset.v};
    const FixedPoint anchor = p[a].anchor;
    FixedPoint* opposite = nullptr;
    // The other handle at the same anchor: control2 of the point before, or control1 of the point
    // after. An open path's end has no segment leaving it, so its control1 is handled separately
    // below.
    if (part == 2 && before >= 0) opposite = &p[before].control2;
    if (part == 3 && after >= 0 && (p[after].flags & path_point_kind_mask) != 0) opposite = &p[after].control1;
    if (!(p[a].flags & path_point_corner) && opposite != nullptr) {
        // Without preserve the opposite handle is a mirror image: anchor (10, 10) and a handle at
        // (13, 14) put it at (7, 6).
        if (preserve == 0) {
            *opposite = FixedPoint{2 * anchor.h - to.h, 2 * anchor.v - to.v};
        } else {
            // With preserve it only turns and keeps its length, which is measured before it is
            // overwritten. Anchor (0, 0), handle at (3, 4) and an opposite length of 10 give a
            // scale of about 2 and a new place near (-6, -8).
            const Fixed length = fast_distance(opposite->h - anchor.h, opposite->v - anchor.v);
            const FixedPoint away{anchor.h - to.h, anchor.v - to.v};
            // A handle lying on its anchor has no direction, so the opposite one stays where it is
            // and no division by zero can occur.
            if (away.h != 0 || away.v != 0) {
                const Fixed s = fixed_div(length, fast_distance(away.h, away.v));
                *opposite = FixedPoint{anchor.h + fixed_mul(away.h, s), anchor.v + fixed_mul(away.v, s)};
            }
        }
    }
    moved = to;
    // The unused control1 at the end of an open path mirrors the arriving handle, whatever corner
    // and preserve say.
    if (part == 3 && shape_is_open(shape) && after >= 0 && (p[after].flags & path_point_kind_mask) == 0)
        p[after].control1 = FixedPoint{2 * p[after].anchor.h - to.h, 2 * p[after].anchor.v - to.v};
    // The block holds one entry past the last point, a copy of point 0. It is renewed after all
    // the writes above, as any of them may have touched point 0.
    p[shape->point_count] = p[0];
    unlock_shape_points(shape, locked);
    // The shape of the layer list is renewed even when the handle belongs to one of its child
    // paths.
    repath_shape(top);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

// The handlers are built from the command table, so a new command needs a row there and no change
// here.
std::span<const script_command_handler> shape_point_tool_handlers() {
    return script_command_handlers<kPointToolScriptCommands>::list();
}
