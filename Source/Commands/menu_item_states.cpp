/*
 * Gives menu items their enabled state, mark and text, one procedure per kind of command, each
 * working on the menu and item named in its record. Most start from the default state of
 * apply_menu_item_state and then apply the command's rule, whose parts are answered by
 * command_condition. Procedures with an extra condition run the rule first and then override its
 * result, so the order of the steps decides what the user sees. The procedures for the last two
 * effects borrow the remembered effect's own procedure and point it at their item.
 */
#include "Commands/menu_item_states.h"

#include <string>

#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Brushes/brush_commands.h"
#include "BrushLab/brush_tracker.h"
#include "Commands/command_conditions.h"
#include "Commands/command_rules.h"
#include "CommandRegistry/command_state.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "FileFormats/frame_stack_operations.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Text/text_layer.h"

namespace {

// The tests differ for an answer that is neither 0 nor 1: needs fails on 0 alone and barred on 1
// alone, so both let it pass, while is_one refuses it.
bool part_holds(rule_part_kind kind, int16_t answer) {
    switch (kind) {
    case rule_part_kind::needs:
        return answer != 0;
    case rule_part_kind::barred:
        return answer != 1;
    case rule_part_kind::is_one:
        return answer == 1;
    default:
        return true;
    }
}

// Check and text parts have no say in whether the item is enabled.
bool enables(rule_part_kind kind) {
    return kind == rule_part_kind::needs || kind == rule_part_kind::barred || kind == rule_part_kind::is_one;
}

// Cuts the caller's buffer in place: of a text of 80 characters the first 63 are shown.
void set_item_text(MenuHandle menu, int16_t item, unsigned char* text) {
    // The producer may write nothing: then the item keeps its text.
    if (text[0] > 63) text[0] = 63;
    if (text[0]) set_menu_item_text(menu, item, text);
}

// The rule's parts applied to the record's item: the enabled state (only a rule with enabling parts sets
// it), the mark, then the texts; last, a group whose items have nothing to show disables it. Every group
// is asked once, whatever the earlier answers.
void apply_rule(const command_rule& rule, const menu_item_record* record) {
    MenuHandle menu = get_menu_by_id(record->menu_id);
    int16_t answers[kMostRuleParts];
    int parts = 0;
    // A rule that fills every part has no end part, so the count is tested as well. answers[i]
    // belongs to part i in all the loops below.
    for (; parts < kMostRuleParts && rule.parts.part[parts].kind != rule_part_kind::end; ++parts)
        answers[parts] = command_condition(rule.parts.part[parts].group);
    bool enabling = false;
    bool enabled = true;
    for (int i = 0; i < parts; ++i) {
        if (!enables(rule.parts.part[i].kind)) continue;
        enabling = true;
        // One refusal is enough and no later part undoes it: a needs part answered 1 followed by a
        // barred part answered 1 gives true, then false, and the item is disabled.
        enabled = part_holds(rule.parts.part[i].kind, answers[i]) && enabled;
    }
    if (enabling) {
        if (enabled)
            enable_menu_item(menu, record->item);
        else
            disable_menu_item(menu, record->item);
    }
    // Without a verdict the mark stays as it was.
    for (int i = 0; i < parts; ++i)
        if (rule.parts.part[i].kind == rule_part_kind::check && answers[i] != kNoVerdict)
            check_menu_item(menu, record->item, answers[i] == 1 ? 1 : 0);
    // enabled starts out true, so a rule with kTextWhenEnabled but no enabling part still writes
    // its texts.
    if (!(rule.flags & kTextWhenEnabled) || enabled) {
        for (int i = 0; i < parts; ++i) {
            if (rule.parts.part[i].kind != rule_part_kind::text) continue;
            Str255 text{};
            command_group_text(rule.parts.part[i].group, text);
            set_item_text(menu, record->item, text);
        }
        // Written after the group texts, so it replaces them when both produce something.
        if (rule.own_text) {
            Str255 text{};
            rule.own_text(text);
            set_item_text(menu, record->item, text);
        }
    }
    // Looks at parts of every kind, text and check parts too, and must follow the enabling above,
    // which would otherwise switch the item on again.
    for (int i = 0; i < parts; ++i)
        if (answers[i] != kNoVerdict && group_disables_items(rule.parts.part[i].group))
            disable_menu_item(menu, record->item);
}

// Steps shared by every procedure: the default state, then whether the rule goes on (an inactive record
// stops, and so does the modal state unless the rule applies then too).
bool common_frame(menu_item_record* record, bool also_while_modal) {
    // Comes before the tests, so that in the modal state the item is already disabled when the
    // procedure stops.
    apply_menu_item_state(record);
    if (!record || !record->active) return false;
    return also_while_modal || !g_app.menus_modal;
}

void run_remembered_effect_state(menu_item_record* record, const std::string& remembered) {
    apply_menu_item_state(record);
    if (!record || !record->active) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const command_text_entry* text_entry = find_command_entry_by_guid(remembered);
    if (!text_entry) return;
    // A GUID the shortcut manager does not know has no record to hand on: the item keeps the default
    // state and its own text.
    const uint32_t reference = command_item_reference(find_command_by_guid(remembered));
    if (reference == 0) return;
    // Same menu and item, but the effect's reference: guid_of_record then yields the effect's
    // GUID, and its rule is applied to this item.
    menu_item_record effect{record->active, record->menu_id, record->item, reference};
    update_command_by_guid(&effect);
    Str255 text{};
    get_indexed_pstring(text, static_cast<int16_t>(text_entry->string_list_id),
                        static_cast<int16_t>(text_entry->string_index));
    // Follows the effect's procedure so that the display text replaces any text that procedure
    // wrote.
    set_item_text(menu, record->item, text);
    // The effect's procedure may have put the effect's shortcut on the item; record still refers
    // to this command, so its own shortcut comes back.
    show_menu_item_shortcut(menu, record->item, guid_of_record(record));
}

} // namespace

