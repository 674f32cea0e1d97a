#include "EditOps/canvas_bounds.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/canvas_size_dialog.h"
#include "EditOps/picture_shift.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket.h"
#include "Selections/layer_position_fields.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int16_t kCanvasSizeCommand = kCanvasSizeOpcode;
constexpr int16_t kCropCommand = kCropOpcode;
constexpr int16_t kRemoveOutsideCommand = 49;    // the layers a cut left outside, removed
constexpr int16_t kFrisketsOutsideCommand = 251; // the paths it left outside, with the selection

void record_sides_token(int16_t opcode, const int16_t sides[4]) {
    const script_token header{uint16_t(opcode), 0, kCanvasBoundsTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    for (int i = 0; i < 4; ++i)
        record_token(&sides[i], 2, script_data_short);
}

// The part the old and new rectangles share, copied row by row from the old database into the new one.
void copy_overlap(IPictureDatabase* from, IPictureDatabase* to, int16_t height, int16_t width, int16_t top,
                  int16_t left, int16_t bottom, int16_t right, bool mask, std::vector<uint32_t>& row) {
    const int32_t columns = width + std::min<int32_t>(left, 0) + std::min<int32_t>(right, 0);
    const int32_t rows = height + std::min<int32_t>(top, 0) + std::min<int32_t>(bottom, 0);
    if (from == nullptr || to == nullptr || columns <= 0 || rows <= 0) return;
    const auto source_x = int16_t(std::max<int32_t>(0, -left)), source_y = int16_t(std::max<int32_t>(0, -top));
    const auto dest_x = int16_t(std::max<int32_t>(0, left)), dest_y = int16_t(std::max<int32_t>(0, top));
    for (int32_t y = 0; y < rows; ++y) {
        if (mask) {
            from->pb_get_mask(int16_t(source_y + y), source_x, int16_t(columns), row.data(), 3, false);
            to->pb_put_mask(int16_t(dest_y + y), dest_x, int16_t(columns), row.data(), 3, false);
        } else {
            from->pb_get(int16_t(source_y + y), source_x, int16_t(columns), row.data());
            to->pb_put(int16_t(dest_y + y), dest_x, int16_t(columns), row.data());
        }
    }
}

// Takes the records made so far off the step and releases the databases they hold.
void drop_records(undo_record* r, list_node* after) {
    while (after->next != &r->geometry) {
        auto* g = reinterpret_cast<bounds_change_record*>(after->next);
        list_remove(after->next);
        for (picture_database* slot :
             {&g->image_plane, &g->extra_plane, &g->wet_paint_plane, &g->fifth_plane, &g->wet_plane})
            release_database_ref(*slot);
        free_ptr(reinterpret_cast<Ptr>(g));
    }
}

struct plane_pair {
    picture_database* live;
    picture_database* made;
};

// Every plane of p (the image first; a layer's wet plane too) and the masks of its list made anew at h by
// w in records of the open step r, before anything changes, so that a shortage leaves p whole; then the
// shared part is copied into them and they are exchanged with p's, which the records keep. False, with p
// as it was and nothing of the change in the step, when memory ran short (message 11).
bool rebuild_planes(undo_record* r, picture* p, bool whole_canvas, int16_t h, int16_t w, int16_t top,
                    int16_t left, int16_t bottom, int16_t right) {
    IPictureDatabase* image = slot_database(p->image_plane);
    if (image == nullptr) return false;
    list_node* before = r->geometry.prev;
    bounds_change_record* g = append_bounds_change_record(r);
    if (g == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    g->whole_canvas = whole_canvas ? 1 : 0;
    g->target = p;
    g->shift_h = left;
    g->shift_v = top;
    g->height = p->height;
    g->width = p->width;
    g->saved_bounds = p->bounds;
    g->saved_origin[0] = p->origin_h;
    g->saved_origin[1] = p->origin_v;
    set_cursor_by_id(cursor_watch, false);

    std::vector<plane_pair> planes = {{&p->image_plane, &g->image_plane},
                                      {&p->extra_plane, &g->extra_plane},
                                      {&p->aux_plane, &g->wet_paint_plane},
                                      {&p->spare_plane, &g->fifth_plane}};
    if (!whole_canvas) planes.push_back({&p->wet_plane, &g->wet_plane});
    struct mask_pair {
        mask_channel* mask;
        bounds_change_record* record;
    };
    std::vector<mask_pair> masks;
    r->busy = 1;
    // The canvas's new area is paper, not selected; a layer's new area is its planes' own constant.
    bool made = whole_canvas ? wrap_plane_slot(g->image_plane,
                                               RIP_instance().CreatePictureDatabase(
                                                   w, h, static_cast<canvas*>(p)->paper_color | 0xff000000u,
                                                   image->GetType(), 0, 0),
                                               p, p->image_plane.owns)
                             : make_plane_slot_like(g->image_plane, p->image_plane, p, w, h);
    for (size_t i = 1; made && i < planes.size(); ++i)
        if (slot_database(*planes[i].live) != nullptr)
            made = make_plane_slot_like(*planes[i].made, *planes[i].live, p, w, h);
    for (list_node* n = p->masks.next; made && n != nullptr && n != &p->masks; n = n->next) {
        auto* mask = reinterpret_cast<mask_channel*>(n);
        IPictureDatabase* old_mask = slot_database(mask->plane);
        if (old_mask == nullptr) continue;
        bounds_change_record* m = append_bounds_change_record(r);
        made = m != nullptr;
        if (!made) break;
        m->target = p;
        m->mask = mask;
        m->shift_h = left;
        m->shift_v = top;
        m->height = h;
        m->width = w;
        m->saved_bounds = p->bounds;
        // A mask record gives its mask's place back on undo: the new size keeps it where it was.
        m->saved_origin[0] = mask->origin_h;
        m->saved_origin[1] = mask->origin_v;
        m->saved_mask_rect = mask->bounds;
        made = wrap_plane_slot(
            m->image_plane,
            RIP_instance().CreatePictureDatabase(w, h, old_mask->GetConstValue(), tdt_pixels, 0, 0), p,
            mask->plane.owns);
        masks.push_back({mask, m});
    }
    r->busy = 0;
    std::vector<uint32_t> row;
    if (made) {
        try {
            row.resize(size_t(std::max(p->width, w)));
        } catch (const std::bad_alloc&) {
            made = false;
        }
    }
    if (!made) {
        drop_records(r, before);
        report_error(message_out_of_memory);
        return false;
    }

    for (auto& plane : planes) {
        if (slot_database(*plane.made) == nullptr) continue;
        copy_overlap(slot_database(*plane.live), slot_database(*plane.made), p->height, p->width, top, left,
                     bottom, right, false, row);
        std::swap(*plane.live, *plane.made);
    }
    for (auto& m : masks) {
        copy_overlap(slot_database(m.mask->plane), slot_database(m.record->image_plane), p->height, p->width,
                     top, left, bottom, right, true, row);
        std::swap(m.mask->plane, m.record->image_plane);
        // The new plane covers the new picture; the record keeps the old bounds for undo.
        m.mask->bounds = Rect{0, 0, h, w};
    }
    p->height = h;
    p->width = w;
    return true;
}

// Top-level layers that a cut left wholly outside the canvas leave the tree, in a step of their own.
void remove_layers_outside_canvas(canvas* c) {
    const Rect whole{0, 0, c->height, c->width};
    std::vector<picture*> outside;
    for (list_node* n = c->children.next; n != nullptr && n != &c->children; n = n->next) {
        picture* l = as_picture(as_layer(n));
        Rect b{}, meet{};
        get_layer_bounds(l, &b);
        if (!rect_intersect(b, whole, &meet)) outside.push_back(l);
    }
    if (outside.empty()) return;
    picture* current = c->current_layer;
    (void)begin_command_undo(kRemoveOutsideCommand);
    for (picture* l : outside) {
        if (l == current) current = nullptr;
        undo_note_layer_removed(l, nullptr);
    }
    commit_undo_record();
    set_current_layer(c, current);
    update_layer_controls(true);
}

// Friskets that a cut left wholly outside the canvas are freed, the selection's step keeping them; true
// when any went.
bool remove_friskets_outside_canvas(canvas* c) {
    const Rect whole{0, 0, c->height, c->width};
    bool any = false;
    if (c->friskets.next == nullptr) return false;
    for (list_node* n = c->friskets.next; n != &c->friskets;) {
        list_node* next = n->next;
        auto* f = reinterpret_cast<frisket*>(n);
        auto rounded = [](Fixed v) {
            return int16_t(std::clamp<int64_t>((int64_t(v) + 0x8000) >> 16, INT16_MIN, INT16_MAX));
        };
        // Bounds are left, top, right, bottom.
        const Rect b{rounded(f->bounds[1]), rounded(f->bounds[0]), rounded(f->bounds[3]),
                     rounded(f->bounds[2])};
        Rect meet{};
        if (!rect_intersect(b, whole, &meet)) {
            if (!any) begin_canvas_undo_with_selection(c, kFrisketsOutsideCommand);
            any = true;
            list_remove(n);
            free_frisket(f);
        }
        n = next;
    }
    if (any) commit_undo_record();
    return any;
}

} // namespace

void record_canvas_size_token(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    const int16_t sides[4] = {top, left, bottom, right};
    record_sides_token(kCanvasSizeOpcode, sides);
}

void record_crop_token(int16_t cut_top, int16_t cut_left, int16_t cut_bottom, int16_t cut_right) {
    const int16_t sides[4] = {cut_top, cut_left, cut_bottom, cut_right};
    record_sides_token(kCropOpcode, sides);
}

bool canvas_bounds_fit(int32_t height, int32_t width, int32_t top, int32_t left, int32_t bottom,
                       int32_t right, int16_t* new_height, int16_t* new_width) {
    const int32_t h = height + top + bottom, w = width + left + right;
    if (h < 1 || h > 32767 || w < 1 || w > 32767) return false;
    *new_height = int16_t(h);
    *new_width = int16_t(w);
    return true;
}

bool apply_canvas_bounds(canvas* c, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    undo_record* r = newest_undo_record();
    int16_t h = 0, w = 0;
    if (c == nullptr || r == nullptr ||
        !canvas_bounds_fit(c->height, c->width, top, left, bottom, right, &h, &w))
        return false;
    if (!rebuild_planes(r, c, true, h, w, top, left, bottom, right)) return false;
    c->bounds = Rect{0, 0, h, w};
    shift_picture_contents(c, left, top, true);
    if (top <= 0 && left <= 0 && bottom <= 0 && right <= 0) {
        remove_layers_outside_canvas(c);
        // The selection follows what is left of it: its paths rendered again, or its mask traced again.
        if (c->friskets.next != nullptr && !list_is_empty(&c->friskets)) {
            (void)remove_friskets_outside_canvas(c);
            apply_friskets_to_selection(c);
        } else {
            rebuild_selection_outline(nullptr);
        }
    }
    c->thumbnails_dirty = 1;
    return true;
}

bool apply_layer_bounds(picture* layer, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    canvas* c = current_canvas;
    undo_record* r = newest_undo_record();
    int16_t h = 0, w = 0;
    if (c == nullptr || r == nullptr || layer == nullptr ||
        !(is_pixel_layer_kind(layer->kind) || layer->kind == picture_kind_plugin) ||
        !canvas_bounds_fit(layer->height, layer->width, top, left, bottom, right, &h, &w))
        return false;
    invalidate_canvas_rect(c, &layer->bounds);
    if (!rebuild_planes(r, layer, false, h, w, top, left, bottom, right)) return false;
    // The old pixels keep their place on the canvas: the planes now start left columns and top rows
    // further out. Undo gives the place back from the record.
    layer->origin_h = int16_t(layer->origin_h - left);
    layer->origin_v = int16_t(layer->origin_v - top);
    layer->bounds =
        Rect{layer->origin_v, layer->origin_h, int16_t(layer->origin_v + h), int16_t(layer->origin_h + w)};
    realign_layer_to_canvas(layer);
    shift_picture_contents(layer, left, top, false);
    (void)update_layer_bounds(layer, 0);
    invalidate_canvas_rect(c, &layer->bounds);
    mark_thumbnails_dirty(c, true);
    return true;
}

bool apply_group_bounds(picture* group, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    list_node* kids = layer_children(group);
    if (kids == nullptr || kids->next == nullptr) return false;
    bool any = false;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->kind == picture_kind_group)
            any = apply_group_bounds(l, top, left, bottom, right) || any;
        else if (is_pixel_layer_kind(l->kind))
            any = apply_layer_bounds(l, top, left, bottom, right) || any;
    }
    compute_group_bounds(group);
    return any;
}

