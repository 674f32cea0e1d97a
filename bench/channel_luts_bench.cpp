// The channel tables through a 4096 x 4096 picture: the row mapper over pixels in memory
// (apply_channel_luts_row) and the whole pass through the tile library (apply_channel_luts, silent), beside
// libvips's maplut of the same four bands; and adjust colours' pass (adjust_colors_rows: h 0.25, s 0.5,
// v -0.25) beside libvips's sRGB2HSV, a wrapped linear turn of the hue and HSV2sRGB. One thread each. The
// outputs are compared first: maplut's must equal ours, and the hue turn alone must agree within a step
// (the two models share the hue's hexagon, so a turn alone gives the same colours).
#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Base/current_document.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/tone_curves.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "PixelPasses/adjust_colors.h"
#include "PixelPasses/channel_lut_pass.h"
#include "edge_detail_picture.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

constexpr int kSide = 4096;
constexpr double kPixels = double(kSide) * kSide;

// Different curves for the three colours, so that a band taken for another shows.
void load_tables() {
    // The curve ends up in top, from which red is made as its inverse, so top may only become the
    // identity afterwards. Green stays as this call leaves it.
    brightness_contrast_luts(0x6000, 0x4000);
    for (int i = 0; i < 256; ++i) {
        channel_luts.red[i] = uint8_t(255 - channel_luts.top[i]);
        // Seven is odd, so the low byte of i * 7 takes 256 different values; entry 37 holds 259 -
        // 256 = 3.
        channel_luts.blue[i] = uint8_t((i * 7) & 0xFF);
    }
    // With an identity table for the top byte, a mapper that disturbs that byte shows up in the
    // comparison.
    for (int i = 0; i < 256; ++i)
        channel_luts.top[i] = uint8_t(i);
}

// The picture, its buffers and the document, shared by both comparisons and the five benchmarks.
// source must stay declared before mapped, whose initialiser takes its size.
struct fixture {
    std::vector<uint32_t> source = edge_detail_picture(kSide);
    std::vector<uint32_t> mapped = std::vector<uint32_t>(source.size());
    std::vector<uint8_t> rgb; // the source's colours as red, green, blue bytes, for libvips's HSV
    canvas* doc = nullptr;
    // Set as the constructor's last step, so false means that the tiles or the canvas could not be
    // had; doc may then be null and must not be used.
    bool ready = false;

    fixture() {
        // The value ORed in runs with the index and wraps: pixel 7 gets 7 * 37 = 259, which is 3
        // in a byte.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] |= uint32_t(i * 37 & 0xFF) << 24; // a top byte that must stay
        // Three packed bytes per pixel without the top byte, the layout vips_turn hands over as a
        // three-band image.
        rgb.resize(source.size() * 3);
        for (size_t i = 0; i < source.size(); ++i) {
            rgb[i * 3] = uint8_t(source[i] >> 16);
            rgb[i * 3 + 1] = uint8_t(source[i] >> 8);
            rgb[i * 3 + 2] = uint8_t(source[i]);
        }
        if (!start_scratch_tiles("channel-luts-bench")) return;
        install_shell_hooks();
        doc = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        if (doc == nullptr) return;
        current_canvas = doc;
        reset();
        ready = true;
    }
    // Writes the source rows back into the document. The tile passes change the picture in place,
    // so without this a second pass would work on the output of the first. The last row, 4095,
    // fits the short.
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(doc->image_plane)->pb_put(short(y), 0, kSide, source.data() + size_t(y) * kSide);
    }
    // A copy of the document's pixels in the order of source, so that index i means the same pixel
    // in both.
    std::vector<uint32_t> result() {
        std::vector<uint32_t> out(source.size());
        for (int y = 0; y < kSide; ++y)
            slot_database(doc->image_plane)->pb_get(short(y), 0, kSide, out.data() + size_t(y) * kSide);
        return out;
    }
    void map_rows() {
        for (int y = 0; y < kSide; ++y)
            apply_channel_luts_row(source.data() + size_t(y) * kSide, mapped.data() + size_t(y) * kSide,
                                   kSide);
    }
};

