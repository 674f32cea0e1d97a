/*
 * Walks a flattened path once and either builds the two offset sides of its stroke or counts how
 * those sides cross a ray from a test point. stroke_outline_point keeps the current and the
 * previous segment in the global g, and the cap and join functions turn them into side points.
 * Those points all pass through emit, which gathers or counts them. A closed path gets its first
 * corner last, when the finish replays its second point. An open stroke then becomes one polygon,
 * a closed one an outer ring with a hole.
 */
#include "Selections/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/frisket.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kOutlineArcK = 0.5;
constexpr double kHitTestArcK = 2.0;
constexpr Fixed kLargeFactor = 0xaa0000;

enum side_index { right_side = 0, left_side = 1 };

// The outliner's state for one walk.
struct outliner {
    stroke_pen pen;
    double w = 0;    // half width in pixels
    double step = 0; // radians per arc step
    FixedPoint previous{};
    int32_t points = 0; // points taken in this sub-path
    FixedPoint closing{}; // a closed path's second point, to join its first corner at the end
    // The current and the previous segment: direction (pixels), length, angle and offset (16.16).
    double dx = 0, dy = 0, length = 0, angle = 0;
    Fixed ox = 0, oy = 0;
    double mx = 0, my = 0, length0 = 0, angle0 = 0;
    Fixed ox0 = 0, oy0 = 0;
    std::vector<frisket_point> sides[2];
    // The point-in-stroke walk: each side's edges crossed by the ray from the test point, counted instead
    // of gathered (the right side forwards, the left side backwards, so that the two close one loop).
    bool hit_test = false;
    bool even_odd = false;
    FixedPoint test{};
    int32_t crossings = 0;
    int32_t side_count[2] = {0, 0};
    FixedPoint side_first[2]{}, side_last[2]{};
};
outliner g;

uint8_t cap_of(uint8_t style) {
    return style & 0x0f;
}
bool round_cap() {
    return cap_of(g.pen.style) == 1;
}
bool projecting_cap() {
    return cap_of(g.pen.style) == 2;
}
bool round_join() {
    return g.pen.style >= 0x10 && g.pen.style <= 0x1f;
}
bool bevel_join() {
    return g.pen.style >= 0x20 && g.pen.style <= 0x2f;
}

Fixed to_fixed(double pixels) {
    return Fixed(std::lround(pixels * 65536.0));
}

void count_crossing(FixedPoint p, side_index s) {
    // A side's first point has no edge behind it yet, so it is only remembered, also as the point
    // that later closes a closed path's loop.
    if (g.side_count[s]++ == 0) {
        g.side_first[s] = g.side_last[s] = p;
        return;
    }
    const int32_t c = s == right_side ? edge_crossing_count(g.test, g.side_last[s], p)
                                      : edge_crossing_count(g.test, p, g.side_last[s]);
    // Under even-odd each crossing adds 1 and the finish tests the parity; under winding,
    // crossings of opposite direction cancel out.
    g.crossings += g.even_odd ? std::abs(c) : c;
    g.side_last[s] = p;
}

void emit(Fixed x, Fixed y, side_index s) {
    if (g.hit_test) {
        count_crossing(FixedPoint{x, y}, s);
        return;
    }
    g.sides[s].push_back({x, y});
}

// C + (a, b) on a side.
void emit_at(FixedPoint c, Fixed a, Fixed b, side_index s) {
    emit(c.h + a, c.v + b, s);
}

// A round join or cap on the left side around c, from the previous offset (angle a) to the current one
// (angle b), turning down.
void emit_arc_left(FixedPoint c, double a, double b, Fixed from_x, Fixed from_y, Fixed to_x, Fixed to_y) {
    // The left offset of a direction (ox, oy) is (-oy, ox), a quarter turn further on. Both arc
    // ends use the stored 16.16 offsets rather than cos and sin, so they meet the straight sides
    // exactly.
    emit_at(c, Fixed(-from_y), from_x, left_side);
    // Brings a into b .. b + 2 pi (end excluded), so the sweep a - b is never negative or a full
    // turn. For a = -3 and b = 3, a becomes about 3.283 and the arc turns 0.283.
    while (a < b)
        a += kTwoPi;
    while (a - kTwoPi >= b)
        a -= kTwoPi;
    // At least one step keeps the division below valid for tiny turns. With 25 steps per full
    // turn, a quarter turn gives 6.25, so 6 steps and 5 points between the ends.
    const int32_t count = std::max<int32_t>(1, int32_t(std::lround((a - b) / g.step)));
    const double delta = (a - b) / count;
    double h = a + kPi / 2 - delta;
    for (int32_t i = 1; i < count; ++i, h -= delta)
        emit_at(c, to_fixed(g.w * std::cos(h)), to_fixed(g.w * std::sin(h)), left_side);
    emit_at(c, Fixed(-to_y), to_x, left_side);
}

