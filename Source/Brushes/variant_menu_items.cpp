/*
 * Lists the variant selector's names in a menu and gives the current variant's place. The selector
 * counts from 1, while the place returned counts from 0.
 */
#include "Brushes/variant_menu_items.h"

#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"

namespace {
// Appends one name after item after; false when the menu did not grow.
bool append_name(MenuHandle menu, const uint8_t* text, int16_t after) {
    // A name that would read as menu markup is shown as it stands.
    const int16_t before = count_menu_items(menu);
    insert_menu_item_after(menu, reinterpret_cast<ConstStringPtr>("\001x"), after);
    if (count_menu_items(menu) == before) return false;
    // Str63 holds a length byte and 63 characters, so longer names are cut.
    const uint8_t length = text[0] < 63 ? text[0] : 63;
    Str63 name = {};
    name[0] = length;
    for (uint8_t i = 1; i <= length; ++i)
        name[i] = text[i];
    set_menu_item_text(menu, int16_t(after + 1), name);
    return true;
}
} // namespace

void append_variant_menu_items(MenuHandle menu, int16_t count) {
    if (!menu) return;
    const int16_t variants = variant_count();
    if (variants == 0) {
        if (current_variant.version_number != 0) append_name(menu, current_variant.variant_name, count);
        return;
    }
    // With count 4, the first name goes in after item 4 and becomes item 5. The first failure ends
    // the list, so no gap is left.
    for (int16_t n = 1; n <= variants; ++n) {
        uint8_t name[256] = {};
        if (!variant_name_at(n, name) || !append_name(menu, name, int16_t(count + n - 1))) return;
    }
}

int16_t current_variant_index() {
    if (current_variant.version_number == 0) return -1;
    // Selector index 3 gives 2; an index of 0 or less gives 0.
    return variant_count() > 0 && brush_library_state.variant_index > 0
               ? int16_t(brush_library_state.variant_index - 1)
               : 0;
}
