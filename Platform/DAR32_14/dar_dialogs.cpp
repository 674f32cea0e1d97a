#include "Platform/DAR32_14/dar_dialogs.h"

// Dialog items arrive with the dialog resources; until a dialog carries items there is nothing to draw.
void draw_dialog(WindowPtr dialog) { (void)dialog; }

int16_t count_dialog_items(WindowPtr dialog) {
    (void)dialog;
    return 0;
}

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"

void set_item_text(Handle item, ConstStringPtr text) {
    if (!item || !text) return;
    if (!set_handle_size(item, text[0])) return;
    std::memcpy(*item, text + 1, text[0]);
}

void get_item_text(Handle item, StringPtr text) {
    text[0] = 0;
    if (!item) return;
    int32_t n = get_handle_size(item);
    if (n > 255) n = 255;
    std::memcpy(text + 1, *item, size_t(n));
    text[0] = static_cast<unsigned char>(n);
}

bool get_dialog_item(WindowPtr dialog, int16_t item, int16_t* kind, Handle* handle, Rect* box) {
    if (kind) *kind = 0;
    if (handle) *handle = nullptr;
    if (box) *box = Rect{};
    return dialog && item >= 1 && item <= count_dialog_items(dialog);
}
