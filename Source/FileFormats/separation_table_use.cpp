#include "FileFormats/separation_table_use.h"

#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/separation_tables.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"

bool separation_tables_loaded() {
    return separation_tables_held();
}

bool load_separation_tables(ConstStringPtr name) {
    return read_separation_tables(name, 0);
}

void release_separation_tables(uint8_t loaded_here) {
    if (loaded_here) free_color_tables();
}

void prepare_separations_conversion() {
    if (color_plugin_index == 0) return;
    suite_plugin* plugin = nth_suite_plugin(color_plugin_index);
    // The availability query answers non-zero when offered; a module that cannot be loaded answers too,
    // but offers nothing.
    const int32_t answer = plugin ? send_plugin_selector(plugin, kSelectorSeparationsCmykAvailability, nullptr) : 0;
    if (answer == 0 || answer == kPluginCannotLoad) color_plugin_index = 0;
}
