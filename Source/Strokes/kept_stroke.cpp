/*
 * Collects pen points in one shared list, centres them on their bounds and paints them again
 * through the stroke driver. Points are appended first and normalised afterwards; the bounds and
 * start offsets have no meaning before that. Playback turns a document position into target
 * coordinates, then either paints the list once or hands it to the multi-stroke loop, which
 * repeats the same painter with other offsets and colours. Placement, colour and the replay flag
 * travel through stroke_driver, while update_as_you_go decides where the update is finished.
 */
#include "Strokes/kept_stroke.h"

#include <algorithm>
#include <cmath>

#include "Base/random_generator.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/printable_colors.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/picture.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/daubery.h"
#include "Strokes/fixed_range.h"
#include "Strokes/stroke_driver.h"

kept_stroke_record kept_stroke{};

namespace {

// The two query codes go to engine_callback_a, the vary code to engine_callback_b.
constexpr int32_t kEngineQueryHsl = 1;
constexpr int32_t kEngineQueryVary = 2;
constexpr int32_t kEngineVaryColour = 3;
constexpr Fixed kFullTurn = 0x64880; // one unit above 2 pi in 16.16

bool is_multi_stroke() {
    return current_variant.stroke_type == stroke_multi;
}

bool target_is_document() {
    return stroke_driver.target == static_cast<picture*>(stroke_driver.document);
}

void init_wells_at(const BrushSavePnt& p) {
    const int16_t px = round_fixed_to_pixel(p.x), py = round_fixed_to_pixel(p.y);
    if (use_pixel_well()) pixel_well_init(px, py);
    if (use_pixel_well_depth()) pixel_well_depth_init(px, py);
}

// The clone colour under a replayed multi stroke's placement.
void sample_clone_at(const FixedPoint& p) {
    // The shift rounds down, so 2.75 becomes 2 and -0.25 becomes -1.
    Point at{int16_t(p.v >> 16), int16_t(p.h >> 16)};
    map_clone_short_short(&at);
    if (!target_is_document()) {
        at.h = int16_t(at.h + (stroke_origin_x() >> 16));
        at.v = int16_t(at.v + (stroke_origin_y() >> 16));
    }
    canvas* source = clone_source_document;
    stroke_driver.clone_sample = source->is_canvas
                                     ? get_composite_pixel_averaged(source, at.h, at.v, clone_sampling_radius)
                                     : get_picture_pixel_averaged(source, at.h, at.v, clone_sampling_radius);
    // paint_multi_stroke varies the sample in HSL, so the converted copy is made only for an
    // engine that both varies colour and works in HSL.
    EngineHook query = stroke_driver.engine_callback_a;
    if (query && query(kEngineQueryVary, 0, nullptr) && query(kEngineQueryHsl, 0, nullptr))
        stroke_driver.clone_sample_hsl = rgb_to_hsl(stroke_driver.clone_sample);
}

} // namespace

bool alloc_kept_points() {
    // A repeated call keeps the list and its points; the count is cleared only with a fresh
    // allocation.
    if (kept_stroke.points) return true;
    kept_stroke.points =
        reinterpret_cast<BrushSavePnt*>(alloc_ptr_clear(int32_t(kKeptStrokeCapacity * sizeof(BrushSavePnt))));
    kept_stroke.count = 0;
    return kept_stroke.points != nullptr;
}

void reset_kept_points() {
    kept_stroke.count = 0;
}

void keep_stroke_point(const BrushSavePnt* p) {
    // Points after the 1200th are dropped without a report, so an overlong stroke keeps its
    // beginning.
    if (!kept_stroke.points || kept_stroke.count >= kKeptStrokeCapacity) return;
    kept_stroke.points[kept_stroke.count++] = *p;
}

