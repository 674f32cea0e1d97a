#pragma once
// A small picture with pixel and mask planes for the pass tests: planes filled from and read into
// vectors, row by row, and the tile library started once per test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "support/engine_test_setup.h"

inline void start_pass_tiles() {
    static bool started = false;
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pixel_passes"));
    started = true;
}

// A deterministic picture: every byte varies, with whole rows of top bytes 0 and 255 among them.
inline uint32_t sample_pixel(int x, int y) {
    uint32_t top = uint32_t((x * 37 + y * 91) & 0xFF);
    if (y % 5 == 1) top = 0;
    if (y % 7 == 3) top = 255;
    return top << 24 | uint32_t((x * 53 + y * 17) & 0xFF) << 16 | uint32_t((x * x + y * 29) & 0xFF) << 8 |
           uint32_t((x * 7 + y * y * 3) & 0xFF);
}

struct pass_picture {
    int height, width;
    Rect whole; // the whole picture
    std::unique_ptr<picture> pic = std::make_unique<picture>();
    picture_database image{}, scratch{}, saved{};

    pass_picture(int h, int w, bool wrap) : height(h), width(w), whole{0, 0, int16_t(h), int16_t(w)} {
        *pic = picture{};
        pic->height = int16_t(h);
        pic->width = int16_t(w);
        pic->wrap_on = wrap ? 1 : 0;
        // The canvas: its top byte is the selection, so its colours are smoothed plainly (a layer's by
        // their coverage).
        pic->is_canvas = 1;
    }
    ~pass_picture() {
        for (picture_database* slot : {&image, &scratch, &saved})
            if (slot->block != nullptr) dispose_database_ref(*slot);
    }
    pass_picture(const pass_picture&) = delete;
    pass_picture& operator=(const pass_picture&) = delete;

    void make(picture_database& slot, uint32_t fill) const {
        ASSERT_TRUE(
            make_plane_slot(slot, pic.get(), int16_t(height), int16_t(width), fill, tdt_pixels, 0, 0));
    }
    // An 8-bit plane of the picture's size, four values to a cell.
    void make_mask(picture_database& slot, uint8_t fill) const {
        ASSERT_TRUE(make_plane_slot(slot, pic.get(), int16_t(height), int16_t((width + 3) / 4),
                                    fill * 0x01010101u, tdt_pixels, 0, 0));
    }
    void put(const picture_database& slot, const std::vector<uint32_t>& cells) const {
        for (int y = 0; y < height; ++y)
            slot_database(slot)->pb_put(int16_t(y), 0, int16_t(width), cells.data() + y * width);
    }
    std::vector<uint32_t> get(const picture_database& slot) const {
        std::vector<uint32_t> cells(size_t(height * width));
        for (int y = 0; y < height; ++y)
            slot_database(slot)->pb_get(int16_t(y), 0, int16_t(width), cells.data() + y * width);
        return cells;
    }
    void put_mask(const picture_database& slot, const std::vector<uint8_t>& values) const {
        for (int y = 0; y < height; ++y)
            slot_database(slot)->pb_put_mask_packed(int16_t(y), 0, int16_t(width), values.data() + y * width);
    }
    std::vector<uint8_t> get_mask(const picture_database& slot) const {
        std::vector<uint8_t> values(size_t(height * width));
        for (int y = 0; y < height; ++y)
            slot_database(slot)->pb_get_mask_packed(int16_t(y), 0, int16_t(width), values.data() + y * width,
                                                    false);
        return values;
    }
    std::vector<uint32_t> sample() const {
        std::vector<uint32_t> cells(size_t(height * width));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                cells[size_t(y * width + x)] = sample_pixel(x, y);
        return cells;
    }
};

inline int32_t refs_of(const picture_database& slot) {
    return slot.block != nullptr ? slot.block->refs : 0;
}

// Progress heard over a whole job of `shares` equal shares: from 0, never falling, ending in the last share
// below 1, with each share starting where the one before ends.
inline void expect_equal_shares(const std::vector<float>& heard, int shares) {
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 0.0f);
    for (size_t i = 1; i < heard.size(); ++i)
        ASSERT_GE(heard[i], heard[i - 1]) << i;
    EXPECT_LT(heard.back(), 1.0f);
    EXPECT_GT(heard.back(), 1.0f - 1.0f / float(shares));
    int starts = 0;
    for (int k = 0; k < shares; ++k)
        starts += std::any_of(heard.begin(), heard.end(),
                              [&](float f) { return std::fabs(f - float(k) / float(shares)) < 1e-6f; });
    EXPECT_EQ(starts, shares);
}
