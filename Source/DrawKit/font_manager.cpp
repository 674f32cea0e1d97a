#include "DrawKit/font_manager.h"

#include <new>

#include "Platform/Tollix/tollix_font.h"

FontManager* font_manager = nullptr;

FontManager::FontManager(TFontList* list, CScanConverter* converter)
    : font_list(list), scan_converter(converter) {}

FontManager::~FontManager() {
    while (!fonts.IsEmpty()) {
        CQueue* node = fonts.next;
        node->Unlink();
        delete node;
    }
}

CFont* FontManager::FirstFont() const {
    return fonts.IsEmpty() ? nullptr : static_cast<CFont*>(fonts.next);
}

CFont* FontManager::NextFont(const CFont* font) const {
    if (font == nullptr || font->next == &fonts) return nullptr;
    return static_cast<CFont*>(font->next);
}

CFont* FontManager::FindFont(const TQXString& name) {
    for (CFont* f = FirstFont(); f != nullptr; f = NextFont(f))
        if (f->core_font->GetName().IsEqualNotCaseSensitive(name)) return f;
    if (font_list == nullptr) return nullptr;
    TQXFont* core = nullptr;
    font_list->FindFont(name, kQXFontTypeAny, 0, 0, core, -1);
    // A substituted font is one the list may hold already under its own name: FontFor finds it by the core
    // font, so asking for a missing name twice gives the same CFont.
    return FontFor(core);
}

CFont* FontManager::FontFor(TQXFont* core) {
    if (core == nullptr) return nullptr;
    for (CFont* f = FirstFont(); f != nullptr; f = NextFont(f))
        if (f->core_font == core) return f;
    auto* f = new (std::nothrow) CFont(core, scan_converter, this);
    if (f != nullptr) fonts.Append(f);
    return f;
}

void FontManager::BuildFontList() {
    if (font_list == nullptr) return;
    const bool first_build = fonts.IsEmpty();
    TQXFont* const* cores = font_list->GetFonts();
    const int32_t count = font_list->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        TQXFont* core = cores[i];
        if (core == nullptr || (core->GetKind() != 0 && core->GetKind() != 1)) continue;
        if (!first_build) {
            FontFor(core);
            continue;
        }
        auto* f = new (std::nothrow) CFont(core, scan_converter, this);
        if (f == nullptr) continue;
        CFont* before = FirstFont();
        while (before != nullptr && !core->GetName().IsLess(before->core_font->GetName()))
            before = NextFont(before);
        // Appending to a node links the new font in just ahead of it.
        if (before != nullptr) {
            before->Append(f);
        } else {
            fonts.Append(f);
        }
    }
}
