/*
 * Feathers the selection, a layer's transparency or a mask channel inside one undo step, reached
 * from the dialog or from a script command. The paths meet in run_feather, which takes its radius
 * from the shared mask_feather_radius, so the dialog or the script player must set that first.
 * Steps that change pixels follow one order: open the undo step, feather, roll back on failure or
 * stop, and only then commit, redraw and record the script token. The token carries the radius and
 * one bit that tells a mask feather from a selection feather, and the compile, print and execute
 * functions must agree on that bit.
 */
#include "EditOps/feather_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "EditOps/mask_feather.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/selection_services.h"
#include "Shapes/frisket_walks.h"

// Starts at 196608, which is 3 pixels. The dialog edits it in place, a played script overwrites
// it, and record_feather writes it out, so the recorded token shows the radius last used.
int32_t mask_feather_radius = 3 << 16;

namespace {

constexpr int16_t kFeatherDialog = 191;
constexpr int16_t kFeatherOkItem = 1, kFeatherCancelItem = 2, kFeatherRadiusItem = 3;
constexpr int16_t kShellTexts = 400, kFeatherMaskTitle = 66, kFeatherSelectionTitle = 67;
constexpr int16_t kRadiusTooLarge = 403;
// The dialog stops at 50 pixels while scripts may go to 127. A typed 60 passes the field's own
// limit of 127 and is then turned away with message 403.
constexpr double kMostDialogRadius = 50.0, kMostRadius = 127.0;
constexpr int16_t kFeatherRadiusName = 104;

// Marks the newest undo record, so it may run only once the new step is known to exist; before
// that it would mark an older step.
void keep_selection_in_step() {
    if (undo_record* r = newest_undo_record()) r->selection_saved = 1;
}

// A stop by the user rolls the step back; true when the feather went through.
bool rolled_back_on_stop() {
    // True means the step has been undone and the caller must leave with 0. The latch is cleared
    // after the undo, so the stop does not carry over into the next operation.
    if (!user_abort_latched()) return false;
    perform_undo(true);
    set_user_abort_latched(false);
    return true;
}

} // namespace

// Leaves *radius untouched unless OK is pressed with an accepted value; a dialog that cannot be
// opened counts as cancelled.
bool feather_dialog(int32_t* radius, bool selection) {
    WindowPtr dialog = open_centered_dialog(kFeatherDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    Str255 title{};
    get_indexed_pstring(title, kShellTexts, selection ? kFeatherSelectionTitle : kFeatherMaskTitle);
    if (title[0] != 0) set_window_title(dialog, title);
    char text[32];
    // The 16.16 radius is shown as pixels with two decimals, so 196608 appears as 3.00.
    std::snprintf(text, sizeof text, "%.2f", *radius / 65536.0);
    set_dialog_item_string(dialog, kFeatherRadiusItem, text);
    select_item_text(dialog, kFeatherRadiusItem, 0, 32000);
    show_modal_dialog(dialog);
    // The menu state and keyboard mode changed here are put back below the loop. Every exit from
    // the loop is a break, so a return inside it would leave both changed.
    set_modal_menu_state(true);
    int16_t keyboard = 0;
    reset_keyboard_mode(&keyboard);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kFeatherCancelItem) break;
        if (item == kFeatherRadiusItem) {
            int16_t again = 0;
            reset_keyboard_mode(&again);
            continue;
        }
        if (item != kFeatherOkItem) continue;
        double value = 0;
        // A value that is refused here, or by the tighter limit below, keeps the dialog open for
        // another try.
        if (!get_item_real_in_range(dialog_item_handle(dialog, kFeatherRadiusItem), &value, 0.0, kMostRadius, true))
            continue;
        if (value > kMostDialogRadius) {
            report_error(kRadiusTooLarge);
            continue;
        }
        *radius = real_to_fixed(value);
        accepted = true;
        break;
    }
    restore_keyboard_mode(keyboard);
    set_modal_menu_state(false);
    close_dialog(dialog);
    return accepted;
}

