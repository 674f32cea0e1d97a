/*
 * Edits the anchor records of shape layers and the nesting of their sub-paths, for a document's
 * current selection or for a single shape. A path of n anchors is held as n + 1 records, the last
 * repeating record 0, so code that changes the count or the first record has to renew that copy. A
 * typical edit checks the selection, opens an undo step, saves the points, changes them, then
 * refreshes bounds, renderings and the current layer and records a token. The script handlers lead
 * into the same edit functions, so a played token and a direct call take one path.
 */
#include "SelectionOps/shape_point_editing.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_command_tests.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"
#include "Shapes/shape_point_marks.h"

namespace {

// Each number serves three uses: the command of the undo step, the opcode of the recorded token
// and the key of the entry in kPointEditingCommands. Changing one therefore changes what tokens
// already recorded mean.
constexpr int16_t kMakeCompoundCommand = 173;
constexpr int16_t kReleaseCompoundCommand = 174;
constexpr int16_t kDeleteBackCommand = 192;
constexpr int16_t kDeleteControlPointsCommand = 197;
constexpr int16_t kJoinCommand = 201;
constexpr int16_t kAveragePointsCommand = 206;

bool is_selected(const path_point& p) {
    return (p.flags & path_point_selected) != 0;
}

// The neighbours of point i among n anchors: the path wraps only when it is closed.
int16_t predecessor_of(const shape_layer* s, int16_t i, int16_t n) {
    // With 4 anchors, the predecessor of 0 is 3 on a closed path and -1 on an open one. A closed
    // path of a single anchor also gives -1, so an anchor is not reported as its own neighbour.
    if (i > 0) return static_cast<int16_t>(i - 1);
    return !shape_is_open(s) && n > 1 ? static_cast<int16_t>(n - 1) : -1;
}
int16_t successor_of(const shape_layer* s, int16_t i, int16_t n) {
    // The mirror of predecessor_of: after the last of 4 anchors comes 0 when the path is closed
    // and -1 when it is open. Callers must test for a negative result before indexing.
    if (i + 1 < n) return static_cast<int16_t>(i + 1);
    return !shape_is_open(s) && n > 1 ? 0 : -1;
}

// Counts the shape's own anchors only. The closing copy lies past n and is left out, and child
// shapes have to be counted separately.
int16_t selected_count(const shape_layer* s) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    int16_t k = 0;
    for (int16_t i = 0; i < n; ++i)
        k = static_cast<int16_t>(k + (is_selected(p[i]) ? 1 : 0));
    return k;
}

// The cast holds only while the list links sit at the very start of layer_header; moving them
// would break each insert and remove done here.
list_node* node_of(layer_header* l) {
    return reinterpret_cast<list_node*>(l);
}
picture* layer_picture(shape_layer* s) {
    return as_picture(static_cast<layer_header*>(s));
}

} // namespace

bool set_shape_path(shape_layer* s, std::span<const path_point> records) {
    const auto n = static_cast<int32_t>(records.size());
    // Room for the closing copy is included: 3 records need a block of 4.
    const int32_t bytes = (n + 1) * static_cast<int32_t>(sizeof(path_point));
    // A shape without a block gets a new one, while an existing block is resized.
    // join_selected_endpoints relies on this by clearing points first, which forces a separate
    // block and leaves the old one intact.
    if (s->points == nullptr) {
        s->points = NewHandleClear(bytes);
        if (s->points == nullptr) return false;
    } else if (!set_handle_size(s->points, bytes)) {
        return false;
    }
    path_point* p = shape_points(s);
    if (n > 0) std::memcpy(p, records.data(), static_cast<size_t>(n) * sizeof(path_point));
    // An empty path still gets one zeroed record, so the block is not left holding a stale closing
    // record.
    p[n] = n > 0 ? p[0] : path_point{};
    // The count is written last, after the block could be had, so a failed call leaves both the
    // points and the count as they were.
    s->point_count = static_cast<int16_t>(n);
    return true;
}

