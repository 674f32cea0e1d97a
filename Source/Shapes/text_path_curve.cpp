#include "Shapes/text_path_curve.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

namespace {

constexpr float kTwoPi = 6.2831855f;

void put_u32(uint8_t*& p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
    p += 4;
}

void put_f32(uint8_t*& p, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put_u32(p, v);
}

uint32_t get_u32(const uint8_t*& p) {
    const uint32_t v = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    p += 4;
    return v;
}

float get_f32(const uint8_t*& p, bool native) {
    float f;
    if (native) {
        std::memcpy(&f, p, 4);
        p += 4;
        return f;
    }
    const uint32_t v = get_u32(p);
    std::memcpy(&f, &v, 4);
    return f;
}

// The template point t turned about the origin o by r, as the working curve has it.
float_point rotate_about(float_point o, float_point t, float r) {
    const float c = std::cos(r), s = std::sin(r);
    const float dx = t.x - o.x, dy = t.y - o.y;
    return {o.x + c * dx + s * dy, o.y + c * dy - s * dx};
}

} // namespace

DTCurveTransformation::DTCurveTransformation() {
    set_baseline_angle(0.0f);
    reset_curve();
}

DTCurveTransformation::~DTCurveTransformation() = default;

bool DTCurveTransformation::reset_curve() {
    template_curve.start = {0.0f, 0.0f};
    template_curve.segments.array_remove_range(0, template_curve.segments.count);
    // A curve whose segment cannot be stored is left without it.
    template_curve.segments.array_append({{70.0f, -70.0f}, {130.0f, -70.0f}, {200.0f, 0.0f}, 0, 0});
    rotation = 0.0f;
    rebuild_from_template();
    return true;
}

void DTCurveTransformation::rebuild_from_template() {
    if (!working_curve.segments.array_assign(template_curve.segments))
        working_curve.segments.array_remove_range(0, working_curve.segments.count);
    const float_point o = template_curve.start;
    for (uint32_t i = 0; i < working_curve.segments.count; ++i) {
        curve_segment& w = working_curve.segments[i];
        const curve_segment& t = template_curve.segments[i];
        w.control1 = rotate_about(o, t.control1, rotation);
        w.control2 = rotate_about(o, t.control2, rotation);
        w.end = rotate_about(o, t.end, rotation);
    }
    working_curve.start = o;
}

void DTCurveTransformation::move_curve_to(float_point p) {
    const float dx = p.x - working_curve.start.x, dy = p.y - working_curve.start.y;
    if (dx == 0.0f && dy == 0.0f) return;
    working_curve.start = p;
    for (uint32_t i = 0; i < working_curve.segments.count; ++i) {
        curve_segment& s = working_curve.segments[i];
        for (float_point* q : {&s.control1, &s.control2, &s.end}) {
            q->x += dx;
            q->y += dy;
        }
    }
}

bool DTCurveTransformation::rotate_curve_by(double radians) {
    float r = static_cast<float>(rotation + radians);
    if (r < 0.0f) {
        r += kTwoPi;
    } else if (r >= kTwoPi) {
        r -= kTwoPi;
    }
    if (r == rotation) return false;
    rotation = r;
    rebuild_from_template();
    return true;
}

bool DTCurveTransformation::reset_rotation() {
    if (rotation == 0.0f) return false;
    rotation = 0.0f;
    rebuild_from_template();
    return true;
}

void DTCurveTransformation::set_baseline_angle(float degrees) {
    // The angle is taken with the constant 6.283, as stored curves expect, not with 2 pi.
    const float radians = degrees * 6.283f / 360.0f;
    baseline_sin = std::sin(radians);
    baseline_cos = std::cos(radians);
}

void DTCurveTransformation::set_curve_alignment(int8_t alignment) {
    start_fraction = alignment == 0 ? 0.0f : alignment == 1 ? 0.5f : 1.0f;
}

