#pragma once
// A square picture of gradients, hard edges and fine detail, fully covered (0x00RRGGBB), the same for every
// run: the input the soften and blur benchmarks pass through ours and the peer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint32_t> edge_detail_picture(int side) {
    std::vector<uint32_t> cells(size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t r = uint32_t(x * 255 / (side - 1));
            const uint32_t g = ((x / 64 + y / 64) % 2) ? 230u : 20u;
            const uint32_t b = uint32_t(128 + 127 * std::sin(x * 0.3) * std::cos(y * 0.17));
            cells[size_t(y) * side + size_t(x)] = r << 16 | g << 8 | (b & 0xFF);
        }
    return cells;
}
