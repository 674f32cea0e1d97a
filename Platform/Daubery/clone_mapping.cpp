// Clone mapping: the transform of each clone type from its point pairs, the engine's current mapping,
// the clone location variability of a stroke and the clone source reads built on them.
#include "Platform/Daubery/clone_mapping.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/stroke_path.h"
#include "Platform/Daubery/stroke_random.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// The one threshold for every near-zero test below, whatever the unit: squared pair lengths, cross
// products, determinants and the projective divisor.
constexpr double kTiny = 1e-9;

// Replaced as a whole by refigure_clone_mapping and read by every position lookup below. Until the
// first refigure it is the identity.
CloneMapping g_mapping;

// The offset is in source pixels and is added after the mapping. While drawn is false, the next
// update draws without looking at the interval.
struct CloneJitter {
    bool drawn = false;
    int32_t last_tick = 0;
    double dx = 0, dy = 0;
} g_jitter;

// Twice the signed area of the triangle the two vectors span: zero when they are parallel, and its
// sign tells which way the second turns from the first.
double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// A pure shift that takes d to s. With s = (100, 50) and d = (30, 20) the shift is (70, 30).
void set_offset(CloneMapping& m, const double s[2], const double d[2]) {
    double a[6] = {1, 0, s[0] - d[0], 0, 1, s[1] - d[1]};
    for (int i = 0; i < 6; ++i)
        m.a[i] = a[i];
}

// The linear part L about the first pair: source = S0 + L (p - D0).
void set_linear(CloneMapping& m, const double s[2], const double d[2], double l00, double l01, double l10,
                double l11) {
    // The translation is solved from the pair itself, so d lands on s whatever the linear part is.
    m.a[0] = l00, m.a[1] = l01, m.a[2] = s[0] - l00 * d[0] - l01 * d[1];
    m.a[3] = l10, m.a[4] = l11, m.a[5] = s[1] - l10 * d[0] - l11 * d[1];
}

// The square-to-quadrilateral projective map: corners (0,0), (1,0), (1,1), (0,1) go to q[0..3].
bool square_to_quad(const double q[4][2], double h[9]) {
    // The result is row-major with its last entry fixed at 1: x = (h0 u + h1 v + h2) / (h6 u + h7
    // v + 1), and y likewise from h3 to h5. h is written only on success.
    double x0 = q[0][0], y0 = q[0][1], x1 = q[1][0], y1 = q[1][1];
    double x2 = q[2][0], y2 = q[2][1], x3 = q[3][0], y3 = q[3][1];
    // Both sums are zero exactly when the corners form a parallelogram. The map is then affine,
    // and g and k stay 0.
    double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    double g = 0, k = 0;
    if (std::fabs(sx) > kTiny || std::fabs(sy) > kTiny) {
        double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        double den = cross(dx1, dy1, dx2, dy2);
        // The two edges meeting at corner 2 are parallel, so g and k have no solution.
        if (std::fabs(den) < kTiny) return false;
        g = cross(sx, sy, dx2, dy2) / den;
        k = cross(dx1, dy1, sx, sy) / den;
    }
    double out[9] = {x1 - x0 + g * x1, x3 - x0 + k * x3, x0, y1 - y0 + g * y1, y3 - y0 + k * y3, y0, g, k, 1};
    double det = out[0] * (out[4] * out[8] - out[5] * out[7]) - out[1] * (out[3] * out[8] - out[5] * out[6]) +
                 out[2] * (out[3] * out[7] - out[4] * out[6]);
    // A singular matrix would squash the square onto a line or a point and could not be inverted.
    if (std::fabs(det) < kTiny) return false;
    for (int i = 0; i < 9; ++i)
        h[i] = out[i];
    return true;
}

// Cofactors divided by the determinant. r must not be the same array as m, because entries of r
// are written while m is still being read.
bool invert3(const double m[9], double r[9]) {
    double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8], c2 = m[3] * m[7] - m[4] * m[6];
    double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    if (std::fabs(det) < kTiny) return false;
    double inv = 1.0 / det;
    r[0] = c0 * inv, r[1] = (m[2] * m[7] - m[1] * m[8]) * inv, r[2] = (m[1] * m[5] - m[2] * m[4]) * inv;
    r[3] = c1 * inv, r[4] = (m[0] * m[8] - m[2] * m[6]) * inv, r[5] = (m[2] * m[3] - m[0] * m[5]) * inv;
    r[6] = c2 * inv, r[7] = (m[1] * m[6] - m[0] * m[7]) * inv, r[8] = (m[0] * m[4] - m[1] * m[3]) * inv;
    return true;
}

