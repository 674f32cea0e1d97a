/*
 * Keeps point marks, layer selection, bounds and screen in step when shape points are picked or
 * moved. The point marks lead: layer selected bytes are derived from them, and the areas to
 * refresh are found by walking the shapes for selected or changed marks. That makes order matter,
 * since an area must be measured before its marks are cleared, and both before and after points
 * move. The script commands read or write a token and then call the same functions as direct use,
 * which record a token themselves or have one put just before them. Hit testing works apart from
 * this, through a shared record whose probe the caller fills in first.
 */
#include "SelectionOps/shape_selection_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_string_data.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_shape_saves.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/point_selection_text.h"
#include "Shapes/selection_path_tokens.h"
#include "Shapes/shape_point_marks.h"
#include "Selections/layer_context_choices.h"
#include "WetMedia/layer_invalidation.h"

// Here layer_selection_changed carries the result of sync_list back to
// sync_layer_selection_with_points, which clears it before the walk.
shape_selection_state shape_selection{};

namespace {

// Measured in window pixels; near_point turns it into picture units by the inverse zoom.
constexpr int32_t kNearPixels = 5;

constexpr int32_t kRefreshMargin = 4;
// The whole token's length, header included, which is why the command's layout subtracts the
// header size.
constexpr int32_t kControlPointMoveLength = 16;

// These outlive a call: a walk that finds no wanted shape leaves the last area here, and that area
// is refreshed again. They are separate so that measuring changed shapes does not disturb the
// selected area.
LongRect g_selected_area{};
LongRect g_changed_area{};

// The shift rounds toward minus infinity, not toward zero: -0.5 is -32768 and gives -1, so a left
// or top edge never moves inward.
int32_t floor_pixel(Fixed v) {
    return v >> 16;
}
// Adding just under one pixel before the shift rounds up: 1.5 is 98304, plus 65535 is 163839,
// which gives 2, while exactly 1.0 stays 1. The sum is 64-bit because a value near the top of the
// range would overflow 32 bits.
int32_t ceil_pixel(Fixed v) {
    return static_cast<int32_t>((static_cast<int64_t>(v) + 0xFFFF) >> 16);
}

// Edges round outward first and grow afterwards, so a left of 10.25 and a right of 20.5 grown by 4
// become 6 and 25. The clamp keeps far-off coordinates from wrapping when they are cut to the
// 16-bit fields of Rect.
Rect whole_pixels(const LongRect& r, int32_t grow) {
    auto cut = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    return Rect{cut(floor_pixel(r.top) - grow), cut(floor_pixel(r.left) - grow), cut(ceil_pixel(r.bottom) + grow),
                cut(ceil_pixel(r.right) + grow)};
}

// The outline bounds and the control point bounds of the shape, united.
LongRect shape_area(shape_layer* shape) {
    // Handles can lie well outside the curve they shape, so the outline bounds alone would leave
    // parts of them unrefreshed.
    LongRect area = shape->outline_bounds;
    LongRect controls{};
    compute_shape_control_bounds(shape, &controls);
    area.Union(controls);
    return area;
}

// The first wanted shape replaces the kept area and later ones are united with it, so an old area
// never leaks into a new result. The callback cannot capture, hence the walk struct passed through
// its argument.
LongRect accumulate_area(LongRect& kept, bool (*wanted)(const shape_layer*)) {
    canvas* c = current_canvas;
    if (c == nullptr) return kept;
    bool started = false;
    struct walk {
        LongRect* kept;
        bool* started;
        bool (*wanted)(const shape_layer*);
    } w{&kept, &started, wanted};
    for_each_shape_in_tree(
        c,
        [](shape_layer* s, void* arg) {
            auto* w = static_cast<walk*>(arg);
            if (!w->wanted(s)) return;
            const LongRect area = shape_area(s);
            if (!*w->started)
                *w->kept = area;
            else
                w->kept->Union(area);
            *w->started = true;
        },
        &w);
    const Rect r = whole_pixels(kept, kRefreshMargin);
    invalidate_canvas_rect(c, &r);
    return kept;
}

// A change in a child counts for the shape above it, at any depth. A null children.next means the
// child list was never set up, which differs from an empty list whose head points to itself.
bool changed_in_tree(const shape_layer* shape) {
    if (shape_has_changed_point(shape)) return true;
    if (shape->children.next == nullptr) return false;
    for (const list_node* n = shape->children.next; n != &shape->children; n = n->next)
        if (changed_in_tree(as_shape(reinterpret_cast<const layer_header*>(n)))) return true;
    return false;
}

// Unlike changed_in_tree this does not stop at the first find: a parent and its children hold
// separate points, so each changed one needs its own snapshot.
void save_changed(shape_layer* shape) {
    if (shape_has_changed_point(shape)) undo_save_shape_points(shape);
    if (shape->children.next == nullptr) return;
    for (list_node* n = shape->children.next; n != &shape->children; n = n->next)
        save_changed(as_shape(reinterpret_cast<layer_header*>(n)));
}

// Whether the layer (a shape, or a group or layer with children) should be selected after the walk.
bool wants_selection(layer_header* l) {
    if (l->kind == picture_kind_shape) return shape_has_marked_point(as_shape(l));
    if (l->kind == picture_kind_group) return tree_has_marked_shape(as_picture(l));
    // Other kinds answer false, so the walk deselects an ordinary layer even when shapes inside it
    // are marked.
    return false;
}

void sync_list(picture* owner) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        const uint8_t wanted = wants_selection(l) ? 1 : 0;
        // Writing on a difference alone keeps the flag clear when the selection already matches,
        // which spares the caller the update of the current layer and the controls.
        if (l->selected != wanted) {
            l->selected = wanted;
            shape_selection.layer_selection_changed = 1;
        }
        // Containers are searched whether or not they are selected themselves. Child shapes of a
        // shape are not visited: their marks count through the shape above, not through their own
        // selected byte.
        if (l->kind != picture_kind_shape && layer_children(l) != nullptr) sync_list(as_picture(l));
    }
}

