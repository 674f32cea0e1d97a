#pragma once
// Plug-in modules as the program's plug-in host loads them: a module is found by its name, loaded, asked
// for its one entry point and freed again. A module lives inside the process (whoever provides one
// registers it by name with its entry point) or in a module file named by its full path, loaded with
// dlopen and asked for kPluginEntryName.
#include <cstdint>

// The entry point of a module: the selector as a zero-terminated string and the selector's message
// block; the result is the module's 32-bit error code, 0 meaning success.
using plugin_entry_proc = int32_t (*)(const char* selector, void* message);

struct plugin_module;

// The entry point a module file exports.
inline constexpr char kPluginEntryName[] = "PluginMain";

// Makes a module loadable under name (at most 255 characters). A null entry makes a module that loads but
// exports no entry point. Registering a name again replaces its entry point for later loads. False for
// an empty or over-long name.
bool register_plugin_module(const char* name, plugin_entry_proc entry);
// Removes the name; modules loaded from it stay usable until they are freed.
void unregister_plugin_module(const char* name);

// What a file of the plug-in folder is to the host: only a regular file (never a link, not even to a file
// beside it) that neither its group nor other users may write, in a real folder that they may not write
// either, is ever read or loaded (so no one else can put another file in its place).
enum class plugin_file_state : uint8_t { usable, missing, not_a_plain_file, writable_by_others };
// The state of the file at that full path (missing for a path that does not start with '/').
plugin_file_state check_plugin_file(const char* path);

// A loaded module, or null when no module of that name exists: a registered name first, else a full
// path (starting with '/') to a usable module file (check_plugin_file) that loads; a file without the
// entry point loads as a module without one.
plugin_module* load_plugin_module(const char* name);
// The module's entry point, null when it exports none (or for a null module).
plugin_entry_proc plugin_module_entry(const plugin_module* module);
// Frees a loaded module; null is ignored.
void free_plugin_module(plugin_module* module);

// The number of modules loaded and not yet freed, over all names.
int32_t loaded_plugin_module_count();
