// Dialog 118 of generate mask, bound from the effect's fields (the source in a pop-up of menu 99, the
// inverted check box): what it does beyond them.
#include "Effects/effect_dialog.h"
#include "EditOps/mask_generation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/Daubery/engine_state.h"
#include "Selections/selection_services.h"

namespace {

constexpr int16_t kGenerateHiddenItem = 3;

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

void generate_mask_dialog_opened(void* dialog, void*) {
    hide_dialog_item(static_cast<WindowPtr>(dialog), kGenerateHiddenItem);
    if (MenuHandle menu = effect_dialog_popup_menu(0)) enable_generate_clone_sources(menu);
}