// The single selected anchor of the document: its shape and index; false unless there is exactly one.
bool single_selected_point(shape_layer** shape, int16_t* index) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    struct found_point {
        int count = 0;
        shape_layer* shape = nullptr;
        int16_t index = -1;
    } found;
    for_each_shape_in_tree(
        c,
        [](shape_layer* root, void* arg) {
            auto* f = static_cast<found_point*>(arg);
            struct local {
                static void visit(shape_layer* s, found_point* f) {
                    const path_point* p = shape_points(s);
                    // The smaller of the stated count and the points held bounds the loop, so it
                    // stays inside the array when the two differ; without an array nothing is
                    // read.
                    const int32_t n = p != nullptr ? std::min<int32_t>(s->point_count, shape_points_held(s)) : 0;
                    for (int32_t i = 0; i < n; ++i) {
                        if (!(p[i].flags & path_point_selected)) continue;
                        // The first find is kept and counting goes on, since a second selected
                        // point anywhere in the document must make the result false.
                        if (++f->count == 1) {
                            f->shape = s;
                            f->index = static_cast<int16_t>(i);
                        }
                    }
                    if (s->children.next == nullptr) return;
                    for (list_node* c = s->children.next; c != &s->children; c = c->next)
                        visit(as_shape(reinterpret_cast<layer_header*>(c)), f);
                }
            };
            local::visit(root, f);
        },
        &found);
    if (found.count != 1) return false;
    *shape = found.shape;
    *index = found.index;
    return true;
}

enum class point_step { first, last, next, previous };

void move_single_selection(point_step step) {
    shape_layer* shape = nullptr;
    int16_t index = -1;
    if (!single_selected_point(&shape, &index)) return;
    path_point* p = shape_points(shape);
    // With exactly one point found there is at least one point here, so last is 0 or more. In a
    // shape of five points last is 4: next from 4 stays at 4, and previous from 0 stays at 0,
    // without wrapping round even in a closed shape.
    const int16_t last = static_cast<int16_t>(std::min<int32_t>(shape->point_count, shape_points_held(shape)) - 1);
    int16_t to = index;
    switch (step) {
    case point_step::first:
        to = 0;
        break;
    case point_step::last:
        to = last;
        break;
    case point_step::next:
        to = std::min<int16_t>(static_cast<int16_t>(index + 1), last);
        break;
    case point_step::previous:
        to = std::max<int16_t>(static_cast<int16_t>(index - 1), 0);
        break;
    }
    // Clearing comes before setting because both may address the same point: at an end, where to
    // equals index, the reverse order would lose the selection.
    p[index].flags &= ~path_point_selected;
    p[to].flags |= path_point_selected;
    // When the array holds more than point_count points, the slot after the last repeats the first
    // point. The flags have just changed, so the copy is renewed: with 4 points and 5 held, p[4]
    // becomes p[0] again.
    if (shape_points_held(shape) > shape->point_count) p[shape->point_count] = p[0];
    update_shape_bounds(shape);
}

