// Glyphs of a laid-out text drawn through the kit's scan converter, against FreeType's anti-aliased
// rendering of the same characters at the same size and pen; the shadow at its offset in its own colour,
// each contour keeping its colour and opacity.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "DrawKit/font.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Platform/Tollix/tollix_font.h"
#include "Shapes/float_shape.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

constexpr int32_t kCanvasW = 200, kCanvasH = 160;

class GlyphDrawing : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        ASSERT_NE(first_font, nullptr);
        if (scan_converter == nullptr) {
            made_converter = new_scan_converter();
            scan_converter = made_converter;
        }
        ASSERT_NE(scan_converter, nullptr);
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, first_font->core_font->GetFile(), first_font->core_font->GetFaceIndex(), &face),
                  0);
        layer = create_text_layer(60 << 16, 100 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
    }
    void TearDown() override {
        if (layer != nullptr) dispose_text_layer(layer);
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
        if (made_converter != nullptr) {
            scan_converter = nullptr;
            delete made_converter;
        }
        TextFixture::TearDown();
    }
    // A map of the canvas's size with no coverage anywhere.
    static std::unique_ptr<CPixmap> clear_map() {
        auto map = std::make_unique<CPixmap>(LongRect{0, 0, kCanvasW, kCanvasH}, kPixelDepth32);
        map->Fill(0xFF000000u);
        return map;
    }
    static int coverage_at(const CPixmap& map, int x, int y) {
        return 255 - static_cast<int>(reinterpret_cast<const uint32_t*>(map.Row(y))[x] >> 24);
    }

    CScanConverter* made_converter = nullptr;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

// The drawn coverage of each character against FreeType's unhinted rendering at the pen where the text
// stands: within 24 of 255 at any pixel, and the differences summed within 8% of the glyph's ink (both
// flatten curves, each its own way).
TEST_F(GlyphDrawing, DrawnGlyphsAgreeWithFreeTypesRendering) {
    for (int ppem : {12, 24, 48}) {
        // The placement's scale is the layout size x 0.5 / 12, taking 36 units an em to ppem pixels.
        set_layout_size(b, static_cast<float>(ppem) * 2.0f / 3.0f);
        ASSERT_EQ(FT_Set_Char_Size(face, 0, ppem * 64, 72, 72), 0);
        for (char c : {'o', 'g', '@', 'W', 'e'}) {
            SCOPED_TRACE(testing::Message() << "'" << c << "' at " << ppem);
            const char text[2] = {c, 0};
            set_text(b, text);
            float origin[2];
            get_text_origin(b, origin);
            ASSERT_EQ(origin[0], std::floor(origin[0]));
            ASSERT_EQ(origin[1], std::floor(origin[1]));
            auto map = clear_map();
            ASSERT_TRUE(b->placement->DrawFillShape(*map, LongRect{0, 0, kCanvasW, kCanvasH}, identity_float_affine, true));
            ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
            ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int left = static_cast<int>(origin[0]) + face->glyph->bitmap_left;
            const int top = static_cast<int>(origin[1]) - face->glyph->bitmap_top;
            int worst = 0;
            double differences = 0.0, ink = 0.0;
            for (int y = 0; y < kCanvasH; ++y) {
                for (int x = 0; x < kCanvasW; ++x) {
                    const int bx = x - left, by = y - top;
                    const bool inside = bx >= 0 && by >= 0 && bx < static_cast<int>(bm.width) &&
                                        by < static_cast<int>(bm.rows);
                    const int theirs = inside ? bm.buffer[by * bm.pitch + bx] : 0;
                    const int ours = coverage_at(*map, x, y);
                    worst = std::max(worst, std::abs(ours - theirs));
                    differences += std::abs(ours - theirs);
                    ink += theirs;
                }
            }
            EXPECT_GT(ink, 255.0);
            EXPECT_LE(worst, 24);
            EXPECT_LE(differences, 0.08 * ink);
        }
    }
}

TEST_F(GlyphDrawing, TheShadowIsDrawnAtItsOffsetInItsColour) {
    set_layout_size(b, 16.0f);
    set_text(b, "o");
    set_text_color(b, 0x00FF0000);
    text_glyph* g = b->placement->Glyph(0);
    ASSERT_TRUE(own_glyph_outline(g));
    ASSERT_EQ(g->contours.count, 1u);
    auto fill = clear_map(), shadow = clear_map();
    const LongRect all{0, 0, kCanvasW, kCanvasH};
    ASSERT_TRUE(draw_glyph_fill(g, *fill, all, identity_float_affine, 0, true));
    set_shadow_offset(b, Point{7, -5}); // v, h
    ASSERT_TRUE(draw_glyph_shadow(g, *shadow, all, identity_float_affine, 0x000000FF, 0.5f, 0, true));
    int compared = 0;
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x)
            if (x + 5 >= 0 && x + 5 < kCanvasW && y - 7 >= 0) {
                const int c = coverage_at(*fill, x + 5, y - 7);
                EXPECT_EQ(coverage_at(*shadow, x, y), c) << x << ", " << y;
                compared += c > 0;
            }
    EXPECT_GT(compared, 20);
    // The contour keeps its own colour and opacity after the shadow has borrowed them.
    EXPECT_EQ(g->contours[0]->fill_color, 0x00FF0000u);
    EXPECT_EQ(g->contours[0]->fill_opacity, 1.0f);
    // Drawn in colour, the shadow takes the colour it was given.
    auto colour = std::make_unique<CPixmap>(all, kPixelDepth32);
    colour->Fill(0x00FFFFFFu);
    ASSERT_TRUE(draw_glyph_shadow(g, *colour, all, identity_float_affine, 0x000000FF, 1.0f, 0, false));
    bool blue = false;
    for (int y = 0; y < kCanvasH && !blue; ++y)
        for (int x = 0; x < kCanvasW; ++x)
            if ((reinterpret_cast<const uint32_t*>(colour->Row(y))[x] & 0xFFFFFF) == 0x0000FF) blue = true;
    EXPECT_TRUE(blue);
}

TEST_F(GlyphDrawing, CoverageMasksTakeEveryContourAtFullStrength) {
    set_layout_size(b, 16.0f);
    set_text(b, "o:");
    set_opacity(b, 0.25f);
    const LongRect all{0, 0, kCanvasW, kCanvasH};
    CPixmap mask(all, kPixelDepth8);
    mask.Fill(0);
    ASSERT_TRUE(b->placement->RenderFillCoverage(mask, all, identity_float_affine));
    int full = 0;
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x)
            full += mask.Row(y)[x] == 255;
    EXPECT_GT(full, 20);
}

} // namespace
