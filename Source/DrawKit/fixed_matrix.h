#pragma once
// The kit's affine transform of 16.16 values a, b, c, d, tx, ty: (x, y) maps to
// (a x + c y + tx, b x + d y + ty). Products are over 65536 and rounded to nearest with ties to even
// (rne); each operation says where it rounds.
#include "Base/fixed_point.h"

struct LongRect;
struct TransformParams;

struct FixedMatrix {
    Fixed a, b, c, d, tx, ty;

    void Set(Fixed new_a, Fixed new_b, Fixed new_c, Fixed new_d, Fixed new_tx, Fixed new_ty);
    void Get(Fixed& out_a, Fixed& out_b, Fixed& out_c, Fixed& out_d, Fixed& out_tx, Fixed& out_ty) const;
    void SetIdentity();
    // tx += v.h, ty += v.v.
    void Translate(const FixedPoint& v);

    // h' = rne((a h + c v) / 65536) + tx, v' = rne((b h + d v) / 65536) + ty: one rounding per
    // coordinate; a translation-only matrix adds exactly.
    void TransformPoint(FixedPoint& p) const;
    void TransformPoint(const FixedPoint& p, FixedPoint& out) const;
    // The exact inverse mapping in double precision, rounded once per coordinate; a singular matrix
    // gives (0, 0).
    void InverseTransformPoint(FixedPoint& p) const;
    // An empty rectangle is left unchanged; otherwise it becomes the bounds of its four mapped corners.
    void TransformRect(LongRect& r) const;
    void InverseTransformRect(LongRect& r) const;
    // No translation; each product rounded on its own: h' = rne(a h) + rne(c v), v' = rne(b h) + rne(d v).
    void TransformVector(FixedPoint& p) const;
    // The inverse of the linear part, rounded once per coordinate; (0, 0) for a singular matrix.
    void InverseTransformVector(FixedPoint& p) const;

    // |rne(a d) - rne(b c)| / 65536 as a real.
    double Determinant() const;
    // The square root of the determinant as 16.16.
    Fixed ScaleFactor() const;
    // The inverse, each of the six values rounded once; a singular matrix becomes six zeros.
    void Invert();
    // Scales the output by s about the point p.
    void ScaleAbout(Fixed s, const FixedPoint& p);
    // This matrix applied after n, every product rounded on its own.
    void Concat(const FixedMatrix& n);

    void FromParams(const TransformParams& params);
    // No flips but a vertical one, horizontal scale 1; a matrix whose first column is zero gives uniform
    // scale 0, vertical scale 1, skew and angle 0.
    void ToParams(TransformParams& params) const;
};
