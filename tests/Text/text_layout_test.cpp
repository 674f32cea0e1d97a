// Layout of a text placement against positions worked out here from FreeType's own advances and kerning
// pairs: kerning, tracking, line spacing, the three justifications, lines broken at carriage returns,
// caret positions and the layout frame; and the Japanese regime, where nothing kerns and a character the
// font lacks takes no room and is reported once per font change.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrawKit/font.h"
#include "DrawKit/font_manager.h"
#include "Platform/Tollix/tollix_font.h"
#include "Shapes/float_shape.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "support/numbered_messages.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

struct laid_glyph {
    float x, y;
};

// FreeType's answers for one face, in layout units at the em of 36.
class face_metrics {
  public:
    explicit face_metrics(TQXFont* core) {
        FT_Init_FreeType(&library);
        FT_New_Face(library, core->GetFile(), core->GetFaceIndex(), &face);
    }
    ~face_metrics() {
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    face_metrics(const face_metrics&) = delete;
    face_metrics& operator=(const face_metrics&) = delete;

    bool ready() const { return face != nullptr; }
    double advance(char c) const {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE) != 0) return 0.0;
        return face->glyph->advance.x * 36.0 / face->units_per_EM;
    }
    // The pair's kerning; a character the face has no glyph for (the carriage return) kerns nothing.
    double kerning(char a, char b) const {
        const FT_UInt ga = FT_Get_Char_Index(face, static_cast<unsigned char>(a));
        const FT_UInt gb = FT_Get_Char_Index(face, static_cast<unsigned char>(b));
        if (ga == 0 || gb == 0 || !FT_HAS_KERNING(face)) return 0.0;
        FT_Vector k{0, 0};
        FT_Get_Kerning(face, ga, gb, FT_KERNING_UNSCALED, &k);
        return k.x * 36.0 / face->units_per_EM;
    }

    // Where each character of the text stands: on baselines 36 x leading apart, kerned after the first
    // character of a line, tracked after every character, each line's start, middle or end (advances
    // only) on x = 0, a line break moving with the line it ends.
    std::vector<laid_glyph> lay_out(const std::string& text, double tracking, double leading,
                                    int justification) const {
        std::vector<laid_glyph> out;
        double x = 0.0, y = 0.0;
        char previous = '\r';
        for (char c : text) {
            if (previous != '\r') x += kerning(previous, c);
            out.push_back({static_cast<float>(x), static_cast<float>(y)});
            if (c == '\r') {
                y += 36.0 * leading;
                x = 0.0;
            } else {
                x += advance(c) + 36.0 * tracking;
            }
            previous = c;
        }
        for (size_t i = 0; i < text.size();) {
            if (text[i] == '\r') {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && text[j] != '\r')
                ++j;
            const double start = out[i].x, end = out[j - 1].x + advance(text[j - 1]);
            const double anchor = justification == 0 ? start : justification == 1 ? (start + end) / 2 : end;
            for (size_t k = i; k < std::min(j + 1, text.size()); ++k)
                out[k].x = static_cast<float>(out[k].x - anchor);
            i = j;
        }
        return out;
    }

  private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

class TextLayout : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        ASSERT_NE(first_font, nullptr);
        metrics = std::make_unique<face_metrics>(first_font->core_font);
        ASSERT_TRUE(metrics->ready());
        layer = create_text_layer(50 << 16, 80 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        ASSERT_EQ(b->font, first_font);
        p = b->placement;
    }
    void TearDown() override {
        dispose_text_layer(layer);
        metrics.reset();
        TextFixture::TearDown();
    }

    std::unique_ptr<face_metrics> metrics;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
    CTextPlacement* p = nullptr;
};

