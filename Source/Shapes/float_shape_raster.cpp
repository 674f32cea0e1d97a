#include "Shapes/float_shape_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Controls/free_memory.h"
#include "DrawKit/coverage_cache.h"
#include "DrawKit/coverage_spans.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "Shapes/float_bezier_flattener.h"
#include "Shapes/float_shape.h"

namespace {

constexpr float kFlatness = 0.25f;
// The scan converter counts cells in 16 bits.
constexpr int32_t kLargestScan = 0x7fff;

// The placed and transformed bounds widened to whole pixels and clipped, or false when nothing of them
// lies inside the clip (touching counts as outside) or they have no height or width.
bool raster_area(float_rect bounds, const float_affine& affine, const LongRect& clip, LongRect& area) {
    transform_float_rect(affine, bounds);
    float_rect_to_long_rect(bounds, area);
    if (area.bottom - area.top <= 0 || area.right - area.left <= 0 || area.IsDisjoint(clip)) return false;
    area.Intersect(clip);
    return true;
}

bool begin_scan(CScanConverterBase* converter, uint8_t nonzero, const LongRect& area) {
    if (converter == nullptr || area.right - area.left > kLargestScan ||
        area.bottom - area.top > kLargestScan)
        return false;
    return converter->Begin(nonzero, static_cast<int16_t>(area.right - area.left),
                            static_cast<int16_t>(area.bottom - area.top));
}

void target_view(const CPixmap& target, const LongRect& area, CPixmap& view) {
    target.SubPixmap(LongRect{0, 0, target.width, target.height}, area, view);
}

float_point placed_point(const placement_mapper& mapper, const float_affine& affine, float_point p) {
    float_point out;
    map_placement_point(mapper, p, out);
    return apply_float_affine(affine, out);
}

bool same_point(float_point a, float_point b) {
    return a.x == b.x && a.y == b.y;
}

bool add_edge(CScanConverterBase* converter, float_point a, float_point b) {
    return converter->AddLineFloat(a.x, a.y, b.x, b.y);
}

void add_placed_edge_at(CScanConverterBase* converter, float_point p0, float_point p1,
                        const placement_mapper& mapper, const float_affine& affine, int32_t depth) {
    const float_point m0 = placed_point(mapper, affine, p0), m1 = placed_point(mapper, affine, p1);
    const float_point pm = float_midpoint(p0, p1);
    const float_point mm = placed_point(mapper, affine, pm), chord = float_midpoint(m0, m1);
    const float off = std::hypot(mm.x - chord.x, mm.y - chord.y);
    // The negated test also takes the chord for a placement that gives no number.
    if (depth < kBentEdgeDepthLimit && off >= kFlatness) {
        add_placed_edge_at(converter, p0, pm, mapper, affine, depth + 1);
        add_placed_edge_at(converter, pm, p1, mapper, affine, depth + 1);
        return;
    }
    add_edge(converter, m0, m1);
}

// A shape's points carried to area pixels through the placement's MapPoint and the affine.
struct placed_points {
    const placement_mapper& mapper;
    const float_affine& affine;
    float_point operator()(float_point p) const { return placed_point(mapper, affine, p); }
};

// The same for a straight placement without a call for every point: the sums MapPoint, the mapper and
// apply_float_affine make, in their order, so that every point comes out to the same bits.
#if defined(__SSE2__)
// x and y side by side in two lanes, each lane the sums of the scalar form in its order: every point of
// every glyph goes through it.
struct straight_points {
    straight_points(const float_affine& matrix, float_point start, float_point offset,
                    const float_affine& affine)
        : ab(_mm_setr_ps(matrix.a, matrix.b, 0.0f, 0.0f)), cd(_mm_setr_ps(matrix.c, matrix.d, 0.0f, 0.0f)),
          t(_mm_setr_ps(matrix.tx, matrix.ty, 0.0f, 0.0f)), s(_mm_setr_ps(start.x, start.y, 0.0f, 0.0f)),
          o(_mm_setr_ps(offset.x, offset.y, 0.0f, 0.0f)),
          outer_ab(_mm_setr_ps(affine.a, affine.b, 0.0f, 0.0f)),
          outer_cd(_mm_setr_ps(affine.c, affine.d, 0.0f, 0.0f)),
          outer_t(_mm_setr_ps(affine.tx, affine.ty, 0.0f, 0.0f)) {}
    float_point operator()(float_point p) const {
        __m128 v = _mm_add_ps(_mm_mul_ps(ab, _mm_set1_ps(p.x)), _mm_mul_ps(cd, _mm_set1_ps(p.y)));
        v = _mm_add_ps(_mm_add_ps(_mm_add_ps(v, t), s), o);
        const __m128 x = _mm_shuffle_ps(v, v, 0x00), y = _mm_shuffle_ps(v, v, 0x55);
        const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(outer_ab, x), _mm_mul_ps(outer_cd, y)), outer_t);
        float_point out;
        _mm_storel_pi(reinterpret_cast<__m64*>(&out), r);
        return out;
    }
    __m128 ab, cd, t, s, o, outer_ab, outer_cd, outer_t;
};
#else
struct straight_points {
    float_affine matrix;
    float_point start, offset;
    float_affine affine;
    float_point operator()(float_point p) const {
        float x = matrix.a * p.x + matrix.c * p.y, y = matrix.b * p.x + matrix.d * p.y;
        x += matrix.tx;
        y += matrix.ty;
        x += start.x;
        y += start.y;
        x += offset.x;
        y += offset.y;
        return {affine.a * x + affine.c * y + affine.tx, affine.b * x + affine.d * y + affine.ty};
    }
};
#endif

