// Laying single tiles: the shapes refused, the cut that keeps a grout width between tiles, slivers below
// four square pixels dropped, clone colour sampled within the source, and the edge tiles that keep tiles
// a grout width inside the canvas and are forgotten with their canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_laying.h"
#include "Effects/tile_polygon_geometry.h"
#include "Effects/tile_rasteriser.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Display/headless_presenter.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"
#include "support/saved_globals.h"

using namespace mosaictest;

namespace tile_laying_test {

constexpr int16_t kHeight = 60;
constexpr int16_t kWidth = 80;
constexpr uint32_t kGrout = 0x00203040;
constexpr uint32_t kColour = 0x00e0a060;
using mosaictest::kOne;

FixedPoint px(double x, double y) {
    return {Fixed(x * 65536), Fixed(y * 65536)};
}

class TileLaying : public ::testing::Test {
  protected:
    canvas* c = nullptr;
    saved_globals kept;
    void SetUp() override {
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("tilelaying"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        kept.keep(current_canvas, paint_colors.primary, current_variant.clone_sample, clone_source_document);
        c = new_canvas(kHeight, kWidth, nullptr, 0x00ffffff, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        paint_colors.primary = kColour;
        current_variant.clone_sample = 0;
        clone_source_document = nullptr;
        c->paper_color = 0xff000000u | kGrout;
        const LongRect whole{0, 0, kWidth << 16, kHeight << 16};
        rerender_mosaic_rect(c, &whole, false); // all grout
    }
    void TearDown() override {
        free_tile_raster();
        forget_edge_tiles();
        if (c != nullptr) dispose_picture(c);
        kept.put_back();
    }
    uint32_t pixel(int x, int y) {
        uint32_t v = 0;
        slot_database(c->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v & 0x00ffffffu;
    }
    std::vector<mosaic_tile*> tiles() {
        std::vector<mosaic_tile*> out;
        list_node* head = mosaic_tile_list(c);
        for (list_node* n = head->next; n != head; n = n->next)
            out.push_back(reinterpret_cast<mosaic_tile*>(n));
        return out;
    }
    // A horizontal tile from x0 to x1 between y0 and y1.
    bool lay_box(double x0, double x1, double y0, double y1) {
        const double mid = (y0 + y1) / 2, w = y1 - y0;
        return lay_tile(c, px(x0, mid), {0, kOne}, Fixed(w * 65536), px(x1, mid), {0, kOne},
                        Fixed(w * 65536));
    }
};

struct shape_case {
    const char* name;
    FixedPoint a, na;
    double wa;
    FixedPoint b, nb;
    double wb;
    int16_t corners; // 0: refused
};

TEST_F(TileLaying, ShapesAreLaidOrRefused) {
    const shape_case cases[] = {
        {"a quadrilateral", px(10, 20), {0, kOne}, 8, px(30, 20), {0, kOne}, 8, 4},
        {"a narrowing quadrilateral", px(10, 20), {0, kOne}, 8, px(30, 20), {0, kOne}, 2, 4},
        {"a triangle with its apex at a", px(10, 20), {0, kOne}, 0, px(30, 20), {0, kOne}, 8, 3},
        {"a triangle whose apex is an end of b", px(10, 20), {0, kOne}, 0, px(10, 16), {0, kOne}, 8, 0},
        {"cross-sections facing opposite ways", px(10, 20), {0, kOne}, 8, px(30, 20), {0, -kOne}, 8, 0},
        {"both cross-sections at one place", px(10, 20), {0, kOne}, 8, px(10, 20), {0, kOne}, 8, 0},
        {"a second width of 0", px(10, 20), {0, kOne}, 8, px(30, 20), {0, kOne}, 0, 0},
    };
    for (const shape_case& k : cases) {
        SCOPED_TRACE(k.name);
        free_mosaic_tile_list(mosaic_tile_list(c));
        const bool laid = lay_tile(c, k.a, k.na, Fixed(k.wa * 65536), k.b, k.nb, Fixed(k.wb * 65536));
        ASSERT_EQ(laid, k.corners != 0);
        if (!laid) {
            EXPECT_TRUE(tiles().empty());
            continue;
        }
        ASSERT_EQ(tiles().size(), 1u);
        const mosaic_tile* t = tiles()[0];
        EXPECT_EQ(t->visible->count, k.corners);
        EXPECT_EQ(t->colour, kColour);
        EXPECT_GT(t->style, 0);
        ASSERT_NE(t->reserved, nullptr);
        // The reserved outline is the visible one grown by the grout width on every side (a rectangle's
        // corners are right angles: its mitres reach no further).
        if (&k == &cases[0]) EXPECT_EQ(t->reserved->bounds.left, t->visible->bounds.left - 2 * kOne);
        if (&k == &cases[0]) EXPECT_EQ(t->reserved->bounds.right, t->visible->bounds.right + 2 * kOne);
    }
}

TEST_F(TileLaying, ATilePaintsItsColourAndKeepsTheSelectionByte) {
    ASSERT_TRUE(lay_box(10, 30, 16, 24));
    EXPECT_EQ(pixel(20, 20), kColour);
    EXPECT_EQ(pixel(5, 20), kGrout);
    EXPECT_EQ(pixel(20, 30), kGrout);
    uint32_t v = 0;
    slot_database(c->spare_plane)->pb_get(20, 20, 1, &v);
    EXPECT_EQ(v, 0xff000000u) << "the coverage is cleared after painting";
}

// A tile laid over an older one is cut back to a grout width from it; the grout between them stays.
TEST_F(TileLaying, TilesDoNotOverlapAndKeepTheGroutBetweenThem) {
    ASSERT_TRUE(lay_box(10, 30, 16, 24));
    paint_colors.primary = 0x000000ff;
    ASSERT_TRUE(lay_box(20, 50, 16, 24));
    ASSERT_EQ(tiles().size(), 2u);
    const tile_polygon* cut = tiles()[1]->visible;
    EXPECT_EQ(cut->bounds.left, 32 * kOne) << "two pixels of grout after the older tile";
    EXPECT_EQ(cut->bounds.right, 50 * kOne);
    for (int x = 30; x < 32; ++x)
        EXPECT_EQ(pixel(x, 20), kGrout) << x;
    EXPECT_EQ(pixel(29, 20), kColour);
    EXPECT_EQ(pixel(33, 20), 0x0000ffu);
    // No point lies in both visible outlines.
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 55; ++x) {
            const LongPoint p{x * kOne + kOne / 2, y * kOne + kOne / 2};
            EXPECT_FALSE(point_in_polygon(p, tiles()[0]->visible) && point_in_polygon(p, cut))
                << x << "," << y;
        }
}

// The older tile reserves up to x = 32; what is left of the new one must cover four square pixels.
TEST_F(TileLaying, SliversBelowFourSquarePixelsAreDropped) {
    struct sliver_case {
        double right;
        bool kept;
    } cases[] = {{34.0, true}, {33.99, false}, {33.0, false}, {31.0, false}};
    for (const sliver_case& k : cases) {
        SCOPED_TRACE(k.right);
        free_mosaic_tile_list(mosaic_tile_list(c));
        ASSERT_TRUE(lay_box(10, 30, 16, 24));
        EXPECT_EQ(lay_box(25, k.right, 19, 21), k.kept);
        EXPECT_EQ(tiles().size(), k.kept ? 2u : 1u);
    }
}

TEST_F(TileLaying, CloneColourIsSampledWithinTheSource) {
    current_variant.clone_sample = 1;
    EXPECT_FALSE(lay_box(10, 30, 16, 24)) << "no clone source";
    EXPECT_TRUE(tiles().empty());

    canvas* source = new_canvas(10, 10, nullptr, 0x00336699, false);
    ASSERT_NE(source, nullptr);
    const uint32_t corner = 0xff8844aa;
    slot_database(source->image_plane)->pb_put(9, 9, 1, &corner);
    clone_source_document = source;
    // The centre (40, 30) lies beyond the source: the colour is the nearest pixel's, its corner.
    ASSERT_TRUE(lay_box(30, 50, 26, 34));
    EXPECT_EQ(tiles()[0]->colour, 0x008844aau);
    ASSERT_TRUE(lay_box(0.5, 4.5, 2, 6));
    EXPECT_EQ(tiles()[1]->colour, 0x00336699u);
    clone_source_document = nullptr;
    dispose_picture(source);
}

TEST_F(TileLaying, EdgeTilesKeepTilesInsideTheCanvas) {
    std::vector<uint32_t> before;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            before.push_back(pixel(x, y));
    ASSERT_TRUE(add_edge_tiles());
    ASSERT_EQ(tiles().size(), 4u);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(edge_tile(side), tiles()[size_t(side)]);
    std::vector<uint32_t> after;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            after.push_back(pixel(x, y));
    EXPECT_EQ(after, before) << "edge tiles lie outside the canvas";

    // A tile across the left edge stops two pixels inside it.
    ASSERT_TRUE(lay_box(-10, 20, 10, 20));
    EXPECT_EQ(tiles().back()->visible->bounds.left, 2 * kOne);
    ASSERT_TRUE(add_edge_tiles()); // remembered: nothing more
    EXPECT_EQ(tiles().size(), 5u);

    remove_edge_tiles();
    EXPECT_EQ(tiles().size(), 1u);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(edge_tile(side), nullptr);
    remove_edge_tiles(); // none: nothing
    EXPECT_EQ(tiles().size(), 1u);

    // On a canvas that has tiles only the alert sounds.
    ASSERT_TRUE(add_edge_tiles());
    EXPECT_EQ(tiles().size(), 1u);
    EXPECT_EQ(edge_tile(0), nullptr);
}

TEST_F(TileLaying, EdgeTilesGoWhenTheirCanvasCloses) {
    ASSERT_TRUE(add_edge_tiles());
    ASSERT_NE(edge_tile(0), nullptr);
    dispose_picture(c);
    c = nullptr;
    current_canvas = nullptr;
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(edge_tile(side), nullptr);

    // A new canvas, perhaps at the same address, has no edge tiles to remove.
    c = new_canvas(kHeight, kWidth, nullptr, 0x00ffffff, false);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    ASSERT_TRUE(lay_box(10, 30, 16, 24));
    remove_edge_tiles();
    EXPECT_EQ(tiles().size(), 1u);
}

} // namespace tile_laying_test

namespace tile_laying_test {

// Rows of tiles laid along wavy strokes between edge tiles, each a little different in colour, written
// as effects/mosaic-laid.png in the build folder for a person to look at.
TEST_F(TileLaying, ALaidMosaicIsWrittenForAPersonToSee) {
    dispose_picture(c);
    c = new_canvas(120, 200, nullptr, 0x00ffffff, false);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    c->paper_color = 0xff000000u | 0x00303030;
    const LongRect whole{0, 0, 200 << 16, 120 << 16};
    rerender_mosaic_rect(c, &whole, false);
    ASSERT_TRUE(add_edge_tiles());
    int laid = 0;
    for (int row = 0; row < 12; ++row) {
        const double y0 = 5 + row * 10;
        for (int i = 0; i < 28; ++i) {
            const double x0 = i * 7.0, x1 = x0 + 6.0;
            auto wave = [&](double x) { return y0 + 3.0 * std::sin(x / 15.0 + row); };
            paint_colors.primary = uint32_t(0x40 + row * 12) << 16 | uint32_t(0x60 + (i * 5) % 120) << 8 | 0xa0;
            laid += lay_tile(c, px(x0, wave(x0)), {0, kOne}, 9 << 16, px(x1, wave(x1)), {0, kOne}, 9 << 16);
        }
    }
    EXPECT_GT(laid, 200);
    // Every tile stays a grout width inside the canvas.
    for (mosaic_tile* t : tiles()) {
        if (is_edge_tile(t)) continue;
        EXPECT_GE(t->visible->bounds.left, 2 * kOne);
        EXPECT_GE(t->visible->bounds.top, 2 * kOne);
        EXPECT_LE(t->visible->bounds.right, 198 * kOne);
        EXPECT_LE(t->visible->bounds.bottom, 118 * kOne);
    }
    std::vector<uint32_t> pixels(200 * 120);
    for (int16_t y = 0; y < 120; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, 200, pixels.data() + y * 200);
    EXPECT_EQ(pixels[0] & 0x00ffffffu, 0x303030u) << "the grout at the canvas edge";
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/mosaic-laid.png", pixels.data(), 200, 120, 200));
}

} // namespace tile_laying_test
