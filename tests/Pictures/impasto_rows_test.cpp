// Impasto shading of composite rows: flat paint unchanged, edges of depth lit, neighbours at the
// span's start and on row 0, and the lighting amount from the layers above.
#include <vector>

#include "pictures_test_support.h"

#include "Pictures/impasto_rows.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Strokes/impasto_depth.h"

using namespace pictest;

namespace {

constexpr int16_t kSide = 20;

class Impasto : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(kSide, kSide);
        ASSERT_TRUE(ensure_depth_database(c));
        c->impasto_shown = 1;
        c->lighting = new_surface_lighting();
    }
    void TearDown() override { dispose_layer(c); }
    // A step up in the canvas's depth from column 5 on.
    void step_at_column_5() {
        paint(slot_database(c->extra_plane), kSide, kSide,
              [](int x, int) { return x >= 5 ? 0x9000u : 0x8000u; });
    }
    std::vector<uint32_t> row(int16_t v, int16_t start, int16_t count) {
        std::vector<uint32_t> out(static_cast<size_t>(count));
        reset_composite_cache();
        composite_canvas_row(c, v, start, count, out.data(), false);
        return out;
    }
    std::vector<uint32_t> plain(int16_t v) {
        std::vector<uint32_t> out(kSide);
        slot_database(c->image_plane)->pb_get(v, 0, kSide, out.data());
        return out;
    }
    // The row as flat paint shows it: every pixel lit at the normal (0, 0), its top byte kept.
    std::vector<uint32_t> flat(int16_t v) {
        std::vector<uint32_t> own = plain(v), normals(kSide, 0), out(kSide);
        shade_impasto_row(c->lighting, own.data(), normals.data(), out.data(), kSide);
        for (int i = 0; i < kSide; ++i)
            out[size_t(i)] |= own[size_t(i)] & 0xFF000000u;
        return out;
    }
    canvas* c;
};

TEST_F(Impasto, FlatPaintTakesTheCentreShadeAndEdgesAreLit) {
    EXPECT_EQ(row(3, 0, kSide), flat(3));
    step_at_column_5();
    std::vector<uint32_t> lit = row(3, 0, kSide), own = flat(3);
    EXPECT_EQ(lit[4], own[4]);
    EXPECT_NE(lit[5], own[5]); // the step faces the light
    EXPECT_EQ(lit[6], own[6]);
    EXPECT_EQ(lit[5] >> 24, own[5] >> 24); // the selection byte stays
}

TEST_F(Impasto, SpansUseThePixelLeftOfThemAndRowZeroItself) {
    step_at_column_5();
    std::vector<uint32_t> whole = row(3, 0, kSide);
    std::vector<uint32_t> from5 = row(3, 5, 4);
    EXPECT_EQ(from5[0], whole[5]);
    // A span starting at column 0 is its own left neighbour: a step at column 1 does not show there.
    paint(slot_database(c->extra_plane), kSide, kSide, [](int x, int) { return x >= 1 ? 0x9000u : 0x8000u; });
    std::vector<uint32_t> from0 = row(3, 0, 3);
    EXPECT_EQ(from0[0], flat(3)[0]);
    // Row 0 takes itself as the row above: a step between rows 0 and 1 shows on row 1 only.
    paint(slot_database(c->extra_plane), kSide, kSide, [](int, int y) { return y >= 1 ? 0x9000u : 0x8000u; });
    EXPECT_EQ(row(0, 0, kSide), flat(0));
    EXPECT_NE(row(1, 0, kSide)[7], flat(1)[7]);
}

TEST_F(Impasto, LayersAboveSetTheLightingAmount) {
    step_at_column_5();
    // An opaque layer without impasto hides the shading below it.
    picture* cover = make_layer(kSide, kSide, 0, 0);
    paint(slot_database(cover->image_plane), kSide, kSide, [](int, int) { return 0x00336699u; });
    append(c, cover);
    EXPECT_EQ(row(3, 0, kSide)[5], 0x00336699u);
    // An impasto layer above it raises the amount again where it covers.
    picture* paint_layer = make_layer(kSide, kSide, 0, 0);
    paint(slot_database(paint_layer->image_plane), kSide, kSide, [](int, int) { return 0x00808080u; });
    ASSERT_TRUE(ensure_depth_database(paint_layer));
    paint_layer->depth_composite_method = 1;
    append(c, paint_layer);
    // Grey 0x80 lit flat: (40 + 4012 x 2048 / 4096 + 155 x 1638 / 4096) x 255 / 4096 = 131.
    EXPECT_NE(row(3, 0, kSide)[5] & 0x00FFFFFFu, 0x00838383u);
    EXPECT_EQ(row(3, 0, kSide)[12] & 0x00FFFFFFu, 0x00838383u); // flat there
}

