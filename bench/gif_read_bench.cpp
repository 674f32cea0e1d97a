// Reading a 4096 x 4096 GIF file of 256 colours into a canvas (read_gif: the sub-blocks read, the codes
// decoded, the indexes made pixels through the palette and stored in the tile library), against giflib
// decoding the same file and making the same 32-bit pixels from its indexes into a picture of its own,
// made for each read as ours makes a canvas. Both give the same pixels, checked before timing. In the same
// run, writing those indexes as a GIF file: the program's LZW coder (lzw_encode_row, row by row, its output
// in 255-byte sub-blocks) against giflib's encoder; the file written by ours decodes in giflib to the same
// indexes, checked before timing. Throughput is in megabytes of indexes per second; each ratio is giflib's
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
#include "FileFormats/gif_writer.h"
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
    for (auto _ : state) {
        // A picture of its own for every read, as a program opening files makes one (ours makes a canvas).
        std::vector<uint32_t> pixels;
        if (!read_giflib(pixels)) {
            state.SkipWithError("giflib refused the file");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kIndexBytes));
}
BENCHMARK(BM_gif_read_giflib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- Writing ----

std::vector<uint8_t>& all_indexes() {
    static std::vector<uint8_t> v = [] {
        std::vector<uint8_t> out(size_t(kSide) * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                out[size_t(y) * kSide + size_t(x)] = index_at(x, y);
        return out;
    }();
    return v;
}

std::string written_path(const char* name) {
    return file().folder + "/" + name;
}

// The header, the global table and the image of the indexes, coded row by row by the program's coder.
bool write_ours(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint8_t head[13 + 768 + 10 + 1] = {'G', 'I', 'F', '8', '7', 'a', 0, 0x10, 0, 0x10, 0xF7, 0, 49};
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = palette_colour(i);
        head[13 + 3 * i] = uint8_t(c >> 16);
        head[14 + 3 * i] = uint8_t(c >> 8);
        head[15 + 3 * i] = uint8_t(c);
    }
    const uint8_t descriptor[10] = {0x2C, 0, 0, 0, 0, 0, 0x10, 0, 0x10, 0};
    std::memcpy(head + 13 + 768, descriptor, 10);
    head[13 + 768 + 10] = 8;
    std::fwrite(head, 1, sizeof head, f);
    std::vector<uint8_t> row(size_t(kSide) + kGifRowHeadroom), coded(size_t(2 * kSide) + 300),
        pending(size_t(4 * kSide) + 600);
    size_t held = 0;
    bool ok = true;
    for (int y = 0; y < kSide && ok; ++y) {
        std::memcpy(row.data() + kGifRowHeadroom, all_indexes().data() + size_t(y) * kSide, kSide);
        int32_t n = 0;
        ok = lzw_encode_row(row.data() + kGifRowHeadroom, kSide, coded.data(), &n, 8, y == 0, y == kSide - 1);
        std::memcpy(pending.data() + held, coded.data(), size_t(n));
        held += size_t(n);
        size_t at = 0;
        for (; held - at >= 255; at += 255) {
            std::fputc(255, f);
            std::fwrite(pending.data() + at, 1, 255, f);
        }
        std::memmove(pending.data(), pending.data() + at, held - at);
        held -= at;
    }
    if (held > 0) {
        std::fputc(int(held), f);
        std::fwrite(pending.data(), 1, held, f);
    }
    std::fputc(0, f);
    std::fputc(0x3B, f);
    return std::fclose(f) == 0 && ok;
}

bool write_giflib(const std::string& path) {
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = palette_colour(i);
        colours[i] = GifColorType{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
    }
    int error = 0;
    GifFileType* g = EGifOpenFileName(path.c_str(), false, &error);
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = g && map && EGifPutScreenDesc(g, kSide, kSide, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(g, 0, 0, kSide, kSide, false, nullptr) == GIF_OK;
    for (int y = 0; y < kSide && ok; ++y)
        ok = EGifPutLine(g, all_indexes().data() + size_t(y) * kSide, kSide) == GIF_OK;
    if (g) ok = EGifCloseFile(g, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

// giflib decodes the file written by ours to the same indexes.
bool written_indexes_agree() {
    const std::string path = written_path("Ours.gif");
    if (!write_ours(path)) return false;
    int error = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &error);
    if (!g) return false;
    const bool same =
        DGifSlurp(g) == GIF_OK && g->ImageCount == 1 &&
        std::memcmp(g->SavedImages[0].RasterBits, all_indexes().data(), all_indexes().size()) == 0;
    DGifCloseFile(g, &error);
    return same;
}

void BM_gif_write_ours(benchmark::State& state) {
    if (!written_indexes_agree()) {
        state.SkipWithError("giflib reads other indexes from the file written");
        return;
    }
    for (auto _ : state)
        if (!write_ours(written_path("Ours.gif"))) {
            state.SkipWithError("the coder failed");
            return;
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kIndexBytes));
}
BENCHMARK(BM_gif_write_ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_gif_write_giflib(benchmark::State& state) {
    for (auto _ : state)
        if (!write_giflib(written_path("Giflib.gif"))) {
            state.SkipWithError("giflib failed");
            return;
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kIndexBytes));
}
BENCHMARK(BM_gif_write_giflib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double ours = reporter.time_of("BM_gif_read_ours/min_time:2.000");
        const double theirs = reporter.time_of("BM_gif_read_giflib/min_time:2.000");
        if (ours > 0) std::printf("read_gif: %.1f MB/s\n", kIndexBytes / (ours * 1e3));
        if (theirs > 0) std::printf("giflib:   %.1f MB/s\n", kIndexBytes / (theirs * 1e3));
        if (ours > 0 && theirs > 0) std::printf("ratio (giflib time / ours): %.2f\n", theirs / ours);
        const double ours_w = reporter.time_of("BM_gif_write_ours/min_time:2.000");
        const double theirs_w = reporter.time_of("BM_gif_write_giflib/min_time:2.000");
        if (ours_w > 0) std::printf("lzw_encode_row: %.1f MB/s\n", kIndexBytes / (ours_w * 1e3));
        if (theirs_w > 0) std::printf("giflib write:   %.1f MB/s\n", kIndexBytes / (theirs_w * 1e3));
        if (ours_w > 0 && theirs_w > 0)
            std::printf("write ratio (giflib time / ours): %.2f\n", theirs_w / ours_w);
    });
}
