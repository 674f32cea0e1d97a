#include "Commands/last_effect.h"

#include <cstring>

#include "Commands/guid_commands.h"

namespace {
// Built before the program's entry, last effect first; destroyed at exit in the reverse order.
std::string g_last_effect = "B86FF1C4-9DCB-4353-BAE5-D74908566F64";        // Apply Surface Texture
std::string g_second_last_effect = "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68"; // Fill
} // namespace

void remember_last_effect(const char* guid) {
    if (!guid) return;
    if (g_last_effect.size() == std::strlen(guid) && g_last_effect == guid) return;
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
