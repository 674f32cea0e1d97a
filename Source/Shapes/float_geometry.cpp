#include "Shapes/float_geometry.h"

#include <algorithm>
#include <cmath>

#include "Base/long_rect.h"

void apply_float_affine(const float_affine& m, float_point& p) {
    const float x = p.x, y = p.y;
    p.x = m.a * x + m.c * y + m.tx;
    p.y = m.b * x + m.d * y + m.ty;
}

void translate_float_affine(float_affine& m, float dx, float dy) {
    m.tx += dx;
    m.ty += dy;
}

float float_affine_scale(const float_affine& m) {
    return std::sqrt(m.a * m.d - m.b * m.c);
}

void params_to_matrix(const transform_params& p, float_affine& m) {
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    double a = p.sx * p.scale * c;
    double b = -p.sx * p.scale * s;
    double cc = p.sy * p.scale * (s + p.skew * c);
    double d = p.sy * p.scale * (c - p.skew * s);
    if (p.flip_x) {
        a = -a;
        b = -b;
    }
    if (p.flip_y) {
        cc = -cc;
        d = -d;
    }
    m = {static_cast<float>(a), static_cast<float>(b),          static_cast<float>(cc),
         static_cast<float>(d), static_cast<float>(p.origin_x), static_cast<float>(p.origin_y)};
}

bool float_rect_is_empty(const float_rect& r) {
    return r.x0 > r.x1 || r.y0 > r.y1;
}

void union_float_rect(float_rect& r, const float_rect& other) {
    if (float_rect_is_empty(other)) return;
    r.x0 = std::min(r.x0, other.x0);
    r.y0 = std::min(r.y0, other.y0);
    r.x1 = std::max(r.x1, other.x1);
    r.y1 = std::max(r.y1, other.y1);
}

void offset_float_rect(float_rect& r, float dx, float dy) {
    if (float_rect_is_empty(r)) return;
    r.x0 += dx;
    r.x1 += dx;
    r.y0 += dy;
    r.y1 += dy;
}

void inset_float_rect(float_rect& r, float dx, float dy) {
    if (float_rect_is_empty(r)) return;
    r.x0 += dx;
    r.y0 += dy;
    r.x1 -= dx;
    r.y1 -= dy;
}

void float_rect_to_long_rect(const float_rect& r, LongRect& out) {
    // Values beyond 32 bits (an empty rectangle's) are clamped before the cut to 16 bits.
    auto keep16 = [](float v) {
        const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, -2147483648.0f, 2147483520.0f);
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<int32_t>(clamped)));
    };
    out.left = keep16(std::floor(r.x0));
    out.top = keep16(std::floor(r.y0));
    out.right = keep16(std::ceil(r.x1));
    out.bottom = keep16(std::ceil(r.y1));
}

void map_float_rect(const float_affine& m, float_rect& r) {
    if (float_rect_is_empty(r)) return;
    float_point corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    float_rect out = empty_float_rect;
    for (auto& p : corners) {
        apply_float_affine(m, p);
        union_float_rect(out, {p.x, p.y, p.x, p.y});
    }
    r = out;
}
