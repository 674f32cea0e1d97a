#include "DrawKit/pixmap.h"

#include <cstdlib>

CPixmap::~CPixmap() {
    if (valid && owns_data) std::free(data);
}

void CPixmap::ViewBuffer(void* pixels, int32_t w, int32_t h, int16_t bits) {
    if (valid && owns_data) std::free(data);
    data = pixels;
    width = w;
    height = h;
    bits_per_pixel = bits;
    bytes_per_pixel = static_cast<int16_t>(bits / 8);
    row_bytes = w * bytes_per_pixel;
    top_down = 1;
    row_step = row_bytes;
    valid = pixels != nullptr ? 1 : 0;
    owns_data = 0;
}
