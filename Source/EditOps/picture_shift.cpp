#include "EditOps/picture_shift.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Effects/annotations.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_resize_view.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/selection_outline.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "WetMedia/layer_invalidation.h"

namespace {

bool has_entries(const list_node& head) {
    return head.next != nullptr && !list_is_empty(&head);
}

Rect clipped_to(const Rect& r, int16_t height, int16_t width) {
    return Rect{std::max<int16_t>(r.top, 0), std::max<int16_t>(r.left, 0), std::min(r.bottom, height),
                std::min(r.right, width)};
}

} // namespace

void shift_picture_contents(picture* pic, int16_t dh, int16_t dv, bool is_document) {
    if (pic == nullptr) return;
    if (dh != 0 || dv != 0) {
        if (is_document) {
            if (pic->op_rect.top < pic->op_rect.bottom) pic->op_rect = rect_offset(pic->op_rect, dh, dv);
            // The selection mask moved with the image; its bounds and outline go with it.
            if (pic->selection_bounds.top < pic->selection_bounds.bottom)
                pic->selection_bounds = rect_offset(pic->selection_bounds, dh, dv);
            // The layers keep over the same pixels of the canvas.
            for (list_node* n = pic->children.next; n != nullptr && n != &pic->children; n = n->next)
                offset_layer_tree(as_picture(as_layer(n)), dh, dv);
            offset_outline(static_cast<canvas*>(pic), dh, dv);
        } else if (has_entries(pic->friskets) && pic->selection_bounds.top < pic->selection_bounds.bottom) {
            pic->selection_bounds = rect_offset(pic->selection_bounds, dh, dv);
        }
        // Paths and notes lie in the picture's own coordinates, which the new planes moved.
        if (has_entries(pic->friskets))
            for (list_node* n = pic->friskets.next; n != &pic->friskets; n = n->next)
                translate_frisket(reinterpret_cast<frisket*>(n), Fixed(int32_t(dh) * 65536),
                                  Fixed(int32_t(dv) * 65536));
        if (has_entries(pic->annotations)) offset_annotations(pic, dh, dv);
    }
    pic->selection_bounds = clipped_to(pic->selection_bounds, pic->height, pic->width);
    if (!is_document) {
        if (canvas* c = current_canvas) invalidate_canvas_rect(c, &pic->bounds);
        return;
    }
    auto* c = static_cast<canvas*>(pic);
    if (c->op_rect.top < c->op_rect.bottom) c->op_rect = clipped_to(c->op_rect, c->height, c->width);
    // The same pixels stay under the window, which shows the new size at once.
    c->view_centre[0] += int32_t(dh) * 65536;
    c->view_centre[1] += int32_t(dv) * 65536;
    refresh_view_after_resize_exchange(c);
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &whole);
}

namespace {

constexpr int16_t kSuperSoftenOpcode = 127;
constexpr int16_t kShiftDxName = 106, kShiftDyName = 107, kSoftenWrapsName = 105, kSoftenRadiusName = 104;
constexpr int32_t kShiftTokenLength = 12, kSuperSoftenTokenLength = 14;

// Moves the value at position p of a run of n to (p + s) mod n.
void rotate_run(const uint32_t* in, uint32_t* out, int32_t n, int32_t s) {
    s %= n;
    if (s < 0) s += n;
    for (int32_t p = 0; p < n; ++p)
        out[(p + s) % n] = in[p];
}

int32_t reduced_to_half(int32_t d, int32_t size) {
    while (d > size / 2)
        d -= size;
    while (d < -(size / 2))
        d += size;
    return d;
}

} // namespace

