/*
 * Keeps the angle, pivot and matrix that the rotation commands share, and handles the four-corner
 * outline shown over a canvas. Corners stay in picture coordinates as doubles; the installed
 * mapping turns them into window pixels for drawing and hit tests, and a mouse point comes back
 * through the inverse. set_rotate_outline_mapping() has to run first: until then drawing does
 * nothing, and hit tests and directions fail. The outline is inverted onto the window, so taking
 * it away needs a second drawing with the same corners and the same view.
 */
#include "EditOps/rotation_state.h"

#include <cmath>
#include <numbers>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_token.h"

float rotate_angle = 0.0f;
FixedPoint rotate_pivot{};
int32_t rotate_shape_matrix[4] = {};
rotate_outline_point rotate_outline[4] = {};

namespace {
constexpr uint16_t kOpcodeRotate = 44, kOpcodeCanvasRotate = 339;
constexpr int32_t kRotateTokenLength = 12;

rotate_outline_mapping g_outline_mapping = nullptr;
rotate_outline_inverse g_outline_inverse = nullptr;

// Turning the corners about their own mean leaves that mean in place, apart from rounding, so
// repeated turns do not make the outline wander.
rotate_outline_point outline_centre(const rotate_outline_point outline[4]) {
    rotate_outline_point m{0, 0};
    for (int i = 0; i < 4; ++i) {
        m.x += outline[i].x / 4;
        m.y += outline[i].y / 4;
    }
    return m;
}

// Calls the mapping without a test, so callers check g_outline_mapping first. Turned corners have
// fractions, which are rounded to the nearest 1/65536: 10.5 becomes 688128.
Point window_point_of(const canvas* c, const rotate_outline_point& corner) {
    const FixedPoint picture{static_cast<Fixed>(std::lround(corner.x * 65536.0)),
                             static_cast<Fixed>(std::lround(corner.y * 65536.0))};
    return g_outline_mapping(c, picture);
}

// 32-bit sums and differences wrap, as the stored points' arithmetic always has.
Fixed wrapped(int64_t value) {
    return static_cast<Fixed>(static_cast<uint32_t>(value));
}
} // namespace

void record_rotate_token(uint8_t canvas_rotate) {
    const script_token header{canvas_rotate ? kOpcodeCanvasRotate : kOpcodeRotate, 0, kRotateTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&rotate_angle, sizeof rotate_angle, script_data_float);
}

void rotate_shape_point(FixedPoint* point) {
    // Both differences are taken before either coordinate is written, because the new v also
    // depends on the old h.
    const Fixed dh = wrapped(int64_t{point->h} - rotate_pivot.h);
    const Fixed dv = wrapped(int64_t{point->v} - rotate_pivot.v);
    // For 90 degrees the matrix is 0, -1, 1, 0: a point 10 to the right of the pivot (dh 10, dv 0)
    // lands at dh 0, dv -10, straight above it.
    point->h = wrapped(int64_t{rotate_pivot.h} + frac_mul(dh, rotate_shape_matrix[0]) +
                       frac_mul(dv, rotate_shape_matrix[2]));
    point->v = wrapped(int64_t{rotate_pivot.v} + frac_mul(dh, rotate_shape_matrix[1]) +
                       frac_mul(dv, rotate_shape_matrix[3]));
}

void set_rotate_outline_mapping(rotate_outline_mapping to_window, rotate_outline_inverse to_picture) {
    g_outline_mapping = to_window;
    g_outline_inverse = to_picture;
}

void outline_from_rect(const Rect& r, rotate_outline_point outline[4]) {
    outline[0] = {double(r.left), double(r.top)};
    // A rectangle's right and bottom lie one past its last pixel: left 0 and right 10 give corners
    // at 0 and 9.
    outline[1] = {double(r.right - 1), double(r.top)};
    outline[2] = {double(r.right - 1), double(r.bottom - 1)};
    outline[3] = {double(r.left), double(r.bottom - 1)};
}

void rotate_outline_corners(rotate_outline_point outline[4], double degrees) {
    const rotate_outline_point m = outline_centre(outline);
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
        const double dx = outline[i].x - m.x, dy = outline[i].y - m.y;
        outline[i] = {m.x + c * dx + s * dy, m.y - s * dx + c * dy};
    }
}

int hit_rotate_handle(const canvas* c, const rotate_outline_point outline[4], Point window) {
    if (c == nullptr || g_outline_mapping == nullptr) return -1;
    for (int i = 0; i < 4; ++i) {
        const Point w = window_point_of(c, outline[i]);
        // The same 5 by 5 square that draw_rotate_outline() inverts; where squares overlap, the
        // lowest corner number wins.
        if (window.h >= w.h - 2 && window.h < w.h + 3 && window.v >= w.v - 2 && window.v < w.v + 3) return i;
    }
    return -1;
}

bool rotate_handle_direction(const canvas* c, const rotate_outline_point outline[4], Point window, double* degrees) {
    if (c == nullptr || g_outline_inverse == nullptr) return false;
    const FixedPoint p = g_outline_inverse(c, window);
    // A point straight below the mean gives 90. The result jumps between 180 and -180 on the left
    // side, which matters when two directions are subtracted.
    const rotate_outline_point m = outline_centre(outline);
    *degrees = std::atan2(p.v / 65536.0 - m.y, p.h / 65536.0 - m.x) * 180.0 / std::numbers::pi;
    return true;
}

void draw_rotate_outline(canvas* c, const rotate_outline_point outline[4]) {
    if (c == nullptr || c->window == nullptr || g_outline_mapping == nullptr) return;
    set_port(static_cast<layer_window*>(c->window));
    Point corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = window_point_of(c, outline[i]);
        const Rect square{static_cast<int16_t>(corners[i].v - 2), static_cast<int16_t>(corners[i].h - 2),
                          static_cast<int16_t>(corners[i].v + 3), static_cast<int16_t>(corners[i].h + 3)};
        invert_rect(&square);
    }
    pen_normal();
    pen_mode(pen_mode_xor);
    move_to(corners[0].h, corners[0].v);
    // The modulo brings the fourth line back to corner 0 and closes the outline.
    for (int i = 1; i <= 4; ++i) line_to(corners[i % 4].h, corners[i % 4].v);
    pen_normal();
}
