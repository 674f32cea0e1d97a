#include "Platform/DAR32_14/dar_controls.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// Every live control in the order it was made; a window finds its own by the owner field.
std::vector<layer_control*>& controls() {
    static auto* list = new std::vector<layer_control*>;
    return *list;
}

bool contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

bool is_vertical(const layer_control& c) {
    return (c.bounds.bottom - c.bounds.top) >= (c.bounds.right - c.bounds.left);
}

// The thumb's square inside the bar, between the two 15-pixel arrows; empty without a range.
Rect thumb_rect(const layer_control& c) {
    const bool vertical = is_vertical(c);
    const int thickness = vertical ? c.bounds.right - c.bounds.left : c.bounds.bottom - c.bounds.top;
    const int length = vertical ? c.bounds.bottom - c.bounds.top : c.bounds.right - c.bounds.left;
    const int track = length - 2 * thickness - thickness;
    if (c.maximum <= c.minimum || track <= 0) return Rect{0, 0, 0, 0};
    const int offset =
        thickness + static_cast<int>(int64_t{c.value - c.minimum} * track / (c.maximum - c.minimum));
    if (vertical) {
        const int16_t top = static_cast<int16_t>(c.bounds.top + offset);
        return Rect{top, c.bounds.left, static_cast<int16_t>(top + thickness), c.bounds.right};
    }
    const int16_t left = static_cast<int16_t>(c.bounds.left + offset);
    return Rect{c.bounds.top, left, c.bounds.bottom, static_cast<int16_t>(left + thickness)};
}

} // namespace

ControlHandle new_control(layer_window* owner, const Rect* bounds, ConstStringPtr title, bool visible,
                          int16_t value, int16_t minimum, int16_t maximum, int16_t definition,
                          int32_t reference) {
    (void)title;
    auto* c = new (std::nothrow) layer_control;
    if (!c) return nullptr;
    c->owner = owner;
    if (bounds) c->bounds = *bounds;
    c->definition = definition;
    c->minimum = minimum;
    c->maximum = std::max(minimum, maximum);
    c->value = std::clamp(value, c->minimum, c->maximum);
    c->reference = reference;
    c->visible = visible ? 1 : 0;
    controls().push_back(c);
    return c;
}

void dispose_control(ControlHandle c) {
    if (!c) return;
    auto& list = controls();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    delete c;
}

void kill_controls(layer_window* owner) {
    auto& list = controls();
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->owner == owner) {
            delete *it;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

ControlHandle next_control(layer_window* owner, ControlHandle after) {
    const auto& list = controls();
    auto it = list.begin();
    if (after) {
        it = std::find(list.begin(), list.end(), after);
        if (it == list.end()) return nullptr;
        ++it;
    }
    for (; it != list.end(); ++it)
        if ((*it)->owner == owner) return *it;
    return nullptr;
}

int32_t get_control_reference(ControlHandle c) {
    return c ? c->reference : 0;
}
int16_t get_control_value(ControlHandle c) {
    return c ? c->value : 0;
}
void set_control_value(ControlHandle c, int16_t value) {
    if (c) c->value = std::clamp(value, c->minimum, c->maximum);
}
int16_t get_control_minimum(ControlHandle c) {
    return c ? c->minimum : 0;
}
int16_t get_control_maximum(ControlHandle c) {
    return c ? c->maximum : 0;
}
void set_control_maximum(ControlHandle c, int16_t maximum) {
    if (!c) return;
    c->maximum = std::max(c->minimum, maximum);
    c->value = std::clamp(c->value, c->minimum, c->maximum);
}
void set_control_highlight(ControlHandle c, uint8_t highlight) {
    if (c) c->highlight = highlight;
}
void hide_control(ControlHandle c) {
    if (c) c->visible = 0;
}
void show_control(ControlHandle c) {
    if (c) c->visible = 1;
}

void move_control(ControlHandle c, int16_t h, int16_t v) {
    if (!c) return;
    const int16_t height = static_cast<int16_t>(c->bounds.bottom - c->bounds.top);
    const int16_t width = static_cast<int16_t>(c->bounds.right - c->bounds.left);
    c->bounds = Rect{v, h, static_cast<int16_t>(v + height), static_cast<int16_t>(h + width)};
}

void resize_control(ControlHandle c, int16_t width, int16_t height) {
    if (!c) return;
    c->bounds.bottom = static_cast<int16_t>(c->bounds.top + height);
    c->bounds.right = static_cast<int16_t>(c->bounds.left + width);
}

void draw_control(ControlHandle c) {
    if (!c || !c->visible) return;
    saved_port keep;
    set_port(c->owner);
    set_fore_color24(c->highlight == 255 ? 0xE0E0E0 : 0xC8C8C8);
    paint_rect(&c->bounds);
    set_fore_color24(0x000000);
    frame_rect(&c->bounds);
    if (c->highlight == 255) return;
    const Rect thumb = thumb_rect(*c);
    if (thumb.bottom > thumb.top) {
        set_fore_color24(0x808080);
        paint_rect(&thumb);
        set_fore_color24(0x000000);
    }
}

int16_t find_control(Point local, layer_window* owner, ControlHandle* out) {
    if (out) *out = nullptr;
    for (layer_control* c : controls()) {
        if (c->owner != owner || !c->visible || !contains(c->bounds, local)) continue;
        if (out) *out = c;
        if (c->definition != scroll_bar_definition) return 1;
        const bool vertical = is_vertical(*c);
        const int thickness = vertical ? c->bounds.right - c->bounds.left : c->bounds.bottom - c->bounds.top;
        const int along = vertical ? local.v - c->bounds.top : local.h - c->bounds.left;
        const int length = vertical ? c->bounds.bottom - c->bounds.top : c->bounds.right - c->bounds.left;
        if (along < thickness) return in_up_button;
        if (along >= length - thickness) return in_down_button;
        const Rect thumb = thumb_rect(*c);
        if (contains(thumb, local)) return in_thumb;
        const int thumb_start = vertical ? thumb.top : thumb.left;
        return (vertical ? local.v : local.h) < thumb_start ? in_page_up : in_page_down;
    }
    return 0;
}
