// The kit's fonts over the installed DejaVu faces, in both regimes: glyphs drawn from bitmaps (not
// Japanese) or from outlines (Japanese) against FreeType's own anti-aliased rendering, outlines nested
// with alternating orientation, kerning, look-up by name and substitution, the pen's sub-pixel phases, the
// limit of 1000 bitmaps with the reuse of old blocks, sizes released, glyphs too large for a bitmap block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DrawKit/float_rounding.h"
#include "DrawKit/font.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_font.h"
#include "support/japanese_locale.h"

namespace {

constexpr uint32_t kWhite = 0x00ffffff;
constexpr int32_t kFull = 0x10000;

int32_t px(double pixels) {
    return static_cast<int32_t>(pixels * 65536.0);
}

// A font manager over a core font list of its own, made with the locale of one regime so that the core
// fonts and the kit's fonts agree on it.
class FontFixture : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        locale = std::make_unique<testlocale::japanese_locale>(japanese());
        list = std::make_unique<TFontList>();
        converter.reset(new_scan_converter());
        ASSERT_NE(converter, nullptr);
        manager = std::make_unique<FontManager>(list.get(), converter.get());
        font = manager->FindFont(TQXString255("DejaVu Sans"));
        ASSERT_NE(font, nullptr) << "fonts-dejavu-core is not installed";
        ASSERT_EQ(font->japanese, japanese() ? 1 : 0);
    }
    void TearDown() override {
        manager.reset();
        list.reset();
        locale.reset();
    }
    bool japanese() const { return GetParam(); }

    // A white map of w by h pixels.
    static std::unique_ptr<CPixmap> white_map(int32_t w, int32_t h) {
        auto map = std::make_unique<CPixmap>(LongRect{0, 0, w, h}, kPixelDepth32);
        map->Fill(kWhite);
        return map;
    }
    // The coverage drawn in black at a pixel of a white map.
    static int32_t drawn(const CPixmap& map, int32_t x, int32_t y) {
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(map.Row(y))[x];
        return 255 - static_cast<int32_t>((pixel >> 16) & 0xff);
    }

    std::unique_ptr<testlocale::japanese_locale> locale;
    std::unique_ptr<TFontList> list;
    std::unique_ptr<CScanConverter> converter;
    std::unique_ptr<FontManager> manager;
    CFont* font = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Regimes, FontFixture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Japanese" : "NotJapanese";
                         });

struct GlyphCase {
    uint16_t code;
    int32_t size_pixels;
    int32_t eighths; // the pen's fraction of a pixel, in eighths
};

// DrawChar's glyph against FreeType's anti-aliased rendering of the same unhinted outline at the same
// size and pen position. Both give each pixel the exact area of the outline inside it; they differ only
// where curves become straight pieces (the kit fills chords within a quarter pixel of its cubics, FreeType
// subdivides its quadratic arcs more finely), by the kit's 16.16 em units and by the last bit of each
// one's rounding to 0..255. On these glyphs that stays within 13 levels at any pixel and a mean of 2.2
// over the glyph's box (the small curved ones differ most). The same glyph moved by only 1/8 pixel differs
// by 33 to 44 levels at its edges, so a limit of 20 at any pixel and a mean below 2.5 pass the rendering
// as it should be and catch any misplacement, scaling or phase error.
TEST_P(FontFixture, GlyphsAgreeWithFreeTypesRendering) {
    const GlyphCase cases[] = {{'a', 9, 0},  {'g', 9, 3},  {'W', 9, 5},  {'e', 12, 0}, {'Q', 12, 2},
                               {'&', 12, 6}, {'g', 24, 0}, {'@', 24, 0}, {'S', 48, 0}, {'8', 48, 0}};
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << static_cast<char>(c.code) << "' at " << c.size_pixels
                                        << " pixels, pen at " << c.eighths << "/8");
        TQXGlyphCoverage reference;
        ASSERT_EQ(font->core_font->RenderGlyph(c.code, static_cast<float>(c.size_pixels), c.eighths / 8.0f,
                                               0.0f, reference),
                  kQXFontNoError);
        const int32_t pen_x = 20, baseline = 70;
        auto map = white_map(120, 100);
        FixedPoint pen{(pen_x << 16) + (c.eighths << 13), baseline << 16};
        font->DrawChar(*map, c.code, c.size_pixels << 16, pen, 0, kFull, 0, nullptr);

        // Over the reference's box and a margin of one pixel, which catches coverage the kit puts
        // outside it.
        const int32_t x0 = pen_x + reference.left - 1, y0 = baseline - reference.top - 1;
        int32_t worst = 0;
        int64_t sum = 0, count = 0;
        for (int32_t y = y0; y < y0 + reference.rows + 2; ++y)
            for (int32_t x = x0; x < x0 + reference.width + 2; ++x) {
                const int32_t i = x - x0 - 1, j = y - y0 - 1;
                const bool inside = i >= 0 && j >= 0 && i < reference.width && j < reference.rows;
                const int32_t want =
                    inside ? reference.coverage[static_cast<size_t>(j * reference.width + i)] : 0;
                const int32_t diff = std::abs(drawn(*map, x, y) - want);
                worst = std::max(worst, diff);
                sum += diff;
                ++count;
            }
        EXPECT_LE(worst, 20);
        EXPECT_LT(static_cast<double>(sum) / static_cast<double>(count), 2.5);
    }
}

