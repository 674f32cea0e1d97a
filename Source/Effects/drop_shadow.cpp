/*
 * Gives a layer a blurred black shadow, puts the two into a new group and, if asked, flattens that
 * group to a single layer. A run copies its parameters into the global settings, then
 * apply_drop_shadow either walks a group's children or prepares one layer and passes it to
 * make_drop_shadow_layer. That function reads the global settings and the current canvas, so both
 * must be set before it is called. The shadow is built and blurred before the layer list is
 * touched, which keeps early failures simple to back out of. After that, undo notes and list edits
 * alternate in a fixed order.
 */
#include "Effects/drop_shadow.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/effect_runner.h"
#include "Effects/elliptic_alpha_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_state.h"
#include "WetMedia/wet_layer_creation.h"

// Both the kept settings of the effect and the input of the engine below, which takes no parameter
// record.
drop_shadow_values drop_shadow_settings;

namespace {

constexpr uint16_t kCommandFlags = opcode_needs_document | opcode_needs_layer;
constexpr int16_t kGroupNameFormat = 258;
constexpr int16_t kShadowName = 259;
// Reported when the group cannot be made and when flattening it fails.
constexpr int16_t kUndoMemory = 249;
// The top byte counts transparency, not opacity: 0xFF is clear and 0 is opaque. That is why a
// plain 0 in shadow_picture means solid black.
constexpr uint32_t kTransparentBlack = 0xFF000000u;
constexpr size_t kNameLimit = 32;

// The second cast works only while the list links sit at the very start of layer_header.
list_node* node_of(picture* l) {
    return reinterpret_cast<list_node*>(static_cast<layer_header*>(l));
}

// The first byte is the length, and a length above 32 is cut to 32. The view points into the
// caller's string, so that string must outlive it.
std::string_view pname(const unsigned char* p) {
    return {reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], kNameLimit)};
}

// The group's name: the format of string 258 with the layer's name (both cut to 32 characters).
void name_group(picture* group, const picture* layer) {
    Str255 format{};
    get_indexed_pstring(format, kMessageList, kGroupNameFormat);
    std::string pattern(reinterpret_cast<const char*>(format + 1), format[0]);
    const size_t at = pattern.find("%s");
    // The marker is replaced by hand, not by a printf call. A format "A %s B" and a layer named
    // "Sky" give "A Sky B"; a format without the marker gives the layer's name alone.
    std::string text = at == std::string::npos
                           ? std::string(pname(layer->name))
                           : pattern.substr(0, at) + std::string(pname(layer->name)) + pattern.substr(at + 2);
    set_pstring(group->name, text, kNameLimit + 1);
}

// Keeps the newest undo record from being discarded for memory while the shadow picture is made.
struct busy_newest_record {
    // Declared before the flag below, whose initialiser reads it. With no undo record the guard
    // does nothing.
    undo_record* record = newest_undo_record();
    uint8_t was = record != nullptr ? record->busy : 0;
    busy_newest_record() {
        if (record != nullptr) record->busy = 1;
    }
    // Puts back the earlier value instead of 0, so a record that was already busy stays so.
    ~busy_newest_record() {
        if (record != nullptr) record->busy = was;
    }
};

