// Glyph outlines built from the installed fonts at an em of 36: contours nested with their holes, outer
// contours and holes turned opposite ways, cubic segments from lines and quadratics, the advance; and a
// filled outline checked against FreeType's own anti-aliased rendering of the same character.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "DrawKit/font.h"
#include "Platform/Tollix/tollix_font.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_visitors.h"
#include "Text/glyph_outline.h"
#include "Text/text_glyph.h"
#include "support/float_cubic_point.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

constexpr float kOutlineEm = 36.0f;
constexpr float_affine kAtOrigin{kOutlineEm, 0.0f, 0.0f, kOutlineEm, 0.0f, 0.0f};

struct glyph_holder {
    text_glyph* g = new_text_glyph(nullptr);
    ~glyph_holder() { delete_text_glyph(g); }
};

uint32_t segment_kind(const float_shape_point& p) {
    return (p.flags >> 16) & 0xF;
}

// The straight pieces of every segment of the tree: 32 to a cubic.
void collect_edges(const float_shape* node, std::vector<std::pair<float_point, float_point>>& edges,
                   float scale, float dx, float dy) {
    auto place = [&](float_point p) { return float_point{p.x * scale + dx, p.y * scale + dy}; };
    for (int32_t k = 0; k < node->point_count; ++k) {
        const float_shape_point& p = node->points[k];
        if (segment_kind(p) != 1) continue;
        const float_point end = node->points[k + 1].anchor;
        float_point last = place(p.anchor);
        for (int i = 1; i <= 32; ++i) {
            const float_point q = place(float_cubic_point(p.anchor, p.control1, p.control2, end, i / 32.0f));
            edges.emplace_back(last, q);
            last = q;
        }
    }
    for (uint32_t i = 0; i < node->children.count; ++i)
        collect_edges(node->children[i], edges, scale, dx, dy);
}

// The area of each pixel of a w x h grid that the contours cover under the non-zero rule, reckoned on
// 64 rows of samples a pixel and exactly along each row. Layout point (x, y) lies at pixel
// (x scale + dx, y scale + dy).
std::vector<double> outline_coverage(const text_glyph* g, float scale, float dx, float dy, int w, int h) {
    std::vector<std::pair<float_point, float_point>> edges;
    for (uint32_t i = 0; i < g->contours.count; ++i)
        collect_edges(g->contours[i], edges, scale, dx, dy);
    std::vector<double> cover(static_cast<size_t>(w * h), 0.0);
    constexpr int kRows = 64;
    std::vector<std::pair<double, int>> crossings;
    for (int r = 0; r < h; ++r) {
        for (int s = 0; s < kRows; ++s) {
            const double y = r + (s + 0.5) / kRows;
            crossings.clear();
            for (const auto& [a, b] : edges) {
                if (a.y == b.y) continue;
                const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
                if (y < lo || y >= hi) continue;
                crossings.emplace_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                if (winding == 0) continue;
                const double x0 = std::max(0.0, crossings[i].first), x1 = std::min<double>(w, crossings[i + 1].first);
                for (int c = static_cast<int>(std::floor(x0)); c < w && c < x1; ++c) {
                    const double overlap = std::min<double>(c + 1, x1) - std::max<double>(c, x0);
                    if (overlap > 0) cover[static_cast<size_t>(r * w + c)] += overlap / kRows;
                }
            }
        }
    }
    return cover;
}

// The top-level contours and the hole count of each.
std::vector<uint32_t> holes_per_contour(const text_glyph* g) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < g->contours.count; ++i)
        out.push_back(g->contours[i]->children.count);
    return out;
}

