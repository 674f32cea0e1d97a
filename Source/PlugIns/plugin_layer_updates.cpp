/*
 * Keeps plug-in layers rendered in step with canvas redraws, in two passes that share each layer's
 * pending_update. The first asks the layers which part of themselves a changed area affects and
 * adds the answers up; the second, which has to run afterwards, renders what was added up and
 * empties it. Layers work in their own coordinates, so both passes convert by the layer's origin.
 */
#include "PlugIns/plugin_layer_updates.h"

#include "DocumentWindows/layer_drag_offset.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"

namespace {

plugin_layer* updating_layer(picture* l) {
    plugin_layer* p = as_plugin_layer(l);
    return p != nullptr && (p->plugin_flags & plugin_flag_update_rects) ? p : nullptr;
}

} // namespace

void collect_plugin_update_rects(canvas* c, picture* layer, Rect& area, bool include_layer) {
    if (c == nullptr || update_rect_layer_count == 0) return;
    // The caller may itself be walking the layers.
    layer_walk_state saved;
    // next_layer_in_walk takes no argument, so the walk's position is shared state; without the
    // save and restore an outer walk would lose its place. Leave the loop by its end, not by a
    // return.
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
        if (!rects_meet(rect_offset(p->plugin_area, p->origin_h, p->origin_v), area)) continue;
        // Example: with origin_h 100, an area from 130 to 150 is asked about as 30 to 50, and an
        // answer of 20 to 60 widens area to 120 to 160.
        const Rect update = plugin_floater_update_rect(p, rect_offset(area, -p->origin_h, -p->origin_v));
        if (rect_is_empty(update)) continue;
        p->pending_update = rect_union(p->pending_update, update);
        area = rect_union(area, rect_offset(update, p->origin_h, p->origin_v));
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
        if (rect_is_empty(pending) && !dragged) continue;
        if (dragged) {
            // The origin is moved only while the rendering and the conversions use it; the same
            // offset is taken off again at the end of the pass.
            p->origin_h = static_cast<int16_t>(p->origin_h + dh);
            p->origin_v = static_cast<int16_t>(p->origin_v + dv);
            pending = rect_offset(p->bounds, -p->origin_h, -p->origin_v);
        }
        plugin_floater_render(p, pending);
        p->pending_update = Rect{0, 0, 0, 0};
        *area = rect_union(*area, rect_offset(pending, p->origin_h, p->origin_v));
        if (dragged) {
            p->origin_h = static_cast<int16_t>(p->origin_h - dh);
            p->origin_v = static_cast<int16_t>(p->origin_v - dv);
        }
    }
}
