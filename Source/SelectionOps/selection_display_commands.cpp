/*
 * Lets the user pick the mask colour: once register_selection_display_procs has run, a click on
 * the element bound to command 417 opens the colour chooser, starting from the current colour.
 */
#include "SelectionOps/selection_display_commands.h"

#include "Color/choose_color.h"
#include "Controls/alerts.h"
#include "Controls/element_binders.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/select_mask.h"

namespace {
constexpr int16_t kMaskColorPrompt = 187;
constexpr int16_t kSetMaskColorCommand = 417;
} // namespace

void choose_mask_color() {
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessageList, kMaskColorPrompt);
    uint32_t picked = 0;
    // The mask colour is set only when choose_color reports success; otherwise picked is ignored
    // and the colour stays.
    if (choose_color(current_mask_color, &picked, prompt)) set_mask_color(picked);
}

bool click_set_mask_color(palette_obj*, event_record*) {
    choose_mask_color();
    return true;
}

namespace {
const element_binding<program_rect_click_fn> kDisplayProgramRectClicks[] = {
    {kSetMaskColorCommand, click_set_mask_color}};
const element_procs kDisplayProcs{.program_rect_clicks = kDisplayProgramRectClicks};
} // namespace

void register_selection_display_procs() {
    register_element_procs(kDisplayProcs);
}