TEST_P(FontFixture, OutlinesNestHolesInsideFilledContoursWithOppositeTurning) {
    CQueue* outline = font->GetGlyphOutline('O');
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->next->next, outline); // one top-level contour
    auto* outer = static_cast<CShape*>(outline->next);
    EXPECT_EQ(outer->attribute_b, 1);
    EXPECT_EQ(outer->Orientation(), 0); // clockwise on the screen
    CShape* hole = outer->FirstChild();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(outer->NextChild(hole), nullptr);
    EXPECT_EQ(hole->Orientation(), 1);

    // "i" is two contours side by side, the dot above the stem; its bounds take both in, in em units
    // with y downward.
    CQueue* i = font->GetGlyphOutline('i');
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->next->next->next, i);
    LongRect bounds;
    font->GetGlyphBounds('i', bounds);
    EXPECT_LT(bounds.top, -px(0.7));
    EXPECT_EQ(bounds.bottom, 0);
    int32_t metrics[4];
    font->GetGlyphMetrics('i', metrics);
    EXPECT_EQ(metrics[0], 0);
    EXPECT_GT(metrics[2], px(0.2));
    EXPECT_EQ(metrics[3], 0);

    EXPECT_TRUE(font->HasNoOutline(' '));
    EXPECT_FALSE(font->HasNoOutline('O'));
}

TEST_P(FontFixture, KerningPullsAVTogetherOnlyWhenNotJapanese) {
    if (japanese()) {
        EXPECT_EQ(font->GetKerning('A', 'V'), 0);
        return;
    }
    const int32_t av = font->GetKerning('A', 'V');
    EXPECT_LT(av, 0);
    EXPECT_GT(av, -px(0.2)); // in ems: a small fraction of one
    EXPECT_LT(font->GetKerning('T', 'o'), 0);
}

TEST_P(FontFixture, KerningOfEveryPairStaysThatPairsAsPairsAreAskedAgain) {
    if (japanese()) return;
    // Every pair of printable characters twice, in two orders, against the core font's own answer: a pair
    // must never be given the kerning of another pair asked before it.
    const float em = font->core_font->GetEmSize();
    ASSERT_GT(em, 0.0f);
    auto core = [&](uint16_t a, uint16_t b) {
        return font->core_font->HasNoKerning()
                   ? 0
                   : round_to_int32(font->core_font->FindKerning(a, b) / em * 65536.0f);
    };
    int kerned = 0, wrong = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (uint16_t a = 32; a < 127; ++a)
            for (uint16_t b = 32; b < 127; ++b) {
                const uint16_t first = pass == 0 ? a : b, second = pass == 0 ? b : a;
                const int32_t want = core(first, second);
                kerned += want != 0;
                wrong += font->GetKerning(first, second) != want;
            }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(kerned, 0);
}

TEST_P(FontFixture, FindFontIgnoresCaseAndGivesOneFontPerSubstitute) {
    EXPECT_EQ(manager->FindFont(TQXString255("dEJAVU sANS")), font);
    CFont* substitute = manager->FindFont(TQXString255("No Such Family Anywhere"));
    ASSERT_NE(substitute, nullptr);
    EXPECT_FALSE(
        substitute->core_font->GetName().IsEqualNotCaseSensitive(TQXString255("No Such Family Anywhere")));
    EXPECT_EQ(manager->FindFont(TQXString255("No Such Family Anywhere")), substitute);
    EXPECT_EQ(manager->FindFont(substitute->core_font->GetName()), substitute);
    EXPECT_EQ(manager->FontFor(substitute->core_font), substitute);
    EXPECT_EQ(manager->FontFor(nullptr), nullptr);
}