// With selection set, the selection is feathered first and the current channel may follow in the
// same step. Otherwise the channel alone is feathered, in a step of its own. The return value is 1
// only after a commit.
int16_t run_feather(channel_entry* current, bool from_script, bool selection) {
    canvas* c = current_canvas;
    if (c == nullptr || current == nullptr) return 0;
    // The dialog works directly on the kept radius, so a script run, which skips it, needs the
    // radius set beforehand.
    if (!from_script && !feather_dialog(&mask_feather_radius, selection)) return 0;
    bool selection_feathered = false;
    if (selection) {
        Rect area = c->selection_bounds;
        // A stop left over from earlier work would otherwise roll this feather back as soon as it
        // finished.
        set_user_abort_latched(false);
        // The newest record is remembered to tell whether a step was really opened. Without that
        // check a later perform_undo would take back the user's previous command instead.
        const undo_record* before = newest_undo_record();
        begin_undo_with_selection(c, &area, kFeatherOpcode);
        if (newest_undo_record() == nullptr || newest_undo_record() == before) return 0;
        free_canvas_friskets(c);
        if (!feather_mask(&area, mask_feather_radius, c, 0, false)) {
            perform_undo(true);
            return 0;
        }
        if (rolled_back_on_stop()) return 0;
        // Feathered edges have partial values, so the selection can no longer be treated as a
        // plain rectangle.
        c->selection_is_rect = 0;
        const Rect whole{0, 0, c->height, c->width};
        invalidate_canvas_rect(c, &whole);
        rebuild_selection_outline(&area);
        mark_thumbnails_dirty(c, true);
        selection_feathered = true;
    }
    picture* layer = c->current_layer;
    if (current->kind == channel_transparency && layer != nullptr) {
        // The layer's bounds are moved into its own coordinates by subtracting its origin: with
        // bounds from 50 to 90 and an origin of 40, the area runs from 10 to 50.
        Rect area{int16_t(layer->bounds.top - layer->origin_v), int16_t(layer->bounds.left - layer->origin_h),
                  int16_t(layer->bounds.bottom - layer->origin_v), int16_t(layer->bounds.right - layer->origin_h)};
        // After a selection feather a step is already open, so the layer's pixels are added to it;
        // otherwise a new step is opened. Either way a single undo takes everything back.
        if (!selection_feathered) {
            const undo_record* before = newest_undo_record();
            begin_layer_undo(c, &area, false, kFeatherOpcode);
            if (newest_undo_record() == nullptr || newest_undo_record() == before) return 0;
            keep_selection_in_step();
            save_selection_for_undo(c);
            // The feathered transparency is the layer's selection now; its paths, kept by the step, no
            // longer take part in it.
            clear_frisket_marks(layer);
        } else if (!save_undo_rect_of(c, layer, &area, false)) {
            // The step that holds the selection would not give the layer back.
            perform_undo(true);
            report_error(message_no_memory_for_undo);
            return 0;
        }
        if (!feather_mask(&area, mask_feather_radius, layer, 0, true)) {
            perform_undo(true);
            return 0;
        }
        if (rolled_back_on_stop()) return 0;
        commit_undo_record();
        invalidate_layer_area(c, layer);
        mark_thumbnails_dirty(c, true);
        layer->selection_mask_present = 1;
        // The area went to feather_mask by address, so what it holds after that call is what the
        // layer keeps as its selection bounds.
        layer->selection_bounds = area;
        c->changed = 1;
        record_feather(selection);
        update_last_effect_items();
        return 1;
    }
    // A mask channel is feathered over the whole canvas area, again joining the step of a
    // selection feather when there is one.
    if (is_mask_channel_kind(current->kind)) {
        Rect area{0, 0, c->height, c->width};
        if (!selection_feathered) {
            const undo_record* before = newest_undo_record();
            begin_undo_with_rect(c, &area, true, kFeatherOpcode);
            if (newest_undo_record() == nullptr || newest_undo_record() == before) return 0;
        } else {
            save_undo_rect(c, &area, true);
        }
        if (user_abort_latched()) {
            set_user_abort_latched(false);
            if (selection_feathered) perform_undo(true);
            return 0;
        }
        if (!feather_mask_channel(c, &area, mask_feather_radius)) {
            perform_undo(true);
            return 0;
        }
        if (rolled_back_on_stop()) return 0;
        commit_undo_record();
        mark_thumbnails_dirty(c, true);
        const Rect whole{0, 0, c->height, c->width};
        invalidate_canvas_rect(c, &whole);
        c->changed = 1;
        record_feather(selection);
        update_last_effect_items();
        return 1;
    }
    // The current channel is neither a layer's transparency nor a mask, so only a feathered
    // selection is left to commit.
    if (!selection_feathered) return 0;
    commit_undo_record();
    c->changed = 1;
    record_feather(true);
    update_last_effect_items();
    return 1;
}

