// The core library's fonts over the installed DejaVu family: look-up and substitution, outlines, kerning,
// the list, and the shared rasteriser against FreeType's own rendering.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Tollix/tollix_glyph_raster.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

TQXFont* find_font(const char* name) {
    TQXFont* font = nullptr;
    TQXString255 text(name);
    EXPECT_EQ(TFontList::GetFontList()->FindFont(text, kQXFontTypeAny, 0, 0, font, -1), kQXFontNoError)
        << name;
    return font;
}

// What an outline build sent, step by step, and the contours it closed.
struct recorded_outline {
    struct contour {
        std::vector<TQXFloatPoint> points; // every end point, the move first
        bool closed = false;
    };
    std::vector<contour> contours;
    std::string steps;    // one letter a step: m l q c z
    int32_t fail_at = -1; // the step (counted from 0) that answers kQXFontErrOutlineAborted
    int32_t count = 0;

    int32_t step(char kind) {
        steps += kind;
        return count++ == fail_at ? kQXFontErrOutlineAborted : 0;
    }
    void add(const TQXFloatPoint& p) {
        if (!contours.empty() && !contours.back().closed) contours.back().points.push_back(p);
    }

    static int32_t move_to(const TQXFloatPoint& p, bool, void* context) {
        auto* r = static_cast<recorded_outline*>(context);
        r->contours.push_back({});
        r->add(p);
        return r->step('m');
    }
    static int32_t line_to(const TQXFloatPoint& p, void* context) {
        auto* r = static_cast<recorded_outline*>(context);
        r->add(p);
        return r->step('l');
    }
    static int32_t quad_to(const TQXFloatPoint&, const TQXFloatPoint& p, void* context) {
        auto* r = static_cast<recorded_outline*>(context);
        r->add(p);
        return r->step('q');
    }
    static int32_t cubic_to(const TQXFloatPoint&, const TQXFloatPoint&, const TQXFloatPoint& p,
                            void* context) {
        auto* r = static_cast<recorded_outline*>(context);
        r->add(p);
        return r->step('c');
    }
    static int32_t close(void* context) {
        auto* r = static_cast<recorded_outline*>(context);
        if (!r->contours.empty()) r->contours.back().closed = true;
        return r->step('z');
    }
};

// Twice the signed area of a contour's polygon of end points (y up: positive runs anticlockwise).
double signed_area2(const std::vector<TQXFloatPoint>& pts) {
    double sum = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TQXFloatPoint& a = pts[i];
        const TQXFloatPoint& b = pts[(i + 1) % pts.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

int32_t build(TQXFont* font, uint16_t code, recorded_outline& r, TQXCharacterMetrics& metrics) {
    font->SetCallBacks(recorded_outline::move_to, recorded_outline::line_to, recorded_outline::quad_to,
                       recorded_outline::cubic_to, recorded_outline::close);
    return font->BuildOutline(code, metrics, &r);
}

} // namespace

TEST(TollixFonts, FindFontIgnoresLetterCaseAndSubstitutesUnknownNames) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName().StrGet(), "DejaVu Sans");
    EXPECT_STREQ(font->GetFamilyName().StrGet(), "DejaVu Sans");
    EXPECT_EQ(find_font("dejavu SANS"), font);

    for (const char* unknown : {"NoSuchFamily", "Helvetica"}) {
        TQXFont* substitute = find_font(unknown);
        ASSERT_NE(substitute, nullptr) << unknown;
        EXPECT_FALSE(TQXString255(unknown).IsEqualNotCaseSensitive(substitute->GetName())) << unknown;
        EXPECT_EQ(find_font(unknown), substitute) << unknown; // one font per substituted file
        EXPECT_GT(substitute->GetEmSize(), 0) << unknown;
    }
}

TEST(TollixFonts, DejaVuSansKernsAVCloser) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetEmSize(), 2048.0f);
    EXPECT_FALSE(font->HasNoKerning());
    EXPECT_LT(font->FindKerning('A', 'V'), 0);
    EXPECT_EQ(font->FindKerning('H', 'H'), 0);
}

