#include "Effects/tile_polygon_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "Base/fixed_math.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Effects/mosaic_tile_store.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Room asked of the tile manager before each pair of crossing nodes and each traced outline.
constexpr uint64_t kClipRoom = 60000;
// Traced outlines start with room for this many corners and grow by as many when full.
constexpr int16_t kOutlineGrowth = 20;
// Corners nearer than this to the next one in both x and y go before offsetting (1/256 pixel).
constexpr int32_t kCloseVertex = 256;
// Wider or taller outlines have their area summed in floating point: 16.16 products would overflow.
constexpr int64_t kFixedAreaSpan = 0x800000;
constexpr Fixed kLargestArea = 0x7FFF0000;
constexpr Fixed kFixedOne = 0x10000;

// Positions in pixels; every 16.16 value and every difference of two is exact in a double.
struct plane_vec {
    double x, y;
};

plane_vec pixel_vec(LongPoint p) {
    return plane_vec{p.h / 65536.0, p.v / 65536.0};
}
plane_vec operator-(plane_vec a, plane_vec b) {
    return plane_vec{a.x - b.x, a.y - b.y};
}
double cross_of(plane_vec u, plane_vec v) {
    return u.x * v.y - u.y * v.x;
}

// The 16.16 product rounded as fixed_mul rounds it, without its pinning: 32-bit differences of 16.16
// values need more than 64 bits.
int64_t product_16(int64_t a, int64_t b) {
    return static_cast<int64_t>((static_cast<__int128>(a) * b + 0x8000) >> 16);
}

int32_t clamp_to_fixed(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

Fixed clamp_area(int64_t twice_area) {
    const int64_t magnitude = twice_area < 0 ? -twice_area : twice_area;
    return static_cast<Fixed>(std::min<int64_t>(magnitude, kLargestArea));
}

// Twice the signed area in square pixels of a closed run of n corners, by the trapezoid sum taken from
// corner 0's height.
double signed_area_of(const LongPoint* p, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const LongPoint next = p[(i + 1) % n];
        const double dx = (static_cast<double>(next.h) - p[i].h) / 65536.0;
        const double ys = (static_cast<double>(p[i].v) + next.v - 2.0 * p[0].v) / 65536.0;
        sum += dx * ys;
    }
    return sum;
}

double signed_area_pixels(const tile_polygon* polygon) {
    return polygon->count > 0 ? signed_area_of(tile_polygon_points(polygon), polygon->count) : 0.0;
}

int sign_of(double v) {
    return (v > 0) - (v < 0);
}

// The length of a segment as fast_distance gives it, its components halved until they fit 32 bits.
int64_t segment_length(LongPoint a, LongPoint b) {
    int64_t dx = static_cast<int64_t>(b.h) - a.h;
    int64_t dy = static_cast<int64_t>(b.v) - a.v;
    int shift = 0;
    while (dx > INT32_MAX / 2 || dx < INT32_MIN / 2 || dy > INT32_MAX / 2 || dy < INT32_MIN / 2) {
        dx /= 2;
        dy /= 2;
        ++shift;
    }
    return static_cast<int64_t>(fast_distance(static_cast<int32_t>(dx), static_cast<int32_t>(dy))) << shift;
}

// ----- Subtraction -----

struct clip_lists {
    list_node a_nodes, b_nodes;
    const tile_polygon* a;
};

intersection_node* crossing_node_of(list_node* n) {
    return reinterpret_cast<intersection_node*>(n);
}

// Along its list, after every node of the same edge and alpha already there.
void insert_intersection_node(list_node* head, intersection_node* node) {
    list_node* at = head->next;
    for (; at != head; at = at->next) {
        const intersection_node* other = crossing_node_of(at);
        if (other->edge > node->edge || (other->edge == node->edge && other->alpha > node->alpha)) break;
    }
    list_insert_after(at->prev, as_node(node));
}

struct node_side {
    const tile_polygon* owner;
    int16_t edge;
    double t;
    int16_t kind;
};

