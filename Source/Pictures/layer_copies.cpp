#include "Pictures/layer_copies.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "Effects/annotations.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"
#include "Selections/layer_mask_copy.h"
#include "Selections/selection_state.h"
#include "WetMedia/liquid_ink_layer.h"

namespace {

constexpr int32_t kNoteBytes = 256;
text_layer_copier g_copy_text_layer = nullptr;
plugin_layer_copier g_copy_plugin_layer = nullptr;
constexpr int kNameChars = 32;

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// The rectangle moved by (dh, dv); null stays null.
const Rect* moved_rect(const Rect* r, int16_t dh, int16_t dv, Rect* out) {
    if (r == nullptr) return nullptr;
    *out = Rect{static_cast<int16_t>(r->top + dv), static_cast<int16_t>(r->left + dh),
                static_cast<int16_t>(r->bottom + dv), static_cast<int16_t>(r->right + dh)};
    return out;
}

// Copies the rows of the source's bounds from one plane to the other, each at the same document position.
void copy_plane_rows(picture* from, const picture_database& source, picture* to,
                     const picture_database& target, uint32_t* row) {
    IPictureDatabase* s = slot_database(source);
    IPictureDatabase* t = slot_database(target);
    if (s == nullptr || t == nullptr) return;
    // Only what lies inside both pictures is copied: bounds near the 16-bit limits can reach past a
    // picture's own pixels, and the tile library trusts the places it is given.
    const Rect& b = from->bounds;
    const int from_h = b.left - from->origin_h, to_h = b.left - to->origin_h;
    const int first = std::max({0, -from_h, -to_h});
    const int end = std::min({b.right - b.left, from->width - from_h, to->width - to_h});
    if (end <= first) return;
    for (int v = b.top; v < b.bottom; ++v) {
        const int from_v = v - from->origin_v, to_v = v - to->origin_v;
        if (from_v < 0 || from_v >= from->height || to_v < 0 || to_v >= to->height) continue;
        s->pb_get(static_cast<short>(from_v), static_cast<short>(from_h + first),
                  static_cast<short>(end - first), row + first);
        t->pb_put(static_cast<short>(to_v), static_cast<short>(to_h + first), static_cast<short>(end - first),
                  row + first);
    }
}

void copy_note(picture* from, picture* to) {
    if (from->note == nullptr) return;
    ensure_layer_note(to);
    if (to->note != nullptr) std::memcpy(to->note, from->note, kNoteBytes);
}

// Children are copied in order and appended; false (the copies made so far stay in copy's list for the
// caller to release with it) when one fails.
bool copy_children(picture* from, picture* to, const Rect* target_rect) {
    list_node* kids = layer_children(from);
    list_node* into = layer_children(to);
    if (kids == nullptr || kids->next == nullptr || list_is_empty(kids)) return true;
    if (into == nullptr) return false;
    // Each child's rectangle keeps its place relative to the parent's when a target rectangle is given.
    const int16_t dh = target_rect ? static_cast<int16_t>(target_rect->left - from->bounds.left) : 0;
    const int16_t dv = target_rect ? static_cast<int16_t>(target_rect->top - from->bounds.top) : 0;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* child = as_picture(as_layer(n));
        Rect child_rect;
        Rect moved;
        get_layer_bounds(child, &child_rect);
        picture* copy =
            copy_layer(nullptr, child, target_rect ? moved_rect(&child_rect, dh, dv, &moved) : nullptr);
        if (copy == nullptr) return false;
        list_insert_after(into->prev, node_of(copy));
    }
    return true;
}

// The copy holds one more reference on the source or the pyramid; it renders with nearest sampling until
// it is committed.
void share_transform(const picture* layer, picture* copy) {
    const pyramid_procs& procs = installed_pyramid_procs();
    // A pyramid that cannot be shared stays with its layer alone: the copy is then plain.
    if (layer->transform_mode == 2 && (procs.retain == nullptr || layer->transform_pyramid == nullptr))
        return;
    copy->transform_mode = layer->transform_mode;
    copy->retain_mask = layer->retain_mask;
    std::memcpy(copy->transform, layer->transform, sizeof copy->transform);
    copy->transform_source = layer->transform_source;
    copy->transform_pyramid = layer->transform_pyramid;
    if (layer->transform_mode == 2) {
        procs.retain(copy->transform_pyramid);
    } else {
        retain_picture(copy->transform_source);
    }
    copy->transform_marker = 0;
    copy->interpolation = 0;
}

