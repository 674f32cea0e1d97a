#pragma once
// Float planes for the float blur and neighbour pass tests: a deterministic plane of values, cells moved
// between vectors of floats and the 32-bit cells of a picture database, and a plain 2D plane the
// references work on.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pass_planes.h"

namespace float_plane {

// Values with detail at every scale, mostly in 0 .. 1 with a few beyond.
inline float sample_value(int x, int y) {
    return float(std::sin(x * 0.7 + y * 0.3) * 0.45 + 0.5 + ((x * 7 + y * 13) % 11 == 0 ? 0.6 : 0.0) -
                 ((x + y * 3) % 17 == 0 ? 0.4 : 0.0));
}

struct values {
    int height, width;
    std::vector<float> cells;
    float& at(int y, int x) { return cells[size_t(y * width + x)]; }
    float at(int y, int x) const { return cells[size_t(y * width + x)]; }
};

inline values sample(int h, int w) {
    values v{h, w, std::vector<float>(size_t(h * w))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v.at(y, x) = sample_value(x, y);
    return v;
}

inline values constant(int h, int w, float c) {
    return values{h, w, std::vector<float>(size_t(h * w), c)};
}

inline void put(const pass_picture& pp, const picture_database& slot, const values& v) {
    std::vector<uint32_t> cells(v.cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = std::bit_cast<uint32_t>(v.cells[i]);
    pp.put(slot, cells);
}

inline values get(const pass_picture& pp, const picture_database& slot) {
    const std::vector<uint32_t> cells = pp.get(slot);
    values v{pp.height, pp.width, std::vector<float>(cells.size())};
    for (size_t i = 0; i < cells.size(); ++i)
        v.cells[i] = std::bit_cast<float>(cells[i]);
    return v;
}

// Bitwise equality, NaN included; the first differing cell in the message.
inline ::testing::AssertionResult same_cells(const values& got, const values& want) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (std::bit_cast<uint32_t>(got.at(y, x)) != std::bit_cast<uint32_t>(want.at(y, x)))
                return ::testing::AssertionFailure() << "cell (" << y << ", " << x << "): " << got.at(y, x)
                                                     << " instead of " << want.at(y, x);
    return ::testing::AssertionSuccess();
}

} // namespace float_plane