bool add_node_pair(list_node* a_list, list_node* b_list, LongPoint at, node_side a, node_side b) {
    auto* na = reinterpret_cast<intersection_node*>(alloc_ptr_clear(sizeof(intersection_node)));
    auto* nb = reinterpret_cast<intersection_node*>(alloc_ptr_clear(sizeof(intersection_node)));
    if (na == nullptr || nb == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(na));
        free_ptr(reinterpret_cast<Ptr>(nb));
        return false;
    }
    for (auto [node, side, twin] : {std::tuple{na, a, nb}, std::tuple{nb, b, na}}) {
        node->x = at.h;
        node->y = at.v;
        node->alpha = static_cast<Fixed>(std::lround(side.t * 65536.0));
        node->edge = side.edge;
        node->owner = side.owner;
        node->kind = side.kind;
        node->twin = twin;
    }
    insert_intersection_node(a_list, na);
    insert_intersection_node(b_list, nb);
    return true;
}

// One edge, its start E0, end E1 and the vertex before E0, with its position and sides at a crossing.
struct edge_view {
    plane_vec e0, e1, prev;
    double t;      // where the crossing lies along this edge
    double s0, s1; // sides of e0 and e1 against the other edge's line
};

// Where a point lies along an edge: by x, or by y when the edge is vertical.
double position_along(const edge_view& e, plane_vec p) {
    if (e.e1.x != e.e0.x) return (p.x - e.e0.x) / (e.e1.x - e.e0.x);
    return (p.y - e.e0.y) / (e.e1.y - e.e0.y);
}

// The kind of a node on the own edge crossing the other edge: the two crossing kinds tell on which side
// the own outline goes on; a crossing at a vertex looks at the turns there.
int16_t crossing_kind(const edge_view& own, const edge_view& other) {
    const plane_vec f0 = other.e0, f1 = other.e1, fprev = other.prev;
    if (own.t != 0 && other.t != 0) return own.s0 <= 0 ? crossing_out : crossing_in;
    if (own.t != 0) {
        const double k = cross_of(fprev - f0, own.e0 - f0);
        const double turn = cross_of(f1 - f0, fprev - f0);
        const double prev_at = position_along(own, fprev);
        if (own.s0 <= 0) {
            if (k < 0) return turn > 0 ? crossing_in : crossing_out;
            if (k == 0) return own.t <= prev_at ? touching_point : crossing_out;
            return crossing_out;
        }
        if (k < 0) return crossing_in;
        if (k == 0) return own.t < prev_at ? touching_point : crossing_in;
        return turn <= 0 ? crossing_out : crossing_in;
    }
    if (other.t != 0) return own.s1 >= 0 ? crossing_out : crossing_in;
    const plane_vec e1 = own.e1;
    const double r = (f1.y - f0.y) * (fprev.x - f0.x) - (f1.x - f0.x) * (fprev.y - f0.y);
    const double q = (f1.y - f0.y) * (e1.x - f0.x) - (e1.y - f0.y) * (f1.x - f0.x);
    const double w = (e1.y - f0.y) * (fprev.x - f0.x) - (fprev.y - f0.y) * (e1.x - f0.x);
    if (r <= 0) {
        if (w == 0 && q <= 0) return touching_point;
        if (w < 0 && q <= 0) return crossing_out;
        return crossing_in;
    }
    return (w <= 0 || q <= 0) ? crossing_out : crossing_in;
}

int16_t direction_kind(plane_vec e0, plane_vec e1, plane_vec prev) {
    return cross_of(e1 - e0, prev - e0) <= 0 ? crossing_out : crossing_in;
}

// The nearest vertex before vertex i that lies elsewhere, so that a repeated corner leaves no turn
// undefined.
LongPoint vertex_before(const tile_polygon* polygon, int i) {
    const LongPoint* p = tile_polygon_points(polygon);
    const int n = polygon->count;
    for (int step = 1; step < n; ++step) {
        const LongPoint v = p[(i - step + n) % n];
        if (v.h != p[i].h || v.v != p[i].v) return v;
    }
    return p[i];
}

struct crossing_site {
    const tile_polygon* a;
    const tile_polygon* b;
    int16_t i, j;
    list_node* a_list;
    list_node* b_list;
    bool* found;
};

