// Anti-aliased drawing of shape fills and strokes, against a 16 x 16 supersampled reference worked out here
// in long double on the exact curves: random cubic and straight paths, open and closed, compound with
// holes, both fill rules, every cap and join, miter limits, widths 0.5 to 40, clipped by the destination,
// drawn through render_shape and render_shape_transformed.
//
// Tolerance. Curves and round joins reach the scan converter flattened to within 0.25 pixel, so every
// drawn outline lies within 0.25 pixel of the exact one (a little more for fixed-point rounding: 0.3 is
// allowed). A pixel whose square, grown by that 0.3, lies wholly inside or wholly outside the exact part
// must be exactly covered (top byte 0) or untouched (255). Any other pixel is an edge pixel: moving the
// outline by 0.25 pixel changes its area by at most 0.25 times the outline's length inside it (at most
// sqrt 2), the reference itself is off by at most 1/16 of a pixel, and the drawn value is rounded to 8
// bits (twice where it is read back from a blended colour), so its coverage must be within
// 0.25 sqrt 2 + 1/16 + 2/255 of the reference's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Base/fixed_affine_record.h"
#include "Base/long_rect.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "PixelPasses/line_drawer.h"
#include "Platform/Display/headless_presenter.h"
#include "SelectionOps/shape_blend.h"
#include "Shapes/overlay_line_painter.h"
#include "Shapes/shape_blend_paths.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_render.h"
#include "Shapes/text_path_curve.h"
#include "support/polygon_shape.h"

namespace shape_render_reference {

using real = long double;

constexpr real kOutlineSlack = 0.3L;
const real kEdgeTolerance = 0.25L * std::sqrt(2.0L) + 1.0L / 16 + 2.0L / 255;

struct pt {
    real x, y;
};
pt operator+(pt a, pt b) {
    return {a.x + b.x, a.y + b.y};
}
pt operator-(pt a, pt b) {
    return {a.x - b.x, a.y - b.y};
}
pt operator*(real k, pt a) {
    return {k * a.x, k * a.y};
}
real dot(pt a, pt b) {
    return a.x * b.x + a.y * b.y;
}
real cross(pt a, pt b) {
    return a.x * b.y - a.y * b.x;
}
real length(pt a) {
    return std::sqrt(dot(a, a));
}
pt unit(pt a) {
    const real l = length(a);
    return l > 0 ? (1 / l) * a : pt{0, 0};
}

// A contour: anchors, and for each segment its two control points (a straight segment has its controls on
// its ends). Segment i runs from anchor i to anchor i + 1, the last of a closed contour back to anchor 0.
struct contour {
    std::vector<pt> anchors;
    std::vector<pt> c1, c2;
    bool open = false;
    size_t segments() const { return open ? anchors.size() - 1 : anchors.size(); }
    pt end_of(size_t i) const { return anchors[(i + 1) % anchors.size()]; }
};

struct figure {
    std::vector<contour> contours; // the first the root, the others its children
    bool even_odd = false;
    uint8_t cap = 0, join = 0;
    real width = 0;
    real miter = 7;
};

pt bezier(pt p0, pt p1, pt p2, pt p3, real t) {
    const real u = 1 - t;
    return (u * u * u) * p0 + (3 * u * u * t) * p1 + (3 * u * t * t) * p2 + (t * t * t) * p3;
}

// The exact part as tests on points: the segments finely divided (their chords within a few hundredths of a
// pixel of the curve), the joins at the anchors and the caps at open ends.
class reference {
  public:
    reference(const figure& f, bool stroke, const std::vector<real>& affine) : f_(f), stroke_(stroke) {
        const auto map = [&](pt p) {
            return pt{affine[0] * p.x + affine[2] * p.y + affine[4], affine[1] * p.x + affine[3] * p.y + affine[5]};
        };
        // Strokes under a turn, mirror and even scale keep their shape, the width scaled alike.
        h_ = f.width / 2 * std::sqrt(std::fabs(affine[0] * affine[3] - affine[1] * affine[2]));
        for (const contour& c : f.contours) {
            for (size_t i = 0; i < c.segments(); ++i) {
                const pt p0 = map(c.anchors[i]), p1 = map(c.c1[i]), p2 = map(c.c2[i]), p3 = map(c.end_of(i));
                const int pieces = 256;
                pt prev = p0;
                const size_t first = pieces_.size();
                for (int k = 1; k <= pieces; ++k) {
                    const pt q = bezier(p0, p1, p2, p3, real(k) / pieces);
                    if (length(q - prev) > 1e-9L) {
                        pieces_.push_back({prev, q});
                        prev = q;
                    }
                }
                // Between the pieces of one curve the stroke sweeps round: the gap on the outer side of
                // each turn is filled.
                for (size_t k = first + 1; k < pieces_.size(); ++k) {
                    const pt in = unit(pieces_[k - 1].b - pieces_[k - 1].a), out = unit(pieces_[k].b - pieces_[k].a);
                    const real turn = cross(in, out);
                    if (std::fabs(turn) < 1e-15L) continue;
                    const real side = turn > 0 ? -1 : 1;
                    const pt v = pieces_[k].a;
                    polygons_.push_back({{v, v + (side * h_) * pt{-in.y, in.x}, v + (side * h_) * pt{-out.y, out.x}}});
                }
                add_join_or_cap(c, i, map);
            }
            if (c.open) {
                const size_t last = c.segments() - 1;
                add_end_cap(map(c.end_of(last)), end_tangent(c, last, map));
                closing_.push_back({map(c.anchors.back()), map(c.anchors.front())});
            }
        }
        build_index();
    }

