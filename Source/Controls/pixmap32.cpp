#include "Controls/pixmap32.h"

#include "Platform/DAR32_14/dar_memory.h"

pixmap32* new_pixmap32(int16_t rows, int16_t columns) {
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

pixmap32* new_pixmap32_header() {
    return reinterpret_cast<pixmap32*>(alloc_ptr_clear(sizeof(pixmap32)));
}

void set_pixmap32_data(pixmap32* map, int16_t rows, int16_t columns, uint32_t* pixels) {
    if (map == nullptr) return;
    map->rows = rows;
    map->columns = columns;
    map->pixels = pixels;
}

void set_pixmap32_size(pixmap32* map, int16_t rows, int16_t columns) {
    if (map == nullptr) return;
    map->rows = rows;
    map->columns = columns;
}

void free_offscreen_pixmap(pixmap32* map) {
    if (map == nullptr) return;
    free_ptr(reinterpret_cast<Ptr>(map->pixels));
    free_ptr(reinterpret_cast<Ptr>(map));
}