// Edges from point to point of a contour, given to any converter as floats.
struct float_edge_chain {
    CScanConverterBase* converter;
    float_point at{};
    void move_to(float_point p) { at = p; }
    void line_to(float_point p) {
        converter->AddLineFloat(at.x, at.y, p.x, p.y);
        at = p;
    }
};

// The same for the kit's converter: each point rounded to 16.16 once, as AddLineFloat rounds it, for
// both edges that meet there, and handed to AddLine without a virtual call.
struct kit_edge_chain {
    CScanConverter* kit;
    int32_t x = 0, y = 0;
    // Both coordinates in one conversion where the processor has it: a float times 2^16 is exact in
    // single precision as in double (an overflow to infinity is out of range either way), and the
    // conversion rounds to nearest and gives 0x80000000 for what it cannot hold, as round_to_int32 does.
    static void fixed(float_point p, int32_t& fx, int32_t& fy) {
#if defined(__SSE2__)
        const __m128i r =
            _mm_cvtps_epi32(_mm_mul_ps(_mm_setr_ps(p.x, p.y, 0.0f, 0.0f), _mm_set1_ps(65536.0f)));
        fx = _mm_cvtsi128_si32(r);
        fy = _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 1));
#else
        fx = round_to_int32(double(p.x) * 65536.0);
        fy = round_to_int32(double(p.y) * 65536.0);
#endif
    }
    void move_to(float_point p) {
        fixed(p, x, y);
    }
    void line_to(float_point p) {
        int32_t px, py;
        fixed(p, px, py);
        kit->CScanConverter::AddLine(x, y, px, py);
        x = px;
        y = py;
    }
};

// The same points recorded to be kept with the figure instead of added, each moved by whole pixels.
struct kept_edge_chain {
    coverage_edge_recorder* recorder;
    uint32_t dx, dy; // 16.16, added as the converter moves lines
    int32_t x = 0, y = 0;
    void move_to(float_point p) { kit_edge_chain::fixed(p, x, y); }
    void line_to(float_point p) {
        int32_t px, py;
        kit_edge_chain::fixed(p, px, py);
        recorder->Line(int32_t(uint32_t(x) + dx), int32_t(uint32_t(y) + dy), int32_t(uint32_t(px) + dx),
                       int32_t(uint32_t(py) + dy));
        x = px;
        y = py;
    }
};

// The affine carrying target pixels to the pixels of an area.
float_affine area_affine(const float_affine& affine, const LongRect& area) {
    float_affine local = affine;
    translate_float_affine(local, float_point{static_cast<float>(-area.left), static_cast<float>(-area.top)});
    return local;
}

// Whether a curve whose points lie from y0 to y1 reaches the rows 0 .. h - 1: its rows, floor(y0) to
// ceil(y1) as float_rect_to_long_rect takes them, from above h to below 0. Within 16 bits the floor and
// the ceiling need not be taken.
[[gnu::noinline]] bool far_curve_reaches_rows(float y0, float y1, int32_t h) {
    LongRect rows;
    float_rect_to_long_rect(float_rect{0.0f, y0, 0.0f, y1}, rows);
    return rows.top < h && rows.bottom >= 0;
}

inline bool curve_reaches_rows(float y0, float y1, int32_t h) {
    constexpr float kSafe = 32000.0f;
    if (y0 > -kSafe && y1 < kSafe) return y0 < float(h) && y1 > -1.0f;
    return far_curve_reaches_rows(y0, y1, h);
}

