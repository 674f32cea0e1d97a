/*
 * Turns pointer samples into swept strips of paint on the mixer pad. BeginStroke, ContinueStroke
 * and EndStroke own the motion: they follow a spline through control_points, call the tool's
 * FirstPoint, NextPoint and LastPoint, then mark the touched rows and redraw. The tools place a
 * head with HeadAt and pass it to PaintSegment, which sweeps from the head left by the previous
 * call, so direction, last_point and the head ends must be current before a tool runs. Activate
 * fills the bristle profiles and belongs before the first stroke. The two functions at the end
 * read the mouse.
 */
#include "WetMedia/mixer_tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Color/current_colors.h"
#include "Controls/ui_elements.h"
#include "DrawKit/pixmap.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_pickup.h"

namespace {

mixer_vec operator+(mixer_vec a, mixer_vec b) {
    return {a.x + b.x, a.y + b.y};
}
mixer_vec operator-(mixer_vec a, mixer_vec b) {
    return {a.x - b.x, a.y - b.y};
}
mixer_vec operator*(mixer_vec a, float k) {
    return {a.x * k, a.y * k};
}
float tool_length(mixer_vec a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
mixer_vec xy(const mixer_point& p) {
    return {p.x, p.y};
}
mixer_vec midpoint(mixer_vec a, mixer_vec b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}
// The unit vector along d, or keep when d has no length (a stroke that has not moved keeps its direction).
mixer_vec unit_or(mixer_vec d, mixer_vec keep) {
    const float l = tool_length(d);
    return l > 0.0f ? d * (1.0f / l) : keep;
}
int32_t round_even(float v) {
    return int32_t(std::nearbyint(v));
}
bool same_point(const mixer_point& a, const mixer_point& b) {
    return a.x == b.x && a.y == b.y && a.pressure == b.pressure && a.axis1 == b.axis1 && a.axis2 == b.axis2;
}
// Counts right and bottom as inside: {5, 5, 5, 5} is one pixel, and kNoRect is empty.
bool rect_empty(const LongRect& r) {
    return r.right < r.left || r.bottom < r.top;
}
void rect_union(LongRect& into, const LongRect& r) {
    if (rect_empty(r)) return;
    // An empty target is replaced, not widened, or the zeros in kNoRect would stretch the union to
    // the pad's origin.
    if (rect_empty(into)) {
        into = r;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}
constexpr LongRect kNoRect{0, 0, -1, -1};

// The square of side e centred on p (right and bottom outside).
LongRect square_around(mixer_vec p, int32_t e) {
    const int32_t left = round_even(p.x) - (e >> 1), top = round_even(p.y) - (e >> 1);
    return {left, top, left + e, top + e};
}

} // namespace

CColorMixToolBase::CColorMixToolBase() = default;

CColorMixToolBase::~CColorMixToolBase() {
    delete saved_area;
}

uint8_t CColorMixToolBase::ToggleOption() {
    const uint8_t old = option;
    option = option ? 0 : 1;
    return old;
}

// d must have unit length. With brush size 40, p (100, 100) and d (1, 0), end A is (100, 80) and
// end B (100, 120); turning d round exchanges the two ends.
void CColorMixToolBase::HeadAt(mixer_vec p, mixer_vec d, mixer_vec& a, mixer_vec& b) const {
    const float h = brush_size / 2.0f;
    const mixer_vec perp{d.y, -d.x};
    a = p + perp * h;
    b = p - perp * h;
}

int CColorMixToolBase::BristleAt(float v) const {
    // Truncates, then clamps, so a v slightly outside 0..1 still gives a valid index. v = 0.5
    // gives bristle 49, or 50 when reversed.
    const int i = std::clamp(int(v * 99.0f), 0, kMixerBristles - 1);
    return reversed ? kMixerBristles - 1 - i : i;
}

void CColorMixToolBase::MarkDirty(mixer_pad& pad, const LongRect& r) {
    if (!pad.dirty_left || pad.height <= 0 || pad.width <= 0) return;
    const int32_t left = std::clamp(r.left, 0, pad.width - 1), right = std::clamp(r.right, 0, pad.width - 1);
    const int32_t top = std::clamp(r.top, 0, pad.height - 1),
                  bottom = std::clamp(r.bottom, 0, pad.height - 1);
    for (int32_t row = top; row <= bottom; ++row) {
        pad.dirty_left[row] = std::min(pad.dirty_left[row], left);
        pad.dirty_right[row] = std::max(pad.dirty_right[row], right);
    }
    pad.dirty_top = std::min(pad.dirty_top, top);
    pad.dirty_bottom = std::max(pad.dirty_bottom, bottom);
}

// Solves p0 + r t = q0 + s u with cross products; touching ends count as a crossing. For (0,
// 0)-(10, 0) and (5, -5)-(5, 5), den is 100, t and u are 0.5 and the result is (5, 0). Parallel or
// zero-length segments give den 0 and no point.
mixer_vec CColorMixToolBase::IntersectSegments(mixer_vec p0, mixer_vec p1, mixer_vec q0, mixer_vec q1) {
    const mixer_vec r = p1 - p0, s = q1 - q0;
    const float den = r.x * s.y - r.y * s.x;
    if (den == 0.0f) return {kMixerNoPoint, kMixerNoPoint};
    const mixer_vec qp = q0 - p0;
    const float t = (qp.x * s.y - qp.y * s.x) / den;
    const float u = (qp.x * r.y - qp.y * r.x) / den;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return {kMixerNoPoint, kMixerNoPoint};
    return p0 + r * t;
}

void CColorMixToolBase::PaintSegment(mixer_pad& pad, mixer_vec a, mixer_vec b, LongRect& r) {
    const mixer_vec x = IntersectSegments(head_a, head_b, a, b);
    if (x.x != kMixerNoPoint || x.y != kMixerNoPoint) {
        // Which side of the line from the new end B to the old one the crossing lies on; this
        // picks the end that is pinned or exchanged below.
        const bool t = (x.y - b.y) * (head_b.x - b.x) < (x.x - b.x) * (head_b.y - b.y);
        // For unit vectors the sum's length is 2 cos(half the angle), so 1.99 means a bend under
        // about 11.5 degrees. One end then stays on the old head and the other goes only halfway.
        // The pinned end is nudged by 1/10000 of that move so its edge has a direction.
        if (tool_length(direction + previous_direction) >= 1.99f) {
            if (t) {
                b = head_b;
                a = midpoint(a, head_a);
                FillQuad(pad, head_a, head_b, a, head_b + (a - head_a) * (1.0f / 10000.0f));
            } else {
                a = head_a;
                b = midpoint(b, head_b);
                FillQuad(pad, head_a, head_b, head_a + (b - head_b) * (1.0f / 10000.0f), b);
            }
        } else if (t) {
            // On a sharper bend one end is exchanged between the old and new heads, which makes
            // the crossing lines the diagonals of the quadrilateral instead of two of its sides.
            FillQuad(pad, a, head_b, head_a, b);
        } else {
            FillQuad(pad, head_a, b, a, head_b);
        }
    } else {
        FillQuad(pad, head_a, head_b, a, b);
    }
    const float left = std::min({head_a.x, head_b.x, a.x, b.x}),
                right = std::max({head_a.x, head_b.x, a.x, b.x});
    const float top = std::min({head_a.y, head_b.y, a.y, b.y}),
                bottom = std::max({head_a.y, head_b.y, a.y, b.y});
    // Clamps before the cast, because converting a float beyond the int32_t range is undefined.
    auto whole = [](float v) { return int32_t(std::clamp(std::nearbyint(v), -1.0e8f, 1.0e8f)); };
    r = {whole(left - 1.0f), whole(top - 1.0f), whole(right + 1.0f), whole(bottom + 1.0f)};
    // Stores the ends as adjusted above, which may differ from the head the caller asked for; the
    // next sweep has to start where this one really stopped.
    head_a = a;
    head_b = b;
}

// Averages each bristle with its neighbours, weighted by alpha, the neighbours at half weight. It
// reads from a copy so that a bristle already smoothed does not feed into the next. The end
// bristles serve as their own missing neighbour.
void CColorMixToolBase::SmoothBristles() {
    uint32_t before[kMixerBristles];
    std::memcpy(before, bristle_colors, sizeof before);
    for (int i = 0; i < kMixerBristles; ++i) {
        const uint32_t ci = before[i], cl = before[std::max(i - 1, 0)],
                       cr = before[std::min(i + 1, kMixerBristles - 1)];
        // The right weight is at least 1, which keeps w from being zero when the bristles are
        // clear.
        const uint32_t wi = ci >> 24, wl = (cl >> 24) >> 1, wr = std::max<uint32_t>((cr >> 24) >> 1, 1);
        const uint32_t w = wi + wl + wr;
        // Three alphas of 255 give 255 + 127 + 127 = 509 and an alpha of 254; at 254 the value is
        // stable. The result cannot overflow its byte.
        uint32_t out = (w >> 1) << 24;
        for (int shift = 0; shift <= 16; shift += 8)
            out |= ((wi * (ci >> shift & 0xFF) + wl * (cl >> shift & 0xFF) + wr * (cr >> shift & 0xFF)) / w)
                   << shift;
        bristle_colors[i] = out;
    }
}

// The buffer's origin stands for r's top-left corner even when r hangs off the pad, so a restore
// needs the same r as its save. The buffer is reused while it is large enough and is at least 64
// by 64.
int16_t CColorMixToolBase::SaveRestoreArea(mixer_pad& pad, const LongRect& r, bool restore) {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!saved_area || !saved_area->data || saved_area->width < w || saved_area->height < h) {
        delete saved_area;
        saved_area =
            new (std::nothrow) CPixmap(LongRect{0, 0, std::max(w, 64), std::max(h, 64)}, kPixelDepth32);
        if (!saved_area || !saved_area->data) {
            delete saved_area;
            saved_area = nullptr;
            return mixer_no_memory;
        }
    }
    // The buffer is allocated before this test because ContinueStroke takes its existence as the
    // sign that a stroke may go on.
    if (!pad.pixmap) return mixer_ok;
    const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, pad.width), bottom = std::min(r.bottom, pad.height);
    if (right <= left || bottom <= top) return mixer_ok;
    const size_t bytes = size_t(right - left) * 4;
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* on_pad = pad.pixmap->Row(y) + size_t(left) * 4;
        uint8_t* kept = saved_area->Row(y - r.top) + size_t(left - r.left) * 4;
        if (restore)
            std::memcpy(on_pad, kept, bytes);
        else
            std::memcpy(kept, on_pad, bytes);
    }
    return mixer_ok;
}

