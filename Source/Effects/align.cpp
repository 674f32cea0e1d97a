/*
 * Gathers the selected layers as units, joins their boxes into one 16.16 box and shifts each unit
 * until its edge or centre meets that box. The dialog and the played script command both end in
 * align_selected_layers, which measures the common box before anything moves, so no unit's shift
 * depends on another's. Shapes move by fractions of a pixel, other layers by whole pixels. g_align
 * keeps the choices of the latest alignment that found something selected, whichever way it was
 * started.
 */
#include "Effects/align.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Base/fixed_point.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Effects/field_token_commands.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/shape_layer.h"

align_settings g_align;

namespace {

// The selected layers as units that move whole: open groups are entered, a selected closed group (or a
// pixel layer with layers of its own) moves with everything under it.
void gather_selected(picture* owner, std::vector<picture*>& out) {
    list_node* head = layer_children(owner);
    // A ring whose head has no next was never set up; it counts as having no layers.
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        // An open group's own selected flag is not looked at. A closed group is never entered, so
        // a selected layer inside an unselected closed group stays where it is.
        if (l->kind == picture_kind_group && l->group_open)
            gather_selected(l, out);
        else if (l->selected)
            out.push_back(l);
    }
}

// An integer rectangle as 16.16, left, top, right, bottom.
LongRect fixed_of(const Rect& r) {
    // The whole 16-bit range fits: -32768 becomes INT32_MIN.
    return LongRect{int32_t(r.left) * 0x10000, int32_t(r.top) * 0x10000, int32_t(r.right) * 0x10000,
                    int32_t(r.bottom) * 0x10000};
}

// What a layer that is not a shape is aligned by.
Rect integer_box(picture* l) {
    Rect r{};
    // A pixel layer without covered pixels falls back to its bounds, so it still takes part.
    if (is_pixel_layer_kind(l->kind) && layer_content_bounds(l, &r)) return r;
    return l->bounds;
}

LongRect fixed_box(picture* l) {
    return l->kind == picture_kind_shape ? as_shape(static_cast<layer_header*>(l))->outline_bounds
                                         : fixed_of(integer_box(l));
}

int32_t floor_whole(int32_t v) {
    return v >> 16; // arithmetic: towards minus infinity
}
int32_t ceil_whole(int32_t v) {
    // Added in 64 bits, as a value near INT32_MAX would overflow; 0x18000 (1.5) gives 2, 0x10000
    // gives 1.
    return int32_t((int64_t{v} + 0xffff) >> 16);
}

int16_t to16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
int32_t to32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The shift that puts [low, high] at [target_low, target_high] as the choice says; halves truncated
// towards zero.
int64_t shift_for(int16_t choice, int64_t low, int64_t high, int64_t target_low, int64_t target_high) {
    switch (choice) {
    case align_start:
        return target_low - low;
    case align_centre:
        // For example, 10..20 centred in 0..101 moves by 71 / 2 = 35. All four values must share
        // one unit, whole pixels or 16.16.
        return (target_high + target_low - low - high) / 2;
    case align_end:
        return target_high - high;
    default:
        return 0;
    }
}

// The integer box grown by 3 pixels, marked for redraw.
void redraw_box(canvas* c, const LongRect& box) {
    // Rect runs top, left, bottom, right, unlike LongRect.
    Rect r{to16(floor_whole(box.top)), to16(floor_whole(box.left)), to16(ceil_whole(box.bottom)),
           to16(ceil_whole(box.right))};
    inset_rect(&r, -3, -3);
    invalidate_canvas_rect(c, &r);
}

} // namespace

bool layer_content_bounds(picture* layer, Rect* out) {
    if (layer == nullptr || slot_database(layer->image_plane) == nullptr) return false;
    // Trimmed in the layer's own coordinates; the origin is added only once content was found.
    Rect r{0, 0, layer->height, layer->width};
    if (!trim_to_content(layer->image_plane, &r, 0xff000000u)) return false;
    *out = Rect{int16_t(r.top + layer->origin_v), int16_t(r.left + layer->origin_h),
                int16_t(r.bottom + layer->origin_v), int16_t(r.right + layer->origin_h)};
    return true;
}

bool selected_layers_box(canvas* c, LongRect* out) {
    if (c == nullptr) return false;
    std::vector<picture*> layers;
    gather_selected(c, layers);
    if (layers.empty()) return false;
    // Starts from the first layer's box, since an empty one at 0, 0 would stretch the result to
    // the origin.
    LongRect box = fixed_box(layers[0]);
    for (size_t i = 1; i < layers.size(); ++i) {
        const LongRect b = fixed_box(layers[i]);
        box = LongRect{std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
                       std::max(box.bottom, b.bottom)};
    }
    *out = box;
    return true;
}

