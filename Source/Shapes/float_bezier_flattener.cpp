#include "Shapes/float_bezier_flattener.h"

#include <cmath>
#include <new>

#include "Controls/free_memory.h"
#include "Platform/Tollix/tollix_allocator.h"

float_bezier_flattener* shared_bezier_flattener = nullptr;

namespace {

constexpr int16_t kSharedLevel = 9;

void* allocate_retrying(unsigned long bytes) {
    void* p = QXmalloc(bytes);
    if (p == nullptr && ensure_free_memory()) p = QXmalloc(bytes);
    return p;
}

bool same_point(float_point a, float_point b) {
    return a.x == b.x && a.y == b.y;
}

void start_frame(bezier_frame& f, float_point p0, float_point p1, float_point p2, float_point p3) {
    f.state = 1;
    f.piece[0] = p0;
    f.piece[1] = p1;
    f.piece[2] = p2;
    f.piece[3] = p3;
}

} // namespace

void init_bezier_flattener(float_bezier_flattener* f) {
    f->spare = 0;
    f->points = nullptr;
    f->frames = nullptr;
    f->count = -1;
    f->level = -1;
}

bool reserve_bezier_flattener(float_bezier_flattener* f, int16_t level) {
    if (f->points != nullptr && level == f->level) return true;
    free_bezier_flattener_buffers(f);
    if (level < 1 || level > kMaxBezierFlattenerLevel) return false;
    const unsigned long point_bytes = (1ul << level) * sizeof(float_point) + 6 * sizeof(float_point);
    auto* points = static_cast<float_point*>(allocate_retrying(point_bytes));
    auto* frames = static_cast<bezier_frame*>(
        allocate_retrying(static_cast<unsigned long>(level) * sizeof(bezier_frame)));
    if (points == nullptr || frames == nullptr) {
        QXfree(points);
        QXfree(frames);
        return false;
    }
    f->points = points;
    f->frames = frames;
    f->level = level;
    return true;
}

void flatten_bezier(float_bezier_flattener* f, float_point p0, float_point p1, float_point p2, float_point p3,
                    float tolerance) {
    if (f->points == nullptr || f->frames == nullptr) {
        f->count = 0;
        return;
    }
    float_point* out = f->points;
    if (same_point(p0, p1) && same_point(p2, p3)) {
        out[0] = p0;
        out[1] = p3;
        f->count = 2;
        return;
    }
    const float tolerance2 = tolerance * tolerance;
    int32_t n = 0;
    out[n++] = p0;
    int32_t top = 0;
    start_frame(f->frames[0], p0, p1, p2, p3);
    while (top >= 0) {
        bezier_frame& fr = f->frames[top];
        const float_point* P = fr.piece;
        const float_point l1 = float_midpoint(P[0], P[1]), m = float_midpoint(P[1], P[2]),
                          r2 = float_midpoint(P[2], P[3]);
        const float_point l2 = float_midpoint(l1, m), r1 = float_midpoint(m, r2),
                          centre = float_midpoint(l2, r1);
        fr.midpoint = centre;
        fr.second_control1 = r1;
        fr.second_control2 = r2;
        // Every segment is split at least once. Below that, a piece is flat when its middle lies within
        // the tolerance of its chord: |cross| / length < tolerance, compared squared so that no root or
        // division is taken for every piece. A chord of no length has no deviation to measure and counts
        // as flat; a deviation that is not a number is never below the tolerance.
        bool split = top == 0;
        if (!split) {
            const float chord_x = P[3].x - P[0].x, chord_y = P[3].y - P[0].y;
            const float length2 = chord_x * chord_x + chord_y * chord_y;
            const float cross = (centre.y - P[0].y) * chord_x - (centre.x - P[0].x) * chord_y;
            split = length2 != 0.0f && !(cross * cross < tolerance2 * length2);
        }
        if (split && top + 1 < f->level) {
            fr.state = 2;
            start_frame(f->frames[++top], P[0], l1, l2, centre);
            continue;
        }
        out[n++] = centre;
        out[n++] = P[3];
        // Back up to the first frame whose second half is still to do.
        for (--top; top >= 0; --top) {
            bezier_frame& up = f->frames[top];
            if (up.state == 2) {
                up.state = 3;
                start_frame(f->frames[top + 1], up.midpoint, up.second_control1, up.second_control2,
                            up.piece[3]);
                ++top;
                break;
            }
        }
    }
    f->count = static_cast<int16_t>(n);
}

int16_t get_flattened_points(const float_bezier_flattener* f, const float_point** points) {
    *points = f->points;
    return f->count;
}

void free_bezier_flattener_buffers(float_bezier_flattener* f) {
    QXfree(f->points);
    QXfree(f->frames);
    f->points = nullptr;
    f->frames = nullptr;
}

void delete_bezier_flattener(float_bezier_flattener* f, uint32_t free_flag) {
    free_bezier_flattener_buffers(f);
    if (free_flag & 1) delete f;
}

float_bezier_flattener* ensure_shared_bezier_flattener() {
    if (shared_bezier_flattener != nullptr) return shared_bezier_flattener;
    auto* f = new (std::nothrow) float_bezier_flattener;
    if (f == nullptr && ensure_free_memory()) f = new (std::nothrow) float_bezier_flattener;
    if (f == nullptr) return nullptr;
    init_bezier_flattener(f);
    shared_bezier_flattener = f;
    if (!reserve_bezier_flattener(f, kSharedLevel)) {
        delete_bezier_flattener(f, 1);
        shared_bezier_flattener = nullptr;
    }
    return shared_bezier_flattener;
}
