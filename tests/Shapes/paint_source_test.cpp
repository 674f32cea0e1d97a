// Paint sources in their byte form: a colour, a pixel map read back as written, and damaged entries
// refused without reading past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Shapes/paint_source.h"
#include "support/damaged_bytes.h"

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

// A source of the given kind and bounds whose pixel i is 0x100 + i.
void fill_numbered(paint_source& s, int16_t kind, Rect bounds) {
    s.kind = kind;
    ASSERT_TRUE(alloc_paint_pixels(s, bounds));
    const int32_t n = (bounds.right - bounds.left) * (bounds.bottom - bounds.top);
    for (int32_t i = 0; i < n; ++i)
        s.pixels[i] = 0x100u + uint32_t(i);
}

TEST(PaintSource, StreamFormsOfAColourAndASmallTile) {
    paint_source c;
    init_paint_color(c, 0, 255, 240, 240);
    EXPECT_EQ(c.colour, 0x00FFF0F0u);
    EXPECT_EQ(written(c), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xF0, 0xF0}));

    paint_source t;
    fill_numbered(t, 1, Rect{0, 0, 1, 2});
    const std::vector<uint8_t> bytes = written(t);
    EXPECT_EQ(paint_source_stream_size(t), 17);
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02}));
    EXPECT_EQ(bytes[12], 0x00u);
    EXPECT_EQ(bytes[11], 0x01u);
}

TEST(PaintSource, Sampling) {
    paint_source tiled;
    fill_numbered(tiled, 1, Rect{10, 10, 12, 13}); // 3 wide, 2 high
    paint_source stretched;
    fill_numbered(stretched, 2, Rect{0, 0, 2, 4}); // 4 wide, 2 high
    set_paint_stretch_rect(stretched, LongRect{10, 10, 30, 20});
    const struct {
        const paint_source* source;
        int16_t h, v;
        uint32_t pixel;
    } cases[] = {
        {&tiled, 16, 12, 0x100},       // x 0, y 0
        {&tiled, 9, 9, 0x100 + 2 + 3}, // x 2, y 1
        {&tiled, 11, 11, 0x100 + 1 + 3},
        {&tiled, -32768, 0, 0x100 + 1}, // h - left wraps to 32758 in 16 bits
        {&stretched, 10, 10, 0x100},
        {&stretched, 5, 10, 0x100}, // left of the target: column 0 of the same row
        {&stretched, 5, 15, 0x100 + 4},
        {&stretched, 25, 15, 0x100 + 3 + 4},
        {&stretched, 29, 19, 0x100 + 3 + 4},
        {&stretched, 32000, -32000, 0x100 + 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sample_paint_source(*c.source, c.h, c.v), c.pixel) << c.h << "," << c.v;

    paint_row_sampler row;
    init_paint_row_sampler(row, tiled);
    set_paint_row(row, 6, 12);
    EXPECT_EQ(sample_paint_row(row, 10), sample_paint_source(tiled, 16, 12));
}

// A stretch target without width or height would divide by zero: it shows the map's first pixel.
TEST(PaintSource, AStretchTargetWithoutSizeGivesTheFirstPixel) {
    const LongRect targets[] = {{10, 10, 10, 20}, {10, 10, 30, 10}, {0, 0, 0, 0}};
    for (const LongRect& target : targets) {
        paint_source s;
        fill_numbered(s, 2, Rect{0, 0, 2, 4});
        set_paint_stretch_rect(s, target);
        for (int16_t h : {int16_t{-5}, int16_t{10}, int16_t{25}})
            EXPECT_EQ(sample_paint_source(s, h, 15), 0x100u);
    }
}

TEST(PaintSource, CopiesCentringAndAllocation) {
    paint_source s;
    fill_numbered(s, 2, Rect{4, 6, 8, 9});
    set_paint_stretch_rect(s, LongRect{1, 2, 3, 4});
    s.colour = 0x55;
    paint_source copy;
    set_paint_stretch_rect(copy, LongRect{7, 7, 9, 9});
    ASSERT_TRUE(copy_paint_source(copy, s));
    EXPECT_EQ(copy.kind, 2);
    EXPECT_EQ(copy.colour, 0x55u);
    EXPECT_NE(copy.pixels, s.pixels);
    EXPECT_EQ(copy.pixels[11], 0x100u + 11);
    EXPECT_EQ(copy.stretch_target.left, 7); // the stretch target is not copied

    center_paint_bounds(s); // 3 wide, 4 high: left and right down by 1, top and bottom by 2
    EXPECT_EQ(s.bounds.left, 5);
    EXPECT_EQ(s.bounds.right, 8);
    EXPECT_EQ(s.bounds.top, 2);
    EXPECT_EQ(s.bounds.bottom, 6);

    paint_source plain;
    ASSERT_TRUE(copy_paint_source(copy, plain));
    EXPECT_EQ(copy.kind, 0);
    EXPECT_EQ(copy.pixels, nullptr);

    // Bounds without width or height have no pixels to make.
    for (Rect r : {Rect{0, 0, 0, 5}, Rect{0, 5, 3, 5}, Rect{3, 0, 1, 2}}) {
        EXPECT_FALSE(alloc_paint_pixels(s, r));
        EXPECT_EQ(s.pixels, nullptr);
    }
    ASSERT_TRUE(alloc_paint_pixels_size(s, 3, 2));
    EXPECT_EQ(s.bounds.bottom, 3);
    EXPECT_EQ(s.bounds.right, 2);
}

TEST(PaintSource, AColourReadLeavesThePixelKindsFieldsAlone) {
    paint_source s;
    fill_numbered(s, 2, Rect{0, 0, 2, 2});
    set_paint_stretch_rect(s, LongRect{1, 2, 3, 4});
    uint32_t* pixels = s.pixels;
    const std::vector<uint8_t> bytes{0x00, 0x01, 0x02, 0x03, 0x04};
    const uint8_t* p = bytes.data();
    ASSERT_TRUE(read_paint_source(s, p, bytes.data() + bytes.size()));
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.colour, 0x01020304u);
    EXPECT_EQ(s.pixels, pixels);
    EXPECT_EQ(s.bounds.right, 2);
    EXPECT_EQ(s.stretch_target.right, 3);
}