int16_t CColorMixToolBase::ShowChanged(palette_obj* element, mixer_pad& pad, const LongRect& r) {
    pad.needs_redraw = 1;
    int16_t e = mixer_ok;
    if (element) e = draw_mixer_pad(element, &r);
    clear_mixer_dirty();
    // The dirty rows are cleared even when drawing failed; the error still reaches the caller.
    return e;
}

int16_t CColorMixToolBase::AddControlPoint(mixer_pad&, const mixer_point& p) {
    mixer_vec* cp = control_points;
    // The first point fills all four entries, so the spline has no stray origin to bend towards.
    if (!spline_started) {
        for (int i = 0; i < 4; ++i)
            cp[i] = xy(p);
        spline_started = 1;
    }
    mixer_vec d = xy(p) - xy(last_point);
    if (tool_length(d) > 0.901f) {
        previous_point = last_point;
        previous_direction = direction;
        cp[3] = cp[2];
        cp[2] = cp[1];
        cp[1] = cp[0];
        cp[0] = xy(p);
        // Two steps both shorter than 1.42, about a pixel's diagonal, are merged and the direction
        // is measured across them. On the very first click the entries coincide, so d becomes zero
        // and direction keeps its default instead of pointing away from last_point's initial (400,
        // 400).
        if (tool_length(cp[2] - cp[1]) < 1.42f && tool_length(cp[1] - xy(p)) < 1.42f) {
            cp[1] = midpoint(cp[2], xy(p));
            d = xy(p) - cp[2];
        }
        last_point.x = cp[1].x;
        last_point.y = cp[1].y;
        direction = unit_or(d, direction);
    }
    head_direction = direction;
    return mixer_ok;
}