void project(const double h[9], double x, double y, double* ox, double* oy) {
    double w = h[6] * x + h[7] * y + h[8];
    // Points on the horizon line have w = 0. Holding w at a tiny value of the same sign gives a
    // huge finite position instead of a division by zero.
    if (std::fabs(w) < kTiny) w = w < 0 ? -kTiny : kTiny;
    *ox = (h[0] * x + h[1] * y + h[2]) / w;
    *oy = (h[3] * x + h[4] * y + h[5]) / w;
}

// Either winding passes. A crossed quadrilateral fails because its corners turn both ways, and
// three corners in a line fail the kTiny test.
bool quad_is_proper(const double q[4][2]) {
    // Each corner turns the same way: a convex quadrilateral with no coincident corners.
    double sign = 0;
    for (int i = 0; i < 4; ++i) {
        const double* a = q[i];
        const double* b = q[(i + 1) % 4];
        const double* c = q[(i + 2) % 4];
        double t = cross(b[0] - a[0], b[1] - a[1], c[0] - b[0], c[1] - b[1]);
        if (std::fabs(t) < kTiny) return false;
        // The first corner sets the expected turn. t cannot be 0 here, so sign is set once and the
        // later corners are compared with it.
        if (sign == 0) sign = t;
        if ((t > 0) != (sign > 0)) return false;
    }
    return true;
}

// (u, v) of p inside the bilinear patch q (p = q0 + u e + v f + u v g); for points outside, the root
// nearer the unit square.
void inverse_bilinear(const double q[4][2], double px, double py, double* u, double* v) {
    // With h = p - q0, the patch equation gives h - v f = u (e + v g). Those two vectors are
    // parallel, so their cross product is zero, which leaves k2 v² + k1 v + k0 = 0 with u
    // eliminated.
    double ex = q[1][0] - q[0][0], ey = q[1][1] - q[0][1];
    double fx = q[3][0] - q[0][0], fy = q[3][1] - q[0][1];
    double gx = q[0][0] - q[1][0] + q[2][0] - q[3][0], gy = q[0][1] - q[1][1] + q[2][1] - q[3][1];
    double hx = px - q[0][0], hy = py - q[0][1];
    double k2 = cross(gx, gy, fx, fy), k1 = cross(ex, ey, fx, fy) + cross(hx, hy, gx, gy);
    double k0 = cross(hx, hy, ex, ey);
    auto u_for = [&](double vv) {
        double dx = ex + gx * vv, dy = ey + gy * vv;
        // Both components give the same u. Dividing by the larger one avoids a zero or tiny
        // divisor when the edge runs along an axis.
        return std::fabs(dx) >= std::fabs(dy) ? (hx - fx * vv) / dx : (hy - fy * vv) / dy;
    };
    double vv;
    // The quadratic term vanishes when g is zero or parallel to f, as in any parallelogram. For a
    // 10 by 20 rectangle at the origin and p = (5, 5), k1 = 200 and k0 = -50, so v = 0.25 and u =
    // 0.5.
    if (std::fabs(k2) < kTiny) {
        vv = std::fabs(k1) < kTiny ? 0.0 : -k0 / k1;
    } else {
        double w = k1 * k1 - 4.0 * k0 * k2;
        // Outside the patch the equation may have no real root. The negative discriminant is then
        // taken as 0, which gives the point midway between the complex roots, not NaN.
        w = w > 0 ? std::sqrt(w) : 0.0;
        double v1 = (-k1 - w) / (2.0 * k2), v2 = (-k1 + w) / (2.0 * k2);
        // How far a root lies outside the unit square, summed over u and v; 0 inside it.
        auto off = [&](double vt) {
            double ut = u_for(vt);
            double du = ut < 0 ? -ut : (ut > 1 ? ut - 1 : 0), dv = vt < 0 ? -vt : (vt > 1 ? vt - 1 : 0);
            return du + dv;
        };
        vv = off(v1) <= off(v2) ? v1 : v2;
    }
    *v = vv;
    *u = u_for(vv);
}

