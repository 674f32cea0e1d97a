#include "Strokes/pen_point_tokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/frame_stack_operations.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Selections/selection_services.h"
#include "Strokes/stroke_driver.h"

pen_point_batch pen_points{};

namespace {

// The stroke of the text being compiled: whether a "stroke_start" line opened one, the line it stands on
// and how many points it has taken so far (full batches are already written).
struct compiled_stroke_state {
    bool open;
    int32_t start_line;
    int32_t points;
};
compiled_stroke_state g_compiled_stroke{};

// A stroke left open with points would lose them: the failure names the line where it began.
bool refuse_unended_stroke() {
    if (!g_compiled_stroke.open || g_compiled_stroke.points == 0) return true;
    compile_line_number = g_compiled_stroke.start_line;
    record_compile_failure(kCompileStrokeNotEnded);
    return false;
}

constexpr int32_t kFullPointSize = 32;
constexpr int32_t kPackedHeaderSize = kScriptTokenHeaderSize + 2; // header and count

// Where a batch goes: one session, or every recorder when session is null.
void put(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (session)
        session_put_bytes(session, data, n, type);
    else
        record_token(data, n, type);
}

void put_be16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void put_point(std::vector<uint8_t>& out, const BrushSavePnt& p) {
    const int32_t fields[8] = {p.x, p.y, p.time, p.pressure, p.tilt, p.bearing, p.wheel, p.rotation};
    for (int32_t f : fields)
        put_be32(out, uint32_t(f));
}

// A coordinate needs 32-bit differences when two consecutive points lie too far apart, or when the running
// position that the 16-bit form keeps (it drops the low 8 bits) would need a quotient beyond 16 bits.
bool needs_wide(const BrushSavePnt* pts, int16_t n, int32_t BrushSavePnt::*field) {
    int64_t running = pts[0].*field;
    for (int16_t i = 1; i < n; ++i) {
        const int64_t d = int64_t(pts[i].*field) - int64_t(pts[i - 1].*field);
        if (d < -0x7FFFFE || d > 0x7FFFFE) return true;
        const int64_t q = (int64_t(pts[i].*field) - running) >> 8;
        if (q < INT16_MIN || q > INT16_MAX) return true;
        running += q * 256;
    }
    return false;
}

// Expression fields of a record: 0xFFFF stands for 1.0 and above.
uint16_t expression_word(int32_t v) {
    return v >= 0x10000 ? 0xFFFF : uint16_t(v);
}

int32_t expression_value(uint16_t w) {
    return w == 0xFFFF ? 0x10000 : int32_t(w);
}

// The pressure of a record: one byte, 255 for 1.0 and above.
uint8_t pressure_byte(int32_t v) {
    return v >= 0x10000 ? uint8_t(255) : uint8_t(v >> 8);
}

int32_t pressure_value(uint8_t b) {
    return b == 255 ? 0x10000 : int32_t(b) * 256;
}

void write_batch(script_session* session, const BrushSavePnt* pts, int16_t n) {
    if (n <= 0) return;
    std::vector<uint8_t> body;
    if (n == 1) {
        script_token header{opcode_pnt9, 0, kScriptTokenHeaderSize + kFullPointSize};
        put(session, &header, kScriptTokenHeaderSize, script_data_token);
        put_point(body, pts[0]);
        put(session, body.data(), uint16_t(body.size()), script_data_raw);
        return;
    }
    const bool x_wide = needs_wide(pts, n, &BrushSavePnt::x);
    const bool y_wide = needs_wide(pts, n, &BrushSavePnt::y);
    bool tilt = false, bearing = false, rotation = false, wheel = false;
    for (int16_t i = 1; i < n; ++i) {
        tilt |= pts[i].tilt != pts[0].tilt;
        bearing |= pts[i].bearing != pts[0].bearing;
        rotation |= pts[i].rotation != pts[0].rotation;
        wheel |= pts[i].wheel != pts[0].wheel;
    }
    uint16_t flags = (x_wide ? packed_x_wide : 0) | (y_wide ? packed_y_wide : 0) | (tilt ? packed_tilt : 0) |
                     (bearing ? packed_bearing : 0) | (rotation ? packed_rotation : 0) |
                     (wheel ? packed_wheel : 0);
    int32_t r =
        (x_wide ? 4 : 2) + (y_wide ? 4 : 2) + 2 + 2 * (int(tilt) + int(bearing) + int(rotation) + int(wheel));
    script_token header{opcode_packed_points9, flags, (n - 1) * r + 42};
    put(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_be16(body, uint16_t(n));
    put_point(body, pts[0]);
    int32_t run_x = pts[0].x, run_y = pts[0].y;
    for (int16_t i = 1; i < n; ++i) {
        const BrushSavePnt& p = pts[i];
        const int32_t dx = int32_t(uint32_t(p.x) - uint32_t(run_x));
        if (x_wide) {
            put_be32(body, uint32_t(dx));
            run_x = p.x;
        } else {
            const int32_t q = dx >> 8;
            put_be16(body, uint16_t(q));
            run_x = int32_t(uint32_t(run_x) + uint32_t(q) * 256u);
        }
        const int32_t dy = int32_t(uint32_t(p.y) - uint32_t(run_y));
        if (y_wide) {
            put_be32(body, uint32_t(dy));
            run_y = p.y;
        } else {
            const int32_t q = dy >> 8;
            put_be16(body, uint16_t(q));
            run_y = int32_t(uint32_t(run_y) + uint32_t(q) * 256u);
        }
        int16_t dt = int16_t(uint16_t(uint32_t(p.time) - uint32_t(pts[i - 1].time)));
        if (dt > 255) dt = 255;
        body.push_back(uint8_t(dt));
        body.push_back(pressure_byte(p.pressure));
        if (tilt) put_be16(body, expression_word(p.tilt));
        if (bearing) put_be16(body, expression_word(p.bearing));
        if (rotation) put_be16(body, expression_word(p.rotation));
        if (wheel) put_be16(body, expression_word(p.wheel));
    }
    put(session, body.data(), uint16_t(body.size()), script_data_raw);
}

uint32_t get_be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t get_be16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// A point of 24, 28 or 32 bytes; the missing fields take their stated values.
BrushSavePnt read_point(const uint8_t* p, int32_t size) {
    BrushSavePnt pt{};
    int32_t* fields[8] = {&pt.x,    &pt.y,       &pt.time,  &pt.pressure,
                          &pt.tilt, &pt.bearing, &pt.wheel, &pt.rotation};
    for (int32_t i = 0; i < size / 4; ++i)
        *fields[i] = int32_t(get_be32(p + 4 * i));
    if (size < 28) pt.wheel = 0x10000;
    if (size < 32) pt.rotation = 0;
    return pt;
}

int32_t single_point_size(uint16_t opcode) {
    return opcode == opcode_pnt ? 24 : opcode == opcode_pnt6 ? 28 : kFullPointSize;
}

int32_t packed_point_size(uint16_t opcode) {
    return opcode == opcode_packed_points ? 24 : opcode == opcode_packed_points6 ? 28 : kFullPointSize;
}

int32_t record_size(uint16_t flags) {
    int32_t r = ((flags & packed_x_wide) ? 4 : 2) + ((flags & packed_y_wide) ? 4 : 2) + 2;
    for (uint16_t bit : {packed_tilt, packed_bearing, packed_rotation, packed_wheel})
        if (flags & bit) r += 2;
    return r;
}

// Adds the stroke target's origin: the driver works in target coordinates and removes it again.
void add_target_origin(BrushSavePnt* p) {
    if (stroke_driver.target && stroke_driver.target != reinterpret_cast<picture*>(stroke_driver.document)) {
        p->x = int32_t(uint32_t(p->x) + uint32_t(stroke_origin_x()));
        p->y = int32_t(uint32_t(p->y) + uint32_t(stroke_origin_y()));
    }
}

// Movie frames: after a point, when the frame interval has passed, the frame is kept and the next begins.
void advance_movie_frame(playback_node* node) {
    if (!save_frames_on_playback) return;
    const uint32_t now = get_ticks();
    if (now - node->last_frame_tick < uint32_t(frame_interval_ticks)) return;
    commit_undo_record();
    go_to_next_frame(0);
    begin_stroke_undo(1);
    if (node->map_to_selection) select_whole_canvas(node->document);
    node->last_frame_tick = now;
}

enum class run_action { print, execute, describe };

bool handle_packed_run(run_action action, script_session* session, const script_token* token,
                       playback_node* node) {
    const int32_t s = packed_point_size(token->opcode);
    const int32_t r = record_size(token->extra);
    const int32_t payload = token->length - kScriptTokenHeaderSize;
    // The count is checked against the stated length before any point is used.
    if (payload < 2 + s || payload > 2 + s + (INT16_MAX - 1) * r) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(payload));
    if (session_get_payload(session, token, bytes.data(), payload) != session_read_ok) return false;
    const int16_t count = int16_t(get_be16(bytes.data()));
    if (count < 1 || payload != 2 + s + (count - 1) * r) return false;

    BrushSavePnt pt = read_point(bytes.data() + 2, s);
    if (action == run_action::describe) return true;
    if (action == run_action::print) print_pen_point(&pt);
    if (action == run_action::execute) {
        BrushSavePnt first = pt;
        if (!play_pen_point(node, &first)) return false;
    }
    const uint16_t flags = token->extra;
    const uint8_t* rec = bytes.data() + 2 + s;
    for (int16_t i = 1; i < count; ++i) {
        if (flags & packed_x_wide) {
            pt.x = int32_t(uint32_t(pt.x) + get_be32(rec));
            rec += 4;
        } else {
            pt.x = int32_t(uint32_t(pt.x) + uint32_t(int32_t(int16_t(get_be16(rec)))) * 256u);
            rec += 2;
        }
        if (flags & packed_y_wide) {
            pt.y = int32_t(uint32_t(pt.y) + get_be32(rec));
            rec += 4;
        } else {
            pt.y = int32_t(uint32_t(pt.y) + uint32_t(int32_t(int16_t(get_be16(rec)))) * 256u);
            rec += 2;
        }
        pt.time = int32_t(uint32_t(pt.time) + *rec++);
        pt.pressure = pressure_value(*rec++);
        if (flags & packed_tilt) pt.tilt = expression_value(get_be16(rec)), rec += 2;
        if (flags & packed_bearing) pt.bearing = expression_value(get_be16(rec)), rec += 2;
        if (flags & packed_rotation) pt.rotation = expression_value(get_be16(rec)), rec += 2;
        if (flags & packed_wheel) pt.wheel = expression_value(get_be16(rec)), rec += 2;

        if (action == run_action::print) print_pen_point(&pt);
        // Points outside a stroke the script began belong to none.
        if (action != run_action::execute || !node || !node->stroke_open) continue;
        BrushSavePnt q = pt;
        if (node->map_to_selection) map_playback_point(node, &q);
        add_target_origin(&q);
        if (!node->stroke_skip) stroke_add_point(&q);
        if (i < count - 1) advance_movie_frame(node);
    }
    return true;
}

bool compile_single_point_line(const script_call& call) {
    // A point before any stroke_start would begin the stream with a pen-point token, which reads as the
    // older script format; one after a stroke_end belongs to no stroke.
    if (!g_compiled_stroke.open) {
        record_compile_failure(kCompilePointOutsideStroke);
        return false;
    }
    BrushSavePnt p{};
    if (!parse_pen_point_text(call.cursor(), &p)) return false;
    batch_pen_point_into(call.session, &p);
    ++g_compiled_stroke.points;
    return true;
}

// The point of a token of the size its opcode gives.
bool read_single_point(const script_call& call, BrushSavePnt* p) {
    const int32_t size = single_point_size(uint16_t(call.command.number));
    if (call.token->length != kScriptTokenHeaderSize + size) return false;
    uint8_t bytes[kFullPointSize];
    if (session_get_payload(call.session, call.token, bytes, size) != session_read_ok) return false;
    *p = read_point(bytes, size);
    return true;
}

bool print_single_point_token(const script_call& call) {
    BrushSavePnt p{};
    if (!read_single_point(call, &p)) return false;
    print_pen_point(&p);
    return true;
}

bool execute_single_point_token(const script_call& call) {
    BrushSavePnt p{};
    return read_single_point(call, &p) && play_pen_point(call.node(), &p);
}

bool describe_single_point_token(const script_call& call) {
    BrushSavePnt p{};
    return read_single_point(call, &p);
}

// The packed runs have no line of their own: the compile of pen points writes them.
bool compile_packed_run(const script_call&) {
    return true;
}

bool print_packed_run(const script_call& call) {
    return handle_packed_run(run_action::print, call.session, call.token, nullptr);
}

bool execute_packed_run(const script_call& call) {
    return handle_packed_run(run_action::execute, call.session, call.token, call.node());
}

bool describe_packed_run(const script_call& call) {
    return handle_packed_run(run_action::describe, call.session, call.token, nullptr);
}

constexpr script_command single_point_command(uint16_t opcode, const char* name) {
    return script_command{.number = int16_t(opcode),
                          .flags = 0x102,
                          .names = {name},
                          .unique_names = true,
                          .compile = compile_single_point_line,
                          .print = print_single_point_token,
                          .execute = execute_single_point_token,
                          .describe = describe_single_point_token};
}

constexpr script_command packed_run_command(uint16_t opcode) {
    return script_command{.number = int16_t(opcode),
                          .flags = 0x102,
                          .compile = compile_packed_run,
                          .print = print_packed_run,
                          .execute = execute_packed_run,
                          .describe = describe_packed_run};
}

constexpr script_command kPnt = single_point_command(opcode_pnt, "pnt");
constexpr script_command kPnt6 = single_point_command(opcode_pnt6, "pnt6");
constexpr script_command kPnt9 = single_point_command(opcode_pnt9, "pnt9");
constexpr script_command kPackedPoints = packed_run_command(opcode_packed_points);
constexpr script_command kPackedPoints6 = packed_run_command(opcode_packed_points6);
constexpr script_command kPackedPoints9 = packed_run_command(opcode_packed_points9);

// Reads an optional expression value clamped to 0..1.
bool parse_expression(char** cursor, const char* keyword, int32_t* out) {
    return parse_fixed_arg(cursor, keyword, out, 0.0, 1.0);
}

// What the reader of a run gives back for a value of a later point. A coordinate moves from the run's
// first point in whole 1/256 pixels, rounded down as the 16-bit difference drops its low byte (the 32-bit
// form of a wide run stores such a value exactly too). The time advances 0 to 255 ticks from the point
// before: a longer pause counts 255, and a step back none (the record has no room for either).
int32_t coordinate_as_recorded(int32_t v, int32_t first) {
    const int64_t steps = (int64_t(v) - int64_t(first)) >> 8;
    return int32_t(int64_t(first) + steps * 256);
}

int32_t time_as_recorded(int32_t t, int32_t before) {
    const int64_t step = std::clamp<int64_t>(int64_t(t) - int64_t(before), 0, 255);
    return int32_t(uint32_t(before) + uint32_t(step));
}

// Expression values stay within 0 to 1.0, where the 16-bit form is exact but for 0xFFFF, which reads as
// 1.0. A run's first point is held to them too: later points equal to it stay equal once rounded, so the
// run still leaves out a field that does not change.
int32_t expression_as_recorded(int32_t v) {
    return v < 0 ? 0 : expression_value(expression_word(v));
}

} // namespace

