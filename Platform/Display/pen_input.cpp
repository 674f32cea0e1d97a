#include "Platform/Display/pen_input.h"

#include <cmath>

namespace display {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxLevels = 65536.0;
// Beyond this a lean's tangent no longer fits a direction: the pen lies flat.
constexpr double kFlatAngle = kPi / 2 - 1e-6;

double held_to(const pen_valuator& v, double raw) {
    if (std::isnan(raw)) return v.min;
    return raw < v.min ? v.min : (raw > v.max ? v.max : raw);
}

// The angle a tilt valuator reports, in radians, limited to a quarter turn either way.
double tilt_angle(const pen_valuator& v, double raw) {
    const double counts = held_to(v, raw);
    const double a = v.resolution > 0 ? counts / double(v.resolution) : counts * kPi / 180.0;
    return a < -kFlatAngle ? -kFlatAngle : (a > kFlatAngle ? kFlatAngle : a);
}

bool usable(const pen_valuator& v) {
    return v.present && std::isfinite(v.min) && std::isfinite(v.max) && v.max > v.min;
}

} // namespace

pen_reading pen_from_valuators(const pen_device_axes& axes, const pen_raw_values& raw, double x, double y,
                               bool contact) {
    pen_reading r;
    r.x = x;
    r.y = y;
    r.contact = contact;
    r.eraser = axes.eraser;
    if (usable(axes.pressure)) {
        const pen_valuator& p = axes.pressure;
        const double span = std::floor(p.max - p.min);
        const double offset = held_to(p, raw.pressure) - p.min;
        if (span + 1 <= kMaxLevels) {
            r.pressure_levels = int32_t(span) + 1;
            r.pressure_level = int32_t(std::lround(offset > span ? span : offset));
        } else {
            r.pressure_levels = int32_t(kMaxLevels);
            r.pressure_level = int32_t(std::lround(offset / (p.max - p.min) * (kMaxLevels - 1)));
        }
    }
    if (usable(axes.tilt_x) && usable(axes.tilt_y)) {
        r.has_tilt = true;
        // The pen's axis points along (tan x, tan y, 1) with y towards the user; the lean is its angle
        // from upright and the bearing its direction on the screen with y upwards.
        const double tx = std::tan(tilt_angle(axes.tilt_x, raw.tilt_x));
        const double ty = std::tan(tilt_angle(axes.tilt_y, raw.tilt_y));
        const double lean = std::atan(std::hypot(tx, ty));
        r.tilt = float(lean / (kPi / 2));
        if (r.tilt > 1.0f) r.tilt = 1.0f;
        double turn = (tx == 0 && ty == 0) ? 0.0 : std::atan2(-ty, tx) / (2 * kPi);
        if (turn < 0) turn += 1.0;
        if (turn >= 1.0) turn = 0.0;
        r.bearing = float(turn);
        if (r.bearing >= 1.0f) r.bearing = 0.0f;
    }
    return r;
}

} // namespace display
