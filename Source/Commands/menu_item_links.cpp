#include "CommandRegistry/menu_item_links.h"

#include <cstring>

#include "Commands/command_links.h"
#include "Commands/command_rules.h"
#include "Controls/command_names.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

const command_rule* rule_of_name(ConstStringPtr name) {
    // A name longer than a name buffer holds names no command: cutting it could name another one.
    if (!name || name[0] == 0 || name[0] > 63) return nullptr;
    char text[64];
    std::memcpy(text, name + 1, name[0]);
    text[name[0]] = 0;
    const command_rule* rule = command_rule_of_id(find_command_id(text));
    // A rule without a name is the GUID road's alone.
    return rule && rule->name ? rule : nullptr;
}

bool in_any_group(const command_link* link) {
    for (int16_t g = 0; g < kCommandGroupCount; ++g)
        for (int16_t s = 0; s < command_group_slot_count(g); ++s)
            if (command_group_link(g, s) == link) return true;
    return false;
}

} // namespace

void link_menu_item_to_command(int16_t mode, registered_menu* entry, int16_t item, palette_obj* control,
                               ConstStringPtr name, int16_t* main_group) {
    if (main_group) *main_group = -1;
    const command_rule* rule = rule_of_name(name);
    if (!rule) return;
    if (mode == kReportMainGroup) {
        if (main_group) *main_group = rule->main_group;
        return;
    }
    for (const rule_part& part : rule->parts.part) {
        if (part.kind == rule_part_kind::end) break;
        // No link reads a part that holds only on 1.
        if (part.kind == rule_part_kind::is_one) continue;
        if (mode == kLinkCommand) {
            const int16_t check_kind = part.kind == rule_part_kind::check ? 1 : 0;
            const int16_t enable_kind = part.kind == rule_part_kind::needs    ? 2
                                        : part.kind == rule_part_kind::barred ? 1
                                                                              : 0;
            // A link that memory cannot hold is dropped; the others are still made.
            add_command_link(part.group, new_command_link(entry, item, check_kind, enable_kind, control));
        } else if (mode == kUnlinkCommand) {
            // Unlinking happens as controls go: their links go with them.
            command_link* removed = remove_command_link(part.group, entry, item, control);
            if (removed && !in_any_group(removed)) free_ptr(reinterpret_cast<Ptr>(removed));
        }
    }
}
