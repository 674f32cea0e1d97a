#include "Brushes/variant_menu_items.h"

#include "Brushes/brush_variant.h"

void append_variant_menu_items(MenuHandle menu, int16_t count) {
    if (!menu || current_variant.version_number == 0) return;
    // A name that would read as menu markup is shown as it stands.
    const int16_t before = count_menu_items(menu);
    insert_menu_item_after(menu, reinterpret_cast<ConstStringPtr>("\001x"), count);
    if (count_menu_items(menu) == before) return;
    const uint8_t length = current_variant.variant_name[0] < 63 ? current_variant.variant_name[0] : 63;
    Str63 name = {};
    name[0] = length;
    for (uint8_t i = 1; i <= length; ++i)
        name[i] = current_variant.variant_name[i];
    set_menu_item_text(menu, int16_t(count + 1), name);
}

int16_t current_variant_index() {
    return current_variant.version_number == 0 ? -1 : 0;
}

bool select_variant_by_index(int16_t index) {
    return index == 0 && current_variant.version_number != 0;
}
