#pragma once
// The aperture filter: soften (the mean of a disc around each pixel), highpass (value − mean + 128) and
// sharpen (value + gain × (value − mean), one gain above the mean and one below) over a rectangle of the
// current target of the current document: a picture's colours, a layer's transparency (the top byte) or
// the current mask channel. A window of row sums slides along each output row, so a pixel costs the
// number of aperture rows, not the aperture's area. Every run either writes the picture (progress bar,
// Escape undoes the open step) or renders into the open effect preview. One run at a time: the engine's
// state is module-wide.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct channel_entry;

enum aperture_mode : int16_t {
    aperture_soften = 0,
    aperture_highpass = 1,
    aperture_sharpen = 2,
};

// The aperture holds at most this many rows (radius 100).
constexpr int16_t kMostApertureRows = 201;
constexpr float kMostApertureRadius = 100.0f;

// One aperture row: its pixels start x_offset columns from the output column, at `current` in the row's
// ring buffer; the sums are those of its count pixels there (weighted steps: weights and weighted colours).
struct aperture_row {
    int16_t x_offset = 0;
    const uint32_t* current = nullptr;
    int16_t count = 0;
    uint32_t weight_sum = 0;
    uint32_t sum1 = 0, sum2 = 0, sum3 = 0;
};

// The disc of a radius: n rows (offsets top..bottom from the output row), total pixels, and the columns
// the rows reach; rows (when given, room for kMostApertureRows) receives each row's offset and count.
struct aperture_shape {
    int16_t rows = 0;
    int32_t total = 0;
    int16_t top = 0, bottom = 0, x_min = 0, x_max = 0;
};
aperture_shape aperture_shape_of(float radius, aperture_row* rows);

// Sums a row's count pixels from its current pointer.
using aperture_row_sum = void (*)(aperture_row* row);
// Makes one output pixel from the rows (a: the centre pixel) and slides every row one pixel on.
using aperture_pixel_step = void (*)(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a);
// Converts a row of pixels in place.
using aperture_row_converter = void (*)(uint32_t* row, int32_t count);

// mode: an aperture_mode; area in the picture's coordinates (clipped to it); radius 0..100; second and
// third: sharpen's highlight and shadow gains (0..1). restricted: the new pixels go in through the
// selection. preview: into the open effect preview, the picture untouched. False after a shortage
// (message 11 shown, nothing changed), a stop (the open undo step applied back) or a mask channel
// without its mask.
bool apply_focus_filter(int16_t mode, picture* pic, Rect area, float radius, float second, float third,
                        uint8_t restricted, uint8_t preview);
// The run itself with the steps apply_focus_filter chose; the converters may be null.
bool run_aperture_filter(picture* pic, Rect area, float radius, uint8_t restricted, uint8_t weighted,
                         uint8_t preview, int16_t progress_title, aperture_row_sum row_sum,
                         aperture_pixel_step step, aperture_row_converter input,
                         aperture_row_converter output, aperture_row_converter display);

// count pixels of the picture's image plane from (first, row): rows above and below it read its first and
// last row, columns left and right of it repeat the nearest pixel read.
void fetch_picture_row_clamped(picture* pic, int32_t row, int32_t first, int32_t count, uint32_t* buffer);
// The same for the entry's mask in canvas coordinates, bounded by the current document, into the low
// byte of each word (the other bytes kept); invert reads 255 − value. Outside the mask's own bounds a
// layer mask reads its fill value, other masks 0.
void fetch_mask_row_clamped(const channel_entry* entry, int32_t row, int32_t first, int32_t count,
                            uint32_t* buffer, bool invert);
// Writes the low bytes of count words as the entry's mask values of a row in canvas coordinates, as far as
// the row lies inside the mask's bounds and the current document.
void store_mask_row_clipped(const channel_entry* entry, int32_t row, int32_t first, int32_t count,
                            const uint32_t* buffer);
// A row of mask values (low byte) or of top bytes as grey pixels, for the preview.
void grey_from_low_byte(uint32_t* row, int32_t count);
void grey_from_top_byte(uint32_t* row, int32_t count);
