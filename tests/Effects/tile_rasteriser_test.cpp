// The tile rasteriser per pixel against a brute-force count of the 4 x 4 sub-samples an outline holds
// (even-odd, a sample on an edge counted as the rasteriser's half-open spans count it), outlines
// across the canvas's edges, damaged and degenerate outlines, and a picture of tiles cut by each other's
// reserved outlines, written under the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_polygon_geometry.h"
#include "Effects/tile_rasteriser.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/Display/headless_presenter.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"

using namespace mosaictest;

namespace {

// The canvas is kept small because the check tests every sub-sample against every edge: 64 x 24
// pixels hold 256 x 96 samples. Corners in the fixtures are in pixels of this canvas.
constexpr int16_t kRasterWidth = 64;
constexpr int16_t kRasterHeight = 24;

using corner = pixel_point;

tile_polygon* outline_of(const std::vector<corner>& corners) {
    return pixel_polygon(corners);
}

// Sub-samples held of every pixel, -1 where a sample lies too near a slanted edge for the rasteriser's
// stepped edges and the exact line to be sure to agree.
std::vector<int> sample_counts(const tile_polygon* p, int width, int height) {
    std::vector<int> counts(static_cast<size_t>(width * height), 0);
    const LongPoint* pts = tile_polygon_points(p);
    for (int s = 0; s < height * 4; ++s) {
        for (int c = 0; c < width * 4; ++c) {
            // Corners are 16.16 and are scaled by 4 into sub-sample units. For corners near the
            // ends of the range the products below need more than 64 bits, hence the 128-bit
            // integers.
            const __int128 sy = static_cast<__int128>(s) << 16, sx = static_cast<__int128>(c) << 16;
            bool inside = false, near = false;
            for (int i = 0; i < p->count; ++i) {
                __int128 x0 = static_cast<__int128>(pts[i].h) * 4, y0 = static_cast<__int128>(pts[i].v) * 4;
                // For the last edge this reads pts[count], so the record must hold a closing point
                // after its corners.
                __int128 x1 = static_cast<__int128>(pts[i + 1].h) * 4,
                         y1 = static_cast<__int128>(pts[i + 1].v) * 4;
                if (y0 == y1) continue;
                if (y1 < y0) {
                    std::swap(x0, x1);
                    std::swap(y0, y1);
                }
                if (!(y0 <= sy && sy < y1)) continue;
                // The crossing at sub-scanline s lies at or left of the sample: x <= c.
                const __int128 d = (sx - x0) * (y1 - y0) - (sy - y0) * (x1 - x0);
                // Slanted edges step by a rounded slope: up to half a unit a sub-scanline.
                if (x1 != x0 && (d < 0 ? -d : d) < 64 * (y1 - y0)) near = true;
                if (d >= 0) inside = !inside;
            }
            int& n = counts[static_cast<size_t>((s / 4) * width + c / 4)];
            // The -1 sticks: once one sample of a pixel is unsure, its later samples can no longer
            // count it up.
            if (near)
                n = -1;
            else if (n >= 0 && inside)
                ++n;
        }
    }
    return counts;
}

// Turns a sample count into the top byte the plane should hold, where 255 is untouched and 0 fully
// covered. Each sample takes 16 off: 1 gives 239, 6 gives 159 and 15 gives 15, while the sixteenth
// takes only the last 15.
uint32_t expected_top(int k) {
    if (k == 0) return 255;
    if (k == 16) return 0;
    return static_cast<uint32_t>((255 * (255 - 16 * k) + 127) / 255);
}

// Gives each test its own canvas with a coverage plane and a tile raster. The drawn result is read
// back from the canvas's spare plane and not from anything render_tile returns.
class TileRasterCoverage : public ::testing::Test {
  protected:
    canvas* c = nullptr;
    void SetUp() override {
        // The scratch library is started once for the whole run. The flag is set only after a
        // start that worked, so after a failure the next test tries again.
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("tileraster"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        // Height comes before width in this call, the reverse of sample_counts.
        c = new_canvas(kRasterHeight, kRasterWidth, nullptr, 0x00ffffff, false);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(ensure_coverage_plane(c));
        ASSERT_TRUE(init_tile_raster(c));
    }
    // GoogleTest runs this even when SetUp stopped at a failed assertion, so c can still be null
    // here.
    void TearDown() override {
        free_tile_raster();
        if (c != nullptr) dispose_layer(c);
    }
    IPictureDatabase* plane() { return slot_database(c->spare_plane); }
    // Copies the plane out row by row and keeps only the top byte of each pixel, as a flat array
    // indexed y * kRasterWidth + x like the one from sample_counts.
    std::vector<uint32_t> tops() {
        std::vector<uint32_t> v(static_cast<size_t>(kRasterWidth * kRasterHeight));
        for (int16_t y = 0; y < kRasterHeight; ++y)
            plane()->pb_get(y, 0, kRasterWidth, v.data() + y * kRasterWidth);
        for (uint32_t& t : v)
            t >>= 24;
        return v;
    }
    // Relies on ensure_coverage_plane setting a plane that already exists back to 255 everywhere.
    // A failed assertion here leaves only this helper, and the calling test goes on.
    void clear_plane() { ASSERT_TRUE(ensure_coverage_plane(c)); }

    // Renders p on a clear plane and compares every pixel and the written rectangle with the count.
    void expect_brute_force(const tile_polygon* p, const char* name) {
        SCOPED_TRACE(name);
        clear_plane();
        const int alerts = layer_alerts_shown(nullptr);
        Rect r{};
        const int drawn = render_tile(c, p, &r);
        EXPECT_EQ(layer_alerts_shown(nullptr), alerts) << "no TileRen message";
        const std::vector<int> want = sample_counts(p, kRasterWidth, kRasterHeight);
        const std::vector<uint32_t> got = tops();
        int unsure = 0, wrong = 0;
        // Starts inside out, so the first touched pixel sets all four sides: pixel 5,3 alone gives
        // top 3, left 5, bottom 4, right 6. If nothing is touched it stays inside out, and the
        // result and rectangle are not compared.
        Rect box{kRasterHeight, kRasterWidth, 0, 0};
        for (int y = 0; y < kRasterHeight; ++y)
            for (int x = 0; x < kRasterWidth; ++x) {
                const int k = want[static_cast<size_t>(y * kRasterWidth + x)];
                const uint32_t t = got[static_cast<size_t>(y * kRasterWidth + x)];
                if (t != 255) {
                    box.top = std::min<int16_t>(box.top, static_cast<int16_t>(y));
                    box.left = std::min<int16_t>(box.left, static_cast<int16_t>(x));
                    box.bottom = std::max<int16_t>(box.bottom, static_cast<int16_t>(y + 1));
                    box.right = std::max<int16_t>(box.right, static_cast<int16_t>(x + 1));
                }
                // An unsure pixel has already widened the box above; only its value goes
                // unchecked.
                if (k < 0) {
                    ++unsure;
                    continue;
                }
                // Prints the first four wrong pixels at most, but goes on counting the rest for
                // the check after the loop.
                if (t != expected_top(k) && ++wrong <= 4)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << k << " samples, top " << t;
            }
        EXPECT_EQ(wrong, 0);
        // Unsure pixels are skipped, so without this limit a badly placed outline could pass with
        // hardly anything compared.
        EXPECT_LE(unsure, 4) << "the fixture's corners put samples on its edges";
        if (box.top < box.bottom) {
            EXPECT_EQ(drawn, 1);
            EXPECT_EQ(r.top, box.top);
            EXPECT_EQ(r.left, box.left);
            EXPECT_EQ(r.bottom, box.bottom);
            EXPECT_EQ(r.right, box.right);
        }
    }
};

// Corners at even angles round a circle, the first at angle turn. The first corner is not repeated
// at the end.
std::vector<corner> regular(double cx, double cy, double radius, int n, double turn) {
    std::vector<corner> v;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2 * M_PI * i / n;
        v.push_back(corner{cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return v;
}

TEST_F(TileRasterCoverage, EveryPixelHoldsTheSamplesItsOutlineCovers) {
    struct row {
        const char* name;
        std::vector<corner> corners;
    };
    // The two triangles have the same corners in opposite order, as the direction must not change
    // an even-odd fill. The sliver meets only the sub-scanline at y 4.25, from x 3.1 to about
    // 35.4, so no pixel there gets more than 4 samples or a top below 191.
    const row rows[] = {
        {"triangle", {{2.3, 1.7}, {19.6, 5.1}, {7.2, 17.9}}},
        {"the triangle the other way round", {{7.2, 17.9}, {19.6, 5.1}, {2.3, 1.7}}},
        {"turned square", regular(30.13, 11.9, 9.7, 4, 0.31)},
        {"concave arrow", {{1.1, 1.3}, {40.7, 9.9}, {1.4, 18.6}, {12.3, 9.8}}},
        {"five-pointed star, centre outside",
         {{30.1, 0.6}, {36.93, 21.31}, {19.3, 8.1}, {41.2, 8.3}, {23.1, 21.7}}},
        {"thin sliver", {{3.1, 4.05}, {61.3, 4.41}, {3.1, 4.33}}},
        {"half and quarter pixels", {{4.5, 3.25}, {15.75, 3.25}, {15.75, 12.5}, {4.5, 12.5}}},
        {"across the left and top edges", {{-5.3, -4.1}, {9.7, -2.2}, {6.6, 8.4}, {-3.2, 11.7}}},
        {"across the right and bottom edges", {{55.3, 15.1}, {70.7, 17.2}, {66.6, 30.4}, {50.2, 27.7}}},
        {"wider than the canvas", {{-10.37, 5.6}, {80.21, 7.9}, {75.3, 14.2}, {-8.8, 16.1}}},
        {"many corners", regular(31.7, 12.1, 10.3, 500, 0.02)},
    };
    for (const row& r : rows) {
        tile_polygon* p = outline_of(r.corners);
        ASSERT_NE(p, nullptr);
        expect_brute_force(p, r.name);
        free_tile_polygon(p);
    }
}

// The pieces subtraction leaves, cut corners and all, are drawn like any outline.
TEST_F(TileRasterCoverage, CutPiecesAreDrawnLikeAnyOutline) {
    tile_polygon* a = outline_of({{2.2, 2.1}, {3.3, 21.4}, {40.6, 19.7}, {37.9, 1.2}});
    // This outline enters above the first and leaves below it, so it cuts it right through and
    // leaves a left and a right piece.
    tile_polygon* b = outline_of({{20.7, -3.3}, {15.1, 12.6}, {27.4, 27.2}, {31.6, 10.9}});
    orient_polygon(a, 1);
    orient_polygon(b, 1);
    list_node out{};
    bool crossed = false;
    ASSERT_EQ(subtract_polygon(a, b, &out, &crossed), 1);
    ASSERT_EQ(list_count(&out), 2u);
    // The list is a ring whose head, out, is not a polygon, so the walk ends on coming back to it.
    // The casts need the list node to be at the start of tile_polygon.
    for (list_node* n = out.next; n != &out; n = n->next)
        expect_brute_force(reinterpret_cast<tile_polygon*>(n), "piece");
    while (!list_is_empty(&out)) {
        // Takes the first node each time, because a freed piece could no longer lead to the next
        // one.
        list_node* n = out.next;
        list_remove(n);
        free_tile_polygon(reinterpret_cast<tile_polygon*>(n));
    }
    free_tile_polygon(a);
    free_tile_polygon(b);
}

// Outlines enclosing nothing or carrying a damaged count draw nothing and say 0; corners at the ends of
// the 16.16 range cover the canvas without overflowing; the largest record the store makes is drawn.
TEST_F(TileRasterCoverage, DamagedAndExtremeOutlinesAreHandled) {
    tile_polygon* square = outline_of({{2, 2}, {10, 2}, {10, 10}, {2, 10}});
    tile_polygon* line = outline_of({{2, 2}, {10, 10}});
    tile_polygon* none = new_tile_polygon(0);
    ASSERT_TRUE(square && line && none);
    // The sevens are a marker: top must still be 7 after the refused calls, which shows that they
    // leave the caller's rectangle alone.
    Rect r{7, 7, 7, 7};
    EXPECT_EQ(render_tile(c, line, &r), 0);
    EXPECT_EQ(render_tile(c, none, &r), 0);
    square->count = -4;
    EXPECT_EQ(render_tile(c, square, &r), 0);
    square->count = 30000;
    EXPECT_EQ(render_tile(c, square, &r), 0);
    // The true count is put back so that the record is whole again when it is freed at the end.
    square->count = 4;
    EXPECT_EQ(render_tile(c, nullptr, &r), 0);
    EXPECT_EQ(r.top, 7);
    for (uint32_t t : tops())
        ASSERT_EQ(t, 255u);

    // Raw 16.16 values, from -32768 to just under 32768 pixels. The width of this outline does not
    // fit in 32 bits, and the rectangle must still come back cut to the canvas.
    tile_polygon* everything = fixed_polygon(
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}});
    ASSERT_EQ(render_tile(c, everything, &r), 1);
    EXPECT_EQ(r.bottom, kRasterHeight);
    EXPECT_EQ(r.right, kRasterWidth);
    for (uint32_t t : tops())
        ASSERT_EQ(t, 0u);

    clear_plane();
    const std::vector<corner> round = regular(31.5, 12, 10, kMaxPolygonCorners, 0);
    tile_polygon* circle = outline_of(round);
    ASSERT_NE(circle, nullptr);
    ASSERT_EQ(render_tile(c, circle, &r), 1);
    EXPECT_EQ(tops()[12 * kRasterWidth + 31], 0u);
    // The circle runs from x 21.5 to 41.5, so it touches pixels 21 to 41, and right is one past
    // the last.
    EXPECT_EQ(r.left, 21);
    EXPECT_EQ(r.right, 42);
    for (tile_polygon* p : {square, line, none, everything, circle})
        free_tile_polygon(p);
}

// A comb whose teeth cross a sub-scanline 60 times: only 50 crossings take part there, nothing is
// written out of place, and the rows of its back, crossed twice, are exact.
TEST_F(TileRasterCoverage, MoreThanFiftyCrossingsAreCutToFifty) {
    std::vector<corner> comb;
    // Each tooth adds two vertical edges from y 1 to 11, at x 1 + 2i and 2 + 2i, so 30 teeth make
    // the 60 crossings.
    for (int i = 0; i < 30; ++i) {
        comb.push_back(corner{1.0 + 2 * i, 1.0});
        comb.push_back(corner{1.0 + 2 * i, 11.0});
        comb.push_back(corner{2.0 + 2 * i, 11.0});
        comb.push_back(corner{2.0 + 2 * i, 1.0});
    }
    comb.push_back(corner{62, 1});
    comb.push_back(corner{62, 20});
    comb.push_back(corner{1, 20});
    tile_polygon* p = outline_of(comb);
    ASSERT_NE(p, nullptr);
    Rect r{};
    ASSERT_EQ(render_tile(c, p, &r), 1);
    const std::vector<int> want = sample_counts(p, kRasterWidth, kRasterHeight);
    const std::vector<uint32_t> got = tops();
    for (int y = 0; y < kRasterHeight; ++y)
        for (int x = 0; x < kRasterWidth; ++x) {
            const size_t i = static_cast<size_t>(y * kRasterWidth + x);
            // These margins lie outside the comb, so they must stay untouched whichever crossings
            // are dropped.
            if (x == 0 || x >= 62 || y == 0 || y >= 20) {
                EXPECT_EQ(got[i], 255u) << x << "," << y;
            }
            // The teeth end at y 11 and spans are half-open, so from row 11 on only the sides at x
            // 1 and 62 are crossed. Rows 1 to 10 are not compared, since dropped crossings change
            // them.
            if (y >= 11 && y < 20 && want[i] >= 0) {
                EXPECT_EQ(got[i], expected_top(want[i])) << x << "," << y;
            }
        }
    free_tile_polygon(p);
}

// ----- A picture of cut tiles -----

// Tiles laid as the mosaic lays them: each new quadrilateral cut by the reserved outline (grown by the
// grout width) of every tile before it, the largest piece kept. No pixel is then covered by two tiles.
TEST_F(TileRasterCoverage, TilesCutByTheirNeighboursLeaveGroutBetween) {
    struct laid {
        std::vector<corner> corners;
        uint32_t colour;
    };
    const laid tiles[] = {
        {{{4.2, 3.1}, {24.8, 5.3}, {22.6, 20.2}, {3.3, 17.7}}, 0xd04030},
        {{{18.1, 1.4}, {40.3, 2.2}, {38.7, 22.9}, {16.2, 18.6}}, 0x30a050},
        {{{33.4, 8.2}, {60.6, 4.4}, {62.1, 21.3}, {35.2, 23.6}}, 0x3060d0},
        {{{10.3, 12.4}, {30.9, 10.1}, {34.2, 23.8}, {8.8, 23.1}}, 0xe0c040},
        {{{44.6, -2.2}, {58.3, -1.6}, {56.1, 9.3}, {45.2, 12.7}}, 0xa040c0},
        {{{0.4, 0.3}, {12.2, 0.1}, {11.6, 8.2}, {0.6, 9.4}}, 0x40c0c0},
    };
    // An index means the same tile in visible and colours. Both polygon vectors own their records
    // until the end of the test.
    std::vector<tile_polygon*> visible, reserved;
    std::vector<uint32_t> colours;
    for (const laid& t : tiles) {
        tile_polygon* v = outline_of(t.corners);
        ASSERT_NE(v, nullptr);
        for (tile_polygon* old : reserved) {
            // v becomes null when an earlier tile leaves nothing of it; the remaining outlines are
            // then passed over.
            if (v == nullptr || long_rects_disjoint(&old->bounds, &v->bounds)) continue;
            orient_polygon(v, 1);
            orient_polygon(old, 1);
            list_node out{};
            bool crossed = false;
            ASSERT_EQ(subtract_polygon(v, old, &out, &crossed), 1);
            tile_polygon* best = nullptr;
            // Starts below zero so that even a piece of area 0 is taken. Of equal pieces the first
            // one stays.
            Fixed best_area = -1;
            for (list_node* n = out.next; n != &out; n = n->next) {
                auto* piece = reinterpret_cast<tile_polygon*>(n);
                if (polygon_area(piece) > best_area) {
                    best_area = polygon_area(piece);
                    best = piece;
                }
            }
            // Every piece is unlinked, but the best one is not freed: it takes the place of v,
            // whose old record is freed just after.
            while (!list_is_empty(&out)) {
                list_node* n = out.next;
                list_remove(n);
                if (reinterpret_cast<tile_polygon*>(n) != best)
                    free_tile_polygon(reinterpret_cast<tile_polygon*>(n));
            }
            free_tile_polygon(v);
            v = best;
        }
        // Areas are 16.16, so tiles under 8 square pixels are dropped and reserve no space.
        if (v == nullptr || polygon_area(v) < 8 * 65536) {
            if (v != nullptr) free_tile_polygon(v);
            continue;
        }
        // Turning works in place, so a copy is turned and v keeps its own corners. With
        // orientation 0 the inset of 2 pixels moves the outline outwards.
        tile_polygon* copy = copy_polygon(v);
        orient_polygon(copy, 0);
        tile_polygon* grown = inset_polygon(copy, 2 * 65536);
        free_tile_polygon(copy);
        ASSERT_NE(grown, nullptr);
        orient_polygon(grown, 1);
        orient_polygon(v, 1);
        visible.push_back(v);
        reserved.push_back(grown);
        colours.push_back(t.colour);
    }
    ASSERT_GE(visible.size(), 5u);

    // Paint: grout, then each tile's coverage blended over it, as the mosaic paints.
    constexpr uint32_t grout = 0x202020;
    std::vector<uint32_t> image(static_cast<size_t>(kRasterWidth * kRasterHeight), grout);
    std::vector<int> covering(image.size(), 0);
    for (size_t i = 0; i < visible.size(); ++i) {
        // Without this the plane would still hold the tiles before, and they would be counted and
        // painted again in this colour.
        clear_plane();
        Rect r{};
        ASSERT_EQ(render_tile(c, visible[i], &r), 1);
        const std::vector<uint32_t> t = tops();
        for (size_t p = 0; p < image.size(); ++p) {
            if (t[p] == 255) continue;
            // One sample is enough to count as covered, so two tiles that merely share an edge
            // pixel fail the check below.
            ++covering[p];
            const uint32_t k = t[p];
            uint32_t out = 0;
            for (int shift : {16, 8, 0}) {
                const int a = static_cast<int>((colours[i] >> shift) & 0xff);
                const int g = static_cast<int>((image[p] >> shift) & 0xff);
                // Moves each channel towards the tile's colour by its coverage. Red 208 over grout
                // 32 with top 127 gives 32 + 128 * 176 / 255 = 120. The arithmetic is signed
                // because a - g can be negative.
                out |= static_cast<uint32_t>(g + static_cast<int>(255 - k) * (a - g) / 255) << shift;
            }
            image[p] = out;
        }
    }
    for (size_t p = 0; p < covering.size(); ++p)
        EXPECT_LE(covering[p], 1) << "pixel " << p % kRasterWidth << "," << p / kRasterWidth;

    // Eight times larger, for a person to look at.
    constexpr int kZoom = 8;
    // Each pixel becomes an 8 x 8 block, 512 x 192 in all: output pixel 17,9 copies pixel 2,1.
    std::vector<uint32_t> big(static_cast<size_t>(kRasterWidth * kZoom * kRasterHeight * kZoom));
    for (int y = 0; y < kRasterHeight * kZoom; ++y)
        for (int x = 0; x < kRasterWidth * kZoom; ++x)
            big[static_cast<size_t>(y * kRasterWidth * kZoom + x)] =
                image[static_cast<size_t>((y / kZoom) * kRasterWidth + x / kZoom)];
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/mosaic-cut-tiles.png", big.data(), kRasterWidth * kZoom,
                                        kRasterHeight * kZoom, kRasterWidth * kZoom));
    for (tile_polygon* p : visible)
        free_tile_polygon(p);
    for (tile_polygon* p : reserved)
        free_tile_polygon(p);
}

} // namespace
