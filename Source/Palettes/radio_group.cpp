/*
 * Passes a member's registration, choice and enabling on to its radio group, so that the members
 * act as one.
 */
#include "Palettes/radio_group.h"

#include "Controls/element_groups.h"

void radio_member::RegisterElement(bool add) {
    if (kind != palette_kind_radio_btn && group && item != group->first) return;
    palette_obj::RegisterElement(add);
}

void radio_member::SetValue16(int16_t value, bool redraw) {
    set_radio_group_choice(group, value, redraw);
    // Card-level choices are one higher than the index: 2 is passed on as 3.
    if (kind != palette_kind_radio_btn) set_radio_group_choice(card_group, int16_t(value + 1), redraw);
}

void radio_member::SetEnabled(bool enabled, bool redraw) {
    if (group)
        enable_radio_group(enabled, group, redraw);
    else
        disabled = enabled ? 0 : 1;
}

// Gives -1 without a group.
int16_t radio_member::GetIndex() const {
    return group ? group->choice : -1;
}
