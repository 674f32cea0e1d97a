/*
 * Paints the kept stroke repeatedly at random points of the canvas's op_rect and records how many
 * copies were painted. Script execution and auto_paint_play both go through run_auto_playback,
 * which prepares the brush and picks the target, and then auto_playback_strokes, which opens the
 * undo step, loops and closes it. The two sides share kept_stroke, current_variant and the
 * playback settings. auto_paint_play swaps the first two for the length of a run and must put them
 * back; its playing flag tells the loop to vary each copy.
 */
#include "Strokes/auto_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/random_generator.h"
#include "Base/user_abort.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_apply.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/ui_elements.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_target.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int32_t kAutoPlaybackLength = kScriptTokenHeaderSize + 4;
constexpr int16_t kAutoPlaybackUndo = 72;
constexpr int16_t kParamCount = 97;
constexpr int16_t kPlayButton = 417;
constexpr int16_t kStopButton = 418;

// A varied 16.16 value: v (1 - r) up to v (1 + r), from one random word.
int32_t vary(int32_t v, float r) {
    // The random word, read as a fraction of 65536, picks a place in a span of 2r that starts at 1
    // - r. With v = 65536 (1.0) and r = 0.25, a word of 32768 gives part = 16384, so the result is
    // 16384 + 49152 = 65536; a word of 0 gives 49152, or 0.75.
    const float low = 1.0f - r, span = 2.0f * r;
    const uint16_t w = random_word();
    const auto part = static_cast<Fixed>(std::lround(w * span));
    return fixed_mul(part, v) + static_cast<int32_t>(v * low);
}

BrushSavePnt* saved(const autopaint_playback_settings* s) {
    return static_cast<BrushSavePnt*>(s->stroke_points);
}

// A click waiting in the queue ends an interactive run; the press and what follows it are taken.
bool stop_requested() {
    event_record e{};
    if (!event_available(event_mask(mouse_down_event), &e)) return false;
    // Taking the events out of the queue keeps the stopping click from being handled again as an
    // ordinary click once the run is over.
    flush_events(event_mask(mouse_down_event) | event_mask(mouse_up_event) | event_mask(key_down_event));
    return true;
}

// How far from its centre any point of the kept stroke lies, in pixels.
double kept_reach() {
    double reach = 0;
    for (int16_t i = 0; i < kept_stroke.count; ++i)
        reach =
            std::max(reach, std::hypot(kept_stroke.points[i].x / 65536.0, kept_stroke.points[i].y / 65536.0));
    return reach;
}

void put_auto_playback(script_session* session, int32_t count) {
    const script_token header{opcode_auto_playback, 0, kAutoPlaybackLength};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &count, 4, script_data_fixed);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&count, 4, script_data_fixed);
    }
}

} // namespace

void randomize_kept_stroke(autopaint_playback_settings* s, const BrushSavePnt* saved, BrushSavePnt* working,
                           int16_t count) {
    // The factors are drawn once per call, so a whole copy shares one pressure, length and
    // direction and keeps its shape. Because vary multiplies, a direction of 0 stays 0 however
    // large the randomness. Reading from saved each time keeps the variations of successive copies
    // from piling up.
    const float r = s->randomness / 65536.0f;
    const int32_t pressure = s->pressure_random ? vary(s->pressure, r) : s->pressure;
    const int32_t length = s->length_random ? vary(s->length, r) : s->length;
    const int32_t direction = s->direction_random ? vary(s->direction, r) : s->direction;
    const double P = pressure / 65536.0;
    const float L = static_cast<float>(length / 65536.0), A = static_cast<float>(direction / 65536.0);
    const float c = std::cos(A), sn = std::sin(A);
    for (int16_t i = 0; i < count; ++i) {
        working[i] = saved[i];
        // Pressure is 16.16 and held to 0x10000 (1.0): a saved 0.8 with a factor of 1.5 would be
        // 1.2 and becomes 1.0.
        working[i].pressure =
            static_cast<int32_t>(std::min<double>(std::lround(saved[i].pressure * P), 0x10000));
        const float x = static_cast<float>(saved[i].x), y = static_cast<float>(saved[i].y);
        // Turns the point about the stroke's centre by A radians and scales it by L. With L = 2
        // and A = pi / 2, the point (10, 0) goes to (0, -20).
        working[i].x = static_cast<int32_t>(std::lround(L * (x * c + y * sn)));
        working[i].y = static_cast<int32_t>(std::lround(L * (-x * sn + y * c)));
    }
}