    bool inside(pt q) const { return stroke_ ? in_stroke(q) : in_fill(q); }

    // -1 when every point within r of q is outside the part, 1 when every one is inside (fills only: a
    // stroke's union has no simple boundary), 0 when that is not known.
    int classify(pt q, real r) const {
        const cell& here = cells_[size_t(cell_of(q.y)) * kCells + cell_of(q.x)];
        if (!stroke_) {
            for (int k : here.fill_pieces)
                if (segment_distance(q, all_fill_pieces_[size_t(k)]) <= r) return 0;
            return in_fill(q) ? 1 : -1;
        }
        for (int k : here.pieces)
            if (segment_distance(q, pieces_[size_t(k)]) <= h_ + r) return 0;
        for (int k : here.disks)
            if (length(q - disks_[size_t(k)]) <= h_ + r) return 0;
        for (int k : here.polygons) {
            const polygon& g = polygons_[size_t(k)];
            if (in_polygon(g, q)) return 0;
            for (size_t i = 0; i < g.p.size(); ++i)
                if (segment_distance(q, {g.p[i], g.p[(i + 1) % g.p.size()]}) <= r) return 0;
        }
        return -1;
    }

  private:
    struct piece {
        pt a, b;
    };
    struct polygon {
        std::vector<pt> p;
    };

    static pt start_tangent(pt p0, pt p1, pt p2, pt p3) {
        if (length(p1 - p0) > 1e-9L) return unit(p1 - p0);
        if (length(p2 - p0) > 1e-9L) return unit(p2 - p0);
        return unit(p3 - p0);
    }
    template <typename Map>
    static pt end_tangent(const contour& c, size_t i, Map map) {
        const pt p0 = map(c.anchors[i]), p1 = map(c.c1[i]), p2 = map(c.c2[i]), p3 = map(c.end_of(i));
        if (length(p3 - p2) > 1e-9L) return unit(p3 - p2);
        if (length(p3 - p1) > 1e-9L) return unit(p3 - p1);
        return unit(p3 - p0);
    }

    template <typename Map>
    void add_join_or_cap(const contour& c, size_t i, Map map) {
        const pt v = map(c.anchors[i]);
        const pt out = start_tangent(v, map(c.c1[i]), map(c.c2[i]), map(c.end_of(i)));
        if (c.open && i == 0) {
            // The start cap, facing back along the path.
            add_end_cap(v, -1 * out);
            return;
        }
        const size_t prev = (i + c.segments() - 1) % c.segments();
        const pt in = end_tangent(c, prev, map);
        const real turn = cross(in, out);
        if (std::fabs(turn) < 1e-12L) return;
        // The outer side is the one the path turns away from.
        const real side = turn > 0 ? -1 : 1;
        const pt n_in = side * pt{-in.y, in.x}, n_out = side * pt{-out.y, out.x};
        const pt a = v + h_ * n_in, b = v + h_ * n_out;
        if (f_.join == 1) {
            disks_.push_back(v);
            return;
        }
        const real cos_half = std::sqrt((1 + dot(in, out)) / 2); // of the turn: sin of half the inner angle
        if (f_.join == 0 && cos_half > 0 && 1 / cos_half <= f_.miter) {
            const pt tip = v + (h_ / cos_half) * unit(n_in + n_out);
            polygons_.push_back({{v, a, tip, b}});
        } else {
            polygons_.push_back({{v, a, b}});
        }
    }

    void add_end_cap(pt v, pt forward) {
        if (f_.cap == 1) disks_.push_back(v);
        if (f_.cap == 2) {
            const pt n{-forward.y, forward.x};
            const pt e = v + h_ * forward;
            polygons_.push_back({{v + h_ * n, e + h_ * n, e - h_ * n, v - h_ * n}});
        }
    }

    static real segment_distance(pt q, const piece& s) {
        const pt d = s.b - s.a;
        const real t = std::clamp(dot(q - s.a, d) / dot(d, d), real(0), real(1));
        return length(q - (s.a + t * d));
    }