TEST(TollixFonts, OutlineOfOIsTwoClosedContoursTurningOppositeWays) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    recorded_outline r;
    TQXCharacterMetrics metrics;
    ASSERT_EQ(build(font, 'O', r, metrics), kQXFontNoError);
    ASSERT_EQ(r.contours.size(), 2u);
    EXPECT_TRUE(r.contours[0].closed && r.contours[1].closed);
    EXPECT_EQ(r.steps.front(), 'm');
    EXPECT_EQ(r.steps.back(), 'z');
    double outer = signed_area2(r.contours[0].points), inner = signed_area2(r.contours[1].points);
    if (std::abs(inner) > std::abs(outer)) std::swap(inner, outer);
    // TrueType draws filled areas clockwise (negative with y up) and holes anticlockwise.
    EXPECT_LT(outer, 0);
    EXPECT_GT(inner, 0);
    EXPECT_GT(metrics.fMetrics[1], 0);
    EXPECT_EQ(metrics.fMetrics[2], 0);
}

TEST(TollixFonts, OutlineIsInFontUnitsWithYUpAndQuadraticSegments) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetKind(), kQXFontTypeTrueType);
    EXPECT_EQ(font->GetCharSet(), kQXCharSetAnsi);
    recorded_outline r;
    TQXCharacterMetrics metrics;
    ASSERT_EQ(build(font, 'O', r, metrics), kQXFontNoError);
    EXPECT_NE(r.steps.find('q'), std::string::npos); // TrueType curves come as quadratic steps
    float top = -1e9f, bottom = 1e9f;
    for (const auto& c : r.contours)
        for (const TQXFloatPoint& p : c.points) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
    // A capital stands on the baseline and rises about three quarters of the 2048-unit em.
    EXPECT_NEAR(bottom, 0, 40);
    EXPECT_GT(top, 1300);
    EXPECT_LT(top, 1700);
    EXPECT_GT(metrics.fMetrics[0], 0);    // a left side bearing
    EXPECT_EQ(metrics.fMetrics[1], 1612); // the advance of O in font units

    // A space has an advance and no contour.
    recorded_outline space;
    ASSERT_EQ(build(font, ' ', space, metrics), kQXFontNoError);
    EXPECT_TRUE(space.steps.empty());
    EXPECT_GT(metrics.fMetrics[1], 0);
}

TEST(TollixFonts, CallbackFailureStopsTheBuildAndIsPassedOn) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    recorded_outline whole;
    TQXCharacterMetrics metrics;
    ASSERT_EQ(build(font, 'B', whole, metrics), kQXFontNoError);
    ASSERT_GT(whole.steps.size(), 4u);
    // Failing at the first move, a middle step, a close between contours and the last close.
    const size_t first_close = whole.steps.find('z');
    for (size_t at : {size_t(0), whole.steps.size() / 2, first_close, whole.steps.size() - 1}) {
        recorded_outline r;
        r.fail_at = int32_t(at);
        EXPECT_EQ(build(font, 'B', r, metrics), kQXFontErrOutlineAborted) << at;
        EXPECT_EQ(r.steps, whole.steps.substr(0, at + 1)) << at; // nothing after the failing step
    }
}

TEST(TollixFonts, MissingCharactersAndCallbacksAreRefused) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    recorded_outline r;
    TQXCharacterMetrics metrics;
    metrics.fMetrics[1] = 5;
    // 0x81 is undefined in the Western code page; codes above 255 are not 8-bit codes.
    for (uint16_t code : {uint16_t(0x81), uint16_t(0x100), uint16_t(0x8440)}) {
        EXPECT_EQ(build(font, code, r, metrics), kQXFontErrNoGlyph) << code;
        EXPECT_EQ(metrics.fMetrics[1], 0) << code;
    }
    EXPECT_TRUE(r.steps.empty());
    EXPECT_EQ(font->FindKerning(0x100, 'V'), 0);

    // The Western code page's upper half: the euro sign at 0x80, e acute at 0xE9.
    EXPECT_EQ(build(font, 0x80, r, metrics), kQXFontNoError);
    EXPECT_EQ(build(font, 0xE9, r, metrics), kQXFontNoError);

    font->SetCallBacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(font->BuildOutline('A', metrics, &r), kQXFontErrNoCallbacks);
}