bool shift_picture_plane(picture* pic, int16_t plane, int16_t dx16, int16_t dy16) {
    if (pic == nullptr) return true;
    picture_database ref = acquire_database_ref(plane == 4 ? pic->extra_plane : pic->image_plane);
    IPictureDatabase* db = slot_database(ref);
    const int32_t w = pic->width, h = pic->height;
    if (db == nullptr || w <= 0 || h <= 0) {
        release_database_ref(ref);
        return true;
    }
    const int32_t dx = reduced_to_half(dx16, w), dy = reduced_to_half(dy16, h);
    const int32_t brick = pic->brick_shift, kind = pic->wrap_kind;
    std::vector<uint32_t> a, b;
    try {
        a.resize(size_t(std::max(w, h)));
        b.resize(size_t(std::max(w, h)));
    } catch (const std::bad_alloc&) {
        release_database_ref(ref);
        report_error(message_out_of_memory);
        return false;
    }
    const auto column = [&](int32_t x, int32_t s) {
        db->pb_get_column(0, int16_t(x), int16_t(h), a.data());
        rotate_run(a.data(), b.data(), h, s);
        db->pb_put_column(0, int16_t(x), int16_t(h), b.data());
    };
    const auto row = [&](int32_t y, int32_t s) {
        db->pb_get(int16_t(y), 0, int16_t(w), a.data());
        rotate_run(a.data(), b.data(), w, s);
        db->pb_put(int16_t(y), 0, int16_t(w), b.data());
    };
    // Bricks by columns: the columns that wrap sideways also move down or up by the brick shift.
    if (kind == 3)
        for (int32_t x = 0; x < w; ++x) {
            int32_t s = dy;
            if (dx >= 1 && x >= w - dx) {
                s = dy - brick;
                if (s < -h) s += h;
            } else if (dx < 0 && x < -dx) {
                s = dy + brick;
                if (s >= h) s -= h;
            }
            column(x, s);
        }
    // Bricks by rows: the rows that wrap up or down also move sideways by the brick shift.
    if (dx != 0 || kind == 2)
        for (int32_t y = 0; y < h; ++y) {
            int32_t s = dx;
            if (kind == 2 && dy >= 1 && y >= h - dy) {
                s = dx - brick;
                if (s < -w) s += w;
            } else if (kind == 2 && dy < 0 && y < -dy) {
                s = dx + brick;
                if (s >= w) s -= w;
            }
            row(y, s);
        }
    if (kind != 3 && dy != 0)
        for (int32_t x = 0; x < w; ++x)
            column(x, dy);
    release_database_ref(ref);
    return true;
}

bool shift_canvas_planes(canvas* c, int16_t dx, int16_t dy) {
    if (!shift_picture_plane(c, 0, dx, dy)) return false;
    return !database_is_valid(c->extra_plane) || shift_picture_plane(c, 4, dx, dy);
}

void finish_pattern_shift(canvas* c) {
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect_for_layer(c, nullptr, nullptr, false, true);
    invalidate_canvas_rect(c, &whole);
    if (c->friskets.next != nullptr && !list_is_empty(&c->friskets)) free_canvas_friskets(c);
    rebuild_selection_outline(nullptr);
    Rect& b = c->selection_bounds;
    b.top = std::max<int16_t>(b.top, 0);
    b.left = std::max<int16_t>(b.left, 0);
    b.bottom = std::min(b.bottom, c->height);
    b.right = std::min(b.right, c->width);
    reset_selection_drawing_mode_if_none(true);
    c->changed = 1;
    mark_thumbnails_dirty(c, true);
}

void record_shift_pattern(int16_t dx, int16_t dy) {
    const script_token header{uint16_t(kShiftPatternOpcode), 0, kShiftTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&dx, 2, script_data_short);
    record_token(&dy, 2, script_data_short);
}