void condition_rule_state(menu_item_record* record) {
    const command_rule* rule = command_rule_of_guid(guid_of_record(record));
    // common_frame stands first in the condition because it applies the default state, which a
    // command without a rule must get too.
    if (!common_frame(record, rule && (rule->flags & kAlsoWhileModal)) || !rule) return;
    apply_rule(*rule, record);
}

void tracker_mode_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    const std::string guid = guid_of_record(record);
    static constexpr struct {
        const char* guid;
        int16_t mode;
    } kModes[] = {
        {kGuidBrushTrackerList, 1},       // Tracker List Mode
        {kGuidBrushTrackerThumbnails, 2}, // Tracker Thumb Mode
        {kGuidBrushTrackerStrokeMode, 3}, // Tracker Stroke Mode
    };
    // Each item is compared with its own mode: in mode 2 the thumbnails item is marked and the
    // other two lose their mark. A GUID outside the table leaves the mark alone.
    for (const auto& m : kModes)
        if (guid == m.guid)
            check_menu_item(get_menu_by_id(record->menu_id), record->item,
                            tracker_display_mode() == m.mode ? 1 : 0);
}

void function_keys_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (current_canvas && current_canvas->is_brush_lab)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void float_selection_state(menu_item_record* record) {
    condition_rule_state(record);
    // condition_rule_state does not report whether it stopped early, so its tests are made again
    // here. What follows can only disable, so a refusal by the rule stands.
    if (!record || !record->active || g_app.menus_modal) return;
    const picture* layer = current_canvas ? current_canvas->current_layer : nullptr;
    if (layer && (layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink))
        disable_menu_item(get_menu_by_id(record->menu_id), record->item);
}

void clear_state(menu_item_record* record) {
    condition_rule_state(record);
    if (!record || !record->active || g_app.menus_modal) return;
    const canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    // Can only enable, so it lifts a refusal by the rule and never adds one. The kind is tested
    // before as_text, which is reached for text layers alone.
    if (layer && layer->kind == picture_kind_text && layer->selected && current_tool_kind == tool_kind_text &&
        text_has_selection(as_text(layer)->block))
        enable_menu_item(get_menu_by_id(record->menu_id), record->item);
}

void select_parent_group_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    const picture* parent = layer ? find_layer_parent(c, layer) : nullptr;
    // A layer at the top level has the canvas itself as its parent, which does not count as a
    // group.
    if (parent && parent != c)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void iterative_save_state(menu_item_record* record) {
    // Inactive records and the modal state pass this branch by and are dealt with by common_frame
    // below.
    if (record && record->active && !g_app.menus_modal && is_frame_stack_current()) {
        disable_menu_item(get_menu_by_id(record->menu_id), record->item);
        return;
    }
    // Otherwise as Save File.
    const command_rule* save = command_rule_of_guid(kGuidFileSave);
    if (!common_frame(record, false) || !save) return;
    // Only the rule is Save File's; the shortcut set by common_frame came from the record and is
    // this command's own.
    apply_rule(*save, record);
}

// Does not start from the default state, so in the modal state the item keeps whatever state it
// had.
void document_submenu_state(menu_item_record* record) {
    if (!record || !record->active || g_app.menus_modal) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (current_tool_kind == tool_kind_rubber_stamp)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void delete_variant_state(menu_item_record* record) {
    condition_rule_state(record);
    // Unlike the procedures above this makes no test for the modal state, as the rule applies then
    // too. The file is looked for last, for active records alone.
    if (record && record->active && variant_file_missing())
        disable_menu_item(get_menu_by_id(record->menu_id), record->item);
}

void last_effect_state(menu_item_record* record) {
    run_remembered_effect_state(record, last_effect_guid());
}

void second_last_effect_state(menu_item_record* record) {
    run_remembered_effect_state(record, second_last_effect_guid());
}
