/*
 * Runs the current channel tables over the pixels of the operation area, one row at a time: read,
 * keep a copy, look up, mix with the copy by the selection, write back. The target is settled
 * first (canvas, pixel layer or current mask), then the area is clamped to it, then the buffers
 * and the undo step are obtained, so a refused layer, buffer or step is met before a pixel
 * changes. The tables are shared global state which the caller must fill beforehand. The
 * user-abort latch carries a stop back to the caller, since the function returns nothing.
 */
#include "PixelPasses/channel_lut_pass.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Color/channel_luts.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kLutProgressTitle = 10;

// The mask plane's place of a target pixel: a layer's rows lie at its origin.
struct lut_mask_rows {
    IPictureDatabase* db = nullptr;
    int32_t dv = 0, dh = 0;
};

// Offsets that turn a target row or column into the mask's own. A layer with origin_v 40 and a
// mask with origin_v 10 give dv 30, so layer row 5 (canvas row 45) is mask row 35. A null entry or
// mask leaves db null, which the caller treats as nothing to do in mask mode.
lut_mask_rows lut_rows_of_mask(const channel_entry* entry, const picture* target, bool layer) {
    lut_mask_rows m;
    if (entry == nullptr || entry->mask == nullptr) return m;
    m.db = slot_database(entry->mask->plane);
    m.dv = (layer ? target->origin_v : 0) - entry->mask->origin_v;
    m.dh = (layer ? target->origin_h : 0) - entry->mask->origin_h;
    return m;
}

void finish_lut_pass(canvas* c, bool whole) {
    const Rect all{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, whole ? &all : &c->op_rect);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

} // namespace

void apply_channel_luts(int16_t command_id) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Cleared before the work, so that a latch found set afterwards belongs to this pass and not
    // to an earlier one.
    set_user_abort_latched(false);
    const bool with_step = command_id != 0;
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    const bool mask_mode = entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr;
    const bool transparency = entry != nullptr && entry->kind == channel_transparency;
    const operation_area_flags flags = compute_operation_area(c, false);
    // Mixing by the selection is needed just where the area is neither a plain rectangle nor the
    // whole target; otherwise the old row is not kept.
    const bool merge = !(flags.is_rectangle || flags.whole_target);
    picture* target = c;
    bool layer = false;
    Rect area = c->op_rect;
    if (c->current_layer != nullptr && flags.layer_is_target) {
        picture* current = c->current_layer;
        if (current->kind == picture_kind_group) return;
        if (current->kind != picture_kind_pixel || (current->tile_aligned && current->transform_mode > 0)) {
            if (!confirm_commit_layer(current)) return;
            // Read again, as the commit may have put another layer in place of this one or left
            // none.
            current = c->current_layer;
            if (current == nullptr || current->kind != picture_kind_pixel) return;
        }
        target = current;
        layer = true;
        area = c->op_rect_layer;
    }
    // Nothing is read or written past the target's own planes.
    area.top = std::max<int16_t>(area.top, 0);
    area.left = std::max<int16_t>(area.left, 0);
    area.bottom = std::min<int16_t>(area.bottom, target->height);
    area.right = std::min<int16_t>(area.right, target->width);
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    IPictureDatabase* db = slot_database(target->image_plane);
    const lut_mask_rows m = lut_rows_of_mask(mask_mode ? entry : nullptr, target, layer);
    // Clamping can turn the area inside out: columns 90 to 120 of a target 80 wide become 90 to
    // 80, a width of -10, and the pass ends here without an undo step.
    if (width < 1 || height < 1 || db == nullptr || (mask_mode && m.db == nullptr)) return;

    std::vector<uint32_t> row, old;
    try {
        row.resize(size_t(width));
        if (merge) old.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        finish_lut_pass(c, merge && mask_mode);
        return;
    }
    if (with_step) {
        const undo_record* before = newest_undo_record();
        if (layer) {
            if (mask_mode)
                begin_layer_undo(c, &area, true, command_id);
            else
                begin_layer_undo_rect(c, &area, command_id);
        } else {
            begin_undo_with_rect(c, &area, mask_mode, command_id);
        }
        // The begin calls give no result here, so a step counts as opened when the newest record
        // is a different one from before.
        if (newest_undo_record() == nullptr || newest_undo_record() == before) {
            report_error(message_no_memory_for_undo);
            finish_lut_pass(c, merge && mask_mode);
            return;
        }
    }
    bool stopped = false;
    {
        // The inner block closes the progress display before the step is committed or undone.
        std::optional<scoped_progress> progress;
        if (with_step) progress.emplace(kLutProgressTitle);
        for (int32_t y = 0; y < height; ++y) {
            const auto v = int16_t(area.top + y);
            if (mask_mode) {
                // The selection's mix reads the image row's top byte; the mask value takes the low byte.
                if (merge) db->pb_get(v, area.left, int16_t(width), row.data());
                m.db->pb_get_mask(int16_t(v + m.dv), int16_t(area.left + m.dh), int16_t(width), row.data(), 0,
                                  false);
            } else {
                db->pb_get(v, area.left, int16_t(width), row.data());
            }
            // The copy must be taken before the look-up, which works in place.
            if (merge) old = row;
            if (transparency && !mask_mode)
                apply_alpha_lut_row(row.data(), row.data(), width);
            else
                apply_channel_luts_row(row.data(), row.data(), width);
            if (merge && !mask_row_by_selection(target, v, area.left, int16_t(width), row.data(), old.data(),
                                                transparency && !mask_mode)) {
                report_error(message_out_of_memory);
                stopped = true;
                break;
            }
            if (mask_mode)
                m.db->pb_put_mask(int16_t(v + m.dv), int16_t(area.left + m.dh), int16_t(width), row.data(), 0,
                                  false);
            else
                db->pb_put(v, area.left, int16_t(width), row.data());
            if (with_step) {
                const int64_t done = int64_t(y) * 65536 / height;
                if (set_progress(uint16_t(std::min<int64_t>(done, 0xFFFF)), true)) {
                    set_user_abort_latched(true);
                    stopped = true;
                    break;
                }
            }
        }
    }
    if (with_step) {
        if (stopped) {
            // The rows already written go back with the step.
            (void)perform_undo(true);
            // Set again after the undo, and also for a stop that came from a failed selection mix,
            // as the latch is the caller's sign that the rows went back.
            set_user_abort_latched(true);
        } else {
            commit_undo_record();
        }
    }
    if (layer) invalidate_layer_area(c, target);
    finish_lut_pass(c, merge && mask_mode);
}
