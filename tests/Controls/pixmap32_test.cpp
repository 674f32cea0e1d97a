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
    // 8192 columns of 4 bytes are 0x8000 bytes a row, which would run into the flag bit at the top
    // of row_bytes. The limit is 0x7FFC / 4 = 8191. Zero and negative sizes are refused as well.
    const row rows[] = {{1, 1, true},     {3, 5, true},  {1, kMaxPixmap32Columns, true},
                        {1, 8192, false}, {0, 4, false}, {4, 0, false},
                        {-1, 4, false},   {4, -3, false}};
    for (const row& r : rows) {
        pixmap32* map = new_pixmap32(r.rows, r.columns);
        EXPECT_EQ(map != nullptr, r.made) << r.rows << " x " << r.columns;
        // Refused sizes end here, so the checks below may use the map.
        if (!map) continue;
        EXPECT_EQ(pixmap32_rows(map), r.rows);
        EXPECT_EQ(pixmap32_columns(map), r.columns);
        ASSERT_NE(pixmap32_pixels(map), nullptr);
        // Rows are not padded: 3 by 5 takes exactly 3 * 5 * 4 = 60 bytes.
        EXPECT_EQ(get_ptr_size(reinterpret_cast<Ptr>(pixmap32_pixels(map))), int32_t(r.rows) * r.columns * 4);
        // The last pixel is read, as it would be the first to miss out if too little were cleared.
        EXPECT_EQ(pixmap32_pixels(map)[size_t(r.rows) * size_t(r.columns) - 1], 0u);
        free_offscreen_pixmap(map);
    }
    // Freeing null is allowed in both overloads; the casts choose which one is called.
    free_offscreen_pixmap(static_cast<pixmap32*>(nullptr));
    free_offscreen_pixmap(static_cast<pixel_map*>(nullptr));
}

TEST(Pixmap32, TheMapsAreTheLayersRecordFilledForDirectPixels) {
    uint32_t pixels[6] = {};
    struct row {
        const char* what;
        pixmap32* map;
        int16_t rows, columns;
        uint16_t row_bytes;
        bool own_pixels;
    };
    // A view is a plain record on the stack over the caller's pixels. It owns nothing, so it is
    // not freed at the end like the three maps.
    pixmap32 view = pixmap32_view(2, 3, pixels);
    pixmap32* header = new_pixmap32_header();
    pixmap32* made = new_pixmap32(4, 5);
    pixmap32* wide = new_pixmap32(1, kMaxPixmap32Columns);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(wide, nullptr);
    // The top bit of row_bytes is set even when there are no pixels, and the rest is the row's
    // width in bytes: 5 columns give 20 and 3 give 12.
    const row rows[] = {{"a header", header, 0, 0, 0x8000, false},
                        {"a map with its pixels", made, 4, 5, 0x8000 | 20, true},
                        {"the widest map", wide, 1, kMaxPixmap32Columns, 0x8000 | 0x7FFC, true},
                        {"a view over a caller's pixels", &view, 2, 3, 0x8000 | 12, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Read through the layer's own record type, since the layer's drawing sees the map that
        // way.
        const pixel_map* record = r.map;
        EXPECT_EQ(record->pixel_type, kDirectPixels);
        EXPECT_EQ(record->pixel_size, 32);
        EXPECT_EQ(record->component_count, 3);
        EXPECT_EQ(record->component_size, 8);
        EXPECT_EQ(record->colors, nullptr);
        EXPECT_EQ(record->row_bytes, r.row_bytes);
        EXPECT_EQ(record->bounds.top, 0);
        EXPECT_EQ(record->bounds.left, 0);
        EXPECT_EQ(record->bounds.bottom, r.rows);
        EXPECT_EQ(record->bounds.right, r.columns);
        EXPECT_EQ(pixmap32_rows(record), r.rows);
        EXPECT_EQ(pixmap32_columns(record), r.columns);
        EXPECT_EQ(reinterpret_cast<uint32_t*>(record->base_address), pixmap32_pixels(record));
        EXPECT_EQ(pixmap32_pixels(record) != nullptr, r.own_pixels || r.map == &view);
    }
    EXPECT_EQ(pixmap32_pixels(&view), pixels);
    // Pointing a header at pixels and back, and resizing it, keeps the record right.
    set_pixmap32_data(header, 2, 3, pixels);
    EXPECT_EQ(header->base_address, reinterpret_cast<Ptr>(pixels));
    EXPECT_EQ(header->row_bytes, uint16_t(0x8000 | 12));
    // The row width follows the new size, 2 * 4 = 8 bytes, although the pixels were laid out with
    // rows of 12. The address stays, so the caller answers for the new layout.
    set_pixmap32_size(header, 1, 2);
    EXPECT_EQ(header->bounds.bottom, 1);
    EXPECT_EQ(header->bounds.right, 2);
    EXPECT_EQ(header->row_bytes, uint16_t(0x8000 | 8));
    EXPECT_EQ(pixmap32_columns(header), 2);
    EXPECT_EQ(pixmap32_pixels(header), pixels) << "resizing keeps the pixels";
    // The header is taken off the pixels before it is freed: they are an array on the stack, not a
    // block that can be released with the map.
    set_pixmap32_data(header, 0, 0, nullptr);
    EXPECT_EQ(header->base_address, nullptr);
    EXPECT_EQ(header->row_bytes, 0x8000);
    free_offscreen_pixmap(header);
    free_offscreen_pixmap(made);
    free_offscreen_pixmap(wide);
    // A null map reads as empty, so callers may ask without checking first.
    EXPECT_EQ(pixmap32_rows(nullptr), 0);
    EXPECT_EQ(pixmap32_pixels(nullptr), nullptr);
}

TEST(Pixmap32, ARefusedBlockGivesNoMap) {
    // The map takes two allocations, the record and its pixels. Refusing either one must give null
    // and no half-made map.
    for (int32_t fail_at : {1, 2}) {
        set_memory_fail_countdown(fail_at);
        EXPECT_EQ(new_pixmap32(4, 4), nullptr) << fail_at;
        set_memory_fail_countdown(0);
    }
}

} // namespace

