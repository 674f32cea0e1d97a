// The combine procs on rows of 4096 pixels against pixman doing the same operation on the same rows:
// - the normal method at opacity 0xC000 with the source's coverage as the weight, against pixman's OVER
//   of the premultiplied source through a solid mask of 0.75 (and with the destination's selection as a
//   second weight, against OVER through an 8-bit mask holding that selection times 0.75);
// - each per-channel and colour-model method (mask_flat at the same opacity) against the pixman blend
//   operator of the same formula family, through the same solid mask.
// Both sides start every iteration from the same destination row, copied back outside the timed part.
// Before timing, a peer's result is compared with ours; the pairs whose formulas agree must agree within
// a stated number of levels. Prints our speed as a fraction of pixman's.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

#ifdef GESSARY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kRow = 4096;
constexpr uint16_t kOpacity = 0xC000; // 0.75
// The 8-bit mask pixman holds nearest to that opacity: 191 / 255.
constexpr uint8_t kPixmanOpacity = 191;

// Our rows (source top byte = 255 - coverage, destination top byte = the selection) and the same
// pixels as pixman takes them (alpha = coverage, colour premultiplied; the destination opaque).
struct Rows {
    std::vector<uint32_t> dst, src;
    std::vector<uint32_t> pixman_dst, pixman_src, pixman_white;
    std::vector<uint8_t> pixman_selection; // the destination's selection times the opacity
    Rows()
        : dst(kRow), src(kRow), pixman_dst(kRow), pixman_src(kRow), pixman_white(kRow),
          pixman_selection(kRow) {
        std::mt19937 gen(1);
        auto premultiplied = [](uint32_t colour, uint32_t a) {
            uint32_t out = a << 24;
            for (int shift = 0; shift <= 16; shift += 8)
                out |= ((((colour >> shift) & 0xFF) * a + 127) / 255) << shift;
            return out;
        };
        for (int i = 0; i < kRow; ++i) {
            dst[i] = gen();
            const uint32_t coverage = gen() & 0xFF;
            src[i] = (255 - coverage) << 24 | (gen() & 0xFFFFFF);
            pixman_dst[i] = dst[i] | 0xFF000000u;
            pixman_src[i] = premultiplied(src[i], coverage);
            pixman_white[i] = premultiplied(0xFFFFFF, coverage);
            // Our weight is opacity x coverage x selection / 2^32 (not / 255^2).
            const double selection =
                static_cast<double>(dst[i] >> 24) * kOpacity / 65536.0 * 65025.0 / 65536.0;
            pixman_selection[i] = static_cast<uint8_t>(selection + 0.5);
        }
    }
};

const Rows& rows() {
    static const Rows r;
    return r;
}

