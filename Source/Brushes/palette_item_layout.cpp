/*
 * Sorts kinds into two classes: 8 gives 3, 9 gives 1.
 */
#include "Brushes/palette_item_layout.h"

int16_t palette_item_class(int16_t kind) {
    return kind > 8 || kind == 4 || kind == 7 ? 1 : 3;
}

bool palette_item_class_is_one(int16_t kind) {
    return palette_item_class(kind) != 3;
}