// The shadow picture of the layer before its blur: the layer's top bytes (or opaque black without its
// transparency) at the kernel's margin from the picture's top-left. Null when memory is short.
picture* shadow_picture(picture* layer, const Rect& k) {
    // The picture grows by the kernel's reach on each side. For a layer 100 wide and 50 high and a
    // kernel from -12 to 12 across and -10 to 10 down, it is 124 by 70, with the layer's pixels
    // starting at column 12, row 10. The caller owns the result and must release it.
    const int32_t lw = layer->bounds.right - layer->bounds.left;
    const int32_t lh = layer->bounds.bottom - layer->bounds.top;
    const int32_t height = (k.bottom - k.top) + lh;
    const int32_t width = (k.right - k.left) + lw;
    // An empty layer or an oversized result is turned away before anything is allocated.
    if (lw < 1 || lh < 1 || height > max_canvas_side || width > max_canvas_side) return nullptr;
    IPictureDatabase* source = slot_database(layer->image_plane);
    if (source == nullptr) return nullptr;
    picture* s = nullptr;
    {
        // The inner block limits the guard to the one allocation that needs it.
        busy_newest_record keep;
        s = new_picture(static_cast<int16_t>(height), static_cast<int16_t>(width), kTransparentBlack);
    }
    IPictureDatabase* db = s != nullptr ? slot_database(s->image_plane) : nullptr;
    // Covers both no picture at all and a picture without a database; in the second case the
    // picture still has to be released.
    if (db == nullptr) {
        if (s != nullptr) release_picture(s);
        return nullptr;
    }
    // The nothrow form turns a shortage into a null test, so the shadow picture can be released by
    // hand below.
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(lw)]);
    if (!row) {
        release_picture(s);
        return nullptr;
    }
    for (int32_t j = 0; j < lh; ++j) {
        // Bounds are canvas positions, while the database counts from the layer's origin. With a
        // top edge of 40 and an origin of 30, reading starts at row 10.
        source->pb_get(static_cast<short>(layer->bounds.top + j - layer->origin_v),
                       static_cast<short>(layer->bounds.left - layer->origin_h), static_cast<short>(lw),
                       row.get());
        // Keeps the transparency and clears the colour: 0x40FF8020 becomes 0x40000000, black with
        // the same coverage.
        for (int32_t x = 0; x < lw; ++x)
            row[static_cast<size_t>(x)] =
                layer->transparency_on ? (row[static_cast<size_t>(x)] & 0xFF000000u) : 0;
        db->pb_put(static_cast<short>(j - k.top), static_cast<short>(-k.left), static_cast<short>(lw),
                   row.get());
    }
    return s;
}

// The children form a ring that ends at its head node. A group without a child list counts as
// done. The first failure stops the walk, with the children before it already given their shadows.
bool shadow_group_children(picture* group) {
    list_node* kids = layer_children(group);
    if (kids == nullptr) return true;
    for (list_node* n = kids->next; n != kids;) {
        list_node* next = n->next; // taken first: the child is replaced by its group
        // Passing false keeps the child inside the undo command already begun, and nested groups
        // come back here through the same call.
        if (!apply_drop_shadow(as_picture(as_layer(n)), false)) return false;
        n = next;
    }
    return true;
}

} // namespace