    static bool in_polygon(const polygon& g, pt q) {
        // Convex, either order: every edge on the same side.
        int pos = 0, neg = 0;
        for (size_t i = 0; i < g.p.size(); ++i) {
            const real s = cross(g.p[(i + 1) % g.p.size()] - g.p[i], q - g.p[i]);
            if (s > 0) ++pos;
            if (s < 0) ++neg;
        }
        return pos == 0 || neg == 0;
    }

    // Every primitive listed in the cells of a grid its bounds meet, so that a point tests only its
    // cell's; rows list the pieces whose height range meets them, for the fill's crossings.
    static constexpr real kCell = 2;
    static constexpr int kCells = 80; // from -40 to 120 pixels
    // Primitives are listed in every cell within this much of them, for the distance a pixel's square
    // reaches from its centre.
    static constexpr real kReach = 1.1L;
    static int cell_of(real v) { return std::clamp(int(std::floor((v + 40) / kCell)), 0, kCells - 1); }
    struct cell {
        std::vector<int> pieces, disks, polygons, fill_pieces;
    };
    void add_to_cells(real x0, real y0, real x1, real y1, int index, std::vector<int> cell::*list) {
        for (int j = cell_of(y0); j <= cell_of(y1); ++j)
            for (int i = cell_of(x0); i <= cell_of(x1); ++i)
                (cells_[size_t(j) * kCells + i].*list).push_back(index);
    }
    void build_index() {
        cells_.assign(size_t(kCells) * kCells, cell{});
        rows_.assign(kCells, {});
        for (size_t k = 0; k < pieces_.size(); ++k) {
            const piece& s = pieces_[k];
            const real g = h_ + kReach;
            add_to_cells(std::min(s.a.x, s.b.x) - g, std::min(s.a.y, s.b.y) - g, std::max(s.a.x, s.b.x) + g,
                         std::max(s.a.y, s.b.y) + g, int(k), &cell::pieces);
        }
        all_fill_pieces_ = pieces_;
        all_fill_pieces_.insert(all_fill_pieces_.end(), closing_.begin(), closing_.end());
        for (size_t k = 0; k < all_fill_pieces_.size(); ++k) {
            const piece& s = all_fill_pieces_[k];
            for (int j = cell_of(std::min(s.a.y, s.b.y)); j <= cell_of(std::max(s.a.y, s.b.y)); ++j)
                rows_[size_t(j)].push_back(int(k));
            if (!stroke_) {
                const real g = kReach;
                add_to_cells(std::min(s.a.x, s.b.x) - g, std::min(s.a.y, s.b.y) - g, std::max(s.a.x, s.b.x) + g,
                             std::max(s.a.y, s.b.y) + g, int(k), &cell::fill_pieces);
            }
        }
        for (size_t k = 0; k < disks_.size(); ++k)
            add_to_cells(disks_[k].x - h_ - kReach, disks_[k].y - h_ - kReach, disks_[k].x + h_ + kReach,
                         disks_[k].y + h_ + kReach, int(k), &cell::disks);
        for (size_t k = 0; k < polygons_.size(); ++k) {
            real x0 = 1e9L, y0 = 1e9L, x1 = -1e9L, y1 = -1e9L;
            for (const pt& v : polygons_[k].p) {
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
            }
            add_to_cells(x0 - kReach, y0 - kReach, x1 + kReach, y1 + kReach, int(k), &cell::polygons);
        }
    }

    bool in_stroke(pt q) const {
        const real h2 = h_ * h_;
        const cell& here = cells_[size_t(cell_of(q.y)) * kCells + cell_of(q.x)];
        for (int k : here.pieces) {
            const piece& s = pieces_[size_t(k)];
            const pt d = s.b - s.a, w = q - s.a;
            const real t = dot(w, d) / dot(d, d);
            if (t < 0 || t > 1) continue;
            const real c = cross(d, w);
            if (c * c <= h2 * dot(d, d)) return true;
        }
        for (int k : here.disks)
            if (dot(q - disks_[size_t(k)], q - disks_[size_t(k)]) <= h2) return true;
        for (int k : here.polygons)
            if (in_polygon(polygons_[size_t(k)], q)) return true;
        return false;
    }

    bool in_fill(pt q) const {
        int winding = 0;
        const auto count = [&](pt a, pt b) {
            if ((a.y <= q.y) == (b.y <= q.y)) return;
            const real x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > q.x) winding += b.y > a.y ? 1 : -1;
        };
        for (int k : rows_[size_t(cell_of(q.y))])
            count(all_fill_pieces_[size_t(k)].a, all_fill_pieces_[size_t(k)].b);
        return f_.even_odd ? (winding & 1) != 0 : winding != 0;
    }

    const figure& f_;
    bool stroke_;
    real h_ = 0;
    std::vector<piece> pieces_;
    std::vector<piece> closing_;
    std::vector<pt> disks_;
    std::vector<polygon> polygons_;
    std::vector<piece> all_fill_pieces_;
    std::vector<cell> cells_;
    std::vector<std::vector<int>> rows_;
};

