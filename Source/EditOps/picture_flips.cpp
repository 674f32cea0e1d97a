/*
 * Mirrors pixels, masks, shapes and frisket paths left to right or top to bottom, as undoable
 * commands. A run enters flip_op, which commits the current layer if it needs it and then goes one
 * of two ways: flip_area mirrors the current mask or an area of the canvas in place, while
 * flip_layers mirrors the selected layers, a pixel layer by way of a copy that takes its place.
 * The undo step is opened before the mirroring starts, because a false result can leave work half
 * mirrored and flip_op then rolls the step back. The two axis variables are shared state, set
 * before the point functions run.
 */
#include "EditOps/picture_flips.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "EditOps/layer_transform.h"
#include "EditOps/shape_group_query.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"
#include "Selections/selection_command_services.h"
#include "Shapes/shape_point_transform.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kFlipVerticalCommand = 45, kFlipHorizontalCommand = 46;
constexpr int16_t kFlipHorizontalTitle = 48, kFlipVerticalTitle = 49;
constexpr uint32_t kColourBits = 0x00FFFFFFu, kWholeValue = 0xFFFFFFFFu;

// Scales to 0..0xFFFF: 1 of 4 gives 16384, and a full count is capped at 65535 instead of wrapping
// to 0. done must stay below 32768 for the product to fit 32 bits, which 16-bit row counts do. A
// total of zero gives 0.
uint16_t progress_of(int32_t done, int32_t of) {
    return uint16_t(std::min<int32_t>(of > 0 ? done * 65536 / of : 0, 0xFFFF));
}

// The current channel entry when it is a stored mask or a layer mask with its mask.
channel_entry* current_mask_entry(canvas* c) {
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    return entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr ? entry : nullptr;
}

