/*
 * Carries a group's status to the menu items and palette controls linked to it.
 * set_command_enabled stores the status and walks the group's slots: links with a check or enable
 * kind go to apply_link_state, the others get fresh text through refresh_item_text, which asks
 * command_group_text for it. The stored statuses are shared with command_enabled_status, which
 * reads them back without touching a menu.
 */
#include "CommandRegistry/command_state.h"

#include "AppShell/floating_windows.h"
#include "AppShell/menu_item_texts.h"
#include "Brushes/clone_source_use.h"
#include "CommandRegistry/menu_registry.h"
#include "Commands/command_links.h"
#include "DocumentWindows/ruler_guide_item_texts.h"
#include "Effects/annotation_display.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_toggles.h"
#include "Pictures/floater_display_options.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Selections/selection_marquee_text.h"
#include "Shapes/shape_marquee.h"

namespace {

int16_t g_last_status[kCommandGroupCount];
// Tells a stored 0 from a group that was never set, which must read as 1.
bool g_status_set[kCommandGroupCount];

bool valid_group(int16_t group) {
    return group >= 0 && group < kCommandGroupCount;
}

// A link whose registry entry is free acts on nothing: the entry's old menu may be gone.
MenuHandle live_menu_of(const command_link* link) {
    // The entry test comes first because a control link has none. The result can also be null for
    // a live entry without a menu.
    if (!link->entry || link->entry->menu_id == -1) return nullptr;
    return link->entry->menu;
}

// Copies a length-prefixed string, cut to max characters. out needs room for max + 1 bytes, and
// max must stay below 255, or the byte counter could never pass the length and end the loop.
void cut_pstring(unsigned char* out, const unsigned char* in, unsigned char max) {
    const unsigned char n = in[0] > max ? max : in[0];
    for (unsigned char i = 1; i <= n; ++i)
        out[i] = in[i];
    out[0] = n;
}

} // namespace

void command_group_text(int16_t group, unsigned char* out) {
    // Producers write into a buffer of any string's size; what reaches the caller is cut to 63.
    Str255 text{};
    // A group without a producer leaves text zeroed, so the caller gets length 0, which
    // refresh_item_text takes as "keep the present title".
    switch (group) {
    case 10:
        impasto_item_text(text);
        break;
    case 11:
        tracing_paper_item_text(text);
        break;
    case 19:
        selection_marquee_item_text(text);
        break;
    case 35:
        layer_lock_item_text(text);
        break;
    case 44:
        display_floater_marquee_item_text(text);
        break;
    case 47:
        shape_attributes_item_text(text);
        break;
    case 54:
        shape_menu_item_text(text);
        break;
    case 59:
        tools_palette_item_text(text);
        break;
    case 60:
        brushes_palette_item_text(text);
        break;
    case 61:
        controls_palette_item_text(text);
        break;
    case 65:
        color_set_palette_item_text(text);
        break;
    case 67:
        floating_windows_menu_text(text);
        break;
    case 87:
        rulers_item_text(text);
        break;
    case 90:
        guides_item_text(text);
        break;
    case 91:
        grid_item_text(text);
        break;
    case 92:
        perspective_grid_item_text(text);
        break;
    case 95:
        annotations_menu_text(text);
        break;
    case 102:
        hsv_square_item_text(text);
        break;
    case 164:
        color_info_item_text(text);
        break;
    case 170:
        layer_mask_item_text(text, nullptr);
        break;
    default:
        // The palette groups are numbered as their palettes; the palettes without a text write none.
        if (group >= command_group_first_card && group <= command_group_auto_painting)
            palette_toggle_item_text(group, text);
        break;
    }
    cut_pstring(out, text, 63);
}

// Both tracing paper groups depend on a usable clone source, whatever status was set for them.
bool group_disables_items(int16_t group) {
    return (group == command_group_tracing_paper || group == command_group_document_tracing_paper) &&
           !clone_source_usable(nullptr);
}

void refresh_item_text(int16_t group, const command_link* link) {
    if (!link) return;
    Str63 text{};
    command_group_text(group, text);
    // A nonzero item marks a menu link; item 0 leaves the control as the target.
    if (link->item != 0) {
        MenuHandle menu = live_menu_of(link);
        if (text[0] && menu) set_menu_item_text(menu, link->item, text);
        // Stands apart from the text test, so an item is disabled even when its group gave no
        // text.
        if (menu && group_disables_items(group)) disable_menu_item(menu, link->item);
        return;
    }
    if (text[0] && link->control) {
        // A text of 40 characters fits the long title whole and loses its last 9 in the short one.
        // Both are set before the redraw so that it can show either.
        cut_pstring(link->control->long_title, text, 63);
        cut_pstring(link->control->short_title, text, 31);
        link->control->Redraw(false);
    }
}

void set_command_enabled(int16_t command_group, int16_t status) {
    // No verdict returns before anything is stored: a group last set to 0 still reads 0 after a 2,
    // and its items stay as they were.
    if (status == 2 || !valid_group(command_group)) return;
    g_last_status[command_group] = status;
    g_status_set[command_group] = true;
    const int16_t slots = command_group_slot_count(command_group);
    // Asked once for the whole walk, and not at all for a group without slots.
    const bool disables = slots > 0 && group_disables_items(command_group);
    for (int16_t i = 0; i < slots; ++i) {
        const command_link* link = command_group_link(command_group, i);
        if (!link) continue;
        // Both kinds at 0 mark a text link, which takes no state from the status.
        if (link->check_kind != 0 || link->enable_kind != 0) {
            apply_link_state(link, status != 0);
            // apply_link_state follows the link's own enable_kind and may leave the item alone, so
            // the tracing paper rule is applied after it. Text links get the same rule inside
            // refresh_item_text.
            MenuHandle menu = disables && link->item != 0 ? live_menu_of(link) : nullptr;
            if (menu) disable_menu_item(menu, link->item);
        } else {
            refresh_item_text(command_group, link);
        }
    }
}

int16_t command_enabled_status(int16_t command_group) {
    if (!valid_group(command_group) || !g_status_set[command_group]) return 1;
    return g_last_status[command_group];
}