TEST_F(TextLayout, GlyphsStandWhereTheFontsMetricsPutThem) {
    struct row {
        const char* name;
        std::string text;
        float tracking, leading;
        int justification;
    };
    const row rows[] = {
        {"kerned pair", "AV", 0, 1, 0},
        {"kerning after every first character", "WAVE To", 0, 1, 0},
        {"tracking", "Hello", 0.25f, 1, 0},
        {"negative tracking", "AVA", -0.1f, 1, 0},
        {"lines", "AV\rTo\r\rW", 0, 1, 0},
        {"line spacing", "ab\rcd\ref", 0, 1.5f, 0},
        {"centred", "AV\rlonger line", 0, 1, 1},
        {"right", "AV\rlonger line\r", 0.1f, 2, 2},
        {"leading line break", "\rAV", 0, 1, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        set_text(b, "");
        set_tracking(b, r.tracking);
        set_leading(b, r.leading);
        set_justification(b, r.justification);
        set_text(b, r.text.c_str());
        ASSERT_EQ(p->CharacterCount(), r.text.size());
        const std::vector<laid_glyph> want = metrics->lay_out(r.text, r.tracking, r.leading, r.justification);
        for (uint32_t i = 0; i < p->CharacterCount(); ++i) {
            EXPECT_NEAR(p->Glyph(i)->position[0], want[i].x, 2e-3f) << "glyph " << i;
            EXPECT_NEAR(p->Glyph(i)->position[1], want[i].y, 1e-4f) << "glyph " << i;
        }
        // Laying the same text out again from scratch puts every glyph where typing it did.
        std::vector<laid_glyph> typed;
        for (uint32_t i = 0; i < p->CharacterCount(); ++i)
            typed.push_back({p->Glyph(i)->position[0], p->Glyph(i)->position[1]});
        ASSERT_TRUE(p->Layout());
        for (uint32_t i = 0; i < p->CharacterCount(); ++i)
            EXPECT_NEAR(p->Glyph(i)->position[0], typed[i].x, 5e-3f) << "glyph " << i;
    }
}

TEST_F(TextLayout, RepeatedCharactersHaveTheOutlineBuiltAtTheirOwnPen) {
    set_text(b, "ogo\rgo");
    ASSERT_TRUE(p->Layout());
    for (uint32_t i : {0u, 1u, 2u, 4u, 5u}) {
        SCOPED_TRACE(i);
        text_glyph* g = p->Glyph(i);
        ASSERT_TRUE(own_glyph_outline(g));
        text_glyph* fresh = new_text_glyph(nullptr);
        const float_affine at_pen{36, 0, 0, 36, g->position[0], g->position[1]};
        ASSERT_TRUE(build_glyph_outline(fresh, static_cast<uint16_t>(g->code), at_pen, first_font));
        ASSERT_EQ(g->contours.count, fresh->contours.count);
        for (uint32_t c = 0; c < fresh->contours.count; ++c) {
            const float_shape* mine = g->contours[c];
            const float_shape* want = fresh->contours[c];
            ASSERT_EQ(mine->point_count, want->point_count);
            ASSERT_EQ(mine->children.count, want->children.count);
            for (int32_t k = 0; k <= want->point_count; ++k) {
                EXPECT_NEAR(mine->points[k].anchor.x, want->points[k].anchor.x, 1e-3f);
                EXPECT_NEAR(mine->points[k].control2.y, want->points[k].control2.y, 1e-3f);
            }
        }
        delete_text_glyph(fresh);
    }
}

TEST_F(TextLayout, KerningBringsTheAVPairCloser) {
    ASSERT_LT(metrics->kerning('A', 'V'), -0.1);
    set_text(b, "AV");
    EXPECT_NEAR(p->Glyph(1)->position[0], metrics->advance('A') + metrics->kerning('A', 'V'), 2e-3);
    // Typed at the start of a line, V is not kerned against anything.
    set_text(b, "A\rV");
    EXPECT_FLOAT_EQ(p->Glyph(2)->position[0], 0.0f);
}

TEST_F(TextLayout, CaretPositions) {
    set_tracking(b, 0.5f);
    set_text(b, "Ab\rc");
    const std::vector<laid_glyph> at = metrics->lay_out("Ab\rc", 0.5, 1, 0);
    struct row {
        uint32_t caret;
        float x, y;
    };
    const row rows[] = {
        {0, at[0].x, at[0].y},
        {1, at[1].x, at[1].y},
        {2, at[2].x, at[2].y}, // before the line break: where it stands, after b
        {3, at[3].x, at[3].y},
        // After the last character: its advance and the tracking past it.
        {4, static_cast<float>(at[3].x + metrics->advance('c') + 18.0), at[3].y},
        {9, static_cast<float>(at[3].x + metrics->advance('c') + 18.0), at[3].y},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caret);
        text_set_caret(b, r.caret);
        EXPECT_NEAR(p->caret_pos[0], r.x, 2e-3f);
        EXPECT_NEAR(p->caret_pos[1], r.y, 1e-4f);
        EXPECT_EQ(p->pen[0], p->caret_pos[0]);
    }
    // A final line break puts the caret at the start of the empty line after it.
    set_text(b, "Ab\r");
    text_set_caret(b, 3);
    EXPECT_FLOAT_EQ(p->caret_pos[0], 0.0f);
    EXPECT_FLOAT_EQ(p->caret_pos[1], 36.0f);
    set_text(b, "");
    EXPECT_EQ(p->sel_start, 0u);
    EXPECT_FLOAT_EQ(p->caret_pos[0], 0.0f);
    EXPECT_FLOAT_EQ(p->caret_pos[1], 0.0f);
}

