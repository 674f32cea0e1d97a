#pragma once
// The kit's font manager: every CFont the program draws with, over the core library's font list, in the
// order the list was built (fonts of one family follow each other). Fonts live as long as the manager;
// other records only refer to them.
#include <cstdint>

#include "DrawKit/font.h"
#include "DrawKit/kit_queue.h"

class CScanConverter;
class TFontList;
class TQXString;

class FontManager {
  public:
    // An empty manager. Without a core font list (tests) it finds only the fonts it lists.
    FontManager(TFontList* list, CScanConverter* converter);
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The listed font of that name, ignoring case; else the core library's font of the name or its
    // substitute, one CFont for each core font; null when there is none or memory is short.
    CFont* FindFont(const TQXString& name);
    // The listed font over the core font, else a new one at the end of the list; null for a null core font
    // or when memory is short.
    CFont* FontFor(TQXFont* core);
    // Lists every core font of kind 0 or 1. A first build orders the list by the core library's name
    // ordering; later builds append the fonts not yet listed.
    void BuildFontList();

    // The first listed font and the one after a font; null past the end.
    CFont* FirstFont() const;
    CFont* NextFont(const CFont* font) const;

    TFontList* font_list;
    CScanConverter* scan_converter;
    CQueue fonts;
    // The interface's font (named by the start-up strings), which text falls back to; null until set.
    CFont* default_font = nullptr;
};

// The program's font manager, made by the palette start-up; null until then.
extern FontManager* font_manager;
