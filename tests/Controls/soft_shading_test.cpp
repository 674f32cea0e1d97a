// Soft shading of widget pixel blocks: the falloff table, rings and bevels around rectangles, bands along
// inner edges, clipping, damaged blocks, and a picture of each shape for a person to look at.
#include "Controls/soft_shading.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Display/headless_presenter.h"

namespace {

constexpr uint32_t kGrey = 0xFF808080; // top byte set, so a test sees it cleared

// A block of rows x columns pixels of one value, placed at top-left (0, 0); cut bytes short when asked.
Handle make_block(int16_t rows, int16_t columns, uint32_t pixel, int32_t cut = 0) {
    const Rect bounds{0, 0, rows, columns};
    const int32_t size = int32_t(sizeof(Rect)) + int32_t(rows) * columns * 4 - cut;
    Handle h = NewHandle(size);
    if (!h) return nullptr;
    std::memcpy(*h, &bounds, sizeof bounds);
    for (int32_t i = 0; i < (size - int32_t(sizeof(Rect))) / 4; ++i)
        std::memcpy(*h + sizeof(Rect) + size_t(i) * 4, &pixel, 4);
    return h;
}

uint32_t at(Handle h, int16_t v, int16_t h_pos) {
    Rect bounds{};
    std::memcpy(&bounds, *h, sizeof bounds);
    uint32_t p = 0;
    std::memcpy(&p, *h + sizeof(Rect) + (size_t(v) * size_t(bounds.right - bounds.left) + size_t(h_pos)) * 4,
                4);
    return p;
}

// What a grey byte becomes when darkened at full strength with falloff f.
int32_t darkened(int32_t byte, int32_t f) {
    return (byte * (kFalloffFull - f)) >> 12;
}

void write_block_png(Handle h, const std::string& name) {
    Rect bounds{};
    std::memcpy(&bounds, *h, sizeof bounds);
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/ui-elements";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(
        folder + "/" + name, reinterpret_cast<const uint32_t*>(*h + sizeof(Rect)), bounds.right - bounds.left,
        bounds.bottom - bounds.top, bounds.right - bounds.left));
}