int16_t CColorMixToolBase::BeginStroke(palette_obj* element, mixer_pad& pad, const mixer_point& p) {
    AddControlPoint(pad, p);
    segment_count = 0;
    max_pressure = 0.0f;
    clear_mixer_dirty();
    // Parked off the pad. The oil tool's FirstPoint sets real ends; the smear tool leaves these,
    // and NextPoint replaces them at the first segment.
    head_a = head_b = {-10000.0f, -10000.0f};
    LongRect r = kNoRect;
    if (int16_t e = FirstPoint(pad, p, r)) return e;
    if (rect_empty(r)) return mixer_ok;
    MarkDirty(pad, r);
    return ShowChanged(element, pad, r);
}

int16_t CColorMixToolBase::ContinueStroke(palette_obj* element, mixer_pad& pad, const mixer_point& p) {
    if (!saved_area || !saved_area->data) return mixer_nothing_to_draw;
    max_pressure = std::max(max_pressure, p.pressure);
    mixer_vec* cp = control_points; // P3, P2, P1, P0
    const int32_t n = int32_t(tool_length(cp[0] - cp[1]) + 0.0001f);
    // Too short to draw: only the newest point moves, halfway to p. With cp[1] at (0, 0) and p at
    // (4, 0) it becomes (2, 0), so the next call finds n = 2 and goes on.
    if (n <= 1) {
        cp[0] = midpoint(cp[1], xy(p));
        return mixer_ok;
    }
    const mixer_vec old_p2 = cp[1];
    cp[3] = cp[2];
    cp[2] = cp[1];
    cp[1] = midpoint(old_p2, xy(p));
    cp[0] = xy(p);
    const mixer_vec P0 = cp[3], P1 = cp[2], P2 = cp[1], P3 = cp[0];
    LongRect changed = kNoRect;
    // Walks a Catmull-Rom curve from P1 towards P2. t stops short of 1 because P2 is the P1 of the
    // next drawn segment.
    for (int32_t i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        const float t2 = t * t, t3 = t2 * t;
        mixer_vec q = (P1 * 2.0f + (P2 - P0) * t + (P0 * 2.0f - P1 * 5.0f + P2 * 4.0f - P3) * t2 +
                       (P1 * 3.0f - P2 * 3.0f - P0 + P3) * t3) *
                      0.5f;
        // Skips points within 2.1 pixels of the last one, as very short steps would give an
        // erratic direction.
        if (tool_length(q - xy(last_point)) <= 2.1f) continue;
        ++segment_count;
        previous_point = last_point;
        previous_direction = direction;
        direction = head_direction = unit_or(q - xy(last_point), direction);
        // Takes pressure and axes from the sample, then the position from the curve.
        last_point = p;
        last_point.x = q.x;
        last_point.y = q.y;
        LongRect r = kNoRect;
        if (int16_t e = NextPoint(pad, last_point, r)) return e;
        if (!rect_empty(r)) {
            MarkDirty(pad, r);
            rect_union(changed, r);
        }
    }
    if (rect_empty(changed)) return mixer_ok;
    return ShowChanged(element, pad, changed);
}