// Edges lying on one line: a stretch run the same way starts with kind-2 nodes; run opposite ways the
// outlines touch (kind 3) with a direction node beside.
bool collinear_crossings(const crossing_site& s, const edge_view& p, const edge_view& q) {
    const LongPoint p0 = tile_polygon_points(s.a)[s.i];
    const LongPoint q0 = tile_polygon_points(s.b)[s.j];
    const double tq0 = position_along(p, q.e0);
    const double tq1 = position_along(p, q.e1);
    const double up0 = tq0 / (tq0 - tq1);
    auto pair = [&](LongPoint at, double ta, int16_t ka, double tb, int16_t kb) {
        *s.found = true;
        return add_node_pair(s.a_list, s.b_list, at, node_side{s.a, s.i, ta, ka},
                             node_side{s.b, s.j, tb, kb});
    };
    if (tq0 < 0) {
        if (tq1 <= 0) return true;
        return pair(p0, 0.0, collinear_start, up0, collinear_start);
    }
    if (tq0 < 1) {
        if (tq0 < tq1) return pair(q0, tq0, collinear_start, 0.0, collinear_start);
        // The pair at Q0 goes in first: where Q0 is P0 both pairs share a place in each list, and the
        // tracing must meet Q0's (the one that carries on along A) before P0's.
        if (!pair(q0, tq0, direction_kind(q.e0, q.e1, q.prev), 0.0, touching_point)) return false;
        return tq1 >= 0 || pair(p0, 0.0, touching_point, up0, direction_kind(p.e0, p.e1, p.prev));
    }
    if (tq1 >= 0) return true;
    return pair(p0, 0.0, touching_point, up0, direction_kind(p.e0, p.e1, p.prev));
}

// A's edge i against B's edge j; false only when memory ran out.
bool edge_intersection(const crossing_site& s) {
    const LongPoint* pa = tile_polygon_points(s.a);
    const LongPoint* pb = tile_polygon_points(s.b);
    edge_view p{pixel_vec(pa[s.i]), pixel_vec(pa[s.i + 1]), pixel_vec(vertex_before(s.a, s.i)), 0, 0, 0};
    edge_view q{pixel_vec(pb[s.j]), pixel_vec(pb[s.j + 1]), pixel_vec(vertex_before(s.b, s.j)), 0, 0, 0};
    p.s0 = cross_of(q.e1 - q.e0, p.e0 - q.e0);
    p.s1 = cross_of(q.e1 - q.e0, p.e1 - q.e0);
    if ((p.s0 > 0 && p.s1 >= 0) || (p.s0 < 0 && p.s1 <= 0)) return true;
    q.s0 = cross_of(p.e1 - p.e0, q.e0 - p.e0);
    q.s1 = cross_of(p.e1 - p.e0, q.e1 - p.e0);
    if ((q.s0 > 0 && q.s1 >= 0) || (q.s0 < 0 && q.s1 <= 0)) return true;
    if (!RIP_instance().GetTileManager().memory_prep(kClipRoom)) return false;
    if (p.s0 == 0 && p.s1 == 0) return collinear_crossings(s, p, q);
    // Only rounding could leave one edge's ends on the other's line and not the reverse.
    if (q.s0 == q.s1) return true;
    p.t = p.s0 / (p.s0 - p.s1);
    q.t = q.s0 / (q.s0 - q.s1);
    const LongPoint at{
        clamp_to_fixed(std::llround(pa[s.i].h + p.t * (static_cast<double>(pa[s.i + 1].h) - pa[s.i].h))),
        clamp_to_fixed(std::llround(pa[s.i].v + p.t * (static_cast<double>(pa[s.i + 1].v) - pa[s.i].v)))};
    *s.found = true;
    return add_node_pair(s.a_list, s.b_list, at, node_side{s.a, s.i, p.t, crossing_kind(p, q)},
                         node_side{s.b, s.j, q.t, crossing_kind(q, p)});
}

