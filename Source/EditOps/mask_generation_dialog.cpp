// Dialog 118 of generate mask: the source in a pop-up of menu 99 and the inverted check box.
#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "EditOps/mask_generation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/Daubery/engine_state.h"
#include "Selections/selection_services.h"

namespace {

constexpr int16_t kGenerateMaskDialog = 118, kGenerateSourceMenu = 99;
constexpr int16_t kGenerateOkItem = 1, kGenerateCancelItem = 2, kGenerateHiddenItem = 3, kGenerateSourceItem = 4, kGenerateInvertedItem = 5;

// The clone sources can be chosen only with a clone source, its selection only when it has one.
void enable_generate_clone_sources(MenuHandle menu) {
    picture* clone = engine_clone_source_picture();
    for (int16_t item : {generate_from_clone_difference, generate_from_clone_luminance}) {
        if (clone != nullptr)
            enable_menu_item(menu, item);
        else
            disable_menu_item(menu, item);
    }
    if (clone != nullptr && (has_selected_friskets(clone) || clone->selection_mask_present != 0))
        enable_menu_item(menu, generate_from_clone_selection);
    else
        disable_menu_item(menu, generate_from_clone_selection);
}

} // namespace

bool generate_mask_dialog(int16_t* source, bool* inverted_out) {
    set_cursor_by_id(cursor_arrow, false);
    MenuHandle menu = load_menu(kGenerateSourceMenu);
    if (menu == nullptr) return false;
    WindowPtr dialog = open_centered_dialog(kGenerateMaskDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        free_menu(menu);
        return false;
    }
    enable_generate_clone_sources(menu);
    set_dialog_popup(dialog, kGenerateSourceItem, menu, *source);
    hide_dialog_item(dialog, kGenerateHiddenItem);
    set_dialog_item_checked(dialog, kGenerateInvertedItem, *inverted_out);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool inverted = *inverted_out;
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kGenerateCancelItem) break;
        if (item == kGenerateInvertedItem) {
            inverted = !inverted;
            set_dialog_item_checked(dialog, kGenerateInvertedItem, inverted);
        } else if (item == kGenerateOkItem) {
            const int16_t chosen = get_dialog_popup_value(dialog, kGenerateSourceItem);
            if (chosen >= generate_from_grain && chosen <= generate_from_colour_distance) *source = chosen;
            *inverted_out = inverted;
            accepted = true;
            break;
        }
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    free_menu(menu);
    return accepted;
}