// Times run() alone: the destination row is put back before each iteration, outside the clock.
template <class Run>
void time_rows(benchmark::State& state, std::vector<uint32_t>& row, const std::vector<uint32_t>& start,
               Run run) {
    for (auto _ : state) {
        std::copy(start.begin(), start.end(), row.begin());
        benchmark::ClobberMemory();
        const auto begin = std::chrono::steady_clock::now();
        run();
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.SetItemsProcessed(state.iterations() * kRow);
}

// What a pair is: our proc and its peer.
enum class Weight { coverage, coverage_and_selection };

struct Case {
    const char* name;
    short method;
    Weight weight;
#ifdef GESSARY_HAVE_PIXMAN
    pixman_op_t op;
#endif
    bool white_source; // the peer blends a white source (invert is difference with white)
    int tolerance;     // levels the two may differ by; -1: a curve of its own, compared for speed only
    double goal;       // our speed as a fraction of pixman's
};

#ifdef GESSARY_HAVE_PIXMAN
#define PEER(op) op,
#else
#define PEER(op)
#endif

// Two levels for the two sides' roundings; multiply divides by 256 and overlay and hard light use 511
// where the peers divide by 255, which moves a target by up to one more level.
const Case kCases[] = {
    {"normal_mask_flat", 0, Weight::coverage, PEER(PIXMAN_OP_OVER) false, 2, 0.5},
    {"normal_mask_norm", 0, Weight::coverage_and_selection, PEER(PIXMAN_OP_OVER) false, 2, 0.5},
    {"invert", 3, Weight::coverage, PEER(PIXMAN_OP_DIFFERENCE) true, 2, 1.0},
    {"multiply", 4, Weight::coverage, PEER(PIXMAN_OP_MULTIPLY) false, 3, 1.0},
    {"screen", 12, Weight::coverage, PEER(PIXMAN_OP_SCREEN) false, 2, 1.0},
    {"overlay", 13, Weight::coverage, PEER(PIXMAN_OP_OVERLAY) false, 3, 1.0},
    {"soft_light", 14, Weight::coverage, PEER(PIXMAN_OP_SOFT_LIGHT) false, -1, 1.0},
    {"hard_light", 15, Weight::coverage, PEER(PIXMAN_OP_HARD_LIGHT) false, 3, 1.0},
    {"darken", 17, Weight::coverage, PEER(PIXMAN_OP_DARKEN) false, 2, 1.0},
    {"lighten", 18, Weight::coverage, PEER(PIXMAN_OP_LIGHTEN) false, 2, 1.0},
    {"hls_color", 2, Weight::coverage, PEER(PIXMAN_OP_HSL_COLOR) false, -1, 1.0},
    {"lightness_hue", 6, Weight::coverage, PEER(PIXMAN_OP_HSL_HUE) false, -1, 1.0},
    {"hue", 21, Weight::coverage, PEER(PIXMAN_OP_HSL_HUE) false, -1, 1.0},
    {"saturation", 22, Weight::coverage, PEER(PIXMAN_OP_HSL_SATURATION) false, -1, 1.0},
    {"color", 23, Weight::coverage, PEER(PIXMAN_OP_HSL_COLOR) false, -1, 1.0},
    {"value", 24, Weight::coverage, PEER(PIXMAN_OP_HSL_LUMINOSITY) false, -1, 1.0},
};
#undef PEER

// Our proc for a case, set up as a layer with its opacity and its source's coverage as the mask.
combine_proc our_proc(const Case& c) {
    IRIP& rip = RIP_instance();
    random_data_instance();
    const bool selection = c.weight == Weight::coverage_and_selection;
    rip.float_combine_setup(kOpacity, false, c.method, true, false, selection, false, false);
    return rip.GetFloatCombineProc();
}

void BM_ours(benchmark::State& state, const Case& c) {
    const Rows& r = rows();
    std::vector<uint32_t> dst(kRow), src = r.src;
    const combine_proc proc = our_proc(c);
    time_rows(state, dst, r.dst, [&] { proc(dst.data(), src.data(), kRow); });
}

// The normal method's float variant, for reference: it has no peer here.
void BM_normal_mask_float(benchmark::State& state) {
    const Rows& r = rows();
    std::vector<uint32_t> dst(kRow), src = r.src;
    RIP_instance().float_combine_setup(kOpacity, false, 0, true, false, false, false, true);
    const combine_proc proc = RIP_instance().GetFloatCombineProc();
    time_rows(state, dst, r.dst, [&] { proc(dst.data(), src.data(), kRow); });
}

#ifdef GESSARY_HAVE_PIXMAN
// pixman's images of a case over the row dst, with the mask the case needs.
struct PixmanPair {
    pixman_image_t *src = nullptr, *mask = nullptr, *dst = nullptr;
    std::vector<uint32_t> src_pixels;
    std::vector<uint8_t> mask_pixels;

    PixmanPair(const Case& c, std::vector<uint32_t>& row) {
        const Rows& r = rows();
        src_pixels = c.white_source ? r.pixman_white : r.pixman_src;
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kRow, 1, src_pixels.data(), kRow * 4);
        if (c.weight == Weight::coverage_and_selection) {
            mask_pixels = r.pixman_selection;
            mask = pixman_image_create_bits(PIXMAN_a8, kRow, 1,
                                            reinterpret_cast<uint32_t*>(mask_pixels.data()), kRow);
        } else {
            const pixman_color_t opacity = {0, 0, 0, static_cast<uint16_t>(kPixmanOpacity * 257)};
            mask = pixman_image_create_solid_fill(&opacity);
        }
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kRow, 1, row.data(), kRow * 4);
    }
    PixmanPair(const PixmanPair&) = delete;
    PixmanPair& operator=(const PixmanPair&) = delete;
    ~PixmanPair() {
        pixman_image_unref(src);
        pixman_image_unref(mask);
        pixman_image_unref(dst);
    }
    void composite(pixman_op_t op) {
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kRow, 1);
    }
};