namespace {
// After a change of the points: new bounds, no stale renderings, the area redrawn.
void reshaped(shape_layer* root) {
    // The bounds must be computed first, because the redraw below uses root->bounds.
    compute_shape_bounds(root);
    drop_shape_renditions(root);
    if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, &root->bounds);
}
} // namespace

shape_layer* copy_shape_record(const shape_layer* s) {
    // The copy is made of the whole tree, so it starts with the source's points as well.
    // join_selected_endpoints reads and reverses those points, whereas sever_own_points replaces
    // them through set_shape_path.
    shape_layer* copy = copy_shape_tree(s);
    if (copy == nullptr) return nullptr;
    // Each child is unlinked before it is freed, so the ring stays whole while the loop takes its
    // head again and again until the ring points to itself.
    while (copy->children.next != &copy->children) {
        list_node* child = copy->children.next;
        list_remove(child);
        free_shape_layer(as_shape(as_layer(child)));
    }
    return copy;
}

namespace {

// The bridging delete of the shape's own anchors (k of n selected, 1 <= k < n): the handle leaving each
// deleted run passes to the anchor before the run, and the kept records close up.
void bridge_own_points(shape_layer* s) {
    path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    // Changed handles go into a second array, so the search below keeps reading the original
    // records in p.
    std::vector<path_point> out(p, p + n);
    for (int16_t q = 0; q < n; ++q) {
        if (is_selected(p[q])) continue;
        const int16_t before = predecessor_of(s, q, n);
        // Only a kept anchor that directly follows a deleted one has work to do, so each deleted
        // run is handled once, from its far end.
        if (before < 0 || !is_selected(p[before])) continue;
        // A record describes the segment that starts at its anchor, with control2 the handle at
        // the far end. The last deleted record thus holds the handle that arrives at q. With
        // anchors 1 and 2 of a closed path of 5 deleted, q is 3 and p[2].control2 goes to record
        // 0; anchors 0, 3 and 4 remain, and 0 keeps its own control1.
        const FixedPoint handle = p[before].control2;
        int16_t u = before;
        for (int16_t steps = 0; steps < n; ++steps) {
            u = predecessor_of(s, u, n);
            // On an open path whose first anchors are deleted there is no kept anchor before the
            // run, so the handle is dropped with it.
            if (u < 0) break;
            if (!is_selected(p[u])) {
                out[u].control2 = handle;
                break;
            }
        }
    }
    int16_t kept = 0;
    // Closing up in place works because kept never passes i: a record is overwritten only after
    // its selected flag has been tested.
    for (int16_t i = 0; i < n; ++i)
        if (!is_selected(p[i])) p[kept++] = out[i];
    // The last anchor of an open path has no segment after it, so its kind bits are cleared. This
    // matters when the old last anchor was deleted and an inner one takes its place.
    if (shape_is_open(s)) p[kept - 1].flags &= ~path_point_kind_mask;
    // At least one anchor is kept, since delete_points handles the case of all being selected
    // before calling here; p[0] is therefore a valid record to repeat.
    p[kept] = p[0];
    s->point_count = kept;
    (void)set_handle_size(s->points, (kept + 1) * static_cast<int32_t>(sizeof(path_point)));
}

// The severing delete of the shape's own anchors: every run of kept anchors becomes an open path, the
// last run staying in the shape and the others new shapes after it.
bool sever_own_points(shape_layer* s) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    int16_t start = -1;
    // Looks for a kept anchor that begins a run. Starting in the middle of a run on a closed path
    // would split it in two at the wrap.
    for (int16_t i = 0; i < n && start < 0; ++i) {
        const int16_t before = predecessor_of(s, i, n);
        if (!is_selected(p[i]) && (before < 0 || is_selected(p[before]))) start = i;
    }
    if (start < 0) {
        (void)show_text_alert("ShapeSel: Invariant Assertion Failed: delete-away");
        return false;
    }
    // One run is held back at a time and becomes a new shape only when another run follows it,
    // which leaves the last one for s. In a closed path of 6 with 1 and 4 selected, start is 2:
    // run 2, 3 becomes a new shape and run 5, 0 stays in s.
    std::vector<path_point> waiting;
    bool have_waiting = false;
    list_node* insert_after = node_of(s);
    int16_t i = start;
    for (;;) {
        std::vector<path_point> run;
        int16_t j = i;
        // The body runs before the test because j is start on the first pass, which the test would
        // otherwise take for a completed round.
        do {
            run.push_back(p[j]);
            j = successor_of(s, j, n);
        } while (j >= 0 && j != start && !is_selected(p[j]));
        // The run now ends here, so the segment that led to the deleted anchor must go.
        run.back().flags &= ~path_point_kind_mask;
        if (have_waiting) {
            shape_layer* made = copy_shape_record(s);
            if (made == nullptr) break; // the shape keeps the waiting run; the rest is dropped
            made->flags |= shape_flag_open;
            if (!set_shape_path(made, waiting)) {
                free_shape_layer(made);
                break;
            }
            list_insert_after(insert_after, node_of(made));
            undo_note_layer_added(layer_picture(made), nullptr);
            compute_shape_bounds(made);
            // Moving the insertion point along keeps the new shapes in the order in which the runs
            // were met.
            insert_after = node_of(made);
        }
        waiting = std::move(run);
        have_waiting = true;
        // Skips the deleted run. Reaching start again, or the end of an open path, means that no
        // further run exists.
        while (j >= 0 && j != start && is_selected(p[j]))
            j = successor_of(s, j, n);
        if (j < 0 || j == start) break;
        i = j;
    }
    // A closed path is cut open even when only one run remains. The points of s are replaced only
    // here, after p has been read to the end.
    s->flags |= shape_flag_open;
    return set_shape_path(s, waiting);
}