void round_pen_point_as_recorded(BrushSavePnt* p) {
    const int16_t n = pen_points.batch_count;
    const bool starts_batch = n <= 0 || n >= kPenPointBatchSize;
    for (int32_t* v : {&p->tilt, &p->bearing, &p->rotation, &p->wheel})
        *v = expression_as_recorded(*v);
    if (starts_batch) return;
    const BrushSavePnt& first = pen_points.batch[0];
    p->x = coordinate_as_recorded(p->x, first.x);
    p->y = coordinate_as_recorded(p->y, first.y);
    p->time = time_as_recorded(p->time, pen_points.batch[n - 1].time);
    p->pressure = pressure_value(pressure_byte(std::max(p->pressure, 0)));
}

void batch_pen_point(const BrushSavePnt* p) {
    if (pen_points.batch_count < 0 || pen_points.batch_count >= kPenPointBatchSize)
        pen_points.batch_count = 0;
    pen_points.batch[pen_points.batch_count++] = *p;
    if (pen_points.batch_count == kPenPointBatchSize) {
        write_pen_point_batch();
        pen_points.batch_count = 0;
    }
}

void write_pen_point_batch() {
    write_batch(nullptr, pen_points.batch, pen_points.batch_count);
}

void batch_pen_point_into(script_session* session, const BrushSavePnt* p) {
    if (pen_points.batch_count < 0 || pen_points.batch_count >= kPenPointBatchSize)
        pen_points.batch_count = 0;
    pen_points.batch[pen_points.batch_count++] = *p;
    if (pen_points.batch_count == kPenPointBatchSize) {
        write_pen_point_batch_to(session);
        pen_points.batch_count = 0;
    }
}