// The same on the right side, turning up.
void emit_arc_right(FixedPoint c, double a, double b, Fixed from_x, Fixed from_y, Fixed to_x, Fixed to_y) {
    emit_at(c, from_y, Fixed(-from_x), right_side);
    // The mirror of the left arc: a ends up at most b and less than a full turn below it, so the
    // angle only rises.
    while (a > b)
        a -= kTwoPi;
    while (a + kTwoPi <= b)
        a += kTwoPi;
    const int32_t count = std::max<int32_t>(1, int32_t(std::lround((b - a) / g.step)));
    const double delta = (b - a) / count;
    double h = a - kPi / 2 + delta;
    for (int32_t i = 1; i < count; ++i, h += delta)
        emit_at(c, to_fixed(g.w * std::cos(h)), to_fixed(g.w * std::sin(h)), right_side);
    emit_at(c, to_y, Fixed(-to_x), right_side);
}

// The outer side of a corner bevelled: its two offset points.
void bevel_outer(FixedPoint c, bool left) {
    if (left) {
        emit_at(c, Fixed(-g.oy0), g.ox0, left_side);
        emit_at(c, Fixed(-g.oy), g.ox, left_side);
    } else {
        emit_at(c, g.oy0, Fixed(-g.ox0), right_side);
        emit_at(c, g.oy, Fixed(-g.ox), right_side);
    }
}

void join_at(FixedPoint c) {
    // The cross product of the previous and the current direction. It is zero for parallel
    // segments, whose offset lines have no single crossing and for which t would divide by zero.
    const double a = g.dy * g.mx - g.dx * g.my;
    if (a == 0) {
        emit_at(c, Fixed(-g.oy), g.ox, left_side);
        emit_at(c, g.oy, Fixed(-g.ox), right_side);
        return;
    }
    // t is minus the tangent of half the turning angle. The corner point is the previous segment's
    // left offset slid along that segment by t half widths, and the right side's corner is its
    // negative. From direction (10, 0) to (0, -10), a = -100 and t = (0 - 100) / -100 = 1, so the
    // left side is the outer one.
    const double t = ((g.dx * g.mx + g.dy * g.my) - g.length0 * g.length) / a;
    const Fixed gx = Fixed(std::lround(t * g.ox0 - g.oy0));
    const Fixed fy = Fixed(std::lround(g.ox0 + t * g.oy0));
    const bool left_outer = t > 0;
    if (round_join()) {
        if (left_outer) {
            emit_at(c, Fixed(-gx), Fixed(-fy), right_side);
            emit_arc_left(c, g.angle0, g.angle, g.ox0, g.oy0, g.ox, g.oy);
        } else {
            emit_at(c, gx, fy, left_side);
            emit_arc_right(c, g.angle0, g.angle, g.ox0, g.oy0, g.ox, g.oy);
        }
        return;
    }
    bool bevel = bevel_join();
    if (!bevel) {
        // The miter ratio, corner distance over half width, is sqrt(t * t + 1). A right-angle turn
        // has t = 1 or -1 and gives 92682 in 16.16, so a limit below that bevels the corner.
        const double k = std::lround(std::sqrt(t * t + 1) * 65536.0);
        bevel = double(g.pen.miter_limit) < k;
    }
    if (bevel) {
        bevel_outer(c, left_outer);
    } else if (left_outer) {
        emit_at(c, gx, fy, left_side);
    } else {
        emit_at(c, Fixed(-gx), Fixed(-fy), right_side);
    }
    // The inner side takes the crossing of its two offset lines.
    if (left_outer)
        emit_at(c, Fixed(-gx), Fixed(-fy), right_side);
    else
        emit_at(c, gx, fy, left_side);
}

void start_cap(FixedPoint c) {
    // Moves the cap back by half a width along the segment; c is a copy, so the path's own point
    // is unaffected.
    if (projecting_cap()) {
        c.h -= g.ox;
        c.v -= g.oy;
    }
    emit_at(c, g.oy, Fixed(-g.ox), right_side);
    if (round_cap()) {
        emit_arc_left(c, g.angle + kPi, g.angle, Fixed(-g.ox), Fixed(-g.oy), g.ox, g.oy);
    } else {
        // The left side begins on the right side's first point, as it does with a round cap, so
        // the two sides meet at the start. open_result and the hit test both rely on this.
        emit_at(c, g.oy, Fixed(-g.ox), left_side);
        emit_at(c, Fixed(-g.oy), g.ox, left_side);
    }
}

