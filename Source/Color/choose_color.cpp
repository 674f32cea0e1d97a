/*
 * Runs the system colour picker, widening the packed colour to 16-bit channels on the way in and
 * narrowing a confirmed pick on the way out.
 */
#include "Color/choose_color.h"

#include "Controls/cursor_manager.h"
#include "Platform/DAR32_14/dar_color_picker.h"

namespace {
constexpr int32_t kPickerCursor = 4;
}

bool choose_color(uint32_t colour, uint32_t* out, ConstStringPtr prompt) {
    if (!out) return false;
    static const unsigned char kNoPrompt[] = {0};
    // Times 257 copies the byte into both halves, so 0x80 goes in as 0x8080 and the division by
    // 257 below gives 0x80 back.
    const rgb16 in{uint16_t(((colour >> 16) & 0xFF) * 257), uint16_t(((colour >> 8) & 0xFF) * 257),
                   uint16_t((colour & 0xFF) * 257)};
    rgb16 picked;
    set_cursor_by_id(kPickerCursor, false);
    const bool confirmed = run_color_picker(prompt ? prompt : kNoPrompt, Point{0, 0}, &in, &picked);
    set_cursor_by_id(-1, false);
    if (confirmed)
        *out = uint32_t(picked.red / 257) << 16 | uint32_t(picked.green / 257) << 8 | picked.blue / 257;
    return confirmed;
}
