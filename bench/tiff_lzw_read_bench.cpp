// Reading a 2048 x 2048 RGB TIFF file, LZW with horizontal differencing in strips of 32 rows, into a
// canvas (read_tiff_document: the file, the strips decoded, the rows converted and stored in the tile
// library), against libtiff decoding the same strips of the same file into rows of 32-bit pixels. The two
// give the same pixels, checked before timing. Throughput is in megabytes of decoded samples per second;
// the ratio is libtiff's time over ours.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/tiff_reader.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Tollix/tollix_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 2048;
constexpr int kRowsPerStrip = 32;
constexpr double kSampleBytes = double(kSide) * kSide * 3;

// A painting-like picture: smooth ramps with a little texture, as LZW meets it in real files.
uint8_t sample(int x, int y, int c) {
    // The product wraps modulo 2^32 and its top two bits, taken by h >> 29 and & 3, add 0 to 3 of
    // texture to the ramp.
    const uint32_t h = uint32_t(x * 7 + y * 13 + c * 101) * 2654435761u;
    // The cast keeps the low eight bits, so the ramps restart from dark when they pass 255: at x
    // 2047, y 0, c 2 the ramp is 682, stored as 170 plus the texture.
    return uint8_t((x * (c + 1) / 9 + y / (c + 2)) + ((h >> 29) & 3));
}

// Constructing one both writes the test file and starts the tile library that read_ours needs,
// aborting if either init or the composite buffers fail.
struct bench_file {
    std::string folder, path;
    bench_file() {
        char pattern[] = "/tmp/tiff_lzw_bench_XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/Strips.tif";
        TIFF* t = TIFFOpen(path.c_str(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Predictor 2 stores each sample as its difference from the same channel one pixel to the
        // left. The tag belongs to the LZW codec, so it has to follow the compression tag.
        TIFFSetField(t, TIFFTAG_PREDICTOR, 2);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
        std::vector<uint8_t> row(size_t(kSide) * 3);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = sample(x, y, c);
            TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
        }
        // Closing flushes the last strip and writes the directory, without which neither reader
        // could open the file.
        TIFFClose(t);
        std::string scratch = folder + "/";
        // The folder goes over as a length byte followed by its characters, here 27 for the 26 of
        // the made path and the slash.
        std::string prefixed(1, static_cast<char>(scratch.size()));
        prefixed += scratch;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init() || !alloc_composite_buffers()) std::abort();
        set_alerts_silenced(true);
    }
};

// Built on the first call and shared afterwards. In the benchmark of our reader that call comes
// from same_pixels, so writing the file stays out of its timed loop.
bench_file& file() {
    static bench_file f;
    return f;
}

// The caller owns the canvas and gives it back with dispose_picture. Null means the path, the
// opening or the reading failed.
canvas* read_ours() {
    FSSpec spec{};
    if (path_to_fsspec(file().path, &spec) != noErr) return nullptr;
    TQXFile* f = TQXFile::Create();
    f->SetPath(file().path.c_str());
    f->SetPermission(1);
    canvas* c = f->Open() == 0 ? read_tiff_document(f, spec, false, false) : nullptr;
    f->Close();
    f->Release();
    return c;
}

// libtiff's strips decoded and their rows made 32-bit pixels (top byte, red, green, blue), as ours are.
bool read_libtiff(std::vector<uint32_t>& pixels) {
    TIFF* t = TIFFOpen(file().path.c_str(), "r");
    if (!t) return false;
    std::vector<uint8_t> strip(TIFFStripSize(t));
    // Allocates only when the vector is still too small, so a caller that keeps it between calls
    // pays once.
    pixels.resize(size_t(kSide) * kSide);
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
        const tmsize_t n = TIFFReadEncodedStrip(t, s, strip.data(), tmsize_t(strip.size()));
        if (n < 0) {
            TIFFClose(t);
            return false;
        }
        // Strips are full width and in row order, so strip 2 starts at pixel 2 * 32 * 2048 =
        // 131072.
        uint32_t* out = pixels.data() + size_t(s) * kRowsPerStrip * kSide;
        for (tmsize_t i = 0; i + 2 < n; i += 3)
            *out++ = 0xFF000000u | uint32_t(strip[i]) << 16 | uint32_t(strip[i + 1]) << 8 | strip[i + 2];
    }
    TIFFClose(t);
    return true;
}

bool same_pixels() {
    canvas* c = read_ours();
    std::vector<uint32_t> theirs;
    if (!c || !read_libtiff(theirs)) return false;
    std::vector<uint32_t> row(kSide);
    bool same = true;
    for (int y = 0; y < kSide && same; ++y) {
        slot_database(c->image_plane)->pb_get(int16_t(y), 0, kSide, row.data());
        // Whole 32-bit values are compared, so the canvas must also hold 0xFF in the top byte.
        same = std::memcmp(row.data(), theirs.data() + size_t(y) * kSide, row.size() * 4) == 0;
    }
    dispose_picture(c);
    return same;
}

void BM_tiff_lzw_read_ours(benchmark::State& state) {
    if (!same_pixels()) {
        state.SkipWithError("the reader and libtiff disagree");
        return;
    }
    for (auto _ : state) {
        canvas* c = read_ours();
        if (!c) {
            state.SkipWithError("the file was refused");
            return;
        }
        benchmark::DoNotOptimize(c);
        // Disposal is inside the timed loop, so our time includes freeing the canvas.
        dispose_picture(c);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSampleBytes));
}
// The minimum time becomes part of the reported name, and main looks the result up by that full
// name; change both together.
BENCHMARK(BM_tiff_lzw_read_ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_tiff_lzw_read_libtiff(benchmark::State& state) {
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        if (!read_libtiff(pixels)) {
            state.SkipWithError("libtiff refused the file");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSampleBytes));
}
BENCHMARK(BM_tiff_lzw_read_libtiff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double ours = reporter.time_of("BM_tiff_lzw_read_ours/min_time:2.000");
        const double theirs = reporter.time_of("BM_tiff_lzw_read_libtiff/min_time:2.000");
        // Times are in milliseconds, so bytes / (ms * 1000) gives megabytes per second: 12582912
        // bytes in 100 ms is 125.8.
        if (ours > 0) std::printf("read_tiff_document: %.1f MB/s\n", kSampleBytes / (ours * 1e3));
        if (theirs > 0) std::printf("libtiff strips:     %.1f MB/s\n", kSampleBytes / (theirs * 1e3));
        if (ours > 0 && theirs > 0) std::printf("ratio (libtiff time / ours): %.2f\n", theirs / ours);
    });
}
