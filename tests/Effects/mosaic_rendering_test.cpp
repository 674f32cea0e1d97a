// The mosaic's rasteriser and painting: coverage of 4 by 4 sub-samples in the coverage plane's top byte,
// tiles painted in their colour with edges blended towards the grout, grout elsewhere, the selection
// byte never touched, and the coverage plane left clear after every tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Base/current_document.h"
#include "Controls/progress_display.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_mask.h"
#include "Effects/tile_rasteriser.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"

using namespace mosaictest;

namespace {

constexpr int16_t kHeight = 40;
constexpr int16_t kWidth = 60;
constexpr uint32_t kGrout = 0x00102060;
constexpr uint32_t kTile = 0x00c08040;

// A current 40 by 60 canvas whose image carries a different selection byte on every row, with its
// coverage plane made and the rasteriser ready.
class MosaicRendering : public ::testing::Test {
  protected:
    canvas* c = nullptr;
    void SetUp() override {
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mosaicrender"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        c = new_canvas(kHeight, kWidth, nullptr, 0x00ffffff, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        c->paper_color = 0xff000000u | kGrout;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[static_cast<size_t>(x)] = (static_cast<uint32_t>(y * 5) << 24) | 0x00abcdef;
            image()->pb_put(y, 0, kWidth, row.data());
        }
        ASSERT_TRUE(ensure_coverage_plane(c));
        ASSERT_TRUE(init_tile_raster(c));
    }
    void TearDown() override {
        free_tile_raster();
        current_canvas = nullptr;
        if (c != nullptr) dispose_layer(c);
    }
    IPictureDatabase* image() { return slot_database(c->image_plane); }
    IPictureDatabase* plane() { return slot_database(c->spare_plane); }
    static uint32_t at(IPictureDatabase* db, int x, int y) {
        uint32_t v = 0;
        db->pb_get(static_cast<short>(y), static_cast<short>(x), 1, &v);
        return v;
    }
    uint32_t top_of(int x, int y) { return at(plane(), x, y) >> 24; }
    void expect_plane_clear() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(at(plane(), x, y), 0xff000000u) << x << "," << y;
    }
    static LongRect whole() { return LongRect{0, 0, kWidth << 16, kHeight << 16}; }
};

TEST_F(MosaicRendering, APlaneIsMadeUncoveredEverywhere) {
    ASSERT_NE(plane(), nullptr);
    expect_plane_clear();
}

// Whole pixels 10 to 19 across and down are covered; the half pixel column 9 of a square starting at
// x = 9.5 takes 8 of 16 samples: its top byte becomes 255 x 127 / 255. A second pass covers it more.
TEST_F(MosaicRendering, TheRasteriserCoversSubSamples) {
    constexpr Fixed half = 0x8000;
    tile_polygon* p = fixed_polygon({{9 * 65536 + half, 10 * 65536},
                                     {20 * 65536, 10 * 65536},
                                     {20 * 65536, 20 * 65536},
                                     {9 * 65536 + half, 20 * 65536}});
    ASSERT_NE(p, nullptr);
    Rect r{};
    ASSERT_EQ(render_tile(c, p, &r), 1);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.bottom, 20);
    EXPECT_EQ(r.right, 20);
    struct row {
        int x, y;
        uint32_t top;
    };
    for (const row& e : {row{10, 10, 0}, row{19, 19, 0}, row{15, 12, 0}, row{9, 15, 127}, row{20, 15, 255},
                         row{15, 9, 255}, row{15, 20, 255}, row{8, 15, 255}}) {
        EXPECT_EQ(top_of(e.x, e.y), e.top) << e.x << "," << e.y;
    }
    EXPECT_EQ(at(plane(), 9, 15) & 0x00ffffffu, 0u);
    ASSERT_EQ(render_tile(c, p, &r), 1);
    EXPECT_EQ(top_of(9, 15), 63u); // (127 x 127 + 127) / 255
    EXPECT_EQ(top_of(12, 12), 0u);
    free_tile_polygon(p);
}