// One node's edges and then its children's, each point mapped by map and chained by edges.
template <typename Chain, typename Map>
bool add_tree_edges(Chain edges, float_bezier_flattener* flattener, const float_shape* node, const Map& map,
                    int32_t h) {
    const int32_t n = node->point_count;
    const bool open = (node->flags & kFloatShapeOpen) != 0;
    if (node->points != nullptr && n > 0) {
        const float_shape_point* records = node->points;
        float_point current = map(records[0].anchor);
        const float_point first = current;
        edges.move_to(current);
        const int32_t segments = open ? n - 1 : n;
        for (int32_t i = 0; i < segments; ++i) {
            const float_shape_point& r = records[i];
            const float_point a0 = r.anchor, a1 = records[i + 1].anchor;
            const float_point next = map(a1);
            const bool straight = (same_point(r.control1, a0) || same_point(r.control1, a1)) &&
                                  (same_point(r.control2, a0) || same_point(r.control2, a1));
            if (straight) {
                edges.line_to(next);
            } else {
                const float_point c1 = map(r.control1), c2 = map(r.control2);
                const float y0 = std::min(std::min(current.y, c1.y), std::min(c2.y, next.y));
                const float y1 = std::max(std::max(current.y, c1.y), std::max(c2.y, next.y));
                if (curve_reaches_rows(y0, y1, h)) {
                    // The flattened points go to the converter as they come; the last is next itself.
                    flatten_bezier_points(current, c1, c2, next, kFlatness, flattener->level,
                                          [&edges](float_point p) { edges.line_to(p); });
                } else {
                    // A curve wholly above or below the area adds nothing.
                    edges.move_to(next);
                }
            }
            current = next;
        }
        // An open path is filled as if closed. Its closing edge is refused like any other edge that lies
        // along a row or outside the area, which is no reason to leave the shape undrawn.
        if (open) edges.line_to(first);
    }
    for (uint32_t i = 0; i < node->children.count; ++i)
        if (!add_tree_edges(edges, flattener, node->children[i], map, h)) return false;
    return true;
}

// The spans of the two-colour fill: the fill colour, the second colour over it, the fill colour again
// where the mask covers, and that row composited through the span's coverage.
struct two_color_span_context {
    CPixmap* view;
    int32_t amount; // 16.16
    int16_t method; // kit
    uint32_t color;
    const CPixmap* mask;
    LongRect mask_rect; // in view pixels
    uint32_t second_color;
    int32_t second_amount; // 16.16
    int16_t second_method; // kit
    uint32_t* row_buffer;  // a row of the view
};

void composite_two_color_span(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    const auto* c = static_cast<const two_color_span_context*>(context);
    if (c->amount == 0) return;
    std::fill(c->row_buffer, c->row_buffer + count, c->color);
    composite_color_row(c->second_method, c->second_amount, c->row_buffer, c->second_color,
                        static_cast<int16_t>(count));
    const LongRect& m = c->mask_rect;
    if (c->mask != nullptr && row >= m.top && row < m.bottom && x < m.right && x + count > m.left) {
        const int32_t s = std::max(x, m.left), e = std::min(m.right, x + count);
        const uint8_t* mask_row = c->mask->Row(row - m.top) + (s - m.left);
        composite_color_coverage_row(kCompositeNormal, kFullRasterAmount, c->row_buffer + (s - x), c->color,
                                     mask_row, static_cast<int16_t>(e - s));
    }
    auto* pixels = reinterpret_cast<uint32_t*>(span_row_address(*c->view, row)) + x;
    composite_pixels_fixed_coverage_row(c->method, c->amount, pixels, c->row_buffer, coverage,
                                        static_cast<int16_t>(count));
}

enum class shape_fill { color, alpha, two_colors, mask };

struct two_color_request {
    const CPixmap* mask;
    LongRect mask_rect;
    uint32_t second_color;
    float second_amount;
    int16_t second_method;
};

uint32_t float_bits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Scans the tree's edges into the area through the converter; false when the scan cannot be made.
bool scan_shape(CScanConverterBase* converter, float_shape* node, const placement_mapper& mapper,
                const float_affine& affine, const LongRect& area) {
    if (!begin_scan(converter, (node->flags & kFloatShapeEvenOdd) ? 0 : 1, area)) return false;
    float_bezier_flattener* flattener = ensure_shared_bezier_flattener();
    if (flattener == nullptr) return false;
    return add_float_shape_edges(converter, flattener, node, mapper, affine, area);
}

