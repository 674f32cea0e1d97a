/*
 * Inverts or clears a channel of the current document, whether that is the selection, a layer's
 * transparency or a mask, and records the change for undo and for scripts. Both operations choose
 * the area and the plane from the entry's kind, open the undo step before touching any pixel,
 * change the values, then commit the step and repaint. A stop by the user is passed along through
 * the shared abort latch and answered by undoing the open step, so no commit and no script token
 * follow. The script handlers lead into the same two functions as direct calls.
 */
#include "EditOps/channel_clear_invert.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_pixels.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"

namespace {

// Each of these two numbers serves as the script command's number, as the tag of the undo step and
// as the token written by record_command, so the three change together.
constexpr int16_t kClearTheMask = 142;
constexpr int16_t kInvertTheMask = 143;
constexpr int16_t kInvertProgressTitle = 393;

channel_entry* current_entry(canvas* c) {
    return c != nullptr ? static_cast<channel_entry*>(c->current_channel) : nullptr;
}

// The open step's selection travels with it, so undo puts the layer's channel view back too.
void keep_selection_in_step() {
    if (undo_record* r = newest_undo_record()) r->selection_saved = 1;
}

// Every pixel of the layer's bounds becomes fully opaque (coverage byte 0), colours kept.
void clear_layer_transparency(picture* layer) {
    IPictureDatabase* db = slot_database(layer->image_plane);
    // An empty or negative width ends here, before the cast to size_t would turn a negative one
    // into a huge row.
    const int16_t width = int16_t(layer->bounds.right - layer->bounds.left);
    if (db == nullptr || width <= 0) return;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int16_t y = layer->bounds.top; y < layer->bounds.bottom; ++y) {
        // The plane is addressed from the layer's origin: bounds.left 12 with origin_h 10 starts
        // at column 2 of the plane.
        const auto v = int16_t(y - layer->origin_v), h = int16_t(layer->bounds.left - layer->origin_h);
        db->pb_get(v, h, width, row.data());
        for (uint32_t& p : row)
            p &= 0x00FFFFFFu;
        db->pb_put(v, h, width, row.data());
    }
}

// Reports success even when no document is open and nothing was inverted; execute_clear does the
// same.
bool execute_invert(const script_call&) {
    invert_current_channel(true);
    return true;
}

bool execute_clear(const script_call&) {
    if (canvas* c = current_canvas) clear_channel(current_entry(c));
    return true;
}

