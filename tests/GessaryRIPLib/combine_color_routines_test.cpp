// The per-pixel routines under the combine procs: the dither ring and its lane tables, the dithered
// blend, the packed HSV and HLS forms, the absorbance blend and the float pixel form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "combine_reference.h"

using namespace combine_ref;

namespace {

TEST(CombineDitherRing, HoldsOneCycleOf191ValuesInRange) {
    IRandomData& data = RIP_instance().GetRandomData();
    EXPECT_EQ(&data, random_data_instance());
    RefRing ring;
    for (int32_t v : ring.values()) {
        EXPECT_GE(v, 5461);
        EXPECT_LE(v, 27306);
    }
    // After one whole cycle the ring is back where it started.
    for (int i = 0; i < 191 * 2 + 5; ++i)
        EXPECT_EQ(data.NextValue(), ring.next());
}

TEST(CombineDitherRing, LaneTablesHoldTheRingScaledDownAndAligned) {
    IRandomData& data = *random_data_instance();
    int16_t* t4 = data.GetTable4(0);
    int16_t* t8 = data.GetTable8(0);
    ASSERT_NE(t4, nullptr);
    ASSERT_NE(t8, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t4) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t8) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<char*>(data.GetTable4(1)) - reinterpret_cast<char*>(t4), 1528);
    EXPECT_EQ(reinterpret_cast<char*>(data.GetTable8(1)) - reinterpret_cast<char*>(t8), 3056);
    EXPECT_EQ(data.GetTable4(3), nullptr);
    EXPECT_EQ(data.GetTable8(-1), nullptr);

    // Row i of the four-lane table is ring value i >> 9 four times; the ring, read in a cycle, must be a
    // rotation of that.
    std::vector<int32_t> cycle = RefRing().values();
    int offset = -1;
    for (int c = 0; c < 191 && offset < 0; ++c) {
        bool match = true;
        for (int i = 0; i < 191 && match; ++i)
            match = t4[4 * i] == (cycle[(i - c + 191) % 191] >> 9);
        if (match) offset = c;
    }
    ASSERT_GE(offset, 0);
    auto ring = [&](int i) { return cycle[(i - offset + 191) % 191] >> 9; };
    for (int i = 0; i < 191; ++i) {
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_EQ(t4[4 * i + lane], ring(i)) << i;
        EXPECT_GE(t4[4 * i], 10);
        EXPECT_LE(t4[4 * i], 53);
    }
    // The eight-lane table pairs neighbours: (0,1), (2,3) ... (190,0), then (1,2), (3,4) ... (189,190).
    for (int row = 0; row < 191; ++row) {
        int first = row < 96 ? (2 * row) % 191 : 2 * (row - 96) + 1;
        int second = (first + 1) % 191;
        for (int lane = 0; lane < 4; ++lane) {
            ASSERT_EQ(t8[8 * row + lane], ring(first)) << row;
            ASSERT_EQ(t8[8 * row + 4 + lane], ring(second)) << row;
        }
    }
}

TEST(CombineDitherRing, CursorsStayInsideTheirTables) {
    IRandomData& data = *random_data_instance();
    int16_t* start4 = data.GetTable4(0);
    int16_t* end4 = data.GetTable4(1);
    int16_t* start8 = data.GetTable8(0);
    int16_t* end8 = data.GetTable8(1);
    data.SetTable4Cursor(start4 + 12);
    EXPECT_EQ(data.GetTable4(2), start4 + 12);
    data.SetTable4Cursor(end4 + 4);
    EXPECT_EQ(data.GetTable4(2), end4);
    data.SetTable8Cursor(start8 + 16);
    EXPECT_EQ(data.GetTable8(2), start8 + 16);
    data.SetTable8Cursor(end8);
    EXPECT_EQ(data.GetTable8(2), end8);
    data.SetTable4Cursor(start4);
    data.SetTable8Cursor(start8);
}

TEST(CombineDitherBlend, MovesEachChannelByTheWeightWithTheRingsOffset) {
    std::mt19937 gen(41);
    std::uniform_int_distribution<uint32_t> pixel(0, 0xFFFFFFFF);
    std::uniform_int_distribution<uint32_t> weight(0, 65535);
    RefRing ring;
    for (int i = 0; i < 500; ++i) {
        uint32_t d = pixel(gen), t = pixel(gen), w = i % 5 == 0 ? 65535 : weight(gen);
        uint32_t r = dither_blend(d, t, static_cast<uint16_t>(w));
        ASSERT_EQ(r, ref_dither(d, t, w, ring.next())) << i;
        // Every result lies between the two channels, and the top byte is 0.
        EXPECT_EQ(r >> 24, 0u);
        for (int sh = 0; sh < 24; sh += 8) {
            int a = (d >> sh) & 255, b = (t >> sh) & 255, c = (r >> sh) & 255;
            EXPECT_GE(c, std::min(a, b));
            EXPECT_LE(c, std::max(a, b));
        }
    }
}

TEST(CombineDitherBlend, EdgeWeights) {
    for (int i = 0; i < 191; ++i) {
        EXPECT_EQ(dither_blend(0xAB123456, 0x00FEDCBA, 0), 0x00123456u);
        EXPECT_EQ(dither_blend(0xAB123456, 0x77123456, 40000), 0x00123456u);
        // (r + 32767 x 255) >> 15 reaches 255 for every ring value, which is at least 255.
        EXPECT_EQ(dither_blend(0x00000000, 0x00FFFFFF, 65535), 0x00FFFFFFu);
    }
}