// The target's pixels of an area asked into the cache ahead of the scan that makes their coverage, so
// that the scan hides the wait for them: the letters of a text land on rows far apart in a large buffer,
// and each row of a letter is a cache line of its own.
void prefetch_target(const CPixmap& target, const LongRect& area) {
    const int32_t left = std::max(area.left, 0), right = std::min(area.right, int32_t(target.width));
    const int32_t top = std::max(area.top, 0), bottom = std::min(area.bottom, int32_t(target.height));
    if (left >= right || top >= bottom || target.data == nullptr) return;
    constexpr int32_t kLine = 64;
    const int32_t first = left * target.bytes_per_pixel, last = right * target.bytes_per_pixel - 1;
    // Rows lie a fixed step apart, whichever way the pixels run.
    const uint8_t* first_row = span_row_address(target, top);
    const intptr_t step = bottom - top > 1 ? span_row_address(target, top + 1) - first_row : 0;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* row = first_row + intptr_t(y - top) * step;
        for (int32_t x = first; x < last; x += kLine)
            __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + last, 1);
    }
}

// Where a named tree's kept coverage lands: the entry and the whole pixel its origin lies in.
struct kept_coverage {
    const coverage_entry* entry = nullptr;
    int32_t x = 0, y = 0;
};

enum class keeping { afresh, kept, outside, failed };

// A named tree under a straight placement: the placement, its offset and the affine as one mapping, the
// tree's origin placed through it, the whole pixel that lies in, and the key and checks of its coverage.
struct named_tree {
    float_affine full;
    float_point origin;
    int32_t x, y;
    coverage_key key;
    coverage_checks checks;
};

// The placement's mapping followed by the affine as one; false when the placement bends.
bool straight_full_mapping(const placement_mapper& mapper, const float_affine& affine, float_affine& full) {
    float_affine s;
    float_point start;
    if (mapper.placement == nullptr || !mapper.placement->StraightMapping(s, start)) return false;
    s.tx += start.x;
    s.ty += start.y;
    const float_point t{s.tx + mapper.offset.x, s.ty + mapper.offset.y};
    full = float_affine{affine.a * s.a + affine.c * s.b,
                        affine.b * s.a + affine.d * s.b,
                        affine.a * s.c + affine.c * s.d,
                        affine.b * s.c + affine.d * s.d,
                        affine.a * t.x + affine.c * t.y + affine.tx,
                        affine.b * t.x + affine.d * t.y + affine.ty};
    return true;
}

// The rest of the named tree once its full mapping is there; false when its origin lies too far out.
bool name_tree(const float_shape* node, const shape_coverage_name& name, named_tree& t) {
    float_point o = name.origin;
    apply_float_affine(t.full, o);
    t.origin = o;
    // Far beyond any target the fractions of a pixel are gone anyway.
    constexpr float kFarthest = 1.0e6f;
    if (!(std::fabs(o.x) < kFarthest && std::fabs(o.y) < kFarthest)) return false;
    const auto whole_and_phase = [](float v, int32_t& whole, int32_t& phase) {
        const float floor = std::floor(v);
        whole = static_cast<int32_t>(floor);
        phase = static_cast<int32_t>(std::lround((v - floor) * kCoveragePhaseSteps));
        if (phase == kCoveragePhaseSteps) {
            ++whole;
            phase = 0;
        }
    };
    coverage_key& key = t.key;
    key = coverage_key{};
    key.source = name.source;
    key.code = name.code;
    key.part = name.part;
    key.linear[0] = float_bits(t.full.a);
    key.linear[1] = float_bits(t.full.b);
    key.linear[2] = float_bits(t.full.c);
    key.linear[3] = float_bits(t.full.d);
    whole_and_phase(o.x, t.x, key.phase_x);
    whole_and_phase(o.y, t.y, key.phase_y);
    key.rule = (node->flags & kFloatShapeEvenOdd) ? 0 : 1;
    // The tree as it stands about its origin, so that another tree under the same name is not taken for it.
    coverage_checks& checks = t.checks;
    checks = coverage_checks{};
    checks.values[0] = static_cast<float>(node->point_count);
    checks.values[1] = static_cast<float>(node->children.count);
    if (node->points != nullptr) {
        checks.values[2] = node->points[0].anchor.x - name.origin.x;
        checks.values[3] = node->points[0].anchor.y - name.origin.y;
    }
    checks.values[4] = float_rect_width(node->bounds);
    checks.values[5] = float_rect_height(node->bounds);
    return true;
}

