/*
 * Moves, transforms and scales the outlines of friskets, keeps one shared working frisket, and
 * builds new friskets from rectangles. The geometry changes run through for_each_frisket_point,
 * which hands each stored coordinate pair of a frisket and its children to a small callback with
 * its parameters in a context struct. That walk leaves the bounds alone, so each caller decides
 * whether to shift them, recompute them or keep them.
 */
#include "Selections/frisket_editing.h"

#include <algorithm>
#include <cmath>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"

// Assigned last in create_working_frisket, so a non-null pointer means that the points block and
// the scratch block were both made.
frisket* working_frisket = nullptr;
Handle working_frisket_scratch = nullptr;

namespace {

constexpr int32_t kWorkingPointBytes = 10000;
constexpr int32_t kWorkingScratchBytes = 5000;

struct offset {
    Fixed dx, dy;
};

void move_point(Fixed* x, Fixed* y, void* context) {
    const auto* o = static_cast<const offset*>(context);
    *x += o->dx;
    *y += o->dy;
}

struct affine {
    Fixed ox, oy;
    frisket_matrix m;
    Fixed tx, ty;
};

void transform_point(Fixed* x, Fixed* y, void* context) {
    const auto* t = static_cast<const affine*>(context);
    // Both differences are taken before *x is overwritten, since the new y needs the old x. With a
    // = 0, b = -1, c = 1, d = 0 and no offsets, (1, 0) becomes (0, 1).
    const Fixed rx = *x - t->ox, ry = *y - t->oy;
    *x = fixed_mul(rx, t->m.a) + fixed_mul(ry, t->m.b) + t->tx;
    *y = fixed_mul(rx, t->m.c) + fixed_mul(ry, t->m.d) + t->ty;
}

struct scaling {
    Fixed sx0, sy0, sx, sy, dx0, dy0;
};

// With source origin 10, factor 2.0 and destination origin 100, an x of 15 becomes (15 - 10) * 2 +
// 100 = 110.
void scale_point(Fixed* x, Fixed* y, void* context) {
    const auto* s = static_cast<const scaling*>(context);
    *x = fixed_mul(*x - s->sx0, s->sx) + s->dx0;
    *y = fixed_mul(*y - s->sy0, s->sy) + s->dy0;
}

// A group's bounds as the union of its selected members' bounds; false when none is selected.
bool selected_member_bounds(frisket* group, Fixed out[4]) {
    // The output is written only once a selected member is found, so the result must be tested
    // before it is used.
    bool any = false;
    for_each_frisket_child(group, [&](frisket* m) {
        if (!frisket_is_selected(m)) return;
        if (!any) {
            std::copy(m->bounds, m->bounds + 4, out);
            any = true;
            return;
        }
        out[0] = std::min(out[0], m->bounds[0]);
        out[1] = std::min(out[1], m->bounds[1]);
        out[2] = std::max(out[2], m->bounds[2]);
        out[3] = std::max(out[3], m->bounds[3]);
    });
    return any;
}

} // namespace

// The closing entry is passed too, so the last point stays equal to the first if fn gives equal
// results for equal input. The loops hold raw pointers into handle blocks, so fn must not allocate
// or free memory.
void for_each_frisket_point(frisket* path, frisket_point_fn fn, void* context) {
    if (path == nullptr || fn == nullptr) return;
    if (!path->group) {
        const int32_t entries = frisket_point_entries(path);
        auto* p = entries > 0 ? reinterpret_cast<frisket_point*>(*path->points) : nullptr;
        for (int32_t i = 0; i < entries; ++i)
            fn(&p[i].x, &p[i].y, context);
        const int16_t curves = path_segment_count(path);
        auto* s = curves > 0 ? reinterpret_cast<path_segment*>(*path->cpoints) : nullptr;
        for (int16_t i = 0; i < curves; ++i) {
            fn(&s[i].anchor.h, &s[i].anchor.v, context);
            fn(&s[i].control_out.h, &s[i].control_out.v, context);
            fn(&s[i].control_in.h, &s[i].control_in.v, context);
        }
    }
    for_each_frisket_child(path, [&](frisket* child) { for_each_frisket_point(child, fn, context); });
}

void translate_frisket(frisket* path, Fixed dx, Fixed dy) {
    if (path == nullptr) return;
    offset o{dx, dy};
    for_each_frisket_point(path, move_point, &o);
    // A shift keeps the size, so the edges move by the same amounts and need no new pass over the
    // points.
    path->bounds[0] += dx;
    path->bounds[1] += dy;
    path->bounds[2] += dx;
    path->bounds[3] += dy;
}

void translate_selected_friskets(list_node* head, Fixed dx, Fixed dy) {
    for_each_frisket_in_list(head, [&](frisket* path) {
        if (path->group) {
            // Members move first, because the group's bounds then become the union of its selected
            // members alone; with none selected the old bounds stay.
            translate_selected_friskets(&path->holes, dx, dy);
            Fixed b[4];
            if (selected_member_bounds(path, b)) std::copy(b, b + 4, path->bounds);
        } else if (path->flags & frisket_selected) {
            // Holes move with their outline whether or not they are selected themselves.
            translate_frisket(path, dx, dy);
        }
    });
}

void transform_frisket_list(list_node* head, Fixed ox, Fixed oy, const frisket_matrix& m, Fixed tx,
                            Fixed ty) {
    // Only points change here; the bounds keep their earlier values until they are recomputed,
    // unlike in map_frisket_list.
    affine t{ox, oy, m, tx, ty};
    for_each_frisket_in_list(head, [&](frisket* path) { for_each_frisket_point(path, transform_point, &t); });
}

