#include "DrawKit/bezier_flattener.h"

#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "DrawKit/fixed_geometry.h"
#include "DrawKit/kit_memory.h"

CBezierFlattener* bezier_flattener = nullptr;

namespace {

// The point count is 16-bit, and a depth of d gives up to 2^d + 1 points.
constexpr int16_t kMaxDepth = 14;
// The point buffer has room for six points beyond the 2^depth, and each stack level its 76 bytes.
constexpr uint32_t kSparePointBytes = 48;
constexpr uint32_t kLevelBytes = 76;
constexpr int16_t kKitDepth = 9;

// A right half waiting on the work stack while its left half is flattened: its control points and the
// level it lies at.
struct Pending {
    FixedPoint p[4];
    int32_t level;
};
static_assert(sizeof(Pending) <= kLevelBytes);

#ifdef __SSE2__
// Two points in one register, the first in the low half. The halving of each of their four values,
// (a & b) + ((a ^ b) >> 1), is the 64-bit sum shifted, without leaving 32 bits.
__m128i point_pair(const FixedPoint& low, const FixedPoint& high) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&low)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&high)));
}

__m128i halve_pairs(__m128i a, __m128i b) {
    return _mm_add_epi32(_mm_and_si128(a, b), _mm_srai_epi32(_mm_xor_si128(a, b), 1));
}

FixedPoint low_point(__m128i pair) {
    FixedPoint p;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&p), pair);
    return p;
}
#else
// The halving is an arithmetic shift of the sum, taken in 64 bits so that points far apart do not wrap.
FixedPoint halve(const FixedPoint& a, const FixedPoint& b) {
    return {Fixed((int64_t(a.h) + b.h) >> 1), Fixed((int64_t(a.v) + b.v) >> 1)};
}
#endif

// The distance of the piece's midpoint from its chord, 16.16; a chord of no length keeps the unit
// vector (0, 0) and so measures 0.
int32_t midpoint_distance(const FixedPoint& p0, const FixedPoint& p3, const FixedPoint& mid) {
    FixedPoint unit, to_mid;
    fixed_point_difference(unit, p3, p0);
    unit.Normalize();
    fixed_point_difference(to_mid, mid, p0);
    const int64_t cross = fixed_point_cross(unit, to_mid);
    const int64_t distance = cross < 0 ? -cross : cross;
    return distance > INT32_MAX ? INT32_MAX : int32_t(distance);
}

// Whether midpoint_distance is at least tolerance, mostly without its square root and divisions. With
// chord d and midpoint m from the first point, the rounded unit vector is off 65536 d / |d| by at most
// half a unit in each part (and a trace of floating error), so the distance it gives is within E = 0.51
// (|m.h| + |m.v|) / 65536 + 0.5 of the true |d x m| / |d|; E + 1 more covers the floating error of the
// squares below. Outside that margin the answer is the true distance's; inside it, or where the cross
// product could wrap its 32 bits, the distance is worked out as it stands.
bool midpoint_off_chord(const FixedPoint& p0, const FixedPoint& p3, const FixedPoint& mid, int32_t tolerance) {
    FixedPoint d, m;
    fixed_point_difference(d, p3, p0);
    fixed_point_difference(m, mid, p0);
    const int64_t reach = std::abs(int64_t(m.h)) + std::abs(int64_t(m.v));
    if ((d.h != 0 || d.v != 0) && reach < (int64_t(1) << 30)) {
        // Each product is below 2^61, so the cross product is exact in 64 bits.
        const double cross = double(int64_t(d.h) * m.v - int64_t(d.v) * m.h);
        const double chord = double(d.h) * d.h + double(d.v) * d.v;
        const double margin = 0.51 * double(reach) / 65536.0 + 1.5;
        const double above = double(tolerance) + margin, below = double(tolerance) - margin;
        const double cross_squared = cross * cross;
        if (cross_squared >= above * above * chord) return true;
        if (below > 0 && cross_squared < below * below * chord) return false;
    }
    return midpoint_distance(p0, p3, mid) >= tolerance;
}

} // namespace

CBezierFlattener::~CBezierFlattener() {
    FreeBuffers();
}

void CBezierFlattener::FreeBuffers() {
    if (points) kit_free_block(points);
    if (stack) kit_free_block(stack);
    points = nullptr;
    stack = nullptr;
}