// Neither command carries data, so the layout is exactly 0 bytes and the opcode or the name alone
// is enough to compile and print it.
constexpr script_command kChannelCommands[] = {
    {.number = kClearTheMask,
     .flags = 0x2,
     .names = {"clear_the_mask"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_alone,
     .print = print_name_alone,
     .execute = execute_clear},
    {.number = kInvertTheMask,
     .flags = 0x2,
     .names = {"invert_the_mask"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_alone,
     .print = print_name_alone,
     .execute = execute_invert},
};

} // namespace

// The kind decides where the values live: a mask's are handled in the low byte of rows from its
// own plane, the others in the top byte of the target's image plane. Transparency and layer masks
// work in the current layer's coordinates, the rest in the canvas's.
void invert_channel(channel_entry* entry) {
    canvas* c = current_canvas;
    if (c == nullptr || entry == nullptr) return;
    const operation_area_flags flags = compute_operation_area(c, false);
    const bool rect_area = flags.is_rectangle;
    const bool is_mask = is_mask_channel_kind(entry->kind);
    picture* layer = c->current_layer;
    picture* target = c;
    Rect area = c->op_rect;
    IPictureDatabase* mask_db = is_mask && entry->mask != nullptr ? slot_database(entry->mask->plane) : nullptr;
    // A mask without a plane is turned away before an undo step exists, so nothing has to be
    // rolled back.
    if (is_mask && mask_db == nullptr) return;
    if (layer == nullptr || (entry->kind != channel_transparency && entry->kind != channel_layer_mask)) {
        begin_undo_with_rect(c, &area, true, kInvertTheMask);
    } else {
        target = layer;
        area = c->op_rect_layer;
        if (entry->kind == channel_layer_mask) {
            // A layer mask is inverted over its whole bounds, moved to start at 0,0: bounds from
            // 5,5 to 45,65 give an area 40 high and 60 wide.
            Rect b{};
            get_mask_bounds(entry->mask, &b);
            area = Rect{0, 0, int16_t(b.bottom - b.top), int16_t(b.right - b.left)};
        }
        const undo_record* before = newest_undo_record();
        begin_layer_undo(c, &area, false, kInvertTheMask);
        // Without a step of its own the change could not be undone, and the mark would land on an older step.
        if (newest_undo_record() == nullptr || newest_undo_record() == before) return;
        keep_selection_in_step();
    }
    const int16_t n = int16_t(area.right - area.left);
    IPictureDatabase* pixels = slot_database(target->image_plane);
    if (n > 0 && area.bottom > area.top && (is_mask || pixels != nullptr)) {
        // Row a is the one being inverted. Row b keeps the values from before and is filled only
        // when the area is not a plain rectangle, for mask_row_by_selection to combine with a.
        std::vector<uint32_t> a, b;
        try {
            a.resize(size_t(n));
            b.resize(size_t(n));
        } catch (const std::bad_alloc&) {
            report_error(message_out_of_memory);
            return;
        }
        // A stop left latched from earlier work would otherwise count as one made during this run
        // and undo it.
        set_user_abort_latched(false);
        scoped_progress progress(kInvertProgressTitle);
        const int32_t rows = area.bottom - area.top;
        for (int16_t y = area.top; y < area.bottom; ++y) {
            if (is_mask) {
                if (!rect_area && pixels != nullptr) pixels->pb_get(y, area.left, n, a.data());
                mask_db->pb_get_mask(y, area.left, n, a.data(), 0, false);
                if (!rect_area) b = a;
                // Flipping the low byte turns v into 255 - v, so 200 becomes 55; the upper three
                // bytes stay as they were read.
                for (uint32_t& p : a)
                    p ^= 0xFFu;
                if (!rect_area) mask_row_by_selection(c, y, area.left, n, a.data(), b.data(), false);
                mask_db->pb_put_mask(y, area.left, n, a.data(), 0, false);
            } else {
                pixels->pb_get(y, area.left, n, a.data());
                if (!rect_area) b = a;
                // Here the value is the top byte and the colour below it must survive: 0x40112233
                // becomes 0xBF112233.
                for (uint32_t& p : a)
                    p ^= 0xFF000000u;
                if (!rect_area) mask_row_by_selection(target, y, area.left, n, a.data(), b.data(), true);
                pixels->pb_put(y, area.left, n, a.data());
            }
            // Progress is counted in 65536ths: with 100 rows, the row at offset 50 gives 50 *
            // 65536 / 100 = 32768.
            const int32_t done = (int32_t(y - area.top) * 65536) / rows;
            if (set_progress(uint16_t(std::min<int32_t>(done, 0xFFFF)), true)) break;
        }
    }
    // The loop may have ended with some rows inverted and others not. Undoing the still open step
    // restores them, so this has to come before the commit.
    if (user_abort_latched()) {
        perform_undo(true);
        set_user_abort_latched(false);
        return;
    }
    commit_undo_record();
    if (target == c) {
        invalidate_canvas_rect(c, &area);
    } else {
        // The layer's selection bounds are set to its whole extent, even when a smaller area was
        // inverted.
        layer->selection_bounds = Rect{0, 0, layer->height, layer->width};
        layer->selection_from_friskets = 0;
        layer->selection_mask_present = 1;
        invalidate_layer_area(c, layer);
    }
    c->changed = 1;
    // Recorded this late because a stopped run has already returned and must leave no token
    // behind.
    record_command(kInvertTheMask);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

void invert_current_channel(bool) {
    if (canvas* c = current_canvas) invert_channel(current_entry(c));
}

void clear_channel(channel_entry* entry) {
    canvas* c = current_canvas;
    if (c == nullptr || entry == nullptr) return;
    const bool is_mask = is_mask_channel_kind(entry->kind);
    set_user_abort_latched(false);
    picture* layer = c->current_layer;
    Rect area{0, 0, c->height, c->width};
    if (entry->kind == channel_transparency) {
        if (layer == nullptr || layer->kind != picture_kind_pixel) return;
        area = Rect{0, 0, layer->height, layer->width};
        // The newest record is remembered so that a begin call which opens no step shows as an
        // unchanged pointer, before any pixel is overwritten.
        const undo_record* before = newest_undo_record();
        begin_layer_undo(c, &area, false, kClearTheMask);
        if (newest_undo_record() == nullptr || newest_undo_record() == before) return;
        keep_selection_in_step();
        clear_layer_transparency(layer);
    } else if (is_mask) {
        if (entry->kind == channel_layer_mask) {
            if (layer == nullptr) return;
            area = Rect{0, 0, layer->height, layer->width};
        }
        const undo_record* before = newest_undo_record();
        begin_undo_with_rect(c, &area, true, kClearTheMask);
        if (newest_undo_record() == nullptr || newest_undo_record() == before) return;
        keep_selection_in_step();
        clear_channel_rect(entry, area);
    } else {
        begin_undo_with_selection(c, nullptr, kClearTheMask);
        // A stop raised while the step was being made ends the command here, with the selection
        // still in place.
        if (user_abort_latched()) {
            set_user_abort_latched(false);
            return;
        }
        // The selection may be dropped only now that the step has been opened to bring it back.
        drop_selection_mask();
        rebuild_selection_outline(&c->selection_bounds);
        c->selection_mask_present = 0;
        c->selection_active = 0;
    }
    if (user_abort_latched()) {
        perform_undo(true);
        set_user_abort_latched(false);
        return;
    }
    if (is_mask) {
        invalidate_canvas_rect(c, &area);
    } else if (entry->kind == channel_composite) {
        reset_selection_drawing_mode_if_none(false);
        clear_selection(c);
        const Rect whole{0, 0, c->height, c->width};
        invalidate_canvas_rect(c, &whole);
    } else {
        update_layer_controls(false);
        invalidate_layer_area(c, layer);
    }
    commit_undo_record();
    c->changed = 1;
    mark_thumbnails_dirty(c, true);
    record_command(kClearTheMask);
    set_selection_drawing_mode(0);
    update_last_effect_items();
}

std::span<const script_command_handler> channel_clear_invert_script_handlers() {
    return script_command_handlers<kChannelCommands>::list();
}