Fixed fx(real v) {
    return static_cast<Fixed>(std::llround(v * 65536));
}
FixedPoint fp(pt p) {
    return FixedPoint{fx(p.x), fx(p.y)};
}

// The shape layer of a figure: the first contour the root, the others its children.
shape_layer* contour_shape(const contour& c) {
    shape_layer* s = new_plain_shape();
    if (s == nullptr) return nullptr;
    const auto n = static_cast<int16_t>(c.anchors.size());
    if (alloc_shape_points(s, n) != 0) return s;
    path_point* p = shape_points(s);
    for (size_t i = 0; i < c.anchors.size(); ++i) {
        p[i].flags = path_point_cubic;
        p[i].anchor = fp(c.anchors[i]);
        if (i < c.segments()) {
            p[i].control1 = fp(c.c1[i]);
            p[i].control2 = fp(c.c2[i]);
        } else {
            p[i].control1 = p[i].control2 = p[i].anchor;
        }
    }
    p[n] = p[0];
    if (c.open) s->flags |= shape_flag_open;
    return s;
}

struct owned {
    shape_layer* s = nullptr;
    ~owned() {
        if (s != nullptr) dispose_layer(as_picture(s));
    }
};

shape_layer* figure_shape(const figure& f, bool stroke) {
    shape_layer* root = contour_shape(f.contours[0]);
    for (size_t k = 1; k < f.contours.size(); ++k) {
        shape_layer* child = contour_shape(f.contours[k]);
        list_insert_after(root->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(child)));
    }
    root->flags = (root->flags & shape_flag_open) | (stroke ? shape_flag_stroked : shape_flag_filled);
    if (f.even_odd) root->flags |= shape_flag_even_odd;
    root->cap_join = static_cast<uint8_t>(f.cap | f.join << 4);
    root->stroke_width = fx(f.width);
    root->miter_limit = fx(f.miter);
    root->fill_color = 0x00336699;
    root->stroke_color = 0x00993366;
    compute_shape_bounds(root);
    return root;
}

// Random contours inside a box: straight or cubic segments, the cubics' controls anywhere in the box.
contour random_contour(std::mt19937& rng, real x0, real y0, real size, bool open, bool curved, int count) {
    std::uniform_real_distribution<double> u(0, 1);
    contour c;
    c.open = open;
    const auto any = [&] { return pt{x0 + size * real(u(rng)), y0 + size * real(u(rng))}; };
    for (int i = 0; i < count; ++i)
        c.anchors.push_back(any());
    for (size_t i = 0; i < c.segments(); ++i) {
        if (curved) {
            c.c1.push_back(any());
            c.c2.push_back(any());
        } else {
            c.c1.push_back(c.anchors[i]);
            c.c2.push_back(c.end_of(i));
        }
    }
    return c;
}

// A circle of four cubics, clockwise or not.
contour circle(real cx, real cy, real r, bool reverse) {
    const real k = 0.5522847498L * r;
    contour c;
    const pt centre{cx, cy};
    const pt a[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const pt t[4] = {{0, k}, {-k, 0}, {0, -k}, {k, 0}};
    for (int i = 0; i < 4; ++i) {
        const int j = reverse ? 3 - i : i;
        c.anchors.push_back(centre + a[j]);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = reverse ? 3 - i : i, n = reverse ? (j + 3) % 4 : (j + 1) % 4;
        const real s = reverse ? -1 : 1;
        c.c1.push_back(centre + a[j] + s * t[j]);
        c.c2.push_back(centre + a[n] - s * t[n]);
    }
    return c;
}

struct comparison {
    int exact_wrong = 0;
    int edge_wrong = 0;
    real worst_edge = 0;
    std::string first_fault;
};

// The pixels drawn against the reference over the whole buffer: inside the destination by the rules
// above, outside it untouched.
comparison compare(const std::vector<uint32_t>& pixels, int width, int height, const Rect& dest,
                   const reference& ref, uint32_t background) {
    comparison out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t got = pixels[size_t(y) * width + x];
            const bool in_dest = x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom;
            if (!in_dest) {
                if (got != background) {
                    ++out.exact_wrong;
                    if (out.first_fault.empty())
                        out.first_fault = "outside the destination at " + std::to_string(x) + "," + std::to_string(y);
                }
                continue;
            }
            const pt centre{x + 0.5L, y + 0.5L};
            const int known = ref.classify(centre, std::sqrt(0.5L) + kOutlineSlack);
            bool all_in = known == 1, all_out = known == -1;
            if (known == 0) {
                // The square grown by the slack, sampled on its edges and inside.
                all_in = true;
                for (int j = 0; j <= 12 && all_in; ++j)
                    for (int i = 0; i <= 12 && all_in; ++i)
                        all_in = ref.inside({x - kOutlineSlack + (1 + 2 * kOutlineSlack) * i / 12,
                                             y - kOutlineSlack + (1 + 2 * kOutlineSlack) * j / 12});
            }
            int hits = all_in ? 256 : 0;
            if (!all_in && !all_out)
                for (int j = 0; j < 16; ++j)
                    for (int i = 0; i < 16; ++i)
                        hits += ref.inside({x + (i + 0.5L) / 16, y + (j + 0.5L) / 16}) ? 1 : 0;
            const int covered = 255 - int(got >> 24);
            const auto note = [&](const char* what) {
                if (out.first_fault.empty())
                    out.first_fault = std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) +
                                      ": drawn " + std::to_string(covered) + ", reference " +
                                      std::to_string(hits) + "/256";
            };
            if (all_in) {
                if (covered != 255) {
                    ++out.exact_wrong;
                    note("a covered pixel");
                }
            } else if (all_out) {
                if (got != background) {
                    ++out.exact_wrong;
                    note("an empty pixel");
                }
            } else {
                const real err = std::fabs(covered / 255.0L - hits / 256.0L);
                out.worst_edge = std::max(out.worst_edge, err);
                if (err > kEdgeTolerance) {
                    ++out.edge_wrong;
                    note("an edge pixel");
                }
            }
        }
    return out;
}

