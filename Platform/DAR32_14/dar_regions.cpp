/*
 * Keeps areas of pixels as sorted bands of rows and does set arithmetic on them. Union, difference
 * and intersection share one path: the rows are cut at every band edge of both inputs, the spans
 * of each strip are combined, and equal neighbours are merged again. That merging keeps the form
 * unique, which the equality and rectangle tests rely on. Regions from new_region belong to the
 * caller until dispose_region; the desktop region is a shared static one.
 */
#include "Platform/DAR32_14/dar_regions.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

// A band covers rows [top, bottom) and holds the spans [xs[0], xs[1]), [xs[2], xs[3]), ... sorted, disjoint
// and not touching. Bands are sorted, never overlap, never empty, and two touching bands never hold equal
// spans (they are merged), so equal areas always have equal representations.
namespace {
struct band {
    // Wider than the 16-bit coordinates callers pass, so an offset past that range keeps its
    // shape; results are clamped only when handed out as Rect.
    int32_t top, bottom;
    std::vector<int32_t> xs;
};
} // namespace

struct layer_region {
    std::vector<band> bands;
};

namespace {

int16_t clamp16(int32_t v) {
    return int16_t(
        std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

enum class region_op { unite, subtract, intersect };

// Each operation is false when the point is in neither input. combine depends on this when it
// skips strips that both inputs leave empty.
bool apply(region_op op, bool in_a, bool in_b) {
    switch (op) {
    case region_op::unite:
        return in_a || in_b;
    case region_op::subtract:
        return in_a && !in_b;
    case region_op::intersect:
        return in_a && in_b;
    }
    return false;
}

// Combines two span lists of one row into out by walking both lists' edges in order.
void combine_spans(region_op op, const std::vector<int32_t>* a, const std::vector<int32_t>* b,
                   std::vector<int32_t>& out) {
    // Stands in for a null list, which means the row has no spans on that side.
    static const std::vector<int32_t> none;
    const std::vector<int32_t>& sa = a ? *a : none;
    const std::vector<int32_t>& sb = b ? *b : none;
    out.clear();
    size_t ia = 0, ib = 0;
    bool in_a = false, in_b = false, inside = false;
    while (ia < sa.size() || ib < sb.size()) {
        int32_t x;
        if (ib >= sb.size() || (ia < sa.size() && sa[ia] <= sb[ib]))
            x = sa[ia];
        else
            x = sb[ib];
        // All edges at x are consumed from both lists before deciding. Uniting [0, 5) with [5, 9)
        // turns one off and the other on at 5, so no edge is written and the result is the single
        // span [0, 9).
        while (ia < sa.size() && sa[ia] == x) {
            in_a = !in_a;
            ++ia;
        }
        while (ib < sb.size() && sb[ib] == x) {
            in_b = !in_b;
            ++ib;
        }
        bool now = apply(op, in_a, in_b);
        if (now != inside) {
            out.push_back(x);
            inside = now;
        }
    }
}

// Appends a band, merging it into the previous one when they touch and hold the same spans.
void push_band(std::vector<band>& bands, int32_t top, int32_t bottom, std::vector<int32_t>& xs) {
    // Empty strips are dropped, which keeps the rule that a stored band has spans and height.
    if (xs.empty() || bottom <= top) return;
    if (!bands.empty() && bands.back().bottom == top && bands.back().xs == xs) {
        bands.back().bottom = bottom;
        return;
    }
    bands.push_back(band{top, bottom, xs});
}

// The index only moves forward, so calls on one list must come with rising y. Null means that y
// falls in a gap or past the last band.
const std::vector<int32_t>* spans_at(const std::vector<band>& bands, size_t& index, int32_t y) {
    while (index < bands.size() && bands[index].bottom <= y)
        ++index;
    if (index < bands.size() && bands[index].top <= y) return &bands[index].xs;
    return nullptr;
}

// For a on rows 0 to 10 and b on rows 5 to 15 the cuts are 0, 5, 10 and 15. With equal spans,
// unite yields three strips that push_band joins into one, while subtract keeps only rows 0 to 5.
std::vector<band> combine(region_op op, const std::vector<band>& a, const std::vector<band>& b) {
    std::vector<int32_t> ys;
    ys.reserve((a.size() + b.size()) * 2);
    for (const band& bd : a) {
        ys.push_back(bd.top);
        ys.push_back(bd.bottom);
    }
    for (const band& bd : b) {
        ys.push_back(bd.top);
        ys.push_back(bd.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<band> out;
    std::vector<int32_t> row;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        // No band starts or ends between two neighbouring cuts, so the spans at the strip's top
        // row hold for all of it.
        const std::vector<int32_t>* sa = spans_at(a, ia, ys[i]);
        const std::vector<int32_t>* sb = spans_at(b, ib, ys[i]);
        if (!sa && !sb) continue;
        combine_spans(op, sa, sb, row);
        push_band(out, ys[i], ys[i + 1], row);
    }
    return out;
}

void combine_into(region_op op, RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (!a || !b || !dst) return;
    // The result is built separately before it is assigned, so dst may be the same region as a or
    // b.
    dst->bands = combine(op, a->bands, b->bands);
}

layer_region& desktop() {
    static layer_region region;
    return region;
}

} // namespace

RgnHandle new_region() {
    // Gives null when memory runs out instead of throwing.
    return new (std::nothrow) layer_region;
}

void dispose_region(RgnHandle rgn) {
    // The desktop region is static, not from new, so it must not reach delete.
    if (rgn == &desktop()) return;
    delete rgn;
}

void copy_region(RgnHandle src, RgnHandle dst) {
    if (!src || !dst || src == dst) return;
    dst->bands = src->bands;
}

void set_empty_region(RgnHandle rgn) {
    if (rgn) rgn->bands.clear();
}

void set_rect_region(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!rgn) return;
    rgn->bands.clear();
    // An empty or crossed rectangle leaves the region empty rather than storing a band without
    // area.
    if (right <= left || bottom <= top) return;
    rgn->bands.push_back(band{top, bottom, {left, right}});
}

void rect_region(RgnHandle rgn, const Rect* r) {
    if (!r) {
        set_empty_region(rgn);
        return;
    }
    set_rect_region(rgn, r->left, r->top, r->right, r->bottom);
}

void union_region(RgnHandle a, RgnHandle b, RgnHandle dst) {
    combine_into(region_op::unite, a, b, dst);
}
void diff_region(RgnHandle a, RgnHandle b, RgnHandle dst) {
    combine_into(region_op::subtract, a, b, dst);
}
void sect_region(RgnHandle a, RgnHandle b, RgnHandle dst) {
    combine_into(region_op::intersect, a, b, dst);
}

// All edges move by the same amount, so order, gaps and merging stay valid and nothing needs
// rebuilding.
void offset_region(RgnHandle rgn, int16_t dh, int16_t dv) {
    if (!rgn) return;
    for (band& bd : rgn->bands) {
        bd.top += dv;
        bd.bottom += dv;
        for (int32_t& x : bd.xs)
            x += dh;
    }
}

bool equal_region(RgnHandle a, RgnHandle b) {
    // A null region counts as empty here.
    if (!a || !b) return is_empty_region(a) && is_empty_region(b);
    if (a->bands.size() != b->bands.size()) return false;
    for (size_t i = 0; i < a->bands.size(); ++i) {
        const band& x = a->bands[i];
        const band& y = b->bands[i];
        if (x.top != y.top || x.bottom != y.bottom || x.xs != y.xs) return false;
    }
    return true;
}

bool is_empty_region(RgnHandle rgn) {
    return !rgn || rgn->bands.empty();
}

bool is_rectangular_region(RgnHandle rgn) {
    // Enough as a test because a rectangle has just one stored form: one band with one span.
    return rgn && rgn->bands.size() == 1 && rgn->bands.front().xs.size() == 2;
}

// True as soon as one pixel is shared; the rectangle need not lie wholly inside. An empty
// rectangle gives false.
bool is_rect_in_region(const Rect* r, RgnHandle rgn) {
    if (!r || !rgn) return false;
    layer_region probe;
    set_rect_region(&probe, r->left, r->top, r->right, r->bottom);
    layer_region both;
    sect_region(&probe, rgn, &both);
    return !both.bands.empty();
}

void get_region_bounds(RgnHandle rgn, Rect* out) {
    if (!out) return;
    *out = Rect{0, 0, 0, 0};
    if (is_empty_region(rgn)) return;
    int32_t left = std::numeric_limits<int32_t>::max(), right = std::numeric_limits<int32_t>::min();
    // Top and bottom come from the first and last band, but the sides can lie in any band, so each
    // one is looked at.
    for (const band& bd : rgn->bands) {
        left = std::min(left, bd.xs.front());
        right = std::max(right, bd.xs.back());
    }
    out->top = clamp16(rgn->bands.front().top);
    out->bottom = clamp16(rgn->bands.back().bottom);
    out->left = clamp16(left);
    out->right = clamp16(right);
}

bool is_point_in_region(Point pt, RgnHandle rgn) {
    if (!rgn) return false;
    // Finds the first band that ends below the point; it may still start below it too, when the
    // point lies in a gap.
    auto it = std::upper_bound(rgn->bands.begin(), rgn->bands.end(), int32_t(pt.v),
                               [](int32_t v, const band& bd) { return v < bd.bottom; });
    if (it == rgn->bands.end() || it->top > pt.v) return false;
    const std::vector<int32_t>& xs = it->xs;
    // The number of edges at or left of h is odd exactly when h lies inside a span.
    size_t edges = size_t(std::upper_bound(xs.begin(), xs.end(), int32_t(pt.h)) - xs.begin());
    // With edges 2, 5, 8, 9, h = 5 counts two edges and is outside, while h = 8 counts three and
    // is inside.
    return (edges & 1) != 0;
}

// Rectangles come from top to bottom and, within a band, from left to right. The callback must not
// change the region, as the loops walk its vectors directly.
void visit_region_rects(RgnHandle rgn, void (*fn)(const Rect& r, void* ctx), void* ctx) {
    if (!rgn || !fn) return;
    for (const band& bd : rgn->bands)
        for (size_t i = 0; i + 1 < bd.xs.size(); i += 2)
            fn(Rect{clamp16(bd.top), clamp16(bd.xs[i]), clamp16(bd.bottom), clamp16(bd.xs[i + 1])}, ctx);
}

RgnHandle get_desktop_region() {
    // Gives the live region, not a copy: later monitor changes show through it, and changes by a
    // caller affect everyone.
    return &desktop();
}

// Replaces the old desktop. Overlapping monitors are united, so shared pixels count once; a null
// list or a count of zero leaves it empty.
void set_monitor_rects(const Rect* rects, int16_t count) {
    layer_region& d = desktop();
    d.bands.clear();
    if (!rects) return;
    layer_region one;
    for (int16_t i = 0; i < count; ++i) {
        rect_region(&one, &rects[i]);
        union_region(&d, &one, &d);
    }
}
