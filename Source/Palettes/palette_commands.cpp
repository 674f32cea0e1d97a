/*
 * Carries out the commands that show, hide and switch palettes, and those that set the Info
 * palette's modes. Most toggles go through toggle_palette_of_id, which finds the palette by its id
 * and does nothing when the palette or its window is missing. The window's visible flag decides
 * the direction, and a palette being shown is also brought to the front.
 */
#include "Palettes/palette_commands.h"

#include <algorithm>

#include "Color/underpainting.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Controls/window_record.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/info_palette_modes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_windows.h"

void toggle_palette_by_index(int16_t index) {
    toggle_card(index);
}

// The length is capped to fit the result: 40000 cards would be reported as 32767.
int16_t palette_record_count() {
    return int16_t(std::min<size_t>(palette_card_list().size(), 0x7FFF));
}

// The sign is tested before the cast, since a negative position would turn into a huge unsigned
// one. An empty slot counts as absent.
bool palette_record_present(int16_t position) {
    auto& cards = palette_card_list();
    return position >= 0 && size_t(position) < cards.size() && cards[size_t(position)] != nullptr;
}

// A record with a show procedure leaves the whole change to it; the visible flag is consulted only
// without one.
void toggle_palette_window(WindowPtr window) {
    if (!window) return;
    // Through the window's record, so that its shown flags (which hiding every palette reads) follow.
    window_record* record = get_window_record(window);
    if (record && record->show)
        record->show(record);
    else if (window->visible)
        hide_window(window);
    else
        show_window(window);
    // The document area gives up or takes back the strip of a docked bar.
    palette_record* p = palette_of_record(record);
    // Done after the window has changed, so the arrangement sees its new visibility. Only palettes
    // 2 and 3 call for it.
    if (p && (p == palette_by_id(2) || p == palette_by_id(3))) arrange_docked_palettes();
}

namespace {
void toggle_palette_of_id(int16_t id) {
    palette_record* p = palette_by_id(id);
    if (!p || !p->window) return;
    // The wanted state is taken before the change, because the flag may have flipped by the time
    // the window is to be brought forward.
    const bool show = !p->window->visible;
    set_palette_window_shown(p, show);
    if (show) bring_window_to_front(p->window);
}
} // namespace

void toggle_info_palette() {
    toggle_palette_of_id(kInfoPaletteId);
}

void toggle_selections_palette() {
    toggle_palette_of_id(kSelectionsPaletteId);
}

void toggle_gradients_palette() {
    toggle_palette_of_id(kGradientsPaletteId);
}

void toggle_patterns_palette() {
    toggle_palette_of_id(kPatternsPaletteId);
}

void toggle_weaves_palette() {
    toggle_palette_of_id(kWeavesPaletteId);
}

void show_weaves_palette() {
    palette_record* p = palette_by_id(kWeavesPaletteId);
    if (!p || !p->window) return;
    if (!p->window->visible) set_palette_window_shown(p, true);
    bring_window_to_front(p->window);
}

void toggle_images_palette() {
    toggle_palette_of_id(kImagesPaletteId);
}

void toggle_network_palette() {
    toggle_palette_of_id(kNetworkPaletteId);
}

void toggle_channels_palette() {
    toggle_palette_of_id(kChannelsPaletteId);
}

void toggle_mixer_palette() {
    toggle_palette_of_id(kMixerPaletteId);
}

void toggle_brush_tracker_palette() {
    toggle_palette_of_id(kBrushTrackerPaletteId);
}

void toggle_underpainting_palette() {
    toggle_palette_of_id(kUnderpaintingPaletteId);
    // Shown, its controls say at once whether they can act on the current document; its Window item names
    // what a choice would do now.
    update_underpainting_controls();
    set_command_enabled(command_group_underpainting, 0);
}

// With page 3 showing, asking for 3 or 0 hides the palette, while asking for 4 switches the page
// and keeps it shown.
void toggle_brush_controls_page(int16_t page) {
    palette_record* p = palette_by_id(kBrushControlsPaletteId);
    if (!p || !p->window) return;
    // Tested before anything changes, so an unknown page leaves the palette as it was.
    if (page != 0 && !find_palette_state(p, page)) return;
    const bool shown = p->window->visible;
    if (shown && (page == 0 || page == p->current_state_id)) {
        set_palette_window_shown(p, false);
        return;
    }
    // The page is set before the window is shown, so a hidden palette appears at the right page.
    if (page != 0 && page != p->current_state_id) set_palette_state(p, page, false);
    set_palette_window_shown(p, true);
    bring_window_to_front(p->window);
}

void set_info_units(int16_t mode) {
    if (mode == info_unit_mode) return;
    info_unit_mode = mode;
    // The three command groups are consecutive, so the unit serves as an offset: mode 1 passes 0,
    // 1, 0.
    for (int16_t unit = 0; unit < 3; ++unit)
        set_command_enabled(static_cast<int16_t>(command_group_info_actual + unit), mode == unit ? 1 : 0);
    redraw_element(kElementInfoBR, false);
}

// Setting the current mode again still redraws, unlike set_info_units.
void set_info_preview(int16_t mode) {
    info_preview_mode = mode;
    redraw_element(kElementInfoPreview, false);
}

void tear_off_menu_command(uint8_t) {
    run_tear_off_dialog(0);
}
