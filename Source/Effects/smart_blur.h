#pragma once
// Smart blur: the area's luminance flows by its total variation (each step moves every value by the
// divergence of the normalised luminance gradient, flattening texture and noise inside regions and
// leaving strong edges in place), then the picture's own chroma is put back on the smoothed luminance.
// The underpainting runs it before its other steps.
//
// Luminance is BT.601 luma without its offset of 16: Y = 65.481 R' + 128.553 G' + 24.966 B' (R' = R / 255),
// 0..219; Cb and Cr are the chroma of the same conversion.
#include <cstdint>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

enum class smart_blur_result : uint8_t {
    done,   // the area was smoothed (or there was nothing to smooth)
    memory, // a plane or a row buffer could not be had: the picture is as it was
};

// Flow length 32 x amount in max(4, ceil(32 x amount)) equal steps over the area (the picture's
// coordinates). preview renders into the open effect preview and leaves the picture as it was; otherwise
// the picture's pixels are written, under a progress bar when progress is set. masked mixes the result
// rows with the old ones through the selection. Every pixel keeps its top byte. The run does not look at
// the user's stop.
smart_blur_result smart_blur_picture(picture* pic, const Rect& area, bool masked, bool preview, bool progress,
                                     float amount);

// The flow's steps for an amount: their number and size.
void smart_blur_steps(float amount, int32_t* steps, float* size);

// The row passes between float planes (one 32-bit float a pixel inside the area), each reporting
// (row - top) / (bottom - top) to the progress relay after each row when one is given and releasing the
// planes it was handed; false when its two row buffers could not be had (nothing written).
using smart_blur_progress = int32_t (*)(float fraction);
// Y of each source pixel as a float.
bool luma_to_float(picture_database source, picture_database destination, const Rect& area,
                   smart_blur_progress progress);
// The derivative along the rows: at the first column the right neighbour minus the value, at the last the
// value minus the left one, elsewhere half the difference of the two; an area one column wide gives 0.
// Source and destination may be the same plane.
bool float_gradient_x(picture_database source, picture_database destination, const Rect& area,
                      smart_blur_progress progress);
// The same down the columns; source and destination must differ.
bool float_gradient_y(picture_database source, picture_database destination, const Rect& area,
                      smart_blur_progress progress);
// The pixel of the source's chroma on the smoothed luminance (K = Y / 219), each channel rounded to the
// nearest (halves to even) and held to 0..255, with the source's top byte, written over the luminance.
bool recombine_luma(picture_database source, picture_database luminance, const Rect& area,
                    smart_blur_progress progress);