// Handles the shape's own anchors first and then its child paths, recursively. The caller must
// look at point_count afterwards: 0 means the shape is to be removed, which is not done here for
// the shape itself.
bool delete_points(shape_layer* s, bool sever) {
    bool changed = false;
    const int16_t k = selected_count(s);
    if (k >= 1) {
        update_shape_bounds(s);
        // The points are saved before either kind of delete rewrites them.
        undo_save_shape_points(s);
        changed = true;
        // With all own anchors selected the records are left in place and only the count drops to
        // 0. The child paths are not visited, since they go with the shape when the caller removes
        // it.
        if (k >= shape_anchor_count(s)) {
            s->point_count = 0;
            return true;
        }
        if (sever)
            (void)sever_own_points(s);
        else
            bridge_own_points(s);
    }
    if (s->children.next != nullptr) {
        for (list_node* n = s->children.next, *next = nullptr; n != &s->children; n = next) {
            // The next node is read before the edit, because the child may be removed and severing
            // may insert new shapes right after it. Those new shapes hold kept anchors only, so
            // passing over them loses nothing.
            next = n->next;
            shape_layer* child = as_shape(as_layer(n));
            if (!shape_has_selected_point(child)) continue;
            // When none of the shape's own anchors was selected, its bounds have not been brought
            // up to date yet; this must happen before the first child changes.
            if (!changed) update_shape_bounds(s);
            changed = true;
            (void)delete_points(child, sever);
            // A child emptied by the recursion is taken out by its parent, just as
            // delete_selected_points_in_tree does for a top-level shape.
            if (child->point_count <= 0) undo_note_layer_removed(layer_picture(child), nullptr);
        }
    }
    if (changed) compute_shape_bounds(s);
    return changed;
}

} // namespace

void make_layer_current_after_delete(canvas* c) {
    // Only the first selected layer is used here; the bounds and the count are filled because the
    // call asks for them.
    Rect bounds{};
    int16_t count = 0;
    picture* first = nullptr;
    if (get_selected_layers_bounds(&bounds, &count, &first) && first != nullptr)
        set_current_layer(c, first);
    else
        set_current_layer(c, nullptr);
    update_layer_controls(true);
    update_last_effect_items();
}