namespace {

bool compile_shift_pattern(const script_call& call) {
    char** cursor = call.cursor();
    // Read wide, so that a value past the 16-bit range is clamped rather than wrapped.
    int32_t x = 0, y = 0;
    if (!parse_long_arg(cursor, "dx", &x, -32767, 32767) || !parse_long_arg(cursor, "dy", &y, -32767, 32767) ||
        !expect_end_of_line(cursor))
        return false;
    const auto dx = int16_t(x), dy = int16_t(y);
    const script_token header{uint16_t(kShiftPatternOpcode), 0, kShiftTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &dx, 2, script_data_short);
    session_put_bytes(call.session, &dy, 2, script_data_short);
    return true;
}

bool read_shift(const script_call& call, int16_t* dx, int16_t* dy) {
    return call.session != nullptr && session_get_bytes(call.session, dx, 2, script_data_short) == session_read_ok &&
           session_get_bytes(call.session, dy, 2, script_data_short) == session_read_ok;
}

bool print_shift_pattern(const script_call& call) {
    int16_t dx = 0, dy = 0;
    if (!read_shift(call, &dx, &dy)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "shift_pattern dx %d dy %d\n", dx, dy);
    print_script_line(line);
    return true;
}

// Played without a document it fails; the offsets are reduced into the picture first.
bool execute_shift_pattern(const script_call& call) {
    int16_t dx = 0, dy = 0;
    if (!read_shift(call, &dx, &dy)) return false;
    canvas* c = current_canvas;
    if (c == nullptr || c->width <= 0 || c->height <= 0) return false;
    int32_t x = dx % c->width, y = dy % c->height;
    if (x < 0) x += c->width;
    if (y < 0) y += c->height;
    const Rect whole{0, 0, c->height, c->width};
    const undo_record* before = newest_undo_record();
    begin_undo_rect(c, &whole, kShiftPatternOpcode);
    if (newest_undo_record() == nullptr || newest_undo_record() == before) return true;
    if (!shift_canvas_planes(c, int16_t(x), int16_t(y))) {
        perform_undo(true);
        return true;
    }
    commit_undo_record();
    finish_pattern_shift(c);
    record_shift_pattern(int16_t(x), int16_t(y));
    return true;
}

bool describe_shift_pattern(const script_call& call) {
    int16_t v = 0;
    for (int16_t name : {kShiftDxName, kShiftDyName}) {
        describe_short_range_param(name, session_get_position(call.session), 1, 0);
        if (call.session == nullptr || session_get_bytes(call.session, &v, 2, script_data_short) != session_read_ok)
            return false;
    }
    return true;
}

// "super_soften radius r wraps n": the radius within 0..10000, the wraps within 0..255; wraps first.
bool compile_super_soften(const script_call& call) {
    char** cursor = call.cursor();
    double radius = 0;
    int16_t wraps = 0;
    if (!parse_double_arg(cursor, "radius", &radius, 0.0, 10000.0) ||
        !parse_short_arg(cursor, "wraps", &wraps, 0, 255) || !expect_end_of_line(cursor))
        return false;
    const auto value = int32_t(std::trunc(radius * 65536.0 + 0.5));
    const script_token header{uint16_t(kSuperSoftenOpcode), 0, kSuperSoftenTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &wraps, 2, script_data_short);
    session_put_bytes(call.session, &value, 4, script_data_fixed);
    return true;
}

bool read_soften(const script_call& call, int16_t* wraps, int32_t* radius) {
    return call.session != nullptr &&
           session_get_bytes(call.session, wraps, 2, script_data_short) == session_read_ok &&
           session_get_bytes(call.session, radius, 4, script_data_fixed) == session_read_ok;
}

bool print_super_soften(const script_call& call) {
    int16_t wraps = 0;
    int32_t radius = 0;
    if (!read_soften(call, &wraps, &radius)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "super_soften radius %8.3f wraps %d\n", radius / 65536.0, wraps);
    print_script_line(line);
    return true;
}

// Nothing consumes the values: playing reads them and changes nothing.
bool execute_super_soften(const script_call& call) {
    int16_t wraps = 0;
    int32_t radius = 0;
    return read_soften(call, &wraps, &radius);
}

bool describe_super_soften(const script_call& call) {
    describe_short_param(kSoftenWrapsName, session_get_position(call.session));
    int16_t wraps = 0;
    if (call.session == nullptr || session_get_bytes(call.session, &wraps, 2, script_data_short) != session_read_ok)
        return false;
    describe_long_range_param(kSoftenRadiusName, session_get_position(call.session), 0, 127 << 16, 0, 2);
    int32_t radius = 0;
    return session_get_bytes(call.session, &radius, 4, script_data_fixed) == session_read_ok;
}

constexpr script_command kPictureShiftCommands[] = {
    {.number = kSuperSoftenOpcode,
     .flags = 0x2,
     .names = {"super_soften"},
     .layout = {token_exactly, kSuperSoftenTokenLength - kScriptTokenHeaderSize},
     .compile = compile_super_soften,
     .print = print_super_soften,
     .execute = execute_super_soften,
     .describe = describe_super_soften},
    {.number = kShiftPatternOpcode,
     .flags = 0x2,
     .names = {"shift_pattern"},
     .layout = {token_exactly, kShiftTokenLength - kScriptTokenHeaderSize},
     .compile = compile_shift_pattern,
     .print = print_shift_pattern,
     .execute = execute_shift_pattern,
     .describe = describe_shift_pattern},
};

} // namespace

std::span<const script_command_handler> picture_shift_script_handlers() {
    return script_command_handlers<kPictureShiftCommands>::list();
}
