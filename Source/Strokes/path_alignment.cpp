/*
 * Pulls brush points onto the outline of a shape, keeping its place in path_align between points.
 * The first point chooses a shape and searches all its edges, later points search around the last
 * edge found, and the end point snaps once more before the state is cleared. A recently remembered
 * shape is preferred to one looked up under the point. Points are 16.16 fixed values, while the
 * geometry is worked in pixels as doubles.
 */
#include "Strokes/path_alignment.h"

#include <algorithm>
#include <cmath>

#include "Base/current_document.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Selections/frisket.h"
#include "Shapes/shape_hit_test.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_layer.h"
#include "Strokes/sought_layer.h"

path_align_state path_align{nullptr, 0, nullptr, -1};

namespace {

// A shape stays remembered this long after it was last clicked or used.
constexpr uint32_t kRememberTicks = 300;

Fixed to_fixed(double pixels) {
    return static_cast<Fixed>(std::trunc(pixels * 65536.0 + 0.5));
}

double rounded_distance(double dx, double dy) {
    return to_fixed(std::hypot(dx, dy)) / 65536.0;
}

// The nearest point of the edge a-b to p, every value in pixels. An edge of no length gives its end point.
void nearest_on_edge(double px, double py, double ax, double ay, double bx, double by, double* ox,
                     double* oy) {
    // The edge lies on the line f x + e y + g = 0, and yf is the foot of the perpendicular from p.
    // For a = (0,0), b = (4,4) and p = (4,0), e is -4, f is 4 and g is 0, which gives the point
    // (2,2).
    const double e = ax - bx, f = by - ay;
    if (e * e + f * f == 0.0) {
        *ox = bx;
        *oy = by;
        return;
    }
    const double g = -(e * ay + f * ax);
    double yf = -((g * e + (e * px - py * f) * f) / (e * e + f * f));
    // Limiting y to the edge also limits x, which follows from the line. A level edge has f = 0,
    // so there x is limited by itself.
    yf = std::fmin(std::fmax(yf, std::fmin(ay, by)), std::fmax(ay, by));
    double xf;
    if (f != 0.0)
        xf = (-e * yf - g) / f;
    else
        xf = std::fmin(std::fmax(px, std::fmin(ax, bx)), std::fmax(ax, bx));
    *ox = xf;
    *oy = yf;
}

void choose_shape(const BrushSavePnt& p) {
    path_align.shape_in_use = nullptr;
    const uint32_t now = get_ticks();
    // The unsigned difference stays right when the tick counter wraps.
    if (now - path_align.remembered_ticks > kRememberTicks) path_align.remembered_shape = nullptr;
    // The layer may have left the current canvas since, so this test comes before the hit test
    // follows the pointer.
    if (!canvas_holds_layer(current_canvas, path_align.remembered_shape)) path_align.remembered_shape = nullptr;
    if (path_align.remembered_shape != nullptr &&
        shape_hit_test(as_shape(path_align.remembered_shape), FixedPoint{p.x, p.y}, kShapeHitDistance, false)) {
        path_align.shape_in_use = path_align.remembered_shape;
    } else if (canvas* c = current_canvas) {
        const Point at{static_cast<int16_t>(p.y >> 16), static_cast<int16_t>(p.x >> 16)};
        picture* found = find_layer_of_kind(c, picture_kind_shape, &at);
        path_align.remembered_shape = found;
        path_align.shape_in_use = found;
    }
    path_align.remembered_ticks = now;
    path_align.segment_index = -1;
}

// Pulls p onto the nearest point of the shape in use within the hit distance, searching every segment or,
// once one is known, that segment and its two neighbours.
bool snap_to_shape(BrushSavePnt* p, uint8_t* restart_pending) {
    picture* layer = path_align.shape_in_use;
    if (layer == nullptr) return false;
    const shape_layer* s = as_shape(layer);
    const std::vector<FixedPoint> pts = shape_path_polygon(s);
    if (pts.size() < 2) return false;
    const int n = static_cast<int>(pts.size());
    const bool open = shape_is_open(s);
    // An open path has one edge fewer than points; a closed one also has the edge from the last
    // point to the first.
    const int last = open ? n - 2 : n - 1;
    int from = 0, to = last;
    if (path_align.segment_index >= 0) {
        from = path_align.segment_index - 1;
        to = path_align.segment_index + 1;
        if (open) {
            from = std::max(from, 0);
            to = std::min(to, n - 2);
        }
    }
    const double px = p->x / 65536.0, py = p->y / 65536.0;
    const double limit = kShapeHitDistance / 65536.0;
    double best = limit, bx = 0, by = 0;
    int best_index = -1;
    for (int k = from; k <= to; ++k) {
        // On a closed shape the range can pass either end: with 5 points, -1 becomes 4 and 5
        // becomes 0.
        const int i = ((k % n) + n) % n;
        const FixedPoint& a = pts[static_cast<size_t>(i)];
        const FixedPoint& b = pts[static_cast<size_t>((i + 1) % n)];
        double cx, cy;
        nearest_on_edge(px, py, a.h / 65536.0, a.v / 65536.0, b.h / 65536.0, b.v / 65536.0, &cx, &cy);
        cx = to_fixed(cx) / 65536.0;
        cy = to_fixed(cy) / 65536.0;
        const double d = rounded_distance(px - cx, py - cy);
        // A point exactly at the hit distance is not snapped, and of equally near edges the first
        // one searched wins.
        if (d < best) {
            best = d;
            bx = cx;
            by = cy;
            best_index = i;
        }
    }
    if (best_index < 0) {
        // Forgetting the segment makes the next point search every edge again; p itself stays
        // unchanged.
        path_align.segment_index = -1;
        *restart_pending = 1;
        return false;
    }
    path_align.segment_index = best_index;
    p->x = to_fixed(bx);
    p->y = to_fixed(by);
    return true;
}

} // namespace

void remember_path_shape() {
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    if (!layer || layer->kind != picture_kind_shape) return;
    path_align.remembered_shape = layer;
    path_align.remembered_ticks = get_ticks();
}

// The remembered shape is kept, so the next stroke can still prefer it.
void clear_path_state() {
    path_align.shape_in_use = nullptr;
    path_align.segment_index = -1;
}

bool snap_first_point_to_path(BrushSavePnt* p) {
    choose_shape(*p);
    path_align.segment_index = -1;
    // The flag is dropped, as a first point has no earlier segment to restart from.
    uint8_t restart = 0;
    return snap_to_shape(p, &restart);
}

bool snap_point_to_path(BrushSavePnt* p, uint8_t* restart_pending) {
    // While no shape is in use, each point looks again, so a stroke begun away from a shape can
    // still catch one.
    if (path_align.shape_in_use == nullptr) choose_shape(*p);
    path_align.remembered_ticks = get_ticks();
    return snap_to_shape(p, restart_pending);
}

bool snap_end_point_to_path(BrushSavePnt* p, uint8_t* restart_pending) {
    // Must come before the clearing, which drops the shape and segment it needs.
    const bool snapped = snap_to_shape(p, restart_pending);
    clear_path_state();
    path_align.remembered_ticks = get_ticks();
    return snapped;
}