TEST(TollixFonts, FontListHoldsScalableFacesFamilyByFamily) {
    TFontList* list = TFontList::GetFontList();
    ASSERT_EQ(TFontList::GetFontList(), list);
    ASSERT_GT(list->GetCount(), 0);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    bool dejavu = false;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        TQXFont* font = list->GetFonts()[i];
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, font->GetFile(), font->GetFaceIndex(), &face), 0) << font->GetFile();
        EXPECT_TRUE(FT_IS_SCALABLE(face)) << font->GetFile();
        EXPECT_EQ(font->GetEmSize(), float(face->units_per_EM));
        FT_Done_Face(face);
        dejavu |= std::string(font->GetName().StrGet()) == "DejaVu Sans";
        if (i > 0) {
            // Sorted by family, then style: a family never comes back after another.
            const TQXFont* before = list->GetFonts()[i - 1];
            EXPECT_FALSE(font->GetFamilyName().IsLess(before->GetFamilyName())) << font->GetName().StrGet();
            if (font->GetFamilyName().IsEqual(before->GetFamilyName())) {
                EXPECT_FALSE(font->GetStyleName().IsLess(before->GetStyleName())) << font->GetName().StrGet();
            }
        }
    }
    FT_Done_FreeType(library);
    EXPECT_TRUE(dejavu);

    // The name is copied cut to the room given, always terminated.
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    char name[7];
    font->CopyName(name, sizeof name);
    EXPECT_STREQ(name, "DejaVu");
    EXPECT_STREQ(font->GetStyleName().StrGet(), "Book");

    // A kind limits the exact match; a kind that no face has falls to the substitute.
    TQXFont* found = nullptr;
    EXPECT_EQ(list->FindFont(TQXString255("DejaVu Sans"), kQXFontTypeTrueType, 0, 0, found, -1),
              kQXFontNoError);
    EXPECT_EQ(found, font);
}

namespace {

// Points Fontconfig at a configuration without fonts for the life of the object.
class NoFonts {
  public:
    NoFonts() {
        path_ = testing::TempDir() + "tollix-no-fonts-" + std::to_string(getpid()) + ".conf";
        if (FILE* f = std::fopen(path_.c_str(), "w")) {
            std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
            std::fclose(f);
        }
        TQXFaceCache::SetConfigFile(path_.c_str());
    }
    ~NoFonts() {
        TQXFaceCache::SetConfigFile(nullptr);
        std::remove(path_.c_str());
    }

  private:
    std::string path_;
};

// Sets LC_ALL for the life of the object.
class Locale {
  public:
    explicit Locale(const char* value) {
        const char* old = std::getenv("LC_ALL");
        had_ = old != nullptr;
        if (old) old_ = old;
        setenv("LC_ALL", value, 1);
        QXRereadSystemLanguage();
    }
    ~Locale() {
        had_ ? setenv("LC_ALL", old_.c_str(), 1) : unsetenv("LC_ALL");
        QXRereadSystemLanguage();
    }

  private:
    bool had_ = false;
    std::string old_;
};

} // namespace

TEST(TollixFonts, WithoutAnyFontFindFontGivesNullAndAnError) {
    NoFonts none;
    TFontList list;
    EXPECT_EQ(list.GetCount(), 0);
    TQXFont* font = reinterpret_cast<TQXFont*>(1);
    EXPECT_EQ(list.FindFont(TQXString255("DejaVu Sans"), kQXFontTypeAny, 0, 0, font, -1), kQXFontErrNotFound);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(TQXFaceCache::MatchFace("sans-serif"), nullptr);
    EXPECT_TRUE(TQXFaceCache::ListScalableFaces().empty());
}

TEST(TollixFonts, JapaneseSystemTakesShiftJisCodes) {
    struct Case {
        uint16_t code;
        bool western;  // built on a Western system
        bool japanese; // built on a Japanese system
    };
    // 0x8440 is Cyrillic A in Shift-JIS; 0x80 the euro sign in the Western code page but nothing in
    // Shift-JIS; 0x82A0 a hiragana the font lacks.
    const Case cases[] = {
        {'A', true, true}, {0x8440, false, true}, {0x80, true, false}, {0x82A0, false, false}};
    for (const char* locale : {"C", "ja_JP.UTF-8"}) {
        Locale set(locale);
        const bool japanese = QXIsJapanSystem();
        EXPECT_EQ(japanese, locale[0] == 'j');
        TFontList list; // fonts read the system's kind when they are made
        TQXFont* font = nullptr;
        ASSERT_EQ(list.FindFont(TQXString255("DejaVu Sans"), kQXFontTypeAny, 0, 0, font, -1), kQXFontNoError);
        for (const Case& c : cases) {
            recorded_outline r;
            TQXCharacterMetrics metrics;
            EXPECT_EQ(build(font, c.code, r, metrics) == kQXFontNoError, japanese ? c.japanese : c.western)
                << locale << " " << c.code;
        }
    }
}