double wrap_unit(double t) {
    return t - std::floor(t);
}

// May be null, so each caller tests it.
BrushVariant* variant() {
    return engine_current_variant();
}

// The stroke target's origin in the document, read at each refigure and stroke start (the clone
// methods ask for positions per pixel).
int16_t g_origin_h = 0, g_origin_v = 0;

void read_target_origin() {
    // Cleared first, so that without a target or engine functions, target positions count as
    // document positions.
    g_origin_h = g_origin_v = 0;
    picture* t = stroke_paint_target();
    GessaryGlobalFunctions* f = engine_functions();
    if (!t || !f) return;
    if (f->get_layer_origin_x) g_origin_h = f->get_layer_origin_x(t);
    if (f->get_layer_origin_y) g_origin_v = f->get_layer_origin_y(t);
}

// A target position in document coordinates.
void target_to_document(double* x, double* y) {
    *x += g_origin_h;
    *y += g_origin_v;
}

// A document is sampled as the composite of its layers; the engine knows the current one.
bool is_document(picture* p) {
    // The two pointers have different types, so only their addresses are compared.
    return p && static_cast<void*>(p) == static_cast<void*>(engine_current_canvas());
}

// The height comes before the width. Both stay 0 when the size cannot be asked for, and
// clone_jitter_update tests for that.
void picture_size(picture* p, int16_t* h, int16_t* w) {
    *h = *w = 0;
    GessaryGlobalFunctions* f = engine_functions();
    if (p && f && f->get_picture_dimensions) f->get_picture_dimensions(p, h, w);
}

uint32_t source_pixel(picture* src, int32_t x, int32_t y, int32_t radius) {
    GessaryGlobalFunctions* f = engine_functions();
    if (!f) return 0;
    // Averaging is used only for a positive radius and where the program supplies the function;
    // otherwise the read falls through to a single pixel.
    if (radius > 0) {
        if (is_document(src) && f->get_composite_pixel_averaged)
            return f->get_composite_pixel_averaged(engine_current_canvas(), int16_t(x), int16_t(y), radius);
        if (f->get_picture_pixel_averaged)
            return f->get_picture_pixel_averaged(src, int16_t(x), int16_t(y), radius);
    }
    // The current document is read through its composite; any other picture, or a document without
    // that function, goes to the wrapped picture read.
    if (is_document(src) && f->get_composite_pixel)
        return f->get_composite_pixel(engine_current_canvas(), int16_t(x), int16_t(y));
    if (f->get_picture_pixel_wrapped) return f->get_picture_pixel_wrapped(src, int16_t(x), int16_t(y));
    return 0;
}

} // namespace

bool variant_clones(const BrushVariant& v) {
    // The range test rests on the numeric order of the pen types, so a type inserted between these
    // two would count as cloning.
    return v.clone_sample ||
           (v.pen_type >= pen_clone_opacity && v.pen_type <= pen_grain_clone_bandpass_opacity) ||
           v.pen_type == pen_clone_drop;
}

// build_clone_mapping also uses the 0 answer to reduce unknown types to the identity mapping.
int clone_pairs_for_type(int type) {
    switch (type) {
    case clone_normal_1:
        return 1;
    case clone_rotate_scale_2:
    case clone_scale_2:
    case clone_rotate_2:
    case clone_rotate_mirror_2:
        return 2;
    case clone_rotate_scale_shear_3:
        return 3;
    case clone_bilinear_4:
    case clone_perspective_4:
        return 4;
    default:
        return 0;
    }
}