// The tree's origin o (target pixels, through full, the placement and affine as one mapping) moved onto
// whole_x + phase_x / 64, whole_y + phase_y / 64: the affine that puts it there, and the whole pixels the
// tree's bounds then reach.
void snap_to_phase(const float_affine& affine, const float_affine& full, float_point o,
                   const float_rect& bounds, int32_t whole_x, int32_t whole_y, int32_t phase_x,
                   int32_t phase_y, float_affine& snapped, LongRect& whole) {
    const float_point delta{
        static_cast<float>(whole_x) + static_cast<float>(phase_x) / kCoveragePhaseSteps - o.x,
        static_cast<float>(whole_y) + static_cast<float>(phase_y) / kCoveragePhaseSteps - o.y};
    snapped = affine;
    float_affine snapped_full = full;
    translate_float_affine(snapped, delta);
    translate_float_affine(snapped_full, delta);
    float_rect placed = bounds;
    transform_float_rect(snapped_full, placed);
    float_rect_to_long_rect(placed, whole);
}

// Flattens the tree with its origin on the whole pixel (origin_x, origin_y) and keeps the lines the kit's
// converter would be given, relative to that pixel, under the key with its phase left out. False when
// they cannot be kept.
bool keep_figure_edges(float_shape* node, const placement_mapper& mapper, const float_affine& affine,
                       const named_tree& t, coverage_edges& edges) {
    float_affine snapped;
    LongRect whole;
    snap_to_phase(affine, t.full, t.origin, node->bounds, t.x, t.y, 0, 0, snapped, whole);
    const int64_t left = int64_t(whole.left) - t.x, top = int64_t(whole.top) - t.y;
    if (whole.right <= whole.left || whole.bottom <= whole.top || std::abs(left) > kLargestScan ||
        std::abs(top) > kLargestScan)
        return false;
    float_bezier_flattener* flattener = ensure_shared_bezier_flattener();
    float_affine matrix;
    float_point start;
    if (flattener == nullptr || !mapper.placement->StraightMapping(matrix, start)) return false;
    // The points as a scan of the area would be given them, then moved to the origin's pixel. Every curve
    // is kept, even one along the area's bottom that this area's scan would leave out: the areas of other
    // phases take it in, and without it the outline would not close.
    coverage_edge_recorder recorder;
    const straight_points map{matrix, start, mapper.offset, area_affine(snapped, whole)};
    add_tree_edges(kept_edge_chain{&recorder, uint32_t(left) << 16, uint32_t(top) << 16}, flattener, node,
                   map, kLargestScan);
    return recorder.Keep(t.key, t.checks, edges);
}

// The named tree's kept edges when the kit's converter scans it, made now when there are none; false
// when the converter is another or they cannot be kept.
bool kept_edges_ready(CScanConverterBase* converter, float_shape* node, const placement_mapper& mapper,
                      const float_affine& affine, const named_tree& t, coverage_edges& edges) {
    if (typeid(*converter) != typeid(CScanConverter)) return false;
    return find_coverage_edges(t.key, t.checks, edges) || keep_figure_edges(node, mapper, affine, t, edges);
}

// Scans the named tree's kept edges, moved to its fraction of a pixel within the whole area, through the
// kit's converter into the recorder; false, with nothing scanned, when they do not fit the area.
bool render_kept_edges(CScanConverterBase* converter, float_shape* node, const named_tree& t,
                       const coverage_edges& edges, const LongRect& whole, coverage_recorder& recorder) {
    auto* kit = static_cast<CScanConverter*>(converter);
    constexpr int64_t kPhaseUnit = 0x10000 / kCoveragePhaseSteps;
    const int64_t dx = (int64_t(t.x) - whole.left) * 0x10000 + t.key.phase_x * kPhaseUnit;
    const int64_t dy = (int64_t(t.y) - whole.top) * 0x10000 + t.key.phase_y * kPhaseUnit;
    // The area comes from the tree's bounds in floats; a line a hair outside it is left to the tree's own
    // scan rather than cut.
    const int64_t w = (int64_t(whole.right) - whole.left) * 0x10000,
                  h = (int64_t(whole.bottom) - whole.top) * 0x10000;
    if (edges.extent.left + dx < 0 || edges.extent.right + dx > w || edges.extent.top + dy < 0 ||
        edges.extent.bottom + dy > h)
        return false;
    if (!begin_scan(kit, (node->flags & kFloatShapeEvenOdd) ? 0 : 1, whole)) return false;
    // The same lines moved by whole 64ths of a pixel each time: the converter remembers what it found of
    // their outlines and fills them straight from the lines.
    kit->RenderLines(edges.lines, edges.count, int32_t(dx), int32_t(dy), &recorder, coverage_recorder::Span);
    return true;
}

