#pragma once
// The one colour histogram of colour reduction: 2^(3 x bits) 16-bit counters over the top bits of red,
// green and blue, and the total of pixels counted. Made and filled here; each user releases it with
// free_color_histogram once it has read the counts.
#include <cstdint>

// Null while there is no histogram.
extern uint16_t* color_histogram;
extern int16_t color_histogram_bits;
extern uint32_t color_histogram_total;

// A fresh, cleared histogram of 1 to 8 bits per channel (one made before is released) and a total of 0;
// false for another number of bits or when memory is short.
[[nodiscard]] bool alloc_color_histogram(int16_t bits);
// Counts 0x00RRGGBB pixels into their cells; a counter stops at 0xffff, and a pixel whose counter has
// stopped is not added to the total. Nothing without a histogram or with other bits than its own.
void histogram_add_pixels(const uint32_t* pixels, int32_t count, int16_t bits);
// The cell of a pixel for the bits.
uint32_t histogram_cell(uint32_t pixel, int16_t bits);
// Frees the histogram when there is one; the pointer is null afterwards in every case. The total keeps
// its value until the next histogram is made.
void free_color_histogram();

// Puts the histogram there is (the one collected over several pictures, say) aside while a reduction of
// its own makes, fills and frees another, and gives it back, counts and total, at the end of the scope.
class color_histogram_aside {
  public:
    color_histogram_aside();
    ~color_histogram_aside();
    color_histogram_aside(const color_histogram_aside&) = delete;
    color_histogram_aside& operator=(const color_histogram_aside&) = delete;

  private:
    uint16_t* counts_;
    int16_t bits_;
    uint32_t total_;
};
