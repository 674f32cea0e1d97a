// JPEG through the program's bridge against libjpeg-turbo called directly with the same settings: a
// 2048 x 2048 painting-like picture encoded (quality 0.65 as the library's 64, floating-point DCT,
// optimised Huffman tables, 72 dots per inch) into a file flushed to the disk, and decoded again row by
// row, into one row buffer used again for every row as the program reads a file, and into the rows of a
// whole picture. Both roads give the same bytes and the same pixels, checked before timing. Throughput is
// in megabytes of picture pixels (three bytes each) per second; each ratio is libjpeg-turbo's time over
// ours.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileFormats/jpeg_bridge.h"
#include "Platform/Tollix/tollix_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 2048;
constexpr double kPixelBytes = double(kSide) * kSide * 3;

struct bench_picture {
    std::string folder;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, the bridge's rows
    bench_picture() : pixels(size_t(kSide) * kSide) {
        char pattern[] = "/tmp/jpeg_bridge_bench_XXXXXX";
        folder = mkdtemp(pattern);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t h = uint32_t(x * 7 + y * 13) * 2654435761u;
                const uint32_t r = uint32_t(x / 9 + y / 17 + ((h >> 29) & 7)) & 0xFF;
                const uint32_t g = uint32_t(x / 5 + ((h >> 26) & 7)) & 0xFF;
                const uint32_t b = uint32_t(y / 8 + 40) & 0xFF;
                pixels[size_t(y) * kSide + size_t(x)] = r << 16 | g << 8 | b;
            }
    }
};

bench_picture& picture() {
    static bench_picture p;
    return p;
}

bool encode_bridge(const std::string& path) {
    TQXFile* f = TQXFile::Create();
    f->SetPath(path.c_str());
    f->SetPermission(3);
    bool ok = f->Open() == 0 && f->SetLength(0) == 0;
    jpeg_bridge_handle* h = ok ? JpegWriteCreate(f, kSide, kSide, 3, kJpegRGB, 0, 0.65f, 0.0f, 72) : nullptr;
    ok = h && h->status == kJpegReady;
    for (int y = 0; y < kSide && ok; ++y)
        ok = JpegWriteScanline(h, picture().pixels.data() + size_t(y) * kSide) == 0;
    if (h) ok = JpegWriteDestroy(h) == 0 && ok;
    f->Close();
    f->Release();
    return ok;
}

// libjpeg-turbo with the bridge's settings, from the same four-byte rows, through its own file
// destination.
bool encode_direct(const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 64, TRUE);
    info.smoothing_factor = 0;
    info.dct_method = JDCT_FLOAT;
    info.density_unit = 1;
    info.X_density = 72;
    info.Y_density = 72;
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < kSide; ++y) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(picture().pixels.data() + size_t(y) * kSide);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bridge's file is flushed to the disk at the end, as a save must be: the same here.
    const bool flushed = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    return std::fclose(out) == 0 && flushed;
}

// Each row into its own place in out (the whole picture), or every row into out's first row (one row
// buffer, as the program reads a file: a row decoded, handed to the picture, the buffer used again).
bool decode_bridge(const std::string& path, std::vector<uint32_t>& out, bool whole = true) {
    jpeg_bridge_handle* h = JpegReadCreate(path.c_str());
    bool ok = h && h->status == kJpegReady && h->width == kSide && h->height == kSide;
    out.resize(whole ? size_t(kSide) * kSide : size_t(kSide));
    for (int y = 0; y < kSide && ok; ++y)
        ok = JpegReadScanline(h, out.data() + (whole ? size_t(y) * kSide : 0)) == 0;
    JpegReadDestroy(h);
    return ok;
}

bool decode_direct(const std::string& path, std::vector<uint32_t>& out, bool whole = true) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    out.resize(whole ? size_t(kSide) * kSide : size_t(kSide));
    for (int y = 0; y < kSide; ++y) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out.data() + (whole ? size_t(y) * kSide : 0));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return true;
}