// Outlines across the canvas's corners are cut to it: only the pixels on the canvas are written.
TEST_F(MosaicRendering, OutlinesAcrossTheCanvasEdgesAreCut) {
    tile_polygon* top_left = polygon({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    tile_polygon* bottom_right = polygon({{kWidth - 3, kHeight - 2},
                                          {kWidth + 9, kHeight - 2},
                                          {kWidth + 9, kHeight + 9},
                                          {kWidth - 3, kHeight + 9}});
    ASSERT_TRUE(top_left && bottom_right);
    Rect r{};
    ASSERT_EQ(render_tile(c, top_left, &r), 1);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(r.right, 5);
    ASSERT_EQ(render_tile(c, bottom_right, &r), 1);
    EXPECT_EQ(r.top, kHeight - 2);
    EXPECT_EQ(r.left, kWidth - 3);
    EXPECT_EQ(r.bottom, kHeight);
    EXPECT_EQ(r.right, kWidth);
    struct row {
        int x, y;
        uint32_t top;
    };
    for (const row& e :
         {row{0, 0, 0}, row{4, 4, 0}, row{5, 4, 255}, row{4, 5, 255}, row{kWidth - 1, kHeight - 1, 0},
          row{kWidth - 3, kHeight - 2, 0}, row{kWidth - 4, kHeight - 1, 255}}) {
        EXPECT_EQ(top_of(e.x, e.y), e.top) << e.x << "," << e.y;
    }
    free_tile_polygon(top_left);
    free_tile_polygon(bottom_right);
}

TEST_F(MosaicRendering, OutlinesOffTheCanvasDrawNothing) {
    tile_polygon* off = polygon({{-30, 5}, {-10, 5}, {-10, 15}, {-30, 15}});
    ASSERT_NE(off, nullptr);
    Rect r{1, 2, 3, 4};
    EXPECT_EQ(render_tile(c, off, &r), 0);
    EXPECT_EQ(r.top, 1);
    expect_plane_clear();
    free_tile_polygon(off);
}

// The tile's inside gets its colour, what it does not touch the grout, and a half-covered column a mix
// moved from the grout towards the tile, each channel truncated towards zero; the selection byte stays.
TEST_F(MosaicRendering, ARepaintPaintsGroutAndTilesAndKeepsTheSelectionByte) {
    mosaic_tile* t = new_mosaic_tile();
    ASSERT_NE(t, nullptr);
    constexpr Fixed half = 0x8000;
    t->visible = fixed_polygon({{9 * 65536 + half, 10 * 65536},
                                {20 * 65536, 10 * 65536},
                                {20 * 65536, 20 * 65536},
                                {9 * 65536 + half, 20 * 65536}});
    t->colour = kTile;
    append(mosaic_tile_list(c), t);
    const LongRect all = whole();
    rerender_mosaic_rect(c, &all, false);
    struct row {
        int x, y;
        uint32_t rgb;
    };
    // Half cover: red 16 + 128 x 176 / 255 = 104, green 32 + 128 x 96 / 255 = 80, blue 96 + 128 x -32 / 255
    // = 80.
    for (const row& e : {row{10, 10, kTile}, row{19, 19, kTile}, row{9, 15, 0x685050}, row{20, 15, kGrout},
                         row{0, 0, kGrout}, row{59, 39, kGrout}}) {
        const uint32_t px = at(image(), e.x, e.y);
        EXPECT_EQ(px & 0x00ffffffu, e.rgb) << e.x << "," << e.y;
        EXPECT_EQ(px >> 24, static_cast<uint32_t>(e.y * 5)) << e.x << "," << e.y;
    }
    expect_plane_clear();
    Rect redrawn = take_pending_canvas_redraw(c);
    EXPECT_EQ(redrawn.bottom, kHeight);
    EXPECT_EQ(redrawn.right, kWidth);
}

// A repaint of the left part of a tile leaves its right part as it was, and still clears all of the
// tile's coverage.
TEST_F(MosaicRendering, ARepaintCutsTilesToItsRectangle) {
    mosaic_tile* t = square_tile(10, 10, 20, kTile);
    ASSERT_NE(t, nullptr);
    append(mosaic_tile_list(c), t);
    const LongRect left{0, 0, 20 << 16, kHeight << 16};
    rerender_mosaic_rect(c, &left, false);
    EXPECT_EQ(at(image(), 15, 15) & 0x00ffffffu, kTile);
    EXPECT_EQ(at(image(), 19, 15) & 0x00ffffffu, kTile);
    EXPECT_EQ(at(image(), 20, 15) & 0x00ffffffu, 0x00abcdefu);
    EXPECT_EQ(at(image(), 5, 5) & 0x00ffffffu, kGrout);
    EXPECT_EQ(at(image(), 25, 5) & 0x00ffffffu, 0x00abcdefu);
    expect_plane_clear();
}

TEST_F(MosaicRendering, AreasOffTheCanvasRepaintNothing) {
    mosaic_tile* t = square_tile(10, 10, 5, kTile);
    ASSERT_NE(t, nullptr);
    append(mosaic_tile_list(c), t);
    take_pending_canvas_redraw(c);
    for (LongRect a : {LongRect{0, 0, 0, 10 << 16}, LongRect{0, 0, 10 << 16, -5},
                       LongRect{0, kHeight << 16, 10 << 16, (kHeight + 5) << 16},
                       LongRect{kWidth << 16, 0, (kWidth + 5) << 16, 10 << 16}}) {
        rerender_mosaic_rect(c, &a, false);
    }
    EXPECT_EQ(at(image(), 12, 12) & 0x00ffffffu, 0x00abcdefu);
    EXPECT_EQ(at(image(), 0, 0) & 0x00ffffffu, 0x00abcdefu);
    const Rect none = take_pending_canvas_redraw(c);
    EXPECT_GE(none.top, none.bottom);
}

// A tile whose row buffer is refused is skipped, and the coverage it was drawn with is still cleared, so
// the tiles after it are painted as they should be.
TEST_F(MosaicRendering, ATileWithoutItsBuffersIsSkippedAndLeavesThePlaneClear) {
    append(mosaic_tile_list(c), square_tile(10, 10, 5, kTile));
    append(mosaic_tile_list(c), square_tile(30, 10, 5, kTile));
    const LongRect all = whole();
    set_memory_fail_countdown(2); // the repaint's row, then the first tile's coverage row
    rerender_mosaic_rect(c, &all, false);
    set_memory_fail_countdown(0);
    EXPECT_EQ(at(image(), 12, 12) & 0x00ffffffu, kGrout);
    EXPECT_EQ(at(image(), 32, 12) & 0x00ffffffu, kTile);
    expect_plane_clear();
}

// With progress over ten tiles the display ends at nine tenths, never full, and closes.
TEST_F(MosaicRendering, ProgressFollowsTheTiles) {
    for (int i = 0; i < 10; ++i) {
        mosaic_tile* t = square_tile(5 * i, 2, 4, kTile);
        ASSERT_NE(t, nullptr);
        append(mosaic_tile_list(c), t);
    }
    const LongRect all = whole();
    rerender_mosaic_rect(c, &all, true);
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(progress_last_requested(), 58982); // 9 / 10 of 65536, rounded
    EXPECT_EQ(at(image(), 46, 3) & 0x00ffffffu, kTile);
}

// The rasteriser need not be ready: a repaint makes one for the canvas and gives it back afterwards.
TEST_F(MosaicRendering, ARepaintPreparesTheRasteriserWhenNeeded) {
    free_tile_raster();
    mosaic_tile* t = square_tile(2, 2, 3, kTile);
    ASSERT_NE(t, nullptr);
    append(mosaic_tile_list(c), t);
    const LongRect all = whole();
    rerender_mosaic_rect(c, &all, false);
    EXPECT_EQ(at(image(), 3, 3) & 0x00ffffffu, kTile);
    EXPECT_FALSE(tile_raster_ready(c));
    // A single tile is not drawn without it.
    t->colour = 0x00010203;
    render_tile(t, Rect{0, 0, kHeight, kWidth});
    EXPECT_EQ(at(image(), 3, 3) & 0x00ffffffu, kTile);
}

// Every tile goes into a new listed mask at full overlay opacity: covered values 255, uncovered ones
// as they were, a half-covered column moved half way (128) towards 255; the coverage is clear after.
TEST_F(MosaicRendering, AllTilesGoIntoANewMask) {
    mosaic_tile* t = new_mosaic_tile();
    ASSERT_NE(t, nullptr);
    constexpr Fixed half = 0x8000;
    t->visible = fixed_polygon({{9 * 65536 + half, 10 * 65536},
                                {20 * 65536, 10 * 65536},
                                {20 * 65536, 20 * 65536},
                                {9 * 65536 + half, 20 * 65536}});
    append(mosaic_tile_list(c), t);
    append(mosaic_tile_list(c), square_tile(40, 30, 5, kTile));
    const int16_t entries = count_channel_entries(c);
    free_tile_raster(); // made for the document when missing

    render_all_tiles_into_mask();

    ASSERT_EQ(count_mask_channels(c), 1);
    EXPECT_EQ(count_channel_entries(c), entries + 1);
    auto* mask = reinterpret_cast<mask_channel*>(c->masks.next);
    EXPECT_EQ(static_cast<uint16_t>(mask->value16), 0xffffu);
    EXPECT_EQ(progress_depth(), 0);
    IPictureDatabase* values = slot_database(mask->plane);
    ASSERT_NE(values, nullptr);
    auto value = [values](int x, int y) {
        uint8_t v = 0;
        values->pb_get_mask_packed(static_cast<short>(y), static_cast<short>(x), 1, &v, false);
        return static_cast<int>(v);
    };
    struct row {
        int x, y, v;
    };
    for (const row& e : {row{15, 15, 255}, row{10, 10, 255}, row{9, 15, 128}, row{20, 15, 0}, row{0, 0, 0},
                         row{42, 32, 255}, row{45, 35, 0}}) {
        EXPECT_EQ(value(e.x, e.y), e.v) << e.x << "," << e.y;
    }
    expect_plane_clear();

    // A value already there moves towards 255 by the coverage: 100 + 128 x 155 / 255 = 177.
    uint8_t hundred = 100;
    values->pb_put_mask_packed(15, 9, 1, &hundred);
    ASSERT_TRUE(init_tile_raster(c));
    render_tile_into_mask(t, Rect{0, 0, kHeight, kWidth}, mask);
    EXPECT_EQ(value(9, 15), 177);
    // The clip keeps the rest of the tile out, yet its coverage is cleared.
    values->pb_put_mask_packed(15, 9, 1, &hundred);
    render_tile_into_mask(t, Rect{0, 0, kHeight, 5}, mask);
    EXPECT_EQ(value(9, 15), 100);
    expect_plane_clear();
}

TEST_F(MosaicRendering, AThirtyThirdMaskIsRefusedAndNothingRendered) {
    append(mosaic_tile_list(c), square_tile(10, 10, 5, kTile));
    for (int i = 0; i < kMaxMaskChannels; ++i)
        ASSERT_NE(new_mask_channel(c, c, nullptr), nullptr);
    const int16_t entries = count_channel_entries(c);
    render_all_tiles_into_mask();
    EXPECT_EQ(count_mask_channels(c), kMaxMaskChannels);
    EXPECT_EQ(count_channel_entries(c), entries);
    EXPECT_EQ(progress_depth(), 0);
    expect_plane_clear();
}

} // namespace