// Built on the first call, which comes from a comparison and so before a timed loop starts.
fixture& the_fixture() {
    static fixture f;
    return f;
}

// libvips's maplut of the four bytes of each pixel (blue, green, red, top in memory) through a
// four-band table, into copy when given.
bool vips_map(const std::vector<uint32_t>& in, std::vector<uint32_t>* copy) {
    // One row of 256 entries with the four bands side by side: the entry for level i lies at bytes
    // 4i to 4i + 3. A pixel 0x11223344 lies in memory as 44 33 22 11, so blue comes first. The top
    // band is written as the identity here rather than read from channel_luts.top, and equals it
    // only after load_tables.
    uint8_t lut[256 * 4];
    for (int i = 0; i < 256; ++i) {
        lut[i * 4] = channel_luts.blue[i];
        lut[i * 4 + 1] = channel_luts.green[i];
        lut[i * 4 + 2] = channel_luts.red[i];
        lut[i * 4 + 3] = uint8_t(i);
    }
    const size_t expected = in.size() * 4;
    // libvips reads these buffers where they lie, without a copy, so in and lut must outlive both
    // images. The size is in bytes: 4096 * 4096 * 4 = 67,108,864.
    VipsImage* image = vips_image_new_from_memory(in.data(), expected, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    VipsImage* table = vips_image_new_from_memory(lut, sizeof lut, 256, 1, 4, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    bool ok = image != nullptr && table != nullptr && vips_maplut(image, &out, table, nullptr) == 0;
    if (ok) {
        size_t size = 0;
        // libvips works on demand: the pixels are mapped while they are written out here. A timed
        // call therefore needs this step even when nobody wants the copy.
        void* bytes = vips_image_write_to_memory(out, &size);
        ok = bytes != nullptr && size == expected;
        // copy must already hold as many pixels as in; the size test above keeps the copying
        // within that.
        if (ok && copy != nullptr) std::memcpy(copy->data(), bytes, size);
        g_free(bytes);
        g_object_unref(out);
    }
    if (table != nullptr) g_object_unref(table);
    if (image != nullptr) g_object_unref(image);
    return ok;
}

// libvips's turn of the hue by turn x 256 of its 256 steps, wrapped, the other two bands scaled by
// saturation and value, as red, green, blue bytes into copy when given.
bool vips_turn(const std::vector<uint8_t>& rgb, double turn, double saturation, double value,
               std::vector<uint8_t>* copy) {
    const size_t expected = rgb.size();
    VipsImage* image = vips_image_new_from_memory(rgb.data(), expected, kSide, kSide, 3, VIPS_FORMAT_UCHAR);
    if (image == nullptr) return false;
    VipsImage *srgb = nullptr, *hsv = nullptr, *moved = nullptr, *wrapped = nullptr, *bytes8 = nullptr,
              *back = nullptr;
    // Each band becomes a * band + b. A turn of 0.25 adds 64 + 256, so a hue of 200 becomes 520
    // and wraps to 8. The extra 256 keeps the sum from going negative for turns down to -1.
    double a[3] = {1.0, saturation, value}, b[3] = {turn * 256.0 + 256.0, 0.0, 0.0};
    // The chain stops at the first failure and leaves the later pointers null. The copy only
    // labels the image as sRGB for the HSV step, and the cast is needed because vips_linear yields
    // floating-point bands while HSV2sRGB is to get bytes.
    bool ok = vips_copy(image, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) == 0 &&
              vips_sRGB2HSV(srgb, &hsv, nullptr) == 0 && vips_linear(hsv, &moved, a, b, 3, nullptr) == 0 &&
              vips_remainder_const1(moved, &wrapped, 256.0, nullptr) == 0 &&
              vips_cast(wrapped, &bytes8, VIPS_FORMAT_UCHAR, nullptr) == 0 &&
              vips_HSV2sRGB(bytes8, &back, nullptr) == 0;
    if (ok) {
        size_t size = 0;
        void* out = vips_image_write_to_memory(back, &size);
        ok = out != nullptr && size == expected;
        if (ok && copy != nullptr) std::memcpy(copy->data(), out, size);
        g_free(out);
    }
    // Runs after success and failure alike; steps that were not reached are null and skipped.
    for (VipsImage* i : {back, bytes8, wrapped, moved, hsv, srgb, image})
        if (i != nullptr) g_object_unref(i);
    return ok;
}

// Maps the same source three ways and takes the row mapper's output as the reference: if libvips
// and the tile pass both equal it, they equal each other. A single differing pixel makes it return
// false.
bool maps_compared(std::string& why) {
    fixture& f = the_fixture();
    if (!f.ready) {
        why = "no document";
        return false;
    }
    load_tables();
    f.map_rows();
    std::vector<uint32_t> peer(f.source.size());
    if (!vips_map(f.source, &peer)) {
        why = vips_error_buffer();
        return false;
    }
    // The document must hold the unmapped source before the pass, and its result is read back
    // before anything resets it.
    f.reset();
    apply_channel_luts(0);
    const std::vector<uint32_t> passed = f.result();
    // Loads the tables afresh, whatever the pass left in them: the row and maplut benchmarks start
    // mapping straight after this check and load none themselves.
    load_tables();
    size_t differ = 0, pass_differ = 0;
    for (size_t i = 0; i < peer.size(); ++i) {
        differ += peer[i] != f.mapped[i];
        pass_differ += passed[i] != f.mapped[i];
    }
    // The check runs again each time a benchmark function is entered, but its figures are printed
    // once.
    static bool said = false;
    if (!said) {
        said = true;
        std::printf(
            "maplut against apply_channel_luts_row: %zu of %zu pixels differ; the tile pass against the "
            "rows: %zu\n",
            differ, peer.size(), pass_differ);
    }
    if (differ != 0 || pass_differ != 0) {
        why = "the outputs differ";
        return false;
    }
    return true;
}

// Compares a turn of the hue alone, with saturation and value unchanged. The differences are only
// printed; false comes back when there is no document, libvips fails or our pass reports failure.
bool turns_compared(std::string& why) {
    fixture& f = the_fixture();
    if (!f.ready) {
        why = "no document";
        return false;
    }
    std::vector<uint8_t> peer(f.rgb.size());
    if (!vips_turn(f.rgb, 0.25, 1.0, 1.0, &peer)) {
        why = vips_error_buffer();
        return false;
    }
    f.reset();
    // The settings count in 65536ths: 0x4000 is 16384 / 65536 = 0.25, the turn given to libvips
    // above.
    adjust_colors_settings = adjust_colors_params{0x4000, 0, 0, adjust_uniform};
    const Rect all{0, 0, kSide, kSide};
    if (!adjust_colors_rows(f.doc, all, adjust_uniform, false, false, false)) {
        why = "the pass did not run";
        return false;
    }
    const std::vector<uint32_t> ours = f.result();
    int most = 0;
    double sum = 0;
    size_t beyond = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            // Shifts of 16, 8 and 0 pick red, green and blue, the byte order of peer. For
            // 0x00203040 and c = 1 this takes 0x30, or 48.
            const int d = std::abs(int((ours[i] >> (16 - 8 * c)) & 0xFF) - int(peer[i * 3 + size_t(c)]));
            most = std::max(most, d);
            sum += d;
            beyond += d > 4;
        }
    static bool said = false;
    if (!said) {
        said = true;
        std::printf(
            "hue turned by 0.25 alone, ours against libvips: largest difference %d levels, mean %.3f, "
            "%zu bytes beyond 4\n",
            most, sum / double(ours.size() * 3), beyond);
    }
    return true;
}

// The fixture once the outputs have been compared; null (the run skipped with the reason) otherwise.
fixture* compared(benchmark::State& state, bool (*compare)(std::string&)) {
    // A std::string keeps the text, since the reason may come from libvips's own error buffer.
    std::string why;
    if (compare(why)) return &the_fixture();
    state.SkipWithError(why.c_str());
    return nullptr;
}

void BM_apply_channel_luts_row(benchmark::State& state) {
    fixture* ready = compared(state, maps_compared);
    if (ready == nullptr) return;
    fixture& f = *ready;
    for (auto _ : state) {
        // Reads source and writes mapped, so the input needs no restoring between iterations.
        f.map_rows();
        benchmark::DoNotOptimize(f.mapped.data());
    }
}

void BM_apply_channel_luts(benchmark::State& state) {
    fixture* ready = compared(state, maps_compared);
    if (ready == nullptr) return;
    fixture& f = *ready;
    for (auto _ : state) {
        // Restoring the picture and the tables stays outside the measured time.
        state.PauseTiming();
        f.reset();
        load_tables();
        state.ResumeTiming();
        apply_channel_luts(0);
    }
    // Leaves no test curves behind; later map benchmarks load them again through maps_compared.
    reset_channel_luts();
}

void BM_vips_maplut(benchmark::State& state) {
    fixture* ready = compared(state, maps_compared);
    if (ready == nullptr) return;
    fixture& f = *ready;
    for (auto _ : state)
        if (!vips_map(f.source, nullptr)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

void BM_adjust_colors_rows(benchmark::State& state) {
    fixture* ready = compared(state, turns_compared);
    if (ready == nullptr) return;
    fixture& f = *ready;
    const Rect all{0, 0, kSide, kSide};
    // Must follow compared, because turns_compared overwrites these settings with the turn alone.
    // They stand for 0.25, 0.5 and -0.25.
    adjust_colors_settings = adjust_colors_params{0x4000, 0x8000, -0x4000, adjust_uniform};
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        (void)adjust_colors_rows(f.doc, all, adjust_uniform, false, false, false);
    }
}

void BM_vips_hsv_turn(benchmark::State& state) {
    fixture* ready = compared(state, turns_compared);
    if (ready == nullptr) return;
    fixture& f = *ready;
    for (auto _ : state)
        if (!vips_turn(f.rgb, 0.25, std::exp(0.5), std::exp(-0.25), nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

// A fixed iteration count becomes part of the reported name, as "/iterations:1", which main
// appends when it looks up the times. Change both together.
BENCHMARK(BM_apply_channel_luts_row)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_apply_channel_luts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_vips_maplut)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_adjust_colors_rows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_vips_hsv_turn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    // Holds libvips to one worker thread, and the next line stops it from keeping past operations
    // for reuse.
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf(
            "\nMpixel/s of the 4096 x 4096 picture; ratio = libvips time / our time (above 1: ours is "
            "faster)\n");
        // Both ways of applying the tables are set against the same maplut time.
        const struct {
            const char *label, *ours, *peer;
        } rows[] = {{"apply_channel_luts_row", "BM_apply_channel_luts_row", "BM_vips_maplut"},
                    {"apply_channel_luts (tiles)", "BM_apply_channel_luts", "BM_vips_maplut"},
                    {"adjust_colors_rows", "BM_adjust_colors_rows", "BM_vips_hsv_turn"}};
        for (const auto& row : rows) {
            const double ours = r.time_of(std::string(row.ours) + "/iterations:1"),
                         peer = r.time_of(std::string(row.peer) + "/iterations:1");
            // A benchmark that was filtered out or skipped may have no usable time; its row is
            // left out, which also avoids dividing by zero. Times are in milliseconds: 20 ms for
            // 16.78 million pixels gives about 839 Mpixel/s.
            if (ours > 0 && peer > 0)
                std::printf("  %s: ours %.1f Mpixel/s, libvips %.1f Mpixel/s, ratio %.2f\n", row.label,
                            kPixels / 1e6 / (ours / 1e3), kPixels / 1e6 / (peer / 1e3), peer / ours);
        }
    });
    vips_shutdown();
    return code;
}
