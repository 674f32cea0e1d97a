// 32-bit pixel maps with their own pixels: sizes taken and refused, and a refused allocation that leaves
// nothing behind.
#include "Controls/pixmap32.h"

#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_memory.h"

namespace {

TEST(Pixmap32, AMapOwnsZeroedPixelsOfItsSizeWithinTheWidthLimit) {
    struct row {
        int16_t rows, columns;
        bool made;
    };
    const row rows[] = {{1, 1, true},     {3, 5, true},  {1, kMaxPixmap32Columns, true},
                        {1, 8192, false}, {0, 4, false}, {4, 0, false},
                        {-1, 4, false},   {4, -3, false}};
    for (const row& r : rows) {
        pixmap32* map = new_pixmap32(r.rows, r.columns);
        EXPECT_EQ(map != nullptr, r.made) << r.rows << " x " << r.columns;
        if (!map) continue;
        EXPECT_EQ(map->rows, r.rows);
        EXPECT_EQ(map->columns, r.columns);
        ASSERT_NE(map->pixels, nullptr);
        EXPECT_EQ(get_ptr_size(reinterpret_cast<Ptr>(map->pixels)), int32_t(r.rows) * r.columns * 4);
        EXPECT_EQ(map->pixels[size_t(r.rows) * size_t(r.columns) - 1], 0u);
        free_offscreen_pixmap(map);
    }
    free_offscreen_pixmap(nullptr);
}

TEST(Pixmap32, ARefusedBlockGivesNoMap) {
    for (int32_t fail_at : {1, 2}) {
        set_memory_fail_countdown(fail_at);
        EXPECT_EQ(new_pixmap32(4, 4), nullptr) << fail_at;
        set_memory_fail_countdown(0);
    }
}

} // namespace