class GlyphOutline : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        ASSERT_NE(first_font, nullptr);
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        TQXFont* core = first_font->core_font;
        ASSERT_EQ(FT_New_Face(library, core->GetFile(), core->GetFaceIndex(), &face), 0);
    }
    void TearDown() override {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
        TextFixture::TearDown();
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TEST_F(GlyphOutline, ContoursNestWithTheirHoles) {
    struct row {
        char c;
        std::vector<uint32_t> holes; // per top-level contour, in the order they closed
    };
    const row rows[] = {
        {'o', {1}}, {':', {0, 0}}, {'i', {0, 0}}, {'l', {0}}, {'e', {1}}, {'B', {2}}, {'8', {2}}, {'%', {1, 0, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "'" << r.c << "'");
        glyph_holder h;
        ASSERT_TRUE(build_glyph_outline(h.g, static_cast<uint8_t>(r.c), kAtOrigin, first_font));
        std::vector<uint32_t> got = holes_per_contour(h.g);
        std::vector<uint32_t> want = r.holes;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        for (uint32_t i = 0; i < h.g->contours.count; ++i) {
            float_shape* top = h.g->contours[i];
            EXPECT_EQ(top->flags & kFloatShapeOpen, 0u);
            EXPECT_EQ(top->state, 1);
            EXPECT_EQ(float_shape_orientation(top), 0);
            for (uint32_t k = 0; k < top->children.count; ++k)
                EXPECT_EQ(float_shape_orientation(top->children[k]), 1);
            // Every point record leaves by a cubic, and the closing copy repeats the first.
            for (int32_t k = 0; k < top->point_count; ++k)
                EXPECT_EQ(segment_kind(top->points[k]), 1u);
            EXPECT_EQ(top->points[top->point_count].anchor.x, top->points[0].anchor.x);
            EXPECT_EQ(top->points[top->point_count].anchor.y, top->points[0].anchor.y);
        }
    }
}

TEST_F(GlyphOutline, TheColonsDotsDoNotNest) {
    glyph_holder h;
    ASSERT_TRUE(build_glyph_outline(h.g, ':', kAtOrigin, first_font));
    ASSERT_EQ(h.g->contours.count, 2u);
    const float_rect a = h.g->contours[0]->bounds, b = h.g->contours[1]->bounds;
    // One dot above the other, on the baseline's upper side (y down).
    EXPECT_TRUE(a.y1 < b.y0 || b.y1 < a.y0);
    EXPECT_LE(std::max(a.y1, b.y1), 0.5f);
}

TEST_F(GlyphOutline, AdvanceAndBearingAreTheFontsAtTheEmOf36) {
    const double em = face->units_per_EM;
    for (char c : {'o', 'W', 'i', ' ', 'g'}) {
        SCOPED_TRACE(testing::Message() << "'" << c << "'");
        ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_SCALE), 0);
        glyph_holder h;
        ASSERT_TRUE(build_glyph_outline(h.g, static_cast<uint8_t>(c), kAtOrigin, first_font));
        EXPECT_NEAR(h.g->advance[0] / 65536.0, face->glyph->advance.x * 36.0 / em, 2.0 / 65536.0);
        EXPECT_EQ(h.g->advance[1], 0);
        EXPECT_NEAR(h.g->metric_vector[0] / 65536.0, face->glyph->metrics.horiBearingX * 36.0 / em, 2.0 / 65536.0);
    }
}

TEST_F(GlyphOutline, TheOutlineStandsOnThePen) {
    glyph_holder at_origin, moved;
    ASSERT_TRUE(build_glyph_outline(at_origin.g, 'o', kAtOrigin, first_font));
    ASSERT_TRUE(build_glyph_outline(moved.g, 'o', {kOutlineEm, 0, 0, kOutlineEm, 100.5f, -20.25f}, first_font));
    ASSERT_EQ(moved.g->contours.count, 1u);
    const float_rect a = at_origin.g->contours[0]->bounds, b = moved.g->contours[0]->bounds;
    EXPECT_NEAR(b.x0 - a.x0, 100.5f, 1e-3f);
    EXPECT_NEAR(b.y1 - a.y1, -20.25f, 1e-3f);
    EXPECT_EQ(moved.g->advance[0], at_origin.g->advance[0]);
}

