/*
 * Renders single glyphs to 8-bit coverage and measures advances and line heights, all in 26.6
 * pixels where FreeType has them so. Render and Advance both go through load_glyph, which leaves
 * the glyph in the face's one slot, hinted at a whole pixel size or scaled by hand at a fractional
 * one. The slot and the face's size are shared state, so each public call holds TQXFaceLock from
 * the look-up of the face until its results are copied out.
 */
#include "Platform/Tollix/tollix_glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

#include "Platform/Tollix/tollix_face_cache.h"

namespace {

// 64 MB of coverage: far above any text size, far below what would exhaust memory.
constexpr size_t kMaxCoverageBytes = size_t(1) << 26;

// 26.6 pixels from a float, rounded to nearest.
FT_F26Dot6 to_26_6(float value) {
    // For example, 0.25 pixel becomes 16.
    return static_cast<FT_F26Dot6>(std::lround(double(value) * 64.0));
}

// Loads a character's glyph into the face's slot, ready to render: hinted at the whole pixel size, or
// unhinted in font units scaled by hand so that fractional sizes keep their exact scale.
bool load_glyph(FT_Face face, uint32_t character, float pixelSize, TQXHinting hinting, bool missingGlyph) {
    // Written as !(pixelSize > 0) so that NaN is refused along with zero and negative sizes.
    if (!face || !(pixelSize > 0) || pixelSize > 32767) return false;
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    // Glyph 0 is the font's missing-glyph shape; it is used only when the caller asks for it.
    if (glyph == 0 && !missingGlyph) return false;
    if (hinting == TQXHinting::kHinted) {
        // 12.4 is hinted at 12 pixels; a size below 0.5 rounds to 0 and is refused.
        const FT_UInt pixels = static_cast<FT_UInt>(std::lround(pixelSize));
        if (pixels == 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) return false;
        return FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Font units to 26.6 pixels: units × size × 64 / em, the factor as 16.16.
    const double scale = double(pixelSize) * 64.0 / double(face->units_per_EM);
    // At 12 pixels and 2048 units per em, scale is 0.375 and factor 24576; a full em of 2048 units
    // becomes 768, which is 12 × 64.
    const FT_Fixed factor = static_cast<FT_Fixed>(std::llround(scale * 65536.0));
    FT_Matrix m = {factor, 0, 0, factor};
    FT_Outline_Transform(&slot->outline, &m);
    // The matrix changes only the outline's points, so the advance has to be scaled separately.
    slot->advance.x = static_cast<FT_Pos>(std::llround(double(slot->advance.x) * scale));
    slot->advance.y = static_cast<FT_Pos>(std::llround(double(slot->advance.y) * scale));
    return true;
}

} // namespace

bool TQXGlyphRaster::Render(TQXFace* handle, uint32_t character, float pixelSize, float originX,
                            float originY, TQXHinting hinting, bool missingGlyph, TQXGlyphCoverage& out) {
    out = TQXGlyphCoverage();
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(handle);
    if (!load_glyph(face, character, pixelSize, hinting, missingGlyph)) return false;
    FT_GlyphSlot slot = face->glyph;
    // Taken before rendering, so they may be set even when the call returns false.
    out.advanceX = static_cast<int32_t>(slot->advance.x);
    out.advanceY = static_cast<int32_t>(slot->advance.y);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Pos dx = to_26_6(originX), dy = to_26_6(originY);
        // Must come before rendering, since a shift by part of a pixel changes the coverage. A
        // glyph that loads as a bitmap skips this branch and ignores the origin.
        if (dx || dy) FT_Outline_Translate(&slot->outline, dx, dy);
        // A glyph whose bitmap would be this large (a size no text asks for) is refused, not allocated.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // The control box encloses the whole outline, and 2 pixels allow for partly covered edges.
        // The product is taken in double so it can't overflow; 8192 × 8192 is just within the
        // limit.
        const double width = double(box.xMax - box.xMin) / 64 + 2,
                     height = double(box.yMax - box.yMin) / 64 + 2;
        if (width * height > double(kMaxCoverageBytes)) return false;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    } else if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        return false;
    }
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int32_t>(bm.width);
    out.rows = static_cast<int32_t>(bm.rows);
    // A space gives an empty bitmap: nothing is copied, and the call succeeds with only the
    // advance of use.
    out.coverage.resize(size_t(out.width) * size_t(out.rows));
    for (int32_t y = 0; y < out.rows; ++y) {
        // FreeType's rows may be padded, so the source moves by pitch while the copy is packed at
        // width bytes a row. One-bit rows keep the leftmost pixel in the top bit: x = 10 is bit 5
        // of byte 1, and becomes 0 or 255.
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        uint8_t* to = out.coverage.data() + size_t(y) * size_t(out.width);
        for (int32_t x = 0; x < out.width; ++x)
            to[x] = bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] : ((row[x / 8] >> (7 - x % 8)) & 1) * 255;
    }
    return true;
}

// A character the font lacks gets the advance of glyph 0. On failure advanceX is left as it was.
bool TQXGlyphRaster::Advance(TQXFace* handle, uint32_t character, float pixelSize, TQXHinting hinting,
                             int32_t& advanceX) {
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(handle);
    if (!load_glyph(face, character, pixelSize, hinting, true)) return false;
    advanceX = static_cast<int32_t>(face->glyph->advance.x);
    return true;
}

bool TQXGlyphRaster::LineMetrics(TQXFace* handle, float pixelSize, TQXHinting hinting, int32_t& ascender,
                                 int32_t& descender) {
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(handle);
    if (!face || !(pixelSize > 0) || pixelSize > 32767) return false;
    if (hinting == TQXHinting::kHinted) {
        const FT_UInt pixels = static_cast<FT_UInt>(std::lround(pixelSize));
        if (pixels == 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) return false;
        // FreeType's own 26.6 values for the size just set.
        ascender = static_cast<int32_t>(face->size->metrics.ascender);
        descender = static_cast<int32_t>(face->size->metrics.descender);
        return true;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
    const double scale = double(pixelSize) * 64.0 / double(face->units_per_EM);
    // With the scale of 0.375, an ascender of 1901 units gives 713 (712.875 rounded), and a
    // descender below the baseline stays negative.
    ascender = static_cast<int32_t>(std::llround(face->ascender * scale));
    descender = static_cast<int32_t>(std::llround(face->descender * scale));
    return true;
}