// control_point_move: the offset as two 32-bit 16.16 values.
struct point_move_values {
    // Written to and read from the token as one block, so the order and size of these fields are
    // the token's format.
    int32_t dh, dv;
};

void put_point_move(script_session* session, const point_move_values& values) {
    put_values_token(session, static_cast<uint16_t>(kControlPointMoveCommand), &values, sizeof values, script_data_long);
}

bool compile_point_move(const script_call& call) {
    char** cursor = call.cursor();
    point_move_values values{};
    // The whole line is parsed before anything is put, so a faulty line leaves no partial token in
    // the session.
    if (!parse_nearest_fixed_arg(cursor, "delta_x", &values.dh) ||
        !parse_nearest_fixed_arg(cursor, "delta_y", &values.dv) ||
        !expect_end_of_line(cursor))
        return false;
    put_point_move(call.session, values);
    return true;
}

bool read_point_move(const script_call& call, point_move_values* values) {
    return call.session != nullptr &&
           session_get_bytes(call.session, values, sizeof *values, script_data_long) == session_read_ok;
}

bool print_point_move(const script_call& call) {
    point_move_values m{};
    if (!read_point_move(call, &m)) return false;
    char line[128];
    // A dh of 98304 prints as 1.50000. Five decimals are off by at most 0.000005, less than half a
    // 16.16 step (about 0.0000076), so rounding to the nearest step when the text is compiled
    // gives back the same value.
    std::snprintf(line, sizeof line, "control_point_move delta_x %8.5f delta_y %8.5f\n", m.dh / 65536.0,
                  m.dv / 65536.0);
    print_script_line(line);
    return true;
}

bool execute_point_move(const script_call& call) {
    point_move_values m{};
    if (!read_point_move(call, &m)) return false;
    const FixedPoint offset{m.dh, m.dv};
    // The nudge records the move itself, so nothing is put here.
    nudge_selected_points(&offset);
    return true;
}

bool describe_point_move(const script_call& call) {
    int32_t value = 0;
    // The position is taken before the value is read, because reading moves the session on to the
    // next value.
    describe_long_pair_param(106, session_get_position(call.session), 0x10000, 0);
    if (session_get_bytes(call.session, &value, 4, script_data_long) != session_read_ok) return false;
    describe_long_pair_param(107, session_get_position(call.session), 0x10000, 0);
    return session_get_bytes(call.session, &value, 4, script_data_long) == session_read_ok;
}

constexpr script_command kControlPointMove{.number = kControlPointMoveCommand,
                                           .flags = opcode_needs_document,
                                           .names = {"control_point_move"},
                                           .layout = {token_exactly, kControlPointMoveLength - kScriptTokenHeaderSize},
                                           .compile = compile_point_move,
                                           .print = print_point_move,
                                           .execute = execute_point_move,
                                           .describe = describe_point_move};

bool execute_scan(const script_call&) {
    sync_layer_selection_with_points();
    return true;
}

constexpr script_command kControlPointScan{.number = kControlPointScanCommand,
                                           .flags = 0x82,
                                           .names = {"control_point_scan"},
                                           .layout = {token_exactly, 0},
                                           .compile = compile_opcode_at_line_end,
                                           .print = print_name_alone,
                                           .execute = execute_scan};

// One limit for both directions: the compiler refuses a longer size in the text, and
// read_selection_path refuses it in a token.
constexpr int32_t kMostSelectionPathBytes = 100000000;

bool compile_selection_path(const script_call& call) {
    char** cursor = call.cursor();
    int32_t size = 0;
    std::string text;
    // The size line has to end before the data is read, since the text follows on the lines after
    // it and size says how much belongs to it.
    if (!parse_long_arg(cursor, "size", &size, 0, kMostSelectionPathBytes) || !expect_end_of_line(cursor) ||
        !read_string_data(cursor, size, &text))
        return false;
    put_selection_path(call.session, text);
    return true;
}

// The text of a token whose length must be its header and the text exactly, and no longer than its text
// form allows.
bool read_selection_path(const script_call& call, std::string* text) {
    int32_t n = 0;
    if (call.session == nullptr || session_get_bytes(call.session, &n, 4, script_data_long) != session_read_ok)
        return false;
    // The range test comes first, and the sum is 64-bit so that it cannot overflow. A text of 10
    // bytes needs a token of exactly kSelectionPathHeader + 10; a longer or shorter one is refused
    // before the text is read.
    if (n < 0 || n > kMostSelectionPathBytes || int64_t{kSelectionPathHeader} + n != call.token->length)
        return false;
    return read_text(call.session, n, text);
}

