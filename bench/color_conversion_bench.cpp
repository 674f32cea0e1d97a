// The colour conversions over 16 M random pixels (4096 rows of 4096): RGB to CMYK and CMYK to RGB through
// the standard separation tables against Little CMS with the press profile the tables were made from,
// 8-bit, one thread each. The outputs are compared first (colour difference through the profile, CIE
// 1976, over the first million pixels); then the ratio Little CMS time / our time is printed (above 1:
// ours is faster).
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "ColorManagement/separation_tables.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "ratio_reporter.h"

namespace {

constexpr int kRows = 4096, kColumns = 4096;
// A length byte of 8 and then the eight letters. The hex escape ends before the S only because S
// is no hex digit; a name starting with a digit or A to F would be drawn into it.
constexpr unsigned char kStandard[] = "\x08Standard";

// The open file's number, or -1 for none. The two hooks below capture nothing and share it through
// this variable.
int16_t g_print_resources = -1;

// Random input, one output buffer and the Little CMS objects, shared by the comparison and the
// four benchmarks. Each conversion overwrites out.
struct fixture {
    std::vector<uint32_t> rgb, cmyk, out;
    cmsHPROFILE srgb = nullptr, press = nullptr;
    cmsHTRANSFORM to_cmyk = nullptr, to_rgb = nullptr;
    bool ready = false;
    fixture() {
        // The byte-order converter and the file hooks are installed before the tables are loaded
        // from the resource file.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        set_separation_resource_hooks(
            {.open_print_resources =
                 [] {
                     g_print_resources =
                         open_resource_file_path(GESSARY_BUILD_DIR "/Support/Print Resources.rsr", fsRdPerm);
                     return g_print_resources;
                 },
             .close_print_resources =
                 [] {
                     // Closes only an open file, and the reset to -1 turns a repeated close into a
                     // no-op.
                     if (g_print_resources != -1) close_resource_file(g_print_resources);
                     g_print_resources = -1;
                 },
             .report_error = [](int16_t) {}});
        // This return and the one after the profile leave ready false, and the benchmarks then
        // skip themselves.
        if (!load_separation_tables(kStandard)) return;
        srgb = cmsCreate_sRGBProfile();
        press = cmsOpenProfileFromFile(GESSARY_PRESS_PROFILE, "r");
        if (!press) return;
        // The formats name bytes in memory order. A pixel 0x00RRGGBB lies there as blue, green,
        // red, top, hence BGRA; KYMC likewise means cyan in the highest byte and black in the
        // lowest.
        to_cmyk = cmsCreateTransform(srgb, TYPE_BGRA_8, press, TYPE_KYMC_8, INTENT_PERCEPTUAL, 0);
        to_rgb = cmsCreateTransform(press, TYPE_KYMC_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
        // The fixed seed gives the same pixels in every run, so times and colour differences can
        // be compared between runs.
        std::mt19937 random(64);
        rgb.resize(size_t(kRows) * kColumns);
        cmyk.resize(rgb.size());
        out.resize(rgb.size());
        // RGB pixels have their top byte cleared, while the CMYK ones below use all 32 bits, one
        // byte for each ink.
        for (uint32_t& p : rgb)
            p = random() & 0x00FFFFFFu;
        for (uint32_t& p : cmyk)
            p = random();
        ready = to_cmyk && to_rgb;
    }
};

fixture& data() {
    static fixture f;
    return f;
}

// Both buffers must hold kRows * kColumns pixels. The work goes row by row, as in theirs, so both
// sides pay for the same number of calls.
void ours_to_cmyk(const uint32_t* in, uint32_t* out) {
    for (int r = 0; r < kRows; ++r)
        rgb_to_cmyk_pixels(in + size_t(r) * kColumns, out + size_t(r) * kColumns, kColumns);
}
void ours_to_rgb(const uint32_t* in, uint32_t* out) {
    for (int r = 0; r < kRows; ++r)
        cmyk_to_rgb_pixels(in + size_t(r) * kColumns, out + size_t(r) * kColumns, kColumns);
}
// Little CMS a row at a time, as the program converts.
void theirs(cmsHTRANSFORM t, const uint32_t* in, uint32_t* out) {
    for (int r = 0; r < kRows; ++r)
        cmsDoTransform(t, in + size_t(r) * kColumns, out + size_t(r) * kColumns, kColumns);
}

// Prints the differences and stops nothing. Without tables or profile it returns silently and
// leaves the message to the benchmarks.
void compare_outputs() {
    fixture& f = data();
    if (!f.ready) return;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Both results of a conversion go to Lab through the same transform, so the distance measured
    // comes from the conversions and not from the way to Lab.
    cmsHTRANSFORM cmyk_lab =
        cmsCreateTransform(f.press, TYPE_KYMC_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM rgb_lab =
        cmsCreateTransform(f.srgb, TYPE_BGRA_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // 1,048,576 pixels, exactly 256 rows of 4096. It must stay a multiple of kColumns, or the row
    // loop below would leave the end of the buffers unconverted.
    constexpr size_t n = 1 << 20;
    std::vector<uint32_t> a(n), b(n);
    std::vector<cmsCIELab> la(n), lb(n);
    // Compares whatever a and b hold at the moment of the call, so each pair must be filled just
    // before it.
    auto report = [&](const char* what, cmsHTRANSFORM to_lab) {
        cmsDoTransform(to_lab, a.data(), la.data(), n);
        cmsDoTransform(to_lab, b.data(), lb.data(), n);
        double sum = 0, worst = 0;
        for (size_t i = 0; i < n; ++i) {
            // The straight distance in Lab: (50, 0, 0) and (50, 3, 4) are 5 apart.
            const double d = cmsDeltaE(&la[i], &lb[i]);
            sum += d;
            worst = std::max(worst, d);
        }
        std::printf("%s: ours against Little CMS, mean dE %.2f, worst %.2f over %zu random pixels\n", what,
                    sum / double(n), worst, n);
    };
    for (int r = 0; r < int(n / kColumns); ++r) {
        rgb_to_cmyk_pixels(f.rgb.data() + size_t(r) * kColumns, a.data() + size_t(r) * kColumns, kColumns);
        // Goes to f.out because a must keep the CMYK result until the first report has been made;
        // it is copied into a after that.
        cmyk_to_rgb_pixels(f.cmyk.data() + size_t(r) * kColumns, f.out.data() + size_t(r) * kColumns,
                           kColumns);
    }
    cmsDoTransform(f.to_cmyk, f.rgb.data(), b.data(), n);
    report("RGB to CMYK", cmyk_lab);
    std::copy(f.out.begin(), f.out.begin() + long(n), a.begin());
    cmsDoTransform(f.to_rgb, f.cmyk.data(), b.data(), n);
    report("CMYK to RGB", rgb_lab);
    // Only the objects made here are released; the fixture's transforms and profiles are still
    // needed by the benchmarks.
    cmsDeleteTransform(cmyk_lab);
    cmsDeleteTransform(rgb_lab);
    cmsCloseProfile(lab);
}

void BM_rgb_to_cmyk_pixels(benchmark::State& state) {
    fixture& f = data();
    if (!f.ready) return state.SkipWithError("no tables or no profile");
    for (auto _ : state)
        ours_to_cmyk(f.rgb.data(), f.out.data());
    // Widening the iteration count first makes the whole product 64-bit; 128 iterations of
    // 16,777,216 pixels would already overflow a 32-bit int.
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kColumns);
}
void BM_lcms_rgb_to_cmyk(benchmark::State& state) {
    fixture& f = data();
    if (!f.ready) return state.SkipWithError("no tables or no profile");
    for (auto _ : state)
        theirs(f.to_cmyk, f.rgb.data(), f.out.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kColumns);
}
void BM_cmyk_to_rgb_pixels(benchmark::State& state) {
    fixture& f = data();
    if (!f.ready) return state.SkipWithError("no tables or no profile");
    for (auto _ : state)
        ours_to_rgb(f.cmyk.data(), f.out.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kColumns);
}
void BM_lcms_cmyk_to_rgb(benchmark::State& state) {
    fixture& f = data();
    if (!f.ready) return state.SkipWithError("no tables or no profile");
    for (auto _ : state)
        theirs(f.to_rgb, f.cmyk.data(), f.out.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kColumns);
}

// The three iterations appear in the reported name as "/iterations:3", and main's lookup depends
// on that text.
BENCHMARK(BM_rgb_to_cmyk_pixels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_lcms_rgb_to_cmyk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_cmyk_to_rgb_pixels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_lcms_cmyk_to_rgb)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Also builds the fixture, so that loading the tables and drawing the random pixels are over
    // before a benchmark runs.
    compare_outputs();
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nratio = Little CMS time / our time over 16 M pixels (above 1: ours is faster)\n");
        const struct {
            const char *label, *ours, *peer;
        } rows[] = {{"rgb_to_cmyk_pixels", "BM_rgb_to_cmyk_pixels", "BM_lcms_rgb_to_cmyk"},
                    {"cmyk_to_rgb_pixels", "BM_cmyk_to_rgb_pixels", "BM_lcms_cmyk_to_rgb"}};
        for (const auto& row : rows) {
            const double ours = r.time_of(std::string(row.ours) + "/iterations:3"),
                         peer = r.time_of(std::string(row.peer) + "/iterations:3");
            // A pair with a missing time is passed over, so a filtered run prints only the ratios
            // it can form.
            if (ours > 0 && peer > 0) std::printf("  %-20s %.2f\n", row.label, peer / ours);
        }
    });
}