void write_pen_point_batch_to(script_session* session) {
    if (!session) return;
    write_batch(session, pen_points.batch, pen_points.batch_count);
}

void begin_pen_point_compile() {
    pen_points.batch_count = 0;
    g_compiled_stroke = compiled_stroke_state{};
}

bool open_compiled_stroke() {
    if (!refuse_unended_stroke()) return false;
    pen_points.batch_count = 0;
    g_compiled_stroke = compiled_stroke_state{true, compile_line_number, 0};
    return true;
}

void close_compiled_stroke(script_session* session) {
    if (pen_points.batch_count > 0) write_pen_point_batch_to(session);
    pen_points.batch_count = 0;
    g_compiled_stroke = compiled_stroke_state{};
}

bool end_pen_point_compile() {
    const bool ended = refuse_unended_stroke();
    pen_points.batch_count = 0;
    g_compiled_stroke = compiled_stroke_state{};
    return ended;
}

bool pnt_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kPnt, mode, session, token, context, alias, pnt_command);
}

bool pnt6_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kPnt6, mode, session, token, context, alias, pnt6_command);
}

bool pnt9_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kPnt9, mode, session, token, context, alias, pnt9_command);
}

bool packed_points_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kPackedPoints, mode, session, token, context, alias, packed_points_command);
}

