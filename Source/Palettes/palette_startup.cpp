// Least forms until the palettes are built at start-up: nothing to load, nothing to place; the palettes
// themselves are built from their definitions.
#include "Palettes/palette_startup.h"

#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/shortcut_manager.h"

bool load_palette_definitions() {
    return true;
}
bool palette_locations_valid(Handle locations) {
    return locations != nullptr;
}
Handle default_palette_locations() {
    return nullptr;
}
Rect saved_frame_rect(Handle) {
    return Rect{0, 0, 0, 0};
}
void load_internet_settings() {}
void init_palette_list() {}
void prepare_command_group(const char* table_id) {
    get_shortcut_manager().SelectTable(table_id);
}
void init_palette_background_pref() {}
void reserve_palette_memory() {}
void free_palette_scratch() {}
bool create_palettes(int16_t resource_file) {
    startup_resource_file = resource_file;
    return load_all_palettes(resource_file);
}
void open_custom_palettes() {}
void fit_palettes_to_frame() {
    arrange_docked_palettes();
}
void refresh_all_palettes() {}
void finish_palette_setup() {}
void load_quick_guide_home_page() {}
void init_floating_palettes() {}
void clear_palette_key_names() {}
void load_palette_keys() {}
