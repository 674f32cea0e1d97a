#pragma once
// The outlines a text placement's glyphs share: each 8-bit character of a font built once, with its
// origin at the layout origin, and every glyph of it given that outline moved to its pen. A glyph's
// outline is then the same whatever was laid out or typed before it, and laying a text out again asks
// the font for nothing and copies nothing.
#include <cstdint>

class CFont;
struct text_glyph;

class CGlyphOutlineCache {
  public:
    CGlyphOutlineCache() = default;
    ~CGlyphOutlineCache();
    CGlyphOutlineCache(const CGlyphOutlineCache&) = delete;
    CGlyphOutlineCache& operator=(const CGlyphOutlineCache&) = delete;

    // Whether a code's outline is kept here (two-byte codes are built at each pen instead).
    static bool Holds(uint32_t code) { return code < 256; }
    // Gives g the outline of its code in the font, its origin moved to the pen (a point of the 16.16
    // grid), and its advance: left as it is when g already holds that outline there, written over a copy
    // of its own that g made of it, else shared (text_glyph.h). False when the font gives no outline for
    // the code; g then has no contours and keeps its advance.
    bool PlaceOutline(text_glyph* g, CFont* font, const float pen[2]);
    // Forgets every outline (the font changed); one that glyphs still share goes with the last of them.
    void Clear();

  private:
    // The outline of a code in the font, built when it is not here yet or was another font's.
    text_glyph* Outline(uint32_t code, CFont* font);
    text_glyph* outlines[256] = {};
};