void feather_current_channel(bool from_script, bool selection) {
    if (canvas* c = current_canvas)
        (void)run_feather(static_cast<channel_entry*>(c->current_channel), from_script, selection);
}

// The header's extra word is 0 for a selection and 1 for a mask, and the four radius bytes follow
// it. The token length of 12 counts header and radius together.
void record_feather(bool selection) {
    const script_token header{uint16_t(kFeatherOpcode), uint16_t(selection ? 0 : 1), kFeatherTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&mask_feather_radius, 4, script_data_long);
}

namespace {

// "feather_mask feather r" and "feather_selection feather r": the radius within 0..127 pixels.
bool compile_feather(const script_call& call) {
    char** cursor = call.cursor();
    double radius = 0;
    if (!parse_double_arg(cursor, "feather", &radius, 0.0, kMostRadius) || !expect_end_of_line(cursor)) return false;
    // A script line with "feather_mask feather 2.5" stores 163840 as the radius and 1 as the extra
    // word, the same layout that record_feather writes.
    const Fixed value = real_to_fixed(radius);
    const script_token header{uint16_t(kFeatherOpcode), uint16_t(call.alias ? 1 : 0), kFeatherTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &value, 4, script_data_long);
    return true;
}

// False when there is no session or the four bytes cannot be read, which makes printing, playing
// and describing fail alike.
bool read_radius(const script_call& call, int32_t* radius) {
    return call.session != nullptr && session_get_bytes(call.session, radius, 4, script_data_long) == session_read_ok;
}

bool print_feather(const script_call& call) {
    int32_t radius = 0;
    if (!read_radius(call, &radius)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "%s feather %7.3f\n",
                  (call.token->extra & 1) ? "feather_mask" : "feather_selection", radius / 65536.0);
    print_script_line(line);
    return true;
}

// A played radius takes compile's range.
bool execute_feather(const script_call& call) {
    int32_t radius = 0;
    if (!read_radius(call, &radius)) return false;
    // Compile has checked its own range, but a token may hold other bytes: a negative radius
    // becomes 0 and anything above 8323072 becomes 127 pixels. The result also becomes the
    // dialog's next starting value.
    mask_feather_radius = std::clamp<int32_t>(radius, 0, int32_t(kMostRadius) << 16);
    // Without an open document the radius is still kept and the command still succeeds. The
    // outcome of run_feather is dropped, so a stopped feather does not fail the script here.
    if (canvas* c = current_canvas)
        (void)run_feather(static_cast<channel_entry*>(c->current_channel), true, (call.token->extra & 1) == 0);
    return true;
}

bool describe_feather(const script_call& call) {
    // The position is asked for before the radius is read, so that it is the place of the radius
    // itself.
    describe_long_range_param(kFeatherRadiusName, session_get_position(call.session), 0, int32_t(kMostRadius) << 16,
                              0, 2);
    int32_t radius = 0;
    return read_radius(call, &radius);
}

// The order of the names matters: the alias has index 1, and compile_feather turns the alias into
// the extra bit that means a mask.
constexpr script_command kFeatherCommands[] = {
    {.number = kFeatherOpcode,
     .flags = 0x2,
     .names = {"feather_selection", "feather_mask"},
     .alias_name = 1,
     .unique_names = true,
     .layout = {token_exactly, kFeatherTokenLength - kScriptTokenHeaderSize},
     .compile = compile_feather,
     .print = print_feather,
     .execute = execute_feather,
     .describe = describe_feather},
};

} // namespace

std::span<const script_command_handler> feather_script_handlers() {
    return script_command_handlers<kFeatherCommands>::list();
}