int32_t auto_playback_strokes(canvas* c, picture* target, const Rect& area, Rect* changed, bool counted,
                              int32_t count) {
    if (c == nullptr || target == nullptr || changed == nullptr) return 0;
    // A wet paint method lays its paint into the target's wet paint, made now when it has none.
    if (pen_type_is_wet_paint(current_variant.pen_type) && target->kind == picture_kind_pixel &&
        !ensure_wet_paint(target)) {
        report_error(message_out_of_memory);
        return 0;
    }
    autopaint_playback_settings* s = get_playback_settings();
    set_cursor_by_id(cursor_watch, false);
    // Every pixel a copy can reach: the area grown by the stroke's reach from its centre (at the largest
    // length a varied copy can take) and the dab's size.
    double reach = kept_reach();
    // In an auto-painting run kept_stroke.points is the working list, overwritten for each copy,
    // so the reach comes from the parked points instead. Turning a copy does not change its reach;
    // only length does. A saved reach of 50 at length 1.0 with randomness 0.25 gives 62.5, and
    // with a brush radius of 10 grow becomes ceil(72.5) + 2 = 75.
    if (s->playing) {
        const double most = s->length / 65536.0 * (s->length_random ? 1.0 + s->randomness / 65536.0 : 1.0);
        const double saved_reach = [&] {
            double r = 0;
            for (int16_t i = 0; saved(s) != nullptr && i < kept_stroke.count; ++i)
                r = std::max(r, std::hypot(saved(s)[i].x / 65536.0, saved(s)[i].y / 65536.0));
            return r;
        }();
        reach = saved_reach * most;
    }
    const auto grow =
        static_cast<int16_t>(std::min<double>(std::ceil(reach + current_variant.radius) + 2, 16000));
    *changed = Rect{static_cast<int16_t>(area.top - grow), static_cast<int16_t>(area.left - grow),
                    static_cast<int16_t>(area.bottom + grow), static_cast<int16_t>(area.right + grow)};
    set_user_abort_latched(false);

    bool opened;
    if (target == c) {
        opened = begin_undo_snapshot(c, false, kAutoPlaybackUndo, nullptr);
        if (opened) save_undo_rect(c, changed, false);
    } else {
        // A layer's undo rect is in the layer's own coordinates, so its origin is subtracted: left
        // 100 on a layer with origin_h 30 becomes 70. The copy leaves *changed in canvas
        // coordinates, as the caller needs for invalidating the canvas.
        Rect r = *changed;
        r.top = static_cast<int16_t>(r.top - target->origin_v);
        r.bottom = static_cast<int16_t>(r.bottom - target->origin_v);
        r.left = static_cast<int16_t>(r.left - target->origin_h);
        r.right = static_cast<int16_t>(r.right - target->origin_h);
        opened = begin_layer_undo_snapshot(c, target, false, kAutoPlaybackUndo, nullptr);
        if (opened) opened = save_undo_rect_of(c, target, &r, false);
    }
    if (!opened) {
        set_cursor_by_id(cursor_arrow, false);
        return 0;
    }
    if (undo_record* r = newest_undo_record()) r->tiles_shared = 0;
    // The earlier playback_running value is kept so that it can be put back after the loop.
    // undo_suspended is simply cleared again, and that happens before commit_undo_record closes
    // the step opened above. A new way out of the loop must still reach those lines.
    const uint8_t was_running = stroke_driver.playback_running;
    stroke_driver.playback_running = 1;
    c->undo_suspended = 1;

    const int32_t width = (area.right - area.left) << 16, height = (area.bottom - area.top) << 16;
    // A counted run asked for 0 or fewer strokes still paints one; an uncounted run never looks at
    // total.
    const int32_t total = counted ? std::clamp(count, 1, kMostAutoPlaybackStrokes) : 0;
    int32_t painted = 0;
    for (;;) {
        if (counted && painted >= total) break;
        FixedPoint p;
        // The word scales the 16.16 width as a fraction: with left 50, width 200 and a word of
        // 16384, the point lies at 50 + 50 = 100.
        p.h = (area.left << 16) + fixed_mul(random_word(), width);
        p.v = (area.top << 16) + fixed_mul(random_word(), height);
        int16_t step = 1;
        // Only an uncounted run started by auto_paint_play varies the stroke; any other run
        // replays the points as they are. The new variation overwrites the working list, so it has
        // to be made before the replay below.
        if (!counted && s->playing && saved(s) != nullptr) {
            randomize_kept_stroke(s, saved(s), kept_stroke.points, kept_stroke.count);
            step = 3;
        }
        // A replay that fails (no stroke target) or is cut off by the abort key ends the run, counted too.
        if (!play_kept_stroke_at(&p, true, true, step, 0)) break;
        // Reached only after a successful replay, so a failed one is left out of the count, while
        // a stroke after which the abort or a click is noticed is included.
        ++painted;
        if (check_user_abort()) break;
        if (!counted && stop_requested()) break;
    }

    set_cursor_by_id(cursor_arrow, false);
    c->undo_suspended = 0;
    commit_undo_record();
    stroke_driver.playback_running = was_running;
    return painted;
}

