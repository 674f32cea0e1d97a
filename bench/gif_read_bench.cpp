// Reading a 4096 x 4096 GIF file of 256 colours into a canvas (read_gif: the sub-blocks read, the codes
// decoded, the indexes made pixels through the palette and stored in the tile library), against giflib
// decoding the same file and making the same 32-bit pixels from its indexes. Both give the same pixels,
// checked before timing. Throughput is in megabytes of decoded indexes per second; the ratio is giflib's
// time over ours.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/gif_reader.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Tollix/tollix_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 4096;
constexpr double kIndexBytes = double(kSide) * kSide;

// A painting-like picture of 256 colours: bands of slowly changing indexes with a little texture.
uint8_t index_at(int x, int y) {
    const uint32_t h = uint32_t(x * 7 + y * 13) * 2654435761u;
    return uint8_t(x / 23 + y / 17 + ((h >> 30) & 1));
}

uint32_t palette_colour(int i) {
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t((i * 37) & 0xFF);
}

struct bench_file {
    std::string folder, path;
    bench_file() {
        char pattern[] = "/tmp/gif_read_bench_XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/Indexes.gif";
        GifColorType colours[256];
        for (int i = 0; i < 256; ++i) {
            const uint32_t c = palette_colour(i);
            colours[i] = GifColorType{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        }
        int error = 0;
        GifFileType* g = EGifOpenFileName(path.c_str(), false, &error);
        ColorMapObject* map = GifMakeMapObject(256, colours);
        if (!g || !map || EGifPutScreenDesc(g, kSide, kSide, 8, 0, map) != GIF_OK ||
            EGifPutImageDesc(g, 0, 0, kSide, kSide, false, nullptr) != GIF_OK)
            std::abort();
        std::vector<GifPixelType> row(kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                row[size_t(x)] = index_at(x, y);
            if (EGifPutLine(g, row.data(), kSide) != GIF_OK) std::abort();
        }
        if (EGifCloseFile(g, &error) != GIF_OK) std::abort();
        GifFreeMapObject(map);
        std::string scratch = folder + "/";
        std::string prefixed(1, static_cast<char>(scratch.size()));
        prefixed += scratch;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init() || !alloc_composite_buffers()) std::abort();
        set_alerts_silenced(true);
    }
};

bench_file& file() {
    static bench_file f;
    return f;
}

canvas* read_ours() {
    FSSpec spec{};
    if (path_to_fsspec(file().path, &spec) != noErr) return nullptr;
    TQXFile* f = TQXFile::Create();
    f->SetPath(file().path.c_str());
    f->SetPermission(1);
    canvas* c = f->Open() == 0 ? read_gif(f, spec, false, false) : nullptr;
    f->Close();
    f->Release();
    return c;
}

// giflib's first image decoded and its indexes made 32-bit pixels (top byte, red, green, blue), as ours are.
bool read_giflib(std::vector<uint32_t>& pixels) {
    int error = 0;
    GifFileType* g = DGifOpenFileName(file().path.c_str(), &error);
    if (!g) return false;
    if (DGifSlurp(g) != GIF_OK || g->ImageCount < 1 || !g->SColorMap) {
        DGifCloseFile(g, &error);
        return false;
    }
    uint32_t colours[256] = {};
    for (int i = 0; i < g->SColorMap->ColorCount; ++i) {
        const GifColorType& c = g->SColorMap->Colors[i];
        colours[i] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
    }
    pixels.resize(size_t(kSide) * kSide);
    const GifByteType* in = g->SavedImages[0].RasterBits;
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = colours[in[i]];
    DGifCloseFile(g, &error);
    return true;
}

bool same_pixels() {
    canvas* c = read_ours();
    std::vector<uint32_t> theirs;
    if (!c || !read_giflib(theirs)) return false;
    std::vector<uint32_t> row(kSide);
    bool same = true;
    for (int y = 0; y < kSide && same; ++y) {
        slot_database(c->image_plane)->pb_get(int16_t(y), 0, kSide, row.data());
        same = std::memcmp(row.data(), theirs.data() + size_t(y) * kSide, row.size() * 4) == 0;
    }
    dispose_picture(c);
    return same;
}

void BM_gif_read_ours(benchmark::State& state) {
    if (!same_pixels()) {
        state.SkipWithError("the reader and giflib disagree");
        return;
    }
    for (auto _ : state) {
        canvas* c = read_ours();
        if (!c) {
            state.SkipWithError("the file was refused");
            return;
        }
        benchmark::DoNotOptimize(c);
        dispose_picture(c);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kIndexBytes));
}
BENCHMARK(BM_gif_read_ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_gif_read_giflib(benchmark::State& state) {
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        if (!read_giflib(pixels)) {
            state.SkipWithError("giflib refused the file");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kIndexBytes));
}
BENCHMARK(BM_gif_read_giflib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double ours = reporter.time_of("BM_gif_read_ours/min_time:2.000");
        const double theirs = reporter.time_of("BM_gif_read_giflib/min_time:2.000");
        if (ours > 0) std::printf("read_gif: %.1f MB/s\n", kIndexBytes / (ours * 1e3));
        if (theirs > 0) std::printf("giflib:   %.1f MB/s\n", kIndexBytes / (theirs * 1e3));
        if (ours > 0 && theirs > 0) std::printf("ratio (giflib time / ours): %.2f\n", theirs / ours);
    });
}
