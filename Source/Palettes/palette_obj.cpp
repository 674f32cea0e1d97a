#include "Palettes/palette_obj.h"

#include "Controls/ui_elements.h"

void palette_obj::RegisterElement(bool add) {
    register_element_by_name(add, element_name, this);
}
void palette_obj::Redraw(bool) {}
void palette_obj::SetEnabled(bool, bool) {}
void palette_obj::SetState(bool, bool) {}
void palette_obj::SetValue16(int16_t, bool) {}
void palette_obj::SetValue32(int32_t, bool) {}
void palette_obj::SetData(const void*, bool) {}
void palette_obj::SetText(ConstStringPtr, bool) {}

std::vector<score_card_object*>& palette_card_list() {
    static std::vector<score_card_object*> cards;
    return cards;
}