TEST_P(FontFixture, BuildFontListTakesKindsZeroAndOneInNameOrderOnce) {
    FontManager fresh(list.get(), converter.get());
    fresh.BuildFontList();
    int32_t listed = 0;
    for (CFont* f = fresh.FirstFont(); f != nullptr; f = fresh.NextFont(f)) {
        ++listed;
        EXPECT_TRUE(f->core_font->GetKind() == 0 || f->core_font->GetKind() == 1);
        if (CFont* next = fresh.NextFont(f)) {
            EXPECT_FALSE(next->core_font->GetName().IsLess(f->core_font->GetName()));
        }
    }
    int32_t offered = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (list->GetFonts()[i]->GetKind() == 0 || list->GetFonts()[i]->GetKind() == 1) ++offered;
    EXPECT_EQ(listed, offered);
    EXPECT_GT(listed, 0);
    // A second build lists nothing twice.
    fresh.BuildFontList();
    int32_t again = 0;
    for (CFont* f = fresh.FirstFont(); f != nullptr; f = fresh.NextFont(f))
        ++again;
    EXPECT_EQ(again, listed);
}

TEST_P(FontFixture, ASpaceDrawsNothingAndAdvances) {
    auto map = white_map(40, 30);
    FixedPoint pen{px(5), px(20)};
    font->DrawChar(*map, ' ', px(20), pen, 0, kFull, 0, nullptr);
    int32_t metrics[4];
    font->GetGlyphMetrics(' ', metrics);
    EXPECT_GT(metrics[2], 0);
    EXPECT_EQ(pen.h,
              px(5) + static_cast<int32_t>((static_cast<int64_t>(metrics[2]) * px(20) + 0x8000) >> 16));
    EXPECT_EQ(pen.v, px(20));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(drawn(*map, x, y), 0);
}

TEST_P(FontFixture, AClipThatMissesTheGlyphDrawsNothingButAdvances) {
    auto map = white_map(60, 40);
    const LongRect clip = {40, 0, 60, 40};
    FixedPoint pen{px(2), px(30)};
    font->DrawChar(*map, 'H', px(24), pen, 0, kFull, 0, &clip);
    EXPECT_GT(pen.h, px(12));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x)
            ASSERT_EQ(drawn(*map, x, y), 0);
    // The same glyph without the clip does draw.
    FixedPoint again{px(2), px(30)};
    font->DrawChar(*map, 'H', px(24), again, 0, kFull, 0, nullptr);
    EXPECT_EQ(drawn(*map, 5, 25), 255);
}

TEST_P(FontFixture, ScriptsFollowTheFontsCodePageThenTheSystemsFaces) {
    EXPECT_EQ(font->GetScript(), 0);
    EXPECT_TRUE(font->SupportsScript(0));  // its own code page, 1252
    EXPECT_TRUE(font->SupportsScript(-1)); // the system's script, Roman here
    EXPECT_TRUE(font->SupportsScript(7));  // Cyrillic: listed under character set 204
    EXPECT_FALSE(font->SupportsScript(1)); // Japanese: no face of the name has character set 128
}

// Short of memory for the glyph table or for a bitmap, nothing is drawn and the pen stays.
TEST_P(FontFixture, RefusedMemoryDrawsNothingAndKeepsThePen) {
    // The glyph table, then (when not Japanese) the bitmap of a glyph already built.
    for (bool glyph_built : {false, true}) {
        if (glyph_built && japanese()) continue;
        SCOPED_TRACE(glyph_built);
        FontManager own(list.get(), converter.get());
        CFont* f = own.FindFont(TQXString255("DejaVu Sans"));
        ASSERT_NE(f, nullptr);
        if (glyph_built) {
            ASSERT_NE(f->GetGlyph('H'), nullptr);
        }
        auto map = white_map(40, 40);
        FixedPoint pen{px(4), px(30)};
        set_memory_fail_countdown(1);
        f->DrawChar(*map, 'H', px(20), pen, 0, kFull, 0, nullptr);
        set_memory_fail_countdown(0);
        EXPECT_EQ(pen.h, px(4));
        EXPECT_EQ(f->bitmap_count, 0);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(drawn(*map, x, y), 0);
        // Memory back, the character draws and the pen moves.
        f->DrawChar(*map, 'H', px(20), pen, 0, kFull, 0, nullptr);
        EXPECT_GT(pen.h, px(14));
        EXPECT_EQ(drawn(*map, 6, 25), 255);
    }
}