struct render_case {
    const char* name;
    int seed;
    bool stroke;
    bool open;
    bool curved;
    bool holes;
    bool even_odd;
    uint8_t cap, join;
    real width;
    real miter;
    bool transformed;
};

figure make_figure(const render_case& rc) {
    std::mt19937 rng(static_cast<unsigned>(rc.seed));
    figure f;
    f.even_odd = rc.even_odd;
    f.cap = rc.cap;
    f.join = rc.join;
    f.width = rc.width;
    f.miter = rc.miter;
    if (rc.holes) {
        // An outer contour with a hole running the other way round and an island inside the hole.
        f.contours.push_back(circle(40, 40, 26, false));
        f.contours.push_back(circle(42, 38, 14, true));
        f.contours.push_back(random_contour(rng, 36, 32, 10, false, rc.curved, 4));
    } else {
        f.contours.push_back(random_contour(rng, 12, 12, 56, rc.open, rc.curved, 5));
    }
    return f;
}

constexpr int kSide = 80;
constexpr uint32_t kBackground = 0xFF000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;

const render_case kCases[] = {
    // name, seed, stroke, open, curved, holes, even-odd, cap, join, width, miter, transformed
    {"straight closed fill nonzero", 1, false, false, false, false, false, 0, 0, 1, 7, false},
    {"straight closed fill even-odd", 2, false, false, false, false, true, 0, 0, 1, 7, false},
    {"curved closed fill nonzero", 3, false, false, true, false, false, 0, 0, 1, 7, false},
    {"curved closed fill even-odd", 4, false, false, true, false, true, 0, 0, 1, 7, false},
    {"curved open fill", 5, false, true, true, false, false, 0, 0, 1, 7, false},
    {"straight open fill even-odd", 6, false, true, false, false, true, 0, 0, 1, 7, false},
    {"holes nonzero", 7, false, false, true, true, false, 0, 0, 1, 7, false},
    {"holes even-odd", 8, false, false, true, true, true, 0, 0, 1, 7, false},
    {"transformed curved fill", 9, false, false, true, false, false, 0, 0, 1, 7, true},
    {"transformed holes even-odd", 10, false, false, true, true, true, 0, 0, 1, 7, true},
    {"butt cap miter join width 0.5", 11, true, true, false, false, false, 0, 0, 0.5L, 7, false},
    {"round cap round join width 3", 12, true, true, false, false, false, 1, 1, 3, 7, false},
    {"square cap bevel join width 8", 13, true, true, false, false, false, 2, 2, 8, 7, false},
    {"butt cap miter join width 12 limit 2", 14, true, true, false, false, false, 0, 0, 12, 2, false},
    {"miter join width 6 limit 20", 15, true, false, false, false, false, 0, 0, 6, 20, false},
    {"round join closed width 40", 16, true, false, false, false, false, 0, 1, 40, 7, false},
    {"bevel join closed width 20", 17, true, false, false, false, false, 0, 2, 20, 7, false},
    {"curved round stroke width 4", 18, true, true, true, false, false, 1, 1, 4, 7, false},
    {"curved closed round stroke width 1", 19, true, false, true, false, false, 0, 1, 1, 7, false},
    {"stroked holes round width 2", 20, true, false, true, true, false, 1, 1, 2, 7, false},
    {"transformed square cap miter width 5", 21, true, true, false, false, false, 2, 0, 5, 7, true},
    {"transformed round stroke width 10", 22, true, false, true, false, false, 1, 1, 10, 7, true},
};

class ShapeRenderReference : public ::testing::TestWithParam<render_case> {};