void map_frisket_list(list_node* head, Fixed sx0, Fixed sy0, Fixed sx, Fixed sy, Fixed dx0, Fixed dy0) {
    scaling s{sx0, sy0, sx, sy, dx0, dy0};
    for_each_frisket_in_list(head, [&](frisket* path) {
        for_each_frisket_point(path, scale_point, &s);
        // A negative factor swaps left with right or top with bottom, so the bounds are taken
        // afresh from the points.
        compute_frisket_bounds(path);
    });
}

bool all_friskets_pending(const list_node* head) {
    // An empty list, and so a group without members, counts as pending. The walk cannot be broken
    // off from the lambda, so after the first failure the rest are just passed over.
    bool all = true;
    for_each_frisket_in_list(const_cast<list_node*>(head), [&](frisket* path) {
        if (!all) return;
        if (path->group)
            all = all_friskets_pending(&path->holes);
        else
            all = (path->flags & frisket_outline_pending) != 0;
    });
    return all;
}

bool create_working_frisket() {
    if (working_frisket != nullptr) return true;
    frisket* path = new_frisket();
    if (path == nullptr) return false;
    path->points = NewHandleClear(kWorkingPointBytes);
    if (path->points == nullptr) {
        free_frisket(path);
        return false;
    }
    working_frisket_scratch = NewHandleClear(kWorkingScratchBytes);
    if (working_frisket_scratch == nullptr) {
        free_frisket(path);
        return false;
    }
    working_frisket = path;
    return true;
}

void reset_working_frisket() {
    frisket* path = working_frisket;
    if (path == nullptr) return;
    path->flags = 0;
    path->group = 0;
    free_handle(path->cpoints);
    path->cpoints = nullptr;
    path->cpoint_count = 0;
    // Only the count goes to 0; the points block keeps its size for the next outline.
    path->point_count = 0;
    free_frisket_list(&path->holes);
    while (!list_is_empty(&path->auxiliary))
        list_remove_and_free(path->auxiliary.next);
    name_new_frisket(path);
}

frisket* new_rectangle_frisket(const Rect& r) {
    frisket* path = new_frisket();
    if (path == nullptr) return nullptr;
    path->points = NewHandleClear(5 * frisket_point_bytes);
    if (path->points == nullptr) {
        free_frisket(path);
        return nullptr;
    }
    // Shifting as unsigned keeps negative coordinates well defined: -2 becomes 0xFFFE0000, which
    // is -2.0 in 16.16.
    const Fixed left = Fixed(uint32_t(int32_t(r.left)) << 16), top = Fixed(uint32_t(int32_t(r.top)) << 16);
    const Fixed right = Fixed(uint32_t(int32_t(r.right)) << 16);
    const Fixed bottom = Fixed(uint32_t(int32_t(r.bottom)) << 16);
    auto* p = reinterpret_cast<frisket_point*>(*path->points);
    p[0] = {left, top};
    p[1] = {right, top};
    p[2] = {right, bottom};
    p[3] = {left, bottom};
    // The fifth entry closes the polygon and is not part of point_count.
    p[4] = p[0];
    path->point_count = 4;
    path->opacity = 0xffff;
    path->flags = frisket_selected | frisket_marked;
    name_new_frisket(path);
    compute_frisket_bounds(path);
    return path;
}

frisket* new_oval_frisket(const Rect& r) {
    frisket* path = new_frisket();
    if (path == nullptr) return nullptr;
    path->cpoints = NewHandleClear(4 * int32_t(sizeof(path_segment)));
    if (path->cpoints == nullptr) {
        free_frisket(path);
        return nullptr;
    }
    // Each quarter is one cubic piece whose control points lie this far along the tangents (of the radius).
    constexpr double kQuarterArc = 0.5522847498;
    // Working in double keeps halves: edges 0 and 5 give a centre and a radius of 2.5.
    const double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
    const double rx = (double(r.right) - r.left) / 2, ry = (double(r.bottom) - r.top) / 2;
    auto fx = [](double v) { return Fixed(std::lround(v * 65536.0)); };
    // Anchors at the right, bottom, left and top, traced right, down, left, up on the screen.
    const double ax[4] = {cx + rx, cx, cx - rx, cx}, ay[4] = {cy, cy + ry, cy, cy - ry};
    const double tx[4] = {0, -rx, 0, rx}, ty[4] = {ry, 0, -ry, 0}; // the tangent at each anchor
    auto* s = reinterpret_cast<path_segment*>(*path->cpoints);
    for (int i = 0; i < 4; ++i) {
        const int n = (i + 1) % 4;
        s[i].kind = path_segment_cubic;
        s[i].anchor = {fx(ax[i]), fx(ay[i])};
        s[i].control_out = {fx(ax[i] + tx[i] * kQuarterArc), fx(ay[i] + ty[i] * kQuarterArc)};
        // The incoming control point lies before the next anchor, with n wrapping from 3 to 0. In
        // a rectangle from (0, 0) to (100, 100), piece 0 runs from (100, 50) to (50, 100) with
        // control points near (100, 77.6) and (77.6, 100).
        s[i].control_in = {fx(ax[n] - tx[n] * kQuarterArc), fx(ay[n] - ty[n] * kQuarterArc)};
    }
    path->cpoint_count = 4;
    path->opacity = 0xffff;
    path->flags = frisket_selected | frisket_marked | frisket_control_points | frisket_bezier_closed;
    // Runs after the curve points and their count are in place, as the polygon is made from them;
    // a handle still null afterwards means failure.
    flatten_path(path);
    if (path->points == nullptr) {
        free_frisket(path);
        return nullptr;
    }
    name_new_frisket(path);
    compute_frisket_bounds(path);
    return path;
}
