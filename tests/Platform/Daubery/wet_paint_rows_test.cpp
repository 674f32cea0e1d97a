// Wet paint laid over a row of canvas or layer pixels: at full coverage and amount it shows its own colour
// exactly, whichever way the channels move; half an amount moves the colour halfway, rounded to the
// nearest.
#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/Daubery/zizuduv_ore.h"

namespace {

struct wet_row_case {
    const char* name;
    uint32_t pixel, wet;
    int32_t amount;
    uint32_t canvas; // ApplyWetPaint
    uint32_t layer;  // ApplyWetPaintLayer
};

const wet_row_case kCases[] = {
    {"full paint over white", 0x80FFFFFFu, 0x00336699u, 0x10000, 0x80336699u, 0x00336699u},
    {"full paint over black", 0x00000000u, 0x00CC9966u, 0x10000, 0x00CC9966u, 0x00CC9966u},
    {"no paint", 0x40123456u, 0u, 0x10000, 0x40123456u, 0x40123456u},
    {"no amount", 0x40123456u, 0x00336699u, 0, 0x40123456u, 0x40123456u},
    // 255 + (51 - 255) x 32767 / 65535 = 153 (0x99), rounded to the nearest.
    {"half over white", 0x00FFFFFFu, 0x00333333u, 0x8000, 0x00999999u, 0x00999999u},
    // A transparent layer pixel takes the paint's colour and half its coverage; on a canvas the black
    // colour moves halfway, 51 x 32767 / 65535 = 25 (0x19), its top byte kept.
    {"half over a transparent layer pixel", 0xFF000000u, 0x00333333u, 0x8000, 0xFF191919u, 0x80333333u},
};

TEST(WetPaintRows, PaintShowsAsItsCoverageAndAmountSay) {
    ZizuduvOre wet(nullptr, 0);
    for (const wet_row_case& k : kCases) {
        SCOPED_TRACE(k.name);
        uint32_t canvas = k.pixel, layer = k.pixel;
        wet.ApplyWetPaint(&canvas, &k.wet, 1, k.amount);
        wet.ApplyWetPaintLayer(&layer, &k.wet, 1, k.amount);
        EXPECT_EQ(canvas, k.canvas) << std::hex << canvas;
        EXPECT_EQ(layer, k.layer) << std::hex << layer;
    }
}

} // namespace