// The layer must not be null. On success a group, or the flattened layer, stands where the layer
// was.
bool make_drop_shadow_layer(picture* layer) {
    canvas* c = current_canvas;
    const drop_shadow_values& v = drop_shadow_settings;
    Rect k{};
    if (c == nullptr || !shadow_kernel_bounds(v.radius, v.angle, v.thinness, &k)) return false;
    // The shadow's place must be a rectangle of 16-bit edges: an offset that would carry it past them
    // makes no shadow rather than one wrapped to the far side.
    const Rect& lb = layer->bounds;
    // The sums are made in int and tested before any picture exists. A bottom edge of 32000 with a
    // reach of 20 and a dy of 1000 gives 33020, above 32767, so no shadow is made.
    for (int32_t edge : {lb.top + k.top + v.dy, lb.left + k.left + v.dx, lb.bottom + k.bottom + v.dy,
                         lb.right + k.right + v.dx})
        if (edge < INT16_MIN || edge > INT16_MAX) return false;
    picture* s = shadow_picture(layer, k);
    if (s == nullptr) return false;
    const Rect whole{0, 0, s->height, s->width};
    // A blur that does not finish also clears the latched abort, so it does not linger after this
    // call. The layer list is still unchanged here.
    if (!elliptic_alpha_blur(s, whole, v.radius, v.angle, v.thinness)) {
        set_user_abort_latched(false);
        release_picture(s);
        return false;
    }

    // The casts cannot lose anything after the edge test above, and the rectangle has exactly the
    // size of the shadow picture.
    s->bounds = Rect{
        static_cast<int16_t>(lb.top + k.top + v.dy), static_cast<int16_t>(lb.left + k.left + v.dx),
        static_cast<int16_t>(lb.bottom + k.bottom + v.dy), static_cast<int16_t>(lb.right + k.right + v.dx)};
    // With the origin at the top-left of the bounds, the first pixel of the picture is the first
    // pixel shown.
    s->origin_h = s->bounds.left;
    s->origin_v = s->bounds.top;
    s->selected = 0;
    s->transparency_on = 1;
    s->selection_mask_present = 1;
    Str255 shadow_name{};
    get_indexed_pstring(shadow_name, kMessageList, kShadowName);
    set_pstring(s->name, pname(shadow_name), kNameLimit + 1);
    s->opacity = v.opacity;
    // Depth and the view and drawing flags are copied so that the shadow is treated like the layer
    // it belongs to.
    s->depth = layer->depth;
    s->group_open = layer->group_open;
    s->channel_view = layer->channel_view;
    s->drawing_outside_selection = layer->drawing_outside_selection;
    s->drawing_limited = layer->drawing_limited;
    // In the picture's own coordinates, starting at 0, unlike the bounds above.
    s->selection_bounds = whole;
    update_last_effect_items();
    invalidate_canvas_rect(c, &s->bounds);

    // The last step that can fail before the list changes, so releasing the shadow is all the
    // cleanup needed.
    picture* g = new_layer_group();
    if (g == nullptr) {
        report_error(kUndoMemory);
        release_picture(s);
        return false;
    }
    g->group_open = 0;
    // The selection moves from the layer to the group that takes its place.
    g->selected = layer->selected;
    layer->selected = 0;
    g->depth = layer->depth;
    name_group(g, layer);
    // Noted now, because the layer is about to move inside the group.
    const bool was_current = c->current_layer == layer;

    undo_note_layer_added(g, nullptr);
    // The group goes in right after the layer, so it holds the layer's place once the layer is
    // taken out.
    list_insert_after(node_of(layer), node_of(g));
    // The move is noted while the layer still has its old neighbours; after list_remove that place
    // would be lost.
    undo_note_layer_moved(layer);
    list_remove(node_of(layer));
    list_node* kids = layer_children(g);
    list_insert_after(kids, node_of(layer));
    undo_note_layer_added(s, nullptr);
    // Both go in directly behind the head node, so the later one comes first: head, shadow, layer.
    list_insert_after(kids, node_of(s));
    Rect lbounds{}, sbounds{};
    get_layer_bounds(layer, &lbounds);
    get_layer_bounds(s, &sbounds);
    // The group must cover both children, as the shadow may reach past the layer or lie wholly
    // beside it.
    g->bounds = rect_union(lbounds, sbounds);
    g->origin_h = g->bounds.left;
    g->origin_v = g->bounds.top;

    if (was_current) {
        c->current_preserve_transparency = 0;
        c->current_pick_up_color = 0;
        set_current_layer(c, g);
    }
    invalidate_layer_area(c, g);
    invalidate_canvas_rect(c, &g->bounds);
    c->thumbnails_dirty = 1;
    update_layer_controls(true);
    update_last_effect_items();

    if (!v.collapse) return true;
    // Taken while the group is still linked; the failure path uses it to find the layer's old
    // place.
    list_node* before = node_of(g)->prev;
    const bool group_current = c->current_layer == g;
    picture* m = render_group_to_layer(g);
    if (m != nullptr) {
        undo_note_layer_added(m, nullptr);
        // The flattened layer goes in while the group is still there to mark the position.
        list_insert_after(node_of(g), node_of(m));
        undo_note_layer_removed(g, nullptr);
        undo_note_layer_removed(layer, nullptr);
        // The current layer must not stay pointed at the group that is being removed.
        if (group_current) set_current_layer(c, nullptr);
        invalidate_canvas_rect(c, &m->bounds);
        return true;
    }
    report_error(kUndoMemory);
    // The layer leaves the group before the group is disposed of, so it is no longer among the
    // children at that point. It then returns to the place behind the saved node, and the shadow
    // stays with the group.
    list_remove(node_of(layer));
    list_remove(node_of(g));
    list_insert_after(before, node_of(layer));
    if (group_current) deselect_layers(c, 0);
    dispose_layer(g);
    return false;
}

// With top_level set, this opens the undo command and may ask the user to confirm; nested calls do
// neither. A false result can leave earlier steps done, as when a later child of a group fails.
bool apply_drop_shadow(picture* layer, bool top_level) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return false;
    // Must come before the undo notes that the steps below record.
    if (top_level) begin_command_undo(kCreateDropShadowCommand);
    if (layer->kind == picture_kind_group) {
        // One question covers the whole tree, so the children can be converted without asking
        // again.
        if (top_level && tree_needs_pixel_conversion(layer) && !confirm_pixel_conversion(layer)) return false;
        if (!shadow_group_children(layer)) return false;
        // Done after the walk, since the children now include shadows that may lie outside the old
        // bounds.
        compute_group_bounds(layer);
        if (c->current_layer == layer) invalidate_layer_area(c, layer);
        update_edit_menu();
        return true;
    }
    if (effect_layer_needs_commit(layer)) {
        // Committing can put another layer in this one's place, so the node before it is
        // remembered and the layer is looked up again from there. The old pointer must not be used
        // after the commit.
        list_node* before = node_of(layer)->prev;
        if (!(top_level ? confirm_commit_layer(layer) : commit_layers(layer))) return false;
        layer = as_picture(as_layer(before->next));
        select_layer(c, layer, false, false, true);
    }
    if (!make_drop_shadow_layer(layer)) return false;
    update_edit_menu();
    return true;
}