// A clip reaching past the map still draws only inside it: a glyph running over the map's edges is cut
// at them (an outline fill once took such a clip as it came and wrote past the map's rows).
TEST_P(FontFixture, AClipBeyondTheMapDrawsOnlyInsideIt) {
    auto map = white_map(24, 24);
    const LongRect clip = {-100, -100, 1000, 1000};
    for (uint16_t c : {'M', 'g'}) {
        FixedPoint pen{px(-6), px(18)};
        font->DrawChar(*map, c, px(30), pen, 0, kFull, 0, &clip);
    }
    int32_t inked = 0;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            inked += drawn(*map, x, y) != 0;
    EXPECT_GT(inked, 50);
}

// Bitmaps, their phases and their limit belong to the regime that draws from them.
class FontBitmaps : public FontFixture {};
INSTANTIATE_TEST_SUITE_P(NotJapanese, FontBitmaps, ::testing::Values(false));

TEST_P(FontBitmaps, ThePenPicksTheWholePixelAndPhaseBySize) {
    struct Case {
        int32_t size;
        double pen;
        int32_t whole;
        int16_t phase;
    } cases[] = {
        {0xA0000, 5.3, 5, 2},       // 8 phases: 42.4 eighths, rounded half up
        {0xA0001, 5.3, 5, 1},       // 4 phases just above 10 pixels: 21.2 quarters
        {0x100000, 5.3, 5, 1},      // still 4 at 16
        {0x160000, 5.74, 5, 1},     // 2 phases up to 22: 11.48 halves
        {0x160001, 5.5, 6, 0},      // whole pixels above 22: halves go up
        {0x160001, -0.6, -1, 0},    // and below zero to the nearest
        {0xA0000, 5000.0, 5000, 0}, // far to the right the pixel keeps its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", pen " << c.pen);
        int32_t whole = -99;
        GlyphBitmap* bitmap = font->GetScaledBitmap('x', c.size, px(c.pen), whole);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(bitmap->phase, c.phase);
        ASSERT_NE(bitmap->cache, nullptr);
        EXPECT_EQ(bitmap->cache->slots[c.phase], bitmap);
        // Asked again, the cache answers with the same bitmap.
        int32_t whole_again = 0;
        EXPECT_EQ(font->GetScaledBitmap('x', c.size, px(c.pen), whole_again), bitmap);
    }
}

TEST_P(FontBitmaps, TheThousandAndFirstBitmapReusesTheOldestLargeEnoughOrFreesTheOldest) {
    int32_t whole = 0;
    // The oldest: a large "W".
    GlyphBitmap* large = font->GetScaledBitmap('W', px(40), 0, whole);
    ASSERT_NE(large, nullptr);
    const int16_t large_capacity = large->capacity;
    // 999 small bitmaps of "." at sizes of 1 to 10 pixels in sixteenths, each at 8 phases.
    int32_t made = 1;
    for (int32_t s = 16; made < kFontBitmapLimit; ++s)
        for (int32_t phase = 0; phase < 8 && made < kFontBitmapLimit; ++phase, ++made)
            ASSERT_NE(font->GetScaledBitmap('.', s << 12, phase << 13, whole), nullptr);
    EXPECT_EQ(font->bitmap_count, kFontBitmapLimit);
    GlyphBitmap* oldest_dot = static_cast<GlyphBitmap*>(large->next);
    CScaledBitmapCache* oldest_dot_cache = oldest_dot->cache;
    const int16_t oldest_dot_phase = oldest_dot->phase;
    ASSERT_LT(oldest_dot->capacity, large_capacity);

    // An "i" fits the oldest block, the "W": the block is taken over, its slot emptied, and it becomes
    // the newest.
    GlyphBitmap* i = font->GetScaledBitmap('i', px(12), 0, whole);
    EXPECT_EQ(i, large);
    EXPECT_EQ(i->capacity, large_capacity);
    EXPECT_EQ(font->bitmap_count, kFontBitmapLimit);
    EXPECT_EQ(static_cast<GlyphBitmap*>(font->bitmaps.previous), i);
    GlyphRecord* w = font->GetGlyph('W');
    auto* w_cache = static_cast<CScaledBitmapCache*>(w->sizes.next);
    EXPECT_EQ(w_cache->slots[0], nullptr);

    // A "W" at 60 pixels fits no block: the oldest, a ".", is freed and its slot emptied, and a new block
    // is taken.
    GlyphBitmap* huge = font->GetScaledBitmap('W', px(60), 0, whole);
    ASSERT_NE(huge, nullptr);
    EXPECT_GT(huge->capacity, large_capacity);
    EXPECT_EQ(font->bitmap_count, kFontBitmapLimit);
    EXPECT_EQ(oldest_dot_cache->slots[oldest_dot_phase], nullptr);

    int32_t uses, entries, glyphs, caches, bitmaps, bytes;
    font->GetCacheStats(uses, entries, glyphs, caches, bitmaps, bytes);
    EXPECT_EQ(bitmaps, kFontBitmapLimit);
    EXPECT_GE(bytes, kFontBitmapLimit * static_cast<int32_t>(sizeof(GlyphBitmap)) + huge->capacity);
    EXPECT_EQ(glyphs, 3);
}

