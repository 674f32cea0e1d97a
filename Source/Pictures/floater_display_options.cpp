/*
 * Holds two display options for layers and connects each to its script command. Both the toggle
 * and the script line for the marquee end in set_show_selection_marquee, which stores the flag,
 * marks the selected layers for redraw, records the value and updates the controls. The drop
 * option is changed through set_drop_with_mask instead, and a script line for it also updates its
 * checkbox. The two handlers at the end pass their command descriptions to run_script_command.
 */
#include "Pictures/floater_display_options.h"

#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "CommandRegistry/command_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_list_walk.h"
#include "Scripts/script_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

uint8_t floater_show_marquee = 0;
uint8_t drop_with_mask = 0;

void display_floater_marquee_item_text(StringPtr out) {
    // The text follows the current state: string 18 while the marquee is shown, 17 while it is
    // not.
    get_indexed_pstring63(out, 400, floater_show_marquee ? 18 : 17);
}

namespace {

// Only the script command comes through here. Any value other than 0 turns the option on.
void apply_drop_with_mask(int16_t value) {
    set_drop_with_mask(nullptr, value != 0 ? 1 : 0);
    set_element_short_value(kElementFloaterDropWithMask, value, true);
}

} // namespace

void set_show_selection_marquee(bool flag) {
    // Stored as 0 or 1 before anything else, because the recording and the command state below
    // read the variable and not the flag.
    floater_show_marquee = flag ? 1 : 0;
    canvas* c = current_canvas;
    if (c != nullptr && c->current_layer != nullptr) {
        Rect area;
        int16_t count = 0;
        picture* first = nullptr;
        // The area is used only when the call reports success, as it has no value before that;
        // count and first are required by the call but not used.
        if (get_selected_layers_bounds(&area, &count, &first)) invalidate_canvas_rect(c, &area);
    }
    record_short_value(kShowMarqueeSlot, floater_show_marquee);
    set_element_state(kElementFloaterShowMarquee, flag, true);
    set_command_enabled(command_group_floater_marquee_shown, floater_show_marquee);
}

void toggle_show_selection_marquee() {
    // Compares with 0, so any nonzero state turns off.
    set_show_selection_marquee(floater_show_marquee == 0);
}

void toggle_drop_with_mask() {
    set_drop_with_mask(nullptr, drop_with_mask ? 0 : 1);
}

namespace {

constexpr script_command kShowMarquee{.number = kShowMarqueeSlot,
                                      .kind = script_key_short_slot,
                                      .names = {"show_selection_marquee"},
                                      .unique_names = true,
                                      .layout = {token_short_value},
                                      .compile = compile_checkbox_line,
                                      .print = print_checkbox_token,
                                      .execute = [](const script_call& call) {
                                          int16_t value = 0;
                                          // A value that cannot be read ends the command with
                                          // false before the option, the controls or the recording
                                          // are touched.
                                          if (!read_short_value(call, &value)) return false;
                                          set_show_selection_marquee(value != 0);
                                          return true;
                                      }};
constexpr script_command kDropWithMask{.number = kDropWithMaskSlot,
                                       .kind = script_key_short_slot,
                                       .names = {"drop_with_mask"},
                                       .unique_names = true,
                                       .layout = {token_short_value},
                                       .compile = compile_checkbox_line,
                                       .print = print_checkbox_token,
                                       .execute = [](const script_call& call) {
                                           int16_t value = 0;
                                           if (!read_short_value(call, &value)) return false;
                                           // Goes through the helper so that the checkbox shows
                                           // the value the script has set.
                                           apply_drop_with_mask(value);
                                           return true;
                                       }};

} // namespace

bool show_marquee_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    // The handler passes its own address along with the description, so each command must name its
    // own function here.
    return run_script_command(kShowMarquee, mode, session, token, context, alias, show_marquee_command);
}

bool drop_with_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kDropWithMask, mode, session, token, context, alias, drop_with_mask_command);
}