int16_t CColorMixToolBase::EndStroke(palette_obj* element, mixer_pad& pad, const mixer_point& p) {
    if (!same_point(p, last_point)) {
        previous_point = last_point;
        previous_direction = direction;
        direction = unit_or(xy(p) - xy(last_point), direction);
    }
    // Set before LastPoint, which measures travel from previous_point to last_point.
    last_point = p;
    LongRect r = kNoRect;
    int16_t e = LastPoint(pad, p, r);
    if (!e && !rect_empty(r)) {
        MarkDirty(pad, r);
        e = ShowChanged(element, pad, r);
    }
    ++stroke_count;
    return e;
}

CColorMixOilPaint::CColorMixOilPaint() {
    tool_id = 0;
    brush_size = 40.0f;
    clean_brush = 1;
}

int16_t CColorMixOilPaint::Activate() {
    float a = 0.7f;
    // Edge bristles pick up most: 0.7, 0.44, 0.284 and so on, closing 40% of the gap to 0.05 at
    // each step inwards, mirrored on the other half.
    for (int i = 0; i < 50; ++i) {
        pickup_profile[i] = pickup_profile[kMixerBristles - 1 - i] = i <= 30 ? a : 0.05f;
        a = a + (0.05f - a) * 0.4f;
    }
    for (int i = 0; i < 50; ++i) {
        // A Gaussian taper over the outer 12 bristles: about 0.002 at the edge, 0.22 at bristle 6,
        // and 1 from bristle 12 inwards.
        const float x = (1.0f - float(i) / 12.0f) * 3.5f;
        deposit_profile[i] = deposit_profile[kMixerBristles - 1 - i] =
            i < 12 ? std::exp(-x * x / 2.0f) : 1.0f;
    }
    return mixer_ok;
}