// The no-break space has an advance and no contour: an empty bitmap, nothing drawn, the pen moved.
TEST_P(FontBitmaps, AGlyphWithoutContoursHasAnEmptyBitmapAndAdvances) {
    constexpr uint16_t kNoBreakSpace = 0xA0;
    EXPECT_TRUE(font->HasNoOutline(kNoBreakSpace));
    LongRect bounds;
    font->GetGlyphBounds(kNoBreakSpace, bounds);
    EXPECT_GT(bounds.left, bounds.right);
    int32_t whole = 0;
    GlyphBitmap* bitmap = font->GetScaledBitmap(kNoBreakSpace, px(20), px(3), whole);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->capacity, 0);
    EXPECT_GT(bitmap->rect.left, bitmap->rect.right);
    auto map = white_map(30, 30);
    FixedPoint pen{px(3), px(20)};
    font->DrawChar(*map, kNoBreakSpace, px(20), pen, 0, kFull, 0, nullptr);
    EXPECT_GT(pen.h, px(7));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(drawn(*map, x, y), 0);
}

TEST_P(FontBitmaps, ReleasingTheLastUserOfASizeFreesItsBitmaps) {
    EXPECT_EQ(font->UseSize(px(12)), 1);
    EXPECT_EQ(font->UseSize(px(12)), 2);
    EXPECT_EQ(font->UseSize(px(30)), 1);
    EXPECT_EQ(font->Retain(), 1);
    int32_t whole = 0;
    for (uint16_t c : {'a', 'b', 'c'}) {
        ASSERT_NE(font->GetScaledBitmap(c, px(12), 0, whole), nullptr);
        ASSERT_NE(font->GetScaledBitmap(c, px(30), 0, whole), nullptr);
    }
    int32_t uses, entries, glyphs, caches, bitmaps, bytes;
    font->GetCacheStats(uses, entries, glyphs, caches, bitmaps, bytes);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(caches, 6);
    EXPECT_EQ(bitmaps, 6);

    font->ReleaseSize(px(12)); // one user left
    font->GetCacheStats(uses, entries, glyphs, caches, bitmaps, bytes);
    EXPECT_EQ(bitmaps, 6);
    font->ReleaseSize(px(12));
    font->GetCacheStats(uses, entries, glyphs, caches, bitmaps, bytes);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(caches, 3);
    EXPECT_EQ(bitmaps, 3);
    EXPECT_EQ(font->bitmap_count, 3);
    font->ReleaseSize(px(99)); // no such size: nothing
    font->ReleaseSize(px(30));
    EXPECT_EQ(font->bitmap_count, 0);
    // Still retained: the font stays listed until its last release.
    EXPECT_EQ(manager->FirstFont(), font);
    EXPECT_EQ(font->Release(), 0);
    EXPECT_EQ(manager->FirstFont(), nullptr);
}

TEST_P(FontFixture, TheLastSizeReleasedDeletesAFontNobodyRetains) {
    EXPECT_EQ(font->UseSize(px(10)), 1);
    int32_t whole = 0;
    ASSERT_NE(font->GetScaledBitmap('k', px(10), 0, whole), nullptr);
    font->ReleaseSize(px(10));
    EXPECT_EQ(manager->FirstFont(), nullptr);
}