bool print_selection_path(const script_call& call) {
    std::string text;
    if (!read_selection_path(call, &text)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "full_selection_path size %ld\n", static_cast<long>(text.size()));
    print_script_line(line);
    print_string_data(text);
    return true;
}

bool execute_selection_path(const script_call& call) {
    std::string text;
    if (!read_selection_path(call, &text)) return false;
    // Put before the text is applied, so the token is passed on even when the text turns out not
    // to fit the document.
    put_selection_path(nullptr, text);
    return apply_full_selection_path(text);
}

bool describe_selection_path(const script_call& call) {
    int32_t n = 0;
    describe_long_range_param(349, session_get_position(call.session), 1, kMostSelectionPathBytes, 0, 0);
    if (session_get_bytes(call.session, &n, 4, script_data_long) != session_read_ok || n < 0) return false;
    // The text is described in blocks of up to 20 bytes: 45 bytes give 20, 20 and 5. An empty text
    // gives no block and still succeeds.
    for (int32_t at = 0; at < n; at += 20) {
        const int32_t part = std::min(20, n - at);
        describe_block_param(350, session_get_position(call.session), part);
        if (session_get_bytes(call.session, nullptr, static_cast<uint16_t>(part), script_data_raw) != session_read_ok)
            return false;
    }
    return true;
}

// The layout is a minimum because the text varies in length; the exact check is in
// read_selection_path.
constexpr script_command kFullSelectionPath{.number = kFullSelectionPathCommand,
                                            .flags = opcode_needs_document,
                                            .names = {"full_selection_path"},
                                            .layout = {token_at_least, kSelectionPathHeader - kScriptTokenHeaderSize},
                                            .compile = compile_selection_path,
                                            .print = print_selection_path,
                                            .execute = execute_selection_path,
                                            .describe = describe_selection_path};


bool compile_item_selection_path(const script_call& call) {
    char** cursor = call.cursor();
    // The optional keyword stands before size, and the printer writes it in the same place, so
    // printed text compiles back to the same token.
    const bool all_points = accept_keyword(cursor, "all_cpts");
    int32_t size = 0;
    std::string text;
    if (!parse_long_arg(cursor, "size", &size, 0, kMostSelectionPathBytes) || !expect_end_of_line(cursor) ||
        !read_string_data(cursor, size, &text))
        return false;
    put_selection_path(call.session, text, kItemSelectionPathCommand, all_points);
    return true;
}

bool print_item_selection_path(const script_call& call) {
    std::string text;
    if (!read_selection_path(call, &text)) return false;
    char line[80];
    // The keyword carries its own trailing space, so leaving it out does not leave a double space.
    std::snprintf(line, sizeof line, "item_selection_path %ssize %ld\n", call.token->extra == 1 ? "all_cpts " : "",
                  static_cast<long>(text.size()));
    print_script_line(line);
    print_string_data(text);
    return true;
}

bool execute_item_selection_path(const script_call& call) {
    std::string text;
    // The text is read in full before the document is touched, so a malformed token leaves the
    // selection as it was.
    if (!read_selection_path(call, &text)) return false;
    const bool all_points = call.token->extra == 1;
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    set_current_layer(c, nullptr);
    put_selection_path(nullptr, text, kItemSelectionPathCommand, all_points);
    return apply_item_selection_path(text, all_points);
}

// It shares the describe function of full_selection_path because the payload is the same, a length
// and then the text; all_cpts travels in the token's extra field instead.
constexpr script_command kItemSelectionPath{.number = kItemSelectionPathCommand,
                                            .flags = opcode_needs_document,
                                            .names = {"item_selection_path"},
                                            .layout = {token_at_least, kSelectionPathHeader - kScriptTokenHeaderSize},
                                            .compile = compile_item_selection_path,
                                            .print = print_item_selection_path,
                                            .execute = execute_item_selection_path,
                                            .describe = describe_selection_path};

} // namespace

bool apply_full_selection_path(const std::string& text) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    deselect_all_points();
    deselect_all_layers(c, false);
    const bool ok = read_point_selection_text(c, text);
    // Runs on failure too, because the earlier selection is gone by then and the controls must
    // show that.
    update_layer_controls(true);
    return ok;
}

