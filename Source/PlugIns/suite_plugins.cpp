/*
 * Manages the plug-in records, the lists they are on, and the loading, calling and unloading of
 * their modules. A module stays in memory while its load count is above zero; a lock is one extra
 * load, held while the lock count is above zero. Each send_plugin_selector takes a load, enters
 * the module with the plug-in's resource file current and gives the load back, so an unlocked
 * plug-in may be loaded and unloaded around a single call. Its globals outlive that: they are
 * copied into the header before each entry and back afterwards.
 */
#include "PlugIns/suite_plugins.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/host_suites.h"

suite_plugin* current_suite_plugin = nullptr;
list_node layer_plugin_list = {nullptr, nullptr};
list_node brush_plugin_list = {nullptr, nullptr};
list_node suite_plugin_list = {nullptr, nullptr};
int16_t color_plugin_number = 0;

namespace {

// The plug-in's resource file is current from construction to destruction, when it has one open.
class plugin_resources_current {
  public:
    explicit plugin_resources_current(const suite_plugin* plugin) : previous_(get_current_resource_file()) {
        if (plugin->resource_file > 0) set_current_resource_file(plugin->resource_file);
    }
    // Runs on every way out of the scope and puts the former file back even if the plug-in made
    // another one current.
    ~plugin_resources_current() { set_current_resource_file(previous_); }
    plugin_resources_current(const plugin_resources_current&) = delete;
    plugin_resources_current& operator=(const plugin_resources_current&) = delete;

  private:
    int16_t previous_;
};

// Calls the entry point with a header-only block, for the host's own announcements.
void announce(suite_plugin* plugin, const char* selector) {
    plugin_entry_proc entry = plugin_module_entry(plugin->module.module);
    if (entry == nullptr) return;
    suite_message header{plugin->reference, plugin->globals, const_cast<basic_suite*>(host_basic_suite())};
    plugin_resources_current resources(plugin);
    entry(selector, &header);
    // The plug-in may change its globals during the announcement, and the next call must hand it
    // the new value.
    plugin->globals = header.globals;
}

void open_plugin_resources(suite_plugin* plugin) {
    if (plugin->resource_path[0] == 0 || plugin->resource_file > 0) return;
    if (check_plugin_file(plugin->resource_path) != plugin_file_state::usable) return;
    const int16_t previous = get_current_resource_file();
    const int16_t ref = open_resource_file_path(plugin->resource_path, fsRdPerm);
    // A failed open does not fail the load: the plug-in then runs without a resource file of its
    // own.
    plugin->resource_file = ref > 0 ? ref : int16_t(-1);
    set_current_resource_file(previous);
}

void close_plugin_resources(suite_plugin* plugin) {
    if (plugin->resource_file <= 0) return;
    const int16_t ref = plugin->resource_file, previous = get_current_resource_file();
    close_resource_file(ref);
    plugin->resource_file = -1;
    if (previous != ref) set_current_resource_file(previous);
}

suite_plugin* from_suite_link(list_node* node) {
    // A record has two links: one at its start for the layer or brush list, and suite_link for the
    // suite list. Nodes of the suite list therefore point inside the record, and the offset is
    // taken off to reach its start.
    return reinterpret_cast<suite_plugin*>(reinterpret_cast<char*>(node) -
                                           offsetof(suite_plugin, suite_link));
}

} // namespace

suite_plugin* new_suite_plugin(const char* module_name, const char* name, const char* menu_text) {
    if (module_name == nullptr || std::strlen(module_name) >= sizeof(suite_plugin::module_name))
        return nullptr;
    // The cleared memory matters: null links mean on no list, and zero counts mean neither loaded
    // nor locked.
    auto* plugin = reinterpret_cast<suite_plugin*>(alloc_ptr_clear(sizeof(suite_plugin)));
    if (plugin == nullptr) return nullptr;
    plugin->reference = plugin;
    plugin->resource_file = -1;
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
    // A link already in use marks a plug-in that is on the list, so a second add is ignored.
    if (plugin == nullptr || plugin->suite_link.next != nullptr) return;
    if (suite_plugin_list.next == nullptr) list_init(&suite_plugin_list);
    list_insert_after(suite_plugin_list.prev, &plugin->suite_link);
}

