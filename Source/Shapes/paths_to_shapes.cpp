/*
 * Copies the segments of selection paths into new path shapes, collects these in a queue, and only
 * then moves them from its front to the end of the canvas's layer list. The command walks the
 * paths twice, outer paths first and holes second, because a hole looks for its surrounding shape
 * among those already queued. The opening route queues plain paths and frees them as it goes,
 * without undo notes or selection. Both build through shape_of_path, once has_segments has
 * accepted the path.
 */
#include "Shapes/paths_to_shapes.h"

#include <cstring>

#include "Base/current_document.h"
#include "Selections/selection_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/frisket.h"
#include "Selections/layer_context_choices.h"
#include "Selections/path_curve_fit.h"
#include "Selections/path_outline.h"
#include "Selections/path_walks.h"
#include "Selections/selection_services.h"
#include "Shapes/coverage_trace.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"

namespace {

constexpr uint16_t frisket_hole = frisket_inverted; // the path cuts its area out of the one around it
constexpr int16_t kOutOfMemory = 11;
constexpr int16_t kAskDialog = 158;

// The shapes one conversion made, first made first.
struct shape_queue {
    list_node head;
    // The list is circular, so a queue and the conversion holding it must stay where they were
    // built: in a copy the links would still lead to the old head. Shapes left in the queue are
    // not freed with it.
    shape_queue() { list_init(&head); }
    bool empty() const { return list_is_empty(&head); }
};

struct conversion {
    canvas* c;
    shape_queue queue;
    bool saw_hole = false;
};

// Holds only while the list links are the first thing in a layer_header.
list_node* node_of(layer_header* l) {
    return reinterpret_cast<list_node*>(l);
}

// Fitting happens on demand, so this test can change the path; callers pass over a path that still
// has no segments.
bool has_segments(frisket* path) {
    if (path_segment_count(path) == 0) fit_path_curves(path, current_canvas, false);
    return path_segment_count(path) > 0;
}

// A shape of the path's segments, its ring closed back to the first point; null when it cannot be made.
shape_layer* shape_of_path(canvas* c, frisket* path) {
    const int16_t n = path_segment_count(path);
    shape_layer* shape = create_shape(c, nullptr, kShapeTypePath, n, -1);
    if (shape == nullptr) return nullptr;
    path->flags |= frisket_segments_in_use;
    const bool locked = lock_shape_points(shape);
    path_point* to = shape_points(shape);
    const auto* from = reinterpret_cast<const path_segment*>(*path->cpoints);
    // The initialiser goes by position, so reordering path_point's members could swap the controls
    // without an error. With 4 segments, entries 0 to 3 are filled here and entry 4 then repeats
    // entry 0.
    for (int16_t i = 0; i < n; ++i)
        to[i] = path_point{from[i].kind, from[i].anchor, from[i].control_out, from[i].control_in, {0, 0, 0}};
    to[n] = to[0];
    unlock_shape_points(shape, locked);
    path->flags &= static_cast<uint16_t>(~frisket_segments_in_use);
    return shape;
}

void convert_hole(frisket* path, conversion* work) {
    if (!has_segments(path) || !(path->flags & frisket_hole)) return;
    shape_layer* hole = shape_of_path(work->c, path);
    if (hole == nullptr) return;
    --work->c->shape_count; // a hole uses no shape number
    // Holes get winding 0 and outer shapes 1, so that crossings cancel under the non-zero rule: +1
    // from the outer ring and -1 from the hole give 0 inside the hole.
    set_shape_winding(hole, 0);
    const int16_t n = hole->point_count;
    const path_point* points = shape_points(hole);
    // The first anchor found inside a queued shape decides, so a hole whose first anchor misses
    // them all can still be placed by a later one. The search runs from the newest shape back,
    // which tries the outer path being converted first.
    for (int16_t i = 0; i <= n; ++i) {
        const FixedPoint anchor = points[i].anchor;
        for (list_node* q = work->queue.head.prev; q != &work->queue.head; q = q->prev) {
            auto* outer = as_shape(reinterpret_cast<layer_header*>(q));
            if (!point_in_shape(anchor, outer)) continue;
            list_insert_after(outer->children.prev, node_of(hole));
            compute_shape_bounds(outer);
            return;
        }
    }
    free_shape_layer(hole);
}

void convert_outer(frisket* path, conversion* work) {
    if (!has_segments(path) || (path->flags & frisket_hole)) return;
    shape_layer* shape = shape_of_path(work->c, path);
    if (shape == nullptr) return;
    // Queued before its holes are converted, since convert_hole attaches only to queued shapes.
    list_insert_after(work->queue.head.prev, node_of(shape));
    set_shape_winding(shape, 1);
    if (path->holes.next != nullptr) {
        for (list_node* n = path->holes.prev; n != &path->holes;) {
            list_node* before = n->prev;
            auto* child = reinterpret_cast<frisket*>(n);
            // convert_hole turns away paths without the hole bit, so it is set for the call.
            // Putting the saved word back lets a child that already had the bit keep it.
            const uint16_t kept = child->flags;
            child->flags |= frisket_hole;
            convert_hole(child, work);
            child->flags = kept;
            n = before;
        }
    }
    compute_shape_bounds(shape);
}

void visit_outer(frisket* path, void* context) {
    convert_outer(path, static_cast<conversion*>(context));
}
void visit_hole(frisket* path, void* context) {
    convert_hole(path, static_cast<conversion*>(context));
}
void note_hole_path(frisket* path, void* context) {
    if (path->flags & frisket_hole) static_cast<conversion*>(context)->saw_hole = true;
}

void append_layer(canvas* c, layer_header* layer) {
    list_insert_after(c->children.prev, node_of(layer));
}

// Opening: every plain path of the list, last first; a group with separate members is passed over.
void convert_path_list(list_node* list, conversion* work) {
    if (list == nullptr || list->next == nullptr) return;
    // The predecessor is read before the path may be freed. Paths A, B, C are queued as C, B, A
    // and become layers in that order. A path whose shape cannot be made stays in the list.
    for (list_node* n = list->prev; n != list;) {
        list_node* before = n->prev;
        auto* path = reinterpret_cast<frisket*>(n);
        if (path->group) {
            if (!path->separate_members) convert_path_list(&path->holes, work);
        } else if (has_segments(path)) {
            if (shape_layer* shape = shape_of_path(work->c, path)) {
                list_insert_after(work->queue.head.prev, node_of(shape));
                compute_shape_bounds(shape);
                list_remove(n);
                free_frisket(path);
            }
        }
        n = before;
    }
}

} // namespace

