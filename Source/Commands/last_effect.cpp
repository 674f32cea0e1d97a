/*
 * Keeps two separate pairs: the GUIDs of the last two effects, which the run functions hand to
 * run_command_by_guid, and the menu items of the last two effects, whose enabled state
 * refresh_last_effect_items copies to the two repeat commands. remember_last_effect moves the
 * first pair and track_last_effect the second, and neither touches the other's. In both, repeating
 * the last effect moves nothing, so the second place holds a different effect.
 */
#include "Commands/last_effect.h"

#include <cstring>

#include "Base/command_guids.h"
#include "Commands/command_state.h"
#include "Commands/guid_commands.h"
#include "Commands/menu_item_links.h"
#include "Commands/menu_refresh.h"
#include "Platform/DAR32_14/dar_menu_list.h"

namespace {
// Built before the program's entry, last effect first; destroyed at exit in the reverse order.
std::string g_last_effect = kGuidSurfaceControlApplySurfaceTexture; // Apply Surface Texture
std::string g_second_last_effect = kGuidFill;                       // Fill

effect_menu_item g_last_item;
effect_menu_item g_second_last_item;

constexpr unsigned char kLastEffectName[] = "\x0bLast Effect";
// The literal is split because a hex escape takes every hex digit that follows: joined, \x0f and
// the 2 would be read as one number. The length byte is 15, the count of characters in the name.
constexpr unsigned char kSecondLastEffectName[] = "\x0f"
                                                  "2nd Last Effect";

// Enables the named items as the effect's own item is; nothing while its menu is not in the list.
void follow_effect_item(const effect_menu_item& effect, ConstStringPtr name) {
    MenuHandle menu = get_menu_by_id(effect.menu_id);
    if (!menu) return;
    enable_items_of_command(name, is_menu_item_enabled(menu, 0) && is_menu_item_enabled(menu, effect.item));
}
} // namespace

void remember_last_effect(const char* guid) {
    if (!guid) return;
    if (g_last_effect.size() == std::strlen(guid) && g_last_effect == guid) return;
    // The old last GUID must move before it is overwritten. With A last and B before it, running C
    // gives C and A; running A next gives A and C.
    g_second_last_effect = g_last_effect;
    g_last_effect = guid;
}

void run_last_effect(menu_item_record* argument) {
    run_command_by_guid(g_last_effect, argument);
}

void run_second_last_effect(menu_item_record* argument) {
    run_command_by_guid(g_second_last_effect, argument);
}

std::string last_effect_guid() {
    return g_last_effect;
}

std::string second_last_effect_guid() {
    return g_second_last_effect;
}

void track_last_effect(int16_t menu_id, int16_t item, ConstStringPtr name) {
    if (menu_id == 0 && item == 0) {
        int16_t group = -1;
        // This mode just reports the group of the name's rule and makes no link, so no entry or
        // control is needed. The group stays -1 for a name without a rule.
        link_menu_item_to_command(kReportMainGroup, nullptr, 0, nullptr, name, &group);
        if (group >= 0) find_item_of_command(group, name, &menu_id, &item);
    }
    if (menu_id == g_last_item.menu_id && item == g_last_item.item) return;
    g_second_last_item = g_last_item;
    g_last_item = {menu_id, item};
    set_command_enabled(command_group_last_effect, 1);
    set_command_enabled(command_group_second_last_effect, 1);
}

effect_menu_item last_effect_menu_item() {
    return g_last_item;
}

effect_menu_item second_last_effect_menu_item() {
    return g_second_last_item;
}

void refresh_last_effect_items() {
    follow_effect_item(g_last_item, kLastEffectName);
    follow_effect_item(g_second_last_item, kSecondLastEffectName);
}
