#pragma once
// The drawing kit's fonts: the list of every font the program can draw with, kept in the order it was
// built (fonts of one family follow each other), its first font and its default font. Fonts live as
// long as the list; other records only refer to them.
#include <cstdint>

class CFont {
  public:
    // The font's name as a zero-terminated string, cut to fit n bytes (n > 0).
    void copy_name(char* out, int32_t n) const;
    const char* name() const { return font_name; }
    int32_t kind() const { return font_kind; }
    // The kerning of a pair in ems as 16.16. The fonts carry no kerning table yet, so every pair is 0.
    static int32_t GetKerning(const CFont* font, uint16_t first, uint16_t second);

    char font_name[64];
    int32_t font_kind;
    CFont* next_font;
};

// Appends a font to the list (the list building at start-up calls it for every font found); null when
// memory is short. The name is cut to 63 bytes.
CFont* font_manager_add(const char* name, int32_t kind);
// The font whose name equals the given one, ignoring case; null when none.
CFont* font_manager_find(const char* name);
CFont* font_manager_first_font();
// The font named by the kit's default font name, or null when it is not in the list.
CFont* font_manager_default_font();
void font_manager_set_default_font(CFont* font);
// Frees every font (at exit, and between tests).
void font_manager_clear();
