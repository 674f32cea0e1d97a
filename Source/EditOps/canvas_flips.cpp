#include "EditOps/canvas_flips.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "EditOps/picture_flips.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

// The whole plane of rows x columns mirrored in place.
bool mirror_plane(IPictureDatabase* db, int16_t rows, int16_t columns, uint32_t moving, bool horizontal) {
    return mirror_plane_rect(db, db, Rect{0, 0, rows, columns}, Point{0, 0}, moving, horizontal);
}

constexpr int16_t kFlipVerticalCommand = 45, kFlipHorizontalCommand = 46, kRotate180Command = 339;
constexpr int16_t kFlipCanvasHorizontalOpcode = 337, kFlipCanvasVerticalOpcode = 338;
constexpr uint32_t kColourBits = 0x00FFFFFFu, kWholeValue = 0xFFFFFFFFu;

// One pixel layer mirrored in place within its own size and moved to the mirrored place on the canvas;
// the open step keeps its planes, place and mask as they were.
bool flip_layer(canvas* c, picture* layer, bool horizontal, bool keep) {
    if (keep && !snapshot_layer_for_undo(c, layer)) {
        report_error(message_out_of_memory);
        return false;
    }
    for (picture_database* plane :
         {&layer->image_plane, &layer->extra_plane, &layer->aux_plane, &layer->wet_plane, &layer->spare_plane})
        if (!mirror_plane(slot_database(*plane), layer->height, layer->width, kWholeValue, horizontal))
            return false;
    const Rect b = layer->bounds;
    if (horizontal) {
        layer->origin_h = int16_t(c->width - layer->origin_h - layer->width);
        layer->bounds.left = int16_t(c->width - b.right);
        layer->bounds.right = int16_t(c->width - b.left);
    } else {
        layer->origin_v = int16_t(c->height - layer->origin_v - layer->height);
        layer->bounds.top = int16_t(c->height - b.bottom);
        layer->bounds.bottom = int16_t(c->height - b.top);
    }
    if (mask_channel* mask = layer->layer_mask) {
        if (keep && !snapshot_mask_for_undo(c, mask)) {
            report_error(message_out_of_memory);
            return false;
        }
        if (!mirror_layer_mask(mask, horizontal ? c->width : c->height, horizontal)) {
            report_error(message_out_of_memory);
            return false;
        }
    }
    return true;
}

// The canvas's planes and masks, then every layer; false at the first failure or stop. keep: the step
// takes the planes as they are now (the second half of a turn finds them kept by the first).
bool flip_document(canvas* c, bool horizontal, bool keep) {
    const int32_t failures = undo_failures;
    if (keep) snapshot_canvas_for_undo(c);
    if (undo_failures != failures) {
        report_error(message_out_of_memory);
        return false;
    }
    if (!mirror_plane(slot_database(c->image_plane), c->height, c->width, kColourBits, horizontal)) return false;
    for (picture_database* plane : {&c->extra_plane, &c->aux_plane, &c->spare_plane})
        if (!mirror_plane(slot_database(*plane), c->height, c->width, kWholeValue, horizontal)) return false;
    if (c->masks.next != nullptr)
        for (list_node* n = c->masks.next; n != &c->masks; n = n->next) {
            auto* mask = reinterpret_cast<mask_channel*>(n);
            if (!(horizontal ? flip_mask_horizontal(mask) : flip_mask_vertical(mask))) {
                report_error(message_out_of_memory);
                return false;
            }
        }
    for (picture* layer : layers_in(c, false))
        if (is_pixel_layer_kind(layer->kind) && !flip_layer(c, layer, horizontal, keep)) return false;
    for (picture* layer : layers_in(c, true))
        if (layer->kind == picture_kind_group) compute_group_bounds(layer);
    return true;
}

// opens: this call opens the step (every flip but the second half of a turn); closes: it commits it.
bool flip_canvas(bool horizontal, bool opens, bool closes, int16_t command, int16_t opcode, bool nested) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    if (opens && !commit_layers_first(c)) return false;
    set_user_abort_latched(false);
    if (opens && !begin_undo_record(c, undo_kind_canvas_flipped, command, false)) {
        report_error(message_out_of_memory);
        return false;
    }
    if (!flip_document(c, horizontal, opens)) {
        // Whatever was mirrored goes back with the step, and the step goes.
        perform_undo(true);
        set_user_abort_latched(false);
        return false;
    }
    if (closes) commit_undo_record();
    free_all_thumbnails();
    mark_thumbnails_dirty(c, true);
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &whole);
    c->changed = 1;
    update_last_effect_items();
    if (!nested) record_command(uint16_t(opcode));
    return true;
}

bool execute_flip_horizontal(const script_call&) {
    (void)flip_canvas_horizontal_op(0);
    return true;
}

bool execute_flip_vertical(const script_call&) {
    (void)flip_canvas_vertical_op(0);
    return true;
}

constexpr script_command kCanvasFlipCommands[] = {
    {.number = kFlipCanvasHorizontalOpcode,
     .flags = 0x2,
     .names = {"flip_canvas_horizontal"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_flip_horizontal},
    {.number = kFlipCanvasVerticalOpcode,
     .flags = 0x2,
     .names = {"flip_canvas_vertical"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_flip_vertical},
};

} // namespace

bool commit_layers_first(canvas* c) {
    bool asked = false;
    for (picture* layer : layers_in(c, false)) {
        if (!layer_needs_commit(layer)) continue;
        if (!(asked ? commit_layers(layer) : confirm_commit_layer(layer))) return false;
        asked = true;
    }
    return true;
}

// Nested, the horizontal half opens the turn's step and leaves it open; the vertical half closes it.
bool flip_canvas_horizontal_op(uint8_t nested) {
    return flip_canvas(true, true, !nested, nested ? kRotate180Command : kFlipHorizontalCommand,
                       kFlipCanvasHorizontalOpcode, nested != 0);
}

bool flip_canvas_vertical_op(uint8_t nested) {
    return flip_canvas(false, !nested, true, kFlipVerticalCommand, kFlipCanvasVerticalOpcode, nested != 0);
}

std::span<const script_command_handler> canvas_flip_script_handlers() {
    return script_command_handlers<kCanvasFlipCommands>::list();
}
