#include "PlugIns/plugin_layer_updates.h"

#include <algorithm>

#include "DocumentWindows/layer_drag_offset.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"

namespace {

bool is_empty(const Rect& r) {
    return r.top >= r.bottom || r.left >= r.right;
}

Rect moved(const Rect& r, int dh, int dv) {
    return Rect{static_cast<int16_t>(r.top + dv), static_cast<int16_t>(r.left + dh),
                static_cast<int16_t>(r.bottom + dv), static_cast<int16_t>(r.right + dh)};
}

bool meet(const Rect& a, const Rect& b) {
    return std::max(a.top, b.top) < std::min(a.bottom, b.bottom) &&
           std::max(a.left, b.left) < std::min(a.right, b.right);
}

// The union; an empty side adds nothing.
Rect joined(const Rect& a, const Rect& b) {
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

plugin_layer* updating_layer(picture* l) {
    plugin_layer* p = as_plugin_layer(l);
    return p != nullptr && (p->plugin_flags & plugin_flag_update_rects) ? p : nullptr;
}

} // namespace

void collect_plugin_update_rects(canvas* c, picture* layer, Rect& area, bool include_layer) {
    if (c == nullptr || update_rect_layer_count == 0) return;
    // The caller may itself be walking the layers.
    layer_walk_state saved;
    save_layer_walk(&saved);
    for_each_layer_start(&c->children, 0);
    bool before_layer = layer != nullptr;
    while (picture* l = next_layer_in_walk()) {
        if (before_layer) {
            if (l != layer) continue;
            before_layer = false;
            if (!include_layer) continue;
        }
        plugin_layer* p = updating_layer(l);
        if (p == nullptr || (p->flags & layer_flag_hidden)) continue;
        if (!meet(moved(p->plugin_area, p->origin_h, p->origin_v), area)) continue;
        const Rect update = plugin_floater_update_rect(p, moved(area, -p->origin_h, -p->origin_v));
        if (is_empty(update)) continue;
        p->pending_update = joined(p->pending_update, update);
        area = joined(area, moved(update, p->origin_h, p->origin_v));
    }
    restore_layer_walk(&saved);
}

void render_pending_plugin_layers(picture* container, Rect* area, bool selected) {
    if (update_rect_layer_count == 0 || container == nullptr || area == nullptr) return;
    list_node* head = layer_children(container);
    if (head == nullptr || head->next == nullptr) return;
    const int16_t dh = layer_drag_offset[0], dv = layer_drag_offset[1];
    const bool moving = dh != 0 || dv != 0;
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->kind == picture_kind_group) {
            render_pending_plugin_layers(l, area, selected || l->selected);
            continue;
        }
        plugin_layer* p = updating_layer(l);
        if (p == nullptr) continue;
        const bool dragged = moving && (selected || p->selected);
        Rect pending = p->pending_update;
        if (is_empty(pending) && !dragged) continue;
        if (dragged) {
            p->origin_h = static_cast<int16_t>(p->origin_h + dh);
            p->origin_v = static_cast<int16_t>(p->origin_v + dv);
            pending = moved(p->bounds, -p->origin_h, -p->origin_v);
        }
        plugin_floater_render(p, pending);
        p->pending_update = Rect{0, 0, 0, 0};
        *area = joined(*area, moved(pending, p->origin_h, p->origin_v));
        if (dragged) {
            p->origin_h = static_cast<int16_t>(p->origin_h - dh);
            p->origin_v = static_cast<int16_t>(p->origin_v - dv);
        }
    }
}
