#include "Shapes/shape_hit_test.h"

#include <algorithm>
#include <cmath>

#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"

double distance_to_segment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) return std::hypot(x - bx, y - by);
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool shape_hit_test(const picture* layer, int32_t x, int32_t y, int32_t tolerance, bool) {
    if (layer == nullptr || layer->kind != picture_kind_shape) return false;
    const shape_layer* s = static_cast<const shape_layer*>(static_cast<const layer_header*>(layer));
    if (s->path == nullptr || s->path->points == nullptr || s->path->point_count < 1) return false;
    const auto* p = reinterpret_cast<const frisket_point*>(*s->path->points);
    const int n = s->path->point_count;
    const bool open = (layer->flags & 1) != 0 || s->path->open;
    const int segments = open ? n - 1 : n;
    const double px = x / 65536.0, py = y / 65536.0, limit = tolerance / 65536.0;
    if (segments < 1) return std::hypot(px - p[0].x / 65536.0, py - p[0].y / 65536.0) <= limit;
    for (int i = 0; i < segments; ++i) {
        const frisket_point& a = p[i];
        const frisket_point& b = p[(i + 1) % n];
        if (distance_to_segment(px, py, a.x / 65536.0, a.y / 65536.0, b.x / 65536.0, b.y / 65536.0) <= limit)
            return true;
    }
    return false;
}