// The filled outline against FreeType's rendering of the unhinted glyph at the same size. Straight
// edges agree within 3 of 255; along curves FreeType's rasteriser flattens to a few hundredths of a
// pixel, so the tolerance is 24 of 255 at any pixel, and the differences summed over the glyph stay
// under a share of its ink that shrinks with the size as the curved edge's share does (8% at 12 pixels
// an em, 3.5% at 24, 2% at 48).
TEST_F(GlyphOutline, FilledOutlineAgreesWithFreeTypesRendering) {
    constexpr int kTolerance = 24;
    const std::pair<int, double> sizes[] = {{12, 0.08}, {24, 0.035}, {48, 0.02}};
    for (const auto& [ppem, kInkShare] : sizes) {
        ASSERT_EQ(FT_Set_Char_Size(face, 0, ppem * 64, 72, 72), 0);
        for (char c : {'o', 'g', 'W', '@', '&', 'a', ':', 'S'}) {
            SCOPED_TRACE(testing::Message() << "'" << c << "' at " << ppem);
            ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
            ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
            const FT_Bitmap& bm = face->glyph->bitmap;
            glyph_holder h;
            ASSERT_TRUE(build_glyph_outline(h.g, static_cast<uint8_t>(c), kAtOrigin, first_font));
            // The grid runs two pixels past FreeType's bitmap on every side.
            constexpr int m = 2;
            const int w = static_cast<int>(bm.width) + 2 * m, hgt = static_cast<int>(bm.rows) + 2 * m;
            const float scale = static_cast<float>(ppem) / kOutlineEm;
            const std::vector<double> ours =
                outline_coverage(h.g, scale, static_cast<float>(m - face->glyph->bitmap_left),
                                 static_cast<float>(m + face->glyph->bitmap_top), w, hgt);
            int worst = 0;
            double ink = 0.0, differences = 0.0;
            for (int y = 0; y < hgt; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int bx = x - m, by = y - m;
                    const bool inside = bx >= 0 && by >= 0 && bx < static_cast<int>(bm.width) &&
                                        by < static_cast<int>(bm.rows);
                    const int theirs = inside ? bm.buffer[by * bm.pitch + bx] : 0;
                    const double mine = ours[static_cast<size_t>(y * w + x)];
                    ink += mine;
                    const int d = std::abs(static_cast<int>(std::lround(mine * 255.0)) - theirs);
                    worst = std::max(worst, d);
                    differences += d;
                }
            }
            EXPECT_GT(ink, 1.0);
            EXPECT_LE(worst, kTolerance);
            EXPECT_LE(differences / 255.0, kInkShare * ink);
        }
    }
}

// Every point FreeType's outline puts on the curve is an anchor of the built contours, at the em of 36
// with y turned downwards.
TEST_F(GlyphOutline, AnchorsAreTheFontsPointsOnTheCurve) {
    const double em = face->units_per_EM;
    for (char c : {'o', 'g', 'S', '@', '8'}) {
        SCOPED_TRACE(testing::Message() << "'" << c << "'");
        ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_SCALE), 0);
        glyph_holder h;
        ASSERT_TRUE(build_glyph_outline(h.g, static_cast<uint8_t>(c), kAtOrigin, first_font));
        std::vector<float_point> anchors;
        std::vector<const float_shape*> nodes;
        for (uint32_t i = 0; i < h.g->contours.count; ++i)
            nodes.push_back(h.g->contours[i]);
        while (!nodes.empty()) {
            const float_shape* n = nodes.back();
            nodes.pop_back();
            for (int32_t k = 0; k < n->point_count; ++k)
                anchors.push_back(n->points[k].anchor);
            for (uint32_t i = 0; i < n->children.count; ++i)
                nodes.push_back(n->children[i]);
        }
        const FT_Outline& o = face->glyph->outline;
        int on_curve = 0;
        for (int i = 0; i < o.n_points; ++i) {
            if (!(o.tags[i] & 1)) continue;
            ++on_curve;
            const double x = o.points[i].x * 36.0 / em, y = -o.points[i].y * 36.0 / em;
            double nearest = 1e9;
            for (const float_point& a : anchors)
                nearest = std::min(nearest, std::hypot(a.x - x, a.y - y));
            EXPECT_LT(nearest, 1e-3) << "point " << i;
        }
        EXPECT_GE(static_cast<int>(anchors.size()), on_curve);
    }
}

// Two trees alike: the same nesting and point counts, every point within tolerance.
void expect_same_tree(const float_shape* a, const float_shape* b, float tolerance) {
    ASSERT_EQ(a->point_count, b->point_count);
    ASSERT_EQ(a->children.count, b->children.count);
    EXPECT_EQ(a->flags, b->flags);
    EXPECT_EQ(a->orientation, b->orientation);
    for (int32_t k = 0; k <= a->point_count; ++k) {
        const float_shape_point &p = a->points[k], &q = b->points[k];
        EXPECT_EQ(p.flags, q.flags);
        for (auto [u, v] : {std::pair{p.anchor, q.anchor}, std::pair{p.control1, q.control1},
                            std::pair{p.control2, q.control2}}) {
            EXPECT_NEAR(u.x, v.x, tolerance);
            EXPECT_NEAR(u.y, v.y, tolerance);
        }
    }
    EXPECT_NEAR(a->bounds.x0, b->bounds.x0, tolerance);
    EXPECT_NEAR(a->bounds.y1, b->bounds.y1, tolerance);
    for (uint32_t i = 0; i < a->children.count; ++i)
        expect_same_tree(a->children[i], b->children[i], tolerance);
}

