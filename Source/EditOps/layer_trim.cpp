/*
 * Trims a layer tree from the leaves up: trim_layer calls itself on a group's children before the
 * group's own bounds are computed, since the group's box depends on theirs.
 */
#include "EditOps/layer_trim.h"

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_steps_geometry.h"

void trim_layer(picture* layer) {
    if (layer == nullptr || layer->is_canvas) return;
    canvas* c = current_canvas;
    if (layer->kind == picture_kind_group) {
        list_node* kids = layer_children(layer);
        if (kids != nullptr && kids->next != nullptr)
            for (list_node* n = kids->next; n != kids; n = n->next)
                trim_layer(as_picture(as_layer(n)));
        // The old box is copied first because compute_group_bounds replaces it; both boxes are
        // redrawn, so the area the group no longer covers is refreshed too.
        const Rect before = layer->bounds;
        compute_group_bounds(layer);
        if (c != nullptr && c->current_layer == layer) {
            invalidate_canvas_rect(c, &before);
            invalidate_canvas_rect(c, &layer->bounds);
        }
        return;
    }
    if (layer->kind != picture_kind_pixel) return;
    if (layer->tile_aligned) {
        update_layer_bounds(layer, 0);
        return;
    }
    if (!snapshot_layer_for_undo(c, layer)) return;
    align_layer_content(layer);
}