bool align_selected_layers(int16_t h_just, int16_t v_just) {
    canvas* c = current_canvas;
    if (c == nullptr || h_just < align_start || h_just > align_none || v_just < align_start ||
        v_just > align_none)
        return false;
    std::vector<picture*> layers;
    gather_selected(c, layers);
    LongRect box{};
    if (layers.empty() || !selected_layers_box(c, &box)) return false;
    // Pixel layers go to the whole pixels holding the box; shapes to the box with the fractions of its
    // right and bottom cleared.
    const int32_t L = floor_whole(box.left), T = floor_whole(box.top), R = ceil_whole(box.right),
                  B = ceil_whole(box.bottom);
    // With a box from 10.5 to 20.25, pixel layers line up with 10 and 21, shapes with 10.0 and
    // 20.0.
    const LongRect target{int32_t(uint32_t(L) << 16), int32_t(uint32_t(T) << 16),
                          int32_t(box.right & ~0xffff), int32_t(box.bottom & ~0xffff)};
    // Marked before the moves, because box is measured again afterwards and the old place would be
    // lost.
    redraw_box(c, box);
    g_align = align_settings{h_just, v_just};
    (void)begin_command_undo(int16_t(kAlignOpcode));
    for (picture* l : layers) {
        if (l->kind == picture_kind_shape) {
            auto* shape = as_shape(static_cast<layer_header*>(l));
            const LongRect s = shape->outline_bounds;
            const int32_t dx = to32(shift_for(h_just, s.left, s.right, target.left, target.right));
            const int32_t dy = to32(shift_for(v_just, s.top, s.bottom, target.top, target.bottom));
            // A unit already in place gets no undo note.
            if (dx == 0 && dy == 0) continue;
            offset_shape(shape, FixedPoint{dx, dy});
            undo_note_shape_offset(shape, dx, dy);
        } else {
            const Rect r = integer_box(l);
            const int16_t dx = to16(shift_for(h_just, r.left, r.right, L, R));
            const int16_t dy = to16(shift_for(v_just, r.top, r.bottom, T, B));
            if (dx == 0 && dy == 0) continue;
            offset_layer_tree(l, dx, dy);
            undo_note_layer_offset(l, dx, dy);
        }
        picture* parent = find_layer_parent(c, l);
        // Runs after the move, so that the bounds take in the unit's new place; the canvas as
        // parent is left out.
        if (parent && parent != c && parent->kind == picture_kind_group) compute_group_bounds(parent);
    }
    // Reached even when no unit had to move: the canvas is still marked changed and the command
    // recorded.
    commit_undo_record();
    c->changed = 1;
    mark_thumbnails_dirty(c, false);
    if (selected_layers_box(c, &box)) redraw_box(c, box);
    record_align(h_just, v_just);
    update_layer_controls(false);
    update_last_effect_items();
    return true;
}

namespace {

// The limits 0 and 3 repeat align_start and align_none; a new choice must be admitted here and in
// the check at the top of align_selected_layers.
constexpr effect_field kAlignFields[] = {
    token_field("h_just", field_kind::short_value, field_storage::i16, offsetof(align_settings, h_just), 0, 3,
                "%d", 106),
    token_field("v_just", field_kind::short_value, field_storage::i16, offsetof(align_settings, v_just), 0, 3,
                "%d", 107),
};
// Compile holds a choice to 0..3, so that no script reaches the alignment with another.
constexpr token_form kAlignForm{kAlignOpcode, "align", kAlignFields, true};

// A choice outside the ranges compile holds to is refused unplayed (by the row's runner).
bool play_align(const void* values, const script_call&) {
    // The cast fits because kAlignFields places each value at its offset in align_settings.
    const auto* a = static_cast<const align_settings*>(values);
    return align_selected_layers(a->h_just, a->v_just);
}

const field_token_row kAlignRow{kAlignForm, play_align};
const script_command kAlign[] = {field_token_command(kAlignRow, opcode_needs_document)};

} // namespace

void record_align(int16_t h_just, int16_t v_just) {
    const align_settings a{h_just, v_just};
    write_token_fields(nullptr, kAlignForm, &a);
}

std::span<const script_command_handler> align_script_handlers() {
    return script_command_handlers<kAlign>::list();
}