TEST(CombineColourModels, PackedHsvAndHlsOfKnownColours) {
    struct Case {
        uint32_t pixel, hsv, hls;
    };
    const Case cases[] = {
        {0x00FF0000, 0x55FFFF00, 0x55FF8000}, // red: hue 85
        {0x000000FF, 0x00FFFF00, 0x00FF8000}, // blue: hue 0
        {0x0000FF00, 0xABFFFF00, 0xAAFF8000}, // green: hue 171 (HSV), 170 (HLS)
        {0x00808080, 0x00008000, 0x00008000}, // grey: hue and saturation 0
        {0x00FFFFFF, 0x0000FF00, 0x0000FF00}, // white: lightness 255, saturation 0
        {0x00000000, 0x00000000, 0x00000000}, // black
        {0x7FFF00FF, 0x2BFFFF7F, 0x2AFF807F}, // magenta (hue -42 truncated toward 0); top byte kept low
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgb_to_hsv(c.pixel), c.hsv) << std::hex << c.pixel;
        EXPECT_EQ(rgb_to_hls(c.pixel), c.hls) << std::hex << c.pixel;
    }
    EXPECT_EQ(hsv_to_rgb(0x55FFFF00), 0x00FF0000u);
    EXPECT_EQ(hsv_to_rgb(0x55FFFF42), 0x42FF0000u);
    EXPECT_EQ(hls_to_rgb(0x00FF8000), 0x000101FFu); // m = 2 x 128 - 255
    EXPECT_EQ(hls_to_rgb(0x0000FF00), 0x00FFFFFFu);
}

TEST(CombineColourModels, RoundTripsStayCloseAndKeepTheTopByte) {
    // One step of the byte hue moves a channel by up to 6 x chroma / 256, and both directions truncate,
    // so a round trip may drift by about two hue steps; a wrong sextant would be off by far more.
    std::mt19937 gen(77);
    std::uniform_int_distribution<uint32_t> pixel(0, 0xFFFFFFFF);
    int worst_hsv = 0, worst_hls = 0;
    for (int i = 0; i < 20000; ++i) {
        uint32_t p = pixel(gen);
        uint32_t a = hsv_to_rgb(rgb_to_hsv(p)), b = hls_to_rgb(rgb_to_hls(p));
        ASSERT_EQ(a >> 24, p >> 24);
        ASSERT_EQ(b >> 24, p >> 24);
        for (int sh = 0; sh < 24; sh += 8) {
            worst_hsv = std::max(worst_hsv, std::abs(int((a >> sh) & 255) - int((p >> sh) & 255)));
            worst_hls = std::max(worst_hls, std::abs(int((b >> sh) & 255) - int((p >> sh) & 255)));
        }
    }
    EXPECT_LE(worst_hsv, 12);
    EXPECT_LE(worst_hls, 12);
}

TEST(CombineAbsorbBlend, ReadsTheCallersTables) {
    install_absorb_tables();
    // A[c] = (255 - c) x 4, Dn[k] = 255 - k / 8.
    // Weight 0 still passes the destination through the tables: A[128] = 508, Dn[508] = 192.
    EXPECT_EQ(absorb_blend(0xFF808080, 0x00FF0000, 0), 0x00C0C0C0u);
    uint32_t out = absorb_blend(0x00FFFFFF, 0x00000000, 0x8000);
    // Index 0 + (1020 x 0x8000) >> 16 = 510: channel 255 - 63.
    EXPECT_EQ(out, 0x00C0C0C0u);
}

TEST(CombineFloatPixel, PackAndUnpack) {
    float a, r, g, b;
    unpack_float_pixel(0x00FF0080, a, r, g, b);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_FLOAT_EQ(b, 128.0f / 255.0f);
    unpack_float_pixel(0xFF123456, a, r, g, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(r + g + b, 0.0f);

    EXPECT_EQ(pack_float_pixel(1.0f, 1.0f, 0.0f, 0.5f), 0x00FF007Fu);
    EXPECT_EQ(pack_float_pixel(0.0f, 0.3f, 0.2f, 0.1f), 0xFF000000u);
    scale_float_pixel(0.5f, a = 1.0f, r = 0.5f, g = 0.25f, b = 1.0f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(g, 0.125f);
    EXPECT_EQ(b, 0.5f);
}

TEST(CombineFloatPixel, PackKeepsEveryChannelInsideItsByte) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float a, r, g, b;
        uint32_t expected;
    };
    const Case cases[] = {
        // A channel larger than its alpha would give more than 255 and spill into its neighbour.
        {0.5f, 0.75f, 0.25f, 1.0f, 0x7FFF7FFF},
        {0.25f, 2.0f, -1.0f, nan, 0xBFFF0000},
        {1.0f, 1.0f, 1.0f, 1.0f, 0x00FFFFFF},
        {nan, 0.5f, 0.5f, 0.5f, 0xFF000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pack_float_pixel(c.a, c.r, c.g, c.b), c.expected) << c.a << " " << c.r;
    // Unpack then pack returns every pixel that has some coverage, give or take float truncation.
    for (uint32_t top : {0u, 1u, 100u, 254u}) {
        for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x10C07Fu}) {
            float a, r, g, b;
            uint32_t p = top << 24 | colour;
            unpack_float_pixel(p, a, r, g, b);
            uint32_t back = pack_float_pixel(a, r, g, b);
            EXPECT_EQ(back >> 24, top);
            for (int sh = 0; sh < 24; sh += 8)
                EXPECT_LE(std::abs(int((back >> sh) & 255) - int((p >> sh) & 255)), 1);
        }
    }
}

} // namespace