// The kept coverage of a named tree, made now when there is none: the tree's origin is moved onto the
// nearest 64th of a target pixel and the tree is scanned there whole (from its kept edges where the
// converter is the kit's), so that every drawing of the tree at that fraction of a pixel is the same,
// kept or not. Afresh when the placement bends, the numbers run wild or the tree is too large to keep;
// outside when it covers nothing in the clip (area left alone): a small redraw of a large text scans
// and keeps only the letters it reaches.
keeping keep_coverage(CScanConverterBase* converter, float_shape* node, const placement_mapper& mapper,
                      const float_affine& affine, const CPixmap& target, const LongRect& clip,
                      const shape_coverage_name& name, kept_coverage& kept, LongRect& area) {
    named_tree t;
    if (!straight_full_mapping(mapper, affine, t.full)) return keeping::afresh;
    LongRect reach;
    if (!raster_area(node->bounds, t.full, clip, reach)) return keeping::outside;
    if (!name_tree(node, name, t)) return keeping::afresh;
    kept.x = t.x;
    kept.y = t.y;
    const coverage_key& key = t.key;
    const coverage_checks& checks = t.checks;
    kept.entry = find_coverage(key, checks);
    if (kept.entry == nullptr) {
        float_affine snapped;
        LongRect whole;
        snap_to_phase(affine, t.full, t.origin, node->bounds, t.x, t.y, key.phase_x, key.phase_y, snapped,
                      whole);
        const int64_t w = int64_t(whole.right) - whole.left, h = int64_t(whole.bottom) - whole.top;
        if (w <= 0 || h <= 0) return keeping::outside;
        if (w * h > kCoverageCacheLargestArea) return keeping::afresh;
        prefetch_target(target, reach);
        // The edges are found or made before the recording, which then forgets nothing, so that they stay
        // whole while it is under way and every drawing of the phase is scanned from them.
        coverage_edges edges;
        const bool edges_kept = kept_edges_ready(converter, node, mapper, affine, t, edges);
        coverage_recorder recorder(whole.top - kept.y, whole.left - kept.x, int32_t(h), int32_t(w), edges_kept);
        if (!(edges_kept && render_kept_edges(converter, node, t, edges, whole, recorder))) {
            if (!scan_shape(converter, node, mapper, snapped, whole)) return keeping::failed;
            converter->Render(&recorder, coverage_recorder::Span);
        }
        kept.entry = recorder.Keep(key, checks);
        if (kept.entry == nullptr) return keeping::afresh;
    }
    area = coverage_bounds(*kept.entry, kept.x, kept.y);
    if (area.IsDisjoint(clip)) return keeping::outside;
    area.Intersect(clip);
    if (area.right <= area.left || area.bottom <= area.top) return keeping::outside;
    return keeping::kept;
}

bool draw_shape(CScanConverterBase* converter, float_shape* node, int16_t method,
                const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                const LongRect& clip, shape_fill fill, const two_color_request* two,
                const shape_coverage_name* name) {
    if (float_rect_is_empty(node->bounds)) return true;
    LongRect area;
    kept_coverage kept;
    keeping how = keeping::afresh;
    if (name != nullptr && converter != nullptr)
        how = keep_coverage(converter, node, mapper, affine, target, clip, *name, kept, area);
    if (how == keeping::outside) return true;
    if (how == keeping::failed) return false;
    if (how == keeping::afresh) {
        float_rect placed;
        map_placement_rect(mapper, node->bounds, placed);
        if (!raster_area(placed, affine, clip, area)) return true;
        prefetch_target(target, area);
        if (!scan_shape(converter, node, mapper, affine, area)) return false;
    }
    // Kept coverage is handed out as the converter would hand it, row by row within the area.
    const auto render = [&](void* context, ScanSpanProc proc) {
        if (how == keeping::kept)
            replay_coverage(*kept.entry, kept.x, kept.y, area, area.left, area.top, context, proc);
        else
            converter->Render(context, proc);
    };

    CPixmap view;
    target_view(target, area, view);
    switch (fill) {
    case shape_fill::color: {
        ColorSpanContext c{&view,
                           node->fill_color,
                           raster_amount(node->fill_opacity),
                           kit_composite_method(method),
                           {0, 0, 0}};
        render(&c, write_span_argb);
        break;
    }
    case shape_fill::alpha: {
        // The coverage is not scaled by the opacity; only an invisible fill writes nothing.
        MaskSpanContext c{&view, raster_amount(node->fill_opacity) == 0 ? 0 : kFullRasterAmount};
        render(&c, write_span_top_byte);
        break;
    }
    case shape_fill::mask: {
        MaskSpanContext c{&view, raster_amount(node->fill_opacity)};
        render(&c, write_span_mask8);
        break;
    }
    case shape_fill::two_colors: {
        const size_t bytes = static_cast<size_t>(view.width) * sizeof(uint32_t);
        auto* buffer = static_cast<uint32_t*>(QXmalloc(bytes));
        if (buffer == nullptr && ensure_free_memory()) buffer = static_cast<uint32_t*>(QXmalloc(bytes));
        if (buffer == nullptr) return false;
        LongRect mask_rect = two->mask_rect;
        if (two->mask != nullptr) {
            // Never read past the mask's own pixels, whatever rectangle comes with it.
            mask_rect.right = std::min(mask_rect.right, mask_rect.left + two->mask->width);
            mask_rect.bottom = std::min(mask_rect.bottom, mask_rect.top + two->mask->height);
        }
        mask_rect.Offset(FixedPoint{-area.left, -area.top});
        two_color_span_context c{&view,
                                 raster_amount(node->fill_opacity),
                                 kit_composite_method(method),
                                 node->fill_color,
                                 two->mask,
                                 mask_rect,
                                 two->second_color,
                                 raster_amount(two->second_amount),
                                 kit_composite_method(two->second_method),
                                 buffer};
        render(&c, composite_two_color_span);
        QXfree(buffer);
        break;
    }
    }
    return true;
}