bool packed_points6_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kPackedPoints6, mode, session, token, context, alias, packed_points6_command);
}

bool packed_points9_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kPackedPoints9, mode, session, token, context, alias, packed_points9_command);
}

bool play_pen_point(playback_node* node, BrushSavePnt* p) {
    if (!node || node->stroke_skip || !node->stroke_open) return true;
    if (node->map_to_selection) map_playback_point(node, p);
    add_target_origin(p);
    if (node->stroke_first_pending) {
        if (!test_brush_buffers_allocated()) {
            report_error(message_out_of_memory);
            return false;
        }
        stroke_start_point(p);
        node->stroke_first_pending = 0;
    } else {
        stroke_add_point(p);
    }
    return true;
}

void print_pen_point(const BrushSavePnt* p) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "pnt x %7.2f y %7.2f time %ld prs %4.2f tlt %4.2f brg %4.2f whl %4.2f rot %4.2f\n",
                  p->x / 65536.0, p->y / 65536.0, long(p->time), p->pressure / 65536.0, p->tilt / 65536.0,
                  p->bearing / 65536.0, p->wheel / 65536.0, p->rotation / 65536.0);
    print_script_line(line);
}

bool parse_pen_point_text(char** cursor, BrushSavePnt* p) {
    *p = BrushSavePnt{};
    p->pressure = 0x10000;
    int32_t time = 0;
    if (!parse_fixed_arg(cursor, "x", &p->x, 1.0, 0.0) || !parse_fixed_arg(cursor, "y", &p->y, 1.0, 0.0) ||
        !parse_long_arg(cursor, "time", &time, 1, 0))
        return false;
    p->time = time;
    if (!at_line_end(*cursor)) {
        if (!parse_expression(cursor, "prs", &p->pressure)) return false;
    }
    if (!at_line_end(*cursor)) {
        if (!parse_expression(cursor, "tlt", &p->tilt) || !parse_expression(cursor, "brg", &p->bearing))
            return false;
    }
    if (!at_line_end(*cursor)) {
        if (!parse_expression(cursor, "whl", &p->wheel)) return false;
    }
    if (!at_line_end(*cursor)) {
        if (!parse_expression(cursor, "rot", &p->rotation)) return false;
    }
    return expect_end_of_line(cursor);
}