namespace {

// The shadow's settings as the token and its text line hold them; the describers give the parameter walk
// the ranges it has always shown.
constexpr effect_field kDropShadowFields[] = {
    {.keyword = "dx",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(drop_shadow_values, dx),
     .script_low = -32767,
     .script_high = 32767,
     .format = "%d",
     .name_item = 259,
     .describe = [](int16_t name, int32_t at) { describe_short_range_param(name, at, 1, 0); }},
    {.keyword = "dy",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(drop_shadow_values, dy),
     .script_low = -32767,
     .script_high = 32767,
     .format = "%d",
     .name_item = 260,
     .describe = [](int16_t name, int32_t at) { describe_short_range_param(name, at, 1, 0); }},
    {.keyword = "collapse",
     .kind = field_kind::flag,
     .storage = field_storage::u8,
     .offset = offsetof(drop_shadow_values, collapse),
     .script_low = 0,
     .script_high = 1,
     .format = "%d",
     .name_item = 261,
     .describe = [](int16_t name, int32_t at) { describe_short_param(name, at); }},
    {.keyword = "opacity",
     .kind = field_kind::word_fraction,
     .storage = field_storage::u16,
     .offset = offsetof(drop_shadow_values, opacity),
     .script_low = 0,
     .script_high = 1,
     .format = "%5.3f",
     .name_item = 262,
     .describe = [](int16_t name, int32_t at) { describe_word_range_param(name, at, 0, 0xFFFF, 16, 1); },
     .initial = 1},
    {.keyword = "radius",
     .kind = field_kind::float_value,
     .storage = field_storage::f32,
     .offset = offsetof(drop_shadow_values, radius),
     .script_low = 0,
     .script_high = 1000,
     .format = "%6.3f",
     .name_item = 263,
     .describe = [](int16_t name, int32_t at) { describe_fixed_range_param(name, at, 0.0f, 1000.0f, 0, 0); }},
    {.keyword = "angle",
     .kind = field_kind::float_value,
     .storage = field_storage::f32,
     .offset = offsetof(drop_shadow_values, angle),
     .script_low = 0,
     .script_high = 6.283185307179586,
     .format = "%7.2f",
     .name_item = 264,
     .describe = [](int16_t name,
                    int32_t at) { describe_fixed_range_param(name, at, 0.0f, 6.2831855f, 0, 5); }},
    {.keyword = "thinness",
     .kind = field_kind::float_value,
     .storage = field_storage::f32,
     .offset = offsetof(drop_shadow_values, thinness),
     .script_low = 0.01,
     .script_high = 1,
     .format = "%5.3f",
     .name_item = 265,
     .describe = [](int16_t name, int32_t at) { describe_fixed_range_param(name, at, 0.01f, 1.0f, 0, 0); },
     .initial = 1},
};

// The current layer gets its shadow; there is none to give without one.
// The engine reads the settings it is run with; a run that fails leaves the kept ones as they were.
bool drop_shadow_apply(const void* params, effect_run) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    // A copy, because the engine reads the global record. A run that succeeds leaves the new
    // values there as the kept settings.
    const drop_shadow_values kept = drop_shadow_settings;
    drop_shadow_settings = *static_cast<const drop_shadow_values*>(params);
    if (apply_drop_shadow(c->current_layer, true)) return true;
    drop_shadow_settings = kept;
    return false;
}

} // namespace

// Script only: no dialog gathers its settings and its menu command does nothing.
const effect_declaration drop_shadow_effect{
    .opcode = kCreateDropShadowCommand,
    .opcode_flags = kCommandFlags,
    .script_name = "create_drop_shadow",
    .target = effect_target::document,
    .fields = kDropShadowFields,
    .kept = &drop_shadow_settings,
    .params_size = sizeof(drop_shadow_values),
    .form = effect_engine_form::apply,
    .apply = drop_shadow_apply,
    .hold_range = true,
};
