// The view-tracing procs: tiles combined into the view buffer, every step-th pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace {

constexpr int kSide = 240;

// A tile whose pixel block the test owns.
struct TestTile {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSide * kSide);
    ITile tile;
    TestTile() { tile.pixel_data = pixels.data(); }
    void fill_random(std::mt19937& gen, uint32_t mask) {
        for (auto& p : pixels)
            p = gen() & mask;
    }
};

uint32_t half(uint32_t x) {
    return (x >> 1) & 0x7F7F7F7F;
}

TEST(CombineViewTracing, ProcsByType) {
    IRIP& rip = RIP_instance();
    for (short type : {-1, 0, 1, 6, 7})
        EXPECT_EQ(rip.get_view_tracing(type), nullptr) << type;
    for (short type = 2; type <= 5; ++type)
        EXPECT_NE(rip.get_view_tracing(type), nullptr) << type;
    EXPECT_NE(rip.get_view_tracing(2), rip.get_view_tracing(3));
}

// Every type over a sampled, offset area into a narrower buffer than a tile: each output pixel is the
// combination of the tiles' pixels at the sampled place, and nothing outside the area is written.
TEST(CombineViewTracing, CombinesTheSampledPixelsOfTheArea) {
    std::mt19937 gen(99);
    TestTile tiles[5];
    tiles[0].fill_random(gen, 0xFFFFFFFF);
    for (int k = 1; k < 5; ++k)
        tiles[k].fill_random(gen, 0x1F1F1F1F); // scaled so sums never carry
    struct Case {
        short step;
        Rect area;
    };
    const Case cases[] = {
        {1, {0, 0, 240, 240}}, {1, {10, 7, 33, 61}}, {3, {12, 9, 100, 50}}, {2, {5, 4, 6, 40}}};
    for (short type = 2; type <= 5; ++type) {
        view_tracing_proc proc = RIP_instance().get_view_tracing(type);
        for (const Case& c : cases) {
            const short stride = 250, advance = static_cast<short>(kSide * c.step);
            std::vector<uint32_t> out(stride * 260, 0xDEADBEEF), expected = out;
            const int rows = (c.area.bottom - c.area.top) / c.step,
                      cols = (c.area.right - c.area.left) / c.step;
            for (int r = 0; r < rows; ++r) {
                for (int j = 0; j < cols; ++j) {
                    const int at = (c.area.top + r * c.step) * kSide + c.area.left + j * c.step;
                    uint32_t v = half(tiles[0].pixels[at]);
                    if (type == 2) v += half(tiles[1].pixels[at]);
                    if (type > 2)
                        for (int k = 1; k < type; ++k)
                            v += tiles[k].pixels[at];
                    expected[(c.area.top / c.step + r) * stride + c.area.left / c.step + j] = v;
                }
            }
            Rect area = c.area;
            proc(&tiles[0].tile, &tiles[1].tile, &tiles[2].tile, &tiles[3].tile, &tiles[4].tile, out.data(),
                 advance, stride, c.step, &area);
            EXPECT_EQ(out, expected) << "type " << type << " step " << c.step;
        }
    }
}

TEST(CombineViewTracing, EdgeCases) {
    TestTile a, b, zero;
    for (auto& p : a.pixels)
        p = 0x80FE4402;
    b.pixels = a.pixels;
    std::vector<uint32_t> out(kSide * kSide, 7);
    Rect whole{0, 0, 240, 240};
    // Two identical tiles of even bytes come back unchanged.
    RIP_instance().get_view_tracing(2)(&a.tile, &b.tile, nullptr, nullptr, nullptr, out.data(), 240, 240, 1,
                                       &whole);
    EXPECT_EQ(out[0], 0x80FE4402u);
    EXPECT_EQ(out[kSide * kSide - 1], 0x80FE4402u);
    // A byte of 255 in both gives 254.
    a.pixels[5] = b.pixels[5] = 0xFFFFFFFF;
    RIP_instance().get_view_tracing(2)(&a.tile, &b.tile, nullptr, nullptr, nullptr, out.data(), 240, 240, 1,
                                       &whole);
    EXPECT_EQ(out[5], 0xFEFEFEFEu);
    // Type 3 with empty extra tiles: the canvas at half intensity.
    RIP_instance().get_view_tracing(3)(&a.tile, &zero.tile, &zero.tile, nullptr, nullptr, out.data(), 240,
                                       240, 1, &whole);
    EXPECT_EQ(out[0], 0x407F2201u);
    // An area shorter than the step writes nothing.
    std::vector<uint32_t> untouched(kSide * kSide, 7);
    Rect thin{10, 0, 12, 240};
    RIP_instance().get_view_tracing(2)(&a.tile, &b.tile, nullptr, nullptr, nullptr, untouched.data(), 240 * 4,
                                       240, 4, &thin);
    EXPECT_EQ(untouched, std::vector<uint32_t>(kSide * kSide, 7));
}

} // namespace
