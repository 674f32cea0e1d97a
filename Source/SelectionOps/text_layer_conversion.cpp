/*
 * Replaces a text layer either by rendered layers for its fill and shadow or by a group of shapes.
 * Both paths name the result after the text, insert it next to the text layer, note that layer's
 * removal for undo, and then settle which layer is current before refreshing thumbnails and
 * controls. The first path can also run inside another operation, in which case it records no
 * token and neither opens nor commits an undo step.
 */
#include "SelectionOps/text_layer_conversion.h"

#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Effects/text_tool_accessors.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/text_to_layers.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"

namespace {

constexpr int32_t kConvertedNameMost = 31;

layer_header* header_of(picture* p) {
    return static_cast<layer_header*>(p);
}

// The text with its line breaks as blanks, cut to 31 characters, as a layer name.
void converted_name(const text_layer* layer, unsigned char out[kConvertedNameMost + 1]) {
    char text[kConvertedNameMost + 1];
    text_layer_source_text(layer, text, sizeof text);
    // The name is a length byte followed by its characters, with no terminator: "Hello" becomes 5
    // and five letters. This is why users of the name copy name[0] + 1 bytes, at most 32.
    out[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(out + 1, text, out[0]);
}

// Notes the added layer for undo as well, so in a command it has to be called after
// begin_command_undo.
void insert_after(picture* where, picture* added) {
    list_insert_after(as_node(header_of(where)), as_node(header_of(added)));
    undo_note_layer_added(added, nullptr);
}

void append_to_group(picture* group, picture* child, bool first) {
    list_node* head = layer_children(header_of(group));
    // The list is circular, so inserting after the head puts the child first and inserting after
    // head->prev puts it last.
    list_insert_after(first ? head : head->prev, as_node(header_of(child)));
}

// The group's bounds from its children, its origin their corner.
void bound_group(picture* group) {
    Rect r{};
    get_layer_bounds(group, &r);
    group->bounds = r;
    group->origin_h = r.left;
    group->origin_v = r.top;
}

void make_current(canvas* doc, picture* p) {
    p->selected = 1;
    set_current_layer(doc, p);
}

void after_conversion(canvas* doc, mask_channel* mask) {
    mark_thumbnails_dirty(doc, true);
    // The mask lands on the current layer, so this must run after the selection has been settled.
    if (mask != nullptr && doc->current_layer != nullptr) {
        doc->current_layer->layer_mask = mask;
        doc->current_layer->masked_copy_dirty = 1;
    }
    update_layer_controls(true);
    update_last_effect_items();
}

} // namespace

bool convert_text_layer_to_layers(text_layer* layer, bool as_command) {
    canvas* doc = current_canvas;
    if (doc == nullptr || layer == nullptr || layer->block == nullptr || text_is_empty(layer->block)) return false;
    text_block* b = layer->block;
    // A fill with no opacity and a shadow that is absent or fully transparent would leave nothing
    // to render.
    if (b->opacity == 0.0f && (b->shadow_method == 0 || b->shadow_opacity == 0.0f)) return false;
    unsigned char name[kConvertedNameMost + 1];
    converted_name(layer, name);
    picture* text_pic = as_picture(static_cast<layer_header*>(layer));
    invalidate_layer_area(as_picture(doc), text_pic);
    picture* fill = nullptr;
    picture* shadow = nullptr;
    uint8_t shadow_below = 1;
    // Rendering comes before the token, the undo step and any change to the text layer, so a
    // failure here can simply return.
    if (render_text_to_layers(b, &fill, &shadow, &shadow_below, name) == 0) return false;
    if (fill == nullptr && shadow == nullptr) return false;
    picture* group = nullptr;
    if (fill != nullptr && shadow != nullptr) {
        group = new_layer_group();
        if (group == nullptr) {
            // The two rendered layers are in no layer list yet, so they have to be disposed of
            // here when the group cannot be made.
            dispose_picture(fill);
            dispose_picture(shadow);
            return false;
        }
        std::memcpy(group->name, name, name[0] + 1u);
    }
    // The mask goes to whichever layer is current when the conversion is done.
    mask_channel* mask = text_pic->layer_mask;
    text_pic->layer_mask = nullptr;
    free_masked_copy(text_pic);
    // Inside a layer operation the operation records itself: a text_to_layers token too would play the
    // conversion twice.
    if (as_command) {
        record_text_to_layers_token();
        begin_command_undo(kTextToLayersCommand);
    }
    // Kept before the list changes, since it decides below whether the new layers take over as
    // current.
    const bool was_selected = text_pic->selected != 0;
    if (group != nullptr) insert_after(text_pic, group);
    if (fill != nullptr) {
        // A group exists exactly when both fill and shadow do. The branch without a group
        // therefore handles a single layer and needs no ordering between the two.
        if (group != nullptr)
            append_to_group(group, fill, false);
        else
            insert_after(text_pic, fill);
        invalidate_layer_area(as_picture(doc), fill);
        if (was_selected) make_current(doc, fill);
    }
    if (shadow != nullptr) {
        if (group != nullptr)
            append_to_group(group, shadow, shadow_below != 0);
        else
            insert_after(text_pic, shadow);
        invalidate_layer_area(as_picture(doc), shadow);
        if (was_selected) make_current(doc, shadow);
    }
    // Comes after the insertions because text_pic is the place they are made at.
    undo_note_layer_removed(text_pic, nullptr);
    if (group != nullptr) {
        bound_group(group);
        // Overrides the choice of fill or shadow made above, so with a group it is the group that
        // ends up current.
        if (was_selected) make_current(doc, group);
        if (!as_command && doc->current_layer == group) {
            // Remembers the neighbour because collapsing may replace the group. Whatever follows
            // that neighbour afterwards is the result, and it is renamed only if it is a
            // different, pixel layer.
            list_node* before = as_node(header_of(group))->prev;
            collapse_group(group);
            // The one pixel layer keeps the group's name, the text's, rather than a new layer's.
            picture* collapsed = as_picture(as_layer(before->next));
            if (collapsed != group && collapsed->kind == picture_kind_pixel)
                std::memcpy(collapsed->name, name, name[0] + 1u);
        }
    }
    // A text layer can be current without being selected, and then nothing above has replaced it.
    // Clearing it keeps the document from pointing at a removed layer.
    if (doc->current_layer == text_pic) set_current_layer(doc, nullptr);
    if (as_command) commit_undo_record();
    after_conversion(doc, mask);
    return true;
}

bool convert_text_layer_to_shapes() {
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    if (!get_current_text_layer(doc, layer) || layer->block == nullptr) return false;
    const text_block* b = layer->block;
    // Outlines cannot carry a blur.
    if ((b->blur_method != 2 && b->blur > 0.0f) ||
        (b->shadow_method != 0 && b->shadow_blur_method != 2 && b->shadow_blur > 0.0f))
        return false;
    unsigned char name[kConvertedNameMost + 1];
    converted_name(layer, name);
    picture* text_pic = as_picture(static_cast<layer_header*>(layer));
    picture* group = new_layer_group();
    // Checked before the token is recorded and the undo step opened, so a failed allocation leaves
    // neither behind.
    if (group == nullptr) return false;
    std::memcpy(group->name, name, name[0] + 1u);
    record_text_to_shapes_token();
    invalidate_layer_area(as_picture(doc), text_pic);
    begin_command_undo(kTextToShapesCommand);
    const bool was_selected = text_pic->selected != 0;
    insert_after(text_pic, group);
    convert_text_to_shapes(layer->block, doc, group);
    undo_note_layer_removed(text_pic, nullptr);
    commit_undo_record();
    // Waits until convert_text_to_shapes has filled the group, since the bounds and origin come
    // from its children.
    bound_group(group);
    if (was_selected) make_current(doc, group);
    if (doc->current_layer == text_pic) set_current_layer(doc, nullptr);
    // No mask is handed on here; unlike the conversion to layers, this path does not detach the
    // one on the text layer.
    after_conversion(doc, nullptr);
    return true;
}
