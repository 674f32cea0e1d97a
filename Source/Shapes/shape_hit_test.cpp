#include "Shapes/shape_hit_test.h"

#include <algorithm>
#include <cmath>

#include "Shapes/path_visitor.h"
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
    const std::vector<FixedPoint> p = shape_path_polygon(s);
    if (p.empty()) return false;
    const int n = static_cast<int>(p.size());
    const bool open = shape_is_open(s);
    const int segments = open ? n - 1 : n;
    const double px = x / 65536.0, py = y / 65536.0, limit = tolerance / 65536.0;
    if (segments < 1) return std::hypot(px - p[0].h / 65536.0, py - p[0].v / 65536.0) <= limit;
    for (int i = 0; i < segments; ++i) {
        const FixedPoint& a = p[static_cast<size_t>(i)];
        const FixedPoint& b = p[static_cast<size_t>((i + 1) % n)];
        if (distance_to_segment(px, py, a.h / 65536.0, a.v / 65536.0, b.h / 65536.0, b.v / 65536.0) <= limit)
            return true;
    }
    return false;
}