// Mirrors the mask's values inside the canvas rectangle r, by rows reversed or rows exchanged.
bool mirror_mask_rect(mask_channel* mask, const Rect& r, bool horizontal) {
    IPictureDatabase* db = slot_database(mask->plane);
    if (db == nullptr) return true;
    Rect on_canvas{};
    get_mask_bounds(mask, &on_canvas);
    Rect shared{};
    // Cutting to the mask also sets the axis: values are mirrored about the middle of shared, not
    // of r.
    if (!rect_intersect(r, on_canvas, &shared)) return true;
    const int16_t top = shared.top, bottom = shared.bottom, left = shared.left, right = shared.right;
    // Turns canvas coordinates into the plane's own: with the mask at 0 in its plane and at 100 on
    // the canvas, dh is -100 and canvas column 130 is plane column 30.
    const auto dh = int16_t(mask->bounds.left - on_canvas.left),
               dv = int16_t(mask->bounds.top - on_canvas.top);
    const auto n = int16_t(right - left), h = int16_t(left + dh);
    std::vector<uint32_t> a, b;
    try {
        a.resize(size_t(n));
        b.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    scoped_progress progress(horizontal ? kFlipHorizontalTitle : kFlipVerticalTitle);
    if (horizontal) {
        for (int16_t y = top; y < bottom; ++y) {
            db->pb_get_mask(int16_t(y + dv), h, n, a.data(), 3, false);
            std::reverse(a.begin(), a.end());
            db->pb_put_mask(int16_t(y + dv), h, n, a.data(), 3, false);
            if (set_progress(progress_of(y - top, bottom - top), true)) return false;
        }
        return true;
    }
    // Rows are exchanged in pairs from the outside in, both read before either is written. With
    // rows 0..4 the pairs are 0 and 4, then 1 and 3; row 2 is already in place.
    for (int16_t j = top, i = int16_t(bottom - 1); j < i; ++j, --i) {
        db->pb_get_mask(int16_t(j + dv), h, n, a.data(), 3, false);
        db->pb_get_mask(int16_t(i + dv), h, n, b.data(), 3, false);
        db->pb_put_mask(int16_t(j + dv), h, n, b.data(), 3, false);
        db->pb_put_mask(int16_t(i + dv), h, n, a.data(), 3, false);
        if (set_progress(progress_of(j - top, (bottom - top) / 2), true)) return false;
    }
    return true;
}

// The shape axis of the flip in progress, 16.16. Far from the origin the axis and the mirrored points
// wrap, as the 16.16 coordinates do, in place of overflowing.
Fixed g_shape_axis = 0;
// The axis variable holds the sum of the two edges, twice the middle, so one subtraction mirrors:
// edges 10 and 30 give 40, and a point at 12 goes to 28. The work is done unsigned, where wrapping
// is defined.
Fixed mirrored(Fixed at) {
    return Fixed(int32_t(uint32_t(g_shape_axis) - uint32_t(at)));
}
void mirror_shape_point_h(FixedPoint* p) {
    p->h = mirrored(p->h);
}
void mirror_shape_point_v(FixedPoint* p) {
    p->v = mirrored(p->v);
}

bool flip_shapes(canvas* c, bool horizontal) {
    Rect b{};
    int16_t count = 0;
    picture* first = nullptr;
    // The axis is the middle of the joint bounds of the selected layers, so several shapes are
    // mirrored as one arrangement and trade places. Having no selected layer is not a failure.
    if (!get_selected_layers_bounds(&b, &count, &first) || count == 0) return true;
    const int32_t twice_middle = horizontal ? int32_t(b.left + b.right) : int32_t(b.top + b.bottom);
    g_shape_axis = Fixed(int32_t(uint32_t(twice_middle) << 16));
    for (picture* layer : selected_layers_in(c, false)) {
        if (!is_shape_or_shape_group(layer)) continue;
        invalidate_layer_area(c, layer);
        transform_shape_points(layer, horizontal ? mirror_shape_point_h : mirror_shape_point_v);
        invalidate_layer_area(c, layer);
    }
    return true;
}

bool flip_pixel_layer(canvas* c, picture* layer, bool horizontal, bool whole_canvas) {
    // The mirroring is done on a copy, so a failure part way only has to throw the copy away; the
    // layer in the tree is untouched until swap_in_layer_copy.
    picture* copy = duplicate_layer(layer, nullptr);
    if (copy == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    copy->selected = layer->selected;
    copy->flags = layer->flags;
    // Plane coordinates count from the layer's origin, not the canvas: bounds.left 50 with
    // origin_h 40 is column 10.
    const Rect in_layer{
        int16_t(layer->bounds.top - layer->origin_v), int16_t(layer->bounds.left - layer->origin_h),
        int16_t(layer->bounds.bottom - layer->origin_v), int16_t(layer->bounds.right - layer->origin_h)};
    for (auto plane : {&picture::image_plane, &picture::extra_plane, &picture::aux_plane, &picture::wet_plane,
                       &picture::spare_plane}) {
        IPictureDatabase* from = slot_database(layer->*plane);
        IPictureDatabase* to = slot_database(copy->*plane);
        if (from == nullptr || to == nullptr) continue;
        const Point to_offset{int16_t(layer->origin_v - copy->origin_v),
                              int16_t(layer->origin_h - copy->origin_h)};
        if (!mirror_plane_rect(from, to, in_layer, to_offset, kWholeValue, horizontal)) {
            dispose_layer(copy);
            return false;
        }
    }
    if (mask_channel* mask = copy->layer_mask) {
        const auto twice_axis = horizontal ? int16_t(copy->bounds.left + copy->bounds.right)
                                           : int16_t(copy->bounds.top + copy->bounds.bottom);
        if (!mirror_layer_mask(mask, twice_axis, horizontal)) {
            dispose_layer(copy);
            report_error(message_out_of_memory);
            return false;
        }
    }
    mirror_frisket_list(&copy->friskets, &in_layer, horizontal);
    // The copy takes the layer's place in the tree; the step keeps the layer itself. A note the step could
    // not take ends the flip with the tree as undo will put it back.
    if (!swap_in_layer_copy(layer, copy, message_out_of_memory)) return false;
    // The pixels were mirrored inside the layer's own bounds; for a flip of the whole canvas the
    // layer also moves to the mirrored place. With width 100 and bounds 10..30, dh is 60 and the
    // layer ends at 70..90.
    if (whole_canvas) {
        const auto dh = horizontal ? int16_t(c->width - copy->bounds.right - copy->bounds.left) : int16_t(0);
        const auto dv = horizontal ? int16_t(0) : int16_t(c->height - copy->bounds.bottom - copy->bounds.top);
        offset_layer_tree(copy, dh, dv);
    }
    if (c->current_layer == layer || !whole_canvas) set_current_layer(c, copy);
    invalidate_layer_area(c, copy);
    return true;
}

bool flip_layer(picture* layer, bool horizontal, bool whole_canvas) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return false;
    if (is_shape_or_shape_group(layer)) return flip_shapes(c, horizontal);
    if (layer->kind == picture_kind_group) {
        if (!group_all_pixel_layers(layer)) return true;
        undo_note_group(layer);
        // The children are listed first because flipping one puts a copy in its node's place, and
        // a walk of the live list would lose its way.
        std::vector<picture*> children;
        if (list_node* kids = layer_children(layer); kids && kids->next)
            for (list_node* n = kids->next; n != kids; n = n->next)
                children.push_back(as_picture(as_layer(n)));
        for (picture* child : children)
            if (!flip_layer(child, horizontal, false)) return false;
        compute_group_bounds(layer);
        // flip_pixel_layer made each child's copy current in turn; this makes the group current
        // again.
        set_current_layer(c, layer);
        invalidate_layer_area(c, layer);
        return true;
    }
    if (layer->kind != picture_kind_pixel) return true;
    return flip_pixel_layer(c, layer, horizontal, whole_canvas);
}

// How far a flip got: no step was opened (nothing to roll back), the step is open and must be rolled
// back, or the flip is done.
enum class flip_outcome { not_started, stopped, done };

// Channel mode, or the canvas area: one committed step.
flip_outcome flip_area(canvas* c, const Rect& area, bool channel, bool horizontal, int16_t command) {
    const Rect whole{0, 0, c->height, c->width};
    const undo_record* before = newest_undo_record();
    if (channel) {
        begin_undo_with_rect(c, &whole, true, command);
    } else if (begin_undo_record(c, undo_kind_canvas_flipped, command, false)) {
        // The area's colours and every mask of the canvas change: the step keeps the planes and masks.
        const int32_t failures = undo_failures;
        snapshot_canvas_for_undo(c);
        // A change in the failure count shows that part of the snapshot could not be kept. The
        // step is already open by then, hence stopped and not not_started.
        if (undo_failures != failures) {
            report_error(message_out_of_memory);
            return flip_outcome::stopped;
        }
    }
    // A step was opened only if a record other than before is now on top. Nothing has been
    // mirrored yet, so the flip can end here without a rollback.
    if (newest_undo_record() == nullptr || newest_undo_record() == before) {
        report_error(message_out_of_memory);
        return flip_outcome::not_started;
    }
    const bool done =
        channel ? (horizontal ? flip_channel_horizontal(c, &area) : flip_channel_vertical(c, &area))
                : (horizontal ? flip_picture_horizontal(c, &area) : flip_picture_vertical(c, &area));
    if (!done) return flip_outcome::stopped;
    commit_undo_record();
    invalidate_canvas_rect(c, channel ? &whole : &area);
    return flip_outcome::done;
}

// With a current layer: one step that stays open, noting each mirrored copy for the layer it replaces.
flip_outcome flip_layers(canvas* c, bool horizontal, int16_t command) {
    const undo_record* before = newest_undo_record();
    begin_command_undo(command);
    if (newest_undo_record() == nullptr || newest_undo_record() == before) {
        report_error(message_out_of_memory);
        return flip_outcome::not_started;
    }
    picture* current = c->current_layer;
    // flip_shapes mirrors every selected shape in one call, so it is reached once through the
    // current layer; a second call would mirror the shapes back again.
    if (is_shape_or_shape_group(current))
        return flip_layer(current, horizontal, false) ? flip_outcome::done : flip_outcome::stopped;
    for (picture* layer : selected_layers_in(c, false))
        if (!flip_layer(layer, horizontal, false)) return flip_outcome::stopped;
    return flip_outcome::done;
}

// The flip's engine: the run's token, redraw of the lists and Last Effect are the runner's.
bool flip_op(bool horizontal, effect_run how) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const int16_t command = horizontal ? kFlipHorizontalCommand : kFlipVerticalCommand;
    const bool channel = current_mask_entry(c) != nullptr;
    // A layer to commit is asked about from the menu, committed unasked from a script.
    if (!channel && c->current_layer != nullptr && layer_needs_commit(c->current_layer) &&
        !is_shape_or_shape_group(c->current_layer) &&
        !(how == effect_run::script ? commit_layers(c->current_layer)
                                    : confirm_commit_layer(c->current_layer)))
        return false;
    const operation_area_flags flags = compute_operation_area(c, false);
    if (!channel && c->current_layer == nullptr && !flags.is_rectangle) {
        // A selection of any other shape goes into a layer of its own first, which the flip then takes;
        // the lift, and the selection it leaves behind dropped as with Select > Float, are no tokens of
        // their own: the flip's token, played, lifts the selection again.
        suspend_recording();
        const bool lifted = float_selection(c, c, 0, 0, 0, 1);
        if (lifted) clear_selection(c);
        // Recording is resumed before the result is tested, so a failed lift cannot leave it
        // switched off.
        set_recording_suspended(false);
        if (!lifted) return false;
    }
    // Clears a stop left from earlier work, which would otherwise end this flip at a progress
    // step. It is cleared again after a failed flip so that the stop does not reach the next
    // command.
    set_user_abort_latched(false);
    // current_layer is looked at again rather than remembered, since the lift above may have put a
    // new layer there.
    const flip_outcome outcome = channel || c->current_layer == nullptr
                                     ? flip_area(c, c->op_rect, channel, horizontal, command)
                                     : flip_layers(c, horizontal, command);
    // Only a stopped flip may be rolled back: with not_started the newest step belongs to an
    // earlier command, and perform_undo would take that back.
    if (outcome != flip_outcome::done) {
        // Whatever was mirrored goes back with the step, and the step goes.
        if (outcome == flip_outcome::stopped) perform_undo(true);
        set_user_abort_latched(false);
        return false;
    }
    return true;
}