// How far pixman's colours lie from ours after one pass over fresh rows.
struct Agreement {
    int largest = 0;
    double mean = 0.0;
};

constexpr int kCheckPasses = 8;

Agreement compare_once(const Case& c) {
    const Rows& r = rows();
    std::vector<uint32_t> ours = r.dst, src = r.src, theirs = r.pixman_dst;
    our_proc(c)(ours.data(), src.data(), kRow);
    PixmanPair pair(c, theirs);
    pair.composite(c.op);
    Agreement a;
    long total = 0;
    for (int i = 0; i < kRow; ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int diff = std::abs(static_cast<int>((ours[i] >> shift) & 0xFF) -
                                      static_cast<int>((theirs[i] >> shift) & 0xFF));
            a.largest = std::max(a.largest, diff);
            total += diff;
        }
    }
    a.mean = static_cast<double>(total) / (3.0 * kRow);
    return a;
}

void BM_pixman(benchmark::State& state, const Case& c) {
    std::vector<uint32_t> dst(kRow);
    PixmanPair pair(c, dst);
    time_rows(state, dst, rows().pixman_dst, [&] { pair.composite(c.op); });
}
#endif

std::string ours_name(const Case& c) {
    return std::string("ours/") + c.name;
}
std::string pixman_name(const Case& c) {
    return std::string("pixman/") + c.name;
}

// Registers both sides of every case. A peer is checked before it is timed, over a few passes (the
// dither ring starts each at another place); one that does not agree is not timed.
void register_benchmarks() {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark(ours_name(c).c_str(), BM_ours, c)->UseManualTime();
#ifdef GESSARY_HAVE_PIXMAN
        Agreement worst;
        for (int pass = 0; pass < kCheckPasses; ++pass) {
            const Agreement a = compare_once(c);
            worst.largest = std::max(worst.largest, a.largest);
            worst.mean = std::max(worst.mean, a.mean);
        }
        std::printf("%-18s pixman differs by at most %d levels, %.2f on average", c.name, worst.largest,
                    worst.mean);
        if (c.tolerance < 0) {
            std::printf(" (a curve of its own: compared for speed only)\n");
        } else if (worst.largest > c.tolerance) {
            std::printf(": more than %d, not the same operation, not timed\n", c.tolerance);
            continue;
        } else {
            std::printf(" (at most %d allowed)\n", c.tolerance);
        }
        benchmark::RegisterBenchmark(pixman_name(c).c_str(), BM_pixman, c)->UseManualTime();
#endif
    }
    benchmark::RegisterBenchmark("ours/normal_mask_float", BM_normal_mask_float)->UseManualTime();
}

} // namespace

int main(int argc, char** argv) {
    register_benchmarks();
    return run_benchmarks_with_ratios(argc, argv, []([[maybe_unused]] const RatioReporter& reporter) {
#ifdef GESSARY_HAVE_PIXMAN
        for (const Case& c : kCases) {
            const double ours = reporter.time_of(ours_name(c) + "/manual_time");
            const double theirs = reporter.time_of(pixman_name(c) + "/manual_time");
            if (ours > 0 && theirs > 0)
                std::printf("%-18s runs at %.2f of pixman's speed (goal: at least %.2f)%s\n", c.name,
                            theirs / ours, c.goal, c.tolerance < 0 ? " [curves differ: speed only]" : "");
        }
#else
        std::printf("pixman-1 was not found at configure time: the comparisons with pixman are skipped\n");
#endif
    });
}