namespace {

// What a change of the current document's bounds acts on: its current layer when it has one, else the
// document itself.
picture* bounds_target(canvas* c) {
    return canvas_has_current_layer(c) ? c->current_layer : c;
}

constexpr uint32_t kPluginKeepsSize = 8;    // the plug-in refuses a size change of its layer
constexpr int16_t kPluginRefusesSize = 574; // the message that says so

// Whether the target takes a size change: the document unless it is a frame stack, a pixel layer, a
// group (its pixel layers change), a plug-in layer that its plug-in lets change and whose picture is its
// planes. A shape or a text layer has no planes to change: nothing happens.
bool target_takes_bounds(canvas* c, picture* target, bool report) {
    if (target == c) return c->frame_stack == nullptr;
    if (target->kind == picture_kind_group || is_pixel_layer_kind(target->kind)) return true;
    if (target->kind != picture_kind_plugin) return false;
    const auto* plugin = static_cast<const plugin_layer*>(target);
    if (plugin->plugin_flags & kPluginKeepsSize) {
        if (report) report_error(kPluginRefusesSize);
        return false;
    }
    return !(plugin->plugin_flags & plugin_flag_rendering);
}

// The current document, or its current layer or group, changed by the four additions in one step of its
// own; no token.
bool change_bounds_in_step(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    // Nothing added or cut is no change: no step for Undo to offer, no token, the document untouched.
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return false;
    picture* target = bounds_target(c);
    if (!target_takes_bounds(c, target, true)) return false;
    int16_t h = 0, w = 0;
    const bool group = target->kind == picture_kind_group && target != c;
    if (!group && !canvas_bounds_fit(target->height, target->width, top, left, bottom, right, &h, &w))
        return false;
    const bool cut = top <= 0 && left <= 0 && bottom <= 0 && right <= 0;
    // What a cut takes away is drawn again without it.
    if (top < 0 || left < 0 || bottom < 0 || right < 0)
        invalidate_canvas_rect(c, target == c ? &c->op_rect : &target->bounds);
    if (!begin_undo_record(c, undo_kind_canvas_size, cut ? kCropCommand : kCanvasSizeCommand, false)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    undo_record* r = newest_undo_record();
    bool done = false;
    if (target == c) {
        done = apply_canvas_bounds(c, top, left, bottom, right);
    } else if (group) {
        done = apply_group_bounds(target, top, left, bottom, right);
    } else {
        done = apply_layer_bounds(target, top, left, bottom, right);
        if (done && target->kind == picture_kind_plugin)
            (void)plugin_floater_resize(target, top, bottom, right, left);
    }
    if (!done) {
        // The step holds nothing: it goes, so that Undo does not offer a change that did not happen.
        unlink_undo_record(r);
        free_undo_record(r);
        return false;
    }
    if (target != c) {
        update_layer_position_fields(0);
        update_layer_controls(false);
    }
    redraw_element(kElementInfoDocinfo, false);
    return true;
}

// A cut on every side is recorded as the crop it is, with the amounts cut.
void record_change(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    if (top <= 0 && left <= 0 && bottom <= 0 && right <= 0)
        record_crop_token(int16_t(-top), int16_t(-left), int16_t(-bottom), int16_t(-right));
    else
        record_canvas_size_token(top, left, bottom, right);
}

const canvas_size_params& sides_of(const void* p) {
    return *static_cast<const canvas_size_params*>(p);
}

bool canvas_size_ready(effect_run) {
    return current_canvas != nullptr &&
           target_takes_bounds(current_canvas, bounds_target(current_canvas), false);
}

bool canvas_size_dialog_run(void* p) {
    auto& s = *static_cast<canvas_size_params*>(p);
    s = {};
    return run_canvas_size_dialog(bounds_target(current_canvas), &s.top, &s.left, &s.bottom, &s.right);
}

bool canvas_size_apply(const void* p, effect_run) {
    const canvas_size_params& s = sides_of(p);
    return change_bounds_in_step(s.top, s.left, s.bottom, s.right);
}

void canvas_size_record(const void* p) {
    const canvas_size_params& s = sides_of(p);
    record_change(s.top, s.left, s.bottom, s.right);
}

constexpr effect_field side_field(const char* keyword, std::size_t offset, int16_t name) {
    return {.keyword = keyword,
            .kind = field_kind::short_value,
            .storage = field_storage::i16,
            .offset = offset,
            .script_low = -32767,
            .script_high = 32767,
            .format = "%d",
            .name_item = name};
}

constexpr int16_t kSideNames = 255; // the parameter names of add_top .. add_right
constexpr effect_field kCanvasSizeFields[] = {
    side_field("add_top", offsetof(canvas_size_params, top), kSideNames),
    side_field("add_left", offsetof(canvas_size_params, left), kSideNames + 1),
    side_field("add_bottom", offsetof(canvas_size_params, bottom), kSideNames + 2),
    side_field("add_right", offsetof(canvas_size_params, right), kSideNames + 3),
};

constexpr int16_t kCanvasSizeDialogId = 163;
constexpr int16_t kCanvasSizeCatalogueEntry = 276, kCanvasSizeNamedCommand = 45;

} // namespace

// Canvas Size is not a last effect: Last Effect repeats the picture's effects, not its size.
const effect_declaration canvas_size_effect{
    .guid = kGuidCanvasSize,
    .catalogue_position = kCanvasSizeCatalogueEntry,
    .named_command = kCanvasSizeNamedCommand,
    .opcode = kCanvasSizeOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "canvas_size",
    .dialog = kCanvasSizeDialogId,
    .target = effect_target::document,
    .fields = kCanvasSizeFields,
    .params_size = sizeof(canvas_size_params),
    .form = effect_engine_form::apply,
    .apply = canvas_size_apply,
    .hooks = {.run = canvas_size_dialog_run},
    .ready = canvas_size_ready,
    .record = canvas_size_record,
    .hold_range = true,
};

void run_layer_canvas_size() {
    if (current_canvas == nullptr || !canvas_has_current_layer(current_canvas)) return;
    change_canvas_bounds(0, 0, 0, 0, 0);
}

void change_canvas_bounds(uint8_t given, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    if (!given) {
        (void)run_effect(canvas_size_effect, effect_run::menu, nullptr);
        return;
    }
    if (change_bounds_in_step(top, left, bottom, right)) record_change(top, left, bottom, right);
}