TEST(SoftShadingTest, FalloffTableIsASmoothStepFromFullToNothing) {
    build_falloff_table();
    struct {
        int index;
        int32_t low, high;
    } const cases[] = {{0, 4096, 4096}, {128, 3450, 3460}, {256, 2048, 2048}, {384, 636, 644}, {511, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_GE(falloff_entry(c.index), c.low) << c.index;
        EXPECT_LE(falloff_entry(c.index), c.high) << c.index;
    }
    for (int i = 1; i < kFalloffEntries; ++i)
        EXPECT_LE(falloff_entry(i), falloff_entry(i - 1)) << i;
    EXPECT_EQ(falloff_entry(-1), -1);
    EXPECT_EQ(falloff_entry(kFalloffEntries), -1);
}

TEST(SoftShadingTest, ShadingAPixelDarkensOrLightensAndClearsTheTopByte) {
    struct {
        uint32_t pixel;
        int32_t strength, falloff;
        bool lighten;
        uint32_t want;
    } const cases[] = {
        {0xFF123456, 0, 4096, false, 0x00123456}, // no strength: colours stay
        {0xFF123456, 0, 4096, true, 0x00123456},
        {0x00FFFFFF, 0x10000, 4096, false, 0x00000000}, // full: black
        {0x00000000, 0x10000, 4096, true, 0x00FFFFFF},  // full lightening: white
        {0x00808080, 0x10000, 2048, false, 0x00404040}, // half way
        {0x00808080, 0x8000, 4096, false, 0x00404040},
        {0x00000000, 0x10000, 2048, true, 0x00808080},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shade_pixel(c.pixel, c.strength, c.falloff, c.lighten), c.want)
            << std::hex << c.pixel << " " << c.strength << " " << c.falloff;
}

TEST(SoftShadingTest, ARingOfWidthTwoUsesTheQuarterAndThreeQuarterEntries) {
    Handle h = make_block(20, 20, kGrey);
    ASSERT_NE(h, nullptr);
    const Rect clip{0, 0, 20, 20};
    // r grown by 1: the ring covers rows and columns 4 to 15, two pixels deep.
    draw_soft_frame(Rect{5, 5, 15, 15}, 0, 0, 2, 0x10000, h, clip, false);
    Rect touched{};
    soft_frame_bounds(Rect{5, 5, 15, 15}, 0, 0, 2, &touched);
    EXPECT_EQ(touched.top, 4);
    EXPECT_EQ(touched.right, 16);
    const int32_t inner = falloff_entry(128), outer = falloff_entry(384);
    struct {
        int16_t v, h;
        int32_t falloff; // -1: untouched
    } const cases[] = {
        {4, 10, outer},  // top band, outer row
        {5, 10, inner},  // top band, inner row
        {10, 15, outer}, // right band, outer column
        {10, 14, inner},
        {5, 5, (inner * inner) >> 12}, // top-left corner, inner pixel
        {4, 4, (outer * outer) >> 12}, // its outermost pixel
        {4, 5, (inner * outer) >> 12},
        {14, 14, (inner * inner) >> 12}, // bottom-right corner, inner pixel
        {10, 10, -1},                    // the inside stays
        {3, 10, -1},                     // outside the ring
        {16, 16, -1},
    };
    for (const auto& c : cases) {
        const uint32_t p = at(h, c.v, c.h);
        if (c.falloff < 0) {
            EXPECT_EQ(p, kGrey) << c.v << "," << c.h;
        } else {
            const uint32_t g = uint32_t(darkened(0x80, c.falloff));
            EXPECT_EQ(p, (g << 16) | (g << 8) | g) << c.v << "," << c.h;
        }
    }
    free_handle(h);
}

TEST(SoftShadingTest, NothingIsDrawnOutsideTheClipOrTheBlock) {
    // A rectangle wholly outside the clip draws nothing.
    Handle h = make_block(16, 16, kGrey);
    ASSERT_NE(h, nullptr);
    draw_soft_frame(Rect{40, 40, 60, 60}, 0, 0, 4, 0x10000, h, Rect{0, 0, 16, 16}, false);
    draw_soft_inner_edges(Rect{-30, -30, -20, -20}, 4, 0x10000, h, Rect{0, 0, 16, 16}, true);
    for (int16_t v = 0; v < 16; ++v)
        for (int16_t x = 0; x < 16; ++x)
            ASSERT_EQ(at(h, v, x), kGrey);
    // A clip reaching past the block shades only the block's own pixels (the sanitizers see any write
    // beyond it); the clip's top-left is the block's first pixel.
    draw_soft_frame(Rect{2, 2, 30, 30}, 0, 0, 4, 0x10000, h, Rect{0, 0, 40, 40}, false);
    EXPECT_NE(at(h, 0, 8), kGrey);
    EXPECT_EQ(at(h, 8, 8), kGrey) << "inside the ring";
    free_handle(h);
    // A clip starting elsewhere moves the block with it.
    h = make_block(10, 10, kGrey);
    darken_vertical_falloff(Rect{100, 100, 110, 110}, 0x10000, h, Rect{100, 100, 110, 110});
    EXPECT_EQ(at(h, 0, 0) & 0xFF, uint32_t(darkened(0x80, falloff_entry(26))));
    EXPECT_EQ(at(h, 9, 9) & 0xFF, uint32_t(darkened(0x80, falloff_entry(486))));
    free_handle(h);
}

TEST(SoftShadingTest, AShortOrMissingBlockIsLeftAlone) {
    Handle h = make_block(8, 8, kGrey, 4);
    ASSERT_NE(h, nullptr);
    const Rect clip{0, 0, 8, 8};
    draw_soft_frame(Rect{2, 2, 6, 6}, 0, 0, 2, 0x10000, h, clip, false);
    draw_soft_inner_edges(Rect{0, 0, 8, 8}, 3, 0x10000, h, clip, false);
    darken_horizontal_falloff(Rect{0, 0, 8, 8}, 0x10000, h, clip);
    EXPECT_EQ(at(h, 0, 0), kGrey);
    EXPECT_EQ(at(h, 3, 3), kGrey);
    free_handle(h);
    // A ring or band without width, and an empty rectangle, draw nothing (and divide by nothing).
    h = make_block(8, 8, kGrey);
    ASSERT_NE(h, nullptr);
    for (int16_t w : {0, -4}) {
        draw_soft_frame(Rect{2, 2, 6, 6}, 0, 0, w, 0x10000, h, clip, false);
        draw_soft_bevel(Rect{2, 2, 6, 6}, 1, 1, w, 0x10000, h, clip);
        draw_soft_inner_edges(Rect{0, 0, 8, 8}, w, 0x10000, h, clip, true);
    }
    darken_vertical_falloff(Rect{3, 0, 3, 8}, 0x10000, h, clip);
    darken_horizontal_falloff(Rect{0, 5, 8, 5}, 0x10000, h, clip);
    for (int16_t v = 0; v < 8; ++v)
        for (int16_t x = 0; x < 8; ++x)
            ASSERT_EQ(at(h, v, x), kGrey) << v << "," << x;
    free_handle(h);
    draw_soft_frame(Rect{2, 2, 6, 6}, 0, 0, 2, 0x10000, nullptr, clip, false);
    draw_soft_frame(Rect{2, 2, 6, 6}, 0, 0, 0, 0x10000, nullptr, clip, false);
}

TEST(SoftShadingTest, InnerEdgesAndFalloffsRunFromTheTopAndLeft) {
    Handle h = make_block(20, 20, 0x00000000);
    ASSERT_NE(h, nullptr);
    const Rect clip{0, 0, 20, 20};
    draw_soft_inner_edges(Rect{2, 2, 18, 18}, 4, 0x10000, h, clip, true);
    const int32_t first = falloff_entry(64), last = falloff_entry(448);
    struct {
        int16_t v, h;
        int32_t falloff;
    } const cases[] = {
        {2, 10, first},             // top band, first row: strongest
        {5, 10, last},              // its last row
        {10, 2, first},             // left band
        {10, 5, last},  {6, 10, 0}, // below the band
        {2, 2, 0},                  // the corner, lightened twice below
    };
    for (const auto& c : cases) {
        if (c.v == 2 && c.h == 2) continue;
        const uint32_t p = at(h, c.v, c.h) & 0xFF;
        EXPECT_EQ(p, uint32_t(0xFF - darkened(0xFF, c.falloff))) << c.v << "," << c.h;
    }
    // The corner: lightened by the top band, then again by the left band.
    const uint32_t once = 0xFF - uint32_t(darkened(0xFF, first));
    EXPECT_EQ(at(h, 2, 2) & 0xFF, 0xFF - uint32_t(darkened(int32_t(0xFF - once), first)));
    EXPECT_EQ(at(h, 1, 10), 0u) << "above the rectangle";
    free_handle(h);
}

TEST(SoftShadingTest, BevelLightensOneSideAndDarkensTheOther) {
    Handle h = make_block(40, 60, 0x00A0A0A0);
    ASSERT_NE(h, nullptr);
    const Rect clip{0, 0, 40, 60};
    const Rect r{12, 12, 28, 48};
    draw_soft_bevel(r, 2, 2, 6, 0xC000, h, clip);
    Rect both{};
    soft_pair_bounds(r, 2, 2, 6, &both);
    EXPECT_EQ(both.top, 7);
    EXPECT_EQ(both.left, 7);
    EXPECT_EQ(both.bottom, 33);
    EXPECT_EQ(both.right, 53);
    // The lit ring lies lower right, the shadow upper left.
    EXPECT_GT(at(h, 31, 30) & 0xFF, 0xA0u);
    EXPECT_LT(at(h, 8, 30) & 0xFF, 0xA0u);
    EXPECT_EQ(at(h, 20, 30), 0x00A0A0A0u) << "the middle stays";
    EXPECT_EQ(at(h, 0, 0), 0x00A0A0A0u);
    write_block_png(h, "soft_bevel.png");
    free_handle(h);

    // The two mini-button and slider looks for the eye.
    h = make_block(40, 80, 0x00C8C8C8);
    draw_soft_frame(Rect{10, 10, 30, 70}, 0, 2, 8, 0x10000, h, Rect{0, 0, 40, 80}, false);
    write_block_png(h, "soft_shadow_frame.png");
    free_handle(h);
    h = make_block(30, 30, 0x00C8C8C8);
    draw_soft_inner_edges(Rect{0, 0, 30, 30}, 6, 0x8000, h, Rect{0, 0, 30, 30}, false);
    darken_horizontal_falloff(Rect{20, 0, 30, 30}, 0x4000, h, Rect{0, 0, 30, 30});
    write_block_png(h, "soft_inner_edges.png");
    free_handle(h);
}

} // namespace
