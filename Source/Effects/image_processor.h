#pragma once
// The image processor: soften, sharpen or high-pass the current target of the current document (a
// picture's colours, a layer's transparency or a mask channel) by one of two apertures: type 0 the
// multi-scale [1 2 1] smoothing passes, type 1 the disc of the aperture filter (Effects/aperture_filter.h).
// Sharpen adds the difference from the smoothed picture back with one gain above it and one below;
// highpass keeps the difference around middle grey. A run writes the target (progress bar) or renders
// into the open effect preview and leaves the target as it was.
//
// The smoothing drivers lie in PixelPasses, above this folder: the shell's hooks hand them in
// (set_image_processor_passes); without them an aperture type 0 run changes nothing and fails.
#include <cstdint>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

enum image_processor_operation : int16_t {
    image_processor_soften = 0,
    image_processor_sharpen = 1,
    image_processor_highpass = 2,
};

// The settings, for the whole run of the program: the dialog edits a copy, a played token sets them.
struct image_processor_values {
    int16_t operation = image_processor_soften;
    int16_t aperture_type = 0; // 0 the smoothing passes, 1 the aperture filter
    float amount = 3.0f;       // the radius, 0..100
    float highlight = 1.0f;    // sharpen's gain where a pixel is brighter than its smoothed value, 0..1
    float shadow = 1.0f;       // and where it is darker
    // Which colour channels sharpen changes (aperture type 0, a picture's colours): 0 or 1.
    int16_t sharpen_red = 1, sharpen_green = 1, sharpen_blue = 1;
};
extern image_processor_values image_processor_settings;

// What the engine makes of the target.
enum class image_processor_target : uint8_t {
    pixels,       // the colour bytes; the top byte stays
    weighted,     // soften of a layer made with margins that keeps its coverage: weighted by it
    mask,         // the current mask channel's values (canvas coordinates)
    transparency, // the top byte alone
};

// One driver run over the area of the working plane: the driver smooths it in place (scratch: the
// vertical half of each pass) and, for sharpen and highpass, first copies it into saved and ends by
// combining. Mask planes are 8-bit planes in the picture's (the canvas's) coordinates. Every plane
// arrives with a reference of its own, which the driver releases.
using image_processor_progress = int32_t (*)(float fraction);
struct image_processor_pass {
    int16_t operation = image_processor_soften;
    image_processor_target target = image_processor_target::pixels;
    ::picture* picture = nullptr;
    picture_database working{}, scratch{}, saved{};
    Rect area{};
    float amount = 0, highlight = 0, shadow = 0;
    uint8_t red = 1, green = 1, blue = 1;
    image_processor_progress progress = nullptr;
};
struct image_processor_passes {
    // False when the driver could not have its buffers: the planes are then as they were.
    bool (*run_driver)(const image_processor_pass& pass) = nullptr;
    // How far a soften spreads past its area: 0 for 0, else floor(1.25 radius) + 1.
    int16_t (*margin)(float radius) = nullptr;
    // The progress bar's relay and its share: fraction x *scale + *offset.
    image_processor_progress progress = nullptr;
    float* progress_scale = nullptr;
    float* progress_offset = nullptr;
};
void set_image_processor_passes(const image_processor_passes& passes);
const image_processor_passes& image_processor_pass_hooks();

// The target kind of a run of the operation on pic (the canvas or its current layer).
image_processor_target image_processor_target_of(int16_t operation, const picture* pic);

// Runs the operation of values over the area (the picture's coordinates): restricted mixes the result
// with the old pixels through the selection; preview renders into the open effect preview and leaves the
// target as it was. False when the run failed (memory, the aperture filter's stop, no rows for the final
// pass: message 11 where memory was short); a user stop during an aperture type 0 run shows in the
// user-abort latch, the passes having run to their end.
bool apply_image_processor(const image_processor_values& values, picture* pic, Rect area, uint8_t restricted,
                           uint8_t preview);