TEST_F(TextLayout, TheFrameHoldsEveryGlyphBoxAndTheEmptyLastLine) {
    float px, py;
    p->GetPixelSize(px, py);
    ASSERT_GT(px, 0.0f);
    float_rect f;
    // Empty: the first line's height at the origin, at least a pixel wide.
    p->GetFrameRect(f);
    EXPECT_NEAR(f.x0, -3 * px, 1e-4f);
    EXPECT_NEAR(f.x1, px + 3 * px, 1e-4f);
    EXPECT_NEAR(f.y0, -27.0f - 3 * py, 1e-4f);
    EXPECT_NEAR(f.y1, 9.0f + 3 * py, 1e-4f);

    set_tracking(b, 0.1f);
    set_text(b, "AV\r");
    p->GetFrameRect(f);
    // The line break stands past V's tracking, and its zero-width segment reaches further than V's box,
    // which takes no tracking before a line break.
    const std::vector<laid_glyph> at = metrics->lay_out("AV\r", 0.1, 1, 0);
    const float_rect v = p->GlyphBox(1);
    EXPECT_NEAR(v.x1 - v.x0, metrics->advance('V'), 2e-3);
    EXPECT_NEAR(f.x1, at[2].x + 3 * px, 2e-3f);
    EXPECT_NEAR(f.x0, -3 * px, 1e-4f);
    // The empty line after the break.
    EXPECT_NEAR(f.y1, 36.0f + 9.0f + 3 * py, 1e-4f);
    // A's box takes the tracking and the kerning applied before V.
    const float_rect a = p->GlyphBox(0);
    EXPECT_NEAR(a.x1 - a.x0, metrics->advance('A') + 3.6 + metrics->kerning('A', 'V'), 2e-3);
}

TEST_F(TextLayout, GlyphBoundsCoverTheMappedOutlines) {
    set_text(b, "o");
    const float_rect g = text_glyph_bounds(p->Glyph(0));
    ASSERT_FALSE(float_rect_is_empty(g));
    // The glyph stands on the text's origin on the canvas, its baseline there (y down above it).
    float origin[2];
    get_text_origin(b, origin);
    EXPECT_LT(g.y0, origin[1]);
    EXPECT_GE(g.y1, origin[1] - 0.5f);
    EXPECT_GE(g.x0, origin[0]);
    float_rect all;
    text_bounds(b, all);
    EXPECT_EQ(all.x0, g.x0);
    EXPECT_EQ(all.y1, g.y1);
    // Moving the text moves the bounds with it.
    set_text_origin(layer, 10 << 16, 0);
    const float_rect moved = text_glyph_bounds(p->Glyph(0));
    EXPECT_NEAR(moved.x0 - g.x0, 10.0f, 1e-3f);
}

