/*
 * Turns a fitted stroke into part of the document and closes open curves, both for direct callers
 * and for played script tokens. A fresh shape goes to finish_quick_curve with the continuation
 * found beforehand, and is either copied onto the end of that curve and disposed of, or kept as a
 * layer. Playing a data token records it again, rebuilds the shape from its block and takes the
 * same way through finish_quick_curve. A point's controls belong to the segment that leaves it,
 * and a path of N points keeps one more record at index N, a copy of its first point.
 */
#include "SelectionOps/quick_curves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/shape_selection_model.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/quick_curve_fit.h"
#include "Shapes/shape_command_tests.h"
#include "Shapes/shape_colors.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"
#include "Shapes/shape_point_marks.h"
#include "Shapes/shape_record.h"
#include "Shapes/shape_tool_prefs.h"

namespace {

constexpr int16_t kQuickCurveNewUndo = 187;
constexpr int16_t kQuickCurveCloseUndo = 188;
constexpr uint32_t kOpenFilled = 0x1, kOpenStroked = 0x2, kClosedFilled = 0x4, kClosedStroked = 0x8;
// Ends of a joined path this close (window pixels, both directions) close it.
constexpr int32_t kCloseReachPixels = 4;
constexpr int32_t kCurveDataHeader = kScriptTokenHeaderSize + 4;
constexpr int32_t kMostCurveDataBytes = 100000000;
// Piece lengths are passed as uint16_t, so a piece may not exceed 65535 bytes. A block of 70000
// bytes goes out as 32000, 32000 and 6000.
constexpr int32_t kCurveDataPiece = 32000;
constexpr int16_t kDamagedShapeBlock = 549;

// Takes a shape that may or may not be in a layer list: a null next link means it was never
// linked, and removing it then would follow null links.
void unlink_and_dispose(shape_layer* shape) {
    auto* node = reinterpret_cast<list_node*>(static_cast<layer_header*>(shape));
    if (node->next != nullptr) list_remove(node);
    dispose_layer(as_picture(shape));
}

// The deselection a finished curve starts from, with recording held off: the layers (unless the freehand
// tool keeps them for its selection), the selection, and the point marks when any anchor was selected.
void drop_selections(canvas* c, bool deselect_layers_too, bool any_selected) {
    // The curve's own token already implies this deselection when played, so recording it too
    // would repeat it. The earlier state is put back, not simply switched on, because a caller may
    // have suspended recording itself.
    const bool was_suspended = suspend_recording();
    if (c->current_layer != nullptr && deselect_layers_too) deselect_layers(c, 0);
    if (canvas_has_selection(c)) clear_selection(c);
    if (any_selected) clear_all_point_marks(c);
    set_recording_suspended(was_suspended);
}

// The reach is scaled by the inverse zoom, so it covers the same window distance at any zoom. With
// an inverse zoom of 65536 it is 262144: a gap of 262143 in both directions meets, one of 262144
// in either does not. The sums are 64-bit because the difference of two 32-bit coordinates can
// overflow.
bool ends_meet(const canvas* c, const shape_layer* shape) {
    const path_point* p = shape_points(shape);
    const int64_t reach = int64_t{kCloseReachPixels} * get_inverse_zoom(c);
    const FixedPoint a = p[0].anchor, b = p[shape->point_count - 1].anchor;
    const int64_t dh = int64_t{a.h} - b.h, dv = int64_t{a.v} - b.v;
    return dh > -reach && dh < reach && dv > -reach && dv < reach;
}

// The block size goes out twice, within the token length and as a long of its own, and
// read_curve_data refuses a token where the two disagree. An empty block writes the header and the
// long alone.
void put_curve_data(script_session* session, const uint8_t* data, int32_t n) {
    const script_token header{static_cast<uint16_t>(kQuickCurveDataCommand), 0, kCurveDataHeader + n};
    auto put = [&](const void* bytes, int32_t count, int16_t type) {
        if (session != nullptr)
            session_put_bytes(session, bytes, static_cast<uint16_t>(count), type);
        else
            record_token(bytes, static_cast<uint16_t>(count), type);
    };
    put(&header, kScriptTokenHeaderSize, script_data_token);
    put(&n, 4, script_data_long);
    for (int32_t at = 0; at < n; at += kCurveDataPiece)
        put(data + at, std::min(kCurveDataPiece, n - at), script_data_raw);
}

bool compile_curve_data(const script_call& call) {
    char** cursor = call.cursor();
    int32_t size = 0;
    if (!parse_long_arg(cursor, "size", &size, 0, kMostCurveDataBytes) || !expect_end_of_line(cursor)) return false;
    Handle data = NewHandle(std::max<int32_t>(size, 1));
    if (data == nullptr) {
        record_compile_failure(kCompileOutOfMemory);
        return false;
    }
    // All the hexadecimal lines are read before anything is put into the session, so a bad line
    // cannot leave half a token there.
    const bool read = read_hex_data_lines(cursor, reinterpret_cast<uint8_t*>(*data), size);
    if (read) put_curve_data(call.session, reinterpret_cast<const uint8_t*>(*data), size);
    free_handle(data);
    return read;
}

// The block of a token whose length must be its header and S bytes exactly; the caller frees it.
Handle read_curve_data(const script_call& call) {
    int32_t n = 0;
    if (call.session == nullptr || session_get_bytes(call.session, &n, 4, script_data_long) != session_read_ok)
        return nullptr;
    // The sum is widened to 64 bits before the comparison. With the size bounded first, a damaged
    // count can neither ask for a huge block nor read past the token.
    if (n < 0 || n > kMostCurveDataBytes || int64_t{kCurveDataHeader} + n != call.token->length) return nullptr;
    Handle data = NewHandle(std::max<int32_t>(n, 1));
    if (data == nullptr) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    // Callers take the byte count from the handle's size, so the one byte allocated for an empty
    // block has to be trimmed away again.
    set_handle_size(data, n);
    for (int32_t at = 0; at < n; at += kCurveDataPiece)
        if (session_get_bytes(call.session, *data + at, uint16_t(std::min(kCurveDataPiece, n - at)),
                              script_data_raw) != session_read_ok) {
            free_handle(data);
            return nullptr;
        }
    return data;
}

bool print_curve_data(const script_call& call) {
    Handle data = read_curve_data(call);
    if (data == nullptr) return false;
    const int32_t n = get_handle_size(data);
    char line[64];
    std::snprintf(line, sizeof line, "quick_curve_data size %ld\n", static_cast<long>(n));
    print_script_line(line);
    print_hex_data_lines(reinterpret_cast<const uint8_t*>(*data), n);
    free_handle(data);
    return true;
}

// The one shape a block holds, whole enough to be finished (at least one anchor and its closing
// record); null after message 549 for anything else, with whatever was read freed.
shape_layer* load_curve_block(Handle data) {
    // A temporary ring on the stack receives the loaded layers. Every shape must leave it before
    // the return, or its links would point into a dead stack frame.
    list_node read{};
    list_init(&read);
    const bool loaded = load_shape_tree_block(data, &read, nullptr);
    std::vector<shape_layer*> shapes;
    for (list_node* n = read.next; n != &read; n = n->next)
        shapes.push_back(as_shape(reinterpret_cast<layer_header*>(n)));
    // The point count alone is not trusted: the block must really hold one record more than it
    // claims, since finishing the curve reads and writes by that count.
    const bool usable = loaded && shapes.size() == 1 && shapes[0]->kind == picture_kind_shape &&
                        shapes[0]->point_count >= 1 && shape_points_held(shapes[0]) >= shapes[0]->point_count + 1;
    if (usable) {
        list_remove(read.next);
        return shapes[0];
    }
    for (shape_layer* s : shapes) {
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        free_shape_layer(s);
    }
    // A block that failed to load gets no message here; 549 is for one that loaded but does not
    // hold exactly one usable shape.
    if (loaded) report_error(kDamagedShapeBlock);
    return nullptr;
}

bool execute_curve_data(const script_call& call) {
    Handle data = read_curve_data(call);
    if (data == nullptr) return false;
    // Recorded from the block as read, before finish_quick_curve can merge the shape into another
    // and dispose of it.
    write_quick_curve_data(nullptr, data);
    shape_layer* shape = load_curve_block(data);
    free_handle(data);
    canvas* c = current_canvas;
    if (shape == nullptr) return false;
    if (c == nullptr) {
        free_shape_layer(shape);
        return false;
    }
    // Looked up before the new shape is linked, so that only what was already in the document can
    // be continued.
    const curve_continuation continuation = find_curve_continuation(c);
    list_insert_after(c->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(shape)));
    shape_layer* result = finish_quick_curve(shape, continuation);
    // finish_quick_curve has already disposed of the shape when it returns null, so freeing it
    // here would free it twice.
    if (result == nullptr) return false;
    update_shape_bounds(result);
    sync_layer_selection_with_points();
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

constexpr script_command kQuickCurveData{.number = kQuickCurveDataCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"quick_curve_data"},
                                         .layout = {token_at_least, kCurveDataHeader - kScriptTokenHeaderSize},
                                         .compile = compile_curve_data,
                                         .print = print_curve_data,
                                         .execute = execute_curve_data};

