#include "CommandRegistry/last_effect.h"

#include <cstring>

#include "Base/command_guids.h"
#include "CommandRegistry/command_state.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_item_links.h"
#include "CommandRegistry/menu_refresh.h"
#include "Controls/command_names.h"
#include "Platform/DAR32_14/dar_menu_list.h"

namespace {
// Built before the program's entry, last effect first; destroyed at exit in the reverse order. The two
// GUIDs are the one memory of the last effects: their menu items are found from them when asked.
std::string g_last_effect = kGuidSurfaceControlApplySurfaceTexture; // Apply Surface Texture
std::string g_second_last_effect = kGuidFill;                       // Fill

// Set while Last Effect or 2nd Last Effect runs a remembered command.
bool g_running_last = false;

constexpr unsigned char kLastEffectName[] = "\x0bLast Effect";
constexpr unsigned char kSecondLastEffectName[] = "\x0f"
                                                  "2nd Last Effect";

// The command name of a command id as a length-prefixed string; empty when the id has none.
void command_name_of(int32_t id, unsigned char out[64]) {
    out[0] = 0;
    for (const name_entry& e : command_name_table()) {
        if (e.id != id || e.name == nullptr) continue;
        const size_t n = std::min<size_t>(std::strlen(e.name), 63);
        out[0] = static_cast<unsigned char>(n);
        std::memcpy(out + 1, e.name, n);
        return;
    }
}

// The menu item of a command name: found through its main group's links (both 0 for none).
effect_menu_item item_of_name(ConstStringPtr name) {
    effect_menu_item found{};
    if (name == nullptr || name[0] == 0) return found;
    int16_t group = -1;
    link_menu_item_to_command(kReportMainGroup, nullptr, 0, nullptr, name, &group);
    if (group >= 0) find_item_of_command(group, name, &found.menu_id, &found.item);
    return found;
}

effect_menu_item item_of_guid(const std::string& guid) {
    const guid_command_entry* entry = guid_command_table().Find(guid);
    if (entry == nullptr || entry->command_id == kNoNamedCommand) return {};
    unsigned char name[64];
    command_name_of(entry->command_id, name);
    return item_of_name(name);
}

// Enables the named items as the effect's own item is; nothing while its menu is not in the list.
void follow_effect_item(const effect_menu_item& effect, ConstStringPtr name) {
    MenuHandle menu = get_menu_by_id(effect.menu_id);
    if (!menu) return;
    enable_items_of_command(name, is_menu_item_enabled(menu, 0) && is_menu_item_enabled(menu, effect.item));
}

struct running_last_guard {
    bool was = g_running_last;
    running_last_guard() { g_running_last = true; }
    ~running_last_guard() { g_running_last = was; }
};
} // namespace

void remember_last_effect(const char* guid) {
    if (!guid) return;
    if (g_last_effect.size() == std::strlen(guid) && g_last_effect == guid) return;
    g_second_last_effect = g_last_effect;
    g_last_effect = guid;
}

void run_last_effect(menu_item_record* argument) {
    running_last_guard running;
    run_command_by_guid(g_last_effect, argument);
}

void run_second_last_effect(menu_item_record* argument) {
    running_last_guard running;
    run_command_by_guid(g_second_last_effect, argument);
}

bool running_last_effect() {
    return g_running_last;
}

std::string last_effect_guid() {
    return g_last_effect;
}

std::string second_last_effect_guid() {
    return g_second_last_effect;
}

void track_last_effect(int16_t menu_id, int16_t item, ConstStringPtr name) {
    (void)menu_id;
    (void)item;
    const int32_t id = name != nullptr && name[0] != 0
                           ? find_command_id(std::string(reinterpret_cast<const char*>(name + 1), name[0]).c_str())
                           : kNoCommand;
    if (id == kNoCommand) return;
    const std::string guid = find_guid_of_command(id);
    if (guid.empty()) return;
    remember_last_effect(guid.c_str());
    set_command_enabled(command_group_last_effect, 1);
    set_command_enabled(command_group_second_last_effect, 1);
}

effect_menu_item last_effect_menu_item() {
    return item_of_guid(g_last_effect);
}

effect_menu_item second_last_effect_menu_item() {
    return item_of_guid(g_second_last_effect);
}

void refresh_last_effect_items() {
    follow_effect_item(last_effect_menu_item(), kLastEffectName);
    follow_effect_item(second_last_effect_menu_item(), kSecondLastEffectName);
}
