#pragma once
// Start-up of the plug-ins: finding the suite plug-ins in the program's plug-in folder and
// keeping the colour plug-in loaded for the run.
#include <cstdint>
#include <string>
#include <vector>

// What a plug-in's 'PIPL' says of it.
struct plugin_properties {
    int16_t kind = 0;        // suite kind: 1 the colour plug-in
    std::string name;        // its name
    std::string module_file; // its module's file name in the plug-in folder
};
// Reads a 'PIPL' (big-endian: version 0, a count, then vendor, key, id, length and data padded to four
// bytes per property). False unless every property lies inside the bytes and the plug-in is a suite
// plug-in ('kind' 'SPEA') with a kind, a module that is one file name and the entry point "PluginMain".
bool read_plugin_properties(const std::vector<uint8_t>& pipl, plugin_properties* out);

// Adds the suite plug-ins whose resource files (".rsr", with 'PIPL' 16000) lie in the folder to the
// host's list, the colour plug-in (kind 1) first; the number added. Another folder is never searched.
int16_t load_plugins_from_folder(const std::string& folder);
// The same for the program's plug-in folder (item 64 of string list 3 in the program's folder).
void load_plugins();
// Sets color_plugin_number to 1 when suite plug-in 1 is the colour plug-in and it takes the lock ("AI Lock
// Plug-in"), so that it stays loaded; else 0.
void lock_ai_plugin();
