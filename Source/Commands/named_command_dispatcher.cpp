#include "CommandRegistry/named_command_dispatcher.h"

#include <array>
#include <cstring>
#include <string>

#include "Base/app_globals.h"
#include "Base/menu_state.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/named_command_shapes.h"
#include "Controls/command_names.h"
#include "Controls/element_roles.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Command 173 stands for every item of the menu that palette definitions call menu 149.
constexpr int16_t kPaletteMenuCommand = 173;
constexpr uint16_t kKeyDownEvent = 3;

// One entry per id of 59 to 755: its case, or null for the default path. Built from the blocks' tables
// on first use, so the blocks may live in files of their own.
using command_switch = std::array<named_command_case, kCommandSwitchSize>;

command_switch build_switch() {
    command_switch cases{};
    for (auto block : {named_cases_59_342(), named_cases_343_430(), named_cases_431_550(), named_cases_551_755(),
                       named_cases_brush_sliders()})
        for (const named_case_row& row : block)
            if (row.command_id >= kFirstCaseCommand && row.command_id <= kLastCaseCommand)
                cases[row.command_id - kFirstCaseCommand] = row.run;
    return cases;
}

const command_switch& the_switch() {
    static const command_switch cases = build_switch();
    return cases;
}

} // namespace

named_command_case named_command_case_of(int16_t command_id) {
    if (command_id < kFirstCaseCommand || command_id > kLastCaseCommand) return nullptr;
    return the_switch()[command_id - kFirstCaseCommand];
}

int count_named_command_cases() {
    int n = 0;
    for (named_command_case c : the_switch())
        if (c) ++n;
    return n;
}

void dispatch_named_command(ConstStringPtr name, palette_obj* control, uint32_t menu_value,
                            int16_t modifiers) {
    if (!name) return;
    // The name buffers hold 63 characters; a longer name is no name of ours, and cutting it could turn
    // it into another command's.
    if (name[0] > kMaxCommandNameLength) return;
    set_current_resource_file(g_app.main_resource_file);

    unsigned char buffer[kMaxCommandNameLength + 1];
    std::memcpy(buffer, name, static_cast<size_t>(name[0]) + 1);
    const char* text = pstring_to_cstring(buffer);

    const int16_t menu_id = static_cast<int16_t>(menu_value >> 16);
    const int16_t item = static_cast<int16_t>(menu_value & 0xFFFF);
    const int16_t command_id =
        menu_id == g_app.palette_menu_149_id ? kPaletteMenuCommand : find_command_id(text);

    event_record event{};
    event.kind = kKeyDownEvent;
    event.modifiers = static_cast<uint16_t>(modifiers);
    menu_item_record record;
    record.active = 1;
    record.menu_id = menu_id;
    record.item = item;
    record.value = reinterpret_cast<uintptr_t>(&event);

    if (command_id == kNoCommand) {
        run_command_by_guid(std::string(text), &record);
        return;
    }
    named_command_case run = named_command_case_of(command_id);
    if (run) {
        run(named_command_call{command_id, control, menu_id, item, modifiers, &record});
    } else {
        run_command_by_id(command_id, &record);
    }
    update_last_effect_items();
}

bool control_value32(const palette_obj* control, int32_t* value) {
    if (!control || !control->HasValue32()) return false;
    *value = control->GetValue32();
    return true;
}

bool control_index(const palette_obj* control, int16_t* index) {
    if (!control || !control->HasIndex()) return false;
    *index = control->GetIndex();
    return true;
}

bool control_state(const palette_obj* control, int16_t* state) {
    if (!control || !control->HasState()) return false;
    *state = control->GetState();
    return true;
}

bool control_text(const palette_obj* control, StringPtr text) {
    if (!control || !control->HasText()) return false;
    control->GetText(text);
    return true;
}

namespace {

// A palette slider runs its setting command as a palette control does.
void run_slider_setting_command(ConstStringPtr command, palette_obj* control) {
    dispatch_named_command(command, control, 0, 0);
}

const element_procs kCommandsProcs{.slider_command = run_slider_setting_command};

} // namespace

void register_named_command_procs() {
    register_element_procs(kCommandsProcs);
}