bool print_curve_close(const script_call&) {
    print_script_line("quick_curve_close\n");
    return true;
}

bool execute_curve_close(const script_call&) {
    (void)close_selected_quick_curves();
    return true;
}

constexpr script_command kQuickCurveClose{.number = kQuickCurveCloseCommand,
                                          .flags = opcode_needs_document,
                                          .names = {"quick_curve_close"},
                                          .layout = {token_exactly, 0},
                                          .compile = compile_opcode_alone,
                                          .print = print_curve_close,
                                          .execute = execute_curve_close};

// The layer walk's callback receives only the layer, so the destination is passed through this
// pointer. It is set just for the walk in close_selected_quick_curves and null otherwise.
std::vector<shape_layer*>* gathered_curves = nullptr;

void gather_curve(picture* layer) {
    if (layer->kind == picture_kind_shape && gathered_curves != nullptr) gathered_curves->push_back(as_shape(layer));
}

} // namespace

// Open and closed curves read separate preference bits. With curve_flags 0x6 an open curve is
// stroked but not filled, and the same curve once closed is filled but not stroked. A colour whose
// bit is off stays as it was.
void apply_curve_look(shape_layer* shape, bool closed) {
    const uint32_t fill_bit = closed ? kClosedFilled : kOpenFilled, stroke_bit = closed ? kClosedStroked : kOpenStroked;
    const uint32_t prefs = shape_tool_prefs.curve_flags;
    if (prefs & fill_bit) {
        shape->flags |= shape_flag_filled;
        shape->fill_color = default_shape_fill_color();
    } else {
        shape->flags &= ~shape_flag_filled;
    }
    if (prefs & stroke_bit) {
        shape->flags |= shape_flag_stroked;
        shape->stroke_color = default_shape_stroke_color();
    } else {
        shape->flags &= ~shape_flag_stroked;
    }
    drop_shape_renditions(shape);
}

