#include "Palettes/edit_text_object.h"

void edit_text_object::SetValue32(int32_t v, bool) {
    value = v;
}
