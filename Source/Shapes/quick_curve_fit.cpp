#include "Shapes/quick_curve_fit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"

namespace {

// Samples this close in both directions (1/16 pixel) count as one.
constexpr Fixed kSameSampleReach = 0x1000;
// Anchors are cut no closer than this to the anchor before them, in pixels.
constexpr double kLeastSpan = 20.0;
// A span turning more than a right angle in all is split before it is fitted.
constexpr double kMostSpanTurn = 1.5707963267948966;
// The normal error that stands for no candidate; a larger one splits the span.
constexpr double kNoCandidate = 327680.0;
// The closing test's reach in window pixels.
constexpr int32_t kCloseReachPixels = 4;

Fixed to_fixed(double p) {
    return static_cast<Fixed>(std::trunc(p * 65536.0 + 0.5));
}

double cross(double ux, double uy, double vx, double vy) {
    return ux * vy - uy * vx;
}

// Room for one more record after the last anchor and its closing copy.
bool grow_for_one_more(shape_layer* shape) {
    if (shape->point_count >= INT16_MAX - 2) return false;
    const int32_t want = (shape->point_count + 2) * static_cast<int32_t>(sizeof(path_point));
    if (shape->points == nullptr) {
        shape->points = NewHandleClear(want);
        return shape->points != nullptr;
    }
    if (get_handle_size(shape->points) >= want) return true;
    const int32_t had = get_handle_size(shape->points);
    if (!set_handle_size(shape->points, want)) return false;
    std::memset(*shape->points + had, 0, static_cast<size_t>(want - had));
    return true;
}

void set_point(path_point& p, uint32_t flags, double ax, double ay, double c1x, double c1y, double c2x, double c2y) {
    p.flags = flags;
    p.anchor = FixedPoint{to_fixed(ax), to_fixed(ay)};
    p.control1 = FixedPoint{to_fixed(c1x), to_fixed(c1y)};
    p.control2 = FixedPoint{to_fixed(c2x), to_fixed(c2y)};
}

// Steps 2 to 5 of the fit: tangents, their smoothing, the turn measures and theirs, each in single
// precision as the fit was tuned with.
void prepare_samples(fit_sample* r, int16_t n, bool closed) {
    auto prev = [&](int16_t i) -> int16_t { return i > 0 ? int16_t(i - 1) : closed ? int16_t(n - 1) : int16_t(-1); };
    auto next = [&](int16_t i) -> int16_t { return i + 1 < n ? int16_t(i + 1) : closed ? int16_t(0) : int16_t(-1); };
    for (int16_t i = 0; i < n; ++i) {
        r[i].in_tangent[0] = r[i].in_tangent[1] = r[i].out_tangent[0] = r[i].out_tangent[1] = 0;
        r[i].weight = r[i].sine = 0;
    }
    for (int16_t i = 0; i < n; ++i) {
        const int16_t p = prev(i);
        if (p < 0) continue;
        const float dx = float(r[i].x - r[p].x), dy = float(r[i].y - r[p].y);
        const float length = std::sqrt(dx * dx + dy * dy);
        // Coinciding samples give no direction; the tangent stays zero rather than undefined.
        if (length == 0.0f) continue;
        r[i].in_tangent[0] = r[p].out_tangent[0] = dx / length;
        r[i].in_tangent[1] = r[p].out_tangent[1] = dy / length;
    }
    for (int16_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) continue;
        const float tx = float((r[i].in_tangent[0] + r[i].out_tangent[0]) / 2);
        const float ty = float((r[i].in_tangent[1] + r[i].out_tangent[1]) / 2);
        const float length = std::sqrt(tx * tx + ty * ty);
        if (length == 0.0f) continue;
        r[i].in_tangent[0] = r[i].out_tangent[0] = tx / length;
        r[i].in_tangent[1] = r[i].out_tangent[1] = ty / length;
    }
    for (int16_t i = 0; i < n; ++i) {
        const int16_t q = next(i);
        if (q < 0) continue;
        const float ox = float(r[i].out_tangent[0]), oy = float(r[i].out_tangent[1]);
        const float ix = float(r[q].in_tangent[0]), iy = float(r[q].in_tangent[1]);
        r[i].sine = ox * iy - oy * ix;
        float c = ox * ix + oy * iy;
        if (c < 0.0f) {
            r[i].weight = 0;
        } else {
            for (int k = 0; k < 5; ++k)
                c *= c;
            r[i].weight = c;
        }
    }
    // Each smoothed value comes from its neighbours' unsmoothed ones.
    std::unique_ptr<double[]> weights(new (std::nothrow) double[size_t(n) * 2]);
    if (!weights) return;
    double* sines = weights.get() + n;
    for (int16_t i = 0; i < n; ++i) {
        weights[i] = r[i].weight;
        sines[i] = r[i].sine;
    }
    for (int16_t i = closed ? 0 : 2; i < (closed ? n : n - 2); ++i) {
        const int16_t p = prev(i), q = next(i);
        r[i].weight = float((weights[p] + 2 * weights[i] + weights[q]) / 4);
        r[i].sine = float((sines[p] + 2 * sines[i] + sines[q]) / 4);
    }
}

