#include "EditOps/canvas_bounds.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "EditOps/canvas_size_dialog.h"
#include "EditOps/picture_shift.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int16_t kCanvasSizeCommand = kCanvasSizeOpcode;
constexpr int16_t kCropCommand = kCropOpcode;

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
        for (picture_database* slot : {&g->image_plane, &g->extra_plane, &g->wet_paint_plane, &g->fifth_plane})
            release_database_ref(*slot);
        free_ptr(reinterpret_cast<Ptr>(g));
    }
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

bool canvas_bounds_fit(int32_t height, int32_t width, int32_t top, int32_t left, int32_t bottom, int32_t right,
                       int16_t* new_height, int16_t* new_width) {
    const int32_t h = height + top + bottom, w = width + left + right;
    if (h < 1 || h > 32767 || w < 1 || w > 32767) return false;
    *new_height = int16_t(h);
    *new_width = int16_t(w);
    return true;
}

bool apply_canvas_bounds(canvas* c, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    undo_record* r = newest_undo_record();
    int16_t h = 0, w = 0;
    if (c == nullptr || r == nullptr || !canvas_bounds_fit(c->height, c->width, top, left, bottom, right, &h, &w))
        return false;
    IPictureDatabase* image = slot_database(c->image_plane);
    if (image == nullptr) return false;
    list_node* before = r->geometry.prev;
    bounds_change_record* g = append_bounds_change_record(r);
    if (g == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    g->whole_canvas = 1;
    g->target = c;
    g->shift_h = left;
    g->shift_v = top;
    g->height = c->height;
    g->width = c->width;
    g->saved_bounds = c->bounds;
    g->saved_origin[0] = c->origin_h;
    g->saved_origin[1] = c->origin_v;
    set_cursor_by_id(cursor_watch, false);

    // Every new database is made before anything changes, so that a shortage leaves the canvas whole.
    struct plane_pair {
        picture_database* live;
        picture_database* made;
    } planes[] = {{&c->image_plane, &g->image_plane},
                  {&c->extra_plane, &g->extra_plane},
                  {&c->aux_plane, &g->wet_paint_plane},
                  {&c->spare_plane, &g->fifth_plane}};
    struct mask_pair {
        mask_channel* mask;
        bounds_change_record* record;
    };
    std::vector<mask_pair> masks;
    r->busy = 1;
    bool made = wrap_plane_slot(g->image_plane,
                                RIP_instance().CreatePictureDatabase(w, h, c->paper_color | 0xff000000u,
                                                                     image->GetType(), 0, 0),
                                c, c->image_plane.owns);
    for (size_t i = 1; made && i < std::size(planes); ++i)
        if (slot_database(*planes[i].live) != nullptr)
            made = make_plane_slot_like(*planes[i].made, *planes[i].live, c, w, h);
    for (list_node* n = c->masks.next; made && n != nullptr && n != &c->masks; n = n->next) {
        auto* mask = reinterpret_cast<mask_channel*>(n);
        IPictureDatabase* old_mask = slot_database(mask->plane);
        if (old_mask == nullptr) continue;
        bounds_change_record* m = append_bounds_change_record(r);
        made = m != nullptr;
        if (!made) break;
        m->target = c;
        m->mask = mask;
        m->shift_h = left;
        m->shift_v = top;
        m->height = h;
        m->width = w;
        m->saved_bounds = c->bounds;
        // A mask record gives its mask's place back on undo: the new size keeps it where it was.
        m->saved_origin[0] = mask->origin_h;
        m->saved_origin[1] = mask->origin_v;
        m->saved_mask_rect = mask->bounds;
        made = wrap_plane_slot(m->image_plane,
                               RIP_instance().CreatePictureDatabase(w, h, old_mask->GetConstValue(), tdt_pixels, 0, 0),
                               c, mask->plane.owns);
        masks.push_back({mask, m});
    }
    r->busy = 0;
    std::vector<uint32_t> row;
    if (made) {
        try {
            row.resize(size_t(std::max(c->width, w)));
        } catch (const std::bad_alloc&) {
            made = false;
        }
    }
    if (!made) {
        drop_records(r, before);
        report_error(message_out_of_memory);
        return false;
    }

    for (auto& p : planes) {
        if (slot_database(*p.made) == nullptr) continue;
        copy_overlap(slot_database(*p.live), slot_database(*p.made), c->height, c->width, top, left, bottom, right,
                     false, row);
        std::swap(*p.live, *p.made);
    }
    for (auto& m : masks) {
        copy_overlap(slot_database(m.mask->plane), slot_database(m.record->image_plane), c->height, c->width, top,
                     left, bottom, right, true, row);
        std::swap(m.mask->plane, m.record->image_plane);
        // The new plane covers the new canvas; the record keeps the old bounds for undo.
        m.mask->bounds = Rect{0, 0, h, w};
    }
    c->height = h;
    c->width = w;
    c->bounds = Rect{0, 0, h, w};
    shift_picture_contents(c, left, top, true);
    c->thumbnails_dirty = 1;
    return true;
}

namespace {

// The canvas changed by the four additions in one step of its own; no token.
bool change_bounds_in_step(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    canvas* c = current_canvas;
    if (c == nullptr || c->frame_stack != nullptr) return false;
    int16_t h = 0, w = 0;
    if (!canvas_bounds_fit(c->height, c->width, top, left, bottom, right, &h, &w)) return false;
    const bool cut = top <= 0 && left <= 0 && bottom <= 0 && right <= 0;
    if (!begin_undo_record(c, undo_kind_canvas_size, cut ? kCropCommand : kCanvasSizeCommand, false)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    undo_record* r = newest_undo_record();
    if (!apply_canvas_bounds(c, top, left, bottom, right)) {
        // The step holds nothing: it goes, so that Undo does not offer a change that did not happen.
        unlink_undo_record(r);
        free_undo_record(r);
        return false;
    }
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
    return current_canvas != nullptr && current_canvas->frame_stack == nullptr;
}

bool canvas_size_dialog_run(void* p) {
    auto& s = *static_cast<canvas_size_params*>(p);
    s = {};
    return run_canvas_size_dialog(current_canvas, &s.top, &s.left, &s.bottom, &s.right);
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

void change_canvas_bounds(uint8_t given, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    if (!given) {
        (void)run_effect(canvas_size_effect, effect_run::menu, nullptr);
        return;
    }
    if (change_bounds_in_step(top, left, bottom, right)) record_change(top, left, bottom, right);
}
