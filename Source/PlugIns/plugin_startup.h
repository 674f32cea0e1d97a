#pragma once
// Start-up of the plug-ins: finding the suite plug-ins in the program's plug-in folder and
// keeping the colour plug-in loaded for the run.
#include <cstdint>
#include <string>
#include <vector>

// Suite kinds a plug-in's 'PIPL' gives.
constexpr int16_t kColorPluginKind = 1;  // colour conversion: suite plug-in 1, locked for the run
constexpr int16_t kFilterPluginKind = 2; // an item of the plug-in filter menu
constexpr int16_t kLayerPluginKind = 3;  // a kind of plug-in layer
constexpr int16_t kBrushPluginKind = 4;  // a brush plug-in's dabs or strokes

// What a plug-in's 'PIPL' says of it.
struct plugin_properties {
    int16_t kind = 0;        // suite kind: 1 the colour plug-in
    std::string name;        // its name
    std::string menu_text;   // its menu item; its name when the 'PIPL' gives none
    uint32_t flags = 0;      // its flags word
    int16_t id = 0;          // its number among plug-ins of its kind (a brush plug-in's pen or stroke type)
    std::string module_file; // its module's file name in the plug-in folder
    std::string category;    // the menu a filter is grouped in ('catg'); empty for none
};
// Reads a 'PIPL' (big-endian: version 0, a count, then vendor, key, id, length and data padded to four
// bytes per property). False unless every property lies inside the bytes and the plug-in is a suite
// plug-in ('kind' 'SPEA') with a kind ('ckid'), a module that is one file name ('modl') and the entry point
// "PluginMain" ('entr'); a name ('name'), menu text ('menu'), flags ('flgs', 4 bytes), id ('plid', 2
// bytes) and category ('catg', length-prefixed) are taken when present, and one present but too short is
// damage.
bool read_plugin_properties(const std::vector<uint8_t>& pipl, plugin_properties* out);

// Why a plug-in of the folder was not loaded; each is reported with its own message.
enum class plugin_refusal_reason : uint8_t {
    damaged_description, // no 'PIPL' 16000 that reads whole, or it names another module than its own
    unsafe_file,         // its module is missing, a link or not a plain file, or others may write a file
    module_not_loadable, // its module does not load or exports no entry point
};
struct plugin_refusal {
    std::string file; // the resource file's name
    plugin_refusal_reason reason;
};

// Adds the suite plug-ins of the folder to the host's lists. A plug-in is a resource file "X.rsr" (with
// 'PIPL' 16000) and its module "X.so" beside it, both plain files of the folder (never links) that only
// their owner may write; the module must load and export the entry point. The colour plug-in (kind 1) is
// put first, brush and plug-in layer plug-ins also on their lists. Another folder is never searched and
// other files are passed over. Plug-ins not loaded are reported (a message each) and listed in refusals
// when given. The number added.
int16_t load_plugins_from_folder(const std::string& folder, std::vector<plugin_refusal>* refusals = nullptr);
// The same for the program's plug-in folder (item 64 of string list 3 in the program's folder).
void load_plugins();
// Sets color_plugin_number to 1 when suite plug-in 1 is the colour plug-in and it takes the lock ("AI Lock
// Plug-in"), so that it stays loaded; else 0.
void lock_ai_plugin();