TEST_P(ShapeRenderReference, MatchesTheSupersampledReference) {
    const render_case& rc = GetParam();
    const figure f = make_figure(rc);
    owned shape{figure_shape(f, rc.stroke)};
    ASSERT_NE(shape.s, nullptr);
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, kBackground);
    // A destination short of the buffer on every side: the part is clipped to it.
    const Rect dest{3, 4, kSide - 5, kSide - 2};
    const int16_t part = rc.stroke ? kShapeStrokePart : kShapeFillPart;
    std::vector<real> affine{1, 0, 0, 1, real(dest.left), real(dest.top)};
    if (rc.transformed) {
        // A turn by 30 degrees and a scale of 0.8 about the picture's centre, then into the destination.
        const real c = 0.8L * std::cos(0.5235987756L), s = 0.8L * std::sin(0.5235987756L);
        FixedAffine m{fx(c), fx(s), fx(-s), fx(c), fx(12), fx(-6), 0, 0};
        // What the fixed-point matrix really holds is what the reference maps by.
        affine = {m.a / 65536.0L, m.b / 65536.0L, m.c / 65536.0L, m.d / 65536.0L, m.tx / 65536.0L + dest.left,
                  m.ty / 65536.0L + dest.top};
        // Blended by the normal method into opaque white, the coverage shows in the red channel.
        std::fill(pixels.begin(), pixels.end(), kWhite);
        render_shape_transformed(shape.s, m, pixels.data(), kSide, kSide, dest, part);
        const uint32_t red = ((rc.stroke ? shape.s->stroke_color : shape.s->fill_color) >> 16) & 0xFF;
        for (uint32_t& p : pixels) {
            if (p == kWhite) {
                p = kBackground;
                continue;
            }
            const long covered = std::lround(255.0 * (255.0 - double((p >> 16) & 0xFF)) / (255.0 - red));
            p = uint32_t(255 - std::clamp(covered, 0L, 255L)) << 24;
        }
    } else {
        // Origin (0, 0): the shape's point (h, v) lands at column h + dest.left, row v + dest.top.
        render_shape(shape.s, Point{0, 0}, 1, pixels.data(), kSide, kSide, dest, part, true, false);
        for (uint32_t& p : pixels)
            if ((p >> 24) == 255 && p != kBackground) p = kBackground; // direct writes a colour with no coverage
    }
    const reference ref(f, rc.stroke, affine);
    const comparison c = compare(pixels, kSide, kSide, dest, ref, kBackground);
    EXPECT_EQ(c.exact_wrong, 0) << rc.name << ": " << c.first_fault;
    EXPECT_EQ(c.edge_wrong, 0) << rc.name << ": worst " << double(c.worst_edge) << "; " << c.first_fault;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeRenderReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<render_case>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A sheet for a person to look at: fills by both rules, holes and islands, every cap and join at widths
