#pragma once
// The two classes of palette items by kind, as the palette item layout takes them.
#include <cstdint>

// 1 for kinds above 8 and for kinds 4 and 7, else 3.
int16_t palette_item_class(int16_t kind);
// The class is not 3.
bool palette_item_class_is_one(int16_t kind);
