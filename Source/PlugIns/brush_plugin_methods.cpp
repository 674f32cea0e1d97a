/*
 * Creates the menu on the first call and returns the same pointer afterwards.
 */
#include "PlugIns/brush_plugin_methods.h"

#include "Platform/DAR32_14/dar_menu_list.h"

namespace {
constexpr int16_t kPluginMethodsMenu = 2158;
dar_menu* g_methods_menu = nullptr;
} // namespace

dar_menu* brush_plugin_methods_menu() {
    if (!g_methods_menu) {
        // The leading byte is the title's length, 14 characters.
        static const unsigned char kTitle[] = "\x0ePlug-in Method";
        g_methods_menu = create_menu(kPluginMethodsMenu, kTitle);
    }
    return g_methods_menu;
}
