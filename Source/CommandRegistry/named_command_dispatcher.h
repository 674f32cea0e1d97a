#pragma once
// The one entry through which palette controls, the items of registered menus, custom palette buttons and
// drop-down sliders run a command they name by text. The name becomes a command id; ids 59 to 755 with a
// case of their own run it, every other id runs the GUID command that carries it, and a name that is no
// command name runs as a GUID text.
#include <cstdint>

#include "CommandRegistry/menu_item_record.h"
#include "Platform/DAR32_14/dar_types.h"

class palette_obj;

constexpr int16_t kFirstCaseCommand = 59;
constexpr int16_t kLastCaseCommand = 755;
constexpr int kCommandSwitchSize = kLastCaseCommand - kFirstCaseCommand + 1;
// Names longer than this run nothing.
constexpr int kMaxCommandNameLength = 63;

// What a case gets: the invoking control (may be null), the menu item the command came from, the
// modifiers, and the menu item record that GUID command handlers receive.
struct named_command_call {
    int16_t command_id;
    palette_obj* control;
    int16_t menu_id;
    int16_t item;
    int16_t modifiers;
    menu_item_record* record;
};

using named_command_case = void (*)(const named_command_call& call);

// name: length-prefixed; control: the palette object that invoked the command or null; menu value:
// menu id << 16 | item, 0 from a palette control; modifiers: the event's keys or the control's own value.
void dispatch_named_command(ConstStringPtr name, palette_obj* control, uint32_t menu_value,
                            int16_t modifiers);

// Registers with the element binders the runner of the palette sliders' setting commands (once at
// start-up; again changes nothing).
void register_named_command_procs();

// The case of a command id, null for the ids that take the default path.
named_command_case named_command_case_of(int16_t command_id);
// Number of ids from 59 to 755 that have a case.
int count_named_command_cases();

// Reading the invoking control as the case shapes do: false (nothing read) for a null control or one
// that does not hold that kind of value.
bool control_value32(const palette_obj* control, int32_t* value);
bool control_index(const palette_obj* control, int16_t* index);
bool control_state(const palette_obj* control, int16_t* state);
// text: a 256-byte buffer.
bool control_text(const palette_obj* control, StringPtr text);
