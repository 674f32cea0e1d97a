/*
 * Halves a cubic depth first on a fixed explicit stack, left half before right, so the points come
 * out in order of t. Both public flatten functions run this one loop and differ only in the record
 * written. The points, their count and the form last used are file-wide state that the next
 * flattening overwrites, so a reader is done with one curve before flattening another.
 */
#include "Shapes/curve_flattening.h"

#include <cstdlib>

#include "Base/fixed_math.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Room for the longest result in the wide form: at most 256 pieces end at depth 8, each writes two
// points, and the start makes 513, so 513 * 12 = 6156 bytes. One more frame would nearly double
// that, and point_writer checks no bound.
constexpr int32_t kFlatPointBufferBytes = 6200;
constexpr int kFrames = 9;
constexpr int32_t kFrameBytes = 76;
constexpr int32_t kSubdivisionStackBytes = kFrames * kFrameBytes; // 684: its end is the depth limit
constexpr Fixed kOne = 0x10000;

// frame_left: the left half is in work and the right one still waits. frame_right: the left half
// is done, so the climb back passes over this level.
enum frame_state : int32_t { frame_new = 1, frame_left = 2, frame_right = 3 };

// One level of the halving: the piece, its split, its deviation and its t range (19 words, 76 bytes).
struct subdivision_frame {
    int32_t state;
    FixedPoint p0, p1, p2, p3;
    FixedPoint mid, right1, right2;
    Fixed deviation;
    Fixed t0, t1, tm;
};
static_assert(sizeof(subdivision_frame) == kFrameBytes);

Handle flat_point_buffer = nullptr;
Handle subdivision_stack = nullptr;
int16_t flat_point_count = 0;
bool last_with_params = false;

// Summed in 64 bits so that two large coordinates cannot overflow; the halving rounds towards
// zero, so -3 and 0 give -1.
Fixed half_sum(Fixed a, Fixed b) {
    return static_cast<Fixed>((static_cast<int64_t>(a) + b) / 2);
}

FixedPoint half_way(const FixedPoint& a, const FixedPoint& b) {
    return FixedPoint{half_sum(a.h, b.h), half_sum(a.v, b.v)};
}

