/*
 * Swaps a wet layer for a plain pixel layer made from its image plane. A scoped guard disguises
 * the layer as a pixel layer while it is duplicated; the layer is then noted as removed, the copy
 * linked in the same place and noted as added. Both notes belong to one undo step, which the
 * caller must have open. Selection, current layer and mask are settled on the copy afterwards.
 */
#include "WetMedia/wet_layer_commit.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_mask_fit.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/mask_channel.h"

namespace {

list_node* wet_commit_node(picture* layer) {
    return as_node(static_cast<layer_header*>(layer));
}

// While alive, the layer looks like a plain pixel layer with only its image plane, so that a copy of it
// takes nothing else; its kind and planes come back afterwards.
class image_plane_only {
  public:
    // The kept slots start out empty, so the swap gives the layer four empty planes and parks its
    // own here. Swapping is its own inverse: the destructor runs the same loop to give them back.
    explicit image_plane_only(picture* layer) : layer_(layer), kind_(layer->kind) {
        for (int i = 0; i < kFurther; ++i)
            std::swap(layer_->*kPlanes[i], kept_[i]);
        layer_->kind = picture_kind_pixel;
    }
    ~image_plane_only() {
        for (int i = 0; i < kFurther; ++i)
            std::swap(layer_->*kPlanes[i], kept_[i]);
        layer_->kind = kind_;
    }
    // A second guard holding the same planes would swap them again at its end, so copying is ruled
    // out.
    image_plane_only(const image_plane_only&) = delete;
    image_plane_only& operator=(const image_plane_only&) = delete;

  private:
    static constexpr int kFurther = 4;
    static constexpr picture_database picture::*kPlanes[kFurther] = {
        &picture::wet_plane, &picture::aux_plane, &picture::spare_plane, &picture::extra_plane};
    picture* layer_;
    int16_t kind_;
    picture_database kept_[kFurther] = {};
};

} // namespace

bool replace_wet_layer_by_image_copy(picture* layer) {
    canvas* c = current_canvas;
    // A null next means the layer is in no list, so there is no place to put a copy.
    if (c == nullptr || layer == nullptr || wet_commit_node(layer)->next == nullptr) return false;
    picture* copy = nullptr;
    {
        // The braces end the disguise right after the copy, also when it failed: the undo step
        // must receive the layer with its real kind and planes.
        image_plane_only plain(layer);
        copy = duplicate_layer(layer, &layer->bounds);
    }
    if (copy == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    copy->depth = layer->depth;
    // Of the layer's flags, hidden and locked alone pass to the copy.
    copy->flags = layer->flags & (layer_flag_hidden | layer_flag_locked);
    copy->selected = layer->selected;
    // This and the previous node are read while the layer is still linked, because noting the
    // removal takes it out of its list. The copy goes after that node, which is the layer's old
    // position.
    const bool was_current = c->current_layer == layer;
    list_node* before = wet_commit_node(layer)->prev;
    layer->selected = 0;
    undo_note_layer_removed(layer, nullptr);
    list_insert_after(before, wet_commit_node(copy));
    undo_note_layer_added(copy, nullptr);
    invalidate_canvas_rect(c, &layer->bounds);
    if (was_current) set_current_layer(c, copy);
    // The copy took a copy of the layer's mask; baked into its coverage, the mask goes.
    if (copy->layer_mask != nullptr) {
        (void)fit_layer_mask(copy, &c->bounds, false);
        // The mask is deleted only once it has been applied; otherwise the copy keeps it as a
        // mask.
        if (apply_layer_mask(copy)) delete_layer_mask(copy);
    }
    update_layers_palette();
    update_last_effect_items();
    return true;
}
