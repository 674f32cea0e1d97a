// The row compositors over whole maps: each form hands row y of every map involved to one row operation,
// over the rows and width of the map that walks. 32-bit pixels: top byte (inverse coverage), red, green,
// blue; 16-bit: the presence flag in bit 15, then 5 bits each of red, green and blue; 8-bit: coverage.
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"

namespace {

// The cast tests no depth, so the caller must already know the map holds 4-byte pixels. A const
// map still yields writable pixels, because its constness does not reach the pixel block.
uint32_t* row32(const CPixmap& m, int32_t y) {
    return reinterpret_cast<uint32_t*>(m.Row(y));
}
uint16_t* row16(const CPixmap& m, int32_t y) {
    return reinterpret_cast<uint16_t*>(m.Row(y));
}
// Narrowing to 16 bits keeps widths up to 32767; a width of 40000 would become -25536.
int16_t count_of(const CPixmap& m) {
    return static_cast<int16_t>(m.width);
}

} // namespace

// This map is the 8-bit mask and sets the loop bounds. Nothing is clipped, so the 32-bit dst needs
// at least as many rows and columns.
void CPixmap::CompositeColorThroughMask(CPixmap& dst, uint32_t color, int16_t method, int32_t amount) const {
    for (int32_t y = 0; y < height; ++y)
        composite_color_coverage_row(method, amount, row32(dst, y), color, Row(y), count_of(*this));
}

void CPixmap::PaintColorBehindThroughMask(CPixmap& dst, uint32_t color, int32_t amount) const {
    for (int32_t y = 0; y < height; ++y)
        composite_behind_color_coverage_row(amount, row32(dst, y), color, Row(y), count_of(*this));
}

// The map is its own destination, read and written as 32-bit pixels whatever its depth.
void CPixmap::PaintColorBehind(uint32_t color, int32_t amount) {
    for (int32_t y = 0; y < height; ++y)
        composite_behind_color_row(amount, row32(*this, y), color, count_of(*this));
}

// Source, mask and dst share one origin, and both others must cover the source's size.
void CPixmap::CompositeThroughMask(const CPixmap& mask, CPixmap& dst, int16_t method, int32_t amount) const {
    for (int32_t y = 0; y < height; ++y) {
        // Only the source's depth is tested, so dst must match it. Any depth other than 2 bytes is
        // walked as 32-bit.
        if (bytes_per_pixel == 2)
            composite_pixels16_coverage_row(method, amount, row16(dst, y), row16(*this, y), mask.Row(y),
                                            count_of(*this));
        else
            composite_pixels_coverage_row(method, amount, row32(dst, y), row32(*this, y), mask.Row(y),
                                          count_of(*this));
    }
}

void CPixmap::CompositeOnto(CPixmap& dst, int16_t method, int32_t amount) const {
    for (int32_t y = 0; y < height; ++y) {
        if (bytes_per_pixel == 2)
            composite_pixels16_flag_row(method, amount, row16(dst, y), row16(*this, y), count_of(*this));
        else
            composite_pixels_alpha_row(method, amount, row32(dst, y), row32(*this, y), count_of(*this));
    }
}

void CPixmap::CompositeColorThroughCoverage(CPixmap& dst, int16_t method, int32_t amount,
                                            uint32_t color) const {
    for (int32_t y = 0; y < height; ++y) {
        // The 16-bit branch keeps only the colour's low 16 bits, so the caller packs it for the
        // map's depth: 0x00FF0000, red in 32 bits, would arrive as 0.
        if (bytes_per_pixel == 2)
            composite_color16_mask_flag_row(method, amount, row16(dst, y), row16(*this, y), count_of(*this),
                                            static_cast<uint16_t>(color));
        else
            composite_color_mask_alpha_row(method, amount, row32(dst, y), row32(*this, y), count_of(*this),
                                           color);
    }
}

void CPixmap::PaintBehindThroughMask(const CPixmap& mask, CPixmap& dst, int32_t amount) const {
    for (int32_t y = 0; y < height; ++y)
        composite_behind_pixels_coverage_row(amount, row32(dst, y), row32(*this, y), mask.Row(y),
                                             count_of(*this));
}

// Unlike CompositeOnto there is no 16-bit branch, so both maps must be 32-bit.
void CPixmap::PaintBehind(CPixmap& dst, int32_t amount) const {
    for (int32_t y = 0; y < height; ++y)
        composite_behind_pixels_alpha_row(amount, row32(dst, y), row32(*this, y), count_of(*this));
}
