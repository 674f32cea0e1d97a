#include "Platform/PlugInHost/plugin_modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

plugin_file_state state_of(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return plugin_file_state::not_a_plain_file;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return plugin_file_state::writable_by_others;
    return plugin_file_state::usable;
}

// The folder a file is named in: a real folder (not a link) that no one but its owner may change, so that
// the file checked is the file loaded.
plugin_file_state folder_state(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash == path ? std::string("/") : std::string(path, size_t(slash - path));
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) return plugin_file_state::missing;
    if (!S_ISDIR(st.st_mode)) return plugin_file_state::not_a_plain_file;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return plugin_file_state::writable_by_others;
    return plugin_file_state::usable;
}

// The file itself is opened, never a link (O_NOFOLLOW), and checked through that descriptor.
int open_plugin_file(const char* path, plugin_file_state* state, struct stat* st) {
    *state = folder_state(path);
    if (*state != plugin_file_state::usable) return -1;
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *state = lstat(path, st) == 0 ? plugin_file_state::not_a_plain_file : plugin_file_state::missing;
        return -1;
    }
    *state = fstat(fd, st) == 0 ? state_of(*st) : plugin_file_state::missing;
    if (*state != plugin_file_state::usable) {
        close(fd);
        return -1;
    }
    return fd;
}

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
    // is searched. What the loader opened must be the file checked: the same file is still there after.
    if (name[0] != '/') return nullptr;
    plugin_file_state state;
    struct stat checked {};
    const int fd = open_plugin_file(name, &state, &checked);
    if (fd < 0) return nullptr;
    close(fd);
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    struct stat after {};
    if (lstat(name, &after) != 0 || after.st_dev != checked.st_dev || after.st_ino != checked.st_ino) {
        dlclose(library);
        return nullptr;
    }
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

plugin_file_state check_plugin_file(const char* path) {
    if (path == nullptr || path[0] != '/') return plugin_file_state::missing;
    plugin_file_state state;
    struct stat st {};
    const int fd = open_plugin_file(path, &state, &st);
    if (fd >= 0) close(fd);
    return state;
}

int32_t loaded_plugin_module_count() {
    return live_modules;
}
