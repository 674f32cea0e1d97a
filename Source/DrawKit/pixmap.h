#pragma once
// The drawing kit's pixel map: a plain record describing a rectangle of 8, 16 or 32-bit pixels in memory
// (where the rows are, how far apart, how many pixels each holds) and whether it owns that memory. Maps
// are passed by pointer or reference and usually live on the stack; sub-maps, copies and descriptors over
// a caller's pixels never own, and only the allocating constructor makes a map that frees its block.
//
// Rows: data is the start of the row lowest in memory, the top row of a top-down map and the bottom row of
// a bottom-up one. Row y (0 the top) starts at data + (top_down ? y : y - height + 1) * row_step, and the
// derived fields are worked out once so that row loops add one step per row. The kit's row loops count
// pixels, rows and the row step (in pixels) in 16 bits, so maps stay below 32768 in each.
#include <cstdint>

#include "Base/long_rect.h"

struct FixedPoint;

// The pixel sizes a map is allocated with.
enum PixelDepth : int32_t {
    kPixelDepth8 = 8,   // coverage masks and grey values
    kPixelDepth16 = 16, // 1-5-5-5 pixels with a presence flag in bit 15
    kPixelDepth32 = 32, // top byte (inverse coverage), red, green, blue
};

class CPixmap {
  public:
    // Not valid, no data, not owning; a map so made gets its fields from SubPixmap or by hand.
    CPixmap() = default;
    // Allocates width (r.right - r.left) by height |r.bottom - r.top| pixels, both taken as 16-bit
    // differences, top-down with packed rows, from the kit allocator. When the block cannot be had, data
    // is null and the map is still valid and owning: callers test data before use.
    CPixmap(const LongRect& r, PixelDepth bits);
    // A non-owning copy of a valid source's description with its derived fields worked out again; a null
    // or invalid source gives an invalid map.
    explicit CPixmap(const CPixmap* source);
    // Frees the block only when the map is valid, owns it and has one.
    ~CPixmap();
    // Implicit copies would carry the owning flag and free a block twice: copy through the pointer form.
    CPixmap(const CPixmap&) = delete;
    CPixmap& operator=(const CPixmap&) = delete;

    // A hand-built descriptor of pixels the caller owns: top-down rows packed one after another (row bytes
    // = width * bytes per pixel), valid and not owning. bits is 8, 16 or 32; height is not negative.
    void DescribePixels(void* pixels, int32_t w, int32_t h, int32_t bits);

    // Makes out a non-owning view of rect, given in coordinates where this map's top-left pixel lies at
    // (origin.left, origin.top). The rectangle is not clipped: callers intersect it with the map's bounds
    // first. An empty rect (right < left or bottom < top) gives a view of width and height 0. out's second
    // reserved word is left as it was.
    void SubPixmap(const LongRect& origin, const LongRect& rect, CPixmap& out) const;

    // Sets every pixel: a byte value in 8-bit maps, a 32-bit value in 32-bit maps.
    void Fill(uint32_t value);
    // True when both maps have the same row step and the memory from the lowest row start to the highest
    // row end of one meets that of the other.
    bool Overlaps(const CPixmap& other) const;
    // Copies this map's height rows of width pixels into the same places of other; maps that overlap get
    // the source as it was before the copy.
    void CopyTo(CPixmap& other) const;

    // Reading pixels (pixmap_sampling.cpp). 8-bit maps answer 0 outside; 16 and 32-bit maps have no
    // bounds test: callers stay inside. Float positions take the pixel at their floor.
    uint32_t GetPixel(int16_t x, int16_t y) const;
    // The 16-bit pixel in column h of row v, its row found as the figure spans find theirs
    // (coverage_spans.cpp); no bounds test.
    uint16_t& GetPixel16(uint16_t& value, int16_t h, int16_t v) const;
    uint32_t SampleNearest(float x, float y) const;
    // 8-bit: the last column and row repeat; 16-bit: wraps to column 0 and row 0.
    uint32_t SampleBilinear(float x, float y) const;
    // 32-bit: wraps to column 0 and row 0.
    void SampleBilinear(float x, float y, uint32_t* out) const;
    // 32-bit at 16.16 positions, 1/256 and quarter-pixel steps; the last column and row repeat.
    void SampleBilinearFixed(const FixedPoint& p, uint32_t* out) const;
    void SampleBilinearQuarter(const FixedPoint& p, uint32_t* out) const;

