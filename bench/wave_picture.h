#pragma once
// A smooth opaque square picture of 32-bit pixels (0xAARRGGBB) with some fine detail in its blue waves,
// the same for every run: the input the picture-sampling benchmarks turn and resample.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// `blue_detail` is the frequency of the blue waves along the diagonal.
inline std::vector<uint32_t> wave_picture(int side, double blue_detail) {
    std::vector<uint32_t> p(size_t(side) * size_t(side));
    const auto level = [](double a, double b) {
        return uint32_t(std::clamp(128 + 100 * std::sin(a) * std::cos(b), 0.0, 255.0));
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side, v = double(y) / side;
            p[size_t(y) * side + x] = 0xff000000u | level(9 * u, 7 * v) << 16 | level(13 * v, 5 * u) << 8 |
                                      level(blue_detail * (u + v), 3 * u);
        }
    return p;
}