CloneMapping build_clone_mapping(int type, const double s[4][2], const double d[4][2], bool tiling) {
    CloneMapping m;
    // An unknown type becomes 0 and returns below with the default identity coefficients.
    m.type = clone_pairs_for_type(type) ? type : 0;
    m.tiling = tiling;
    if (m.type == clone_no_offset_0) return m;
    // The offset is set before the type is looked at, so each case that finds its points unusable
    // can simply leave it in place.
    set_offset(m, s[0], d[0]);
    // The second pair is read even for the one-pair type, so both arrays must always hold readable
    // values there.
    double dx = d[1][0] - d[0][0], dy = d[1][1] - d[0][1];
    double sx = s[1][0] - s[0][0], sy = s[1][1] - s[0][1];
    double dlen2 = dx * dx + dy * dy, slen2 = sx * sx + sy * sy;
    bool pair_ok = dlen2 > kTiny && slen2 > kTiny;
    switch (m.type) {
    case clone_rotate_scale_2:
        // The complex ratio of the two pair vectors: rotation and scale in one.
        if (pair_ok) {
            // With a destination vector (10, 0) and a source vector (0, 20), c = 0 and e = 2. The
            // linear part is then a quarter turn with doubling, which takes (10, 0) to (0, 20).
            double c = (sx * dx + sy * dy) / dlen2, e = (sy * dx - sx * dy) / dlen2;
            set_linear(m, s[0], d[0], c, -e, e, c);
        }
        break;
    case clone_scale_2:
        if (pair_ok) {
            // Only the ratio of the lengths counts. For vectors (10, 0) and (0, 20), k = 2 and
            // (10, 0) goes to (20, 0), so the second points need not meet.
            double k = std::sqrt(slen2 / dlen2);
            set_linear(m, s[0], d[0], k, 0, 0, k);
        }
        break;
    case clone_rotate_2:
        if (pair_ok) {
            // Dividing by both lengths leaves the cosine and sine of the angle between the
            // vectors, so distances are kept.
            double n = std::sqrt(dlen2 * slen2);
            double c = (sx * dx + sy * dy) / n, e = (sy * dx - sx * dy) / n;
            set_linear(m, s[0], d[0], c, -e, e, c);
        }
        break;
    case clone_rotate_mirror_2:
        // Reflect about the destination pair's line, then turn it onto the source pair's line.
        if (pair_ok) {
            // This matrix sends a vector at angle a to angle t - a, so the destination pair's
            // direction becomes the source pair's. With angles 0 and 90 degrees, (10, 0) goes to
            // (0, 10) and lengths are kept.
            double t = std::atan2(sy, sx) + std::atan2(dy, dx);
            set_linear(m, s[0], d[0], std::cos(t), std::sin(t), std::sin(t), -std::cos(t));
        }
        break;
    case clone_rotate_scale_shear_3: {
        double ex = d[2][0] - d[0][0], ey = d[2][1] - d[0][1];
        double det = cross(dx, dy, ex, ey);
        // Destination points in a line give no inverse; the offset set above then stays.
        if (std::fabs(det) > kTiny) {
            double tx = s[2][0] - s[0][0], ty = s[2][1] - s[0][1];
            // L [d1 - d0, d2 - d0] = [s1 - s0, s2 - s0].
            double i00 = ey / det, i01 = -ex / det, i10 = -dy / det, i11 = dx / det;
            set_linear(m, s[0], d[0], sx * i00 + tx * i10, sx * i01 + tx * i11, sy * i00 + ty * i10,
                       sy * i01 + ty * i11);
        }
        break;
    }
    case clone_bilinear_4:
        // Only the destination corners are tested, because only that patch is inverted. The source
        // patch is just evaluated.
        if (quad_is_proper(d)) {
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 2; ++k)
                    m.dst[i][k] = d[i][k], m.src[i][k] = s[i][k];
        } else {
            // Changing the type sends apply_clone_mapping to its affine branch, which holds the
            // first pair's offset.
            m.type = clone_normal_1;
        }
        break;
    case clone_perspective_4: {
        double dq[9];
        // The order matters: the destination matrix must be solved before it can be inverted. If
        // any step fails, the type change also makes any matrix already filled go unused.
        if (!quad_is_proper(d) || !square_to_quad(d, dq) || !invert3(dq, m.to_unit) ||
            !square_to_quad(s, m.from_unit))
            m.type = clone_normal_1;
        break;
    }
    default:
        break;
    }
    return m;
}

