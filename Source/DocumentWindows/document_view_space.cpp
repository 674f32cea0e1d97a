#include "DocumentWindows/document_view_space.h"

#include <algorithm>
#include <cmath>

#include "Base/current_document.h"
#include "Controls/window_record.h"
#include "DocumentWindows/canvas_view_rendering.h"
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
    // The picture is drawn through the view transform, so its rectangle is taken from there. The scroll
    // space is no guide to it: it halves the content to whole pixels where the anchor keeps the half pixel
    // of an odd content size, and its visible part is kept inside it where the view centre is not (a
    // picture whose scroll space is smaller than the window, a view centre near the picture's edge).
    const Rect& content = c->content_rect;
    c->picture_window_rect = Rect{0, 0, 0, 0};
    if (rect_is_empty(content) || c->width <= 0 || c->height <= 0) return;
    const FixedAffine& m = c->view.window_to_picture;
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        // Unturned: the window pixels whose picture position, walked from the content's corner as the
        // drawing walks it, lies inside the picture.
        const FixedPoint at = map_window_to_picture(c, Point{content.top, content.left});
        const sample_walk across = clip_sample_walk(0, content.right - content.left, at.h, 0, m.a, 0, 0, 0,
                                                    0x10000, int32_t{c->width} << 16);
        const sample_walk down = clip_sample_walk(0, content.bottom - content.top, at.v, 0, m.d, 0, 0, 0,
                                                  0x10000, int32_t{c->height} << 16);
        if (across.count <= 0 || down.count <= 0) return;
        c->picture_window_rect = Rect{clamp_short(int64_t{content.top} + down.first),
                                      clamp_short(int64_t{content.left} + across.first),
                                      clamp_short(int64_t{content.top} + down.first + down.count),
                                      clamp_short(int64_t{content.left} + across.first + across.count)};
        return;
    }
    // Turned: the bounds of the picture's corners in the window, as the quad bounds round them, worked
    // out without the 16.16 range so that a large zoomed picture does not wrap.
    const FixedPoint corners[4] = {{0, 0},
                                   {int32_t{c->width} << 16, 0},
                                   {0, int32_t{c->height} << 16},
                                   {int32_t{c->width} << 16, int32_t{c->height} << 16}};
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (int i = 0; i < 4; ++i) {
        const DoublePoint p = map_picture_to_window_double(c, corners[i]);
        min_x = i == 0 ? p.x : std::min(min_x, p.x), max_x = i == 0 ? p.x : std::max(max_x, p.x);
        min_y = i == 0 ? p.y : std::min(min_y, p.y), max_y = i == 0 ? p.y : std::max(max_y, p.y);
    }
    const auto pixel = [](double v) { return std::floor((std::clamp(v, -4e9, 4e9) + 15.0) / 65536.0); };
    const Rect r{clamp_short(int64_t(pixel(min_y))), clamp_short(int64_t(pixel(min_x))),
                 clamp_short(int64_t(pixel(max_y)) + 1), clamp_short(int64_t(pixel(max_x)) + 1)};
    rect_intersect(r, content, &c->picture_window_rect);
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
