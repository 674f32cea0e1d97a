#include "DrawKit/font_manager.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

CFont* first_font = nullptr;
CFont* default_font = nullptr;

} // namespace

void CFont::copy_name(char* out, int32_t n) const {
    if (out == nullptr || n <= 0) return;
    std::strncpy(out, font_name, static_cast<size_t>(n) - 1);
    out[n - 1] = 0;
}

int32_t CFont::GetKerning(const CFont* font, uint16_t first, uint16_t second) {
    (void)font;
    (void)first;
    (void)second;
    return 0;
}

CFont* font_manager_add(const char* name, int32_t kind) {
    auto* f = new (std::nothrow) CFont{};
    if (f == nullptr) return nullptr;
    std::strncpy(f->font_name, name ? name : "", sizeof f->font_name - 1);
    f->font_kind = kind;
    CFont** tail = &first_font;
    while (*tail != nullptr)
        tail = &(*tail)->next_font;
    *tail = f;
    return f;
}

CFont* font_manager_find(const char* name) {
    if (name == nullptr) return nullptr;
    for (CFont* f = first_font; f != nullptr; f = f->next_font)
        if (strcasecmp(f->font_name, name) == 0) return f;
    return nullptr;
}

CFont* font_manager_first_font() {
    return first_font;
}

CFont* font_manager_default_font() {
    return default_font;
}

void font_manager_set_default_font(CFont* font) {
    default_font = font;
}

void font_manager_clear() {
    while (first_font != nullptr) {
        CFont* next = first_font->next_font;
        delete first_font;
        first_font = next;
    }
    default_font = nullptr;
}