void apply_clone_mapping(const CloneMapping& m, double x, double y, double* sx, double* sy) {
    if (m.type == clone_bilinear_4) {
        double u, v;
        inverse_bilinear(m.dst, x, y, &u, &v);
        // Wrapping happens in unit-square coordinates, between the two halves of the mapping, so u
        // = 1.25 reads the same source place as u = 0.25. Without tiling the patch is
        // extrapolated.
        if (m.tiling) u = wrap_unit(u), v = wrap_unit(v);
        const double(*q)[2] = m.src;
        *sx = q[0][0] + u * (q[1][0] - q[0][0]) + v * (q[3][0] - q[0][0]) +
              u * v * (q[0][0] - q[1][0] + q[2][0] - q[3][0]);
        *sy = q[0][1] + u * (q[1][1] - q[0][1]) + v * (q[3][1] - q[0][1]) +
              u * v * (q[0][1] - q[1][1] + q[2][1] - q[3][1]);
        return;
    }
    // Both matrices are projective, so the divide by w is done in each step and the wrap acts on
    // true u and v.
    if (m.type == clone_perspective_4) {
        double u, v;
        project(m.to_unit, x, y, &u, &v);
        if (m.tiling) u = wrap_unit(u), v = wrap_unit(v);
        project(m.from_unit, u, v, sx, sy);
        return;
    }
    *sx = m.a[0] * x + m.a[1] * y + m.a[2];
    *sy = m.a[3] * x + m.a[4] * y + m.a[5];
}

// The reference is to the live mapping, so its contents change at the next refigure.
const CloneMapping& current_clone_mapping() {
    return g_mapping;
}

void refigure_clone_mapping() {
    BrushVariant* v = variant();
    int type = v ? v->clone_type : 0;
    static const double zero[4][2] = {};
    auto* s = engine_global<double[4][2]>(ctx_clone_source_points);
    auto* d = engine_global<double[4][2]>(ctx_clone_dest_points);
    bool tiling = v && (v->clone_flags & clone_4pt_tiling);
    // Missing point tables count as all zeros. Every pair is then coincident and the result is a
    // zero offset.
    g_mapping = build_clone_mapping(type, s ? *s : zero, d ? *d : zero, tiling);
    // Refreshed with the mapping, because the position lookups add this origin before applying it.
    read_target_origin();
}

void clone_stroke_start(double tx, double ty) {
    // Must come before the conversion below, which would otherwise use the previous target's
    // origin.
    read_target_origin();
    double x = tx, y = ty;
    target_to_document(&x, &y);
    BrushVariant* v = variant();
    int16_t* pending = engine_global<int16_t>(ctx_clone_dest_points_left);
    if (v && variant_clones(*v) && v->clone_type == clone_normal_1 && pending && *pending > 0) {
        // The first point of the first stroke after a new source point fixes the offset.
        if (auto* d = engine_global<double[4][2]>(ctx_clone_dest_points)) (*d)[0][0] = x, (*d)[0][1] = y;
        // floor keeps positions left of or above the origin in their own pixel: -0.5 gives -1,
        // where a cast would give 0.
        int16_t hx = int16_t(std::floor(x)), hy = int16_t(std::floor(y));
        if (int16_t* dx = engine_global<int16_t>(ctx_clone_dest_x)) dx[0] = hx;
        if (int16_t* dy = engine_global<int16_t>(ctx_clone_dest_y)) dy[0] = hy;
        *pending = 0;
        int16_t sx = 0, sy = 0;
        if (int16_t* p = engine_global<int16_t>(ctx_clone_source_x)) sx = p[0];
        if (int16_t* p = engine_global<int16_t>(ctx_clone_source_y)) sy = p[0];
        // The published offset is in whole pixels, while the mapping keeps the fraction. With
        // source 100 and a stroke starting at 30.7, this stores 70 and the mapping shifts by 69.3
        // if its source point is 100.
        if (int16_t* oh = engine_global<int16_t>(ctx_clone_offset_h)) *oh = int16_t(sx - hx);
        if (int16_t* ov = engine_global<int16_t>(ctx_clone_offset_v)) *ov = int16_t(sy - hy);
    }
    // Comes last so the mapping sees the destination point just stored. It runs for every stroke,
    // whether or not a point was placed.
    refigure_clone_mapping();
}

