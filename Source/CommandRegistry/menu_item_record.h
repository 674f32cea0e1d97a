#pragma once
// The record every GUID command handler and state procedure receives: which menu item the command came
// from, and a value. For a run the value points to the event_record (kind 3, key down) whose modifier
// word carries the keys held; for a state procedure it is the shortcut manager's 32-bit reference to the
// command's item, whose first field is the command's GUID text.
#include <cstdint>

struct menu_item_record {
    uint8_t active = 0;
    int16_t menu_id = 0;
    int16_t item = 0;
    uintptr_t value = 0;
};

using command_handler = void (*)(menu_item_record* record);
using state_procedure = void (*)(menu_item_record* record);