curve_continuation find_curve_continuation(canvas* c) {
    curve_continuation out{};
    if (c == nullptr) return out;
    const selected_point_collection selected = collect_selected_points(c);
    // Set before the early returns, because finish_quick_curve needs it to clear the point marks
    // even when no curve can be continued.
    out.any_selected = selected.count > 0;
    if (selected.count != 1) return out;
    shape_layer* shape = selected.shapes[0];
    const int16_t i = selected.indexes[0];
    if (!shape_is_open(shape) || (i != 0 && i != shape->point_count - 1)) return out;
    out.shape = shape;
    // A shape of one point matches both ends and counts as continued from its first.
    out.from_first = i == 0;
    out.end_anchor = shape_points(shape)[i].anchor;
    return out;
}

shape_layer* fit_quick_curve(FixedPoint* points, int32_t* pressures, int16_t n) {
    canvas* c = current_canvas;
    if (c == nullptr || c->zoom <= 0) return nullptr;
    shape_layer* shape = fit_curve_samples(c, get_inverse_zoom(c), points, pressures, n);
    if (shape == nullptr) return nullptr;
    update_shape_bounds(shape);
    update_layer_controls(true);
    return shape;
}

shape_layer* finish_quick_curve(shape_layer* fresh, const curve_continuation& continuation) {
    canvas* c = current_canvas;
    if (c == nullptr || fresh == nullptr || fresh->point_count < 1) return nullptr;
    shape_layer* continued = continuation.shape;
    const bool join = shape_is_open(fresh) && continued != nullptr && continued->point_count >= 1 &&
                      near_point(c, shape_points(fresh)[0].anchor, continuation.end_anchor);
    shape_layer* result = fresh;
    if (join) {
        const int32_t old_count = continued->point_count, added = fresh->point_count;
        // The fresh curve's first point replaces the old last one, so the shared anchor counts
        // once: 5 old and 4 added points give 8. The fresh points land at indexes 4 to 7 and the
        // closing record at 8, which is why room for 9 is requested.
        const int32_t joined = old_count + added - 1;
        // The block grows before anything changes, so that a refused growth leaves the document as it was.
        if (joined >= INT16_MAX || !set_handle_size(continued->points, (joined + 1) * int32_t(sizeof(path_point)))) {
            unlink_and_dispose(fresh);
            return nullptr;
        }
        begin_command_undo(kQuickCurveJoinUndo);
        // The old points and selection are saved before the deselection and reversal below change
        // them; undo could not bring them back otherwise.
        undo_save_shape_points(continued);
        save_selection_for_undo(c);
        drop_selections(c, true, continuation.any_selected);
        // New points can only be appended, so a curve continued from its first point is turned
        // round to make that point the last.
        if (continuation.from_first) reverse_path(continued);
        const bool locked = lock_shape_points(continued);
        path_point* p = shape_points(continued);
        // Overwriting the old last point loses no curve: the segment arriving there keeps its
        // controls in the point before, and now ends at the fresh curve's first anchor.
        std::memcpy(&p[old_count - 1], shape_points(fresh), size_t(added) * sizeof(path_point));
        continued->point_count = int16_t(joined);
        p[joined] = p[0];
        unlock_shape_points(continued, locked);
        compute_shape_bounds(continued);
        unlink_and_dispose(fresh);
        update_shape_bounds(continued);
        result = continued;
    } else {
        begin_command_undo(kQuickCurveNewUndo);
        undo_note_layer_added(as_picture(fresh), nullptr);
        save_selection_for_undo(c);
        drop_selections(c, current_tool_kind != tool_kind_lasso, continuation.any_selected);
    }
    path_point* p = shape_points(result);
    // Marked only after drop_selections, which would have cleared the mark again.
    p[result->point_count - 1].flags |= path_point_selected;
    if (join) {
        if (result->point_count >= 2 && ends_meet(c, result)) {
            // The last anchor is dropped and the segment that led to it now ends at the first.
            // With 8 points the count becomes 7 and index 7 becomes the closing record. The block
            // is resized last, since that may move it and p is not used afterwards.
            --result->point_count;
            p[result->point_count] = p[0];
            result->flags &= ~shape_flag_open;
            (void)set_handle_size(result->points, (result->point_count + 1) * int32_t(sizeof(path_point)));
        }
    } else {
        // Only a new shape takes the open look; a joined curve keeps its own unless it closes.
        apply_curve_look(result, false);
        compute_shape_bounds(result);
    }
    mark_thumbnails_dirty(c, true);
    // While the lasso tool is in hand, a closed result keeps the look it already has.
    if (!shape_is_open(result) && current_tool_kind != tool_kind_lasso) {
        if (join) undo_save_shape_attributes(result);
        apply_curve_look(result, true);
        compute_shape_bounds(result);
    }
    return result;
}

