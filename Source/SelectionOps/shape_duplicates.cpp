/*
 * Duplicates the selected layers of the current document and moves each copy by the shared
 * duplicate_transform. duplicate_shapes collects the layers first and then hands them one by one
 * to duplicate_layer_with_transform, because each duplication changes both the list and the
 * selection. Only shapes, alone or inside groups, go through the transform; other layers are
 * copied in place. The script command has no arguments and plays with whatever transform is set at
 * that time.
 */
#include "SelectionOps/shape_duplicates.h"

#include <vector>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "EditOps/transform_commands.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

constexpr int16_t kDuplicateShapesCommand = 202;

// The selected layers of the list, groups entered only when they are not selected themselves.
void collect_layers_to_duplicate(picture* owner, std::vector<picture*>* out) {
    // The canvas itself is the first owner. Unselected groups are entered whether open or closed,
    // and the layers come out in list order.
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (l->selected)
            out->push_back(as_picture(l));
        else if (l->kind == picture_kind_group)
            collect_layers_to_duplicate(as_picture(l), out);
    }
}

void transform_duplicate_shape(shape_layer* s, const layer_transform& t) {
    path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    for (int16_t i = 0; i < n; ++i) {
        transform_point_fixed(t, &p[i].anchor);
        transform_point_fixed(t, &p[i].control1);
        transform_point_fixed(t, &p[i].control2);
    }
    // The slot after the last anchor repeats the first one, so it has to follow the moved point:
    // with 4 anchors, p[4] becomes p[0].
    if (n > 0 && shape_points_held(s) > n) p[n] = p[0];
    // Children are moved before the bounds are computed, so that nothing is measured in its old
    // place.
    for_each_child_shape(s, [&](shape_layer* child) { transform_duplicate_shape(child, t); });
    compute_shape_bounds(s);
}

// Every shape of the copy through the transform; groups get their bounds from their children again.
void transform_duplicate(picture* layer, const layer_transform& t) {
    if (layer->kind == picture_kind_shape) {
        transform_duplicate_shape(as_shape(static_cast<layer_header*>(layer)), t);
        return;
    }
    // A copy that is neither a shape nor a group keeps its place.
    if (layer->kind != picture_kind_group) return;
    list_node* head = layer_children(layer);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next)
        transform_duplicate(as_picture(as_layer(n)), t);
    (void)compute_group_bounds(layer);
}

bool execute_duplicate_shapes_token(const script_call&) {
    duplicate_shapes();
    return true;
}

constexpr script_command kDuplicateShapeCommands[] = {
    {.number = kDuplicateShapesCommand,
     .flags = opcode_needs_document,
     .names = {"duplicate_shapes"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_duplicate_shapes_token},
};

} // namespace

bool duplicate_layer_with_transform(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr || layer->kind == picture_kind_plugin) return false;
    invalidate_canvas_rect(c, &layer->bounds);
    picture* copy = duplicate_layer(layer, nullptr);
    // Up to here neither the selection nor the list has changed, so a failed copy leaves the
    // document as it was.
    if (copy == nullptr) return false;
    // The selection passes to the copy, so using the command again duplicates the copy and the
    // duplicates step onward.
    layer->selected = 0;
    copy->selected = 1;
    list_insert_after(reinterpret_cast<list_node*>(static_cast<layer_header*>(layer)),
                      reinterpret_cast<list_node*>(static_cast<layer_header*>(copy)));
    undo_note_layer_added(copy, nullptr);
    // The transform turns the copy about the layer's centre and moves it by its offset from there.
    layer_transform t = duplicate_transform;
    // These are the bounds of the original, which the transform of the copy does not change.
    const Rect& b = layer->bounds;
    // Half the sum of two 16-bit edges, in 16.16: the sum times 32768 always fits, the sum times 65536 not.
    const Fixed ch = static_cast<Fixed>((int32_t{b.left} + b.right) * 32768);
    const Fixed cv = static_cast<Fixed>((int32_t{b.top} + b.bottom) * 32768);
    // The centre maps to itself plus the offset: with a centre of 150 and an offset of 10 it lands
    // on 160. t is a local copy, so the shared transform keeps its plain offset for the next
    // layer.
    t.source_x = ch;
    t.source_y = cv;
    // A sum past the 16.16 range stops at the limit and does not wrap to the other side.
    t.dest_x = pinned_fixed_sum(t.dest_x, ch);
    t.dest_y = pinned_fixed_sum(t.dest_y, cv);
    transform_duplicate(copy, t);
    set_current_layer(c, copy);
    // Only pixel and water colour layers hand these two settings to the document; for other kinds
    // both are cleared.
    const bool pixels = copy->kind == picture_kind_pixel || copy->kind == picture_kind_water_color;
    c->current_preserve_transparency = pixels ? copy->preserve_transparency : 0;
    c->current_pick_up_color = pixels ? copy->pick_up_color : 0;
    // The old area was marked before the copying; this marks the place where the copy ended up.
    invalidate_canvas_rect(c, &copy->bounds);
    return true;
}

void duplicate_shapes() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    std::vector<picture*> selected;
    collect_layers_to_duplicate(c, &selected);
    (void)begin_command_undo(kDuplicateShapesCommand);
    // A layer that cannot be duplicated is passed over and the rest still go ahead. The last copy
    // made ends up as the current layer.
    for (picture* layer : selected)
        (void)duplicate_layer_with_transform(layer);
    mark_thumbnails_dirty(c, true);
    update_layer_controls(true);
    update_last_effect_items();
    // Recorded even when nothing was selected; only a missing document or current layer prevents
    // it.
    record_command(static_cast<uint16_t>(kDuplicateShapesCommand));
}

std::span<const script_command_handler> shape_duplicate_handlers() {
    return script_command_handlers<kDuplicateShapeCommands>::list();
}