int16_t CColorMixOilPaint::FirstPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) {
    if (pickup_colors_valid()) {
        int32_t size = 0;
        uint8_t flag = 0;
        const uint32_t* strip = get_pickup_buffer(&size, &flag);
        std::copy(strip, strip + kMixerBristles, bristle_colors);
        std::fill_n(bristle_amounts, kMixerBristles, kBristleFull);
        reversed = flag ? 1 : 0;
    } else {
        if (stroke_count == 0 || clean_brush) std::fill_n(bristle_colors, kMixerBristles, 0u);
        // Flips the alpha byte, so a colour that carries 0 there becomes fully covering.
        const uint32_t c = edited_color() ^ 0xFF000000u;
        for (uint32_t& b : bristle_colors) {
            const uint32_t alpha = b >> 24;
            if (alpha < 2) {
                b = c;
                continue;
            }
            // Paint left on the bristle keeps up to about 80%. At alpha 254, d is 203, and a
            // channel of 200 over a new 100 becomes 100 + 100 * 203 / 256 = 179. The arithmetic is
            // signed because the difference can be negative.
            const int32_t d = int32_t(alpha * 205 >> 8);
            uint32_t out = c & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int32_t from = int32_t(c >> shift & 0xFF), to = int32_t(b >> shift & 0xFF);
                out |= uint32_t((from + (to - from) * d / 256) & 0xFF) << shift;
            }
            b = out;
        }
        std::fill_n(bristle_amounts, kMixerBristles, kBristleFull);
    }
    std::memcpy(saved_colors, bristle_colors, sizeof saved_colors);
    std::memcpy(saved_amounts, bristle_amounts, sizeof saved_amounts);

    const float h = brush_size / 2.0f;
    const mixer_vec at = xy(p);
    // A tool that never stroked has no motion to continue.
    if (stroke_count > 0 && tool_length(direction + previous_direction) >= 1.4142f &&
        tool_length(at - xy(previous_point)) > h) {
        // The click lies more than half a brush from previous_point and the direction has turned
        // by no more than about 90 degrees, so one sweep joins it to the earlier motion.
        mixer_vec a, b;
        HeadAt(xy(previous_point), head_direction, a, b);
        head_a = a - direction * brush_size;
        head_b = b - direction * brush_size;
        // Counted as a segment, so NextPoint starts at 2 and does not restore a dab that was not
        // laid here.
        ++segment_count;
        segment_state = segment_start;
        HeadAt(at, head_direction, a, b);
        PaintSegment(pad, a, b, r);
        travel += round_even(h * 5000.0f);
        return mixer_ok;
    }
    mixer_vec a, b;
    HeadAt(at, head_direction, a, b);
    head_a = a - direction * (h / 2.0f);
    head_b = b - direction * (h / 2.0f);
    const mixer_vec new_a = a + head_direction * (h / 2.0f), new_b = b + head_direction * (h / 2.0f);
    // 1.42 is just above the square root of two, so the square holds the dab at any angle. Brush
    // size 40 gives 57.8, rounded to 58.
    const int32_t e = round_even(brush_size * 1.42f + 1.0f);
    const LongRect square = square_around(at, e);
    first_point = p;
    // Must precede the painting: NextPoint puts these pixels back once the stroke moves and the
    // provisional dab has to go.
    if (int16_t err = SaveRestoreArea(pad, square, false)) return err;
    segment_state = segment_first_dab;
    LongRect painted = kNoRect;
    PaintSegment(pad, new_a, new_b, painted);
    r = square;
    travel += round_even(h * 5000.0f);
    return mixer_ok;
}

int16_t CColorMixOilPaint::NextPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) {
    segment_state = segment_plain;
    const float h = brush_size / 2.0f;
    const int32_t e = round_even(brush_size * 1.42f + 1.0f);
    const mixer_vec at = xy(p);
    r = kNoRect;
    if (segment_count == 1) {
        segment_state = segment_start;
        if (LaysFirstDab()) {
            const LongRect square = square_around(xy(first_point), e);
            if (int16_t err = SaveRestoreArea(pad, square, true)) return err;
            rect_union(r, square);
        }
        mixer_vec a, b;
        HeadAt(at, head_direction, a, b);
        head_a = a - direction * brush_size;
        head_b = b - direction * brush_size;
        // Makes the sum below have length 2, so a stroke cannot begin with a turn.
        previous_direction = direction;
    }
    if (tool_length(previous_direction + direction) < 1.42f) {
        // Beyond about 90 degrees HeadAt puts end A on the other side of the path; reversing the
        // bristle order keeps each colour on the side it was on.
        reversed = reversed ? 0 : 1;
        segment_state = segment_turn;
        mixer_vec a, b;
        HeadAt(at, head_direction, a, b);
        head_a = a - direction * h;
        head_b = b - direction * h;
        PickUp(pad, a, b);
        SmoothBristles();
        LongRect turn = kNoRect;
        PaintSegment(pad, a, b, turn);
        rect_union(r, turn);
    }
    mixer_vec a, b;
    HeadAt(at, head_direction, a, b);
    // Picks up before painting, while the pad under the new head still shows what was there before
    // this sweep.
    PickUp(pad, a, b);
    SmoothBristles();
    LongRect painted = kNoRect;
    PaintSegment(pad, a, b, painted);
    rect_union(r, painted);
    travel += round_even(p.pressure * 500.0f + tool_length(xy(last_point) - xy(previous_point)) * 500.0f);
    return mixer_ok;
}