bool apply_item_selection_path(const std::string& text, bool all_points) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    set_current_layer(c, nullptr);
    deselect_all_layers(c, false);
    if (all_points) deselect_all_points();
    picture* current = nullptr;
    const bool ok = read_layer_selection_text(c, text, all_points, &current);
    // Done before ok is tested, so a layer named by a text that fails later still becomes current.
    // If the text names none, the document stays current.
    if (current != nullptr) set_current_layer(c, current);
    if (!ok) return false;
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

bool item_selection_path_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias) {
    return run_script_command(kItemSelectionPath, mode, session, token, context, alias, item_selection_path_command);
}

bool full_selection_path_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias) {
    return run_script_command(kFullSelectionPath, mode, session, token, context, alias, full_selection_path_command);
}

// The probe is input and the other members are output; index and kind mean something only while
// found is true.
control_point_hit_record control_point_hit{};

namespace {

bool hit_in_shape(const canvas* c, shape_layer* s) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    // All anchors are tried before any handle, so an anchor wins over a handle lying on top of it,
    // even when the handle belongs to an earlier point.
    for (int16_t i = 0; i < n; ++i) {
        if (near_point(c, control_point_hit.probe, p[i].anchor)) {
            // The assignment replaces the whole record, so the probe is passed along to survive
            // it.
            control_point_hit = {true, s, i, 1, control_point_hit.probe};
            return true;
        }
    }
    for (int16_t i = 0; i < n; ++i) {
        // A point of kind 0 is passed over, and so is one whose handles are not shown: a press
        // must not grab something the user cannot see.
        if ((p[i].flags & path_point_kind_mask) == 0 || !(p[i].flags & path_point_handles_shown)) continue;
        if (near_point(c, control_point_hit.probe, p[i].control1)) {
            control_point_hit = {true, s, i, 2, control_point_hit.probe};
            return true;
        }
        if (near_point(c, control_point_hit.probe, p[i].control2)) {
            control_point_hit = {true, s, i, 3, control_point_hit.probe};
            return true;
        }
    }
    if (s->children.next == nullptr) return false;
    for (list_node* n2 = s->children.next; n2 != &s->children; n2 = n2->next)
        if (hit_in_shape(c, as_shape(reinterpret_cast<layer_header*>(n2)))) return true;
    return false;
}

} // namespace

bool hit_test_control_points(canvas* c) {
    // The probe is left alone here, since the caller has just set it.
    control_point_hit.found = false;
    control_point_hit.shape = nullptr;
    if (c == nullptr) return false;
    bool hit = false;
    // The walk goes on after a hit, so testing hit first keeps a later shape from overwriting the
    // record. A shape without anchors is skipped together with its children.
    for_each_editable_shape(c,
                            [&](shape_layer* s) { hit = hit || (shape_anchor_count(s) > 0 && hit_in_shape(c, s)); });
    return hit;
}

bool near_point(const canvas* c, FixedPoint probe, FixedPoint target) {
    // The reach shrinks in picture units as the view is enlarged: at 100% it is 5.0, at 200% it is
    // 2.5. A distance of exactly the reach is a miss. Both the product and the differences are
    // 64-bit, since points far apart would overflow 32 bits.
    const int64_t reach = int64_t{kNearPixels} * get_inverse_zoom(c);
    const int64_t dh = int64_t{probe.h} - target.h, dv = int64_t{probe.v} - target.v;
    return dh > -reach && dh < reach && dv > -reach && dv < reach;
}

void refresh_shape_area(picture* pic, const LongRect& area) {
    canvas* c = current_canvas;
    if (c == nullptr || pic == nullptr) return;
    if (c->window != nullptr) {
        // All four corners are mapped and boxed, because two opposite ones would not bound the
        // area if the window shows the canvas turned.
        FixedPoint corners[4];
        area.GetCorners(corners[0], corners[1], corners[2], corners[3]);
        LongRect box{};
        box.SetEmptyBounds();
        for (const FixedPoint& corner : corners)
            box.IncludePoint(map_picture_to_window_fixed(c, corner));
        const Rect window_box = whole_pixels(box, kRefreshMargin);
        saved_port keep;
        set_port(static_cast<layer_window*>(c->window));
        invalidate_window_rect(static_cast<layer_window*>(c->window), &window_box);
    }
    // Needed even without a window, as the canvas keeps its own invalid area. No margin is added
    // here, unlike for the window box.
    Rect r = whole_pixels(area, 0);
    invalidate_canvas_rect_for_layer(c, pic, &r, true, true);
}

