#include "DrawKit/fixed_matrix.h"

#include <algorithm>
#include <cmath>

#include "Base/long_rect.h"
#include "DrawKit/fixed_product.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/transform_params.h"

namespace {
constexpr Fixed kOne = 0x10000;

// A real to 16.16, to nearest with ties to even.
Fixed real_to_fixed(double x) {
    return round_to_int32(x * 65536.0);
}

// The linear part as reals and the factor 1 / det, 0 for a singular matrix.
struct RealLinear {
    double a, b, c, d, f;
};

RealLinear real_linear(const FixedMatrix& m) {
    RealLinear r{m.a / 65536.0, m.b / 65536.0, m.c / 65536.0, m.d / 65536.0, 0.0};
    const double det = r.a * r.d - r.b * r.c;
    r.f = det != 0.0 ? 1.0 / det : 0.0;
    return r;
}

// The inverse of the linear part applied to the real point (x, y), each coordinate rounded once to 16.16.
FixedPoint inverse_linear(const RealLinear& m, double x, double y) {
    return FixedPoint{real_to_fixed(m.f * (m.d * x - m.c * y)), real_to_fixed(m.f * (m.a * y - m.b * x))};
}

bool is_empty(const LongRect& r) {
    return r.right < r.left || r.bottom < r.top;
}

// The bounds of the four corners of r, each mapped by map.
template <typename Map> void map_corners(LongRect& r, Map map) {
    if (is_empty(r)) return;
    FixedPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    LongRect box;
    box.SetEmptyBounds();
    for (FixedPoint& p : corners) {
        map(p);
        box.left = std::min(box.left, p.h);
        box.top = std::min(box.top, p.v);
        box.right = std::max(box.right, p.h);
        box.bottom = std::max(box.bottom, p.v);
    }
    r = box;
}
} // namespace

void FixedMatrix::Set(Fixed new_a, Fixed new_b, Fixed new_c, Fixed new_d, Fixed new_tx, Fixed new_ty) {
    a = new_a;
    b = new_b;
    c = new_c;
    d = new_d;
    tx = new_tx;
    ty = new_ty;
}

void FixedMatrix::Get(Fixed& out_a, Fixed& out_b, Fixed& out_c, Fixed& out_d, Fixed& out_tx,
                      Fixed& out_ty) const {
    out_a = a;
    out_b = b;
    out_c = c;
    out_d = d;
    out_tx = tx;
    out_ty = ty;
}

void FixedMatrix::SetIdentity() {
    Set(kOne, 0, 0, kOne, 0, 0);
}

void FixedMatrix::Translate(const FixedPoint& v) {
    tx = wrap_add32(tx, v.h);
    ty = wrap_add32(ty, v.v);
}

void FixedMatrix::TransformPoint(FixedPoint& p) const {
    TransformPoint(p, p);
}

void FixedMatrix::TransformPoint(const FixedPoint& p, FixedPoint& out) const {
    // The shortcuts give the same values as the general form; they spare the products.
    if (b == 0 && c == 0) {
        if (a == kOne && d == kOne) {
            out = FixedPoint{wrap_add32(p.h, tx), wrap_add32(p.v, ty)};
        } else {
            out = FixedPoint{wrap_add32(fixed_product(a, p.h), tx), wrap_add32(fixed_product(d, p.v), ty)};
        }
        return;
    }
    const Fixed h = wrap_add32(fixed_product_sum(a, p.h, c, p.v), tx);
    const Fixed v = wrap_add32(fixed_product_sum(b, p.h, d, p.v), ty);
    out = FixedPoint{h, v};
}

void FixedMatrix::InverseTransformPoint(FixedPoint& p) const {
    const double x = wrap_sub32(p.h, tx) / 65536.0;
    const double y = wrap_sub32(p.v, ty) / 65536.0;
    p = inverse_linear(real_linear(*this), x, y);
}

void FixedMatrix::TransformRect(LongRect& r) const {
    map_corners(r, [this](FixedPoint& p) { TransformPoint(p); });
}

void FixedMatrix::InverseTransformRect(LongRect& r) const {
    map_corners(r, [this](FixedPoint& p) { InverseTransformPoint(p); });
}

