// Least forms until the palettes are built at start-up: nothing to load, nothing to place; the palettes
// themselves are built from their definitions.
#include "Palettes/palette_startup.h"

#include <cstring>
#include <vector>

#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Base/command_guids.h"
#include "Brushes/saved_palettes.h"
#include "Color/color_set_window.h"
#include "FileFormats/frame_stack_palette.h"
#include "Libraries/paper_grain.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/layout_records.h"
#include "Palettes/network_element_procs.h"
#include "Palettes/palette_definitions.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Palettes/palette_manager.h"
#include "Palettes/quick_guide.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/layer_controls.h"

bool load_palette_definitions() {
    return true;
}
namespace {

// The layout read at start-up, current while the palettes are made.
palette_layout& startup_layout() {
    static palette_layout layout;
    return layout;
}
bool g_layout_saved = false; // read from the preferences file, not the default one

} // namespace

bool palette_locations_valid(Handle locations) {
    if (!locations) return false;
    palette_layout& layout = startup_layout();
    if (!read_palette_layout(reinterpret_cast<const uint8_t*>(*locations), get_handle_size(locations),
                             &layout))
        return false;
    (void)add_missing_default_cards(&layout);
    set_current_palette_layout(&layout);
    g_layout_saved = true;
    return true;
}
Handle default_palette_locations() {
    static Handle bytes = nullptr;
    startup_layout() = build_default_palette_layout();
    g_layout_saved = false;
    set_current_palette_layout(&startup_layout());
    const std::vector<uint8_t> stored = write_palette_layout(startup_layout());
    if (bytes) free_handle(bytes);
    bytes = NewHandle(int32_t(stored.size()));
    if (bytes) std::memcpy(*bytes, stored.data(), stored.size());
    return bytes;
}
Rect saved_frame_rect(Handle locations) {
    palette_layout layout{};
    if (!locations || !read_palette_layout(reinterpret_cast<const uint8_t*>(*locations),
                                           get_handle_size(locations), &layout))
        return Rect{0, 0, 0, 0};
    return layout.frame;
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
    if (!load_all_palettes(resource_file)) return false;
    // The palettes a user had: the custom palettes kept at quit and the card palettes of the layout,
    // each with its cards; then every palette where the saved layout has it, or at a first start where
    // the default layout puts it.
    open_saved_palettes();
    // The frame stack palette opens where it was closed last (an empty rectangle: never saved).
    frame_stack_palette_rect = startup_layout().frame_stack;
    // The colour set window shows where the layout kept it, when it was shown.
    if (const palette_layout& kept = startup_layout(); kept.color_set_visible) {
        open_color_set_window(false);
        const Rect& r = kept.color_set;
        if (WindowPtr w = color_set_window(); w && r.bottom > r.top && r.right > r.left)
            move_window(w, r.left, r.top, false);
        show_color_set_window();
    }
    if (g_layout_saved)
        apply_palette_layout(startup_layout());
    else
        open_layout_cards();
    set_current_palette_layout(nullptr);
    g_layout_saved = false;
    return true;
}
void open_custom_palettes() {
    // The custom palettes are listed at the end of the Window menu, after a separator below its items.
    if (MenuHandle window_menu = find_menu_by_guid(kGuidWindowMenu).menu)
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
void refresh_all_palettes() {
    if (palette_list().empty()) return;
    refresh_layer_ui_if_open();
    refresh_paper_controls();
    layout_chat_panel();
}
void finish_palette_setup() {}
void load_quick_guide_home_page() {
    // The panel shows its first topic in the browser area of card 7 and adds its route.
    (void)get_quick_guide();
}
void init_floating_palettes() {}
void clear_palette_key_names() {}
void load_palette_keys() {}
