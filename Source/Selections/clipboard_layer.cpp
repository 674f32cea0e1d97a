#include "Selections/clipboard_layer.h"

#include <cstring>

#include "Platform/Win32/win32.h"

// Copy and Cut do not make a clipboard layer yet: the clipboard holds no layer.
picture* clipboard_layer = nullptr;

int32_t system_clipboard_text_size() {
    if (!OpenClipboard(nullptr)) return 0;
    int32_t size = 0;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(h))) {
            size = int32_t(strnlen(text, GlobalSize(h)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return size;
}
