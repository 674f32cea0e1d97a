// Least forms until the palettes are built at start-up: nothing to load, nothing to place; the palettes
// themselves are built from their definitions.
#include "Palettes/palette_startup.h"

#include <vector>

#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/custom_palettes.h"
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
void open_custom_palettes() {
    // The custom palettes are listed at the end of the Window menu, after a separator below its items.
    if (MenuHandle window_menu = find_menu_by_guid(kWindowMenuGuid).menu)
        first_custom_palette_item = int16_t(count_menu_items(window_menu) + 2);
    // Cards left without a palette of their own are dropped.
    std::vector<score_card_object*> orphans;
    auto& cards = palette_card_list();
    for (size_t i = kFirstCustomPaletteCard; i < cards.size(); ++i)
        if (cards[i] && !cards[i]->palette) orphans.push_back(cards[i]);
    if (!orphans.empty()) discard_custom_palettes(orphans.data(), int(orphans.size()));
    rebuild_custom_palette_menu();
}
void fit_palettes_to_frame() {
    arrange_docked_palettes();
}
void refresh_all_palettes() {}
void finish_palette_setup() {}
void load_quick_guide_home_page() {}
void init_floating_palettes() {}
void clear_palette_key_names() {}
void load_palette_keys() {}
