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
void palette_obj::FitContent() {}
bool palette_obj::HasValue32() const {
    return false;
}
bool palette_obj::HasIndex() const {
    return false;
}
bool palette_obj::HasState() const {
    return false;
}
bool palette_obj::HasText() const {
    return false;
}
int32_t palette_obj::GetValue32() const {
    return -65536;
}
int16_t palette_obj::GetIndex() const {
    return -1;
}
int16_t palette_obj::GetState() const {
    return 0;
}
void palette_obj::GetText(StringPtr out) const {
    if (out) out[0] = 0;
}

std::vector<score_card_object*>& palette_card_list() {
    static std::vector<score_card_object*> cards;
    return cards;
}

void get_control_command_name(const palette_obj* control, StringPtr out) {
    out[0] = 0;
    if (!control || control->kind != palette_kind_push_btn) return;
    const unsigned char* name = static_cast<const push_btn_object*>(control)->command_name;
    const unsigned char n = name[0] > 63 ? 63 : name[0];
    for (unsigned char i = 0; i <= n; ++i)
        out[i] = name[i];
    out[0] = n;
}