std::string file_bytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// The same file from both encoders and the same colours from both decoders (the spare byte aside).
bool roads_agree() {
    const std::string ours = picture().folder + "/ours.jpg", theirs = picture().folder + "/theirs.jpg";
    if (!encode_bridge(ours) || !encode_direct(theirs) || file_bytes(ours) != file_bytes(theirs))
        return false;
    std::vector<uint32_t> a, b;
    if (!decode_bridge(ours, a) || !decode_direct(ours, b)) return false;
    if (!encode_bridge(picture().folder + "/decoded.jpg")) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] ^ b[i]) & 0x00FFFFFFu) return false;
    return true;
}

// Checked once, before any run: the roads agree, and the file both decoders read is in place whichever
// benchmark runs first (with repetitions interleaved, a run's iteration count is fixed by its first
// repetition, so a first decode of a missing file would make every later one run far too long).
bool checked_once() {
    static const bool agree = roads_agree();
    return agree;
}

void BM_jpeg_encode_bridge(benchmark::State& state) {
    if (!checked_once()) {
        state.SkipWithError("the bridge and libjpeg-turbo disagree");
        return;
    }
    const std::string path = picture().folder + "/ours.jpg";
    for (auto _ : state)
        if (!encode_bridge(path)) state.SkipWithError("the bridge failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixelBytes));
}
BENCHMARK(BM_jpeg_encode_bridge)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_jpeg_encode_direct(benchmark::State& state) {
    if (!checked_once()) {
        state.SkipWithError("the bridge and libjpeg-turbo disagree");
        return;
    }
    const std::string path = picture().folder + "/theirs.jpg";
    for (auto _ : state)
        encode_direct(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixelBytes));
}
BENCHMARK(BM_jpeg_encode_direct)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_jpeg_decode_bridge(benchmark::State& state) {
    if (!checked_once()) {
        state.SkipWithError("the bridge and libjpeg-turbo disagree");
        return;
    }
    // Its own copy: the encoding run rewrites ours.jpg.
    const std::string path = picture().folder + "/decoded.jpg";
    std::vector<uint32_t> pixels;
    for (auto _ : state)
        if (!decode_bridge(path, pixels, state.range(0) == 1)) state.SkipWithError("the bridge failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixelBytes));
}
BENCHMARK(BM_jpeg_decode_bridge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_jpeg_decode_direct(benchmark::State& state) {
    if (!checked_once()) {
        state.SkipWithError("the bridge and libjpeg-turbo disagree");
        return;
    }
    const std::string path = picture().folder + "/decoded.jpg";
    std::vector<uint32_t> pixels;
    for (auto _ : state)
        decode_direct(path, pixels, state.range(0) == 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixelBytes));
}
BENCHMARK(BM_jpeg_decode_direct)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    const int result = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const struct {
            const char *what, *name, *arg;
        } rows[] = {{"encode", "encode", ""},
                    {"decode into one row", "decode", "/0"},
                    {"decode into the whole picture", "decode", "/1"}};
        for (const auto& r : rows) {
            const std::string suffix = std::string(r.arg) + "/min_time:2.000";
            const double ours = reporter.time_of(std::string("BM_jpeg_") + r.name + "_bridge" + suffix);
            const double theirs = reporter.time_of(std::string("BM_jpeg_") + r.name + "_direct" + suffix);
            if (ours > 0)
                std::printf("%s through the bridge: %.1f MB/s\n", r.what, kPixelBytes / (ours * 1e3));
            if (theirs > 0)
                std::printf("%s libjpeg-turbo direct: %.1f MB/s\n", r.what, kPixelBytes / (theirs * 1e3));
            if (ours > 0 && theirs > 0)
                std::printf("%s ratio (libjpeg-turbo time / ours): %.2f\n", r.what, theirs / ours);
        }
    });
    std::system(("rm -rf '" + picture().folder + "'").c_str());
    return result;
}