picture* copy_pixel_layer(picture* into, picture* layer, const Rect* target_rect, bool working_copy) {
    const Rect b = layer->bounds;
    layer->content_h = static_cast<int16_t>(b.left - layer->origin_h);
    layer->content_v = static_cast<int16_t>(b.top - layer->origin_v);
    const int16_t width = static_cast<int16_t>(b.right - b.left);
    const int16_t height = static_cast<int16_t>(b.bottom - b.top);
    auto* row = width < 1 || height < 1
                    ? nullptr
                    : reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(width) * 4));
    if (row == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(into));
        return nullptr;
    }
    IPictureDatabase* image = slot_database(layer->image_plane);
    const uint32_t fill = image ? image->GetConstValue() : 0xFF000000u;
    picture* copy = nullptr;
    // A liquid ink layer is copied into a record of its kind, so that its settings go with it; a caller's
    // record is the copy's.
    const liquid_ink_layer* ink = into == nullptr ? as_liquid_ink_layer(layer) : nullptr;
    picture* record =
        ink != nullptr ? reinterpret_cast<picture*>(alloc_ptr_clear(sizeof(liquid_ink_layer))) : into;
    if (ink != nullptr && record == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(row));
        return nullptr;
    }
    // A copy that goes on transforming needs the margins a transformed layer renders into.
    const bool transformed =
        !working_copy && into == nullptr && current_canvas != nullptr && has_pending_transform(layer);
    if (working_copy || (transformed && target_rect == nullptr))
        copy = create_layer_picture_into(record, current_canvas, b, fill);
    else if (target_rect != nullptr)
        copy = create_layer_picture_into(record, current_canvas, *target_rect, fill);
    else
        copy = create_layer_picture_into(record, nullptr, Rect{0, 0, height, width}, fill);
    if (copy == nullptr && record != nullptr) free_ptr(reinterpret_cast<Ptr>(record));
    if (copy != nullptr && ink != nullptr) {
        auto* copied = static_cast<liquid_ink_layer*>(copy);
        copied->threshold = ink->threshold;
        copied->amount = ink->amount;
        copied->surface = ink->surface;
    }
    if (copy == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(row));
        return nullptr;
    }
    copy->kind = layer->kind;
    copy->bounds = b;
    copy->origin_h = static_cast<int16_t>(b.left - copy->content_h);
    copy->origin_v = static_cast<int16_t>(b.top - copy->content_v);
    const int16_t dh = static_cast<int16_t>(copy->content_h - layer->content_h);
    const int16_t dv = static_cast<int16_t>(copy->content_v - layer->content_v);

    copy_plane_rows(layer, layer->image_plane, copy, copy->image_plane, row);
    // The further planes in their order: watercolour, wet paint, the fifth plane, depth.
    struct plane_pair {
        picture_database picture::*slot;
    } planes[] = {
        {&picture::wet_plane}, {&picture::aux_plane}, {&picture::spare_plane}, {&picture::extra_plane}};
    bool failed = false;
    for (const plane_pair& p : planes) {
        const picture_database& source = layer->*p.slot;
        if (!database_is_valid(source)) continue;
        picture_database& target = copy->*p.slot;
        if (!database_is_valid(target)) {
            dispose_database_ref(target);
            IPictureDatabase* made =
                image ? RIP_instance().CreatePictureDatabase(
                            static_cast<short>(slot_database(copy->image_plane)->GetXTiles() * kRipTileSide),
                            static_cast<short>(slot_database(copy->image_plane)->GetYTiles() * kRipTileSide),
                            slot_database(source))
                      : nullptr;
            if (made == nullptr || !wrap_plane_slot(target, made, copy, source.owns)) {
                failed = true;
                break;
            }
        }
        copy_plane_rows(layer, source, copy, target, row);
    }
    free_ptr(reinterpret_cast<Ptr>(row));
    if (failed) {
        dispose_layer(copy);
        return nullptr;
    }

    copy->transparency_on = layer->transparency_on;
    copy->transparency_inverted = layer->transparency_inverted;
    copy->opacity = layer->opacity;
    copy->drawing_limited = layer->drawing_limited;
    copy->drawing_outside_selection = layer->drawing_outside_selection;
    copy->selection_mask_present = layer->selection_mask_present;
    copy->composite_method = layer->composite_method;
    copy->depth_composite_method = layer->depth_composite_method;
    copy->selection_bounds = layer->selection_bounds;
    if (layer->selection_bounds.bottom > layer->selection_bounds.top &&
        layer->selection_bounds.right > layer->selection_bounds.left) {
        Rect moved;
        copy->selection_bounds = *moved_rect(&layer->selection_bounds, dh, dv, &moved);
    }
    // The labels of sampled points move with the content into the copy's planes.
    copy_annotations(copy, layer);
    offset_annotations(copy, dh, dv);
    // A transformed layer's copy shares its source (or pyramid) and takes its transform, so that it can be
    // transformed further on its own; any other copy is plain.
    copy->transform_mode = 0;
    if (transformed) share_transform(layer, copy);
    if (!working_copy && !copy_children(layer, copy, target_rect)) {
        dispose_layer(copy);
        return nullptr;
    }
    copy_note(layer, copy);
    return copy;
}