// Scans the four edges that add_edges adds into the area of the bounds, through the quad's span.
template <typename AddEdges>
void fill_quad(CScanConverterBase* converter, const float_rect& placed_bounds, uint32_t color, float amount,
               int16_t method, const float_affine& affine, CPixmap& target, const LongRect& clip,
               AddEdges add_edges) {
    if (float_rect_is_empty(placed_bounds)) return;
    LongRect area;
    if (!raster_area(placed_bounds, affine, clip, area)) return;
    if (!begin_scan(converter, 1, area)) return;
    float_affine local = affine;
    translate_float_affine(local, float_point{static_cast<float>(-area.left), static_cast<float>(-area.top)});
    add_edges(local);
    CPixmap view;
    target_view(target, area, view);
    ColorSpanContext c{&view, color, raster_amount(amount), method, {0, 0, 0}};
    converter->Render(&c, write_span_argb);
}

} // namespace

int32_t raster_amount(float amount) {
    if (!(amount > 0.0f)) return 0;
    if (amount >= 1.0f) return kFullRasterAmount;
    return static_cast<int32_t>(amount * 65536.0f + 0.5f);
}

int16_t kit_composite_method(int16_t method) {
    switch (method) {
    case 1:
    case 4:
    case 11:
    case 25:
        return kCompositeMultiply;
    case 2:
        return kCompositeHslColor;
    case 3:
        return kCompositeInvert;
    case 5:
        return kCompositeBrighter;
    case 6:
        return kCompositeLightnessToHue;
    case 9:
        return kCompositeDissolve;
    case 12:
        return kCompositeScreen;
    case 13:
        return kCompositeOverlay;
    case 14:
        return kCompositeSoftLight;
    case 15:
        return kCompositeHardLight;
    case 17:
        return kCompositeDarken;
    case 18:
        return kCompositeLighten;
    case 19:
        return kCompositeDifference;
    case 21:
        return kCompositeHue;
    case 22:
        return kCompositeSaturation;
    case 23:
        return kCompositeColor;
    case 24:
        return kCompositeValue;
    default:
        return kCompositeNormal;
    }
}

bool draw_float_shape(CScanConverterBase* converter, float_shape* node, int16_t method,
                      const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                      const LongRect& clip, bool alpha_only, const shape_coverage_name* name) {
    return draw_shape(converter, node, method, mapper, affine, target, clip,
                      alpha_only ? shape_fill::alpha : shape_fill::color, nullptr, name);
}

bool draw_float_shape_two_colors(CScanConverterBase* converter, float_shape* node, int16_t method,
                                 const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                                 const LongRect& clip, const CPixmap* mask, LongRect mask_rect,
                                 const uint32_t& second_color, float second_amount, int16_t second_method,
                                 const shape_coverage_name* name) {
    const two_color_request two{mask, mask_rect, second_color, second_amount, second_method};
    return draw_shape(converter, node, method, mapper, affine, target, clip, shape_fill::two_colors, &two,
                      name);
}

bool draw_float_shape_mask(CScanConverterBase* converter, float_shape* node, const placement_mapper& mapper,
                           const float_affine& affine, CPixmap& target, const LongRect& clip,
                           const shape_coverage_name* name) {
    const float fill = node->fill_opacity, stroke = node->stroke_opacity;
    node->fill_opacity = node->stroke_opacity = 1.0f;
    const bool drawn =
        draw_shape(converter, node, 0, mapper, affine, target, clip, shape_fill::mask, nullptr, name);
    node->fill_opacity = fill;
    node->stroke_opacity = stroke;
    return drawn;
}

