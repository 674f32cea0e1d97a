/*
 * Edits the global point pairs of cloning and passes the result on. Source points come from the
 * corners of the clone source, from a click or from a played script command; destination points
 * are filled in turn. Two shared counters, next_source_point and destination_points_pending, tell
 * which pair comes next. The functions that add or move a point finish by handing the variant to
 * the engine, refiguring the mapping and redrawing the pattern preview, in that order. The click
 * and play functions also record a token, so that a script can repeat the step.
 */
#include "Brushes/clone_points.h"

#include <cmath>
#include <cstring>

#include "AppShell/document_menus.h"
#include "AppShell/program_flags.h"
#include "Base/current_document.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_swap.h"
#include "CommandRegistry/command_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/tool_property_bar.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_transform.h"
#include "FileFormats/frame_stack_operations.h"
#include "Libraries/material_choices.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_token.h"
#include "Strokes/impasto_script_commands.h"

namespace {

// Tracing paper's menu items and its frame button.
constexpr int16_t kTracingPaperGroups[2] = {84, 11};
// The same slot number as kCloneType in clone_script_commands.cpp, which plays the recorded value.
constexpr uint16_t kCloneTypeSlot = 78;
constexpr uint16_t kSetCloneSourceOpcode = 76;
// These three must equal opcode_clone_src_add, opcode_clone_dest_add and opcode_clone_move in
// clone_script_commands.h, under which the tokens recorded here are read back.
constexpr uint16_t kCloneSrcAddOpcode = 277;
constexpr uint16_t kCloneDestAddOpcode = 278;
constexpr uint16_t kCloneMoveOpcode = 286;
constexpr int16_t kCrossCursor = 2;
constexpr int16_t kClonePointsMethod = 5;

// Keeps the bit in the current variant, the script slot and the interface element in step. Any
// nonzero value of on counts as 1, and the other bits of clone_flags stay as they are.
void clone_flag(uint8_t bit, uint8_t on, uint16_t slot, int16_t element) {
    current_variant.clone_flags =
        static_cast<uint8_t>(on ? (current_variant.clone_flags | bit) : (current_variant.clone_flags & ~bit));
    record_short_value(slot, on ? 1 : 0);
    set_element_short_value(element, on ? 1 : 0, true);
}

// A point is held twice, as doubles and as 16-bit integers; setting both here keeps the two forms
// together.
void set_source_point(int i, double x, double y, int16_t hx, int16_t hy) {
    clone_source_points[i][0] = x;
    clone_source_points[i][1] = y;
    clone_source_x[i] = hx;
    clone_source_y[i] = hy;
}

void clear_offsets() {
    clone_offset_h = clone_offset_v = 0;
    clone_offset_pending_h = clone_offset_pending_v = 0;
}

// Starts each destination on its own source point. The sizes are those of the destination arrays,
// so the source arrays must be at least as large.
void copy_sources_to_destinations() {
    std::memcpy(clone_destination_points, clone_source_points, sizeof clone_destination_points);
    std::memcpy(clone_destination_x, clone_source_x, sizeof clone_destination_x);
    std::memcpy(clone_destination_y, clone_source_y, sizeof clone_destination_y);
}

// The early return spares a redraw of the document windows when the paper is already off.
void tracing_paper_off() {
    if (!tracing_paper_on) return;
    tracing_paper_on = 0;
    for (int16_t group : kTracingPaperGroups)
        set_command_enabled(group, 0);
    invalidate_all_document_windows();
}

// A far corner of the current pattern shown at its scale: the 16.16 quotient, truncated toward zero.
int64_t scaled_corner(int32_t extent, int32_t scale) {
    // A zero scale would divide by zero below, so it is taken as 1.0. Otherwise extent 101 at
    // scale 0x20000, which is 2.0, gives 100 / 2 = 50.0, held as 50 << 16. The product needs 64
    // bits.
    if (scale == 0) return int64_t(extent - 1) << 16;
    return (int64_t(extent - 1) * 65536 * 65536) / scale;
}

// X goes first and Y second, as read_point in clone_script_commands.cpp expects, although the
// packed value has the row in its low half. The header length counts the header itself plus these
// 4 bytes.
void put_point_token(uint16_t opcode, uint32_t point) {
    const script_token header{opcode, 0, kScriptTokenHeaderSize + 4};
    const int16_t xy[2] = {clone_point_h(point), clone_point_v(point)};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(xy, 4, script_data_short);
}

// Both globals get the same document, because the marker in clone_source_marker.cpp is drawn only
// while they agree. With no current document the former source stays.
void make_current_document_the_source() {
    canvas* c = current_canvas;
    if (!c) return;
    clone_source = c;
    clone_source_document = c;
}

} // namespace