// Differences wrap at 32 bits as the coordinates do.
Fixed wrapped_diff(Fixed a, Fixed b) {
    return static_cast<Fixed>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Distance of the curve's middle from the line through p0 and p3: the cross product of the unit
// chord with the vector from p0 to mid, which must be set first. An S-shaped piece can have its
// middle on the chord and measure 0; the forced first split keeps a whole segment of that shape
// from ending there.
Fixed deviation_from_chord(const subdivision_frame& f) {
    const Fixed dh = wrapped_diff(f.p3.h, f.p0.h), dv = wrapped_diff(f.p3.v, f.p0.v);
    const Fixed length = fast_distance(dh, dv);
    const Fixed ux = fixed_div(dh, length), uy = fixed_div(dv, length);
    const int64_t d = static_cast<int64_t>(fixed_mul(ux, wrapped_diff(f.mid.v, f.p0.v))) -
                      fixed_mul(uy, wrapped_diff(f.mid.h, f.p0.h));
    const int64_t a = d < 0 ? -d : d;
    return a > 0x7fffffff ? 0x7fffffff : static_cast<Fixed>(a);
}

class point_writer {
  public:
    // Takes the block's address once: the buffer must exist, and nothing that could move or free
    // it may run while the writer is in use.
    explicit point_writer(bool with_params) : with_params_(with_params), base_(*flat_point_buffer) {}
    void put(const FixedPoint& p, Fixed t) {
        if (with_params_) {
            reinterpret_cast<flat_point_record*>(base_)[count_] = flat_point_record{p.h, p.v, t};
        } else {
            reinterpret_cast<FixedPoint*>(base_)[count_] = p;
        }
        ++count_;
    }
    int16_t count() const { return count_; }

  private:
    bool with_params_;
    Ptr base_;
    int16_t count_ = 0;
};

int16_t flatten(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3,
                Fixed tolerance, bool with_params) {
    // Reset before the buffers are tried, so that a failure does not leave the previous curve's
    // count standing.
    flat_point_count = 0;
    last_with_params = with_params;
    if (!init_shape_buffers()) return 0;
    point_writer out(with_params);
    if (p0 == p1 && p2 == p3) {
        out.put(p0, 0);
        out.put(p3, kOne);
        flat_point_count = out.count();
        return flat_point_count;
    }
    auto* frames = reinterpret_cast<subdivision_frame*>(*subdivision_stack);
    out.put(p0, 0);
    frames[0] = subdivision_frame{frame_new, p0, p1, p2, p3, {}, {}, {}, 0, 0, kOne, 0};
    int depth = 0;
    for (;;) {
        subdivision_frame& f = frames[depth];
        const FixedPoint l1 = half_way(f.p0, f.p1), m = half_way(f.p1, f.p2), r2 = half_way(f.p2, f.p3);
        const FixedPoint l2 = half_way(l1, m), r1 = half_way(m, r2);
        f.mid = half_way(l2, r1);
        f.right1 = r1;
        f.right2 = r2;
        f.tm = half_sum(f.t0, f.t1);
        // The whole segment is always split once.
        f.deviation = depth == 0 ? tolerance : deviation_from_chord(f);
        // The test is strict, so depth 0, where the deviation equals the tolerance, always splits,
        // and a tolerance of 0 runs down to depth 8. A finished piece writes its middle and end;
        // its start is already out. When both first halves pass, t runs 0, 0.25, 0.5, 0.75, 1.0.
        if (f.deviation < tolerance || depth + 1 >= kFrames) {
            out.put(f.mid, f.tm);
            out.put(f.p3, f.t1);
            // Climbs to the nearest level whose right half still waits; when there is none, the
            // segment is done.
            int k = depth - 1;
            while (k >= 0 && frames[k].state != frame_left)
                --k;
            if (k < 0) break;
            subdivision_frame& up = frames[k];
            up.state = frame_right;
            frames[k + 1] = subdivision_frame{frame_new, up.mid, up.right1, up.right2, up.p3, {}, {}, {}, 0,
                                              up.tm, up.t1, 0};
            depth = k + 1;
            continue;
        }
        f.state = frame_left;
        frames[depth + 1] = subdivision_frame{frame_new, f.p0, l1, l2, f.mid, {}, {}, {}, 0, f.t0, f.tm, 0};
        ++depth;
    }
    flat_point_count = out.count();
    return flat_point_count;
}

} // namespace

bool init_shape_buffers() {
    if (flat_point_buffer != nullptr && subdivision_stack != nullptr) return true;
    flat_point_buffer = NewHandle(kFlatPointBufferBytes);
    subdivision_stack = NewHandle(kSubdivisionStackBytes);
    if (flat_point_buffer != nullptr && subdivision_stack != nullptr) return true;
    // Both or neither: a lone buffer is given back, so a later call starts from two nulls and
    // leaks nothing.
    free_handle(flat_point_buffer);
    free_handle(subdivision_stack);
    flat_point_buffer = subdivision_stack = nullptr;
    return false;
}

int16_t flatten_cubic(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3,
                      Fixed tolerance) {
    return flatten(p0, p1, p2, p3, tolerance, false);
}

int16_t flatten_cubic_with_params(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2,
                                  const FixedPoint& p3, Fixed tolerance) {
    return flatten(p0, p1, p2, p3, tolerance, true);
}

const FixedPoint* flattened_points() {
    if (flat_point_buffer == nullptr || last_with_params) return nullptr;
    return reinterpret_cast<const FixedPoint*>(*flat_point_buffer);
}

const flat_point_record* flattened_points_with_params() {
    if (flat_point_buffer == nullptr || !last_with_params) return nullptr;
    return reinterpret_cast<const flat_point_record*>(*flat_point_buffer);
}

int16_t flattened_point_count() {
    return flat_point_count;
}