void do_convert_to_shape() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Recording is held off during the steps below and put back to its earlier state before
    // record_command, so that the conversion is recorded as one command.
    const bool was_suspended = suspend_recording();
    begin_command_undo(kConvertToShapeCommand);
    save_selection_for_undo(c);

    conversion work{c, {}};
    for_each_frisket(note_hole_path, &work);
    // The cleanup depends on this: once the canvas's friskets were freed, a traced path stays in
    // the list; otherwise it is temporary and removed at the end.
    const bool freed = work.saw_hole;
    if (freed) free_canvas_friskets(c);

    frisket* traced = nullptr;
    if (!canvas_has_marked_paths(c)) {
        traced = selection_to_friskets(c);
        // The traced paths hang in the result's holes list; when that is empty there is nothing to
        // convert.
        if (traced != nullptr && list_is_empty(&traced->holes)) {
            free_frisket(traced);
            traced = nullptr;
        }
        if (traced == nullptr) {
            set_recording_suspended(was_suspended);
            return;
        }
        list_insert_after(c->friskets.prev, as_node(traced));
        mark_all_paths();
    }

    // Tested only after the queue is emptied, so shapes finished before memory ran out still reach
    // the canvas.
    fit_out_of_memory = 0;
    for_each_frisket(visit_outer, &work);
    for_each_frisket(visit_hole, &work);

    while (!work.queue.empty()) {
        list_node* n = work.queue.head.next;
        list_remove(n);
        auto* shape = as_shape(as_layer(n));
        append_layer(c, shape);
        undo_note_layer_added(as_picture(shape), nullptr);
        select_layer(c, as_picture(shape), false, false, true);
        update_shape_bounds(shape);
    }
    if (fit_out_of_memory) report_error(kOutOfMemory);

    select_tool(tool_kind_layer_adjuster);
    reset_selection_drawing_mode_if_none(true);
    update_layer_controls(true);
    set_recording_suspended(was_suspended);

    if (traced != nullptr && !freed) {
        list_remove(as_node(traced));
        free_frisket(traced);
    }
    record_command(static_cast<uint16_t>(kConvertToShapeCommand));
}

void convert_paths_to_shapes(list_node* paths, canvas* c) {
    if (paths == nullptr || c == nullptr) return;
    conversion work{c, {}};
    convert_path_list(paths, &work);
    while (!work.queue.empty()) {
        list_node* n = work.queue.head.next;
        list_remove(n);
        auto* shape = as_shape(as_layer(n));
        shape->flags &= ~(shape_flag_filled | shape_flag_stroked);
        append_layer(c, shape);
    }
}

int16_t ask_convert_paths_to_shapes() {
    constexpr int16_t kConvert = 1, kKeep = 2, kCancel = 3;
    WindowPtr d = show_centered_dialog(kAskDialog, nullptr, window_in_front());
    if (d == nullptr) return 2;
    int16_t answer = 2;
    for (;;) {
        const int16_t item = wait_dialog_item(d);
        // Item numbers are not the answers: item 1 gives 1, item 2 gives 0, items 3 and 0 give 2.
        // Other items leave the dialog waiting.
        if (item == kConvert || item == kKeep || item == kCancel || item == 0) {
            answer = item == kConvert ? 1 : item == kKeep ? 0 : 2;
            break;
        }
    }
    close_dialog(d);
    return answer;
}

namespace {

constexpr script_command kConvertToShape{.number = kConvertToShapeCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"convert_to_shape"},
                                         .layout = {token_exactly, 0},
                                         .compile = compile_opcode_at_line_end,
                                         .print = print_name_alone,
                                         .execute = [](const script_call&) {
                                             do_convert_to_shape();
                                             return true;
                                         }};

} // namespace

bool convert_to_shape_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kConvertToShape, mode, session, token, context, alias,
                              convert_to_shape_command);
}
