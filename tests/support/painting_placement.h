#pragma once
// A stand-in text placement for compositing tests: it paints every pixel it is given with a colour made
// from the pixel's canvas position, so a compositor that hands it a wrong area or translation shows.
#include <cstdint>

#include "DrawKit/pixmap.h"
#include "Text/text_block.h"
#include "Text/text_placement.h"

namespace pictest {

// Opaque (top byte 0) with the canvas position in its colour.
inline uint32_t text_marker(int x, int y) {
    return 0x00800000u | static_cast<uint32_t>(x & 0xFF) << 8 | static_cast<uint32_t>(y & 0xFF);
}

class painting_placement : public CTextPlacement {
  public:
    using CTextPlacement::CTextPlacement;
    void UpdateGlyphBounds() override { glyph_bounds = float_rect{0, 0, 1, 1}; }
    bool DrawFillShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool) override {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(dst.Row(y));
            for (int32_t x = area.left; x < area.right; ++x)
                row[x] = text_marker(static_cast<int>(x - m.tx), static_cast<int>(y - m.ty));
        }
        return true;
    }
};

// Gives the text layer's block the painting placement in place of its own.
inline void paint_text_with_positions(text_block* b) {
    CTextPlacement* plain = b->placement;
    b->placement = new painting_placement(b, b->font, b->color, &b->frame);
    delete_text_placement(plain, 1);
}

} // namespace pictest