LongRect segment_box(LongPoint a, LongPoint b) {
    return LongRect{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
}

bool boxes_meet(const LongRect& a, const LongRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool zero_length(LongPoint a, LongPoint b) {
    return a.h == b.h && a.v == b.v;
}

// Traced corners go into a record that grows by kOutlineGrowth corners when full.
struct growing_outline {
    tile_polygon* polygon = nullptr;
    int16_t room = 0;

    bool start() {
        polygon = new_tile_polygon(kOutlineGrowth);
        if (polygon == nullptr) return false;
        room = kOutlineGrowth;
        polygon->count = 0;
        return true;
    }
    bool add(LongPoint v) {
        if (polygon->count == room) {
            if (room > kMaxPolygonCorners - kOutlineGrowth) return false;
            tile_polygon* larger = new_tile_polygon(static_cast<int16_t>(room + kOutlineGrowth));
            if (larger == nullptr) return false;
            std::memcpy(tile_polygon_points(larger), tile_polygon_points(polygon),
                        static_cast<size_t>(polygon->count) * sizeof(LongPoint));
            larger->count = polygon->count;
            free_tile_polygon(polygon);
            polygon = larger;
            room = static_cast<int16_t>(room + kOutlineGrowth);
        }
        LongPoint* p = tile_polygon_points(polygon);
        // A corner repeating the one before it carries no edge.
        if (polygon->count > 0 && p[polygon->count - 1].h == v.h && p[polygon->count - 1].v == v.v)
            return true;
        p[polygon->count++] = v;
        return true;
    }
    void drop() {
        if (polygon != nullptr) free_tile_polygon(polygon);
        polygon = nullptr;
    }
};

void finish_output_polygon(tile_polygon* polygon, list_node* out) {
    LongPoint* p = tile_polygon_points(polygon);
    p[polygon->count] = p[0];
    orient_polygon(polygon, 0);
    update_polygon_bounds(polygon);
    list_insert_after(out->prev, as_node(polygon));
}

bool output_copy(const tile_polygon* polygon, list_node* out) {
    tile_polygon* copy = copy_polygon(polygon);
    if (copy == nullptr) return false;
    finish_output_polygon(copy, out);
    return true;
}

// Outlines that never cross: A unless it lies inside B, and B (reversed) as A's hole when inside A.
bool output_uncrossed_polygons(const tile_polygon* a, const tile_polygon* b, list_node* out) {
    const bool b_in_a = point_in_polygon(tile_polygon_points(b)[0], a);
    const bool a_in_b = point_in_polygon(tile_polygon_points(a)[0], b);
    if (!a_in_b && !output_copy(a, out)) return false;
    return !b_in_a || output_copy(b, out);
}

void mark_intersection_nodes(list_node* head) {
    for (list_node* n = head->next; n != head; n = n->next)
        crossing_node_of(n)->visited =
            crossing_node_of(n)->kind == crossing_out || crossing_node_of(n)->kind == touching_point;
}

intersection_node* first_unvisited_node(clip_lists& lists) {
    for (list_node* head : {&lists.a_nodes, &lists.b_nodes})
        for (list_node* n = head->next; n != head; n = n->next)
            if (!crossing_node_of(n)->visited) return crossing_node_of(n);
    return nullptr;
}

intersection_node* next_node(clip_lists& lists, const intersection_node* node) {
    list_node* head = node->owner == lists.a ? &lists.a_nodes : &lists.b_nodes;
    list_node* n = as_node(const_cast<intersection_node*>(node))->next;
    return crossing_node_of(n == head ? head->next : n);
}

bool append_node_point(growing_outline& o, const intersection_node* node) {
    return o.add(LongPoint{node->x, node->y});
}

// The owner's vertices from q to the next node r: none when r follows q on its edge; otherwise from
// q's edge + 1 round to r's edge, whose start is taken only when r lies past it.
bool append_vertices_between(growing_outline& o, const intersection_node* q, const intersection_node* r) {
    if (q->edge == r->edge && q->alpha < r->alpha) return true;
    const tile_polygon* polygon = q->owner;
    const LongPoint* p = tile_polygon_points(polygon);
    const int n = polygon->count;
    int k = (q->edge + 1) % n;
    for (int step = 0; step <= n; ++step) {
        if (k == r->edge) return r->alpha <= 0 || o.add(p[k]);
        if (!o.add(p[k])) return false;
        k = (k + 1) % n;
    }
    return true;
}

// Follows the outlines from one unvisited node, switching outlines where the twin is still unvisited,
// until it comes back to nodes already used.
bool trace_outline(clip_lists& lists, intersection_node* start, growing_outline& o) {
    intersection_node* node = start;
    for (;;) {
        intersection_node* taken = nullptr;
        if (node->twin->visited) {
            if (node->visited) return true;
            taken = node;
        } else {
            taken = node->twin;
        }
        if (!append_node_point(o, taken)) return false;
        taken->visited = 1;
        if (taken->kind == collinear_start) taken->twin->visited = 1;
        intersection_node* next = next_node(lists, taken);
        if (!append_vertices_between(o, taken, next)) return false;
        node = next;
    }
}

bool trace_crossed_polygons(clip_lists& lists, list_node* out) {
    mark_intersection_nodes(&lists.a_nodes);
    mark_intersection_nodes(&lists.b_nodes);
    while (intersection_node* start = first_unvisited_node(lists)) {
        growing_outline o;
        if (!RIP_instance().GetTileManager().memory_prep(kClipRoom) || !o.start()) return false;
        if (!trace_outline(lists, start, o)) {
            o.drop();
            return false;
        }
        LongPoint* p = tile_polygon_points(o.polygon);
        while (o.polygon->count > 1 && p[o.polygon->count - 1].h == p[0].h &&
               p[o.polygon->count - 1].v == p[0].v)
            --o.polygon->count;
        if (o.polygon->count > 2)
            finish_output_polygon(o.polygon, out);
        else
            o.drop();
    }
    return true;
}

// ----- Loop removal -----

// Where edge i and edge j cross after both starts and no further than both ends; parallel edges never.
bool edges_cross(LongPoint p0, LongPoint p1, LongPoint q0, LongPoint q1, LongPoint* at) {
    if (!boxes_meet(segment_box(p0, p1), segment_box(q0, q1))) return false;
    const __int128 rx = static_cast<int64_t>(p1.h) - p0.h, ry = static_cast<int64_t>(p1.v) - p0.v;
    const __int128 sx = static_cast<int64_t>(q1.h) - q0.h, sy = static_cast<int64_t>(q1.v) - q0.v;
    const __int128 wx = static_cast<int64_t>(q0.h) - p0.h, wy = static_cast<int64_t>(q0.v) - p0.v;
    __int128 d = rx * sy - ry * sx;
    if (d == 0) return false;
    __int128 tn = wx * sy - wy * sx;
    __int128 un = wx * ry - wy * rx;
    if (d < 0) {
        d = -d;
        tn = -tn;
        un = -un;
    }
    if (tn <= 0 || tn > d || un <= 0 || un > d) return false;
    auto rounded = [d](__int128 num) {
        const __int128 half = d / 2;
        return num >= 0 ? (num + half) / d : -((-num + half) / d);
    };
    at->h = clamp_to_fixed(static_cast<int64_t>(p0.h + rounded(rx * tn)));
    at->v = clamp_to_fixed(static_cast<int64_t>(p0.v + rounded(ry * tn)));
    return true;
}

struct outline_part {
    LongPoint* points;
    int count = 0;
    void add(LongPoint v) {
        if (count > 0 && points[count - 1].h == v.h && points[count - 1].v == v.v) return;
        points[count++] = v;
    }
    LongRect bounds() const {
        LongRect r{};
        long_rect_set_empty_bounds(&r);
        for (int i = 0; i < count; ++i)
            long_rect_add_point(&points[i], &r);
        return r;
    }
    int64_t perimeter() const {
        int64_t sum = 0;
        for (int i = 0; i < count; ++i)
            sum += segment_length(points[i], points[(i + 1) % count]);
        return sum;
    }
};

tile_polygon* polygon_from_part(const outline_part& part) {
    tile_polygon* p = new_tile_polygon(static_cast<int16_t>(part.count));
    if (p == nullptr) return nullptr;
    LongPoint* pts = tile_polygon_points(p);
    std::memcpy(pts, part.points, static_cast<size_t>(part.count) * sizeof(LongPoint));
    pts[part.count] = pts[0];
    update_polygon_bounds(p);
    return p;
}

} // namespace

// ----- Subtraction -----

bool find_polygon_crossings(const tile_polygon* a, const tile_polygon* b, list_node* a_nodes,
                            list_node* b_nodes, bool* found) {
    list_init(a_nodes);
    list_init(b_nodes);
    *found = false;
    const LongPoint* pa = tile_polygon_points(a);
    const LongPoint* pb = tile_polygon_points(b);
    for (int16_t i = 0; i < a->count; ++i) {
        if (zero_length(pa[i], pa[i + 1])) continue;
        const LongRect edge_box = segment_box(pa[i], pa[i + 1]);
        if (!boxes_meet(edge_box, b->bounds)) continue;
        for (int16_t j = 0; j < b->count; ++j) {
            if (zero_length(pb[j], pb[j + 1]) || !boxes_meet(edge_box, segment_box(pb[j], pb[j + 1])))
                continue;
            if (!edge_intersection(crossing_site{a, b, i, j, a_nodes, b_nodes, found})) return false;
        }
    }
    return true;
}

void free_node_list(list_node* head) {
    if (head == nullptr || head->next == nullptr) return;
    while (!list_is_empty(head)) {
        list_node* n = head->next;
        list_remove(n);
        free_ptr(reinterpret_cast<Ptr>(n));
    }
}

int subtract_polygon(const tile_polygon* a, tile_polygon* b, list_node* out, bool* crossed) {
    list_init(out);
    *crossed = false;
    if (a == nullptr || a->count < 3) return 1;
    if (b == nullptr || b->count < 3) {
        if (output_copy(a, out)) return 1;
        report_error(message_out_of_memory);
        return 0;
    }
    reverse_polygon(b);
    clip_lists lists{};
    lists.a = a;
    bool found = false;
    bool made = find_polygon_crossings(a, b, &lists.a_nodes, &lists.b_nodes, &found);
    if (made) made = found ? trace_crossed_polygons(lists, out) : output_uncrossed_polygons(a, b, out);
    free_node_list(&lists.a_nodes);
    free_node_list(&lists.b_nodes);
    reverse_polygon(b);
    if (!made) {
        report_error(message_out_of_memory);
        return 0;
    }
    *crossed = found;
    return 1;
}

// ----- Small operations -----

int orient_polygon(tile_polygon* polygon, int orientation) {
    const int has = signed_area_pixels(polygon) >= 0 ? 1 : 0;
    if (has != orientation) reverse_polygon(polygon);
    return 1;
}

Fixed polygon_area(const tile_polygon* polygon) {
    if (polygon == nullptr || polygon->count < 3) return 0;
    const LongRect& b = polygon->bounds;
    if (static_cast<int64_t>(b.right) - b.left > kFixedAreaSpan ||
        static_cast<int64_t>(b.bottom) - b.top > kFixedAreaSpan) {
        const double sum = signed_area_pixels(polygon);
        if (!(std::fabs(sum) <= 32767.0)) return kLargestArea;
        return clamp_area(std::llround(sum * 65536.0));
    }
    const LongPoint* p = tile_polygon_points(polygon);
    int64_t sum = 0;
    for (int i = 0; i < polygon->count; ++i) {
        const int64_t dx = static_cast<int64_t>(p[i + 1].h) - p[i].h;
        const int64_t ys = static_cast<int64_t>(p[i].v) + p[i + 1].v - 2 * static_cast<int64_t>(p[0].v);
        sum += product_16(dx, ys);
    }
    return clamp_area(sum);
}

bool point_in_polygon(LongPoint point, const tile_polygon* polygon) {
    if (polygon == nullptr || polygon->count < 3) return false;
    const LongPoint* p = tile_polygon_points(polygon);
    bool inside = false;
    for (int i = 0; i < polygon->count; ++i) {
        const LongPoint a = p[i];
        const LongPoint b = p[i + 1];
        if (a.v == b.v) continue;
        if (a.h < point.h && b.h < point.h) continue;
        if (!(std::min(a.v, b.v) < point.v && point.v <= std::max(a.v, b.v))) continue;
        if (a.h > point.h && b.h > point.h) {
            inside = !inside;
            continue;
        }
        const LongPoint upper = a.v > b.v ? a : b; // the end of larger y
        const LongPoint lower = a.v > b.v ? b : a;
        const int64_t side =
            product_16(static_cast<int64_t>(point.h) - upper.h, static_cast<int64_t>(lower.v) - upper.v) -
            product_16(static_cast<int64_t>(point.v) - upper.v, static_cast<int64_t>(lower.h) - upper.h);
        if (side > 0) inside = !inside;
    }
    return inside;
}

void update_polygon_bounds(tile_polygon* polygon) {
    long_rect_set_empty_bounds(&polygon->bounds);
    const LongPoint* p = tile_polygon_points(polygon);
    for (int i = 0; i < polygon->count; ++i)
        long_rect_add_point(&p[i], &polygon->bounds);
}

tile_polygon* copy_polygon(const tile_polygon* polygon) {
    if (polygon == nullptr || polygon->count < 0) return nullptr;
    tile_polygon* copy = new_tile_polygon(polygon->count);
    if (copy == nullptr) return nullptr;
    std::memcpy(tile_polygon_points(copy), tile_polygon_points(polygon),
                static_cast<size_t>(polygon->count + 1) * sizeof(LongPoint));
    copy->bounds = polygon->bounds;
    return copy;
}

void reverse_polygon(tile_polygon* polygon) {
    if (polygon->count <= 0) return;
    LongPoint* p = tile_polygon_points(polygon);
    std::reverse(p, p + polygon->count);
    p[polygon->count] = p[0];
}

void drop_close_vertices(tile_polygon* polygon) {
    const int n = polygon->count;
    if (n <= 0) return;
    LongPoint* p = tile_polygon_points(polygon);
    int kept = 0;
    // Each corner is compared with the one after it as given; writes stay at or before the one read.
    for (int i = 0; i < n; ++i) {
        const int64_t dx = static_cast<int64_t>(p[i + 1].h) - p[i].h;
        const int64_t dy = static_cast<int64_t>(p[i + 1].v) - p[i].v;
        if (std::abs(dx) <= kCloseVertex && std::abs(dy) <= kCloseVertex) continue;
        p[kept++] = p[i];
    }
    if (kept == n) return;
    polygon->count = static_cast<int16_t>(kept);
    p[kept] = p[0];
}

tile_polygon* inset_polygon(tile_polygon* polygon, Fixed d) {
    if (polygon == nullptr) return nullptr;
    drop_close_vertices(polygon);
    const int n = polygon->count;
    if (n < 3) return nullptr;
    const LongPoint* p = tile_polygon_points(polygon);

    struct unit {
        Fixed x, y;
    };
    // Unit directions of the edges, edge k running from corner k.
    auto direction = [p](int k) {
        const int64_t length = segment_length(p[k], p[k + 1]);
        if (length == 0) return unit{0, 0};
        // fixed_div, kept in range for the far-apart corners that do not fit its 32-bit arguments.
        auto part = [length](int64_t delta) {
            if (length <= INT32_MAX && delta >= INT32_MIN && delta <= INT32_MAX)
                return fixed_div(static_cast<Fixed>(delta), static_cast<Fixed>(length));
            return clamp_to_fixed(static_cast<int64_t>((static_cast<__int128>(delta) * 65536) / length));
        };
        return unit{part(static_cast<int64_t>(p[k + 1].h) - p[k].h),
                    part(static_cast<int64_t>(p[k + 1].v) - p[k].v)};
    };
    struct turn {
        unit in, out;
        Fixed cr, dt;
        bool sharp;
    };
    auto turn_at = [&](int k) {
        turn t{direction((k + n - 1) % n), direction(k), 0, 0, false};
        t.cr = fixed_mul(t.in.x, t.out.y) - fixed_mul(t.in.y, t.out.x);
        t.dt = fixed_mul(t.in.x, t.out.x) + fixed_mul(t.in.y, t.out.y);
        t.sharp = t.cr > 0 && t.dt < 0;
        return t;
    };
    int sharp = 0;
    for (int k = 0; k < n; ++k)
        sharp += turn_at(k).sharp ? 1 : 0;
    if (n + sharp > kMaxPolygonCorners) return nullptr;
    tile_polygon* offset = new_tile_polygon(static_cast<int16_t>(n + sharp));
    if (offset == nullptr) return nullptr;
    LongPoint* q = tile_polygon_points(offset);
    int out = 0;
    auto put = [&](LongPoint v, int64_t dx, int64_t dy) {
        q[out++] = LongPoint{clamp_to_fixed(v.h + dx), clamp_to_fixed(v.v + dy)};
    };
    for (int k = 0; k < n; ++k) {
        const turn t = turn_at(k);
        const unit r_in{t.in.y, -t.in.x};
        const unit r_out{t.out.y, -t.out.x};
        if (t.cr == 0) {
            put(p[k], fixed_mul(d, r_out.x), fixed_mul(d, r_out.y));
        } else if (t.sharp) {
            put(p[k], fixed_mul(d, t.in.x + r_in.x), fixed_mul(d, t.in.y + r_in.y));
            put(p[k], fixed_mul(d, r_out.x - t.out.x), fixed_mul(d, r_out.y - t.out.y));
        } else {
            const Fixed dh = fixed_mul(d, fixed_div(t.dt - kFixedOne, t.cr));
            put(p[k], static_cast<int64_t>(fixed_mul(d, r_in.x)) - fixed_mul(dh, t.in.x),
                static_cast<int64_t>(fixed_mul(d, r_in.y)) - fixed_mul(dh, t.in.y));
        }
    }
    q[out] = q[0];
    update_polygon_bounds(offset);
    return remove_outline_loops(offset, &polygon->bounds);
}

tile_polygon* remove_outline_loops(tile_polygon* polygon, const LongRect* bounds) {
    if (polygon == nullptr) return nullptr;
    for (;;) {
        const int n = polygon->count;
        const LongPoint* p = tile_polygon_points(polygon);
        int ci = -1, cj = -1;
        LongPoint at{};
        for (int i = 0; i < n && ci < 0; ++i)
            for (int j = i + 1; j < n; ++j)
                if (edges_cross(p[i], p[i + 1], p[j], p[j + 1], &at)) {
                    ci = i;
                    cj = j;
                    break;
                }
        if (ci < 0) return polygon;

        LongPoint* room =
            reinterpret_cast<LongPoint*>(alloc_ptr(static_cast<int32_t>(2 * (n + 1) * sizeof(LongPoint))));
        if (room == nullptr) {
            free_tile_polygon(polygon);
            return nullptr;
        }
        outline_part loop{room};
        outline_part rest{room + n + 1};
        loop.add(at);
        for (int k = ci + 1; k <= cj; ++k)
            loop.add(p[k]);
        for (int k = 0; k <= ci; ++k)
            rest.add(p[k]);
        rest.add(at);
        for (int k = cj + 1; k < n; ++k)
            rest.add(p[k]);
        // The bounds rule below suits an outline offset inward, whose true part lies within the given
        // bounds; grown outward, a loop within them would win over the grown outline itself. So first:
        // offsetting turns the loops it makes inside out, and where only one part winds as the whole
        // outline does, that part is the outline; then, a part whose bounds hold the given bounds is the
        // grown outline.
        const int whole = sign_of(signed_area_of(p, n));
        const int loop_sign = sign_of(signed_area_of(loop.points, loop.count));
        const int rest_sign = sign_of(signed_area_of(rest.points, rest.count));
        const LongRect loop_box = loop.bounds();
        const LongRect rest_box = rest.bounds();
        const bool loop_holds = long_rect_contains_rect(bounds, &loop_box);
        const bool rest_holds = long_rect_contains_rect(bounds, &rest_box);
        bool keep_loop = false;
        if (whole != 0 && (loop_sign == whole) != (rest_sign == whole))
            keep_loop = loop_sign == whole;
        else if (loop_holds != rest_holds)
            keep_loop = loop_holds;
        else
            keep_loop = long_rect_contains_rect(&loop_box, bounds) &&
                        (!long_rect_contains_rect(&rest_box, bounds) || loop.perimeter() >= rest.perimeter());
        tile_polygon* kept = polygon_from_part(keep_loop ? loop : rest);
        free_ptr(reinterpret_cast<Ptr>(room));
        free_tile_polygon(polygon);
        if (kept == nullptr) return nullptr;
        polygon = kept;
    }
}

namespace {

// Every point (the closing one too) and the bounds through fx in x and fy in y.
template <typename MapX, typename MapY> void map_polygon(tile_polygon* polygon, MapX fx, MapY fy) {
    LongPoint* p = tile_polygon_points(polygon);
    for (int i = 0; i <= polygon->count; ++i) {
        p[i].h = fx(p[i].h);
        p[i].v = fy(p[i].v);
    }
    polygon->bounds.left = fx(polygon->bounds.left);
    polygon->bounds.right = fx(polygon->bounds.right);
    polygon->bounds.top = fy(polygon->bounds.top);
    polygon->bounds.bottom = fy(polygon->bounds.bottom);
}

} // namespace

void scale_polygon(tile_polygon* polygon, Fixed sx, Fixed sy) {
    map_polygon(
        polygon, [sx](int32_t v) { return fixed_mul(v, sx); }, [sy](int32_t v) { return fixed_mul(v, sy); });
}

void translate_polygon(tile_polygon* polygon, Fixed dx, Fixed dy) {
    // Moves wrap at 32 bits, as the drawing kit's rectangle moves do.
    auto by = [](int32_t d) {
        return [d](int32_t v) {
            return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
        };
    };
    map_polygon(polygon, by(dx), by(dy));
}