// Codes of a Japanese font are 16-bit and find their records in pages made on demand; elsewhere a code
// above 255 has no glyph.
TEST_P(FontFixture, SixteenBitCodesLiveInPagesOnlyOnAJapaneseFont) {
    int32_t uses, entries, glyphs, caches, bitmaps, bytes;
    font->GetGlyph('A');
    GlyphRecord* high = font->GetGlyph(0x82A0);
    font->GetCacheStats(uses, entries, glyphs, caches, bitmaps, bytes);
    if (japanese()) {
        ASSERT_NE(high, nullptr);
        EXPECT_EQ(high->font, font);
        EXPECT_NE(font->glyph_pages[0x82], nullptr);
        EXPECT_EQ(font->glyph_pages[0x83], nullptr);
        EXPECT_EQ(font->glyph_table, nullptr);
        EXPECT_EQ(glyphs, 2);
    } else {
        EXPECT_EQ(high, nullptr);
        EXPECT_EQ(font->glyph_pages, nullptr);
        EXPECT_EQ(glyphs, 1);
    }
}

// A glyph whose bitmap would pass the cache's 16-bit blocks is drawn from its outline: the bitmap path
// once multiplied its width and height in 16 bits and drew into a block too short for it.
TEST_P(FontFixture, AGlyphTooLargeForTheCacheIsDrawnFromItsOutline) {
    const int32_t size = px(300);
    GlyphRecord* m = font->GetGlyph('M');
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(font->FitsBitmapCache(*m, size));
    int32_t whole = 0;
    EXPECT_EQ(font->GetScaledBitmap('M', size, 0, whole), nullptr);

    auto map = white_map(320, 320);
    FixedPoint pen{px(10), px(280)};
    font->DrawChar(*map, 'M', size, pen, 0, kFull, 0, nullptr);
    EXPECT_EQ(font->bitmap_count, 0);
    EXPECT_EQ(pen.h,
              px(10) + static_cast<int32_t>((static_cast<int64_t>(m->metrics[2]) * size + 0x8000) >> 16));

    TQXGlyphCoverage reference;
    ASSERT_EQ(font->core_font->RenderGlyph('M', 300.0f, 0.0f, 0.0f, reference), kQXFontNoError);
    ASSERT_GT(static_cast<int64_t>(reference.width) * reference.rows, kGlyphBitmapMaxBytes);
    int64_t sum = 0;
    int32_t worst = 0;
    for (int32_t j = 0; j < reference.rows; ++j)
        for (int32_t i = 0; i < reference.width; ++i) {
            const int32_t diff = std::abs(drawn(*map, 10 + reference.left + i, 280 - reference.top + j) -
                                          reference.coverage[static_cast<size_t>(j * reference.width + i)]);
            worst = std::max(worst, diff);
            sum += diff;
        }
    EXPECT_LE(worst, 20);
    EXPECT_LT(static_cast<double>(sum) / (reference.width * reference.rows), 2.5);
}

// A Fontconfig configuration without any font: nothing to list, find or substitute.
TEST(FontManagerWithoutFonts, FindFontGivesNull) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/gessary-no-fonts-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    const std::string conf = std::string(dir) + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir
                        << "/cache</cachedir></fontconfig>\n";
    TQXFaceCache::SetConfigFile(conf.c_str());
    {
        TFontList empty;
        FontManager manager(&empty, nullptr);
        manager.BuildFontList();
        EXPECT_EQ(manager.FirstFont(), nullptr);
        EXPECT_EQ(manager.FindFont(TQXString255("DejaVu Sans")), nullptr);
        EXPECT_EQ(manager.FindFont(TQXString255("")), nullptr);
    }
    TQXFaceCache::SetConfigFile(nullptr);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(FontScripts, CodePageTablesTakeTheFirstMatch) {
    EXPECT_EQ(script_to_code_page(0), 1252);
    EXPECT_EQ(script_to_code_page(1), 932);
    EXPECT_EQ(script_to_code_page(21), 874);
    EXPECT_EQ(script_to_code_page(99), 1252);
    EXPECT_EQ(code_page_to_script(949), 3);
    EXPECT_EQ(code_page_to_script(1361), 0);
    EXPECT_EQ(charset_to_code_page(129), 949);
    EXPECT_EQ(charset_to_code_page(130), 1361);
    EXPECT_EQ(charset_to_code_page(77), 0);
    EXPECT_EQ(code_page_to_charset(949), 129);
    EXPECT_EQ(code_page_to_charset(1252), 0);
    EXPECT_EQ(code_page_to_charset(437), 1);
}

} // namespace