int16_t CColorMixOilPaint::LastPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) {
    // A press that never made a segment paints nothing more here, so the oil tool's first dab
    // stays as the mark.
    if (segment_count > 0) {
        segment_state = segment_end;
        const float h = brush_size / 2.0f;
        mixer_vec a, b;
        HeadAt(xy(p), direction, a, b);
        a = a + direction * h;
        b = b + direction * h;
        if (tool_length(direction + previous_direction) < 1.4142f) {
            // After a sharp turn the new head's ends are on opposite sides; swapping the old ones
            // keeps the last sweep from twisting.
            std::swap(head_a, head_b);
            reversed = reversed ? 0 : 1;
        }
        PaintSegment(pad, a, b, r);
        travel += round_even(p.pressure * 100.0f + tool_length(xy(last_point) - xy(previous_point)) * 100.0f);
    }
    // The colours are stored in bristle order, so the reversed flag has to travel with them.
    if (use_pickup_enabled()) store_pickup_colors(bristle_colors, reversed);
    return mixer_ok;
}

CColorMixSmearTool::CColorMixSmearTool() {
    tool_id = 1;
    clean_brush = 1;
    brush_size = 40.0f;
    travel = 0;
}

int16_t CColorMixSmearTool::Activate() {
    // Must run first, since it fills the pickup_profile copied below.
    CColorMixOilPaint::Activate();
    std::copy(pickup_profile, pickup_profile + kMixerBristles, smear_pickup_profile);
    float b = 0.0f;
    for (int i = 0; i < 50; ++i) {
        // The deposit rises from 0 at the edge through 0.2 and 0.36, closing a fifth of the gap to
        // 1 each time, and is exactly 1 from bristle 21 inwards.
        smear_deposit_profile[i] = smear_deposit_profile[kMixerBristles - 1 - i] = i <= 20 ? b : 1.0f;
        b = b + (1.0f - b) * 0.2f;
    }
    return mixer_ok;
}

int16_t CColorMixSmearTool::FirstPoint(mixer_pad& pad, const mixer_point&, LongRect& r) {
    std::fill_n(bristle_colors, kMixerBristles, 0u);
    std::fill_n(bristle_amounts, kMixerBristles, 0);
    std::fill_n(saved_colors, kMixerBristles, 0u);
    std::fill_n(saved_amounts, kMixerBristles, 0);
    r = kNoRect;
    // Nothing restores this small area, as LaysFirstDab is false; the call makes saved_area exist,
    // without which ContinueStroke would refuse to draw.
    return SaveRestoreArea(pad, LongRect{0, 0, 32, 10}, false);
}

namespace {

// The mouse in the element's window, the window made the current port for the reading.
struct element_port {
    saved_port keep;
    explicit element_port(palette_obj* element) {
        if (!element) return;
        if (layer_window* window = element_widget_window(element)) set_port(window);
    }
};

int16_t mouse_sample(Point at, mixer_point* out) {
    out->x = float(at.h);
    out->y = float(at.v);
    out->pressure = out->axis1 = out->axis2 = 0.0f;
    return 1;
}

} // namespace

int16_t read_first_mixer_point(palette_obj* element, mixer_point* out) {
    element_port port(element);
    Point at{};
    get_mouse(&at);
    return mouse_sample(at, out);
}

int16_t read_next_mixer_point(palette_obj* element, mixer_point* out) {
    element_port port(element);
    Point first{};
    get_mouse(&first);
    Point at = first;
    const uint32_t start = get_ticks();
    for (;;) {
        get_mouse(&at);
        // Goes on only while both coordinates differ from the first reading: from (10, 10), a move
        // to (11, 10) ends the wait and (11, 11) does not. The unsigned difference stays right
        // when the tick counter wraps.
        if (at.h == first.h || at.v == first.v || get_ticks() - start >= 2) break;
    }
    return mouse_sample(at, out);
}