TEST_F(Impasto, ColumnsShadeLikeRows) {
    paint(slot_database(c->extra_plane), kSide, kSide, [](int x, int y) {
        return 0x8000u + (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 8) & 0x3FFu);
    });
    std::vector<std::vector<uint32_t>> rows;
    for (int16_t y = 0; y < kSide; ++y)
        rows.push_back(row(y, 0, kSide));
    std::vector<uint32_t> column(kSide);
    for (int16_t x : {int16_t{0}, int16_t{1}, int16_t{7}, int16_t{19}}) {
        reset_composite_cache();
        composite_canvas_column(c, 0, x, kSide, column.data(), false);
        for (int y = 0; y < kSide; ++y)
            ASSERT_EQ(column[static_cast<size_t>(y)], rows[static_cast<size_t>(y)][static_cast<size_t>(x)])
                << x << "," << y;
        // A column span starting below row 0 takes the pixel above it.
        reset_composite_cache();
        composite_canvas_column(c, 4, x, 6, column.data(), false);
        for (int y = 0; y < 6; ++y)
            ASSERT_EQ(column[static_cast<size_t>(y)],
                      rows[static_cast<size_t>(y + 4)][static_cast<size_t>(x)])
                << x << "," << y;
    }
}

TEST_F(Impasto, NothingWithoutLightingOrDepth) {
    step_at_column_5();
    c->impasto_shown = 0;
    EXPECT_EQ(row(3, 0, kSide), plain(3));
    c->impasto_shown = 1;
    delete_surface_lighting(c->lighting);
    c->lighting = nullptr;
    EXPECT_EQ(row(3, 0, kSide), plain(3));
}

TEST_F(Impasto, DepthPlaneIsMadeOnce) {
    IPictureDatabase* db = slot_database(c->extra_plane);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetType(), tdt_integers);
    EXPECT_EQ(db->GetConstValue(), 0x8000u);
    EXPECT_TRUE(ensure_depth_database(c));
    EXPECT_EQ(slot_database(c->extra_plane), db);
}

TEST(DepthProcs, AddKeepsTheAmountAndLimits) {
    uint32_t dest[3] = {0xFF080000u, 0x12000010u, 0xABFFFFF0u};
    const uint32_t src[3] = {0x9000u, 0x7000u, 0xFFFFu};
    add_depth_row(dest, src, nullptr, 0, 3);
    EXPECT_EQ(dest[0], 0xFF081000u);
    EXPECT_EQ(dest[1], 0x12FFFFFFu); // below 0 wraps into the mask and is limited at the top
    EXPECT_EQ(dest[2], 0xABFFFFFFu); // limited at the top
}

} // namespace

namespace {

// An effect preview stands in for a layer's coverage: the depth built with the preview equals the depth
// of the same document whose layer holds the preview's pixels, the layer clipped to its whole plane
// rather than to its bounds.
TEST_F(Impasto, PreviewCoverageStandsInForTheLayers) {
    step_at_column_5();
    picture* layer = make_layer(8, 12, 3, 4);
    paint(slot_database(layer->image_plane), 12, 8, [](int, int) { return 0x00808080u; }); // opaque
    layer->bounds = Rect{5, 4, 7, 9}; // narrower than the plane
    append(c, layer);
    std::vector<uint32_t> preview(8 * 12);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            preview[static_cast<size_t>(y * 12 + x)] =
                ((x + y) % 3 == 0 ? 0xFF000000u : 0x20000000u) | 0x123456u;
    const override_rows rows{preview.data(), 12};
    struct span {
        int16_t row, start, count;
    } spans[] = {{4, 0, kSide}, {6, 2, 9}, {11, 5, 15}, {12, 0, kSide}, {3, 0, kSide}};
    for (const auto& s : spans) {
        std::vector<uint32_t> with(static_cast<size_t>(s.count)), stored(static_cast<size_t>(s.count));
        build_depth_row_with_override(c, nullptr, s.row, s.start, s.count, with.data(), layer, &rows);
        // The same layer holding the preview's pixels with bounds over its whole plane.
        for (int16_t y = 0; y < 8; ++y)
            slot_database(layer->image_plane)->pb_put(y, 0, 12, preview.data() + y * 12);
        const Rect kept = layer->bounds;
        layer->bounds = Rect{4, 3, 12, 15};
        build_depth_row(c, nullptr, s.row, s.start, s.count, stored.data());
        layer->bounds = kept;
        paint(slot_database(layer->image_plane), 12, 8, [](int, int) { return 0x00808080u; });
        EXPECT_EQ(with, stored) << "row " << s.row << " from " << s.start;
    }
}

TEST_F(Impasto, PreviewRectangleIsShadedLikeTheComposite) {
    step_at_column_5();
    const Rect r{2, 1, 12, 15};
    std::vector<uint32_t> shown(10 * 14), composite(10 * 14);
    reset_composite_cache();
    composite_preview_rect(c, shown.data(), 10, 14, &r, nullptr, false, nullptr);
    reset_composite_cache();
    composite_canvas_rect(c, composite.data(), 10, 14, &r);
    EXPECT_EQ(shown, composite);
    EXPECT_NE(shown[3 * 14 + 4], flat(5)[5]); // the step is lit in the preview too
}

} // namespace