void end_cap(FixedPoint e) {
    if (round_cap()) {
        emit_at(e, g.oy, Fixed(-g.ox), right_side);
        emit_arc_left(e, g.angle, g.angle - kPi, g.ox, g.oy, Fixed(-g.ox), Fixed(-g.oy));
        return;
    }
    if (projecting_cap()) {
        e.h += g.ox;
        e.v += g.oy;
    }
    emit_at(e, g.oy, Fixed(-g.ox), right_side);
    // Both sides end on this same point, which closes the loop at the far end; with a round cap
    // the left side's arc ends on the right side's last point instead.
    emit_at(e, Fixed(-g.oy), g.ox, right_side);
    emit_at(e, Fixed(-g.oy), g.ox, left_side);
}

// A frisket of the polygon (the last point repeating the first), flags and name set.
frisket* polygon_frisket(const std::vector<frisket_point>& p, uint16_t flags) {
    frisket* f = new_frisket();
    if (!f) return nullptr;
    f->points = NewHandle(int32_t(p.size() * sizeof(frisket_point)));
    if (!f->points) {
        free_frisket(f);
        return nullptr;
    }
    std::memcpy(*f->points, p.data(), p.size() * sizeof(frisket_point));
    // The closing repeat is stored but not counted: a square arrives as 5 points and has a count
    // of 4. The list must therefore not be empty.
    f->point_count = int16_t(p.size() - 1);
    f->flags = flags;
    f->opacity = 0xffff;
    return f;
}

void name_outline(frisket* f) {
    if (g.pen.name) copy_pstring(f->name, g.pen.name, 33);
}

frisket* open_result() {
    std::vector<frisket_point>& left = g.sides[left_side];
    const std::vector<frisket_point>& right = g.sides[right_side];
    if (left.empty() || right.empty()) return nullptr;
    // Left side forwards, then right side backwards. The left side's last point equals the right
    // side's last and is dropped to avoid a double; the right side's first equals the left side's
    // first, so the polygon ends by repeating its start as polygon_frisket expects.
    std::vector<frisket_point> polygon(left.begin(), left.end() - 1);
    polygon.insert(polygon.end(), right.rbegin(), right.rend());
    frisket* f = polygon_frisket(polygon, frisket_selected | frisket_winding | frisket_marked);
    if (!f) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    name_outline(f);
    (void)compute_frisket_bounds(f);
    return f;
}

frisket* closed_result() {
    for (std::vector<frisket_point>& s : g.sides) {
        if (s.empty()) return nullptr;
        // Repeats the first point at the end, since here each side is a ring of its own.
        s.push_back(s.front());
    }
    frisket* right = polygon_frisket(g.sides[right_side], 0);
    frisket* left = polygon_frisket(g.sides[left_side], 0);
    if (!right || !left) {
        if (right) free_frisket(right);
        if (left) free_frisket(left);
        show_text_alert("Can't allocate frisket in pe_last");
        return nullptr;
    }
    (void)compute_frisket_bounds(right);
    const frisket_point first_left = g.sides[left_side].front();
    // Which side lies outside depends on the direction in which the path runs, so one point of the
    // left side is tested against the right ring.
    const bool left_inside = frisket_contains_point(first_left.x, first_left.y, right);
    frisket* outer = left_inside ? right : left;
    frisket* hole = left_inside ? left : right;
    hole->flags = frisket_selected | frisket_winding;
    // Inserting after the head's prev appends the hole at the end of the outer frisket's ring of
    // holes.
    list_insert_after(outer->holes.prev, reinterpret_cast<list_node*>(hole));
    set_frisket_winding(outer, 0);
    name_outline(outer);
    outer->flags = frisket_selected | frisket_winding | frisket_marked;
    (void)compute_frisket_bounds(outer);
    return outer;
}

} // namespace

int32_t stroke_arc_steps(double half_width, double k) {
    if (half_width <= 0) return 8;
    // For half width 8, k = 0.5 gives 6.283 / 0.25, so 25 steps, and k = 2 gives 12. The cap of
    // 1000 is applied before the conversion, so a huge width cannot exceed the integer range.
    const double n = kTwoPi / std::sqrt(k / half_width);
    return std::clamp<int32_t>(int32_t(std::min(n, 1000.0)), 8, 100);
}

void begin_stroke_outline(const stroke_pen& pen) {
    g = outliner{};
    // Only the pointer to the name is copied, so the name must stay valid until the outline is
    // finished.
    g.pen = pen;
    g.w = double(pen.width) / 2 / 65536.0;
    g.step = kTwoPi / stroke_arc_steps(g.w, kOutlineArcK);
}

