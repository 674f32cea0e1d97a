#pragma once
// The float field and colour passes of PixelPasses, above this folder, as the line-drawing effects and
// the woodcut run them (a working copy of an area turned into one float a pixel, blurred, high-passed,
// edged, whitened, stretched and turned back into grey; colours softened and reduced to a table): the
// shell's hooks hand them in (set_float_field_passes); without them such an effect changes nothing and
// fails.
//
// Planes go in by value (acquire_database_ref) and come back released; each pass runs over the
// rectangle's rows top .. bottom - 1 and columns left .. right - 1 and reports its fraction 0..1 to the
// progress relay when one is given.
#include <cstdint>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

using field_pass_progress = int32_t (*)(float fraction);

struct float_field_passes {
    // The rectangle's pixels from source to destination. Each pass below answers false when its buffers
    // (or its planes) could not be had, the planes then left as they were.
    bool (*copy_rect)(picture_database source, picture_database destination, const Rect* area,
                      field_pass_progress progress) = nullptr;
    // The rectangle's pixels of the two planes exchanged.
    bool (*swap_rect)(picture_database a, picture_database b, const Rect* area,
                      field_pass_progress progress) = nullptr;
    // The colours (top byte too) blurred in place by the radius; false when the buffers could not be had.
    bool (*soften_colors)(picture* pic, picture_database working, picture_database scratch, const Rect* area,
                          float radius, field_pass_progress progress) = nullptr;
    // Each pixel becomes (0.3 R + 0.59 G + 0.11 B) / 255 as a float.
    bool (*to_luminance)(picture_database field, const Rect* area, field_pass_progress progress) = nullptr;
    // The pyramid blur by the amount (scratch: the columns' half of each level); false when its buffers
    // could not be had (nothing changed).
    bool (*blur)(picture_database field, picture_database scratch, const Rect* area, float amount,
                 field_pass_progress progress) = nullptr;
    // The field less its blur by the radius (unblurred: the field as it was), scaled by amount; false as
    // blur.
    bool (*high_pass)(picture_database field, picture_database scratch, picture_database unblurred,
                      const Rect* area, float radius, float amount, field_pass_progress progress) = nullptr;
    // Each float mapped from low..high onto 0..1 and held there.
    bool (*stretch)(picture_database field, const Rect* area, float low, float high,
                    field_pass_progress progress) = nullptr;
    // Each pixel becomes the grey of the part of its cell above the threshold (top byte 0): smooth edges.
    bool (*threshold)(picture_database field, const Rect* area, float threshold,
                      field_pass_progress progress) = nullptr;
    // The 3 x 3 edge measure on a white ground, (8 v - the neighbours) x gain, raised by 1 where it is not
    // above 0.62, held to 0..1; false when its buffers could not be had.
    bool (*edges)(picture_database field, const Rect* area, float gain,
                  field_pass_progress progress) = nullptr;
    // A value above high whose eight neighbours are all above low becomes 1; false as edges.
    bool (*whiten)(picture_database field, const Rect* area, float high, float low,
                   field_pass_progress progress) = nullptr;
    // Each float becomes the grey pixel of 255 x the value, to the nearest (top byte 0).
    bool (*to_grey)(picture_database field, const Rect* area, field_pass_progress progress) = nullptr;
    // The n colours (0x00RRGGBB) that best stand for the rectangle's pixels.
    void (*color_table)(picture_database plane, const Rect* area, int16_t n, uint32_t* colours,
                        field_pass_progress progress) = nullptr;
    // The progress bar's relay and its share: fraction x *scale + *offset; the relay's answer is non-zero
    // when the user asked to stop (the abort latch is then set).
    field_pass_progress progress = nullptr;
    float* progress_scale = nullptr;
    float* progress_offset = nullptr;
};

void set_float_field_passes(const float_field_passes& passes);
const float_field_passes& float_field_pass_hooks();

// Whether every pass is there.
bool float_field_passes_present();