void record_auto_playback(int32_t count) {
    put_auto_playback(nullptr, count);
}

void run_auto_playback(bool counted, int32_t count) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    hand_variant_to_engine();
    set_pen_type();
    picture* target = c;
    if (c->current_layer != nullptr) {
        target = edit_target_picture();
        if (target == nullptr || target->kind == picture_kind_group) return;
        // A target that does not hold plain pixels has to be committed first. The counted run and
        // the interactive one use different calls for this, and when either answers false the run
        // ends with nothing painted or recorded.
        if (target->kind != picture_kind_pixel &&
            !(counted ? commit_layers(target) : confirm_commit_layer(target)))
            return;
    }
    const Rect area = c->op_rect;
    Rect changed{0, 0, 0, 0};
    const int32_t n = auto_playback_strokes(c, target, area, &changed, counted, count);
    // Records the number painted, not the number asked for, so a run ended by a click after 12
    // strokes is recorded as a counted run of 12.
    record_auto_playback(n);
    invalidate_canvas_rect(c, &changed);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

void auto_paint_play(autopaint_playback_settings* s) {
    if (s == nullptr) return;
    set_element_state(kPlayButton, false, true);
    set_element_state(kStopButton, true, true);
    // stroke_number is a menu item counted from 1, while the stroke is asked for by an index from
    // 0.
    if (kept_stroke.count == 0) set_autopaint_stroke(s, static_cast<int16_t>(s->stroke_number - 1));
    if (kept_stroke.points != nullptr && kept_stroke.count > 0) {
        // Parks the original points in the settings and lets kept_stroke point at a local copy for
        // the run. The parked list stays unchanged as the source of each variation. The stroke's
        // count must not exceed kKeptStrokeCapacity, the size of the copy.
        s->stroke_points = kept_stroke.points;
        std::vector<BrushSavePnt> working(static_cast<size_t>(kKeptStrokeCapacity));
        std::copy(kept_stroke.points, kept_stroke.points + kept_stroke.count, working.begin());
        kept_stroke.points = working.data();
        const float radius = current_variant.radius;
        // size is a 16.16 share of the brush's radius, with a floor of 1: size 0.5 on radius 20
        // gives 10, and 0.02 gives 0.4, raised to 1.
        current_variant.radius = std::max(1.0f, s->size / 65536.0f * radius);
        apply_current_variant(false);
        random_state = static_cast<int32_t>(get_ticks());
        s->playing = 1;
        run_auto_playback(false, 0);
        s->playing = 0;
        current_variant.radius = radius;
        apply_current_variant(false);
        // This must happen before working goes out of scope, or kept_stroke would point at freed
        // memory, and before stroke_points is cleared, since saved reads it from there.
        kept_stroke.points = saved(s);
        s->stroke_points = nullptr;
    }
    set_element_state(kPlayButton, true, true);
    set_element_state(kStopButton, false, true);
}

namespace {

bool compile_auto_playback_line(const script_call& call) {
    char** cursor = call.cursor();
    int32_t n = 0;
    if (!parse_long_arg(cursor, nullptr, &n, 1, 0) || !expect_end_of_line(cursor)) return false;
    // The count is stored as parsed; auto_playback_strokes applies the limits when the token runs.
    put_auto_playback(call.session, n);
    return true;
}

bool print_auto_playback_token(const script_call& call) {
    int32_t n = 0;
    if (!read_fixed_value(call, &n)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "auto_playback %ld\n", static_cast<long>(n));
    print_script_line(line);
    return true;
}

bool execute_auto_playback_token(const script_call& call) {
    int32_t n = 0;
    if (!read_fixed_value(call, &n)) return false;
    // run_auto_playback reports no result, so the token succeeds even when no stroke could be
    // painted.
    run_auto_playback(true, n);
    return true;
}

bool describe_auto_playback_token(const script_call& call) {
    if (call.session == nullptr) return false;
    describe_long_pair_param2(kParamCount, session_get_position(call.session), 1, kMostAutoPlaybackStrokes);
    int32_t n = 0;
    return read_fixed_value(call, &n);
}

constexpr script_command kAutoPlayback{
    .number = opcode_auto_playback,
    .flags = opcode_needs_document,
    .names = {"auto_playback"},
    .layout = {token_exactly, kAutoPlaybackLength - kScriptTokenHeaderSize},
    .compile = compile_auto_playback_line,
    .print = print_auto_playback_token,
    .execute = execute_auto_playback_token,
    .describe = describe_auto_playback_token};

} // namespace

bool auto_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kAutoPlayback, mode, session, token, context, alias, auto_playback_command);
}
