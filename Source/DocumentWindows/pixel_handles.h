#pragma once
// Blocks of 32-bit pixels with their Rect (pixel_handle) and of bytes (byte handles, for masks and
// patterns): made after the tile manager was asked for the memory, the one shared scratch block,
// rectangle copies, blends, composites, fills, tints and tilings between blocks, resampling, and the text
// form in which a block is kept as a command icon.
#include <cstdint>
#include <iosfwd>

#include "Controls/alpha_blit.h"

// A block of height x width pixels whose Rect is (0, 0, height, width); the pixels are not set. Null when
// memory is short or the size is empty.
pixel_handle new_pixel_handle(int16_t height, int16_t width);
// A block of the Rect (0, 0, height, width) and height x width bytes, cleared; null as above.
Handle new_byte_handle(int16_t height, int16_t width);
// A new block with the pixels resampled (nearest) to height x width; the same handle when the size is
// unchanged. Null when memory is short or the block does not hold every pixel of its Rect.
pixel_handle scale_pixel_handle(pixel_handle handle, int16_t height, int16_t width);
// A copy of any block; null when memory is short.
Handle duplicate_handle(Handle handle);

// The one scratch block, lent out until released: null while it is lent, or when height x width pixels
// do not fit its capacity (314984 bytes at first, halved while the memory cannot be had).
pixel_handle get_scratch_pixel_handle(int16_t height, int16_t width);
void release_scratch_pixel_handle();
// Test support: forgets the scratch block (freed) and starts again from the first capacity.
void reset_scratch_pixel_handle_for_testing();
int32_t scratch_pixel_handle_capacity();

// The block's Rect ((0, 0, 0, 0) for a damaged block).
void get_pixel_handle_rect(pixel_handle handle, Rect* out);

// Rectangle operations: nothing unless both blocks are whole, each rectangle lies inside its block, both
// are the same size and not empty.
void copy_pixel_handle_rect(pixel_handle source, const Rect& from, pixel_handle destination, const Rect& to);
void copy_byte_handle_rect(Handle source, const Rect& from, Handle destination, const Rect& to);
// Each colour channel moves toward the source by weight / 65536; the top byte becomes 0.
void blend_pixel_handle_rect(pixel_handle source, const Rect& from, pixel_handle destination, const Rect& to,
                             uint16_t weight);
// The source laid over by its coverage (255 less its top byte); the top byte becomes 0 where it shows.
void composite_pixel_handle_rect(pixel_handle source, const Rect& from, pixel_handle destination,
                                 const Rect& to);
void composite_pixel_handle_rect_opacity(pixel_handle source, const Rect& from, pixel_handle destination,
                                         const Rect& to, uint16_t opacity);
// A shadow: the lower the mask byte and the stronger the strength, the darker.
void darken_by_mask_handle(Handle mask, const Rect& from, pixel_handle destination, const Rect& to,
                           uint16_t strength);
void fill_pixel_handle_rect(pixel_handle handle, const Rect& r, uint32_t value);
// Each colour channel moves toward the colour (0x00RRGGBB) by weight / 65536; the top byte stays.
void tint_pixel_handle_rect(pixel_handle handle, const Rect& r, uint32_t color, uint16_t weight);
// Every pixel takes the grey (or colour) of the pattern at its place moved by the offsets; the top byte
// stays.
void tile_grey_pattern(pixel_handle handle, int16_t offset_h, int16_t offset_v, Handle pattern);
void tile_pixel_pattern(pixel_handle handle, int16_t offset_h, int16_t offset_v, pixel_handle pattern);

struct picture;
class CPixmap;
struct pixmap32;

// A new block of the picture's bounds size holding its image pixels under its bounds (the plane placed at
// the picture's origin); null without an image plane, for empty bounds, or when memory is short.
pixel_handle layer_to_pixel_handle(picture* pic);
// The same as a byte block of the top byte (the coverage) of each pixel.
Handle layer_coverage_to_byte_handle(picture* pic);
// The drawing kit's map as a view of the block's pixels (32-bit, top-down, packed rows, not owning); an
// invalid map for a damaged block.
void pixel_handle_to_pixmap(pixel_handle handle, CPixmap* out);
// A new 32-bit pixel map header over the block's pixels; null for a damaged block or when memory is short.
// The caller detaches the pixels (set_pixmap32_data with null) before freeing the header.
pixmap32* pixel_handle_to_pixmap32(pixel_handle handle);
// Copies the whole block into the rectangle of the current port, resampled (nearest) when the sizes
// differ. Nothing for a damaged block or an empty rectangle.
void draw_pixel_handle(pixel_handle handle, const Rect& destination);
// Copies the whole block unscaled with its top-left at the rectangle's, through a byte block of the
// same size when one is given (0 shows the pixel, 255 leaves the port, values between mix), which is
// freed afterwards when free_mask is set, also when nothing could be drawn. A mask of another size draws
// nothing.
void draw_pixel_handle_masked(pixel_handle handle, const Rect& destination, Handle mask, bool free_mask);

// The icon text form: "Has Icon" (or "No Icon"), the block size, the bounds top, bottom, left and right,
// then the pixels in hexadecimal, ten to a line.
void write_icon_text(pixel_handle handle, std::ostream& out);
// Null for "No Icon", and for a block that is not whole and sound: bounds at (0, 0) with a positive size
// of at most 1024 x 1024 and a size line of exactly 4 x height x width + 8, all its pixels readable.
pixel_handle read_icon_text(std::istream& in);