bool CBezierFlattener::SetDepth(int16_t new_depth) {
    if (points && stack && new_depth == depth) return true;
    FreeBuffers();
    depth = -1;
    if (new_depth < 1 || new_depth > kMaxDepth) return false;
    points = static_cast<FixedPoint*>(
        kit_alloc_block((uint32_t(1) << new_depth) * sizeof(FixedPoint) + kSparePointBytes));
    stack = kit_alloc_block(uint32_t(new_depth) * kLevelBytes);
    if (!points || !stack) {
        FreeBuffers();
        return false;
    }
    depth = new_depth;
    return true;
}

void CBezierFlattener::Flatten(const FixedPoint& p0, const FixedPoint& c1, const FixedPoint& c2,
                               const FixedPoint& p3, int32_t tolerance) {
    if (!points || !stack) {
        point_count = 0;
        return;
    }
    if ((c1 == p0 && c2 == p3) || (c1 == p0 && c2 == p0) || (c1 == p3 && c2 == p3)) {
        points[0] = p0;
        points[1] = p3;
        point_count = 2;
        return;
    }
    // Depth first, left half first: the piece in hand is split until flat or at the greatest depth, its
    // right halves waiting on the stack, at most one for each level.
    auto* waiting = static_cast<Pending*>(stack);
    int32_t waiting_count = 0;
    int32_t count = 0;
    points[count++] = p0;
#ifdef __SSE2__
    // The piece as two pairs of points, (p0, c1) and (c2, p3); a waiting right half keeps its pairs in
    // its four points.
    __m128i ab = point_pair(p0, c1), cd = point_pair(c2, p3);
    int32_t k = 0;
    for (;;) {
        const __m128i bc = _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(ab), _mm_castsi128_pd(cd), 1));
        const __m128i m01_m12 = halve_pairs(ab, bc), m12_m23 = halve_pairs(bc, cd);
        const __m128i m012_m123 = halve_pairs(m01_m12, m12_m23);
        const __m128i mid_mid = halve_pairs(m012_m123, _mm_shuffle_epi32(m012_m123, _MM_SHUFFLE(1, 0, 3, 2)));
        // The first level counts as not flat, so every curve is split at least once.
        if (k + 1 < depth &&
            (k == 0 || midpoint_off_chord(low_point(ab), low_point(_mm_unpackhi_epi64(cd, cd)), low_point(mid_mid),
                                          tolerance))) {
            Pending& right = waiting[waiting_count++];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&right.p[0]), _mm_unpackhi_epi64(mid_mid, m012_m123));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&right.p[2]), _mm_unpackhi_epi64(m12_m23, cd));
            right.level = k + 1;
            ab = _mm_unpacklo_epi64(ab, m01_m12);
            cd = _mm_unpacklo_epi64(m012_m123, mid_mid);
            ++k;
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(points + count), _mm_unpackhi_epi64(mid_mid, cd));
        count += 2;
        if (waiting_count == 0) break;
        const Pending& next = waiting[--waiting_count];
        ab = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&next.p[0]));
        cd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&next.p[2]));
        k = next.level;
    }
#else
    FixedPoint a = p0, b = c1, c = c2, d = p3;
    int32_t k = 0;
    for (;;) {
        const FixedPoint m01 = halve(a, b);
        const FixedPoint m12 = halve(b, c);
        const FixedPoint m23 = halve(c, d);
        const FixedPoint m012 = halve(m01, m12);
        const FixedPoint m123 = halve(m12, m23);
        const FixedPoint mid = halve(m012, m123);
        // The first level counts as not flat, so every curve is split at least once.
        if (k + 1 < depth && (k == 0 || midpoint_off_chord(a, d, mid, tolerance))) {
            waiting[waiting_count++] = Pending{{mid, m123, m23, d}, k + 1};
            b = m01;
            c = m012;
            d = mid;
            ++k;
            continue;
        }
        points[count++] = mid;
        points[count++] = d;
        if (waiting_count == 0) break;
        const Pending& next = waiting[--waiting_count];
        a = next.p[0];
        b = next.p[1];
        c = next.p[2];
        d = next.p[3];
        k = next.level;
    }
#endif
    point_count = int16_t(count);
}

CBezierFlattener& kit_flattener() {
    static CBezierFlattener flattener;
    static_cast<void>(flattener.SetDepth(kKitDepth));
    return flattener;
}