void clone_jitter_reset() {
    g_jitter = CloneJitter{};
}

void clone_jitter_update(StrokeRandom& rng, int32_t tick, float tx, float ty) {
    BrushVariant* v = variant();
    if (!v) return;
    bool random_lookup = (v->behavior_flags & behavior_random_clone_lookup) != 0;
    int amount = v->clone_jitter_amount;
    // The offset is cleared here too, so one drawn under earlier settings does not linger.
    if (amount <= 0 && !random_lookup) {
        g_jitter.dx = g_jitter.dy = 0;
        return;
    }
    int interval = v->clone_jitter_time_threshold;
    // With an interval of 10 and a draw at tick 100, ticks 101 to 109 keep the offset and tick 110
    // draws again.
    if (g_jitter.drawn && interval > 0 && tick - g_jitter.last_tick < interval) return;
    g_jitter.drawn = true;
    g_jitter.last_tick = tick;
    int16_t height, width;
    picture_size(engine_clone_source_picture(), &height, &width);
    // If the source size is unknown, control falls through to the ordinary jitter.
    if (random_lookup && width > 0 && height > 0) {
        double x = tx, y = ty, sx, sy;
        target_to_document(&x, &y);
        apply_clone_mapping(g_mapping, x, y, &sx, &sy);
        // The mapped position is subtracted because clone_source_position adds it again. For the
        // same dab centre the sum is the random point itself.
        g_jitter.dx = rng.unit() * width - sx;
        g_jitter.dy = rng.unit() * height - sy;
        return;
    }
    float ux, uy;
    rng.disc(&ux, &uy);
    g_jitter.dx = double(ux) * amount;
    g_jitter.dy = double(uy) * amount;
}

// Relies on the origin and mapping from the last refigure and on the last jitter update. The
// outputs are untouched when it answers false.
bool clone_source_position(float tx, float ty, float* sx, float* sy) {
    if (!engine_clone_source_picture()) return false;
    double x = tx, y = ty, ox, oy;
    target_to_document(&x, &y);
    apply_clone_mapping(g_mapping, x, y, &ox, &oy);
    *sx = float(ox + g_jitter.dx);
    *sy = float(oy + g_jitter.dy);
    return true;
}

bool clone_sample_colour(float tx, float ty, int32_t radius, uint32_t* colour) {
    picture* src = engine_clone_source_picture();
    float sx, sy;
    if (!src || !clone_source_position(tx, ty, &sx, &sy)) return false;
    *colour = source_pixel(src, int32_t(std::floor(sx)), int32_t(std::floor(sy)), radius) & 0xFFFFFF;
    return true;
}

// Whole pixels map by their centres. The stroke's clone location variability belongs to its dabs and
// is not applied here.
void map_clone_point(int16_t* x, int16_t* y) {
    double sx, sy;
    // Taking the centre matters when the mapping mirrors. Under x to 10 - x, pixel 3 maps from 3.5
    // to 6.5, which is pixel 6; its edge at 3 would give 7.
    apply_clone_mapping(g_mapping, *x + 0.5, *y + 0.5, &sx, &sy);
    *x = int16_t(std::clamp(std::floor(sx), -32768.0, 32767.0));
    *y = int16_t(std::clamp(std::floor(sy), -32768.0, 32767.0));
}

void map_clone_short_short(Point* p) {
    map_clone_point(&p->h, &p->v);
}

// The row comes before the column. Positions are already in document coordinates, so the target
// origin is not added, and a count of 0 or less writes nothing.
void clone_get(int16_t v, int16_t h, int16_t count, uint32_t* pixels) {
    picture* src = engine_clone_source_picture();
    for (int i = 0; i < count; ++i) {
        int16_t x = int16_t(h + i), y = v;
        if (src) map_clone_point(&x, &y);
        pixels[i] = src ? source_pixel(src, x, y, 0) : 0;
    }
}

// Returns the pixel as read, with its top byte, which clone_sample_colour masks off.
uint32_t clone_get_lum(Point p) {
    uint32_t px = 0;
    clone_get(p.v, p.h, 1, &px);
    return px;
}
