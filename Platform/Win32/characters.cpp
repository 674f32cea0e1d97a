// Character stepping in the system's code page. The code page is Japanese (932) when the locale's
// language is, as the locale variables say in the order the C library reads them. They are read at the
// first question and the answer kept, as the system fixes its code page when the program starts: a label
// asks once for every character it steps through.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Platform/Win32/win32.h"

namespace {

bool read_japanese_code_page() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0) return std::strncmp(value, "ja", 2) == 0;
    }
    return false;
}

enum class code_page_answer { unread, japanese, other };
code_page_answer g_code_page = code_page_answer::unread;

bool japanese_code_page() {
    if (g_code_page == code_page_answer::unread)
        g_code_page = read_japanese_code_page() ? code_page_answer::japanese : code_page_answer::other;
    return g_code_page == code_page_answer::japanese;
}

// Lead bytes of two-byte characters in code page 932.
bool is_lead_byte_932(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

void reread_system_code_page() {
    g_code_page = code_page_answer::unread;
}

BOOL IsDBCSLeadByte(BYTE c) {
    return japanese_code_page() && is_lead_byte_932(c);
}

LPSTR CharNextA(LPCSTR text) {
    if (text == nullptr) return nullptr;
    if (*text == 0) return const_cast<LPSTR>(text);
    if (IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text[1] != 0) return const_cast<LPSTR>(text + 2);
    return const_cast<LPSTR>(text + 1);
}
