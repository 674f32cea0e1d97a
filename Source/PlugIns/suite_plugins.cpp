#include "PlugIns/suite_plugins.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/PlugInHost/plugin_modules.h"

suite_plugin* current_suite_plugin = nullptr;
list_node layer_plugin_list = {nullptr, nullptr};
list_node brush_plugin_list = {nullptr, nullptr};
list_node suite_plugin_list = {nullptr, nullptr};
int16_t color_plugin_number = 0;

namespace {
uint32_t g_suite_changes = 0;
}

void report_suite_changes(uint32_t flags) {
    g_suite_changes |= flags;
}

uint32_t take_suite_changes() {
    return std::exchange(g_suite_changes, 0u);
}

namespace {

// Calls the entry point with a header-only block, for the host's own announcements.
void announce(suite_plugin* plugin, const char* selector) {
    plugin_entry_proc entry = plugin_module_entry(plugin->module.module);
    if (entry == nullptr) return;
    suite_message header{plugin->reference, plugin->globals, nullptr};
    entry(selector, &header);
    plugin->globals = header.globals;
}

} // namespace

suite_plugin* new_suite_plugin(const char* module_name, const char* name, const char* menu_text) {
    if (module_name == nullptr || std::strlen(module_name) >= sizeof(suite_plugin::module_name))
        return nullptr;
    auto* plugin = reinterpret_cast<suite_plugin*>(alloc_ptr_clear(sizeof(suite_plugin)));
    if (plugin == nullptr) return nullptr;
    plugin->reference = plugin;
    std::strcpy(plugin->module_name, module_name);
    set_pstring(plugin->name, name, sizeof plugin->name);
    set_pstring(plugin->menu_text, menu_text, sizeof plugin->menu_text);
    return plugin;
}

void add_layer_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return;
    if (layer_plugin_list.next == nullptr) list_init(&layer_plugin_list);
    list_insert_after(layer_plugin_list.prev, as_node(plugin));
}

void add_brush_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return;
    if (brush_plugin_list.next == nullptr) list_init(&brush_plugin_list);
    list_insert_after(brush_plugin_list.prev, as_node(plugin));
}

void add_suite_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return;
    if (suite_plugin_list.next == nullptr) list_init(&suite_plugin_list);
    list_insert_after(suite_plugin_list.prev, as_node(plugin));
}

suite_plugin* nth_suite_plugin(int16_t n) {
    if (n < 1 || !suite_plugin_list.next) return nullptr;
    int16_t i = 1;
    for (list_node* node = suite_plugin_list.next; node && node != &suite_plugin_list; node = node->next, ++i)
        if (i == n) return reinterpret_cast<suite_plugin*>(node);
    return nullptr;
}

void dispose_suite_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return;
    if (plugin->next != nullptr) list_remove(as_node(plugin));
    if (current_suite_plugin == plugin) current_suite_plugin = nullptr;
    free_plugin_module(plugin->module.module);
    free_ptr(reinterpret_cast<Ptr>(plugin));
}

int32_t load_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return kPluginCannotLoad;
    if (plugin->module.load_count == 0) {
        plugin->module.module = load_plugin_module(plugin->module_name);
        if (plugin->module.module == nullptr) return kPluginCannotLoad;
        plugin->module.load_count = 1;
        announce(plugin, kSelectorReload);
        return 0;
    }
    ++plugin->module.load_count;
    return 0;
}

void release_plugin(suite_plugin* plugin) {
    if (plugin == nullptr || plugin->module.load_count <= 0) return;
    if (--plugin->module.load_count != 0) return;
    announce(plugin, kSelectorUnload);
    free_plugin_module(plugin->module.module);
    plugin->module.module = nullptr;
}

int32_t hold_plugin_lock(suite_plugin* plugin) {
    if (plugin == nullptr) return kPluginCannotLoad;
    if (plugin->module.lock_count == 0) {
        const int32_t loaded = load_plugin(plugin);
        if (loaded != 0) return loaded;
    }
    ++plugin->module.lock_count;
    return 0;
}

void drop_plugin_lock(suite_plugin* plugin) {
    if (plugin == nullptr || plugin->module.lock_count <= 0) return;
    if (--plugin->module.lock_count == 0) release_plugin(plugin);
}

int32_t send_plugin_selector(suite_plugin* plugin, const char* selector, void* message) {
    if (plugin == nullptr || selector == nullptr) return kPluginCannotLoad;
    // The load for this call is a load of its own, given back afterwards; a locked module keeps the
    // lock's load and so stays in memory.
    if (load_plugin(plugin) != 0) return kPluginCannotLoad;
    plugin_entry_proc entry = plugin_module_entry(plugin->module.module);
    if (entry == nullptr) {
        release_plugin(plugin);
        return kPluginCannotLoad;
    }
    suite_message own_header{};
    auto* header = message != nullptr ? static_cast<suite_message*>(message) : &own_header;
    header->plugin_reference = plugin->reference;
    header->globals = plugin->globals;
    header->basic_suite = nullptr;
    current_suite_plugin = plugin;
    const int32_t result = entry(selector, header);
    plugin->globals = header->globals;
    if (std::strcmp(selector, kSelectorLock) == 0)
        hold_plugin_lock(plugin);
    else if (std::strcmp(selector, kSelectorUnlock) == 0)
        drop_plugin_lock(plugin);
    release_plugin(plugin);
    return result;
}
