/*
 * Writes the script tokens for layer operations and passes layer list updates on to the layer
 * code. The plain recorders expect the operation to be done already, while the grouping,
 * ungrouping and drop-all routines carry it out first and then record it.
 */
#include "Palettes/layer_command_recorders.h"

#include "Base/current_document.h"
#include "CommandRegistry/command_state.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_drop_commands.h"
#include "Pictures/layer_grouping.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_stacking.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/layer_trim_command.h"
#include "Pictures/picture.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_token.h"

namespace {

constexpr uint16_t kGroupItemsCommand = 93;

} // namespace

void record_collapse_command() {
    record_command(uint16_t(kCollapseCommand));
}

void record_trim_command() {
    record_command(uint16_t(kTrimCommand));
}

void record_layer_forward_backward(bool forward) {
    // Both directions share one command; the extra value, 1 or 0, tells a replay which one was
    // meant.
    record_command_with_extra(uint16_t(kLayerOneStepCommand), forward ? 1 : 0);
}

void record_layer_front_back(bool front) {
    record_command_with_extra(uint16_t(kLayerFrontBackCommand), front ? 1 : 0);
}

void record_drop_command() {
    record_command(uint16_t(kDropCommand));
}

void group_layers_and_record() {
    if (group_selected_layers()) record_command_with_extra(kGroupItemsCommand, 1);
}

void ungroup_layers_and_record() {
    // The result is not consulted: the token is written either way. It is the grouping command
    // with 0 in place of 1.
    ungroup_selected_layers();
    record_command_with_extra(kGroupItemsCommand, 0);
}

void drop_all_and_record() {
    // A refused drop (a locked layer) leaves nothing to replay.
    if (current_canvas && drop_all_layers()) record_command(uint16_t(kDropAllCommand));
}

void refresh_layer_list(canvas* c) {
    // Without a canvas only the counting is skipped; the controls are still refreshed.
    if (c) count_layer_rows(c);
    update_layer_controls(false);
}

void invalidate_current_layer_area(picture* layer) {
    if (current_canvas && layer) invalidate_layer_area(current_canvas, layer);
}

bool scroll_layer_list_to_current() {
    return center_layer_list_on_current();
}

void set_drop_with_mask(palette_obj*, uint8_t flag) {
    // Stored first, because both the recorded value and the menu state are taken from the
    // variable.
    drop_with_mask = flag;
    record_short_value(kDropWithMaskSlot, drop_with_mask);
    set_command_enabled(command_group_drop_with_mask, drop_with_mask);
}