namespace {

TEST(GreyPixmaps, AGreyMapHasAGreyTableAndItsRowsRoundedToEven) {
    pixel_map* bare = new_grey_pixmap();
    ASSERT_NE(bare, nullptr);
    // The plain map comes with its grey table but no pixels; set_pixmap8_data attaches some
    // further down.
    EXPECT_EQ(bare->base_address, nullptr);
    EXPECT_EQ(bare->pixel_type, kIndexedPixels);
    EXPECT_EQ(bare->pixel_size, 8);
    EXPECT_EQ(bare->component_count, 1);
    ASSERT_NE(bare->colors, nullptr);
    // The table stores its last index and not its length, so 255 means 256 entries.
    EXPECT_EQ(bare->colors->size, 255);
    EXPECT_EQ(bare->colors->flags, 0);
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(bare->colors->table[i].value, i);
        // Multiplying by 257 spreads 8 bits over 16 so that both ends fit exactly: 0 stays 0, 128
        // becomes 32896 and 255 becomes 65535.
        EXPECT_EQ(bare->colors->table[i].red, i * 257);
        EXPECT_EQ(bare->colors->table[i].blue, i * 257);
    }
    struct row {
        int16_t rows, columns;
        uint16_t row_bytes; // 0: refused
    };
    // Odd widths are rounded up, 5 to 6 and 1 to 2, while 4 stays. 0x7FFF would become 0x8000 and
    // reach the top bit, which the record needs for its flag, so it is refused.
    const row rows[] = {{2, 5, 6}, {3, 4, 4}, {1, 1, 2}, {0, 4, 0}, {4, 0, 0}, {1, 0x7FFF, 0}};
    for (const row& r : rows) {
        pixel_map* map = new_grey_pixmap_data(r.rows, r.columns);
        EXPECT_EQ(map != nullptr, r.row_bytes != 0) << r.columns;
        if (!map) continue;
        EXPECT_EQ(map->row_bytes, uint16_t(r.row_bytes | kPixelMapFlag));
        // The block includes the padding byte of odd rows: 2 rows of 5 columns take 12 bytes.
        EXPECT_EQ(get_ptr_size(map->base_address), int32_t(r.row_bytes) * r.rows);
        EXPECT_NE(map->colors->seed, bare->colors->seed) << "every table has its own seed";
        free_offscreen_pixmap(map);
    }
    // Data set from outside stays the caller's row width.
    uint8_t pixels[15] = {};
    // Three rows of 5 fill the 15 bytes exactly. Rounding the width to 6 here would read past the
    // array.
    set_pixmap8_data(bare, 3, 5, reinterpret_cast<Ptr>(pixels));
    EXPECT_EQ(bare->row_bytes, uint16_t(5 | kPixelMapFlag));
    EXPECT_EQ(bare->bounds.right, 5);
    // Detaches the array on the stack before the map is freed.
    set_pixmap8_data(bare, 0, 0, nullptr);
    free_offscreen_pixmap(bare);
    // A grey map with pixels takes three allocations, and a refusal at any of them gives null.
    for (int32_t fail_at : {1, 2, 3}) {
        set_memory_fail_countdown(fail_at);
        EXPECT_EQ(new_grey_pixmap_data(2, 2), nullptr) << fail_at;
        set_memory_fail_countdown(0);
    }
}

TEST(OffscreenPort, TheOffscreenDeviceIsCurrentUntilItEnds) {
    // Kept so the test can show that the same device comes back after the end and after each
    // failure.
    graphics_device* before = get_current_device();
    graphics_device* device = begin_offscreen_port();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(get_current_device(), device);
    EXPECT_EQ(device->type, 2);
    EXPECT_EQ(device->flags, 0xC001);
    EXPECT_EQ(device->bounds.top, -4000);
    EXPECT_EQ(device->bounds.right, 4000);
    ASSERT_NE(device->map, nullptr);
    // The device has no pixels of its own. It describes a 32-bit space reaching 4000 to each side
    // of the origin, so negative coordinates are valid in it.
    EXPECT_EQ(device->map->base_address, nullptr);
    EXPECT_EQ(device->map->row_bytes, 0xBE80);
    EXPECT_EQ(device->map->pixel_type, kDirectPixels);
    EXPECT_EQ(device->map->pixel_size, 32);
    // Four components here, where a pixmap32 has three.
    EXPECT_EQ(device->map->component_count, 4);
    EXPECT_EQ(device->map->bounds.left, -4000);
    // Pairs with begin_offscreen_port: until this call, drawing in the process goes by the
    // offscreen device.
    end_offscreen_port(device);
    EXPECT_EQ(get_current_device(), before);
    for (int32_t fail_at : {1, 2}) {
        set_memory_fail_countdown(fail_at);
        EXPECT_EQ(begin_offscreen_port(), nullptr) << fail_at;
        set_memory_fail_countdown(0);
        // A failed begin must leave the current device as it was, because the caller gets null and
        // has nothing to end.
        EXPECT_EQ(get_current_device(), before);
    }
}

} // namespace