void close_quick_curve(layer_header* layer) {
    if (layer == nullptr || layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(layer);
    // Tested before the undo step begins, so an unsuitable shape leaves no empty step. The block
    // is not grown here, so the closing record's place must already exist.
    if (!shape_is_open(shape) || shape->point_count < 2 || shape_points_held(shape) < shape->point_count + 1) return;
    begin_command_undo(kQuickCurveCloseUndo);
    undo_save_shape_points(shape);
    undo_save_shape_attributes(shape);
    const bool locked = lock_shape_points(shape);
    path_point* p = shape_points(shape);
    path_point& last = p[shape->point_count - 1];
    // Controls lying on the segment's two end anchors make the cubic a straight line. No point is
    // added: with 4 points, index 3 now leads back to index 0 and index 4 repeats the first point.
    last.control1 = last.anchor;
    last.control2 = p[0].anchor;
    last.flags = (last.flags & ~path_point_kind_mask) | path_point_cubic;
    shape->flags &= ~shape_flag_open;
    p[shape->point_count] = p[0];
    unlock_shape_points(shape, locked);
    apply_curve_look(shape, true);
    record_quick_curve_close();
    compute_shape_bounds(shape);
    update_shape_bounds(shape);
}

bool close_selected_quick_curves() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    std::vector<shape_layer*> shapes;
    gathered_curves = &shapes;
    for_each_selected_layer_in(c, gather_curve, false);
    gathered_curves = nullptr;
    // Closing starts once the walk is over, so layers are not changed while they are being
    // visited. The result is true even when no selected curve could be closed.
    for (shape_layer* s : shapes)
        close_quick_curve(s);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return true;
}

// Must be called before finish_quick_curve, which may dispose of the fresh shape; the token has to
// hold the stroke alone, not the joined path.
void record_quick_curve(shape_layer* shape) {
    if (shape == nullptr) return;
    Handle block = make_shape_tree_block(shape, 1);
    if (block == nullptr) return;
    write_quick_curve_data(nullptr, block);
    free_handle(block);
}

void write_quick_curve_data(script_session* session, Handle block) {
    if (block == nullptr) return;
    put_curve_data(session, reinterpret_cast<const uint8_t*>(*block), get_handle_size(block));
}

// The length is the bare header, matching the exact layout of zero further bytes in
// kQuickCurveClose.
void record_quick_curve_close() {
    const script_token header{static_cast<uint16_t>(kQuickCurveCloseCommand), 0, kScriptTokenHeaderSize};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

bool quick_curve_data_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kQuickCurveData, mode, session, token, context, alias, quick_curve_data_command);
}

bool quick_curve_close_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kQuickCurveClose, mode, session, token, context, alias, quick_curve_close_command);
}
