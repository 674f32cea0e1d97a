/*
 * Registers a placeholder handler for a vocabulary row, first asking the registry whether the
 * number is taken. This works only if the real handlers have registered before it.
 */
#include "Scripts/least_script_command.h"

bool least_script_command(const least_script_row& row, int16_t mode, script_command_handler self) {
    if (mode == script_mode_describe) return true;
    if (mode != script_mode_register) return false;
    if (row.kind == least_row_opcode) {
        const script_opcode_entry* entry = script_opcode_entry_of(row.number);
        // The owner's real handler, registered earlier, keeps the row.
        if (entry && entry->handler) return true;
    } else {
        const script_value_entry* entry = script_value_entry_of(row.number);
        if (entry && entry->handler) return true;
    }
    // Names are registered only once the number is known to be free, so a row that gives way adds
    // no spelling either. With two names, alias_name 1 flags the second and -1 flags neither.
    for (int i = 0; i < 2; ++i) {
        if (!row.names[i]) continue;
        if (row.names[1])
            register_script_name_unique(row.names[i], self, row.alias_name == i);
        else
            register_script_name(row.names[i], self);
    }
    if (row.kind == least_row_opcode) {
        register_script_opcode(row.number, self, row.flags);
        if (row.extra) set_script_opcode_flags(row.number, row.extra);
    } else {
        register_script_value(row.number, self, row.kind == least_row_long_slot);
    }
    return true;
}