// Streams whose bounds give no width or height would leave a pixel kind without pixels to sample (a
// division by zero), and ones that claim more pixels than a source may hold are refused before any
// memory is asked for. Nothing of the source changes.
TEST(PaintSource, MapsWithoutSizeOrBeyondTheLimitAreRefused) {
    const struct {
        const char* name;
        int16_t top, left, bottom, right;
    } cases[] = {
        {"no width", 0, 5, 2, 5},
        {"no height", 3, 0, 3, 4},
        {"inverted", 4, 4, 0, 0},
        {"beyond the limit", -32768, -32768, 32767, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes{0x01};
        for (int16_t v : {c.top, c.left, c.bottom, c.right}) {
            bytes.push_back(uint8_t(uint16_t(v) >> 8));
            bytes.push_back(uint8_t(v));
        }
        bytes.resize(bytes.size() + 64, 0);
        paint_source s;
        init_paint_color(s, 0, 1, 2, 3);
        const uint8_t* p = bytes.data();
        EXPECT_FALSE(read_paint_source(s, p, bytes.data() + bytes.size()));
        EXPECT_EQ(p, bytes.data());
        EXPECT_EQ(s.kind, 0);
        EXPECT_EQ(s.colour, 0x00010203u);
        EXPECT_EQ(sample_paint_source(s, 1, 1), 0x00010203u);
    }
}

// Every cut and seeded changes of valid streams: each either reads back into a source that samples and
// writes again within its own size, or is refused leaving the source as it was.
TEST(PaintSource, DamagedStreamsReadCleanlyOrNotAtAll) {
    std::vector<std::vector<uint8_t>> valid;
    {
        paint_source c;
        init_paint_color(c, 1, 2, 3, 4);
        valid.push_back(written(c));
        for (int16_t kind : {int16_t{1}, int16_t{2}}) {
            paint_source m;
            fill_numbered(m, kind, Rect{-3, 2, 1, 7});
            valid.push_back(written(m));
        }
    }
    uint32_t seed = 0x5eed1652;
    for (const std::vector<uint8_t>& good : valid) {
        for (const damaged_bytes::copy& d : damaged_bytes::cuts_and_changes(good, 1000, seed++)) {
            SCOPED_TRACE(d.what);
            paint_source s;
            fill_numbered(s, 2, Rect{0, 0, 1, 1});
            set_paint_stretch_rect(s, LongRect{0, 0, int32_t(d.bytes.size() % 3), 1});
            const uint8_t* p = d.bytes.data();
            const uint8_t* end = d.bytes.data() + d.bytes.size();
            if (!read_paint_source(s, p, end)) {
                EXPECT_EQ(p, d.bytes.data());
                EXPECT_EQ(s.kind, 2);
                EXPECT_EQ(s.pixels[0], 0x100u);
                continue;
            }
            EXPECT_LE(p, end);
            for (int16_t h = -40; h <= 40; h += 7)
                for (int16_t v = -40; v <= 40; v += 9)
                    (void)sample_paint_source(s, h, v);
            const std::vector<uint8_t> again = written(s);
            EXPECT_EQ(again.size(), size_t(p - d.bytes.data()));
        }
    }
}

} // namespace
