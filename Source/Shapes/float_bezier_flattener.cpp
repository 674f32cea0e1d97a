/*
 * Turns one cubic at a time into a polyline held in a buffer the flattener owns. Initialise first,
 * reserve a level next, then flatten and fetch. The fetched pointer is the live buffer, so the
 * next flattening overwrites its points, and freeing or reserving another level ends it. The
 * shared instance goes through the same steps on first request.
 */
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

} // namespace

void init_bezier_flattener(float_bezier_flattener* f) {
    f->spare = 0;
    f->points = nullptr;
    f->frames = nullptr;
    f->count = -1;
    f->level = -1;
}

bool reserve_bezier_flattener(float_bezier_flattener* f, int16_t level) {
    // The level alone proves nothing: freeing the buffers, or failing to get new ones, leaves the
    // old level in place, so points is tested as well.
    if (f->points != nullptr && level == f->level) return true;
    free_bezier_flattener_buffers(f);
    if (level < 1 || level > kMaxBezierFlattenerLevel) return false;
    // Level L permits L - 1 halvings, so at most 2^(L-1) pieces of two points each, plus p0. Level
    // 9 gives 256 x 2 + 1 = 513 points, in room for 518.
    const unsigned long point_bytes = (1ul << level) * sizeof(float_point) + 6 * sizeof(float_point);
    auto* points = static_cast<float_point*>(allocate_retrying(point_bytes));
    auto* frames = static_cast<bezier_frame*>(
        allocate_retrying(static_cast<unsigned long>(level) * sizeof(bezier_frame)));
    if (points == nullptr || frames == nullptr) {
        QXfree(points);
        QXfree(frames);
        return false;
    }
    // Set only once both blocks exist, so non-null points implies frames of the same level.
    f->points = points;
    f->frames = frames;
    f->level = level;
    return true;
}

void flatten_bezier(float_bezier_flattener* f, float_point p0, float_point p1, float_point p2, float_point p3,
                    float tolerance) {
    // Resets the count so that the points of an earlier flattening are not reported against a null
    // buffer.
    if (f->points == nullptr || f->frames == nullptr) {
        f->count = 0;
        return;
    }
    float_point* out = f->points;
    int32_t n = 0;
    out[n++] = p0;
    flatten_bezier_points(p0, p1, p2, p3, tolerance, f->level, [&](float_point p) { out[n++] = p; });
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