bool DTCurveTransformation::set_start_fraction(float fraction) {
    if (fraction == start_fraction) return false;
    start_fraction = fraction;
    return true;
}

bool DTCurveTransformation::set_curve_mode(int32_t mode) {
    if (mode == curve_mode) return false;
    curve_mode = mode;
    return true;
}

bool DTCurveTransformation::set_user_flag(uint8_t flag) {
    if (flag == user_flag) return false;
    user_flag = flag;
    return true;
}

bool DTCurveTransformation::select_anchor(int32_t anchor) {
    const auto n = static_cast<int32_t>(working_curve.segments.count);
    if (anchor == selected_anchor || anchor > n) return false;
    selected_anchor = anchor < 0 ? -1 : anchor;
    return true;
}

int32_t DTCurveTransformation::selected_anchor_kind() const {
    if (selected_anchor < 0) return 0;
    if (selected_anchor == 0) return 1;
    if (static_cast<uint32_t>(selected_anchor) > working_curve.segments.count) return 0;
    return working_curve.segments[static_cast<uint32_t>(selected_anchor - 1)].kind;
}

void DTCurveTransformation::sync_template_point(int32_t k) {
    const uint32_t n = working_curve.segments.count;
    if (k < 0 || n == 0 || n != template_curve.segments.count) return;
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float_point w = working_curve.start, o = template_curve.start;
    // The inverse of the working curve's turn about the template origin.
    auto to_template = [&](float_point q, float_point from, float_point onto) {
        const float dx = q.x - from.x, dy = q.y - from.y;
        return float_point{onto.x + c * dx - s * dy, onto.y + c * dy + s * dx};
    };
    if (k == 0) {
        const float_point q1 = working_curve.segments[0].control1, t1 = template_curve.segments[0].control1;
        const float_point back = to_template(w, q1, {0.0f, 0.0f});
        template_curve.start = {t1.x + back.x, t1.y + back.y};
        return;
    }
    const auto seg = static_cast<uint32_t>((k - 1) / 3);
    if (seg >= n) return;
    const int32_t which = (k - 1) % 3;
    const curve_segment& from = working_curve.segments[seg];
    curve_segment& to = template_curve.segments[seg];
    const float_point q = which == 0 ? from.control1 : which == 1 ? from.control2 : from.end;
    (which == 0 ? to.control1 : which == 1 ? to.control2 : to.end) = to_template(q, w, o);
}

bool DTCurveTransformation::set_anchor_kind(int32_t kind) {
    const auto n = static_cast<int32_t>(working_curve.segments.count);
    const int32_t m = selected_anchor;
    if (m <= 0 || m >= n || static_cast<int32_t>(template_curve.segments.count) != n) return false;
    curve_segment& in = working_curve.segments[static_cast<uint32_t>(m - 1)];
    curve_segment& out = working_curve.segments[static_cast<uint32_t>(m)];
    if (in.kind == kind) return false;
    in.kind = kind;
    template_curve.segments[static_cast<uint32_t>(m - 1)].kind = kind;
    if (kind == 1) {
        const float_point a = in.end, i = in.control2, o = out.control1;
        const float lo = std::hypot(o.x - a.x, o.y - a.y), li = std::hypot(i.x - a.x, i.y - a.y);
        const float g = std::hypot(o.x - i.x, o.y - i.y);
        if (g >= 1e-10f) {
            const float ux = (o.x - i.x) / g, uy = (o.y - i.y) / g;
            out.control1 = {a.x + lo * ux, a.y + lo * uy};
            in.control2 = {a.x - li * ux, a.y - li * uy};
        } else {
            // Coinciding controls are set square to where they pointed.
            const float ox = o.x - a.x, oy = o.y - a.y;
            out.control1 = {a.x + oy, a.y - ox};
            in.control2 = {a.x - oy, a.y + ox};
        }
        sync_template_point(3 * m - 1);
        sync_template_point(3 * m + 1);
    }
    return true;
}