bool is_cut(const fit_sample* r, int16_t n, bool closed, int16_t l) {
    const bool inner = l > 0 && l < n - 1;
    const bool inflection_allowed = closed || (l >= 2 && l < n - 2);
    if (inflection_allowed && (inner || closed)) {
        const int16_t p = l > 0 ? int16_t(l - 1) : int16_t(n - 1), q = l + 1 < n ? int16_t(l + 1) : int16_t(0);
        if (r[l].weight > r[p].weight && r[l].weight > r[q].weight &&
            (r[p].sine * r[l].sine < 0 || r[l].sine * r[q].sine < 0))
            return true;
    }
    if (!inner) return false;
    auto monotone = [](double a, double b, double c) { return (a < b && b < c) || (a > b && b > c); };
    const bool x_mono = monotone(r[l - 1].x, r[l].x, r[l + 1].x);
    const bool y_mono = monotone(r[l - 1].y, r[l].y, r[l + 1].y);
    return x_mono != y_mono;
}

} // namespace

int16_t thin_curve_samples(FixedPoint* points, int32_t* pressures, int16_t n) {
    auto remove = [&](int16_t at) {
        std::memmove(points + at, points + at + 1, size_t(n - at - 1) * sizeof *points);
        std::memmove(pressures + at, pressures + at + 1, size_t(n - at - 1) * sizeof *pressures);
        --n;
    };
    for (int16_t j = 0; j < n - 1;) {
        if (std::abs(int64_t{points[j + 1].h} - points[j].h) <= kSameSampleReach &&
            std::abs(int64_t{points[j + 1].v} - points[j].v) <= kSameSampleReach)
            remove(j);
        else
            ++j;
    }
    for (int16_t j = 0; j < n - 2;) {
        const FixedPoint& p = points[j];
        const FixedPoint& q = points[j + 1];
        const FixedPoint& r = points[j + 2];
        if (fixed_mul(q.h - p.h, r.v - q.v) == fixed_mul(r.h - q.h, q.v - p.v))
            remove(int16_t(j + 1));
        else
            ++j;
    }
    return n;
}

bool fit_curve_segment(shape_layer* shape, const fit_sample* r, int16_t n, int16_t a, int16_t b) {
    const int16_t e = b == 0 ? n : b;
    if (!grow_for_one_more(shape)) return false;
    const fit_sample& A = r[a];
    const fit_sample& B = r[e];
    const double tax = A.out_tangent[0], tay = A.out_tangent[1];
    const double tbx = B.in_tangent[0], tby = B.in_tangent[1];
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    double turn = 0;
    for (int16_t k = a + 1; k < e; ++k)
        turn += std::fabs(r[k].sine);
    bool split = turn > kMostSpanTurn;
    if (!split) {
        double alpha = length / 3, beta = length / 3, best = 1000000.0, err_n = kNoCandidate;
        for (int16_t k = a + 1; k < e; ++k) {
            const double px = r[k].x, py = r[k].y, tkx = r[k].in_tangent[0], tky = r[k].in_tangent[1];
            double alpha_k = 4.0 / 3.0 * cross(A.x - px, A.y - py, tkx, tky);
            const double da = cross(tkx, tky, tax, tay);
            if (da != 0) alpha_k /= da;
            double beta_k = 4.0 / 3.0 * cross(B.x - px, B.y - py, tkx, tky);
            const double db = cross(tbx, tby, tkx, tky);
            if (db != 0) beta_k /= db;
            double mx = dx - (alpha_k * tax + beta_k * tbx) / 2, my = dy - (alpha_k * tay + beta_k * tby) / 2;
            const double m_length = std::sqrt(mx * mx + my * my);
            if (m_length != 0) {
                mx /= m_length;
                my /= m_length;
            }
            const double cx = (A.x + B.x) / 2 + 0.375 * (alpha_k * tax - beta_k * tbx);
            const double cy = (A.y + B.y) / 2 + 0.375 * (alpha_k * tay - beta_k * tby);
            const double ex = px - cx, ey = py - cy;
            const double normal = std::fabs(cross(ex, ey, mx, my)), along = std::fabs(ex * mx + ey * my);
            if (normal + along < best && alpha_k >= 0 && beta_k >= 0) {
                best = normal + along;
                alpha = alpha_k;
                beta = beta_k;
                err_n = normal;
            }
        }
        if (err_n > kNoCandidate) {
            split = true;
        } else {
            const double ux = length != 0 ? dx / length : dx, uy = length != 0 ? dy / length : dy;
            if (alpha * (ux * tax + uy * tay) <= length && beta * (ux * tbx + uy * tby) <= length) {
                path_point& p = shape_points(shape)[shape->point_count];
                set_point(p, path_point_cubic, A.x, A.y, A.x + alpha * tax, A.y + alpha * tay, B.x - beta * tbx,
                          B.y - beta * tby);
                ++shape->point_count;
                return true;
            }
            split = true;
        }
    }
    // Every span with a split has an inner sample, so both halves are shorter.
    const int16_t mid = int16_t((a + e) / 2);
    if (mid <= a || mid >= e) return false;
    return fit_curve_segment(shape, r, n, a, mid) && fit_curve_segment(shape, r, n, mid, b);
}

