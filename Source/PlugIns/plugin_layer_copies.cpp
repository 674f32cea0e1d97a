/*
 * Copies plug-in layers in two ways: as another plug-in layer with its own original picture,
 * blocks and lock, or as a plain pixel layer that takes the old one's place in the current
 * document. Both give the source the pixel kind while its pixels are copied and put the old kind
 * back straight after, before looking at the result. The revert command wraps the second way, fed
 * with the original picture, in an undo step, and the table at the end offers it to scripts.
 */
#include "PlugIns/plugin_layer_copies.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/opcode_flags.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"

namespace {

list_node* plugin_copy_node(picture* layer) {
    return as_node(static_cast<layer_header*>(layer));
}

// A copy of the block; true with null for none, false when memory is short.
bool copy_plugin_block(Handle from, Handle* to) {
    *to = nullptr;
    // A missing block is no failure; the caller tells it from short memory by the result, since
    // both leave null in to.
    if (from == nullptr) return true;
    const int32_t size = get_handle_size(from);
    *to = NewHandle(size);
    if (*to == nullptr) return false;
    std::memcpy(**to, *from, static_cast<size_t>(size));
    return true;
}

} // namespace

picture* duplicate_plugin_layer(picture* layer) {
    plugin_layer* source = as_plugin_layer(layer);
    if (source == nullptr) return nullptr;
    plugin_layer* copy = alloc_plugin_layer();
    if (copy == nullptr) return nullptr;
    picture* original = nullptr;
    if (picture* kept = source->original_picture) {
        // An original made empty for the layer may have no bounds yet: all of it is copied then.
        const Rect bounds = kept->bounds;
        // The bounds are widened only for the copying. Source and copy both end with the old ones,
        // and the source gets them back before the failure check, so it is unchanged either way.
        if (rect_is_empty(bounds)) kept->bounds = Rect{0, 0, kept->height, kept->width};
        original = duplicate_layer(kept, nullptr);
        if (original != nullptr) original->bounds = bounds;
        kept->bounds = bounds;
        if (original == nullptr) {
            // The record is still all zero and owns nothing, so freeing its memory is enough.
            free_ptr(reinterpret_cast<Ptr>(copy));
            return nullptr;
        }
    }
    // The layer's own pixels are copied as a pixel layer's: the plug-in's part follows below.
    source->kind = picture_kind_pixel;
    picture* made = copy_layer(copy, source, nullptr);
    source->kind = picture_kind_plugin;
    if (made == nullptr) {
        dispose_layer(original);
        return nullptr;
    }
    // Kind and original are set before the next steps that can fail, so that the record handed to
    // dispose_layer already owns the original picture.
    copy->kind = picture_kind_plugin;
    copy->original_picture = original;
    // A user abort is treated like short memory: the half-made copy is dropped and the result is
    // null.
    if (check_user_abort() || !copy_plugin_block(source->plugin_data, &copy->plugin_data) ||
        !copy_plugin_block(source->plugin_extra_data, &copy->plugin_extra_data)) {
        dispose_layer(copy);
        return nullptr;
    }
    copy->depth = source->depth;
    copy->selected = source->selected;
    copy->flags = source->flags;
    copy->plugin_flags = source->plugin_flags;
    copy->plugin_document = source->plugin_document;
    // The copy's pixels lie where the layer's do, its own coordinates may start elsewhere: the plug-in's
    // area keeps its place on the canvas, and the whole copy waits to be rendered.
    copy->plugin_area = rect_offset(source->plugin_area, int16_t(source->origin_h - copy->origin_h),
                                    int16_t(source->origin_v - copy->origin_v));
    // Taking the origin off turns canvas bounds into layer coordinates: with origin_h 30, a left
    // edge of 40 becomes 10. The area above moves by the difference of the origins: from 50 in the
    // source to 30 in the copy is a shift of 20.
    copy->pending_update = rect_offset(copy->bounds, int16_t(-copy->origin_h), int16_t(-copy->origin_v));
    // The copy's plugin is set only after the lock is held; until then its disposal would give
    // back neither lock nor count.
    if ((copy->plugin_flags & plugin_flag_holds_lock) && hold_plugin_lock(source->plugin) != 0) {
        dispose_layer(copy);
        return nullptr;
    }
    copy->plugin = source->plugin;
    if (copy->plugin_flags & plugin_flag_update_rects) ++update_rect_layer_count;
    return copy;
}

