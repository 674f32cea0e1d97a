/*
 * Outlines a dialog's default push button, draws etched frames in the current port and shortens
 * length-prefixed texts with an ellipsis. The functions share no state of their own. The outline
 * leaves the port set to the dialog and the pen back to normal; the frame puts back the foreground
 * colour it found.
 */
#include "Controls/dialog_decor.h"

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"

void outline_default_button(WindowPtr dialog) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog, 1, &kind, &handle, &box);
    if (kind != push_button_item) return;
    set_port(dialog);
    pen_size(3, 3);
    inset_rect(&box, -4, -4);
    frame_round_rect(&box, 16, 16);
    pen_normal();
}

void draw_etched_frame(const Rect& r) {
    const uint32_t keep = get_fore_color24();
    // GetSysColor gives 0x00BBGGRR while the port's colours are 0xRRGGBB, so red and blue change
    // places: 0x332211 becomes 0x112233.
    const auto rgb = [](DWORD c) { return uint32_t(c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
    Rect shadow = r;
    shadow.right = int16_t(shadow.right - 1);
    shadow.bottom = int16_t(shadow.bottom - 1);
    set_fore_color24(rgb(GetSysColor(COLOR_BTNSHADOW)));
    frame_rect(&shadow);
    Rect light = shadow;
    light.top = int16_t(light.top + 1);
    light.left = int16_t(light.left + 1);
    light.bottom = int16_t(light.bottom + 1);
    light.right = int16_t(light.right + 1);
    set_fore_color24(rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    frame_rect(&light);
    set_fore_color24(keep);
}

// A one-byte text that is too wide ends 2 bytes long, or 3 in Japanese, so the buffer needs room
// past the original length.
bool truncate_pstring_to_width(unsigned char* text, int16_t width) {
    if (get_pstring_width(text) <= width) return false;
    bool japanese = QXIsJapanSystem();
    static const unsigned char japanese_ellipsis[] = {2, 0x81, 0x63};
    // The ellipsis of the program's Western code page (U+2026); 0xC9 there is a capital E acute.
    const unsigned char ellipsis_byte = 0x85;
    int16_t ellipsis_width = japanese ? get_pstring_width(japanese_ellipsis) : get_char_width(ellipsis_byte);
    // The ellipsis gets its room first: with width 60, a 10-pixel ellipsis and 8-pixel characters,
    // 10 characters shrink to 6 (48 <= 50). One byte stays however narrow the width.
    while (text[0] > 1 && get_pstring_width(text) > width - ellipsis_width)
        --text[0];
    // A cut must not leave the lead byte of a double-byte character last.
    if (japanese && text[0] > 1 &&
        get_char_byte_type(reinterpret_cast<const char*>(text + 1), text[0] - 1) == -1)
        --text[0];
    if (japanese) {
        // The length is a single byte, so two more fit only up to 253; a longer text stays cut
        // without an ellipsis.
        if (text[0] <= 253) {
            text[text[0] + 1] = 0x81;
            text[text[0] + 2] = 0x63;
            text[0] = static_cast<unsigned char>(text[0] + 2);
        }
    } else if (text[0] <= 254) {
        text[text[0] + 1] = ellipsis_byte;
        text[0] = static_cast<unsigned char>(text[0] + 1);
    }
    return true;
}
