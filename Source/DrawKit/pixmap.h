#pragma once
// The drawing kit's pixel map descriptor: where the pixels are, how they are laid out and whether the
// descriptor owns them. A descriptor made over a caller's buffer never owns it.
#include <cstdint>

class CPixmap {
  public:
    CPixmap() = default;
    ~CPixmap();
    CPixmap(const CPixmap&) = delete;
    CPixmap& operator=(const CPixmap&) = delete;

    // Describes a caller's top-down buffer of width by height pixels of bits_per_pixel (8 or 32), rows
    // packed one after another; the descriptor does not own it.
    void ViewBuffer(void* pixels, int32_t w, int32_t h, int16_t bits_per_pixel);
    uint8_t* Row(int32_t y) const {
        return static_cast<uint8_t*>(data) + static_cast<intptr_t>(y) * row_step;
    }

    void* data = nullptr;
    int32_t row_bytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    int16_t bits_per_pixel = 0;
    int16_t bytes_per_pixel = 0;
    uint8_t top_down = 1;
    int32_t row_step = 0;
    uint8_t valid = 0;
    uint8_t owns_data = 0;
};
