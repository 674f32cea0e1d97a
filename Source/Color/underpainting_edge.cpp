/*
 * Sizes the border from an edge amount and rasterises the shape inside it as a byte mask.
 * Rectangle and oval are filled straight from the inset; the jagged shape starts as a five-point
 * rectangle, has its four sides jittered and then goes through a scanline fill. The jitter draws
 * on two generator words in the shared underpainting record, so the same edge comes back only if
 * those words are set back first.
 */
#include "Color/underpainting_edge.h"

#include <algorithm>
#include <cmath>

#include "Color/underpainting.h"

// Half a pixel rounds away from zero: 0.5 on an 800 x 600 canvas gives 0.5 * 0.25 * 600 = 75.
int32_t edge_border_width(double edge_fraction, int16_t width, int16_t height) {
    return static_cast<int32_t>(std::lround(edge_fraction * 0.25 * std::min(width, height)));
}

// Both words advance on each call, so the number and order of calls are part of the resulting
// edge.
uint16_t next_jagged_random() {
    uint32_t* state = underpainting().jagged_random;
    uint32_t& z = state[0];
    uint32_t& w = state[1];
    z = 36969u * (z & 0xFFFFu) + (z >> 16) + 214013u;
    w = 18000u * (w & 0xFFFFu) + (w >> 16) + 2654435769u;
    return static_cast<uint16_t>((z ^ w) & 0xFFFFu);
}

void jitter_polygon_edge(std::vector<edge_point>& points, int count, int first, int32_t border, int sx,
                         int sy) {
    // Both end points must exist, and a positive count keeps the division for t away from zero.
    if (first < 0 || size_t(first) + 1 >= points.size() || count <= 0) return;
    // The ends are copied because each insert below shifts the vector's elements and may
    // reallocate them.
    const edge_point p0 = points[size_t(first)];
    const edge_point p1 = points[size_t(first) + 1];
    const double t = 1.0 / (count + 1);
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double ax = double(sx * border), ay = double(sy * border);
    // Inserting at one fixed index while k falls leaves the points in ascending order: with count
    // 2, the 2/3 point goes in first and the 1/3 point then lands before it.
    for (int k = count; k >= 1; --k) {
        const double u = next_jagged_random() / 65535.0 - 0.5;
        const edge_point p{p0.x + k * t * dx + u * ax, p0.y + k * t * dy + u * ay};
        points.insert(points.begin() + first + 1, p);
    }
}

void jitter_border_polygon(std::vector<edge_point>& points, int32_t border) {
    // A finished side has grown by n points, so the next starts n + 1 further on: 0, 11, 22, 33
    // for n = 10. The sides must therefore be done in this order.
    const int n = kJaggedSidePoints;
    jitter_polygon_edge(points, n, 0, border, 1, 0);
    jitter_polygon_edge(points, n, n + 1, border, 0, -1);
    jitter_polygon_edge(points, n, 2 * (n + 1), border, -1, 0);
    jitter_polygon_edge(points, n, 3 * (n + 1), border, 0, 1);
}

std::vector<edge_point> jagged_border_polygon(const Rect& inset, int32_t border) {
    std::vector<edge_point> points;
    points.reserve(kJaggedPolygonPoints);
    const double l = inset.left, t = inset.top, r = inset.right, b = inset.bottom;
    points = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
    jitter_border_polygon(points, border);
    return points;
}

namespace {

// Even-odd fill of the closed polygon at the pixels' centres, row by row.
void fill_polygon(const std::vector<edge_point>& points, int16_t width, int16_t height,
                  std::vector<uint8_t>& out) {
    std::vector<double> crossings;
    for (int y = 0; y < height; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const edge_point a = points[i], b = points[i + 1];
            // Counting only one end as inclusive gives a vertex on the scanline to one side of the
            // test, skips horizontal edges (no division by zero) and keeps the crossings of a
            // closed polygon even.
            if ((a.y <= cy) == (b.y <= cy)) continue;
            crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        uint8_t* row = out.data() + size_t(y) * size_t(width);
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre lies between the two crossings.
            const int from = std::max(0, int(std::ceil(crossings[i] - 0.5)));
            // Crossings at 2.3 and 5.7 give from 2 and to 6, so pixels 2 to 5 are set.
            const int to = std::min(int(width), int(std::ceil(crossings[i + 1] - 0.5)));
            for (int x = from; x < to; ++x)
                row[x] = 255;
        }
    }
}

} // namespace

std::vector<uint8_t> inner_shape_coverage(int32_t edge_type, const Rect& inset, int32_t border, int16_t width,
                                          int16_t height) {
    // Negative sizes become 0 before the cast to size_t, which would turn them into huge counts.
    std::vector<uint8_t> out(size_t(std::max<int16_t>(width, 0)) * size_t(std::max<int16_t>(height, 0)), 0);
    if (width <= 0 || height <= 0) return out;
    switch (edge_type) {
    case 1:
        for (int y = std::max<int>(inset.top, 0); y < std::min<int>(inset.bottom, height); ++y)
            for (int x = std::max<int>(inset.left, 0); x < std::min<int>(inset.right, width); ++x)
                out[size_t(y) * size_t(width) + size_t(x)] = 255;
        break;
    case 2: {
        const double cx = (inset.left + inset.right) / 2.0, cy = (inset.top + inset.bottom) / 2.0;
        const double rx = (inset.right - inset.left) / 2.0, ry = (inset.bottom - inset.top) / 2.0;
        // An inset with no width or height covers nothing, and the divisions below need non-zero
        // radii.
        if (rx <= 0 || ry <= 0) break;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                if (u * u + v * v <= 1.0) out[size_t(y) * size_t(width) + size_t(x)] = 255;
            }
        break;
    }
    case 3:
        fill_polygon(jagged_border_polygon(inset, border), width, height, out);
        break;
    default:
        break;
    }
    return out;
}
