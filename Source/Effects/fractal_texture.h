#pragma once
// The fractal texture: a seamlessly tiling N x N texture made by spectral synthesis. A complex spectrum
// of random phases whose amplitudes fall off as a power of the frequency (shaped by a band window and an
// optional anisotropy) is transformed back with the inverse FFT (Effects/fourier_transforms.h), and the
// normalised magnitude of the result becomes pixels: a grey height, a height with its slope direction,
// or the slope direction with its two slopes. The phases come from the program's random generator,
// which nothing here seeds: every texture is a new one.
#include <cstdint>
#include <memory>

#include "Effects/fourier_transforms.h"

struct picture;

enum fractal_output : int16_t {
    fractal_height = 1,           // grey: red = green = blue = the height
    fractal_height_and_slope = 2, // red: the slope's direction; green = blue = the height
    fractal_slopes = 3,           // red: the slope's direction; green, blue: the slopes across and down
};

// Sizes the generator makes: powers of two from kFractalLeastEdge to kFractalMostEdge.
constexpr int16_t kFractalLeastEdge = 64, kFractalMostEdge = 2048;
// True for a power of two from 64 to 2048.
bool fractal_edge_valid(int32_t edge);
// The least thinness the generator divides by: a smaller one is taken as this.
constexpr float kFractalLeastThinness = float(0x51e / 65536.0);

// Grids and tables of one generation; each freed by its holder.
struct fftw_block_free {
    void operator()(void* p) const;
};
using complex_grid = std::unique_ptr<complex_float[], fftw_block_free>;
// An N x N grid, cleared; empty when N is not a power of two or memory is short.
complex_grid alloc_complex_grid(int32_t n);
// 4096 pairs (sin t, cos t), t = 2 pi i / 4096; empty when memory is short.
std::unique_ptr<float[]> build_phase_table();
// 3N amplitudes: entry 0 is 0, entry i is (i / 4) to the exponent (rounded to single precision); empty
// when memory is short.
std::unique_ptr<float[]> build_power_table(double exponent, int32_t n);

struct fractal_texture_params {
    float power = -1.5f;       // amplitudes go as r^(power - 0.5)
    float feature_size = 1.0f; // the band's low edge lies at 1 / feature_size cycles across
    float angle = 0.0f;        // radians: the direction of the anisotropy
    float thinness = 1.0f;     // 1 or more: no anisotropy
    float softness = 0.0f;     // 0: the band reaches half the size in frequency; 1: only its low edge
    int16_t edge = 512;        // N
    int16_t output = fractal_height;
};

// Makes the texture: into rows 0..N-1 of the target's image plane from column 0, with progress displays
// and the user's stop, or, previewing, quietly into pixels (N x N, rows one after another). False with
// message 11 for a size that is no power of two from 64 to 2048 (checked before anything is allocated)
// or for memory short, and false after a stop.
[[nodiscard]] bool generate_fractal_texture(const fractal_texture_params& p, picture* target, bool preview,
                                            uint32_t* pixels);
