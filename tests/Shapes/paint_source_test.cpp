// Paint sources in their byte form: a colour, a pixel map read back as written, and damaged entries
// refused without reading past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Shapes/paint_source.h"

namespace {

std::vector<uint8_t> written(const paint_source& s) {
    std::vector<uint8_t> out(static_cast<size_t>(paint_source_stream_size(s)));
    uint8_t* p = out.data();
    write_paint_source(s, p);
    EXPECT_EQ(p, out.data() + out.size());
    return out;
}

TEST(PaintSource, AColourIsFiveBytes) {
    paint_source s;
    s.colour = 0x00A1B2C3;
    const std::vector<uint8_t> bytes = written(s);
    ASSERT_EQ(bytes, (std::vector<uint8_t>{0, 0x00, 0xA1, 0xB2, 0xC3}));
    paint_source t;
    const uint8_t* p = bytes.data();
    ASSERT_TRUE(read_paint_source(t, p, bytes.data() + bytes.size()));
    EXPECT_EQ(t.kind, 0);
    EXPECT_EQ(t.colour, 0x00A1B2C3u);
}

TEST(PaintSource, PixelMapsComeBackAsWritten) {
    paint_source s;
    s.kind = 1;
    ASSERT_TRUE(alloc_paint_pixels(s, Rect{1, 2, 3, 5})); // 2 rows of 3
    for (uint32_t i = 0; i < 6; ++i)
        s.pixels[i] = 0x01020300u + i;
    const std::vector<uint8_t> bytes = written(s);
    ASSERT_EQ(bytes.size(), 9u + 24u);
    paint_source t;
    const uint8_t* p = bytes.data();
    ASSERT_TRUE(read_paint_source(t, p, bytes.data() + bytes.size()));
    EXPECT_EQ(t.kind, 1);
    EXPECT_EQ(t.bounds.bottom, 3);
    EXPECT_EQ(t.bounds.right, 5);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(t.pixels[i], 0x01020300u + i);
}

TEST(PaintSource, DamagedEntriesAreRefused) {
    paint_source s;
    s.kind = 2;
    ASSERT_TRUE(alloc_paint_pixels(s, Rect{0, 0, 2, 2}));
    for (int i = 0; i < 4; ++i)
        s.pixels[i] = 0;
    std::vector<uint8_t> bytes = written(s);
    paint_source t;
    for (size_t cut : {size_t{0}, size_t{4}, size_t{8}, bytes.size() - 1}) {
        const uint8_t* p = bytes.data();
        EXPECT_FALSE(read_paint_source(t, p, bytes.data() + cut)) << cut;
        EXPECT_EQ(p, bytes.data());
    }
    // Bounds that claim more pixels than follow.
    bytes[5] = 0x7F;
    const uint8_t* p = bytes.data();
    EXPECT_FALSE(read_paint_source(t, p, bytes.data() + bytes.size()));
    EXPECT_EQ(t.pixels, nullptr);
}

} // namespace
