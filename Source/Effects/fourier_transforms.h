#pragma once
// The fractal texture's Fourier transforms: in-place complex transforms of single-precision elements,
// carried out by FFTW. A transform is scaled by 1/sqrt(N) along each axis, so that a forward and an
// inverse transform give back what they were given. Direction 0 is the inverse transform (kernel
// e^(+2 pi i jk/N)), any other direction the forward one (e^(-2 pi i jk/N)). FFTW's plans are made once
// per size, direction and alignment of the elements, and kept for the program's life.
#include <cstdint>

// One complex element: real, then imaginary, as FFTW lays them out.
struct complex_float {
    float re, im;
};

// Transforms the rows, then the columns of an N x N grid (rows one after another); unless quiet, with a
// progress display. False, with message 11 and nothing transformed, when FFTW cannot make its plan.
[[nodiscard]] bool fft_2d(complex_float* grid, int32_t n, int16_t direction, bool quiet);
// One transform of N elements; false, with message 11 and nothing transformed, when FFTW cannot make its
// plan.
[[nodiscard]] bool fft_1d(complex_float* elements, int32_t n, int16_t direction);