// With x running from 10 to 30 pixels and the first point at 10, the centre is 20, the bounds
// become -10 to 10 and the start offset 10. An empty list leaves the earlier bounds and offsets in
// place.
void normalise_kept_stroke() {
    const int16_t n = kept_stroke.count;
    if (!kept_stroke.points || n <= 0) return;
    BrushSavePnt* pts = kept_stroke.points;
    int32_t min_x = pts[0].x, max_x = pts[0].x, min_y = pts[0].y, max_y = pts[0].y;
    for (int16_t i = 1; i < n; ++i) {
        min_x = std::min(min_x, pts[i].x);
        max_x = std::max(max_x, pts[i].x);
        min_y = std::min(min_y, pts[i].y);
        max_y = std::max(max_y, pts[i].y);
    }
    // Halved in 64 bits so that far-apart points cannot overflow; truncated toward zero.
    const int32_t cx = int32_t((int64_t(min_x) + max_x) / 2);
    const int32_t cy = int32_t((int64_t(min_y) + max_y) / 2);
    for (int16_t i = 0; i < n; ++i) {
        pts[i].x -= cx;
        pts[i].y -= cy;
    }
    kept_stroke.centre_x = cx;
    kept_stroke.centre_y = cy;
    kept_stroke.min_x = min_x - cx;
    kept_stroke.max_x = max_x - cx;
    kept_stroke.min_y = min_y - cy;
    kept_stroke.max_y = max_y - cy;
    kept_stroke.start_offset_x = -pts[0].x;
    kept_stroke.start_offset_y = -pts[0].y;
}

// In that example the first point moves from -10 to 0 and the bounds to 0 and 20. The start offset
// itself does not change, so a backward call undoes a forward one exactly. The calls must be
// paired, or the list is no longer centred for the next playback.
void translate_kept_by_start(bool forward) {
    const int32_t dx = forward ? kept_stroke.start_offset_x : -kept_stroke.start_offset_x;
    const int32_t dy = forward ? kept_stroke.start_offset_y : -kept_stroke.start_offset_y;
    for (int16_t i = 0; kept_stroke.points && i < kept_stroke.count; ++i) {
        kept_stroke.points[i].x += dx;
        kept_stroke.points[i].y += dy;
    }
    kept_stroke.min_x += dx;
    kept_stroke.max_x += dx;
    kept_stroke.min_y += dy;
    kept_stroke.max_y += dy;
}

void kept_stroke_bounds(Rect* r) {
    // Adding 0x8000 rounds to the nearest pixel before the margin is applied: -10.0 to 10.0 gives
    // -11 to 11.
    r->top = int16_t(((kept_stroke.min_y + 0x8000) >> 16) - 1);
    r->left = int16_t(((kept_stroke.min_x + 0x8000) >> 16) - 1);
    r->bottom = int16_t(((kept_stroke.max_y + 0x8000) >> 16) + 1);
    r->right = int16_t(((kept_stroke.max_x + 0x8000) >> 16) + 1);
}

bool play_kept_stroke_at(FixedPoint* p, bool centred, bool check_abort, int16_t step, int16_t duration) {
    if (!prepare_stroke_target()) {
        report_error(message_no_stroke_target);
        return false;
    }
    // The origin is read only after the target has been prepared; the clone sample and both
    // painters below take p relative to it.
    p->h -= stroke_origin_x();
    p->v -= stroke_origin_y();
    if (is_multi_stroke()) {
        if (current_variant.clone_sample) {
            // Returns before the list is shifted, so the points are still centred.
            if (!clone_source_document) return false;
            sample_clone_at(*p);
        }
        if (!centred) translate_kept_by_start(true);
        paint_multi_stroke(p->h, p->v, check_abort);
        if (!centred) translate_kept_by_start(false);
        // paint_multi_stroke gives no result, so true here says only that it was run.
        return true;
    }
    stroke_update.update_as_you_go = 1;
    if (!centred) translate_kept_by_start(true);
    const bool result = paint_kept_stroke(p->h, p->v, 0, 0, primary_color(), check_abort, step, duration);
    if (!centred) translate_kept_by_start(false);
    return result;
}

