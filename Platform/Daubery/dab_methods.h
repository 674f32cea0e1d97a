#pragma once
// The methods (pen types) of the computed dabs: how one dab's coverage combines with the target's
// pixels. A table gives each method its kernel and the way coverage is shaped (flat, bandpass,
// grain); the row loops are chosen once per dab.
#include <cstdint>

// What a kernel does to the pixels under the dab.
enum class DabKernel : uint8_t {
    none,             // the method paints nothing here (wet, plug-in and unknown methods)
    cover,            // paint over, towards the colour; a stroke holds at its opacity
    buildup,          // darken by the colour like ink, building up
    eraser,           // take coverage away (layers) or restore the paper (canvas)
    remove_density,   // lighten the colour by its density
    increase_density, // deepen the colour by its density
    colorize,         // the colour's hue and saturation at the pixel's lightness
    mask,             // paint the canvas mask or the layer's coverage
};

// How the dab's own coverage is shaped before the kernel.
enum class DabCoverage : uint8_t { soft, flat, bandpass };
// How the paper grain shapes coverage.
enum class DabGrain : uint8_t { none, soft, threshold, bandpass };

struct DabMethod {
    int16_t pen_type;
    DabKernel kernel;
    DabCoverage coverage;
    DabGrain grain;
    bool clone;         // the colour comes from the clone source
    bool invert_target; // mask methods: the mask value is the colour's lightness, not its darkness
};

// The method of a pen type; kernel none for methods the computed dabs do not paint with.
DabMethod dab_method_for(int16_t pen_type);

// The target a row is combined into.
struct DabTargetKind {
    bool layer;                 // top byte is 255 minus coverage; else the canvas's selection mask
    bool preserve_transparency; // layers: coverage stays as it is
};

// Combines count pixels in place. cov holds coverage 0..1 after every limit; colour is the paint
// colour (0x00RRGGBB) of each pixel, or of all when colours is null. paper is the canvas's paper
// colour for the eraser. Answers true when any pixel could change.
bool combine_dab_row(DabKernel kernel, bool invert_target, DabTargetKind target, uint32_t* pixels,
                     const float* cov, uint32_t colour, const uint32_t* colours, int count, uint32_t paper);

// The cover row of canvas pixels (and of layers whose coverage stays): the vector form and its scalar
// twin give the same pixels. Answer true when any coverage was above 0.
bool cover_rgb_row_scalar(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n);
bool cover_rgb_row_vector(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n);
// The cover row of layers: coverage and colour both change; vector form and scalar twin.
bool cover_layer_row_scalar(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n);
bool cover_layer_row_vector(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n);

// The cover rows through a stroke's record, which holds a stroke at its opacity: before holds the
// pixels as they were before the stroke, held the highest coverage laid there so far. A pixel whose
// coverage here is above held takes it (held rises to it) as the paint over before, as the rows above
// would lay it over before; every other pixel stays exactly as it is. Answer true when any pixel rose.
// Canvas pixels and layers whose coverage stays, then layers; each vector form with its scalar twin.
bool cover_rgb_held_row_scalar(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                               uint32_t colour, const uint32_t* colours, int n);
bool cover_rgb_held_row_vector(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                               uint32_t colour, const uint32_t* colours, int n);
bool cover_layer_held_row_scalar(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                                 uint32_t colour, const uint32_t* colours, int n);
bool cover_layer_held_row_vector(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                                 uint32_t colour, const uint32_t* colours, int n);
// The cover kernel through a stroke's record, for the target's kind.
bool combine_held_cover_row(DabTargetKind target, uint32_t* pixels, const uint32_t* before, float* held,
                            const float* cov, uint32_t colour, const uint32_t* colours, int count);
