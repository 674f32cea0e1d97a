#include "SelectionOps/underpainting_services.h"

#include "Controls/alerts.h"
#include <new>

#include "Effects/smart_blur.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "PixelPasses/row_passes.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"

struct underpainting_backup {
    picture_database pixels{};
};

namespace {

constexpr uint32_t kBackupFill = 0xff000000u;

bool rect_is_empty(const Rect& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

// The pass releases the references it is handed: each copy hands it references of its own.
bool copy_rect(const picture_database& from, const picture_database& to, const Rect& rect) {
    return copy_database_rect(acquire_database_ref(from), acquire_database_ref(to), &rect, nullptr, 0);
}

bool find_target(canvas* c, underpainting_area* area) {
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, true);
    // A mask channel is no picture to restyle.
    if (flags.mask_channel_target) return false;
    area->on_layer = flags.layer_is_target && c->current_layer != nullptr;
    area->target = area->on_layer ? c->current_layer : c;
    area->work_rect = area->on_layer ? c->op_rect_layer : c->op_rect;
    area->canvas_rect = c->op_rect;
    area->area_valid = !rect_is_empty(area->work_rect);
    area->selection_active = c->selection_active != 0;
    area->width = area->target->width;
    area->height = area->target->height;
    return slot_database(area->target->image_plane) != nullptr;
}

picture* current_target(canvas* c, bool on_layer) {
    return on_layer ? c->current_layer : c;
}

underpainting_backup* save_pixels(picture* target, const Rect& rect) {
    auto* backup = new (std::nothrow) underpainting_backup;
    if (backup == nullptr) return nullptr;
    if (!make_plane_slot(backup->pixels, target, target->height, target->width, kBackupFill, 0, 0.0, 0.0) ||
        !copy_rect(target->image_plane, backup->pixels, rect)) {
        dispose_database_ref(backup->pixels);
        delete backup;
        return nullptr;
    }
    return backup;
}

void restore_pixels(underpainting_backup* backup, picture* target, const Rect& rect) {
    (void)copy_rect(backup->pixels, target->image_plane, rect);
}

void drop_backup(underpainting_backup* backup) {
    dispose_database_ref(backup->pixels);
    delete backup;
}

void invalidate(canvas* c, const Rect& rect) {
    invalidate_canvas_rect(c, &rect);
}

void refresh(canvas* c, bool on_layer, const Rect& canvas_rect) {
    invalidate_canvas_rect(c, &canvas_rect);
    if (on_layer && c->current_layer != nullptr) (void)update_layer_bounds(c->current_layer, 0);
    mark_thumbnails_dirty(c, true);
}

bool record_step(canvas* c, picture* target, bool on_layer, underpainting_backup* backup, const Rect& rect) {
    picture_database result{};
    if (!make_plane_slot(result, target, target->height, target->width, kBackupFill, 0, 0.0, 0.0)) {
        report_error(11);
        return false;
    }
    // The step's snapshot is to hold the unprocessed pixels: they go back before it opens, the result after.
    bool kept = copy_rect(target->image_plane, result, rect) &&
                copy_rect(backup->pixels, target->image_plane, rect);
    if (kept) {
        if (on_layer)
            begin_layer_undo_for_rect(c, target, &rect, kUnderpaintingUndoCommand);
        else
            begin_undo_rect(c, &rect, kUnderpaintingUndoCommand);
        kept = copy_rect(result, target->image_plane, rect);
        commit_undo_record();
    }
    dispose_database_ref(result);
    if (!kept) report_error(11);
    return kept;
}

void smart_blur(picture* target, const Rect& rect, bool masked, float amount) {
    if (smart_blur_picture(target, rect, masked, false, true, amount) == smart_blur_result::memory)
        report_error(11);
}

} // namespace

underpainting_services underpainting_picture_services() {
    underpainting_services s;
    s.find_target = find_target;
    s.current_target = current_target;
    s.save_pixels = save_pixels;
    s.restore_pixels = restore_pixels;
    s.drop_backup = drop_backup;
    s.invalidate = invalidate;
    s.refresh = refresh;
    s.record_step = record_step;
    s.smart_blur = smart_blur;
    return s;
}