namespace {

// Tokens of 16-bit values after the header.
void put_short_token(script_session* session, int16_t opcode, const int16_t* values, int32_t count) {
    // The size is in bytes, two for each value: the two flags of average_points make 4, which must
    // agree with the layout in the command table. Compiling passes the session of its call, while
    // the edits pass null.
    put_values_token(session, static_cast<uint16_t>(opcode), values, static_cast<uint16_t>(2 * count), script_data_short);
}

// Every selected anchor of the tree: fn(shape, index), then done(root) for each top-level shape that had
// any; before(shape) once for each shape (child shapes included) with a selected anchor.
template <typename Before, typename Fn, typename Done>
void visit_selected_points(picture* owner, Before before, Fn fn, Done done) {
    struct visit {
        Before& before;
        Fn& fn;
        Done& done;
        bool walk(shape_layer* s) {
            bool any = false;
            if (selected_count(s) > 0) {
                before(s);
                path_point* p = shape_points(s);
                const int16_t n = shape_anchor_count(s);
                for (int16_t i = 0; i < n; ++i)
                    if (is_selected(p[i])) fn(s, i);
                // The callback may have changed record 0, so the closing copy is renewed after the
                // loop rather than by each callback.
                p[s->point_count] = p[0];
                any = true;
            }
            // The walk stands before the || on purpose. With the operands the other way round, the
            // children after the first one with a selected anchor would be skipped.
            for_each_child_shape(s, [&](shape_layer* child) { any = walk(child) || any; });
            return any;
        }
    } v{before, fn, done};
    for_each_shape_in_tree(
        owner,
        [](shape_layer* s, void* arg) {
            auto* v = static_cast<visit*>(arg);
            // done is called for the root even if only a child path had a selected anchor, since
            // the root's bounds and renderings take in its children.
            if (v->walk(s)) v->done(s);
        },
        &v);
}

// Converts to 16.16 and holds the result at the ends of the 32-bit range, as casting a double
// beyond it is undefined. 1.5 gives 98304, while 40000.0 would scale to 2621440000 and is held at
// INT32_MAX.
Fixed held_fixed(double value) {
    const double scaled = std::trunc(value * 65536.0 + 0.5);
    return scaled <= -2147483648.0 ? INT32_MIN : scaled >= 2147483647.0 ? INT32_MAX : static_cast<Fixed>(scaled);
}

void finish_shape_edit(canvas* c) {
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

// --- script commands -----------------------------------------------------------------------------------

bool compile_delete_points(const script_call& call) {
    int16_t sever = 0;
    // The token is written only after the whole line has parsed, so a bad value or trailing text
    // leaves nothing half written.
    if (!parse_short_arg(call.cursor(), "sever", &sever, 0, 1) || !expect_end_of_line(call.cursor())) return false;
    put_short_token(call.session, kDeleteControlPointsCommand, &sever, 1);
    return true;
}
bool print_delete_points(const script_call& call) {
    int16_t sever = 0;
    if (!read_short_value(call, &sever)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "delete_control_points sever %d\n", sever);
    print_script_line(line);
    return true;
}
bool execute_delete_points(const script_call& call) {
    int16_t sever = 0;
    if (!read_short_value(call, &sever)) return false;
    (void)delete_selected_control_points(sever != 0 ? 1 : 0);
    return true;
}
bool describe_delete_points(const script_call& call) {
    int16_t sever = 0;
    // The position has to be taken before the value is read, because reading moves the session
    // past it.
    describe_short_range_param(106, session_get_position(call.session), 0, 1);
    return read_short_value(call, &sever);
}

bool compile_average(const script_call& call) {
    int16_t xy[2] = {};
    if (!parse_short_arg(call.cursor(), "x", &xy[0], 0, 1) || !parse_short_arg(call.cursor(), "y", &xy[1], 0, 1) ||
        !expect_end_of_line(call.cursor()))
        return false;
    // x comes before y here, and print_average, execute_average and describe_average read them
    // back in that order.
    put_short_token(call.session, kAveragePointsCommand, xy, 2);
    return true;
}
bool print_average(const script_call& call) {
    int16_t x = 0, y = 0;
    if (!read_short_value(call, &x) || !read_short_value(call, &y)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "average_points x %d y %d\n", x, y);
    print_script_line(line);
    return true;
}
bool execute_average(const script_call& call) {
    int16_t x = 0, y = 0;
    if (!read_short_value(call, &x) || !read_short_value(call, &y)) return false;
    average_selected_points(x != 0, y != 0);
    return true;
}
bool describe_average(const script_call& call) {
    int16_t v = 0;
    // Describing and reading alternate, so the second pass describes the position of y rather than
    // that of x again.
    for (int i = 0; i < 2; ++i) {
        describe_short_range_param(106, session_get_position(call.session), 0, 1);
        if (!read_short_value(call, &v)) return false;
    }
    return true;
}

// Succeeds even when the selection gives nothing to delete, so playing a script does not stop at
// this command.
bool execute_delete_back(const script_call&) {
    (void)delete_curve_end_point();
    return true;
}

// The three path commands carry no data; playing one runs its edit on the selection as it is then.
bool execute_join(const script_call&) {
    (void)join_selected_endpoints();
    return true;
}
bool execute_make_compound(const script_call&) {
    (void)make_compound_path();
    return true;
}
bool execute_release_compound(const script_call&) {
    (void)release_compound_paths();
    return true;
}

// The byte counts in layout must match what is recorded: 2 for one 16-bit value, 4 for two, 0 for
// a bare opcode. The entries without data need no describe function.
constexpr script_command kPointEditingCommands[] = {
    {.number = kDeleteControlPointsCommand,
     .flags = opcode_needs_document,
     .names = {"delete_control_points"},
     .layout = {token_exactly, 2},
     .compile = compile_delete_points,
     .print = print_delete_points,
     .execute = execute_delete_points,
     .describe = describe_delete_points},
    {.number = kAveragePointsCommand,
     .flags = opcode_needs_document,
     .names = {"average_points"},
     .layout = {token_exactly, 4},
     .compile = compile_average,
     .print = print_average,
     .execute = execute_average,
     .describe = describe_average},
    {.number = kDeleteBackCommand,
     .flags = opcode_needs_document,
     .names = {"delete_back"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_delete_back},
    {.number = kJoinCommand,
     .flags = opcode_needs_document,
     .names = {"join"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_join},
    {.number = kMakeCompoundCommand,
     .flags = opcode_needs_document,
     .names = {"make_compound_path"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_make_compound},
    {.number = kReleaseCompoundCommand,
     .flags = opcode_needs_document,
     .names = {"release_compound_paths"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_release_compound},
};

} // namespace

// Opens no undo step, redraws nothing and does not remove a shape whose point_count has become 0;
// all that is left to the caller.
bool delete_points_bridging(shape_layer* shape) {
    return shape != nullptr && delete_points(shape, false);
}

bool delete_points_severing(shape_layer* shape) {
    return shape != nullptr && delete_points(shape, true);
}

bool delete_selected_points_in_tree(picture* owner, int16_t depth, int16_t sever) {
    list_node* head = owner != nullptr ? layer_children(owner) : nullptr;
    if (head == nullptr || head->next == nullptr) return false;
    bool changed = false;
    for (list_node* n = head->next, *next = nullptr; n != head; n = next) {
        // Read ahead because the layer may leave the list below, and because severing inserts new
        // shapes after it.
        next = n->next;
        layer_header* l = as_layer(n);
        if (l->kind == picture_kind_shape) {
            shape_layer* s = as_shape(l);
            if (!delete_points(s, sever != 0)) continue;
            changed = true;
            if (s->point_count > 0) {
                // Its renderings show the path it had.
                drop_shape_renditions(s);
                if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, &s->bounds);
            } else {
                undo_note_layer_removed(as_picture(l), nullptr);
            }
        } else if (list_node* inner = layer_children(l); inner != nullptr) {
            if (!delete_selected_points_in_tree(as_picture(l), static_cast<int16_t>(depth + 1), sever)) continue;
            changed = true;
            // Emptied layers have been taken out of the ring during the recursion, so a group
            // whose head points to itself has nothing left. Other layers with children stay even
            // when empty.
            if (l->kind == picture_kind_group && inner->next == inner) undo_note_layer_removed(as_picture(l), nullptr);
        }
    }
    // Runs after the inner calls, so nested groups have new bounds before the group around them is
    // measured.
    if (changed && owner->kind == picture_kind_group) (void)compute_group_bounds(owner);
    return changed;
}

bool delete_selected_control_points(int16_t sever) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    // Without a selected anchor nothing changes, and no empty step is left to undo.
    bool changed = false;
    if (collect_selected_points(c).count > 0) {
        (void)begin_command_undo(kDeleteControlPointsCommand);
        changed = delete_selected_points_in_tree(c, 0, sever);
        // The layer that was current may just have been removed, so another is chosen before
        // anything else uses it.
        make_layer_current_after_delete(c);
    }
    // The token is recorded even if no anchor was selected, and any non-zero argument is stored as
    // 1 to stay within the range the script parser accepts.
    const int16_t flag = sever != 0 ? 1 : 0;
    put_short_token(nullptr, kDeleteControlPointsCommand, &flag, 1);
    if (changed) mark_thumbnails_dirty(c, true);
    return changed;
}

bool delete_curve_end_point() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const selected_point_collection found = collect_selected_points(c);
    // These tests come before the undo step is opened, so a refusal leaves neither an empty step
    // nor a token.
    if (found.count != 1) return false;
    shape_layer* s = found.shapes[0];
    const int16_t n = shape_anchor_count(s), i = found.indexes[0];
    if (!shape_is_open(s) || n < 1 || (i != 0 && i != n - 1) || shape_points(s) == nullptr) return false;
    (void)begin_command_undo(kDeleteBackCommand);
    update_shape_bounds(s);
    if (n == 1) {
        undo_note_layer_removed(layer_picture(s), nullptr);
        make_layer_current_after_delete(c);
    } else {
        undo_save_shape_points(s);
        path_point* p = shape_points(s);
        if (i == n - 1) {
            // The anchor before the deleted end becomes the end, so it loses its segment and is
            // selected. With one end selected again, a further call can delete the next point.
            p[n - 2].flags = (p[n - 2].flags & ~path_point_kind_mask) | path_point_selected;
        } else {
            // Deleting the first anchor moves the others down by one. The segment that led from it
            // disappears with its record, and the later segments are unchanged.
            std::memmove(p, p + 1, static_cast<size_t>(n - 1) * sizeof(path_point));
            p[0].flags |= path_point_selected;
        }
        s->point_count = static_cast<int16_t>(n - 1);
        // From 4 anchors, 3 remain in records 0 to 2 and the closing copy goes into record 3, so
        // the block below is sized for n records, not n - 1.
        p[n - 1] = p[0];
        (void)set_handle_size(s->points, n * static_cast<int32_t>(sizeof(path_point)));
        reshaped(s);
    }
    mark_thumbnails_dirty(c, true);
    record_command(static_cast<uint16_t>(kDeleteBackCommand));
    return true;
}

void average_selected_points(bool x, bool y) {
    canvas* c = current_canvas;
    if (c != nullptr && collect_selected_points(c).count >= 2) {
        // Summing in double avoids overflow: two anchors at 30000.0 already exceed what a 16.16
        // value can hold. Anchors at h 10 and 20 sum to 30 and average to 15.
        double sum_h = 0.0, sum_v = 0.0;
        int32_t n = 0;
        auto nothing = [](shape_layer*) {};
        visit_selected_points(
            c, nothing,
            [&](shape_layer* s, int16_t i) {
                const path_point& p = shape_points(s)[i];
                if (x) sum_h += p.anchor.h / 65536.0;
                if (y) sum_v += p.anchor.v / 65536.0;
                ++n;
            },
            nothing);
        const Fixed avg_h = held_fixed(sum_h / n), avg_v = held_fixed(sum_v / n);
        (void)begin_command_undo(kAveragePointsCommand);
        // A second walk is needed because the mean is known only after each selected anchor has
        // been read. The first callback saves a shape's points before any of them moves.
        visit_selected_points(
            c,
            [](shape_layer* s) {
                update_shape_bounds(s);
                undo_save_shape_points(s);
            },
            [&](shape_layer* s, int16_t i) {
                path_point& p = shape_points(s)[i];
                // A direction that is not asked for keeps its coordinates; its sum stayed 0 and
                // that mean must not be written.
                if (x) p.anchor.h = avg_h;
                if (y) p.anchor.v = avg_v;
            },
            [](shape_layer* root) { reshaped(root); });
        finish_shape_edit(c);
    }
    const int16_t xy[2] = {static_cast<int16_t>(x ? 1 : 0), static_cast<int16_t>(y ? 1 : 0)};
    put_short_token(nullptr, kAveragePointsCommand, xy, 2);
}

bool join_selected_endpoints() {
    canvas* c = current_canvas;
    // can_join_endpoints must pass first, since the code below takes two entries from the
    // collection without testing the count.
    if (c == nullptr || !can_join_endpoints()) return false;
    const selected_point_collection found = collect_selected_points(c);
    shape_layer* a = found.shapes[0];
    shape_layer* b = found.shapes[1];
    const int16_t na = shape_anchor_count(a), nb = shape_anchor_count(b);
    std::vector<path_point> joined(shape_points(a), shape_points(a) + na);
    if (a == b) {
        if (na < 2) return false;
        (void)begin_command_undo(kJoinCommand);
        update_shape_bounds(a);
        undo_save_shape_points(a);
        // The closing segment runs straight from the last anchor back to the first.
        joined[na - 1].flags = (joined[na - 1].flags & ~path_point_kind_mask) | path_point_cubic;
        // A cubic with its handles on its two anchors is a straight line, which is how the closing
        // segment is stored.
        joined[na - 1].control1 = joined[na - 1].anchor;
        joined[na - 1].control2 = joined[0].anchor;
        a->flags &= ~shape_flag_open;
        (void)set_shape_path(a, joined);
    } else {
        std::vector<path_point> tail(shape_points(b), shape_points(b) + nb);
        // Work on copies, so that a refused block leaves both shapes as they were.
        shape_layer* ra = copy_shape_record(a);
        shape_layer* rb = copy_shape_record(b);
        if (ra == nullptr || rb == nullptr) {
            if (ra != nullptr) free_shape_layer(ra);
            if (rb != nullptr) free_shape_layer(rb);
            return false;
        }
        // The selected end of the first path must come last and that of the second must come
        // first. If a has 3 anchors with 2 selected and b has 4 with 3 selected, only b is
        // reversed, giving a0 a1 a2 b3 b2 b1 b0.
        if (found.indexes[0] == 0 && na > 1) reverse_path(ra);
        if (found.indexes[1] == nb - 1 && nb > 1) reverse_path(rb);
        joined.assign(shape_points(ra), shape_points(ra) + na);
        tail.assign(shape_points(rb), shape_points(rb) + nb);
        free_shape_layer(ra);
        free_shape_layer(rb);
        // The count is a 16-bit value and the closing copy needs one record more, so at most 32766
        // anchors can be joined.
        if (na + nb > INT16_MAX - 1) return false;
        path_point& end = joined.back();
        end.flags = (end.flags & ~path_point_kind_mask) | path_point_cubic;
        end.control1 = end.anchor;
        end.control2 = tail.front().anchor;
        joined.insert(joined.end(), tail.begin(), tail.end());
        Handle before = a->points;
        const int16_t count_before = a->point_count;
        // With no block attached, set_shape_path allocates a new one and leaves the old points
        // alone, so a failure is undone by putting the old handle back.
        a->points = nullptr;
        if (!set_shape_path(a, joined)) {
            a->points = before;
            return false;
        }
        Handle after = a->points;
        const int16_t count_after = a->point_count;
        // The old points and count go back for the moment, so that the undo save records the path
        // as it was before the join. The undo step is opened only now, when the new block is
        // already in hand.
        a->points = before;
        a->point_count = count_before;
        (void)begin_command_undo(kJoinCommand);
        update_shape_bounds(a);
        undo_save_shape_points(a);
        // a->points is the old block at this point; it is released and the prepared one takes its
        // place.
        free_handle(a->points);
        a->points = after;
        a->point_count = count_after;
        update_shape_bounds(b);
        undo_note_layer_removed(layer_picture(b), nullptr);
    }
    reshaped(a);
    // The second shape has been removed and may have been the current layer, so the choice is made
    // anew.
    make_layer_current_after_delete(c);
    finish_shape_edit(c);
    record_command(static_cast<uint16_t>(kJoinCommand));
    return true;
}

bool make_compound_path() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    constexpr int16_t kMost = 512;
    std::vector<shape_layer*> shapes(kMost);
    const int16_t n = selected_shapes_in_list(c, shapes.data(), kMost);
    if (n < 2) return false;
    shape_layer* root = shapes[0];
    (void)begin_command_undo(kMakeCompoundCommand);
    update_shape_bounds(root);
    undo_save_shape_points(root);
    auto adopt = [&](shape_layer* s) {
        // The move is noted while the layer is still in its old place, before it is unlinked.
        undo_note_layer_moved(layer_picture(s));
        list_remove(node_of(s));
        // Inserting after the ring's last node appends, so the children keep the order of the
        // selection list.
        list_insert_after(root->children.prev, node_of(s));
    };
    for (int16_t i = 1; i < n; ++i) {
        shape_layer* s = shapes[i];
        update_shape_bounds(s);
        adopt(s);
        // Children of an adopted shape move up to the root as well, so the result has one level.
        // If B has children b1 and b2 and C follows, the root gains B, b1, b2, C. The loop ends
        // because each adoption takes the head away.
        while (s->children.next != nullptr && s->children.next != &s->children)
            adopt(as_shape(as_layer(s->children.next)));
    }
    // The sub-paths turn against their parent, so that a path inside another is a hole by the
    // non-zero rule as well as by the even-odd one.
    for (list_node* k = root->children.next; k != &root->children; k = k->next)
        if (as_layer(k)->kind == picture_kind_shape) undo_save_shape_points(as_shape(as_layer(k)));
    // Each child's points were saved just above and the root's at the start, because turning a
    // path rewrites its points.
    set_shape_winding(root, 1);
    reshaped(root);
    set_current_layer(c, layer_picture(root));
    update_layer_controls(true);
    finish_shape_edit(c);
    record_command(static_cast<uint16_t>(kMakeCompoundCommand));
    return true;
}

bool release_compound_paths() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    bool opened = false;
    struct found {
        std::vector<shape_layer*> shapes;
    } all;
    // The shapes are gathered first and changed afterwards, as moving children out during the walk
    // would alter the lists being walked.
    for_each_shape_in_tree(
        c,
        [](shape_layer* s, void* arg) {
            if (s->selected && s->children.next != nullptr && s->children.next != &s->children)
                static_cast<found*>(arg)->shapes.push_back(s);
        },
        &all);
    for (shape_layer* s : all.shapes) {
        // The undo step is opened at the first shape found, so a selection without child paths
        // leaves no empty step.
        if (!opened) (void)begin_command_undo(kReleaseCompoundCommand);
        opened = true;
        undo_save_shape_points(s);
        list_node* after = node_of(s);
        while (s->children.next != &s->children) {
            shape_layer* child = as_shape(as_layer(s->children.next));
            undo_note_layer_moved(layer_picture(child));
            list_remove(node_of(child));
            list_insert_after(after, node_of(child));
            // Moving the insertion point on keeps the order: children c1, c2, c3 end up as s, c1,
            // c2, c3, rather than reversed.
            after = node_of(child);
            child->selected = 1;
            // The child now stands alone, so it needs bounds and renderings of its own.
            reshaped(child);
        }
        // The parent is done last, when its children are gone, so its bounds cover only its own
        // path.
        reshaped(s);
    }
    if (!opened) return false;
    update_layer_controls(true);
    finish_shape_edit(c);
    record_command(static_cast<uint16_t>(kReleaseCompoundCommand));
    return true;
}

std::span<const script_command_handler> shape_point_editing_handlers() {
    // The table is a template argument, so it has to remain a constant with static storage.
    return script_command_handlers<kPointEditingCommands>::list();
}
