#include "Platform/PlugInHost/plugin_modules.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <string>

struct plugin_module {
    plugin_entry_proc entry;
    void* library; // the module file's handle; null for a module registered in the process
};

namespace {

constexpr size_t kMaxNameLength = 255;

// Function-local so that registration from static initialisers of other files is safe.
std::map<std::string, plugin_entry_proc>& registry() {
    static std::map<std::string, plugin_entry_proc> modules;
    return modules;
}

int32_t live_modules = 0;

} // namespace

bool register_plugin_module(const char* name, plugin_entry_proc entry) {
    if (name == nullptr) return false;
    const size_t length = std::strlen(name);
    if (length == 0 || length > kMaxNameLength) return false;
    registry()[std::string(name, length)] = entry;
    return true;
}

void unregister_plugin_module(const char* name) {
    if (name == nullptr) return;
    registry().erase(name);
}

plugin_module* load_plugin_module(const char* name) {
    if (name == nullptr) return nullptr;
    auto found = registry().find(name);
    if (found != registry().end()) {
        auto* module = new plugin_module{found->second, nullptr};
        ++live_modules;
        return module;
    }
    // A module file is named by its full path, which the host made from the plug-in folder; nothing else
    // is searched.
    if (name[0] != '/') return nullptr;
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto entry = reinterpret_cast<plugin_entry_proc>(dlsym(library, kPluginEntryName));
    auto* module = new plugin_module{entry, library};
    ++live_modules;
    return module;
}

plugin_entry_proc plugin_module_entry(const plugin_module* module) {
    return module != nullptr ? module->entry : nullptr;
}

void free_plugin_module(plugin_module* module) {
    if (module == nullptr) return;
    --live_modules;
    if (module->library != nullptr) dlclose(module->library);
    delete module;
}

int32_t loaded_plugin_module_count() {
    return live_modules;
}