// Switches the variant to another clone type and brings points, engine, script and controls into
// line with it. A type outside 0..8 becomes 0. A nonzero force treats an unchanged type as new, so
// the offsets are cleared and the engine gets the variant again.
void set_clone_type(int16_t type, int16_t record, int16_t force) {
    if (type < 0 || type > 8) type = 0;
    const bool changed = current_variant.clone_type != uint8_t(type);
    const int16_t count = clone_points_for_type(type);
    // A variant loaded with its own type comes here unchanged; its pair count must still follow it.
    if (force || changed || count != clone_point_count) {
        if (count != clone_point_count) {
            // The new count must be stored before the refresh, which reads it, and the copy must
            // follow the refresh, so that the destinations take over the corners just set.
            clone_point_count = count;
            refresh_clone_source();
            copy_sources_to_destinations();
        }
    }
    current_variant.clone_type = static_cast<uint8_t>(type);
    if (force || changed) {
        clear_offsets();
        hand_variant_to_engine();
        refigure_clone_mapping();
    }
    redraw_element(kElementPatternPreview, false);
    // A record of 0 asks for the token even when the type stays the same; a nonzero one records a
    // change only.
    if (changed || record == 0) record_short_value(kCloneTypeSlot, type);
    set_element_short_value(kElementCloneType, type, false);
    const uint8_t flags = current_variant.clone_flags;
    set_element_short_value(kElementObeySourceSelection, (flags & clone_obey_source_selection) ? 1 : 0,
                            false);
    set_element_short_value(kElementCopySourceSelection, (flags & clone_copy_source_selection) ? 1 : 0,
                            false);
    set_element_short_value(kElement4PointTiling, (flags & clone_4pt_tiling) ? 1 : 0, false);
    enable_element(clone_point_count == 4 &&
                       (get_brush_method() == kClonePointsMethod || current_variant.clone_sample != 0),
                   kElement4PointTiling, true);
    // Mapped clone types draw the source through the clone points, which tracing paper would hide.
    if (type > 1 && tracing_paper_on) {
        tracing_paper_off();
        reload_current_frame();
    }
}

void set_4_point_tiling(uint8_t on) {
    clone_flag(clone_4pt_tiling, on, 81, kElement4PointTiling);
}
void set_copy_source_selection(uint8_t on) {
    clone_flag(clone_copy_source_selection, on, 80, kElementCopySourceSelection);
}
void set_obey_source_selection(uint8_t on) {
    clone_flag(clone_obey_source_selection, on, 79, kElementObeySourceSelection);
}

// Leaves the point counters ready for the next click, whether or not there is a source.
void refresh_clone_source() {
    if (const picture* src = clone_source) {
        const int32_t w = src->width, h = src->height;
        double far_x = w - 1, far_y = h - 1;
        int16_t short_x = int16_t(w - 1), short_y = int16_t(h - 1);
        if (src == current_pattern_picture()) {
            const int32_t scale = g_material_scales.pattern_scale;
            const int64_t X = scaled_corner(w, scale), Y = scaled_corner(h, scale);
            far_x = double(X) / 65536.0 - 1.0;
            far_y = double(Y) / 65536.0 - 1.0;
            // Rounds to the nearest whole pixel before the 1 is taken off: an X of 50.5 gives a
            // short_x of 51 - 1 = 50, while far_x keeps 49.5.
            short_x = int16_t(((X + 0x8000) >> 16) - 1);
            short_y = int16_t(((Y + 0x8000) >> 16) - 1);
        }
        // The four corners run clockwise from the top left and are set whatever the pair count of
        // the type.
        set_source_point(0, 0, 0, 0, 0);
        set_source_point(1, far_x, 0, short_x, 0);
        set_source_point(2, far_x, far_y, short_x, short_y);
        set_source_point(3, 0, far_y, 0, short_y);
        // An index equal to the pair count makes the next added source point wrap to pair 0.
        next_source_point = clone_point_count;
        // Destinations still awaited are settled by the corners; a finished set is left alone.
        if (destination_points_pending != 0) {
            copy_sources_to_destinations();
            destination_points_pending = 0;
        }
    } else {
        // Without a source a whole set of destinations is awaited, and source points start again
        // at pair 0.
        destination_points_pending = clone_point_count;
        next_source_point = 0;
        clear_offsets();
    }
    hand_variant_to_engine();
    refigure_clone_mapping();
    redraw_element(kElementPatternPreview, false);
}

void add_clone_source_point(uint32_t point) {
    if (current_variant.clone_type == 0) set_clone_type(1, 0, 1);
    // Read after set_clone_type, which may refresh the source and so reset next_source_point.
    int16_t i = next_source_point;
    // In type 1 a source point added after pair 0 leaves one destination to be placed. The test
    // must come before the wrap below, which can turn index 1 into 0.
    if (i == 1 && current_variant.clone_type == 1) destination_points_pending = 1;
    if (i >= clone_point_count || i < 0) i = 0;
    // The source's name enters the script ahead of the point token, which the callers record after
    // this returns. The is_canvas test also guards the downcast.
    if (i == 0 && clone_source && clone_source->is_canvas)
        record_pstring_command(kSetCloneSourceOpcode, static_cast<canvas*>(clone_source)->file_name);
    const int16_t v = clone_point_v(point), h = clone_point_h(point);
    set_source_point(i, h, v, h, v);
    next_source_point = int16_t(i + 1);
    hand_variant_to_engine();
    refigure_clone_mapping();
    redraw_element(kElementPatternPreview, false);
}