namespace {

// Counts the bytes where the rasteriser's coverage and FreeType's bitmap in the face's slot differ, after
// checking that they cover the same pixels.
int coverage_differences(const TQXGlyphCoverage& ours, FT_GlyphSlot slot) {
    const FT_Bitmap& bm = slot->bitmap;
    EXPECT_EQ(ours.left, slot->bitmap_left);
    EXPECT_EQ(ours.top, slot->bitmap_top);
    EXPECT_EQ(ours.advanceX, slot->advance.x);
    if (ours.width != int32_t(bm.width) || ours.rows != int32_t(bm.rows)) return -1;
    int differences = 0;
    for (int32_t y = 0; y < ours.rows; ++y)
        for (int32_t x = 0; x < ours.width; ++x)
            differences += ours.coverage[size_t(y * ours.width + x)] != bm.buffer[y * bm.pitch + x];
    return differences;
}

} // namespace

TEST(TollixFonts, RasteriserCoverageIsFreeTypesOwnRendering) {
    TQXFont* font = find_font("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, font->GetFile(), font->GetFaceIndex(), &face), 0);
    // Sizes a 64th of a pixel can hold, so that FreeType's own scaling is the same.
    for (float size : {8.0f, 10.5f, 12.0f, 17.75f, 24.0f, 48.0f}) {
        for (int phase64 : {0, 16, 40}) {
            for (char c : {'a', 'g', 'W', '@'}) {
                SCOPED_TRACE(testing::Message() << "size " << size << " phase " << phase64 << " " << c);
                // FreeType's own: unhinted at the size, the outline moved by the phase, rendered smooth.
                ASSERT_EQ(FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72), 0);
                ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
                FT_Outline_Translate(&face->glyph->outline, phase64, 0);
                ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
                TQXGlyphCoverage ours;
                ASSERT_EQ(font->RenderGlyph(uint8_t(c), size, phase64 / 64.0f, 0, ours), kQXFontNoError);
                EXPECT_EQ(coverage_differences(ours, face->glyph), 0);
            }
        }
    }
    // Hinted, as the interface text draws: FreeType's default rendering at a whole pixel size.
    TQXFace* cached = TQXFaceCache::OpenFace(font->GetFile(), font->GetFaceIndex());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(TQXFaceCache::OpenFace(font->GetFile(), font->GetFaceIndex()), cached); // opened once
    for (int size : {9, 12, 13}) {
        for (uint32_t c : {uint32_t('e'), uint32_t('M'), 0x20ACu}) {
            SCOPED_TRACE(testing::Message() << "hinted size " << size << " " << c);
            ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)), 0);
            ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
            TQXGlyphCoverage ours;
            ASSERT_TRUE(
                TQXGlyphRaster::Render(cached, c, float(size), 0, 0, TQXHinting::kHinted, true, ours));
            EXPECT_EQ(coverage_differences(ours, face->glyph), 0);
            int32_t advance = 0;
            ASSERT_TRUE(TQXGlyphRaster::Advance(cached, c, float(size), TQXHinting::kHinted, advance));
            EXPECT_EQ(advance, face->glyph->advance.x);
        }
        int32_t ascender = 0, descender = 0;
        ASSERT_TRUE(
            TQXGlyphRaster::LineMetrics(cached, float(size), TQXHinting::kHinted, ascender, descender));
        EXPECT_EQ(ascender, face->size->metrics.ascender);
        EXPECT_EQ(descender, face->size->metrics.descender);
    }
    // A character the face lacks: refused, or its missing-glyph shape when asked for.
    TQXGlyphCoverage missing;
    EXPECT_FALSE(TQXGlyphRaster::Render(cached, 0x3042, 12, 0, 0, TQXHinting::kUnhinted, false, missing));
    EXPECT_TRUE(TQXGlyphRaster::Render(cached, 0x3042, 12, 0, 0, TQXHinting::kUnhinted, true, missing));
    EXPECT_GT(missing.width, 0);
    EXPECT_FALSE(TQXGlyphRaster::Render(cached, 'a', 0, 0, 0, TQXHinting::kUnhinted, true, missing));
    // A size whose bitmap would take gigabytes is refused rather than allocated.
    EXPECT_FALSE(TQXGlyphRaster::Render(cached, 'W', 30000, 0, 0, TQXHinting::kUnhinted, true, missing));
    EXPECT_FALSE(TQXGlyphRaster::Render(nullptr, 'a', 12, 0, 0, TQXHinting::kUnhinted, true, missing));
    EXPECT_EQ(TQXFaceCache::OpenFace("/nonexistent/font.ttf", 0), nullptr);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
