#pragma once
// References for the kit's fills and strokes, computed from the geometry alone: which points of the plane a
// stroked polyline covers (the offset bands of its segments, its caps and its joins) and which a set of
// polygons covers by either rule, turned into per-pixel coverage by n by n samples at the centres of a
// regular grid in each pixel. A pixel that no boundary crosses is settled by one test, which gives the same
// value as its samples would; only the others are sampled.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace stroke_reference {

struct Pt {
    double x, y;
};

inline Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, double k) {
    return {a.x * k, a.y * k};
}
inline double dot(Pt a, Pt b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(Pt a, Pt b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Pt a) {
    return std::hypot(a.x, a.y);
}

enum class Cap { Butt, Round, Square };
enum class Join { Miter, Round, Bevel };

// A polyline stroked with half width w. limit is the longest miter, in half widths, still drawn as a
// miter; longer ones are bevelled.
struct StrokeSpec {
    std::vector<Pt> points;
    bool closed;
    double w;
    Cap cap;
    Join join;
    double limit;
};

// The left of direction u on the screen (y down), at distance w.
inline Pt left_of(Pt u, double w) {
    return Pt{u.y, -u.x} * w;
}

struct Box {
    double x0, y0, x1, y1;
    Pt corner(int i) const { return {i & 1 ? x1 : x0, i & 2 ? y1 : y0}; }
};

enum class Overlap { Outside, Inside, Mixed };

// A convex polygon, its corners kept in the order that makes cross(next - this, p - this) >= 0 inside.
class Convex {
  public:
    explicit Convex(std::vector<Pt> corners) : p_(std::move(corners)) {
        double area = 0;
        for (size_t i = 0; i < p_.size(); ++i)
            area += cross(p_[i], p_[(i + 1) % p_.size()]);
        if (area < 0) std::reverse(p_.begin(), p_.end());
    }

    bool Contains(Pt q) const {
        for (size_t i = 0; i < p_.size(); ++i)
            if (cross(p_[(i + 1) % p_.size()] - p_[i], q - p_[i]) < -1e-12) return false;
        return true;
    }

    // Inside when all four corners are (the polygon is convex); outside when an edge of the polygon or
    // of the box separates them.
    Overlap Classify(const Box& b) const {
        bool all_in = true;
        for (int i = 0; i < 4; ++i)
            all_in = all_in && Contains(b.corner(i));
        if (all_in) return Overlap::Inside;
        double x0 = p_[0].x, x1 = x0, y0 = p_[0].y, y1 = y0;
        for (const Pt& q : p_) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        if (x1 < b.x0 || x0 > b.x1 || y1 < b.y0 || y0 > b.y1) return Overlap::Outside;
        for (size_t i = 0; i < p_.size(); ++i) {
            const Pt e = p_[(i + 1) % p_.size()] - p_[i];
            bool separated = true;
            for (int k = 0; k < 4 && separated; ++k)
                separated = cross(e, b.corner(k) - p_[i]) < 0;
            if (separated) return Overlap::Outside;
        }
        return Overlap::Mixed;
    }

  private:
    std::vector<Pt> p_;
};

struct Disc {
    Pt c;
    double r;

    bool Contains(Pt q) const { return length(q - c) <= r; }
    Overlap Classify(const Box& b) const {
        bool all_in = true;
        for (int i = 0; i < 4; ++i)
            all_in = all_in && Contains(b.corner(i));
        if (all_in) return Overlap::Inside;
        const Pt nearest{std::clamp(c.x, b.x0, b.x1), std::clamp(c.y, b.y0, b.y1)};
        return length(nearest - c) > r ? Overlap::Outside : Overlap::Mixed;
    }
};

// The points a stroked polyline covers: the union of convex pieces.
class StrokeRegion {
  public:
    explicit StrokeRegion(const StrokeSpec& s) {
        std::vector<Pt> pts;
        for (const Pt& p : s.points)
            if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
        if (s.closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
            pts.pop_back();
        const size_t n = pts.size();
        if (n < 2) return;
        const size_t segments = s.closed ? n : n - 1;
        std::vector<Pt> dirs;
        for (size_t i = 0; i < segments; ++i) {
            const Pt a = pts[i], b = pts[(i + 1) % n];
            const Pt u = (b - a) * (1 / length(b - a));
            dirs.push_back(u);
            Pt from = a, to = b;
            if (!s.closed && s.cap == Cap::Square) {
                if (i == 0) from = from - u * s.w;
                if (i + 1 == segments) to = to + u * s.w;
            }
            const Pt side = left_of(u, s.w);
            pieces_.push_back(Convex({from + side, to + side, to - side, from - side}));
        }
        for (size_t i = 0; i < n; ++i) {
            if (!s.closed && (i == 0 || i + 1 == n)) continue;
            const Pt v = pts[i];
            const Pt u1 = dirs[(i + segments - 1) % segments], u2 = dirs[i % segments];
            const double turn = cross(u1, u2);
            if (turn == 0) continue;
            if (s.join == Join::Round) {
                discs_.push_back({v, s.w});
                continue;
            }
            // The outer side is the left of the path for a turn clockwise on the screen.
            const Pt o1 = left_of(u1, turn > 0 ? s.w : -s.w), o2 = left_of(u2, turn > 0 ? s.w : -s.w);
            const double m = 1 / std::sqrt((1 + dot(u1, u2)) / 2);
            if (s.join == Join::Miter && m <= s.limit) {
                const Pt mid = o1 + o2;
                pieces_.push_back(Convex({v, v + o1, v + mid * (s.w * m / length(mid)), v + o2}));
            } else {
                pieces_.push_back(Convex({v, v + o1, v + o2}));
            }
        }
        if (!s.closed && s.cap == Cap::Round) {
            discs_.push_back({pts.front(), s.w});
            discs_.push_back({pts.back(), s.w});
        }
    }

    bool Contains(Pt p) const {
        return std::any_of(pieces_.begin(), pieces_.end(), [&](const Convex& c) { return c.Contains(p); }) ||
               std::any_of(discs_.begin(), discs_.end(), [&](const Disc& d) { return d.Contains(p); });
    }

    Overlap Classify(const Box& b) const {
        bool mixed = false;
        for (const Convex& c : pieces_) {
            const Overlap o = c.Classify(b);
            if (o == Overlap::Inside) return o;
            mixed |= o == Overlap::Mixed;
        }
        for (const Disc& d : discs_) {
            const Overlap o = d.Classify(b);
            if (o == Overlap::Inside) return o;
            mixed |= o == Overlap::Mixed;
        }
        return mixed ? Overlap::Mixed : Overlap::Outside;
    }

  private:
    std::vector<Convex> pieces_;
    std::vector<Disc> discs_;
};

// Polygons filled by the nonzero rule or the even-odd rule.
class PolygonRegion {
  public:
    PolygonRegion(std::vector<std::vector<Pt>> polys, bool nonzero)
        : polys_(std::move(polys)), nonzero_(nonzero) {}

    bool Contains(Pt p) const {
        int winding = 0, crossings = 0;
        for (const std::vector<Pt>& poly : polys_)
            for (size_t i = 0; i < poly.size(); ++i) {
                const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
                if ((a.y <= p.y) == (b.y <= p.y)) continue;
                if (a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) <= p.x) continue;
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        return nonzero_ ? winding != 0 : (crossings & 1) != 0;
    }

    // Mixed when an edge may cross the box; otherwise its centre speaks for all of it.
    Overlap Classify(const Box& b) const {
        for (const std::vector<Pt>& poly : polys_)
            for (size_t i = 0; i < poly.size(); ++i) {
                const Pt p = poly[i], q = poly[(i + 1) % poly.size()];
                if (std::max(p.x, q.x) < b.x0 || std::min(p.x, q.x) > b.x1 || std::max(p.y, q.y) < b.y0 ||
                    std::min(p.y, q.y) > b.y1)
                    continue;
                bool pos = false, neg = false;
                for (int k = 0; k < 4; ++k) {
                    const double c = cross(q - p, b.corner(k) - p);
                    pos |= c >= 0;
                    neg |= c <= 0;
                }
                if (pos && neg) return Overlap::Mixed;
            }
        return Contains({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}) ? Overlap::Inside : Overlap::Outside;
    }

  private:
    std::vector<std::vector<Pt>> polys_;
    bool nonzero_;
};

// Coverage of each pixel of a w by h area (0 to 1); (ox, oy) is the plane's point at the area's top-left
// corner.
template <typename Region>
std::vector<double> supersample(const Region& region, int32_t w, int32_t h, double ox, double oy,
                                int n = 16) {
    std::vector<double> out(size_t(w) * size_t(h), 0.0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Box box{ox + x, oy + y, ox + x + 1, oy + y + 1};
            const Overlap o = region.Classify(box);
            double& cell = out[size_t(y) * size_t(w) + size_t(x)];
            if (o != Overlap::Mixed) {
                cell = o == Overlap::Inside ? 1 : 0;
                continue;
            }
            int hits = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    hits += region.Contains({box.x0 + (i + 0.5) / n, box.y0 + (j + 0.5) / n}) ? 1 : 0;
            cell = double(hits) / (n * n);
        }
    return out;
}

} // namespace stroke_reference
