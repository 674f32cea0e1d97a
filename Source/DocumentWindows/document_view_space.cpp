#include "DocumentWindows/document_view_space.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/fixed_affine.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

constexpr int32_t kScrollBarRange = 32767;
constexpr int16_t kHorizontalBar = 1;
constexpr int16_t kVerticalBar = 2;

// Height and width of the zoomed and rotated picture: its corners through the linear part of the view,
// in 24.8 units as the scroll space mapping uses, rounded to whole pixels.
void picture_extent(const canvas* c, int32_t* height, int32_t* width) {
    const int32_t w = int32_t{c->width} << 8, h = int32_t{c->height} << 8;
    const LongPoint corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (int i = 0; i < 4; ++i) {
        LongPoint p = corners[i];
        fixed_affine_map_vector(&c->view.picture_to_window, &p);
        if (i == 0) {
            min_x = max_x = p.h;
            min_y = max_y = p.v;
            continue;
        }
        min_x = std::min(min_x, p.h);
        max_x = std::max(max_x, p.h);
        min_y = std::min(min_y, p.v);
        max_y = std::max(max_y, p.v);
    }
    *width = static_cast<int32_t>((int64_t{max_x} - min_x + 128) >> 8);
    *height = static_cast<int32_t>((int64_t{max_y} - min_y + 128) >> 8);
}

int16_t clamp_short(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -kScrollBarRange, kScrollBarRange));
}

} // namespace

void set_scroll_space(canvas* c) {
    const int32_t content_height = c->content_rect.bottom - c->content_rect.top;
    const int32_t content_width = c->content_rect.right - c->content_rect.left;
    c->scroll_margin_h = (content_width * 4) / 10;
    c->scroll_margin_v = (content_height * 4) / 10;
    int32_t extent_height = 0, extent_width = 0;
    picture_extent(c, &extent_height, &extent_width);
    c->view_height = extent_height + 2 * c->scroll_margin_v;
    c->view_width = extent_width + 2 * c->scroll_margin_h;
    c->scroll_origin_v = c->scroll_origin_h = 0;
    c->scroll_scale = static_cast<int16_t>(std::max(c->view_height, c->view_width) / kScrollBarRange + 1);
}

void update_picture_window_rect(canvas* c) {
    const LongRect s = picture_rect_to_scroll_rect(c, nullptr);
    // The visible part of the scroll space starts at the content rectangle's top-left corner: 0, 0 in an
    // ordinary window, the frame insets in the brush lab's, (100, 100) for a canvas without a window.
    const int64_t dv = int64_t{c->content_rect.top} - c->visible_top;
    const int64_t dh = int64_t{c->content_rect.left} - c->visible_left;
    Rect r{clamp_short(s.top + dv), clamp_short(s.left + dh), clamp_short(s.bottom + dv),
           clamp_short(s.right + dh)};
    const Rect& content = c->content_rect;
    if (!rect_intersect(r, content, &r)) {
        c->picture_window_rect = Rect{0, 0, 0, 0};
        return;
    }
    if (c->zoom <= 0x10000 && c->view_angle == 0) {
        // Rounding in the scroll space can leave the last row or column uncovered when zoomed out.
        const Point far = map_picture_to_window_short(c, Point{c->height, c->width});
        r.right = std::clamp(far.h, r.left, content.right);
        r.bottom = std::clamp(far.v, r.top, content.bottom);
    }
    c->picture_window_rect = r;
}

void get_view_content_rect(const canvas* c, Rect* out) {
    if (!c || !out) return;
    *out = c->content_rect;
    const auto* rulers = static_cast<const ruler_record*>(c->rulers);
    if (rulers && rulers->shown) {
        out->top = static_cast<int16_t>(out->top + 15);
        out->left = static_cast<int16_t>(out->left + 15);
    }
}

void find_document_scroll_bars(layer_window* window, ControlHandle* horizontal, ControlHandle* vertical) {
    if (horizontal) *horizontal = nullptr;
    if (vertical) *vertical = nullptr;
    if (!window) return;
    for (ControlHandle bar = next_control(window, nullptr); bar; bar = next_control(window, bar)) {
        const int32_t ref = get_control_reference(bar);
        if (ref == kHorizontalBar && horizontal && !*horizontal) *horizontal = bar;
        if (ref == kVerticalBar && vertical && !*vertical) *vertical = bar;
    }
}

canvas* document_of_window(const layer_window* window) {
    if (!window) return nullptr;
    if (current_canvas && current_canvas->window == window) return current_canvas;
    if (const window_record* record = get_window_record(const_cast<layer_window*>(window)))
        if ((record->kind_flags & wr_kind_document) && record->kind_data.document)
            return record->kind_data.document;
    for (canvas* c : open_document_list())
        if (c->window == window) return c;
    return nullptr;
}
