/*
 * Keeps a transform as separate parts and applies them directly: flips first, then the two scales,
 * skew, rotation and uniform scale, with translation added last and for points alone. The tests
 * compare exactly, so an angle of a full turn does not count as a translation.
 */
#include "DrawKit/transform_params.h"

#include <cmath>

void TransformParams::Set(uint8_t flip_h, uint8_t flip_v, double sx, double sy, double k, double s,
                          double theta, double x, double y) {
    flip_horizontal = flip_h;
    flip_vertical = flip_v;
    scale_x = sx;
    scale_y = sy;
    skew = k;
    uniform_scale = s;
    angle = theta;
    tx = x;
    ty = y;
}

void TransformParams::SetIdentity() {
    Set(0, 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0);
}

bool TransformParams::IsSimilarity() const {
    return flip_horizontal == 0 && flip_vertical == 0 && scale_x == 1.0 && scale_y == 1.0 && skew == 0.0;
}

bool TransformParams::IsTranslation() const {
    return IsSimilarity() && uniform_scale == 1.0 && angle == 0.0;
}

void TransformParams::MapVector(double& x, double& y) const {
    // Both inputs are copied before x is overwritten, since y' needs the old x. With identity
    // parts but an angle of pi/2, (1, 0) becomes (0, -1).
    const double px = flip_horizontal ? -x : x;
    const double py = flip_vertical ? -y : y;
    const double cs = std::cos(angle), sn = std::sin(angle), s = uniform_scale;
    x = s * cs * scale_x * px + s * scale_y * (sn + skew * cs) * py;
    y = -s * sn * scale_x * px + s * scale_y * (cs - skew * sn) * py;
}

void TransformParams::MapPoint(double& x, double& y) const {
    MapVector(x, y);
    x += tx;
    y += ty;
}