    // Whole-map operations (pixmap_operations.cpp). Amounts are 16.16, colours 0x00RRGGBB for 32-bit
    // maps and 1-5-5-5 pixels for 16-bit maps.
    void SetTopByte(uint8_t value);
    void SetFlag(uint32_t value); // 16-bit: bit 0 of value
    void InvertColors();
    void BlendToward(uint32_t color, int32_t fraction);
    void MaskToTopByte(CPixmap& dst) const; // this 8-bit map into dst's top bytes
    void TopByteToMask(CPixmap& dst) const; // this 32-bit map's top bytes into the 8-bit dst
    void FlagToMask(CPixmap& dst) const;    // this 16-bit map's flags into the 8-bit dst
    void UnionMask(const CPixmap& src);
    void PaintThroughMask(const CPixmap& src, const CPixmap& mask, int32_t amount);
    void PaintColorThroughMask(const CPixmap& mask, int32_t amount, uint32_t color);
    // Directions: 0 strongest at the top, 1 at the left, 2 at the bottom, 3 at the right.
    void TintAlongAxis(uint32_t color, int16_t direction, float far_weight, float near_weight, int16_t shape);
    void TintAlongAxisInRect(uint32_t color, int16_t direction, float far_weight, float near_weight,
                             int16_t shape, const LongRect& area, const LongRect& ramp);

    // count pixels of row y from column x of the map repeated in both directions (pixmap_tiled_rows.cpp);
    // the mirrored form flips every second tile. A map without pixels writes nothing.
    void GetTiledRow(int16_t y, int16_t x, int16_t count, void* out) const;
    void GetMirroredTiledRow(int16_t y, int16_t x, int16_t count, void* out) const;

    // The row compositors over whole maps (pixmap_compositing.cpp), row y of every map together, over
    // the rows and width of the map named first in each comment.
    void CompositeColorThroughMask(CPixmap& dst, uint32_t color, int16_t method, int32_t amount) const; // this 8-bit
    void PaintColorBehindThroughMask(CPixmap& dst, uint32_t color, int32_t amount) const;              // this 8-bit
    void PaintColorBehind(uint32_t color, int32_t amount);                                             // this
    void CompositeThroughMask(const CPixmap& mask, CPixmap& dst, int16_t method, int32_t amount) const; // this
    void CompositeOnto(CPixmap& dst, int16_t method, int32_t amount) const;                            // this
    void CompositeColorThroughCoverage(CPixmap& dst, int16_t method, int32_t amount, uint32_t color) const;
    void PaintBehindThroughMask(const CPixmap& mask, CPixmap& dst, int32_t amount) const; // this
    void PaintBehind(CPixmap& dst, int32_t amount) const;                                 // this

    // Blurs in place (pixmap_blur.cpp, pixmap_directional_blur.cpp): passes of [1 2 1] / 4 whose taps
    // lie 1, 2, 4, ... apart, the last mixed with the unblurred map by the fraction of log2 of the size.
    // Taps outside the map count as empty. Sizes are 16.16 pixels, angles 16.16 radians. The directional
    // blur exchanges pixel blocks with its temporary map, so this map must own a packed top-down block.
    void Blur(int32_t radius);
    void DirectionalBlur(int32_t length, int32_t angle);
    // The passes, through a temporary map of this map's size and depth.
    void BlurPass(CPixmap& temp, int16_t spacing);
    void BlurFinalPass(CPixmap& temp, int16_t spacing, int32_t fraction);
    void DirectionalBlurPass(CPixmap& temp, int16_t spacing, int32_t angle) const;
    void DirectionalBlurFinalPass(CPixmap& temp, int16_t spacing, int32_t angle, int32_t fraction) const;
    // Two bilinear samples at (x, y) +- (dx, dy) (16.16): their sum in 8-bit maps, their mean pixel in
    // 16 and 32-bit maps.
    uint32_t SamplePair(int16_t x, int16_t y, int32_t dx, int32_t dy) const;

    // The first byte of row y (0 the top row).
    uint8_t* Row(int32_t y) const {
        const int32_t memory_index = top_down ? y : y - height + 1;
        return static_cast<uint8_t*>(data) + static_cast<intptr_t>(memory_index) * row_step;
    }

    // Fields in the order other code relies on.
    void* data = nullptr;           // start of the row lowest in memory
    int32_t row_bytes = 0;          // distance between neighbouring row starts, positive
    int32_t width = 0;              // pixels in a row
    int32_t height = 0;             // rows, never negative
    int32_t bits_per_pixel = 0;     // 8, 16 or 32
    int32_t depth = 0;              // a second copy of the bits per pixel
    int32_t bytes_per_pixel = 0;    // 1, 2 or 4
    int32_t top_down = 0;           // nonzero: rows run downward in memory from data
    int32_t row_skip = 0;           // row bytes - row span
    int32_t row_span = 0;           // width * bytes per pixel
    int32_t row_step = 0;           // +row bytes top-down, -row bytes bottom-up; 0 when depth is 0
    int32_t row_step_less_span = 0; // row step - row span; 0 when depth is 0
    int32_t reserved = 0;           // cleared by the constructors and SubPixmap, read by nothing
    uint8_t valid = 0;              // the record describes pixels
    int32_t reserved2 = 0;          // cleared by the default and allocating constructors, read by nothing
    uint8_t owns_data = 0;          // the destructor frees the block

  private:
    // row_span, row_skip, row_step and row_step_less_span from row_bytes, width, bytes_per_pixel, the
    // top-down flag and whether the depth is 0.
    void DeriveRowFields(int32_t depth_for_step);
};
