#include "Platform/DAR32_14/dar_drag_outline.h"

#include <algorithm>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Win32/win32.h"

namespace {

bool inside(Point p, const Rect* r) {
    return !r || (p.h >= r->left && p.h < r->right && p.v >= r->top && p.v < r->bottom);
}

Point held_in(Point p, const Rect* limit) {
    if (limit && limit->right > limit->left && limit->bottom > limit->top) {
        p.h = std::clamp<int16_t>(p.h, limit->left, int16_t(limit->right - 1));
        p.v = std::clamp<int16_t>(p.v, limit->top, int16_t(limit->bottom - 1));
    }
    return p;
}

// The one-pixel rim of a region: the region less what stays of it when shrunk by a pixel on every side.
struct outline_rects {
    std::vector<RECT> rects;

    explicit outline_rects(RgnHandle region) {
        RgnHandle inner = new_region(), moved = new_region(), rim = new_region();
        if (region && inner && moved && rim) {
            copy_region(region, inner);
            const int16_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                copy_region(region, moved);
                offset_region(moved, s[0], s[1]);
                sect_region(inner, moved, inner);
            }
            diff_region(region, inner, rim);
            visit_region_rects(
                rim,
                [](const Rect& r, void* ctx) {
                    static_cast<std::vector<RECT>*>(ctx)->push_back(RECT{r.left, r.top, r.right, r.bottom});
                },
                &rects);
        }
        dispose_region(inner);
        dispose_region(moved);
        dispose_region(rim);
    }

    // Inverts the rim moved by (dh, dv) on the screen; the same call again takes it away.
    void toggle(int dh, int dv) const {
        if (rects.empty()) return;
        std::vector<RECT> at(rects);
        for (RECT& r : at) {
            r.left += dh;
            r.right += dh;
            r.top += dv;
            r.bottom += dv;
        }
        win32_xor_screen_rects(at.data(), int(at.size()));
        win32_present();
    }
};

} // namespace

int32_t drag_region_outline(RgnHandle region, Point start, const Rect* limit, const Rect* slop, int16_t axis,
                            drag_action_proc action) {
    const outline_rects outline(region);
    // The outline is shown at the mouse (held in limit and, with an axis, along it) while the mouse is
    // within slop, and taken away before every move, while the mouse is outside slop, and at the end.
    bool shown = false;
    Point shown_at = start;
    auto place = [&](Point mouse) {
        const bool show = inside(mouse, slop);
        Point at = held_in(mouse, limit);
        if (axis == 1) at.v = start.v; // horizontal only
        if (axis == 2) at.h = start.h; // vertical only
        if (shown && (!show || at.h != shown_at.h || at.v != shown_at.v)) {
            outline.toggle(shown_at.h - start.h, shown_at.v - start.v);
            shown = false;
        }
        if (show && !shown) {
            outline.toggle(at.h - start.h, at.v - start.v);
            shown = true;
            shown_at = at;
        }
    };
    place(start);
    while (is_mouse_still_down()) {
        place(get_global_mouse());
        if (action) action();
        wait_ticks(1);
    }
    Point end = get_global_mouse();
    event_record up{};
    if (get_next_event(event_mask(mouse_up_event), &up)) end = up.where;
    if (shown) outline.toggle(shown_at.h - start.h, shown_at.v - start.v);
    if (!inside(end, slop)) return kDragAbandoned;
    end = held_in(end, limit);
    if (axis == 1) end.v = start.v;
    if (axis == 2) end.h = start.h;
    const uint16_t dv = uint16_t(end.v - start.v), dh = uint16_t(end.h - start.h);
    return int32_t((uint32_t(dv) << 16) | dh);
}