bool replace_plugin_layer_by_copy(picture* layer, bool use_layer) {
    plugin_layer* p = as_plugin_layer(layer);
    canvas* c = current_canvas;
    // A null next means that the layer is in no list, so there is no place for the copy to take.
    if (p == nullptr || c == nullptr || plugin_copy_node(p)->next == nullptr) return false;
    picture* source = use_layer ? p : p->original_picture;
    if (source == nullptr) return false;
    if (!use_layer) {
        // The original picture is put where the layer lies and composites as the layer did.
        source->selected = p->selected;
        source->flags = p->flags;
        source->origin_h = p->origin_h;
        source->origin_v = p->origin_v;
        source->bounds = p->bounds;
        source->opacity = p->opacity;
        source->composite_method = p->composite_method;
        source->transparency_on = p->transparency_on;
        std::memcpy(source->name, p->name, sizeof source->name);
    }
    // The kind is saved, not assumed: the source is either the plug-in layer itself or its
    // original picture, which has a kind of its own.
    const int16_t kind = source->kind;
    source->kind = picture_kind_pixel;
    picture* copy = duplicate_layer(source, &source->bounds);
    source->kind = kind;
    if (copy == nullptr) return false;
    // The original only borrowed the selection for the copying; p still has it and passes it to
    // the copy below.
    if (!use_layer) source->selected = 0;
    // A note is the layer's own block: the copy takes a copy of it.
    if (!use_layer && p->note != nullptr) {
        ensure_layer_note(copy);
        if (copy->note != nullptr)
            std::memcpy(copy->note, p->note,
                        size_t(std::min(get_ptr_size(reinterpret_cast<Ptr>(p->note)),
                                        get_ptr_size(reinterpret_cast<Ptr>(copy->note)))));
    }
    copy->depth = p->depth;
    copy->selected = p->selected;
    // Only the hidden and locked flags carry over; the layer's other flags are dropped.
    copy->flags = p->flags & (layer_flag_hidden | layer_flag_locked);
    // This and the neighbour are read before the removal, after which p's links and the current
    // layer can no longer be relied on. Inserting behind the old neighbour puts the copy in p's
    // place.
    const bool was_current = c->current_layer == p;
    list_node* before = plugin_copy_node(p)->prev;
    undo_note_layer_removed(p, nullptr);
    list_insert_after(before, plugin_copy_node(copy));
    undo_note_layer_added(copy, nullptr);
    // p is still read after its removal, so undo_note_layer_removed must leave the record alive.
    invalidate_canvas_rect(c, &p->bounds);
    if (was_current) set_current_layer(c, copy);
    update_layers_palette();
    update_last_effect_items();
    return true;
}

void revert_plugin_layer_to_original() {
    canvas* c = current_canvas;
    // Checked before the undo step begins, so that a layer without an original picture leaves no
    // empty step.
    if (c == nullptr || plugin_layer_rendering(c->current_layer) == nullptr) return;
    // Begun first, so that the removal and the addition noted by the replacement belong to this
    // command.
    begin_command_undo(kRevertToOriginalCommand);
    replace_plugin_layer_by_copy(c->current_layer, false);
    record_command(static_cast<uint16_t>(kRevertToOriginalCommand));
}

namespace {

constexpr script_command kCommands[] = {
    {.number = kRevertToOriginalCommand,
     .flags = opcode_needs_document,
     .names = {"revert_to_original"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute =
         [](const script_call&) {
             // The result is true even when there was nothing to revert.
             revert_plugin_layer_to_original();
             return true;
         }},
};

} // namespace

std::span<const script_command_handler> plugin_layer_script_handlers() {
    return script_command_handlers<kCommands>::list();
}