TEST_F(TextLayout, GlyphBoundsAreTheMappedPointsBoundsInEveryCurveMode) {
    set_angle(b, 0.3f);
    set_slant(b, 0.2f);
    set_text(b, "g@");
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        set_curve_mode(b, mode);
        for (uint32_t i = 0; i < p->CharacterCount(); ++i) {
            text_glyph* g = p->Glyph(i);
            g->bounds_valid = 0;
            const float_rect got = text_glyph_bounds(g);
            float anchor[2];
            glyph_anchor(g, anchor);
            float_rect want = empty_float_rect;
            ASSERT_TRUE(own_glyph_outline(g));
            for (uint32_t c = 0; c < g->contours.count; ++c) {
                const float_shape* contour = g->contours[c];
                for (int32_t k = 0; k < contour->point_count; ++k)
                    for (const float_point& q : {contour->points[k].anchor, contour->points[k].control1,
                                                 contour->points[k].control2}) {
                        const float in[2] = {q.x, q.y};
                        float out[2];
                        p->MapPoint(in, out, anchor);
                        union_float_rect(want, {out[0], out[1], out[0], out[1]});
                    }
            }
            EXPECT_EQ(got.x0, want.x0);
            EXPECT_EQ(got.y0, want.y0);
            EXPECT_EQ(got.x1, want.x1);
            EXPECT_EQ(got.y1, want.y1);
        }
    }
}

// The kit's fonts in either regime, made under that regime's locale as the kit's own tests make them.
class TextLayoutRegime : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        locale = std::make_unique<testlocale::japanese_locale>(GetParam());
        list = std::make_unique<TFontList>();
        manager = std::make_unique<FontManager>(list.get(), nullptr);
        previous = font_manager;
        font_manager = manager.get();
        sans = manager->FindFont(TQXString255("DejaVu Sans"));
        serif = manager->FindFont(TQXString255("DejaVu Serif"));
        ASSERT_NE(sans, nullptr) << "fonts-dejavu-core is not installed";
        ASSERT_NE(serif, nullptr);
        ASSERT_EQ(sans->japanese, GetParam() ? 1 : 0);
        doc = new canvas{};
        doc->canvas_resolution = 72.0f;
        doc->width = 400;
        doc->height = 300;
        layer = create_text_layer(20 << 16, 40 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        ASSERT_EQ(set_font(b, sans) == -1, false);
    }
    void TearDown() override {
        if (layer != nullptr) dispose_text_layer(layer);
        delete doc;
        font_manager = previous;
        manager.reset();
        list.reset();
        locale.reset();
    }

    std::unique_ptr<testlocale::japanese_locale> locale;
    std::unique_ptr<TFontList> list;
    std::unique_ptr<FontManager> manager;
    FontManager* previous = nullptr;
    CFont* sans = nullptr;
    CFont* serif = nullptr;
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_P(TextLayoutRegime, OnlyTheWesternRegimeKerns) {
    set_text(b, "AV");
    CTextPlacement* p = b->placement;
    const text_glyph* a = p->Glyph(0);
    const float unkerned = a->position[0] + a->advance[0] / 65536.0f;
    if (GetParam()) {
        EXPECT_FLOAT_EQ(p->Glyph(1)->position[0], unkerned);
    } else {
        EXPECT_LT(p->Glyph(1)->position[0], unkerned - 0.1f);
    }
}

TEST_P(TextLayoutRegime, AMissingCharacterTakesNoRoomAndIsReportedOncePerFontChange) {
    // A two-byte character on a Japanese system, a code with no character elsewhere: the font has none.
    const std::string text = GetParam() ? std::string("a\x82\xA0\x82\xA2z") : std::string("a\x81\x81z");
    set_text(b, text.c_str());
    CTextPlacement* p = b->placement;
    ASSERT_EQ(p->CharacterCount(), 4u);
    EXPECT_EQ(p->Glyph(1)->contours.count, 0u);
    EXPECT_EQ(p->Glyph(1)->position[0], p->Glyph(2)->position[0]);
    EXPECT_EQ(p->Glyph(2)->position[0], p->Glyph(3)->position[0]);
    // In the test's own home folder: tests run side by side share the temporary folder.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string strings = (std::filesystem::path(home) / "text-layout-messages.rsr").string();
    // Changing the font lays the text out again: both missing characters, one message.
    EXPECT_EQ(numbered_messages::shown_by(strings, [&] { set_font(b, serif); }), 164);
    // Laying out again without a font change tells nothing more.
    EXPECT_EQ(numbered_messages::shown_by(strings, [&] { p->Layout(); }), 0);
    EXPECT_EQ(numbered_messages::shown_by(strings, [&] { set_font(b, sans); }), 164);
}