bool find_kept_float_shape_edges(const float_shape* node, const placement_mapper& mapper,
                                 const float_affine& affine, const shape_coverage_name& name,
                                 coverage_edges& edges) {
    named_tree t;
    return straight_full_mapping(mapper, affine, t.full) && name_tree(node, name, t) &&
           find_coverage_edges(t.key, t.checks, edges);
}

void fill_float_quad(CScanConverterBase* converter, const float_rect& bounds, float_point p0, float_point p1,
                     float_point p2, float_point p3, uint32_t color, float amount, int16_t method,
                     const float_affine& affine, CPixmap& target, const LongRect& clip) {
    fill_quad(converter, bounds, color, amount, method, affine, target, clip, [&](const float_affine& local) {
        float_point q[4] = {p0, p1, p2, p3};
        for (float_point& p : q)
            apply_float_affine(local, p);
        for (int i = 0; i < 4; ++i)
            add_edge(converter, q[i], q[(i + 1) % 4]);
    });
}

void fill_placed_quad(CScanConverterBase* converter, const float_rect& bounds, float_point p0, float_point p1,
                      float_point p2, float_point p3, uint32_t color, float amount, int16_t method,
                      const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                      const LongRect& clip) {
    if (float_rect_is_empty(bounds)) return;
    float_rect placed;
    map_placement_rect(mapper, bounds, placed);
    fill_quad(converter, placed, color, amount, method, affine, target, clip, [&](const float_affine& local) {
        const float_point q[4] = {p0, p1, p2, p3};
        for (int i = 0; i < 4; ++i)
            add_placed_edge(converter, q[i], q[(i + 1) % 4], mapper, local);
    });
}

void frame_float_rect(CScanConverterBase* converter, const float_rect& rect, const placement_mapper& mapper,
                      float side, float cap, uint32_t color, float amount, int16_t method,
                      const float_affine& affine, CPixmap& target, const LongRect& clip) {
    const float x0 = rect.x0, y0 = rect.y0, x1 = rect.x1, y1 = rect.y1;
    const float_rect bands[4] = {
        {x0, y0, x0 + side, y1},
        {x1 - side, y0, x1, y1},
        {x0 + side, y0, x1 - side, y0 + cap},
        {x0 + side, y1 - cap, x1 - side, y1},
    };
    for (const float_rect& band : bands) {
        float_point corners[4];
        float_rect_corners(band, corners);
        float_rect bounds = empty_float_rect;
        for (float_point& p : corners) {
            map_placement_point(mapper, p, p);
            union_float_rect(bounds, float_rect{p.x, p.y, p.x, p.y});
        }
        fill_float_quad(converter, bounds, corners[0], corners[1], corners[2], corners[3], color, amount,
                        method, affine, target, clip);
    }
}

void add_placed_edge(CScanConverterBase* converter, float_point p0, float_point p1,
                     const placement_mapper& mapper, const float_affine& affine) {
    add_placed_edge_at(converter, p0, p1, mapper, affine, 0);
}

bool add_float_shape_edges(CScanConverterBase* converter, float_bezier_flattener* flattener,
                           float_shape* node, const placement_mapper& mapper, const float_affine& affine,
                           const LongRect& area) {
    const float_affine local = area_affine(affine, area);
    const int32_t h = area.bottom - area.top;
    float_affine matrix;
    float_point start;
    const bool straight = mapper.placement != nullptr && mapper.placement->StraightMapping(matrix, start);
    // The kit's own converter takes its edges in 16.16 straight away; any other gets them as floats.
    auto* kit =
        typeid(*converter) == typeid(CScanConverter) ? static_cast<CScanConverter*>(converter) : nullptr;
    if (straight) {
        const straight_points map{matrix, start, mapper.offset, local};
        return kit != nullptr ? add_tree_edges(kit_edge_chain{kit}, flattener, node, map, h)
                              : add_tree_edges(float_edge_chain{converter}, flattener, node, map, h);
    }
    const placed_points map{mapper, local};
    return kit != nullptr ? add_tree_edges(kit_edge_chain{kit}, flattener, node, map, h)
                          : add_tree_edges(float_edge_chain{converter}, flattener, node, map, h);
}

void float_segment_bounds(const float_shape_point& record, const float_shape_point& next, float_rect& out) {
    out = empty_float_rect;
    for (const float_point& p : {record.anchor, record.control1, record.control2, next.anchor})
        union_float_rect(out, float_rect{p.x, p.y, p.x, p.y});
}
