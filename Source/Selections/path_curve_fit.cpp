/*
 * Turns a closed polygon into a ring of cubic segments, working in pixels as doubles and writing
 * the result in 16.16. fit_path_curves thins the polygon, loads it into a work array, marks
 * straight edges and calls fit_closed_outline, which finds corners, sets tangents and walks the
 * points once, cutting the outline into runs for fit_curve_run and add_line_segment. The helpers
 * at and wrap read the array through fit_points and fit_n, so both must be set before edges are
 * marked. Children are fitted after the parent's array is freed, since they reuse the same two
 * variables.
 */
#include "Selections/path_curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/current_document.h"
#include "Selections/selection_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/path_outline.h"
#include "WetMedia/layer_invalidation.h"

uint8_t fit_out_of_memory = 0;

namespace {

struct vec2 {
    double x, y;
};

vec2 operator+(vec2 a, vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
vec2 operator-(vec2 a, vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
vec2 operator*(double s, vec2 a) {
    return {s * a.x, s * a.y};
}
double dot(vec2 a, vec2 b) {
    return a.x * b.x + a.y * b.y;
}
double cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}
double length(vec2 a) {
    return std::hypot(a.x, a.y);
}
// A vector of no length stays (0, 0).
vec2 unit(vec2 a) {
    const double l = length(a);
    return l > 0 ? vec2{a.x / l, a.y / l} : vec2{0, 0};
}

// The work record of one polygon point.
struct fit_point {
    double x, y;
    double edge; // length of the edge to the next point, later its straightness weight
    // Sine of the turn from the tangent leaving this point to the one reaching the next, later
    // averaged with its neighbours.
    double turn;
    vec2 in_dir, out_dir;
    uint8_t corner;
    // Belongs to the edge from this point to the next, not to the point.
    uint8_t straight;
};

// Edges longer than this fraction of the path's mean extent stay straight; so do edges whose ends leave
// the polygon's line by the deviations below.
constexpr double kLongEdgeShare = 3.0;
constexpr double kDeviationFloor = 0.1;
constexpr double kStrictDeviation = 2.0;
constexpr double kDeviationStep = 2.5;
// Cosines: 45, 10 and 70 degrees.
constexpr double kCos45 = 0.7071;
constexpr double kCos10 = 0.98481;
constexpr double kCos70 = 0.342;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kMaxNormalError = 1.5;
constexpr double kNoError = 1000000.0;
// Close polygon points: 1/16 pixel in 16.16.
constexpr int64_t kCloseDistance = 0x1000;

// The fitting's state for one plain path.
fit_point* fit_points = nullptr;
int32_t fit_n = 0;

vec2 at(int32_t k) {
    return {fit_points[k].x, fit_points[k].y};
}
// The second addition brings negative indexes round: with 5 points, -1 gives 4. fit_n must not be
// 0.
int32_t wrap(int32_t k) {
    return ((k % fit_n) + fit_n) % fit_n;
}

// Holds a flag of the path for a scope, clearing it at the end only when this scope set it.
class FlagHeld {
  public:
    // Whether the flag was already up is read before it is raised, so an inner scope leaves an
    // outer one's flag standing.
    FlagHeld(frisket* path, uint16_t flag) : path_(path), flag_(flag), set_here_((path->flags & flag) == 0) {
        path_->flags |= flag_;
    }
    ~FlagHeld() {
        if (set_here_) path_->flags &= static_cast<uint16_t>(~flag_);
    }
    FlagHeld(const FlagHeld&) = delete;
    FlagHeld& operator=(const FlagHeld&) = delete;

  private:
    frisket* path_;
    uint16_t flag_;
    bool set_here_;
};

// Polygon points the block really holds, the closing one included.
int32_t stored_points(const frisket* path) {
    if (path->points == nullptr || *path->points == nullptr || path->point_count < 0) return 0;
    const int32_t held = get_handle_size(path->points) / static_cast<int32_t>(sizeof(frisket_point));
    return std::min<int32_t>(path->point_count + 1, held);
}

// Drops points within 1/16 pixel of their successor (the later one stays), then the middle one of every
// three points running on along one line in 16.16 arithmetic; the block shrinks by the points dropped.
void simplify_path_polygon(frisket* path) {
    int32_t count = stored_points(path);
    if (count == 0) return;
    FlagHeld polygon(path, frisket_points_pinned);
    auto* p = reinterpret_cast<frisket_point*>(*path->points);
    auto remove = [&](int32_t i) {
        std::memmove(p + i, p + i + 1, sizeof(frisket_point) * static_cast<size_t>(count - i - 1));
        --count;
    };
    // The index stays put after a removal, so the next pair is tested at the same place and a
    // dense run shrinks to its last point.
    for (int32_t i = 0; i < count - 1;) {
        if (std::abs(int64_t(p[i + 1].x) - p[i].x) <= kCloseDistance &&
            std::abs(int64_t(p[i + 1].y) - p[i].y) <= kCloseDistance)
            remove(i);
        else
            ++i;
    }
    for (int32_t i = 0; i < count - 2;) {
        const Fixed a = fixed_mul(p[i + 1].x - p[i].x, p[i + 2].y - p[i + 1].y);
        const Fixed b = fixed_mul(p[i + 2].x - p[i + 1].x, p[i + 1].y - p[i].y);
        // A middle point where the outline turns back (a spike's tip, a two-point polygon's far end) is
        // on the line too, but dropping it would cut the spike off.
        const double forward = double(p[i + 1].x - p[i].x) * double(p[i + 2].x - p[i + 1].x) +
                               double(p[i + 1].y - p[i].y) * double(p[i + 2].y - p[i + 1].y);
        // For (0,0), (1,1), (3,3) both products are 2 and forward is positive, so the middle goes;
        // for (0,0), (4,0), (1,0) both products are 0 but forward is negative, so the tip stays.
        if (a == b && forward > 0)
            remove(i + 1);
        else
            ++i;
    }
    static_cast<void>(set_handle_size(path->points, count * static_cast<int32_t>(sizeof(frisket_point))));
    path->point_count = static_cast<int16_t>(count - 1);
}

// Makes room for one more segment; false when the block cannot grow.
bool make_segment_room(frisket* path) {
    const int32_t bytes =
        (std::max<int32_t>(path->cpoint_count, 0) + 1) * static_cast<int32_t>(sizeof(path_segment));
    if (path->cpoints == nullptr) {
        path->cpoints = NewHandle(bytes);
        return path->cpoints != nullptr;
    }
    if (get_handle_size(path->cpoints) >= bytes) return true;
    return set_handle_size(path->cpoints, bytes) && get_memory_error() == noErr;
}

// Pixels to 16.16, rounded to nearest.
Fixed to_fixed(double pixels) {
    return static_cast<Fixed>(std::floor(pixels * 65536.0 + 0.5));
}
FixedPoint to_fixed(vec2 p) {
    return {to_fixed(p.x), to_fixed(p.y)};
}

void append_segment(frisket* path, vec2 anchor, vec2 control_out, vec2 control_in) {
    // The address is taken afresh for each segment because growing the block may move it. A
    // segment stores no end point: control_in belongs to the next segment's anchor, or to the
    // first one's at the end of the ring.
    auto* s = reinterpret_cast<path_segment*>(*path->cpoints);
    s[path->cpoint_count] = {path_segment_cubic, to_fixed(anchor), to_fixed(control_out),
                             to_fixed(control_in)};
    ++path->cpoint_count;
}

void add_line_segment(frisket* path, int32_t i) {
    if (!make_segment_room(path)) return;
    // Controls lying on the two ends make the cubic a straight line. For the last edge i + 1 is
    // fit_n, the copy of point 0.
    append_segment(path, at(i), at(i), at(i + 1 <= fit_n ? i + 1 : 0));
}

// Fits s .. e (e = 0 stands for n) with one cubic, or halves the run by point count.
void fit_curve_run(frisket* path, int32_t s, int32_t e) {
    if (!make_segment_room(path)) return;
    const int32_t end = e == 0 ? fit_n : e;
    const vec2 ps = at(s), pe = at(end);
    const vec2 ts = fit_points[s].out_dir, te = fit_points[end].in_dir;
    const vec2 d = pe - ps;
    auto split = [&] {
        // A run of one edge has no inner point, takes controls a third of the chord long and
        // passes both later tests, so the halving ends there at the latest.
        const int32_t m = (s + end) / 2;
        fit_curve_run(path, s, m);
        fit_curve_run(path, m, e);
    };

    // turn holds sines, which come close to the angle in radians for small turns, so the limit is
    // about a quarter circle.
    double turning = 0;
    for (int32_t k = s + 1; k < end; ++k)
        turning += std::fabs(fit_points[k].turn);
    if (turning > kQuarterTurn) return split();

    double best = kNoError, best_normal = 0, a = 0, b = 0;
    bool found = false;
    for (int32_t k = s + 1; k < end; ++k) {
        const vec2 pk = at(k), tk = fit_points[k].in_dir;
        // Each inner point proposes handle lengths that put the cubic's middle on the line through
        // pk along tk. With ps (0,0), pe (4,0), pk (2,1), tk (1,0), ts (0,1) and te (0,-1), both
        // lengths are 4/3 and the middle is (2,1), pk itself. When a tangent is parallel to tk the
        // division is left out.
        double ak = (4.0 / 3.0) * cross(pk - ps, tk);
        double bk = (4.0 / 3.0) * cross(pe - pk, tk);
        const double sa = cross(ts, tk), sb = cross(te, tk);
        if (sa != 0) ak /= sa;
        if (sb != 0) bk /= sb;
        const vec2 m = unit(d - 0.5 * (ak * ts + bk * te));
        const vec2 middle = 0.5 * (ps + pe) + 0.375 * (ak * ts - bk * te);
        const vec2 r = pk - middle;
        const double normal = std::fabs(cross(m, r));
        const double error = std::fabs(dot(m, r)) + normal;
        // Negative lengths would turn a handle back past its anchor.
        if (error < best && ak >= 0 && bk >= 0) {
            best = error;
            best_normal = normal;
            a = ak;
            b = bk;
            found = true;
        }
    }
    const double l = length(d);
    if (!found) {
        a = b = l / 3;
    } else if (best_normal > kMaxNormalError) {
        return split();
    }
    const vec2 dn = l != 0 ? (1.0 / l) * d : d;
    // A handle reaching further along the chord than the chord's own length would overshoot the
    // other end. With a chord of no length dn is (0, 0) and neither test holds.
    if (a * dot(ts, dn) > l || b * dot(te, dn) > l) return split();
    append_segment(path, ps, ps + a * ts, pe - b * te);
}

bool strictly_monotonic(double before, double here, double after) {
    return (before < here && here < after) || (before > here && here > after);
}

void fit_closed_outline(frisket* path, fit_point* points, int32_t n, canvas* c) {
    fit_points = points;
    fit_n = n;
    auto dir_dot = [&](int32_t i) {
        const fit_point& q = points[wrap(i)];
        return dot(q.in_dir, q.out_dir);
    };
    if (n > 0) {
        for (int32_t i = 0; i < n; ++i) {
            const vec2 dir = unit(at(i) - at(wrap(i - 1)));
            points[i].in_dir = dir;
            points[wrap(i - 1)].out_dir = dir;
        }
        for (int32_t i = 0; i < n; ++i)
            if (dir_dot(i) <= 0) points[i].corner = 1;
        for (int32_t i = 0; i < n; ++i) {
            const double ci = dir_dot(i), d = dir_dot(i + 1), e = dir_dot(i - 1);
            fit_point& next = points[wrap(i + 1)];
            // A turn between 45 and 90 degrees is a corner when both neighbours are nearly
            // straight or corners themselves, such as 60 degrees between two turns of 5. Marks
            // made earlier in this pass already count.
            if (ci > 0 && ci < kCos45 && (d > kCos10 || next.corner) &&
                (e > kCos10 || points[wrap(i - 1)].corner))
                points[i].corner = 1;
            if (points[i].straight) {
                if (!points[i].corner && ci < kCos10) points[i].corner = 1;
                if (!next.corner && d < kCos10) next.corner = 1;
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            const double edge = 3 * points[i].edge;
            const double ci = dir_dot(i), cn = dir_dot(i + 1);
            // edge is still a length here. A 2-pixel edge beside one of 6 pixels, turning 80
            // degrees at both ends, is a small step in the outline: it is kept as a line between
            // two corners.
            if ((edge <= points[wrap(i - 1)].edge || edge <= points[wrap(i + 1)].edge) && ci > 0 &&
                ci < kCos70 && cn > 0 && cn < kCos70) {
                points[i].straight = 1;
                points[i].corner = 1;
                points[wrap(i + 1)].corner = 1;
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            if (points[i].corner) continue;
            // Directions (1, 0) and (0.8, 0.6) average to about (0.95, 0.32). The corner tests
            // above need the two directions apart, so this comes after them.
            const vec2 t = unit(0.5 * (points[i].in_dir + points[i].out_dir));
            points[i].in_dir = points[i].out_dir = t;
        }
        for (int32_t i = 0; i < n; ++i) {
            const vec2 out = points[i].out_dir, in = points[wrap(i + 1)].in_dir;
            points[i].turn = cross(out, in);
            const double g = dot(out, in);
            // From here edge is a weight for straightness: 1 without a turn, about 0.61 at 10
            // degrees, near 0 at 45.
            points[i].edge = g >= 0 ? std::pow(g, 32) : 0;
        }
        // Each smoothed value comes from the unsmoothed ones: keep the first point's before overwriting.
        const double first_edge = points[0].edge, first_turn = points[0].turn;
        double before_edge = points[n - 1].edge, before_turn = points[n - 1].turn;
        for (int32_t i = 0; i < n; ++i) {
            const double here_edge = points[i].edge, here_turn = points[i].turn;
            const double after_edge = i + 1 < n ? points[i + 1].edge : first_edge;
            const double after_turn = i + 1 < n ? points[i + 1].turn : first_turn;
            points[i].edge = (before_edge + 2 * here_edge + after_edge) / 4;
            points[i].turn = (before_turn + 2 * here_turn + after_turn) / 4;
            before_edge = here_edge;
            before_turn = here_turn;
        }
    }

    path->flags |= frisket_bezier_closed;
    {
        FlagHeld in_use(path, frisket_segments_in_use);
        free_handle(path->cpoints);
        path->cpoints = nullptr;
        path->cpoint_count = 0;
        // Gives index n the tangents and marks of point 0, which runs ending there read as
        // fit_points[end].in_dir.
        if (n > 0) points[n] = points[0];

        int32_t start = 0;
        // start is where the open run begins. Each step ends it at or before i or lets it grow,
        // and the step at n - 1 also has to close the ring back to point 0.
        for (int32_t i = 1; i <= n - 1; ++i) {
            const bool last = i == n - 1;
            const fit_point &p = points[i], &before = points[i - 1], &after = points[i + 1];
            if (before.straight) {
                if (start != i - 1) fit_curve_run(path, start, i - 1);
                add_line_segment(path, i - 1);
                if (last) {
                    add_line_segment(path, i);
                    break;
                }
                start = i;
            } else if (p.edge > before.edge && p.edge > after.edge &&
                       (p.turn * before.turn < 0 || p.turn * after.turn < 0)) {
                if (!last) {
                    // An inflection: the outline is straightest here and its turn changes sign, so
                    // an S shape is cut into two runs.
                    fit_curve_run(path, start, i);
                    start = i;
                } else if (p.corner || p.straight) {
                    fit_curve_run(path, start, i);
                    add_line_segment(path, i);
                } else {
                    fit_curve_run(path, start, 0);
                }
            } else if (p.corner) {
                fit_curve_run(path, start, i);
                if (last) {
                    add_line_segment(path, i);
                    break;
                }
                start = i;
            } else if (!last && strictly_monotonic(before.x, p.x, after.x) !=
                                    strictly_monotonic(before.y, p.y, after.y)) {
                // An extreme in just one direction, as x 1, 2, 3 with y 4, 5, 4, gets an anchor of
                // its own.
                fit_curve_run(path, start, i);
                start = i;
            } else if (last) {
                if (p.straight) {
                    fit_curve_run(path, start, i);
                    add_line_segment(path, i);
                } else {
                    fit_curve_run(path, start, 0);
                }
            }
        }
    }
    // The caller frees the array next; at and wrap are not to be used until both are set again.
    fit_points = nullptr;
    fit_n = 0;

    path->flags |= frisket_marked | frisket_control_points;
    LongRect b;
    path_control_bounds(path, &b);
    path->bounds[0] = b.left;
    path->bounds[1] = b.top;
    path->bounds[2] = b.right;
    path->bounds[3] = b.bottom;
    if (c != nullptr && c == current_canvas) {
        Rect window_area;
        auto* w = static_cast<layer_window*>(c->window);
        if (w != nullptr && path_window_bounds(path, &window_area, c) == 0 &&
            window_area.left < window_area.right && window_area.top < window_area.bottom) {
            saved_port keep;
            set_port(w);
            invalidate_window_rect(w, &window_area);
            // Rounded outward to whole pixels: a left of 10.25 becomes 10, a right of 20.25
            // becomes 21. The 64-bit sum keeps the rounding from overflowing.
            const Rect area{static_cast<int16_t>(b.top >> 16), static_cast<int16_t>(b.left >> 16),
                            static_cast<int16_t>((int64_t(b.bottom) + 0xffff) >> 16),
                            static_cast<int16_t>((int64_t(b.right) + 0xffff) >> 16)};
            invalidate_canvas_rect_for_layer(c, nullptr, &area, true, true);
        }
    }
    reset_selection_drawing_mode_if_none(true);
}

// Marks the edges that stay straight: long ones, and short ones whose ends leave the polygon's line.
void mark_straight_edges(const frisket* path, fit_point* points, int32_t n, bool strict) {
    // These are the bounds from before the fitting, which overwrites them at its end. Bounds 300
    // by 100 pixels have a mean of 200, so edges over about 66.7 pixels are long.
    const int64_t mean =
        (int64_t(path->bounds[2]) - path->bounds[0] + (int64_t(path->bounds[3]) - path->bounds[1])) / 2;
    const double long_edge = static_cast<double>(mean) / 65536.0 / kLongEdgeShare;
    for (int32_t i = 0; i < n; ++i) {
        fit_point& p = points[i];
        if (p.edge > long_edge) {
            p.straight = 1;
            continue;
        }
        // Distance in pixels of the previous point from this edge's line; dev2 is that of point i
        // from the next edge's line.
        double dev1 = std::fabs(cross(at(i) - at(wrap(i - 1)), at(wrap(i + 1)) - at(i)));
        if (p.edge != 0) dev1 /= p.edge;
        if (dev1 < kDeviationFloor || (strict && dev1 < kStrictDeviation)) continue;
        const double next_edge = points[wrap(i + 1)].edge;
        double dev2 = std::fabs(cross(at(wrap(i + 1)) - at(i), at(wrap(i + 2)) - at(wrap(i + 1))));
        if (next_edge != 0) dev2 /= next_edge;
        if (strict ? dev2 >= kStrictDeviation
                   : dev2 >= kDeviationFloor && std::fabs(dev1 - dev2) >= kDeviationStep)
            p.straight = 1;
    }
}

void fit_children(frisket* path, canvas* c) {
    if (path->holes.next == nullptr) return;
    // The cast needs the list node to be the first member of frisket.
    for (list_node* n = path->holes.next; n != &path->holes; n = n->next)
        fit_path_curves(reinterpret_cast<frisket*>(n), c, false);
}

} // namespace

void fit_path_curves(frisket* path, canvas* c, bool strict) {
    if (path == nullptr) return;
    if (path->group) {
        fit_children(path, c);
        return;
    }
    simplify_path_polygon(path);
    const int32_t stored = stored_points(path);
    const int32_t n = stored > 0 ? stored - 1 : 0;
    const uint64_t bytes = uint64_t(n + 1) * sizeof(fit_point);
    fit_point* points = nullptr;
    // corner and straight are only ever set to 1 later, so the array has to start out zeroed.
    if (RIP_instance().GetTileManager().memory_prep(bytes))
        points = reinterpret_cast<fit_point*>(alloc_ptr_clear(static_cast<int32_t>(bytes)));
    if (points == nullptr) {
        fit_out_of_memory = 1;
        return;
    }
    {
        FlagHeld polygon(path, frisket_points_pinned);
        const auto* p = stored > 0 ? reinterpret_cast<const frisket_point*>(*path->points) : nullptr;
        for (int32_t i = 0; i < stored; ++i) {
            points[i].x = p[i].x / 65536.0;
            points[i].y = p[i].y / 65536.0;
        }
        for (int32_t i = 0; i < n; ++i)
            points[i].edge = std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
    }
    fit_points = points;
    fit_n = n;
    if (n > 0) mark_straight_edges(path, points, n, strict);
    fit_closed_outline(path, points, n, c);
    free_ptr(reinterpret_cast<Ptr>(points));
    fit_children(path, c);
}
