#include "Platform/DAR32_14/dar_char_types.h"

#include "Platform/Win32/win32.h"

int16_t char_byte_type_in_system_code_page(const char* text, int16_t offset) {
    if (!text || offset < 0) return 0;
    // A byte is a second byte only when the character it belongs to started one before it, so walk
    // whole characters from the start.
    int16_t at = 0;
    while (at < offset) {
        if (IsDBCSLeadByte(static_cast<BYTE>(text[at]))) {
            if (at + 1 == offset) return 1;
            at = static_cast<int16_t>(at + 2);
        } else {
            ++at;
        }
    }
    return IsDBCSLeadByte(static_cast<BYTE>(text[offset])) ? -1 : 0;
}