bool add_curve_end_point(shape_layer* shape, const fit_sample* r, int16_t a) {
    if (!grow_for_one_more(shape)) return false;
    path_point* p = shape_points(shape);
    set_point(p[shape->point_count], 0, r[a].x, r[a].y, r[a].x, r[a].y, r[a].x, r[a].y);
    ++shape->point_count;
    p[shape->point_count] = p[0];
    return true;
}

shape_layer* build_fitted_curve(canvas* c, fit_sample* r, int16_t n, bool closed) {
    if (c == nullptr || n < 2) return nullptr;
    shape_layer* shape = create_shape(c, nullptr, kShapeTypePath, 1, -1);
    if (shape == nullptr) return nullptr;
    shape->point_count = 0;
    prepare_samples(r, n, closed);
    if (closed) r[n] = r[0];
    bool ok = true;
    int16_t first = 0;
    for (int16_t l = 1; l < n && ok; ++l) {
        const double span = std::hypot(r[l].x - r[first].x, r[l].y - r[first].y);
        const bool last = l == n - 1;
        if (span < kLeastSpan && !last) continue;
        if (!last) {
            if (is_cut(r, n, closed, l)) {
                ok = fit_curve_segment(shape, r, n, first, l);
                first = l;
            }
            continue;
        }
        if (closed) {
            ok = fit_curve_segment(shape, r, n, first, 0);
        } else {
            ok = fit_curve_segment(shape, r, n, first, int16_t(n - 1)) && add_curve_end_point(shape, r, int16_t(n - 1));
        }
    }
    // A point that could not be had leaves no half-fitted curve behind; the shape was never linked and
    // holds nothing but its points.
    if (!ok || shape->point_count < 1 || !grow_for_one_more(shape)) {
        free_shape_layer(shape);
        return nullptr;
    }
    path_point* p = shape_points(shape);
    p[shape->point_count] = p[0];
    if (closed) {
        shape->flags &= ~shape_flag_open;
        set_shape_winding(shape, 1);
    } else {
        shape->flags |= shape_flag_open;
    }
    list_insert_after(c->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(shape)));
    compute_shape_bounds(shape);
    return shape;
}

shape_layer* fit_curve_samples(canvas* c, Fixed inverse_zoom, FixedPoint* points, int32_t* pressures, int16_t n) {
    if (c == nullptr || points == nullptr || pressures == nullptr || n < 2) return nullptr;
    n = thin_curve_samples(points, pressures, n);
    if (n < 2) return nullptr;
    std::unique_ptr<fit_sample[]> r(new (std::nothrow) fit_sample[size_t(n) + 1]());
    if (!r) return nullptr;
    for (int16_t i = 0; i < n; ++i) {
        r[i].x = points[i].h / 65536.0;
        r[i].y = points[i].v / 65536.0;
        r[i].pressure = pressures[i] / 65536.0;
    }
    const double reach = double(kCloseReachPixels) * inverse_zoom / 65536.0;
    const bool closed = std::fabs(r[0].x - r[n - 1].x) < reach && std::fabs(r[0].y - r[n - 1].y) < reach;
    if (closed) {
        --n;
        // A sample on the closing point itself would give the closing span no direction.
        while (n > 1 && std::fabs(r[n - 1].x - r[0].x) <= 1.0 / 16 && std::fabs(r[n - 1].y - r[0].y) <= 1.0 / 16)
            --n;
        r[n].x = r[0].x;
        r[n].y = r[0].y;
        r[n].pressure = r[0].pressure;
        if (n < 2) return nullptr;
    }
    return build_fitted_curve(c, r.get(), n, closed);
}