void FixedMatrix::TransformVector(FixedPoint& p) const {
    const Fixed h = wrap_add32(fixed_product(a, p.h), fixed_product(c, p.v));
    const Fixed v = wrap_add32(fixed_product(b, p.h), fixed_product(d, p.v));
    p = FixedPoint{h, v};
}

void FixedMatrix::InverseTransformVector(FixedPoint& p) const {
    p = inverse_linear(real_linear(*this), p.h / 65536.0, p.v / 65536.0);
}

double FixedMatrix::Determinant() const {
    const int64_t det = static_cast<int64_t>(fixed_product(a, d)) - fixed_product(b, c);
    return static_cast<double>(det < 0 ? -det : det) / 65536.0;
}

Fixed FixedMatrix::ScaleFactor() const {
    return real_to_fixed(std::sqrt(Determinant()));
}

void FixedMatrix::Invert() {
    const RealLinear m = real_linear(*this);
    const double na = m.d * m.f, nb = -m.b * m.f, nc = -m.c * m.f, nd = m.a * m.f;
    // The new translation is the old one mapped back by the new linear part, from the unrounded values.
    const double x = tx / 65536.0, y = ty / 65536.0;
    const double ntx = -(na * x + nc * y), nty = -(nb * x + nd * y);
    Set(real_to_fixed(na), real_to_fixed(nb), real_to_fixed(nc), real_to_fixed(nd), real_to_fixed(ntx),
        real_to_fixed(nty));
}

void FixedMatrix::ScaleAbout(Fixed s, const FixedPoint& p) {
    a = fixed_product(s, a);
    b = fixed_product(s, b);
    c = fixed_product(s, c);
    d = fixed_product(s, d);
    const kit_int128 keep = kOne - static_cast<int64_t>(s);
    tx = wrap_add32(tx, round_over_65536(keep * (static_cast<int64_t>(p.h) - tx)));
    ty = wrap_add32(ty, round_over_65536(keep * (static_cast<int64_t>(p.v) - ty)));
}

void FixedMatrix::Concat(const FixedMatrix& n) {
    const FixedMatrix m = *this, o = n; // n may be this matrix
    a = wrap_add32(fixed_product(m.a, o.a), fixed_product(m.c, o.b));
    b = wrap_add32(fixed_product(m.b, o.a), fixed_product(m.d, o.b));
    c = wrap_add32(fixed_product(m.a, o.c), fixed_product(m.c, o.d));
    d = wrap_add32(fixed_product(m.b, o.c), fixed_product(m.d, o.d));
    tx = wrap_add32(wrap_add32(fixed_product(m.a, o.tx), m.tx), fixed_product(m.c, o.ty));
    ty = wrap_add32(wrap_add32(fixed_product(m.b, o.tx), m.ty), fixed_product(m.d, o.ty));
}

void FixedMatrix::FromParams(const TransformParams& params) {
    const double cs = std::cos(params.angle), sn = std::sin(params.angle), s = params.uniform_scale;
    double na = s * cs * params.scale_x, nb = -s * sn * params.scale_x;
    double nc = s * params.scale_y * (sn + params.skew * cs),
           nd = s * params.scale_y * (cs - params.skew * sn);
    if (params.flip_horizontal) na = -na, nb = -nb;
    if (params.flip_vertical) nc = -nc, nd = -nd;
    Set(real_to_fixed(na), real_to_fixed(nb), real_to_fixed(nc), real_to_fixed(nd), real_to_fixed(params.tx),
        real_to_fixed(params.ty));
}

void FixedMatrix::ToParams(TransformParams& params) const {
    const double ra = a / 65536.0, rb = b / 65536.0, rc = c / 65536.0, rd = d / 65536.0;
    params.Set(0, 0, 1.0, 1.0, 0.0, 0.0, 0.0, tx / 65536.0, ty / 65536.0);
    const double s = std::sqrt(ra * ra + rb * rb);
    params.uniform_scale = s;
    if (s == 0.0) return;
    const double cs = ra / s, sn = -rb / s;
    params.angle = std::atan2(sn, cs);
    const double t = rd * cs + rc * sn;
    double sy = t / s;
    if (sy < 0.0) {
        params.flip_vertical = 1;
        sy = -sy;
    }
    params.scale_y = sy;
    double k = cs != 0.0 ? (rc / t - sn) / cs : -(rd / t - cs) / sn;
    if (k > -1e-6 && k < 1e-6) k = 0.0;
    params.skew = k;
}
