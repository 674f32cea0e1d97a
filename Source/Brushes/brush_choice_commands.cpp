/*
 * Choosing a look goes through the look selector, which must accept the index before the choice is
 * committed; the submethod is kept in one variable here and mirrored on its palette element.
 */
#include "Brushes/brush_choice_commands.h"

#include "Brushes/brush_variant.h"
#include "Brushes/look_library.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

namespace {
int16_t brush_submethod = 1;

} // namespace

void set_brush_look_by_index(int16_t index) {
    CLookSelector* looks = get_look_selector();
    if (looks && looks->SetCurrentItem(index)) looks->CommitChoice();
}

void set_brush_submethod(int16_t index) {
    brush_submethod = index;
    set_element_short_value(kElementBrushSubmethod, index, false);
}

int16_t get_brush_submethod() {
    return brush_submethod;
}
