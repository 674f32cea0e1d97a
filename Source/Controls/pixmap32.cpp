/*
 * Builds pixel-map records for 32-bit colour and 8-bit grey images, and swaps an offscreen
 * graphics device in and out. A map is made first as a record without pixels, then given a size
 * and a base address, either its own cleared block or the caller's. The record does not note who
 * owns the pixels, and both free functions free the block at the base address, so a map over
 * borrowed pixels must have that address cleared before it is freed.
 */
#include "Controls/pixmap32.h"

#include "Platform/DAR32_14/dar_memory.h"

pixmap32* new_pixmap32(int16_t rows, int16_t columns) {
    // The widest map has row bytes 8191 * 4 = 32764, just below the flag bit 0x8000. At the
    // largest row count the block size still fits in 32 bits.
    if (rows <= 0 || columns <= 0 || columns > kMaxPixmap32Columns) return nullptr;
    pixmap32* map = new_pixmap32_header();
    if (map == nullptr) return nullptr;
    auto* pixels = reinterpret_cast<uint32_t*>(alloc_ptr_clear(int32_t(rows) * columns * 4));
    if (pixels == nullptr) {
        free_offscreen_pixmap(map);
        return nullptr;
    }
    set_pixmap32_data(map, rows, columns, pixels);
    return map;
}

namespace {
void init_pixmap32(pixmap32* map) {
    map->row_bytes = kPixelMapFlag;
    map->pixel_type = kDirectPixels;
    map->pixel_size = 32;
    map->component_count = 3;
    map->component_size = 8;
    map->colors = nullptr;
}
} // namespace

pixmap32* new_pixmap32_header() {
    auto* map = reinterpret_cast<pixmap32*>(alloc_ptr_clear(sizeof(pixmap32)));
    if (map == nullptr) return nullptr;
    init_pixmap32(map);
    return map;
}

pixmap32 pixmap32_view(int16_t rows, int16_t columns, uint32_t* pixels) {
    pixmap32 map{};
    init_pixmap32(&map);
    set_pixmap32_data(&map, rows, columns, pixels);
    return map;
}

void set_pixmap32_size(pixmap32* map, int16_t rows, int16_t columns) {
    if (map == nullptr) return;
    map->bounds = Rect{0, 0, rows, columns};
    // The mask keeps the width out of the flag bit: 100 columns give 400, stored as 0x8190.
    map->row_bytes = uint16_t(((uint32_t(uint16_t(columns)) * 4) & 0x7FFF) | kPixelMapFlag);
}

void set_pixmap32_data(pixmap32* map, int16_t rows, int16_t columns, uint32_t* pixels) {
    if (map == nullptr) return;
    set_pixmap32_size(map, rows, columns);
    map->base_address = reinterpret_cast<Ptr>(pixels);
}

void free_offscreen_pixmap(pixmap32* map) {
    if (map == nullptr) return;
    free_ptr(map->base_address);
    map->base_address = nullptr;
    free_ptr(reinterpret_cast<Ptr>(map));
}

namespace {

constexpr int16_t kMaxGreyColumns = 0x7FFE; // rounded up to even, row bytes stay below 0x8000
constexpr int16_t kDirectDevice = 2;
constexpr uint16_t kOffscreenDeviceFlags = 0xC001;
constexpr Rect kOffscreenBounds{-4000, -4000, 4000, 4000};
constexpr uint16_t kOffscreenRowBytes = 0xBE80;

graphics_device* g_device_before_offscreen = nullptr;

} // namespace

pixel_map* new_grey_pixmap() {
    pixel_map* map = new_pixel_map();
    if (!map) return nullptr;
    map->colors = new_color_table();
    if (!map->colors) {
        dispose_pixel_map(map);
        return nullptr;
    }
    map->row_bytes = kPixelMapFlag;
    map->pixel_type = kIndexedPixels;
    map->pixel_size = 8;
    map->component_count = 1;
    map->component_size = 8;
    map->colors->flags = 0;
    map->colors->size = 255;
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 repeats the byte in both halves of the 16-bit level: 128 becomes
        // 0x8080 and 255 becomes 0xFFFF, so the greys reach full white.
        const uint16_t level = uint16_t(i * 257);
        map->colors->table[i] = color_spec{int16_t(i), level, level, level};
    }
    return map;
}

pixel_map* new_grey_pixmap_data(int16_t rows, int16_t columns) {
    if (rows <= 0 || columns <= 0 || columns > kMaxGreyColumns) return nullptr;
    pixel_map* map = new_grey_pixmap();
    if (!map) return nullptr;
    // Rounds up to even: 5 columns take 6 bytes a row, and 6 stay 6.
    const int32_t row_bytes = (int32_t(columns) + 1) & ~1;
    Ptr data = alloc_ptr_clear(row_bytes * rows);
    if (!data) {
        dispose_pixel_map(map);
        return nullptr;
    }
    map->base_address = data;
    map->bounds = Rect{0, 0, rows, columns};
    map->row_bytes = uint16_t(row_bytes | kPixelMapFlag);
    return map;
}

void set_pixmap8_data(pixel_map* map, int16_t rows, int16_t columns, Ptr data) {
    if (!map) return;
    map->bounds = Rect{0, 0, rows, columns};
    // No rounding here, so the caller's rows must follow each other at exactly columns bytes, even
    // for an odd width.
    map->row_bytes = uint16_t((uint16_t(columns) & 0x7FFF) | kPixelMapFlag);
    map->base_address = data;
}

void free_offscreen_pixmap(pixel_map* map) {
    if (!map) return;
    free_ptr(map->base_address);
    map->base_address = nullptr;
    dispose_pixel_map(map);
}

// The previous device is kept in a single global, so each begin has to be closed by its end before
// the next begin.
graphics_device* begin_offscreen_port() {
    graphics_device* device = new_graphics_device();
    if (!device) return nullptr;
    device->type = kDirectDevice;
    device->flags = kOffscreenDeviceFlags;
    device->bounds = kOffscreenBounds;
    pixel_map* map = device->map;
    map->base_address = nullptr;
    map->bounds = kOffscreenBounds;
    map->row_bytes = kOffscreenRowBytes;
    map->pixel_type = kDirectPixels;
    map->pixel_size = 32;
    map->component_count = 4;
    map->component_size = 8;
    // Read before the switch, or the new device would be remembered as the previous one.
    g_device_before_offscreen = get_current_device();
    set_current_device(device);
    init_graphics_device(device);
    return device;
}

void end_offscreen_port(graphics_device* device) {
    if (!device) return;
    // If another device has been made current since, that choice stands. Switching back comes
    // before disposal, so the freed device does not remain current.
    if (get_current_device() == device) set_current_device(g_device_before_offscreen);
    dispose_graphics_device(device);
}