bool set_plugin_resource_file(suite_plugin* plugin, const char* path) {
    // The comparison keeps room for the terminating zero; a path that is too long is refused, not
    // cut.
    if (plugin == nullptr || path == nullptr || std::strlen(path) >= sizeof plugin->resource_path)
        return false;
    std::strcpy(plugin->resource_path, path);
    return true;
}

suite_plugin* nth_suite_plugin(int16_t n) {
    if (n < 1 || !suite_plugin_list.next) return nullptr;
    int16_t i = 1;
    for (list_node* node = suite_plugin_list.next; node && node != &suite_plugin_list; node = node->next, ++i)
        if (i == n) return from_suite_link(node);
    return nullptr;
}

void dispose_suite_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return;
    // Unlinked before the memory is freed, or the neighbours on the lists would point at a dead
    // record.
    if (plugin->next != nullptr) list_remove(as_node(plugin));
    if (plugin->suite_link.next != nullptr) list_remove(&plugin->suite_link);
    if (current_suite_plugin == plugin) current_suite_plugin = nullptr;
    close_plugin_resources(plugin);
    free_plugin_module(plugin->module.module);
    free_ptr(reinterpret_cast<Ptr>(plugin));
}

int32_t load_plugin(suite_plugin* plugin) {
    if (plugin == nullptr) return kPluginCannotLoad;
    if (plugin->module.load_count == 0) {
        plugin->module.module = load_plugin_module(plugin->module_name);
        if (plugin->module.module == nullptr) return kPluginCannotLoad;
        plugin->module.load_count = 1;
        // Resources are opened before the reload announcement, so that the plug-in can already
        // read them during it.
        open_plugin_resources(plugin);
        announce(plugin, kSelectorReload);
        return 0;
    }
    ++plugin->module.load_count;
    return 0;
}

void release_plugin(suite_plugin* plugin) {
    if (plugin == nullptr || plugin->module.load_count <= 0) return;
    if (--plugin->module.load_count != 0) return;
    // Loading in reverse: the plug-in hears of the unload while its resources and code are still
    // there.
    announce(plugin, kSelectorUnload);
    close_plugin_resources(plugin);
    free_plugin_module(plugin->module.module);
    plugin->module.module = nullptr;
}

int32_t hold_plugin_lock(suite_plugin* plugin) {
    if (plugin == nullptr) return kPluginCannotLoad;
    if (plugin->module.lock_count == 0) {
        // Only the first lock takes a load: two locks give a lock_count of 2 but add just 1 to
        // load_count.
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
    // A message passed in must begin with a suite_message, whose fields are overwritten here.
    auto* header = message != nullptr ? static_cast<suite_message*>(message) : &own_header;
    header->plugin_reference = plugin->reference;
    header->globals = plugin->globals;
    header->basic_suite = const_cast<basic_suite*>(host_basic_suite());
    current_suite_plugin = plugin;
    int32_t result;
    {
        plugin_resources_current resources(plugin);
        result = entry(selector, header);
    }
    // Stored before release_plugin, which may announce the unload with these globals.
    plugin->globals = header->globals;
    // A first lock takes its load before this call's own is given back: load_count goes 0, 1, 2, 1
    // and the module stays. Dropping the only lock goes 1, 2, 1, 0 and unloads it.
    if (std::strcmp(selector, kSelectorLock) == 0)
        hold_plugin_lock(plugin);
    else if (std::strcmp(selector, kSelectorUnlock) == 0)
        drop_plugin_lock(plugin);
    release_plugin(plugin);
    return result;
}

int16_t hand_on_suite_changes() {
    const uint32_t flags = take_suite_changes();
    if (flags == 0) return 0;
    int16_t told = 0;
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n) {
        // A plug-in that is not loaded is passed over, since sending would load it just for this.
        // Where a load is already held, the send's own load and release do not bring the count to
        // 0, so they announce neither reload nor unload.
        if (plugin->module.load_count <= 0) continue;
        settings_changed_message message{{}, flags};
        send_plugin_selector(plugin, kSelectorSettingsChanged, &message);
        ++told;
    }
    return told;
}
