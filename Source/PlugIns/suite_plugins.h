#pragma once
// Suite plug-ins as the host keeps them: one record per plug-in with its loaded-module counts, the header
// that starts every message block, and send_plugin_selector, through which every selector reaches a
// plug-in's entry point. The host keeps the plug-in layer plug-ins in a ring list of these records.
#include <cstdint>

#include "Base/ring_list.h"
#include "Base/suite_changes.h"
#include "Platform/DAR32_14/dar_types.h"

struct plugin_module;

// Host results besides the plug-in's own codes.
constexpr int32_t kPluginCannotLoad = static_cast<int32_t>(four_cc("NAM?"));

// Selectors the host itself acts on.
inline constexpr char kSelectorLock[] = "AI Lock Plug-in";
inline constexpr char kSelectorUnlock[] = "AI Unlock Plug-in";
inline constexpr char kSelectorReload[] = "AI Reload Plug-in";
inline constexpr char kSelectorUnload[] = "AI Unload Plug-in";

// The loaded-module record: locks keep one load of the module for as long as any lock is held.
struct loaded_module {
    plugin_module* module; // null while not loaded
    int16_t lock_count;
    int16_t load_count;
};

struct suite_plugin {
    suite_plugin* next; // the link of the plug-in layer or brush plug-in list
    suite_plugin* prev;
    void* reference; // handed to the plug-in in every message
    int16_t kind;
    unsigned char menu_text[64]; // length-prefixed
    unsigned char name[64];      // length-prefixed
    uint32_t flags;
    int16_t id;
    void* globals;         // what the plug-in left in its last message
    char module_name[256]; // the module the plug-in's code lives in
    loaded_module module;
    list_node suite_link;       // the link of the suite plug-in list, which every plug-in is on
    char resource_path[256];    // the plug-in's resource file; empty for none
    int16_t resource_file;      // open while the module is loaded; -1 when not open
    unsigned char category[64]; // length-prefixed: the menu a filter is grouped in; empty for none
};

// The header of every message block; the selector's own fields follow it.
struct suite_message {
    void* plugin_reference;
    void* globals;
    void* basic_suite; // the host's suites (PlugIns/basic_suite.h)
};

// The plug-in whose entry point was called last.
extern suite_plugin* current_suite_plugin;
// The host's ring lists of plug-in layer plug-ins and of brush plug-ins.
extern list_node layer_plugin_list;
extern list_node brush_plugin_list;
// The host's list of suite plug-ins, numbered from 1 in its order; start-up puts the colour plug-in first.
extern list_node suite_plugin_list;
// 1 while suite plug-in number 1 is the colour plug-in, locked for the run; 0 without one. Set at
// start-up.
extern int16_t color_plugin_number;

// A record for the plug-in whose code is the named module, with its name and menu text (C strings, cut to
// 63 characters), not yet in any list; null without memory or for a module name of 256 or more
// characters.
suite_plugin* new_suite_plugin(const char* module_name, const char* name, const char* menu_text);
// Puts the record at the back of the plug-in layer plug-ins, or of the brush plug-ins.
void add_layer_plugin(suite_plugin* plugin);
void add_brush_plugin(suite_plugin* plugin);
// Puts the record at the back of the suite plug-ins (a record may be on this list and on one of the two
// above).
void add_suite_plugin(suite_plugin* plugin);
// Names the plug-in's resource file (a full path, under 256 characters): it is opened with the module and
// is the current resource file while the plug-in runs. False for a path too long.
bool set_plugin_resource_file(suite_plugin* plugin, const char* path);
// The n-th suite plug-in record (from 1); null past the end.
suite_plugin* nth_suite_plugin(int16_t n);
// Unlinks the record from its lists, frees a module it still holds and frees the record.
void dispose_suite_plugin(suite_plugin* plugin);

// Loads the module when it is not loaded (opening its resource file, then sending "AI Reload Plug-in") and
// counts the load; kPluginCannotLoad when it cannot be loaded.
int32_t load_plugin(suite_plugin* plugin);
// Drops one load; the last one sends "AI Unload Plug-in", closes the resource file and frees the module.
void release_plugin(suite_plugin* plugin);
// One lock more: the first lock takes a load of its own (kPluginCannotLoad when it cannot be had).
int32_t hold_plugin_lock(suite_plugin* plugin);
// One lock less: the last one gives that load back.
void drop_plugin_lock(suite_plugin* plugin);

// Calls the plug-in's entry point with the selector and the block (null: a header-only block of the
// host's), loading the module for the call when it is not loaded and releasing it afterwards unless it is
// locked. The plug-in's resource file is the current one for the call; the caller's is current again
// afterwards. The header words are filled, the globals the plug-in leaves are kept, and "AI Lock Plug-in" /
// "AI Unlock Plug-in" add or drop a lock after the call. The plug-in's result, or kPluginCannotLoad when
// the module cannot be loaded or exports no entry point (also for a null plug-in).
int32_t send_plugin_selector(suite_plugin* plugin, const char* selector, void* message);

// The selector that hands the change flags (Base/suite_changes.h) on, and its block.
inline constexpr char kSelectorSettingsChanged[] = "Host Settings Changed";
struct settings_changed_message {
    suite_message header;
    uint32_t flags;
};
// Takes the change flags and, when any is set, tells every suite plug-in whose module is loaded (a module
// is never loaded for it); the number of plug-ins told.
int16_t hand_on_suite_changes();