// up to 40, blends (a filled triangle into a circle, a thin stroked circle into a thick square), and the
// curve a text is laid along with its handles, drawn anti-aliased onto white; written to
// shapes/sheet.png in the build folder.
TEST(ShapeRenderSheet, ShowsFillsHolesCapsAndJoins) {
    constexpr int kW = 640, kH = 660;
    std::vector<uint32_t> sheet(size_t(kW) * kH, kWhite);
    const Rect all{0, 0, kH, kW};
    const auto draw = [&](const figure& f, bool stroke, uint32_t colour) {
        owned s{figure_shape(f, stroke)};
        ASSERT_NE(s.s, nullptr);
        s.s->fill_color = s.s->stroke_color = colour;
        render_shape(s.s, Point{0, 0}, 1, sheet.data(), kH, kW, all, stroke ? kShapeStrokePart : kShapeFillPart,
                     false, false);
    };
    // A star of five points by both rules: its middle is a hole only by the even-odd rule.
    for (int rule = 0; rule < 2; ++rule) {
        figure star;
        star.even_odd = rule == 1;
        contour c;
        for (int k = 0; k < 5; ++k) {
            const real a = -1.5707963268L + k * 2.5132741229L; // 144 degrees a step
            c.anchors.push_back({70 + rule * 130 + 55 * std::cos(a), 75 + 55 * std::sin(a)});
        }
        for (size_t i = 0; i < c.anchors.size(); ++i) {
            c.c1.push_back(c.anchors[i]);
            c.c2.push_back(c.end_of(i));
        }
        star.contours.push_back(c);
        draw(star, false, 0x00204080);
    }
    // A ring with an island, by both rules.
    for (int rule = 0; rule < 2; ++rule) {
        figure ring;
        ring.even_odd = rule == 1;
        ring.contours = {circle(330 + rule * 130, 75, 55, false), circle(330 + rule * 130, 75, 35, true),
                         circle(330 + rule * 130, 75, 15, false)};
        draw(ring, false, 0x00803020);
    }
    // Caps: butt, round, square on a thick open line, its thin centre line over it.
    for (uint8_t cap = 0; cap < 3; ++cap) {
        figure line;
        line.cap = cap;
        line.width = 24;
        contour c;
        c.open = true;
        c.anchors = {{40, 180 + 50.0L * cap}, {200, 180 + 50.0L * cap}};
        c.c1 = {c.anchors[0]};
        c.c2 = {c.anchors[1]};
        line.contours.push_back(c);
        draw(line, true, 0x00208040);
        line.width = 1;
        draw(line, true, 0x00000000);
    }
    // Joins: miter, round, bevel on a zigzag, and a miter past its limit, with a curve through them.
    for (uint8_t join = 0; join < 4; ++join) {
        figure zig;
        zig.join = join == 3 ? 0 : join;
        zig.miter = join == 3 ? 1.5L : 10;
        zig.width = 16;
        contour c;
        c.open = true;
        const real x = 250 + 95.0L * join;
        c.anchors = {{x, 340}, {x + 20, 180}, {x + 40, 340}, {x + 60, 200}};
        for (size_t i = 0; i + 1 < c.anchors.size(); ++i) {
            c.c1.push_back(c.anchors[i]);
            c.c2.push_back(c.anchors[i + 1]);
        }
        zig.contours.push_back(c);
        draw(zig, true, 0x00602080);
    }
    figure curve;
    curve.cap = 1;
    curve.join = 1;
    curve.width = 40;
    contour c;
    c.open = true;
    c.anchors = {{40, 350}, {220, 350}};
    c.c1 = {{100, 270}};
    c.c2 = {{160, 430}};
    curve.contours.push_back(c);
    draw(curve, true, 0x00C08000);

    // Blends: the two shapes and the steps between them, their paths cut to match and started alike.
    const blend_settings_record kept = blend_settings;
    const auto blend_row = [&](const figure& from, const figure& to, bool stroke, uint32_t c0, uint32_t c1,
                               int16_t steps, int16_t ramp, int16_t space) {
        owned a{figure_shape(from, stroke)}, b{figure_shape(to, stroke)};
        ASSERT_NE(a.s, nullptr);
        ASSERT_NE(b.s, nullptr);
        a.s->fill_color = a.s->stroke_color = c0;
        b.s->fill_color = b.s->stroke_color = c1;
        blend_settings = blend_settings_record{1.0, steps, ramp, space, 1, 1};
        align_shape_start(a.s);
        align_shape_start(b.s);
        equalise_arc_lengths(a.s, b.s);
        ASSERT_EQ(a.s->point_count, b.s->point_count);
        const int16_t part = stroke ? kShapeStrokePart : kShapeFillPart;
        render_shape(a.s, Point{0, 0}, 1, sheet.data(), kH, kW, all, part, false, false);
        for (int16_t i = 1; i <= steps; ++i) {
            const double t = double(i) / (steps + 1);
            owned q{copy_shape_tree(a.s)};
            ASSERT_NE(q.s, nullptr);
            interpolate_shape(q.s, b.s, blend_ramp(t), Fixed(t * 65536 + 0.5));
            render_shape(q.s, Point{0, 0}, 1, sheet.data(), kH, kW, all, part, false, false);
        }
        render_shape(b.s, Point{0, 0}, 1, sheet.data(), kH, kW, all, part, false, false);
    };
    figure triangle;
    contour tri;
    tri.anchors = {{60, 410}, {85, 450}, {35, 450}};
    for (size_t i = 0; i < tri.anchors.size(); ++i) {
        tri.c1.push_back(tri.anchors[i]);
        tri.c2.push_back(tri.end_of(i));
    }
    triangle.contours.push_back(tri);
    figure round;
    round.contours.push_back(circle(590, 430, 28, false));
    blend_row(triangle, round, false, 0x00C02020, 0x002040C0, 5, 1, 1);
    figure thin;
    thin.width = 2;
    thin.contours.push_back(circle(50, 490, 18, false));
    figure square;
    square.width = 10;
    square.join = 0;
    contour sq;
    sq.anchors = {{560, 468}, {600, 468}, {600, 508}, {560, 508}}; // clockwise, as the circle runs
    for (size_t i = 0; i < sq.anchors.size(); ++i) {
        sq.c1.push_back(sq.anchors[i]);
        sq.c2.push_back(sq.end_of(i));
    }
    square.contours.push_back(sq);
    blend_row(thin, square, true, 0x0020A040, 0x00A020A0, 6, 4, 2);
    blend_settings = kept;

    // A text path of two segments, its middle anchor selected: the curve, the anchors' squares, and the
    // middle anchor's two controls with their lines.
    {
        std::unique_ptr<CScanConverter> converter(new_scan_converter());
        ASSERT_NE(converter, nullptr);
        CScanConverter* kept_converter = scan_converter;
        scan_converter = converter.get();
        DTCurveTransformation path;
        path.set_curve_mode(1);
        ASSERT_EQ(path.add_curve_point(Point{0, 420}), 2);
        ASSERT_TRUE(path.select_anchor(1));
        CPixmap target;
        target.DescribePixels(sheet.data(), kW, kH, 32);
        const LongRect clip{0, 0, kW, kH};
        const float_affine view{1, 0, 0, 1, 100, 580};
        overlay_lines lines;
        EXPECT_TRUE(path.draw_curve_handles(target, clip, view, lines));
        scan_converter = kept_converter;
        EXPECT_EQ(sheet[size_t(580) * kW + 100], handle_square_color) << "the start anchor's square";
        EXPECT_EQ(sheet[size_t(580) * kW + 300], handle_square_color) << "the middle anchor's square";
    }

    // The star's middle by the two rules, the ring's hole and its island.
    const auto at = [&](int x, int y) { return sheet[size_t(y) * kW + x]; };
    EXPECT_EQ(at(70, 80), 0x00204080u) << "the nonzero star's middle is filled";
    EXPECT_EQ(at(200, 80), kWhite) << "the even-odd star's middle is a hole";
    EXPECT_EQ(at(330, 75 - 25), kWhite) << "the ring's hole";
    EXPECT_EQ(at(330, 75), 0x00803020u) << "the island in the hole";
    // The middle one of the five filled steps lies halfway along, its colour halfway between.
    EXPECT_EQ(at(324, 430), 0x00703070u) << "the middle blend step";
    EXPECT_EQ(at(45, 490), kWhite) << "a stroked blend keeps its middle empty";
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/shapes";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/sheet.png", sheet.data(), kW, kH, kW));
}