LongRect refresh_selected_area() {
    return accumulate_area(g_selected_area, shape_has_selected_point);
}

LongRect compute_changed_area() {
    return accumulate_area(g_changed_area, changed_in_tree);
}

void refresh_changed_shapes() {
    (void)compute_changed_area();
}

void deselect_all_points() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    (void)refresh_selected_area();
    // Comes after the refresh, which finds its area by the very marks that this clears.
    clear_all_point_marks(c);
}

void undo_save_changed_shapes(picture* c) {
    // The snapshot takes the points as they are now, so it belongs after the changed marks are set
    // and before any point moves.
    for_each_shape_in_tree(
        c, [](shape_layer* s, void*) { save_changed(s); }, nullptr);
}

bool rebound_changed_shapes(picture* c) {
    list_node* head = layer_children(c);
    if (head == nullptr || head->next == nullptr) return false;
    bool any = false;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (l->kind == picture_kind_shape) {
            // A changed child is enough to recompute the shape above it, whose renditions are
            // dropped so that none drawn from the old points is used again.
            if (changed_in_tree(as_shape(l))) {
                compute_shape_bounds(as_shape(l));
                drop_shape_renditions(as_shape(l));
                any = true;
            }
        } else if (layer_children(l) != nullptr && rebound_changed_shapes(as_picture(l))) {
            // The recursion has already finished the contents, so inner groups get their bounds
            // before the outer ones that depend on them. A container that is not a group passes
            // the result upward without new bounds.
            if (l->kind == picture_kind_group) compute_group_bounds(as_picture(l));
            any = true;
        }
    }
    return any;
}

void sync_layer_selection_with_points() {
    canvas* c = current_canvas;
    shape_selection.layer_selection_changed = 0;
    if (c != nullptr) {
        sync_list(c);
        if (shape_selection.layer_selection_changed) {
            Rect bounds{};
            int16_t count = 0;
            picture* first = nullptr;
            // The first selected layer becomes current; with none left selected, no layer stays
            // current that the marks no longer support.
            if (get_selected_layers_bounds(&bounds, &count, &first) && first != nullptr)
                set_current_layer(c, first);
            else
                set_current_layer(c, nullptr);
            update_last_effect_items();
            update_layer_controls(true);
        }
    }
    // Recorded whether or not the walk changed anything, and even without a document.
    record_command(static_cast<uint16_t>(kControlPointScanCommand));
}

bool control_point_scan_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kControlPointScan, mode, session, token, context, alias, control_point_scan_command);
}

void select_all_shape_points() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Here marking comes before the refresh, the reverse of deselect_all_points, because the area
    // can be found only once the points are selected.
    select_all_shapes_in_tree(c);
    (void)refresh_selected_area();
}

void select_first_curve_point() {
    move_single_selection(point_step::first);
}
void select_last_curve_point() {
    move_single_selection(point_step::last);
}
void select_next_curve_point() {
    move_single_selection(point_step::next);
}
void select_previous_curve_point() {
    move_single_selection(point_step::previous);
}

void nudge_selected_points(const FixedPoint* offset) {
    canvas* c = current_canvas;
    if (c == nullptr || offset == nullptr) return;
    // Both area measurements and the rebounding below look for changed marks, so these must be set
    // first.
    mark_changed_segments(c);
    // Kept as a copy, because the second measurement overwrites the shared area. A shape spanning
    // 10 to 20 and moved by 5 needs both 10 to 20 and 15 to 25 refreshed, or its old image would
    // remain.
    const LongRect old_area = compute_changed_area();
    offset_selected_points(c, *offset);
    record_control_point_move(offset);
    (void)rebound_changed_shapes(c);
    refresh_shape_area(c, old_area);
    // Must follow the rebounding: the area is built from the stored outline bounds, which still
    // describe the old place until then.
    refresh_shape_area(c, compute_changed_area());
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    update_edit_menu();
}

void record_control_point_move(const FixedPoint* offset) {
    // An offset of (1.5, -2) is stored as 98304 and -131072, with h printed as delta_x and v as
    // delta_y.
    put_point_move(nullptr, point_move_values{offset->h, offset->v});
}

bool control_point_move_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kControlPointMove, mode, session, token, context, alias, control_point_move_command);
}