void add_clone_destination_point(uint32_t point) {
    // Type 0 takes no destination points; the counters and offsets are reset instead.
    if (current_variant.clone_type == 0) {
        clear_offsets();
        destination_points_pending = 0;
        next_source_point = 0;
        return;
    }
    // Pairs are filled in rising order by counting down. With 4 pairs and 3 pending the index is 4
    // - 3 = 1 and 2 stay pending; with none pending k is 4, so pair 0 is filled again and 3 stay
    // pending.
    const int16_t k = destination_points_pending != 0 ? destination_points_pending : clone_point_count;
    const int i = clone_point_count - k;
    // A count the type does not allow names no pair.
    if (i >= 0 && i < 4) {
        const int16_t v = clone_point_v(point), h = clone_point_h(point);
        clone_destination_points[i][0] = h;
        clone_destination_points[i][1] = v;
        clone_destination_x[i] = h;
        clone_destination_y[i] = v;
    }
    destination_points_pending = int16_t(k - 1);
    hand_variant_to_engine();
    refigure_clone_mapping();
    redraw_element(kElementPatternPreview, false);
}

// The early return stands before variant_swap_begin, so a begun swap reaches its variant_swap_end.
// The point is added while the swap is open, since adding it may change the current variant.
void set_clone_source_by_click(const event_record* event) {
    canvas* c = current_canvas;
    if (!event || !c) return;
    VariantSwap* swap = property_bar_variant_swap();
    if (swap) variant_swap_begin(swap);
    saved_port keep;
    if (WindowPtr w = front_document_window()) set_port(w);
    set_cursor_by_id(kCrossCursor, false);
    const Point p = map_window_to_picture_short(c, event->where);
    const uint32_t point = pack_clone_point(p.v, p.h);
    add_clone_source_point(point);
    // The rubber stamp keeps the source it has; with another tool the clicked document becomes the
    // source.
    if (current_tool_kind != tool_kind_rubber_stamp) make_current_document_the_source();
    program_flags |= clone_source_set_flag;
    tracing_paper_off();
    update_document_menus();
    record_clone_src_add(point);
    if (swap) variant_swap_end(swap);
}

void record_clone_src_add(uint32_t point) {
    put_point_token(kCloneSrcAddOpcode, point);
}

void record_clone_dest_add(uint32_t point) {
    put_point_token(kCloneDestAddOpcode, point);
}

// The reals are passed as 8-byte doubles marked script_data_extended, while the token length
// counts kExtendedRealSize for each. read_clone_move reads the fields in this same order.
void record_clone_move(int16_t is_source, int16_t index, double dx, double dy) {
    const script_token header{kCloneMoveOpcode, 0, kScriptTokenHeaderSize + 4 + 2 * kExtendedRealSize};
    const int16_t which[2] = {is_source, index};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(which, 4, script_data_short);
    record_token(&dx, 8, script_data_extended);
    record_token(&dy, 8, script_data_extended);
}

// With reset_type a mapped type is dropped first: type 4 is set to 0, and add_clone_source_point
// then raises 0 to 1. Types 0 and 1 skip the reset. Unlike a click, this makes the current
// document the source whatever the tool.
void play_clone_source_point(int16_t x, int16_t y, bool reset_type) {
    if (reset_type && current_variant.clone_type > 1) set_clone_type(0, 0, 1);
    const uint32_t point = pack_clone_point(y, x);
    add_clone_source_point(point);
    make_current_document_the_source();
    program_flags |= clone_source_set_flag;
    refresh_impasto_display();
    tracing_paper_off();
    update_document_menus();
    record_clone_src_add(point);
}

void play_clone_destination_point(int16_t x, int16_t y) {
    const uint32_t point = pack_clone_point(y, x);
    add_clone_destination_point(point);
    tracing_paper_off();
    update_document_menus();
    record_clone_dest_add(point);
}

bool play_clone_move(int16_t is_source, int16_t index, double dx, double dy) {
    // A refused index leaves the points untouched and records nothing.
    if (index < 0 || index > 3) return false;
    double(*points)[2] = is_source ? clone_source_points : clone_destination_points;
    int16_t* xs = is_source ? clone_source_x : clone_destination_x;
    int16_t* ys = is_source ? clone_source_y : clone_destination_y;
    // The 16-bit form drops the fraction of each move, while the double keeps it: 10 moved by -0.6
    // becomes 9 here and 9.4 in points.
    xs[index] = int16_t(std::trunc(double(xs[index]) + dx));
    ys[index] = int16_t(std::trunc(double(ys[index]) + dy));
    points[index][0] += dx;
    points[index][1] += dy;
    hand_variant_to_engine();
    refigure_clone_mapping();
    redraw_element(kElementPatternPreview, false);
    invalidate_all_document_windows();
    record_clone_move(is_source, index, dx, dy);
    return true;
}