// The three ways a span is written: directly (colour and coverage), into the top bytes only and only toward
// more coverage, and blended by a composite method through the shared row buffer, a span wider than the
// buffer in pieces of its width.
TEST(ShapeSpanWriting, DirectCoverageOnlyAndBlendedInPieces) {
    constexpr int kWide = 4000; // nearly twice the buffer
    constexpr uint32_t kBelow = 0x40A08020u; // a hue of its own, so that every method changes it
    struct row {
        const char* what;
        bool direct, coverage_only;
        int16_t method;
    } rows[] = {
        {"direct", true, false, 0},
        {"coverage only", false, true, 0},
        {"blended by method 2", false, false, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        figure f;
        contour bar;
        bar.anchors = {{0, 0}, {kWide, 0}, {kWide, 3}, {0, 3}};
        for (size_t i = 0; i < 4; ++i) {
            bar.c1.push_back(bar.anchors[i]);
            bar.c2.push_back(bar.end_of(i));
        }
        f.contours.push_back(bar);
        owned shape{figure_shape(f, false)};
        ASSERT_NE(shape.s, nullptr);
        shape.s->flags |= static_cast<uint32_t>(r.method) << kShapeFillMethodShift;
        // Row 3 is half covered by a bar whose bottom is moved to 3.5.
        path_point* p = shape_points(shape.s);
        p[2].anchor.v = p[3].anchor.v = p[1].control2.v = p[2].control1.v = p[2].control2.v = p[3].control1.v =
            fx(3.5L);
        compute_shape_bounds(shape.s);
        std::vector<uint32_t> pixels(size_t(kWide) * 5, kBelow);
        // Row 1 starts more covered than the bar's half row will be.
        render_shape(shape.s, Point{0, 0}, 1, pixels.data(), 5, kWide, Rect{0, 0, 5, kWide}, kShapeFillPart, r.direct,
                     r.coverage_only);
        const uint32_t colour = shape.s->fill_color;
        for (int x = 0; x < kWide; ++x) {
            const uint32_t covered = pixels[size_t(kWide) + x], half = pixels[size_t(3) * kWide + x];
            const uint32_t untouched = pixels[size_t(4) * kWide + x];
            ASSERT_EQ(untouched, kBelow) << x;
            ASSERT_EQ(covered, pixels[size_t(kWide)]) << "every pixel of a row alike, column " << x;
            if (r.direct || r.coverage_only) {
                // (A partly covered pixel is blended with dither, which varies along the row.)
                ASSERT_EQ(half, pixels[size_t(3) * kWide]) << "every pixel of a row alike, column " << x;
            }
            if (r.direct) {
                ASSERT_EQ(covered, colour);
                ASSERT_EQ(half, colour | 127u << 24);
            } else if (r.coverage_only) {
                ASSERT_EQ(covered, kBelow & 0x00FFFFFFu) << "full coverage, the colour bytes kept";
                ASSERT_EQ(half, kBelow) << "already more covered than half: unchanged";
            } else {
                ASSERT_NE(covered, kBelow) << "blended, column " << x;
                ASSERT_NE(half, kBelow) << "blended, column " << x;
            }
        }
    }
}

} // namespace shape_render_reference