TEST_F(GlyphOutline, ACopiedOutlineIsTheOneBuiltAtItsPen) {
    for (char c : {'g', '%', 'B'}) {
        SCOPED_TRACE(testing::Message() << "'" << c << "'");
        glyph_holder first, built, copied;
        ASSERT_TRUE(build_glyph_outline(first.g, static_cast<uint8_t>(c), {36, 0, 0, 36, 10.5f, 0.0f}, first_font));
        ASSERT_TRUE(build_glyph_outline(built.g, static_cast<uint8_t>(c), {36, 0, 0, 36, 123.25f, 54.0f}, first_font));
        const float offset[2] = {123.25f - 10.5f, 54.0f};
        ASSERT_TRUE(copy_glyph_outline(first.g, copied.g, offset));
        ASSERT_EQ(copied.g->contours.count, built.g->contours.count);
        for (uint32_t i = 0; i < built.g->contours.count; ++i)
            expect_same_tree(copied.g->contours[i], built.g->contours[i], 1e-4f);
        EXPECT_EQ(copied.g->advance[0], built.g->advance[0]);
        EXPECT_EQ(copied.g->metric_vector[0], built.g->metric_vector[0]);
    }
}

TEST_F(GlyphOutline, ACharacterTheFontLacksIsRefused) {
    glyph_holder h;
    h.g->advance[0] = 12345;
    // 0x81 has no character in the Western code page, nor in the font's symbol table.
    EXPECT_FALSE(build_glyph_outline(h.g, 0x81, kAtOrigin, first_font));
    EXPECT_EQ(h.g->contours.count, 0u);
    EXPECT_EQ(h.g->advance[0], 12345);
    EXPECT_FALSE(build_glyph_outline(h.g, 'o', kAtOrigin, nullptr));
}

// Outlines handed to the callbacks directly, in font units (y up), with a matrix that keeps them.
class OutlineSteps : public ::testing::Test {
  protected:
    void SetUp() override { start_outline_build(builder, &contours, nullptr, {1, 0, 0, 1, 0, 0}); }
    void TearDown() override { empty(); }
    // The contours and any contour under way deleted, ready for another build.
    void empty() {
        end_outline_build(builder);
        for (uint32_t i = 0; i < contours.count; ++i)
            delete_float_shape(contours[i], 1);
        contours.array_remove_range(0, contours.count);
        start_outline_build(builder, &contours, nullptr, {1, 0, 0, 1, 0, 0});
    }
    // A closed polygon; with repeat_first its last step returns to the first point.
    void polygon(const std::vector<TQXFloatPoint>& p, bool repeat_first = true) {
        ASSERT_EQ(outline_move_to(p[0], true, &builder), 0);
        for (size_t i = 1; i < p.size(); ++i)
            ASSERT_EQ(outline_line_to(p[i], &builder), 0);
        if (repeat_first) {
            ASSERT_EQ(outline_line_to(p[0], &builder), 0);
        }
        ASSERT_EQ(outline_close(&builder), 0);
    }
    static std::vector<TQXFloatPoint> square(float x0, float y0, float x1, float y1, bool clockwise) {
        if (clockwise) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }

    growable_array<float_shape*> contours{growable_array_base::kGrowProportional | growable_array_base::kOwnsStorage |
                                          growable_array_base::kZeroFill | 0x8000};
    outline_builder builder{};
};