bool DTCurveTransformation::delete_anchor(int32_t k) {
    const auto n = static_cast<int32_t>(working_curve.segments.count);
    if (n == 0 || k < 0 || k > n || static_cast<int32_t>(template_curve.segments.count) != n) return false;
    if (k == selected_anchor) select_anchor(-1);
    if (k == 0) {
        working_curve.start = working_curve.segments[0].end;
        template_curve.start = template_curve.segments[0].end;
        working_curve.segments.array_remove_range(0, 1);
        template_curve.segments.array_remove_range(0, 1);
    } else if (k < n) {
        for (cubic_curve* curve : {&working_curve, &template_curve}) {
            curve->segments[static_cast<uint32_t>(k)].control1 = curve->segments[static_cast<uint32_t>(k - 1)].control1;
            curve->segments.array_remove_range(static_cast<uint32_t>(k - 1), 1);
        }
    } else {
        for (cubic_curve* curve : {&working_curve, &template_curve}) {
            if (n > 1) curve->segments[static_cast<uint32_t>(n - 2)].kind = 1;
            curve->segments.array_remove_range(static_cast<uint32_t>(n - 1), 1);
        }
    }
    return true;
}

void DTCurveTransformation::map_point(float_point in, float_point& out, float_point reference) const {
    (void)reference;
    out = {in.x + working_curve.start.x, in.y + working_curve.start.y};
}

bool DTCurveTransformation::copy_curve_from(const DTCurveTransformation& other) {
    if (&other == this) return true;
    rotation = other.rotation;
    template_curve.start = other.template_curve.start;
    // When the segments cannot be stored the old template segments stay.
    template_curve.segments.array_assign(other.template_curve.segments);
    rebuild_from_template();
    move_curve_to(other.working_curve.start);
    selected_anchor = other.selected_anchor;
    curve_mode = other.curve_mode;
    user_flag = other.user_flag;
    owner = other.owner;
    start_fraction = other.start_fraction;
    baseline_sin = other.baseline_sin;
    baseline_cos = other.baseline_cos;
    return true;
}

int32_t DTCurveTransformation::curve_stream_size() const {
    return 12 + 28 * static_cast<int32_t>(template_curve.segments.count);
}

void DTCurveTransformation::write_curve(uint8_t*& pos) const {
    put_u32(pos, template_curve.segments.count);
    put_f32(pos, rotation);
    put_f32(pos, start_fraction);
    const float_point o = template_curve.start;
    for (uint32_t i = 0; i < template_curve.segments.count; ++i) {
        const curve_segment& s = template_curve.segments[i];
        for (const float_point& q : {s.control1, s.control2, s.end}) {
            put_f32(pos, q.x - o.x);
            put_f32(pos, q.y - o.y);
        }
        put_u32(pos, static_cast<uint32_t>(s.kind));
    }
}

bool DTCurveTransformation::read_curve(const uint8_t*& pos, const uint8_t* end, bool native_floats) {
    if (end - pos < 12) return false;
    const uint8_t* p = pos;
    const uint32_t n = get_u32(p);
    // The count comes from outside: it must fit the bytes that are there before anything is kept.
    if (static_cast<uint64_t>(end - p - 8) < uint64_t{n} * 28) return false;
    const float r = get_f32(p, native_floats);
    const float fraction = get_f32(p, native_floats);
    growable_array<curve_segment> segments;
    if (!segments.array_set_capacity(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        curve_segment s{};
        for (float_point* q : {&s.control1, &s.control2, &s.end}) {
            q->x = get_f32(p, native_floats);
            q->y = get_f32(p, native_floats);
        }
        s.kind = static_cast<int32_t>(get_u32(p));
        segments.array_append(s);
    }
    if (!template_curve.segments.array_assign(segments)) return false;
    template_curve.start = {0.0f, 0.0f};
    rotation = r;
    start_fraction = fraction;
    pos = p;
    rebuild_from_template();
    return true;
}