bool flip_horizontal_apply(const void*, effect_run how) {
    return flip_op(true, how);
}

bool flip_vertical_apply(const void*, effect_run how) {
    return flip_op(false, how);
}

// The middle itself in 16.16, not twice the middle as in g_shape_axis. mirror_frisket_list sets it
// and mirror_points reads it.
Fixed g_axis = 0;

} // namespace

// Writes the mirror of r in one plane to another, or to the same one. Bits set in moving come from
// the mirrored pixel, the others keep the target's value; to_offset turns a source place into a
// target place. A missing plane or an empty rectangle is done at once. False means no memory or a
// user stop, perhaps with rows already written.
bool mirror_plane_rect(IPictureDatabase* from, IPictureDatabase* to, const Rect& r, Point to_offset,
                       uint32_t moving, bool horizontal) {
    const auto columns = int16_t(r.right - r.left), rows = int16_t(r.bottom - r.top);
    if (from == nullptr || to == nullptr || rows <= 0 || columns <= 0) return true;
    std::vector<uint32_t> a, b, out;
    try {
        a.resize(size_t(columns));
        b.resize(size_t(columns));
        out.resize(size_t(columns));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    const bool keeps = moving != kWholeValue;
    const auto dv = int16_t(to_offset.v), dh = int16_t(to_offset.h);
    const auto to_left = int16_t(r.left + dh);
    scoped_progress progress(horizontal ? kFlipHorizontalTitle : kFlipVerticalTitle);
    if (horizontal) {
        for (int16_t k = 0; k < rows; ++k) {
            const auto y = int16_t(r.top + k);
            from->pb_get(y, r.left, columns, a.data());
            if (keeps && to != from) to->pb_get(int16_t(y + dv), to_left, columns, b.data());
            const std::vector<uint32_t>& stays = to == from ? a : b;
            // The result goes to a third row because a is read from both ends. With kColourBits,
            // 0xAA112233 facing 0xBB445566 becomes 0xAA445566: the colour moves, the top byte
            // stays.
            for (int16_t x = 0; x < columns; ++x)
                out[size_t(x)] = (a[size_t(columns - 1 - x)] & moving) | (stays[size_t(x)] & ~moving);
            to->pb_put(int16_t(y + dv), to_left, columns, out.data());
            if (set_progress(progress_of(k, rows), true)) return false;
        }
        return true;
    }
    std::vector<uint32_t> c, d;
    if (keeps && to != from) {
        try {
            c.resize(size_t(columns));
            d.resize(size_t(columns));
        } catch (const std::bad_alloc&) {
            report_error(message_out_of_memory);
            return false;
        }
    }
    // Runs up to and including the middle row: 5 rows give k = 0, 1, 2 with upper and lower the
    // same at 2, while 4 rows stop after k = 1.
    for (int16_t k = 0; k <= rows - 1 - k; ++k) {
        const auto upper = int16_t(r.top + k), lower = int16_t(r.bottom - 1 - k);
        if (upper == lower) {
            // The middle row of an odd height stays; a copy still needs it.
            if (to != from) {
                from->pb_get(upper, r.left, columns, a.data());
                if (keeps) {
                    to->pb_get(int16_t(upper + dv), to_left, columns, b.data());
                    for (int16_t x = 0; x < columns; ++x)
                        a[size_t(x)] = (a[size_t(x)] & moving) | (b[size_t(x)] & ~moving);
                }
                to->pb_put(int16_t(upper + dv), to_left, columns, a.data());
            }
            break;
        }
        from->pb_get(upper, r.left, columns, a.data());
        from->pb_get(lower, r.left, columns, b.data());
        const uint32_t* upper_stays = a.data();
        const uint32_t* lower_stays = b.data();
        if (keeps && to != from) {
            to->pb_get(int16_t(upper + dv), to_left, columns, c.data());
            to->pb_get(int16_t(lower + dv), to_left, columns, d.data());
            upper_stays = c.data();
            lower_stays = d.data();
        }
        for (int16_t x = 0; x < columns; ++x) {
            // Both pixels are taken out first because b serves as a source, in place also as the
            // bits that stay, and as the output for the lower row.
            const uint32_t top = a[size_t(x)], bottom = b[size_t(x)];
            out[size_t(x)] = (bottom & moving) | (upper_stays[x] & ~moving);
            b[size_t(x)] = (top & moving) | (lower_stays[x] & ~moving);
        }
        to->pb_put(int16_t(upper + dv), to_left, columns, out.data());
        to->pb_put(int16_t(lower + dv), to_left, columns, b.data());
        if (set_progress(progress_of(k, std::max(rows / 2, 1)), true)) return false;
    }
    return true;
}

bool layer_needs_commit(const picture* layer) {
    if (is_transformed_layer(layer)) return true;
    switch (layer->kind) {
    case picture_kind_shape:
    case picture_kind_plugin:
    case picture_kind_water_color:
    case picture_kind_liquid_ink:
    case picture_kind_text:
        return true;
    default:
        return false;
    }
}

const effect_declaration flip_horizontal_effect{.guid = kGuidOrientationFlipHorizontal,
                                                .catalogue_position = 233,
                                                .named_command = 136,
                                                .opcode = kFlipHorizontalCommand,
                                                .opcode_flags = opcode_needs_document,
                                                .script_name = "flip_horizontal",
                                                .target = effect_target::document,
                                                .last_effect = true,
                                                .form = effect_engine_form::apply,
                                                .apply = flip_horizontal_apply};

const effect_declaration flip_vertical_effect{.guid = kGuidOrientationFlipVertical,
                                              .catalogue_position = 234,
                                              .named_command = 137,
                                              .opcode = kFlipVerticalCommand,
                                              .opcode_flags = opcode_needs_document,
                                              .script_name = "flip_vertical",
                                              .target = effect_target::document,
                                              .last_effect = true,
                                              .form = effect_engine_form::apply,
                                              .apply = flip_vertical_apply};

bool flip_horizontal_op() {
    return run_effect(flip_horizontal_effect, effect_run::menu, nullptr);
}

bool flip_vertical_op() {
    return run_effect(flip_vertical_effect, effect_run::menu, nullptr);
}

namespace {

bool flip_picture(picture* p, const Rect* r, bool horizontal) {
    if (p == nullptr || r == nullptr) return true;
    // The area is cut to the picture first, and the middle of what is left is the axis: -20..40
    // becomes 0..40 and mirrors about 20. An area wholly outside ends up empty or reversed, which
    // mirror_plane_rect takes as nothing to do.
    Rect area = *r;
    area.top = std::max<int16_t>(area.top, 0);
    area.left = std::max<int16_t>(area.left, 0);
    area.bottom = std::min(area.bottom, p->height);
    area.right = std::min(area.right, p->width);
    // Only the colour moves in the image plane; the top byte of each pixel stays where it is. The
    // other two planes move whole.
    if (IPictureDatabase* db = slot_database(p->image_plane))
        if (!mirror_plane_rect(db, db, area, Point{0, 0}, kColourBits, horizontal)) return false;
    for (picture_database* plane : {&p->extra_plane, &p->aux_plane})
        if (IPictureDatabase* db = slot_database(*plane))
            if (!mirror_plane_rect(db, db, area, Point{0, 0}, kWholeValue, horizontal)) return false;
    // The masks hang in a ring that ends at its head, and a null next means there is no ring to
    // walk. The area is not passed on to the mask flips. The cast needs the list node to be at the
    // start of mask_channel.
    if (p->masks.next != nullptr)
        for (list_node* n = p->masks.next; n != &p->masks; n = n->next) {
            auto* mask = reinterpret_cast<mask_channel*>(n);
            if (!(horizontal ? flip_mask_horizontal(mask) : flip_mask_vertical(mask))) {
                report_error(message_out_of_memory);
                return false;
            }
        }
    return true;
}

bool flip_channel(canvas* c, const Rect* r, bool horizontal) {
    channel_entry* entry = c != nullptr ? current_mask_entry(c) : nullptr;
    if (entry == nullptr || r == nullptr) return true;
    Rect area = *r;
    area.top = std::clamp<int16_t>(area.top, 0, c->height);
    area.left = std::clamp<int16_t>(area.left, 0, c->width);
    if (area.left >= area.right || area.top >= area.bottom) return true;
    return mirror_mask_rect(entry->mask, area, horizontal);
}

void mirror_points(frisket* path, bool horizontal) {
    if (path->point_count == 0 || path->points == nullptr || *path->points == nullptr) return;
    const int32_t entries = frisket_point_entries(path);
    auto* points = reinterpret_cast<frisket_point*>(*path->points);
    for (int32_t i = 0; i < entries; ++i) {
        Fixed& v = horizontal ? points[i].x : points[i].y;
        v = 2 * g_axis - v;
    }
    // The edges trade roles: about an axis of 20, bounds 10..14 become 26..30, the new low coming
    // from the old high. The old low is kept aside because it is overwritten first.
    Fixed& low = horizontal ? path->bounds[0] : path->bounds[1];
    Fixed& high = horizontal ? path->bounds[2] : path->bounds[3];
    const Fixed was_low = low;
    low = 2 * g_axis - high;
    high = 2 * g_axis - was_low;
}

} // namespace

bool flip_picture_horizontal(picture* p, const Rect* r) {
    return flip_picture(p, r, true);
}

bool flip_picture_vertical(picture* p, const Rect* r) {
    return flip_picture(p, r, false);
}

bool flip_channel_horizontal(canvas* c, const Rect* r) {
    return flip_channel(c, r, true);
}

bool flip_channel_vertical(canvas* c, const Rect* r) {
    return flip_channel(c, r, false);
}

// Opens no undo step of its own; the swap of a pixel layer needs one to note the copy in, so the
// caller opens it. Any nonzero whole_canvas also moves a pixel layer to its mirrored place on the
// canvas.
bool flip_layer_horizontal(picture* layer, uint8_t whole_canvas) {
    return flip_layer(layer, true, whole_canvas != 0);
}

bool flip_layer_vertical(picture* layer, uint8_t whole_canvas) {
    return flip_layer(layer, false, whole_canvas != 0);
}

void mirror_frisket_list(list_node* head, const Rect* r, uint8_t horizontal) {
    if (head == nullptr || r == nullptr) return;
    // Half the sum of the edges in 16.16: multiplying by 32768 keeps the half, so 10 and 31 give
    // 20.5. The largest sum of two 16-bit edges still fits.
    g_axis =
        horizontal ? Fixed(int32_t(r->left + r->right) * 32768) : Fixed(int32_t(r->top + r->bottom) * 32768);
    for_each_frisket_in_list(head, [&](frisket* path) {
        if (path->group) {
            const Fixed axis = g_axis;
            mirror_frisket_list(&path->holes, r, horizontal);
            g_axis = axis;
        } else {
            mirror_frisket(path, horizontal);
        }
        compute_frisket_bounds(path);
    });
}

// Uses whatever g_axis holds, so mirror_frisket_list has to have set it. Children are mirrored
// about the same axis, which keeps their place relative to the path.
void mirror_frisket(frisket* path, uint8_t horizontal) {
    if (path == nullptr) return;
    mirror_points(path, horizontal != 0);
    for_each_frisket_child(path, [&](frisket* child) { mirror_frisket(child, horizontal); });
}

namespace {

// Whether the open step took the note the call adds.
template <class F> bool note_taken(F add) {
    // Compares the tail of the step's ring of notes before and after the call; a new tail means a
    // note was added. With no step, or with a ring still not set up after the call, the answer is
    // false.
    undo_record* step = newest_undo_record();
    const list_node* last = step != nullptr && step->steps.next != nullptr ? step->steps.prev : nullptr;
    add();
    return step != nullptr && step->steps.next != nullptr && step->steps.prev != last;
}

} // namespace

bool swap_in_layer_copy(picture* layer, picture* copy, int16_t message) {
    list_node* at = as_node(static_cast<layer_header*>(layer));
    list_node* copy_node = as_node(static_cast<layer_header*>(copy));
    // Placed right before the layer, so the copy keeps the layer's place in the order once the
    // layer is taken out.
    list_insert_after(at->prev, copy_node);
    if (!note_taken([&] { undo_note_layer_added(copy, nullptr); })) {
        // The step has no note of the copy, so undo could not remove it: it is taken out and freed
        // here, and the caller must not use it after a false result.
        list_remove(copy_node);
        dispose_layer(copy);
        report_error(message);
        return false;
    }
    if (!note_taken([&] { undo_note_layer_removed(layer, nullptr); })) {
        // The step already holds the note of the added copy, so the copy stays in the tree for
        // undo to take out; only the layer is put back beside it.
        list_insert_after(copy_node, at);
        report_error(message);
        return false;
    }
    return true;
}
