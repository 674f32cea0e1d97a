// The core library's fonts over the installed DejaVu family: look-up and substitution, outlines, kerning,
// the list, and the shared rasteriser against FreeType's own rendering.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Tollix/tollix_glyph_raster.h"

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
