/*
 * Resamples the map in two passes: each source row is filtered across to the new width, then each
 * output row is blended from a window of four such rows. Source rows are loaded in order as the
 * vertical position advances, so four resampled rows are all that is held at a time. The checks
 * and working buffers come before the result block, after which nothing returns null.
 */
#include "EditOps/byte_map_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "EditOps/cubic_weights.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int32_t kColumnsAt = 2, kRowsAt = 4, kSamplesAt = 18;

// Copied bytewise because a field need not be aligned: the 32-bit one at offset 18 is not on a
// multiple of four.
template <class T> T field(const char* block, int32_t at) {
    T v{};
    std::memcpy(&v, block + at, sizeof v);
    return v;
}

template <class T> void set_field(char* block, int32_t at, T v) {
    std::memcpy(block + at, &v, sizeof v);
}

} // namespace

Handle scale_byte_map(Handle map, int32_t factor) {
    if (map == nullptr || *map == nullptr || get_handle_size(map) < kByteMapHeaderSize) return nullptr;
    const char* header = *map;
    const int32_t columns = field<int16_t>(header, kColumnsAt), rows = field<int16_t>(header, kRowsAt);
    const int32_t first = field<int32_t>(header, kSamplesAt);
    if (columns < 1 || rows < 1 || first < 0 ||
        int64_t(first) + int64_t(rows) * columns > int64_t(get_handle_size(map)))
        return nullptr;
    // Rounds half up in 64 bits: 5 columns at factor 0x18000 (1.5) give 7.5, so 8. Each side
    // rounds by itself, so the proportions can shift slightly.
    const int64_t new_rows = (int64_t(rows) * factor + 0x8000) >> 16;
    const int64_t new_columns = (int64_t(columns) * factor + 0x8000) >> 16;
    if (new_rows == rows && new_columns == columns) return nullptr;
    if (new_rows < 1 || new_rows > 32767 || new_columns < 1 || new_columns > 32767) return nullptr;
    const int32_t out_rows = int32_t(new_rows), out_columns = int32_t(new_columns);
    if (!ITileManager::instance().memory_prep(
            uint64_t(out_rows) * uint64_t(out_columns) +
            uint64_t(out_rows) * uint64_t(std::max(out_columns + 100, 300)) + 32022)) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    const int16_t(*weights)[4] = cubic_weights();
    if (weights == nullptr) return nullptr;
    std::vector<uint8_t> source;
    std::array<std::vector<int16_t>, 4> kept;
    try {
        source.resize(size_t(columns) + 3);
        for (auto& r : kept)
            r.resize(size_t(out_columns) + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Handle out = NewHandleClear(out_rows * out_columns + kByteMapHeaderSize);
    if (out == nullptr) return nullptr;

    // The steps come from the rounded sizes, not from factor, so that the output spans one period
    // of the source and its edges still tile.
    const Fixed hstep = fixed_ratio(int16_t(columns), int16_t(out_columns));
    const Fixed vstep = fixed_ratio(int16_t(rows), int16_t(out_rows));
    // Reads the handle again after the allocation, since a Handle's block may move when memory is
    // requested.
    const auto* samples = reinterpret_cast<const uint8_t*>(*map + first);
    // Source row y into the newest kept row, resampled across: the row buffer holds the row with one
    // wrapped sample before it and two after, so that every tap is column k modulo the row's length.
    const auto load = [&](int32_t y) {
        const uint8_t* row = samples + size_t(y % rows) * size_t(columns);
        // For 4 columns the buffer holds columns 3, 0, 1, 2, 3, 0, 1; a single column simply
        // repeats.
        for (int32_t k = 0; k < columns + 3; ++k)
            source[size_t(k)] = row[(k - 1 + columns) % columns];
        // The oldest row moves to the last slot, where its storage is reused for the new one.
        std::rotate(kept.begin(), kept.begin() + 1, kept.end());
        std::vector<int16_t>& into = kept[3];
        int64_t p = 0;
        for (int32_t i = 0; i < out_columns; ++i, p += hstep) {
            const auto x = int32_t((p >> 16) % columns);
            // The top 8 bits of the fraction choose the weights: p = 0x28000 gives x = 2 and entry
            // 128, applied to columns 1 to 4, wrapped.
            const int16_t* w = weights[(p >> 8) & 0xff];
            const int32_t v = w[0] * source[size_t(x)] + w[1] * source[size_t(x) + 1] +
                              w[2] * source[size_t(x) + 2] + w[3] * source[size_t(x) + 3];
            into[size_t(i)] = int16_t(v >> 8);
        }
    };
    auto* pixels = reinterpret_cast<uint8_t*>(*out + kByteMapHeaderSize);
    load(rows - 1); // the row above row 0 is the last one
    int32_t loaded = 0;
    int64_t q = 0;
    for (int32_t j = 0; j < out_rows; ++j, q += vstep) {
        // Keeps rows y - 1 to y + 2 in the window, where y = q >> 16. At y = 0 this loads rows 0,
        // 1 and 2 behind the last row; moving to y = 1 loads just row 3. Shrinking also loads the
        // rows it steps over, which keeps the window contiguous.
        while (loaded <= (q >> 16) + 2)
            load(loaded++);
        const int16_t* w = weights[(q & 0xffff) >> 8];
        uint8_t* row = pixels + size_t(j) * size_t(out_columns);
        for (int32_t i = 0; i < out_columns; ++i) {
            // 0x20000 is half of 2^18, so the final shift rounds to nearest.
            const int32_t v = (w[0] * kept[0][size_t(i)] + w[1] * kept[1][size_t(i)] +
                               w[2] * kept[2][size_t(i)] + w[3] * kept[3][size_t(i)] + 0x20000) >>
                              18;
            // Cubic interpolation can overshoot at sharp edges; without the clamp, -3 would wrap
            // to 253.
            row[i] = uint8_t(std::clamp(v, 0, 255));
        }
    }
    set_field<int16_t>(*out, kColumnsAt, int16_t(out_columns));
    set_field<int16_t>(*out, kRowsAt, int16_t(out_rows));
    set_field<int32_t>(*out, kSamplesAt, kByteMapHeaderSize);
    return out;
}