TEST_F(OutlineSteps, ContoursNestWhicheverIsDrawnFirst) {
    struct row {
        const char* name;
        std::vector<std::vector<TQXFloatPoint>> polygons;
        size_t top_level;
        float first_top_width; // of contour 0
        int depth;             // nesting depth below contour 0
    };
    const row rows[] = {
        {"outer first", {square(0, 0, 10, 10, true), square(2, 2, 8, 8, false)}, 1, 10, 1},
        {"inner first", {square(2, 2, 8, 8, false), square(0, 0, 10, 10, true)}, 1, 10, 1},
        {"same way round never nests", {square(0, 0, 10, 10, true), square(2, 2, 8, 8, true)}, 2, 10, 0},
        {"apart", {square(0, 0, 4, 4, true), square(6, 0, 10, 4, false)}, 2, 4, 0},
        // The island's first point lies in the hole, so not inside the outer contour: it stays on its own.
        {"island in a hole", {square(0, 0, 10, 10, true), square(2, 2, 8, 8, false), square(4, 4, 6, 6, true)}, 2, 10, 1},
        // Drawn before the hole, the island runs the outer contour's way and stays apart; the hole, nested
        // under the outer contour on closing, looks no further.
        {"island first", {square(0, 0, 10, 10, true), square(4, 4, 6, 6, true), square(2, 2, 8, 8, false)}, 2, 10, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        empty();
        for (const auto& p : r.polygons)
            polygon(p);
        ASSERT_EQ(contours.count, r.top_level);
        EXPECT_FLOAT_EQ(contours[0]->bounds.x1 - contours[0]->bounds.x0, r.first_top_width);
        int depth = 0;
        int16_t want = 0;
        for (float_shape* n = contours[0];; n = n->children[0]) {
            EXPECT_EQ(float_shape_orientation(n), want);
            want = static_cast<int16_t>(1 - want);
            if (n->children.count == 0) break;
            ++depth;
        }
        EXPECT_EQ(depth, r.depth);
        for (uint32_t i = 0; i < contours.count; ++i)
            EXPECT_EQ(float_shape_orientation(contours[i]), 0);
    }
}

TEST_F(OutlineSteps, TheClosingSegment) {
    // Returning to the first point: that step's record goes and the segment that reached it closes the
    // contour. Not returning: the last record gets a straight segment to the first anchor, its controls
    // on its two ends, where a line step puts them at a third and two thirds.
    polygon(square(0, 0, 6, 6, false), true);
    polygon(square(10, 0, 16, 6, false), false);
    ASSERT_EQ(contours.count, 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const float_shape* c = contours[i];
        ASSERT_EQ(c->point_count, 4);
        EXPECT_EQ(c->points[4].anchor.x, c->points[0].anchor.x);
        EXPECT_EQ(c->points[4].anchor.y, c->points[0].anchor.y);
        int on_ends = 0;
        for (int k = 0; k < 4; ++k) {
            const float_shape_point& p = c->points[k];
            EXPECT_EQ(segment_kind(p), 1u);
            const float_point next = c->points[k + 1].anchor;
            const bool first_on_end = (p.control1.x == p.anchor.x && p.control1.y == p.anchor.y) ||
                                      (p.control1.x == next.x && p.control1.y == next.y);
            const bool second_on_end = (p.control2.x == p.anchor.x && p.control2.y == p.anchor.y) ||
                                       (p.control2.x == next.x && p.control2.y == next.y);
            if (first_on_end && second_on_end) ++on_ends;
        }
        EXPECT_EQ(on_ends, i == 0 ? 0 : 1);
    }
}

TEST_F(OutlineSteps, AQuadraticBecomesACubic) {
    ASSERT_EQ(outline_move_to({0, 0}, true, &builder), 0);
    ASSERT_EQ(outline_quad_to({3, 3}, {6, 0}, &builder), 0);
    // The contour is begun but not closed: its points are the builder's own.
    const float_shape* c = builder.current;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->point_count, 2);
    EXPECT_EQ(segment_kind(c->points[0]), 1u);
    EXPECT_NEAR(c->points[0].control1.x, 2.0f, 1e-5f);
    EXPECT_NEAR(c->points[0].control1.y, 2.0f, 1e-5f);
    EXPECT_NEAR(c->points[0].control2.x, 4.0f, 1e-5f);
    EXPECT_NEAR(c->points[0].control2.y, 2.0f, 1e-5f);
    EXPECT_EQ(c->points[1].anchor.x, 6.0f);
}

TEST_F(OutlineSteps, ALongContourKeepsEveryPoint) {
    std::vector<TQXFloatPoint> ring;
    for (int i = 0; i < 75; ++i) {
        const double t = i * 2 * M_PI / 75;
        ring.push_back({static_cast<float>(100 * std::cos(t)), static_cast<float>(100 * std::sin(t))});
    }
    polygon(ring, true);
    ASSERT_EQ(contours.count, 1u);
    const float_shape* c = contours[0];
    ASSERT_EQ(c->point_count, 75);
    EXPECT_EQ(c->points[75].anchor.x, c->points[0].anchor.x);
    EXPECT_EQ(c->points[75].anchor.y, c->points[0].anchor.y);
    EXPECT_NEAR(c->bounds.x1 - c->bounds.x0, 200.0f, 0.5f);
}

TEST_F(OutlineSteps, AContourLeftOpenIsNotKept) {
    ASSERT_EQ(outline_move_to({0, 0}, true, &builder), 0);
    ASSERT_EQ(outline_line_to({5, 0}, &builder), 0);
    ASSERT_EQ(outline_line_to({5, 5}, &builder), 0);
    end_outline_build(builder);
    EXPECT_EQ(builder.current, nullptr);
    EXPECT_EQ(contours.count, 0u);
    // A close with nothing begun does nothing.
    EXPECT_EQ(outline_close(&builder), 0);
    EXPECT_EQ(contours.count, 0u);
}

} // namespace