// The last point is painted apart from the loop so that the stroke reaches its end whatever the
// step: five points with step 2 paint 0, 1, 3 and 4. A single point is passed as both first and
// last.
bool paint_kept_stroke(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t colour, bool check_abort,
                       int16_t step, int16_t duration) {
    stroke_driver.kept_origin_x = x;
    stroke_driver.kept_origin_y = y;
    stroke_driver.kept_offset_x = dx;
    stroke_driver.kept_offset_y = dy;
    stroke_driver.kept_colour = colour;
    const int16_t count = kept_stroke.count;
    // An empty list has no first or last point to paint.
    if (!kept_stroke.points || count <= 0) return false;
    const bool multi = is_multi_stroke();
    if (!multi && current_variant.clone_sample && !clone_source_document) return false;
    BrushSavePnt* pts = kept_stroke.points;
    hand_variant_to_engine();
    // A multi stroke has already worked its clone sample into colour, so the clone flag is
    // withheld from the well.
    stroke_driver.well = well_init(&pts[0], colour, current_variant.clone_sample && !multi, true);
    init_wells_at(pts[0]);

    // A step below one would never move on.
    const int16_t base_step = step < 1 ? int16_t(1) : step;
    stroke_driver.replaying = 1;
    stroke_first_point(&pts[0]);
    const uint32_t t0 = get_ticks();
    int32_t i = 1, s = base_step;
    bool result = true;
    while (i < count - 1) {
        stroke_next_point(&pts[i], check_abort);
        // A cut ends the replay at once, without the last point or the finish below.
        if (check_abort && stroke_driver.stroke_cut) {
            stroke_driver.replaying = 0;
            return false;
        }
        if (duration > 0) {
            const int32_t e = int32_t(get_ticks() - t0);
            // Whole-number division keeps q at 0 until duration ticks have passed, so the step
            // grows only from then on. With count 100, base step 1, duration 60, i 50 and s 1, 60
            // elapsed ticks give q 1 against f 0.51, and s becomes 1 + (60 - 30) = 31.
            const int32_t q = e / duration;
            const double f = double(i + s) / double(count);
            if (q > f)
                s += int32_t(std::trunc(double(base_step) * (double(e) - std::floor(f * duration))));
            else if (s > base_step)
                s -= 1;
            // Once three steps would exceed the list, the walk stops. From a tenth of the way on,
            // the last point still completes the stroke; before that the result is false and it is
            // left out. With 100 points and s 34, i 10 succeeds and i 9 fails.
            if (3 * s > count) {
                result = !(10 * i < count);
                break;
            }
        }
        i += s;
    }
    if (result) stroke_next_point(&pts[count - 1], check_abort);
    stroke_driver.replaying = 0;
    if (stroke_driver.playback_running && stroke_update.update_as_you_go) {
        Daubery_brush_draw_end();
        stroke_started = 0;
        finish_stroke_update();
    }
    return result;
}

// The undo is begun once before the loop and the update finished once after it, so all sub-strokes
// share both. With njitter at zero or below nothing is painted, yet both still run.
void paint_multi_stroke(int32_t x, int32_t y, bool show_busy) {
    if (show_busy) set_cursor_by_id(cursor_watch, false);
    begin_stroke_undo(1);
    EngineHook query = stroke_driver.engine_callback_a;
    EngineHook vary = stroke_driver.engine_callback_b;
    const bool clone = current_variant.clone_sample != 0;
    const bool hsl = query && query(kEngineQueryHsl, 0, nullptr);
    uint32_t base;
    if (hsl)
        base = clone ? stroke_driver.clone_sample_hsl : rgb_to_hsl(primary_color());
    else
        base = clone ? stroke_driver.clone_sample : primary_color();
    const bool printable_limit = !clone;
    // Jitter in 16.16: 2.5 pixels become 163840.
    const Fixed jitter = Fixed(std::lround(double(current_variant.jitter) * 65536.0));
    // A declined variation keeps the previous sub-stroke's colour; the first starts from the base.
    uint32_t colour = hsl ? hsl_to_rgb(base) : base;
    for (int16_t k = 0; k < current_variant.njitter; ++k) {
        // The random word serves as a 16.16 fraction of a turn: 0x8000 gives about pi.
        const Fixed angle = fixed_mul(Fixed(random_word()), kFullTurn);
        const Fixed radius = fixed_mul(random_mean3_deviation(), jitter);
        if (query && query(kEngineQueryVary, 0, nullptr)) {
            // The hook changes a copy, so each sub-stroke varies from the same base and the
            // changes do not add up.
            uint32_t copy = base;
            if (vary && vary(kEngineVaryColour, 0, &copy)) {
                colour = hsl ? hsl_to_rgb(copy) : copy;
                if (printable_limit) limit_to_printable(&colour);
            }
        } else {
            colour = clone ? stroke_driver.clone_sample : primary_color();
        }
        // The shift brings a 2.30 cosine to 16.16, 0x40000000 to 0x10000, before it scales the
        // radius.
        const Fixed dx = fixed_mul(radius, frac_cos(angle) >> 14);
        const Fixed dy = fixed_mul(radius, frac_sin(angle) >> 14);
        // Cleared so that paint_kept_stroke skips its own finish for each sub-stroke.
        stroke_update.update_as_you_go = 0;
        paint_kept_stroke(x, y, dx, dy, colour, true, 1, 0);
    }
    finish_stroke_update();
    stroke_update.update_as_you_go = 1;
}