INSTANTIATE_TEST_SUITE_P(Regimes, TextLayoutRegime, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Japanese" : "Western");
                         });

} // namespace

// A whole text assigned at once gathers its redraws and refreshes the layer once at the end; the result
// must be what typing the same characters one by one (each refreshing and redrawing) gives: the same
// glyphs at the same places, the same frame, overlay, caret and layer bounds.
TEST_F(TextLayout, AssignedTextEndsAsTheSameCharactersInsertedOneByOne) {
    struct assignment {
        const char* earlier;
        const char* text;
        int32_t justification;
        float tracking;
        int32_t curve_mode;
    };
    const assignment cases[] = {
        {"", "AVAWAY To Ty", 0, 0.0f, 0},
        {"abc", "The quick\rbrown fox\r\rjumps", 1, 0.05f, 0},
        {"", "Ty\rVA AV\rWAY", 2, 0.0f, 0},
        {"old text", "g@ bent\rline two", 1, 0.0f, 1},
        {"", "AV\rTo", 2, 0.1f, 2},
    };
    for (const assignment& c : cases) {
        SCOPED_TRACE(c.text);
        text_layer* typed_layer = create_text_layer(50 << 16, 80 << 16, doc);
        ASSERT_NE(typed_layer, nullptr);
        text_block* blocks[2] = {b, typed_layer->block};
        for (text_block* k : blocks) {
            set_justification(k, c.justification);
            set_tracking(k, c.tracking);
            set_curve_mode(k, c.curve_mode);
            set_text(k, "");
            set_text(k, c.earlier);
        }
        set_text(b, c.text);
        text_block* typed = typed_layer->block;
        while (text_delete_back(typed, 0) != 0) {
        }
        for (const char* ch = c.text; *ch != 0; ++ch)
            text_insert_char(typed, static_cast<unsigned char>(*ch), 0);

        CTextPlacement* q = typed->placement;
        auto expect_same = [](const float_rect& r, const float_rect& other) {
            EXPECT_EQ(r.x0, other.x0);
            EXPECT_EQ(r.y0, other.y0);
            EXPECT_EQ(r.x1, other.x1);
            EXPECT_EQ(r.y1, other.y1);
        };
        EXPECT_FALSE(p->Rebuilding());
        EXPECT_STREQ(b->text, typed->text);
        ASSERT_EQ(p->CharacterCount(), q->CharacterCount());
        for (uint32_t i = 0; i < p->CharacterCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(p->Glyph(i)->position[0], q->Glyph(i)->position[0]);
            EXPECT_EQ(p->Glyph(i)->position[1], q->Glyph(i)->position[1]);
            expect_same(text_glyph_bounds(p->Glyph(i)), text_glyph_bounds(q->Glyph(i)));
        }
        float_rect frames[2], overlays[2];
        for (int k = 0; k < 2; ++k) {
            blocks[k]->placement->GetFrameRect(frames[k]);
            blocks[k]->placement->GetOverlayBounds(overlays[k]);
        }
        expect_same(frames[0], frames[1]);
        expect_same(overlays[0], overlays[1]);
        expect_same(p->overlay_shown, q->overlay_shown);
        EXPECT_EQ(p->caret_pos[0], q->caret_pos[0]);
        EXPECT_EQ(p->caret_pos[1], q->caret_pos[1]);
        EXPECT_EQ(layer->bounds.left, typed_layer->bounds.left);
        EXPECT_EQ(layer->bounds.top, typed_layer->bounds.top);
        EXPECT_EQ(layer->bounds.right, typed_layer->bounds.right);
        EXPECT_EQ(layer->bounds.bottom, typed_layer->bounds.bottom);
        EXPECT_EQ(layer->origin_h, typed_layer->origin_h);
        EXPECT_EQ(layer->origin_v, typed_layer->origin_v);
        dispose_text_layer(typed_layer);
    }
}
