/*
 * Packs the top bits of a pixel's channels into a cell number and counts pixels per cell in one
 * global block. The pointer, the bits and the total describe that block together. Allocation must
 * come before counting, and the counts must be read before the block is freed.
 */
#include "FileFormats/color_histogram.h"

#include "Platform/DAR32_14/dar_memory.h"

uint16_t* color_histogram = nullptr;
int16_t color_histogram_bits = 0;
uint32_t color_histogram_total = 0;

bool alloc_color_histogram(int16_t bits) {
    if (bits < 1 || bits > 8) return false;
    free_color_histogram();
    const int32_t cells = int32_t(1) << (3 * bits);
    color_histogram = reinterpret_cast<uint16_t*>(alloc_ptr_clear(cells * int32_t(sizeof(uint16_t))));
    color_histogram_total = 0;
    if (!color_histogram) return false;
    color_histogram_bits = bits;
    return true;
}

uint32_t histogram_cell(uint32_t pixel, int16_t bits) {
    // With 5 bits, 0x00FF8040 gives r 31, g 16 and b 8, so the cell is 31 * 1024 + 16 * 32 + 8 =
    // 32264.
    const uint32_t shift = uint32_t(8 - bits);
    const uint32_t r = (pixel >> 16 & 0xFF) >> shift, g = (pixel >> 8 & 0xFF) >> shift,
                   b = (pixel & 0xFF) >> shift;
    return (r << (2 * bits)) | (g << bits) | b;
}

void histogram_add_pixels(const uint32_t* pixels, int32_t count, int16_t bits) {
    if (!color_histogram || !pixels || bits != color_histogram_bits) return;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t& cell = color_histogram[histogram_cell(pixels[i], bits)];
        if (cell == 0xFFFF) continue;
        ++cell;
        ++color_histogram_total;
    }
}

void free_color_histogram() {
    if (color_histogram) free_ptr(reinterpret_cast<Ptr>(color_histogram));
    color_histogram = nullptr;
}

color_histogram_aside::color_histogram_aside()
    : counts_(color_histogram), bits_(color_histogram_bits), total_(color_histogram_total) {
    // Cleared without freeing, because counts_ now holds the block; otherwise the next
    // alloc_color_histogram would release it.
    color_histogram = nullptr;
}

color_histogram_aside::~color_histogram_aside() {
    free_color_histogram();
    color_histogram = counts_;
    color_histogram_bits = bits_;
    color_histogram_total = total_;
}