picture* copy_group(picture* layer, const Rect* target_rect) {
    compute_group_bounds(layer);
    picture* copy = new_layer_group();
    if (copy == nullptr) return nullptr;
    if (!copy_children(layer, copy, target_rect)) {
        dispose_layer(copy);
        return nullptr;
    }
    copy_note(layer, copy);
    copy->group_open = layer->group_open;
    return copy;
}

} // namespace

picture* copy_layer(picture* into, picture* layer, const Rect* target_rect) {
    if (into != nullptr && (target_rect != nullptr || layer == nullptr ||
                            (layer->kind != picture_kind_pixel && layer->kind != picture_kind_water_color)))
        return nullptr;
    if (current_canvas == nullptr) target_rect = nullptr;
    if (layer == nullptr) return nullptr;
    picture* copy = nullptr;
    if (is_pixel_layer_kind(layer->kind))
        copy = copy_pixel_layer(into, layer, target_rect, false);
    else if (layer->kind == picture_kind_group)
        copy = copy_group(layer, target_rect);
    else if (layer->kind == picture_kind_shape && target_rect == nullptr)
        // A shape's points are its place: it is copied where it lies, never moved into a rectangle.
        copy = as_picture(copy_shape_tree(as_shape(layer)));
    else if (layer->kind == picture_kind_text && target_rect == nullptr && g_copy_text_layer != nullptr) {
        copy = g_copy_text_layer(layer);
        // A text copy comes with its source's list links.
        if (copy != nullptr) node_of(copy)->next = node_of(copy)->prev = nullptr;
    } else if (layer->kind == picture_kind_plugin && target_rect == nullptr && g_copy_plugin_layer != nullptr)
        copy = g_copy_plugin_layer(layer);
    if (copy == nullptr) return nullptr;
    copy->bounds = layer->bounds;
    copy_pstring(copy->name, layer->name, kNameChars + 1);
    copy->selected = 0;
    copy->flags &= ~layer_flag_hidden;
    if (!copy_layer_mask(layer, copy)) {
        dispose_layer(copy);
        return nullptr;
    }
    return copy;
}

void set_text_layer_copier(text_layer_copier copy) {
    g_copy_text_layer = copy;
}

void set_plugin_layer_copier(plugin_layer_copier copy) {
    g_copy_plugin_layer = copy;
}

picture* duplicate_layer(picture* layer, const Rect* target_rect) {
    return copy_layer(nullptr, layer, target_rect);
}

picture* copy_layer_planes(picture* layer) {
    if (layer == nullptr || !is_pixel_layer_kind(layer->kind)) return nullptr;
    picture* copy = copy_pixel_layer(nullptr, layer, nullptr, true);
    if (copy == nullptr) return nullptr;
    // Invisible to compositing until the transform that works on it shows it.
    copy->transparency_on = 0;
    copy->transparency_inverted = 0;
    copy->opacity = 0;
    copy->composite_method = 8;
    copy->depth_composite_method = 0;
    copy->bounds = layer->bounds;
    copy_pstring(copy->name, layer->name, kNameChars + 1);
    return copy;
}

namespace {

// Copies one selected layer of the source into the target on top, as one undo step of the target;
// false when the copy could not be made.
bool copy_into_canvas(canvas* target, picture* layer) {
    Rect bounds;
    get_layer_bounds(layer, &bounds);
    const Rect at{target->op_rect.top, target->op_rect.left,
                  static_cast<int16_t>(target->op_rect.top + bounds.bottom - bounds.top),
                  static_cast<int16_t>(target->op_rect.left + bounds.right - bounds.left)};
    picture* copy = duplicate_layer(layer, &at);
    if (copy == nullptr) return false;
    list_insert_after(target->children.prev, node_of(copy));
    set_current_layer(target, copy);
    if (copy->kind == picture_kind_group) compute_group_bounds(copy);
    offset_layer_tree(copy, static_cast<int16_t>(bounds.left - copy->bounds.left),
                      static_cast<int16_t>(bounds.top - copy->bounds.top));
    if (begin_undo_record(target, undo_kind_layer_made, kCopyLayersCommand, false) &&
        target->undo_list.next != &target->undo_list)
        reinterpret_cast<undo_record*>(target->undo_list.next)->other_layer = copy;
    invalidate_canvas_rect(target, &bounds);
    return true;
}

// Goes through a child list in order: open groups are entered (their selected children are copied, not
// the group); false once a copy fails.
bool copy_selected_in(canvas* target, picture* owner) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return true;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* layer = as_picture(as_layer(n));
        if (layer->kind == picture_kind_group && layer->group_open) {
            if (!copy_selected_in(target, layer)) return false;
        } else if (layer->selected && !copy_into_canvas(target, layer)) {
            return false;
        }
    }
    return true;
}

} // namespace

void copy_selected_layers_to_canvas(canvas* source, canvas* target) {
    if (source == nullptr || target == nullptr || source == target) return;
    if (target->current_layer != nullptr) deselect_layers(target, 1);
    target->current_preserve_transparency = 0;
    target->current_pick_up_color = 0;
    copy_selected_in(target, source);
}