void begin_stroke_hit_test(const stroke_pen& pen, FixedPoint t, bool even_odd) {
    // This must come first, because it resets the whole state, including the fields set below.
    begin_stroke_outline(pen);
    g.hit_test = true;
    g.even_odd = even_odd;
    g.test = t;
    g.step = kTwoPi / stroke_arc_steps(g.w, kHitTestArcK);
}

void start_stroke_outline(FixedPoint first) {
    // The pen, mode, test point and step carry over between sub-paths. The segment fields keep old
    // values, which do no harm because the first segment makes no join.
    g.previous = first;
    g.points = 1;
    g.sides[0].clear();
    g.sides[1].clear();
    g.crossings = 0;
    g.side_count[0] = g.side_count[1] = 0;
}

void stroke_outline_point(FixedPoint next) {
    // A zero-length segment has no direction, and the offsets below would divide by its length.
    if (next.h == g.previous.h && next.v == g.previous.v) return;
    const FixedPoint c = g.previous;
    g.mx = g.dx;
    g.my = g.dy;
    g.length0 = g.length;
    g.angle0 = g.angle;
    g.ox0 = g.ox;
    g.oy0 = g.oy;
    g.dx = double(next.h - c.h) / 65536.0;
    g.dy = double(next.v - c.v) / 65536.0;
    g.length = std::hypot(g.dx, g.dy);
    g.ox = to_fixed(g.dx * g.w / g.length);
    g.oy = to_fixed(g.dy * g.w / g.length);
    g.angle = std::atan2(g.dy, g.dx);
    if (g.points == 1) {
        // The first segment has no corner behind it. An open path starts with a cap; a closed one
        // only notes its second point and emits nothing yet.
        if (g.pen.open)
            start_cap(c);
        else
            g.closing = next;
    } else {
        join_at(c);
    }
    g.previous = next;
    ++g.points;
}

bool finish_stroke_hit_test() {
    if (!g.hit_test || g.points < 2) return false;
    if (g.pen.open) {
        end_cap(g.previous);
    } else {
        // Replays the first segment to join the first corner. This needs the caller to have ended
        // a closed path on its first point, so that the previous point is that corner.
        stroke_outline_point(g.closing);
        // Each side of a closed stroke is a loop of its own.
        for (side_index s : {right_side, left_side})
            if (g.side_count[s] > 0) count_crossing(g.side_first[s], s);
    }
    return g.even_odd ? (g.crossings & 1) != 0 : g.crossings != 0;
}

frisket* finish_stroke_outline() {
    if (g.points < 2) return nullptr;
    if (g.pen.open) {
        end_cap(g.previous);
        return open_result();
    }
    stroke_outline_point(g.closing);
    return closed_result();
}

int32_t edge_crossing_count(FixedPoint t, FixedPoint s1, FixedPoint s2) {
    if (s1.v == s2.v) return 0;
    const bool s2_lower = s2.v > s1.v;
    const FixedPoint a = s2_lower ? s2 : s1; // the end with the greater y
    const FixedPoint b = s2_lower ? s1 : s2;
    if (a.h < t.h && b.h < t.h) return 0;
    if (t.v < b.v || t.v > a.v) return 0;
    const int32_t sign = s2_lower ? 1 : -1;
    // The end with the smaller y does not count and the other does, so a vertex shared by two
    // edges counts once. At y = 10 an edge from 0 to 10 counts and one from 10 to 20 does not.
    if (a.h > t.h && b.h > t.h) return t.v == b.v ? 0 : sign;
    // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart
    // than int32_t holds.
    const int64_t f1 = int64_t(t.h) - a.h, f2 = int64_t(b.v) - a.v, f3 = int64_t(t.v) - a.v,
                  f4 = int64_t(b.h) - a.h;
    // The limit is 170 in 16.16; 170 x 170 = 28900 still fits a 16.16 product. The two branches
    // scale the result differently, but only its sign is used.
    const auto large = [](int64_t v) { return v < -kLargeFactor || v > kLargeFactor; };
    double difference = 0;
    if (large(f1) || large(f2) || large(f3) || large(f4))
        difference = double(f1) * double(f2) - double(f3) * double(f4);
    else
        difference = double(fixed_mul(Fixed(f1), Fixed(f2))) - double(fixed_mul(Fixed(f3), Fixed(f4)));
    // A positive difference puts the point left of the edge, where the ray meets it; a point
    // exactly on a slanted edge gives 0. For a = (4, 10), b = (0, 0) and t = (1, 5) it is 30 - 20
    // = 10, and the edge is at x = 2.
    return difference > 0 && t.v != b.v ? sign : 0;
}
