// Coding and decoding of image-record rows: the per-row cost of saving and opening a native document.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "FileFormats/row_coding.h"

namespace {

// A row of 32-bit pixels like a painted canvas: smooth gradients with a little noise.
std::vector<uint32_t> painted_row(int32_t columns, int32_t row, std::mt19937& rng) {
    std::vector<uint32_t> pixels(columns);
    for (int32_t c = 0; c < columns; ++c) {
        // Division binds tighter than the mask, so red climbs one step every 8 columns and green
        // one every 4; only green carries noise, 0 to 2. At column 100 of row 20, red is 120 / 8 =
        // 15, green 25 plus the noise, blue 20: 0xFF0F1914 when the noise is 0.
        uint32_t red = (c + row) / 8 & 0xFF, green = (c / 4 + rng() % 3) & 0xFF, blue = row & 0xFF;
        pixels[c] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    return pixels;
}

// Painted rows, with a Huffman code fitted to them as a side effect. Only the rows are kept here;
// the code tables stay with the row coding functions, so a Rows must be constructed before
// encode_row or decode_row is called.
struct Rows {
    int32_t columns;
    std::vector<std::vector<uint32_t>> rows;
    Rows(int32_t columns_, int32_t count) : columns(columns_) {
        // The fixed seed gives the encode and decode runs the same pixels at a given width.
        std::mt19937 rng(3);
        for (int32_t r = 0; r < count; ++r)
            rows.push_back(painted_row(columns, r, rng));
        uint64_t counts[256] = {};
        std::vector<uint8_t> previous(columns * 4 + 16), prepared(columns * 4 + 16);
        for (size_t r = 0; r < rows.size(); ++r) {
            // The counts are taken from prepared bytes, which are what encode_row is given, not
            // from raw pixels. previous carries over between calls, so rows must go in order,
            // starting with r == 0.
            prepare_coded_row(rows[r].data(), true, columns * 4, r == 0, previous.data(), prepared.data());
            for (int32_t i = 0; i < columns * 4; ++i)
                ++counts[prepared[i]];
        }
        int16_t root = build_huffman_tree(counts);
        assign_huffman_codes(root);
        finish_huffman_decode_table(build_huffman_decode_table(root));
    }
};

void BM_EncodeRows(benchmark::State& state) {
    Rows data(static_cast<int32_t>(state.range(0)), 64);
    int32_t bytes = data.columns * 4;
    std::vector<uint8_t> previous(bytes + 16), prepared(bytes + 16), huffman(bytes * 4 + 8),
        rle(coded_row_capacity(bytes) * 2 + 16);
    for (auto _ : state) {
        for (size_t r = 0; r < data.rows.size(); ++r) {
            prepare_coded_row(data.rows[r].data(), true, bytes, r == 0, previous.data(), prepared.data());
            const uint8_t* chosen = nullptr;
            benchmark::DoNotOptimize(
                encode_row(prepared.data(), bytes, true, huffman.data(), rle.data(), &chosen));
        }
    }
    // Counts uncoded bytes: 256 columns make 256 * 4 * 64 = 65536 an iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes * int64_t(data.rows.size()));
}
BENCHMARK(BM_EncodeRows)->Arg(256)->Arg(2048);

void BM_DecodeRows(benchmark::State& state) {
    Rows data(static_cast<int32_t>(state.range(0)), 64);
    int32_t bytes = data.columns * 4;
    std::vector<uint8_t> previous(bytes + 16), prepared(bytes + 16), huffman(bytes * 4 + 8),
        rle(coded_row_capacity(bytes) * 2 + 16);
    std::vector<std::vector<uint8_t>> coded;
    for (size_t r = 0; r < data.rows.size(); ++r) {
        prepare_coded_row(data.rows[r].data(), true, bytes, r == 0, previous.data(), prepared.data());
        const uint8_t* chosen = nullptr;
        int32_t n = encode_row(prepared.data(), bytes, true, huffman.data(), rle.data(), &chosen);
        // Copied at once, because the working buffers are used again for the next row.
        coded.emplace_back(chosen, chosen + n);
    }
    std::vector<uint8_t> out(bytes + 16), read_previous(bytes + 16);
    for (auto _ : state) {
        for (size_t r = 0; r < coded.size(); ++r) {
            decode_row(coded[r].data(), static_cast<int32_t>(coded[r].size()), out.data(), bytes);
            // Undoes the deltas in place; read_previous carries over between rows, so decoding
            // keeps the coding order and restarts at r == 0.
            undo_row_deltas(out.data(), bytes, r == 0, read_previous.data());
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes * int64_t(coded.size()));
}
BENCHMARK(BM_DecodeRows)->Arg(256)->Arg(2048);

} // namespace

BENCHMARK_MAIN();
