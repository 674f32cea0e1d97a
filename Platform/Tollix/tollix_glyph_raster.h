#pragma once
// The one glyph rasteriser: FreeType's anti-aliased rendering of a character of a cached face at a pixel
// size and a sub-pixel pen position, as 8-bit coverage rows.
#include <cstdint>
#include <vector>

struct TQXFace;

struct TQXGlyphCoverage {
    int32_t left = 0; // first column, in whole pixels right of the pen's whole pixel
    int32_t top = 0;  // rows from the first row down to the baseline (FreeType's bitmap top)
    int32_t width = 0;
    int32_t rows = 0;
    int32_t advanceX = 0; // the pen's advance in 1/64 pixels
    int32_t advanceY = 0;
    std::vector<uint8_t> coverage; // rows × width bytes, top row first, 0 none to 255 full
};

// Hinted: FreeType's default loading at a whole pixel size (the pixel size is rounded), embedded bitmaps
// allowed and turned into 0 or 255; the interface text of the window layer and the Windows stand-in.
// Unhinted: the outline in font units scaled exactly to the pixel size, no embedded bitmap; the same
// geometry as the drawing kit's outlines.
enum class TQXHinting : uint8_t { kUnhinted, kHinted };

class TQXGlyphRaster {
  public:
    // Renders a Unicode character with the pen at (originX, originY) pixels from its whole pixel (x to the
    // right, y upwards; each a fraction in [0, 1)). A character the face has no glyph for renders the face's
    // missing-glyph shape when missingGlyph is true, else the call fails. False when FreeType fails.
    static bool Render(TQXFace* face, uint32_t character, float pixelSize, float originX, float originY,
                       TQXHinting hinting, bool missingGlyph, TQXGlyphCoverage& out);
    // The advance of a character in 1/64 pixels, as Render gives it, without rendering.
    static bool Advance(TQXFace* face, uint32_t character, float pixelSize, TQXHinting hinting,
                        int32_t& advanceX);
    // The face's ascender (positive) and descender (negative) at a pixel size, in 1/64 pixels.
    static bool LineMetrics(TQXFace* face, float pixelSize, TQXHinting hinting, int32_t& ascender,
                            int32_t& descender);
};
