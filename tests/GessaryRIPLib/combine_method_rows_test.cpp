// The per-channel and colour-model methods' row loops in each of their forms (pixel by pixel, four,
// eight and sixteen pixels at a time) against the reference formula: every integer variant, on edge
// rows (sources all opaque, all empty, runs of both and of partial coverage, grey sources) of the widths
// around each group size, and on rows that hold every pair of channel values or a grid of colours.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "combine_method_forms.h"
#include "rip_test_support.h"
#include "support/dither_ring_mark.h"

using namespace combine_ref;
using namespace method_forms;

namespace {

const std::vector<method>& all_methods() {
    static const std::vector<method> methods = [] {
        std::vector<method> all;
        for (auto group : {per_channel_methods_a, per_channel_methods_b, colour_model_methods_a,
                           colour_model_methods_b})
            for (method& m : group()) all.push_back(std::move(m));
        return all;
    }();
    return methods;
}

// Runs each form over a copy of dst from the same ring position and checks every pixel and where the
// ring is left against the reference.
void check_forms(const method& m, const variant_forms& vf, uint32_t op, const std::vector<uint32_t>& dst,
                 const std::vector<uint32_t>& src, const std::string& what) {
    const DitherRingMark mark;
    RefRing ring;
    std::vector<uint32_t> expected(dst.size());
    for (size_t i = 0; i < dst.size(); ++i)
        expected[i] = ref_pixel(m.number, vf.variant, op, dst[i], src[i], ring, nullptr);
    const int32_t next = ring.next();
    for (const form& f : vf.forms) {
        mark.rewind();
        std::vector<uint32_t> out = dst;
        {
            DitherRing live;
            f.run(out.data(), src.data(), static_cast<int>(out.size()), op, live);
        }
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(hex(out[i]), hex(expected[i]))
                << m.name << " " << variant_name(vf.variant) << ", " << f.name << ", op " << hex(op) << ", "
                << what << ", pixel " << i << " of " << out.size() << ": destination " << hex(dst[i])
                << ", source " << hex(src[i]);
        ASSERT_EQ(random_data_instance()->NextValue(), next)
            << m.name << " " << variant_name(vf.variant) << ", " << f.name << ", op " << hex(op) << ", "
            << what;
    }
}

// Every variant at widths around each group size; the opacity (which only scales the weight, as the
// normal method's row forms test for every weight rule) changes from row to row.
TEST(CombineMethodRows, EveryFormGivesTheReferenceOnEdgeRowsOfEveryWidth) {
    riptest::ensure_started();
    std::mt19937 gen(20261218);
    const int widths[] = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 241};
    const uint32_t opacities[] = {0xFFFF, 0x8000, 1};
    int row = 0;
    for (const method& m : all_methods()) {
        for (const variant_forms& vf : m.variants) {
            for (int width : widths) {
                // Every source top byte 0, every one 255, then runs of every kind.
                for (int kind = 0; kind < 3; ++kind) {
                    const uint32_t op = opacities[row++ % 3];
                    const std::vector<uint32_t> dst = run_row(gen, width);
                    std::vector<uint32_t> src = run_row(gen, width);
                    if (kind < 2)
                        for (uint32_t& p : src)
                            p = (p & 0x00FFFFFFu) | (kind == 0 ? 0u : 0xFF000000u);
                    const std::string what = "width " + std::to_string(width) + ", sources " +
                                             (kind == 0   ? "opaque"
                                              : kind == 1 ? "empty"
                                                          : "in runs");
                    ASSERT_NO_FATAL_FAILURE(check_forms(m, vf, op, dst, src, what));
                }
            }
        }
    }
}

// The lane forms' divisions and branch choices at full weight: every pair of channel values for the
// per-channel methods (one third of the pairs in each channel), and for the colour-model methods a grid
// of colours with the hue sextants' edges, each against random colours.
TEST(CombineMethodRows, EveryFormGivesTheReferenceForEveryChannelPairAndAGridOfColours) {
    riptest::ensure_started();
    std::vector<uint32_t> pairs_dst, pairs_src;
    constexpr uint32_t kPairs = 256 * 256, kThird = (kPairs + 2) / 3;
    for (uint32_t i = 0; i < kThird; ++i) {
        uint32_t d = 0, s = 0;
        for (uint32_t c = 0; c < 3; ++c) {
            const uint32_t pair = (i + c * kThird) % kPairs;
            d |= (pair >> 8) << (16 - 8 * c);
            s |= (pair & 0xFF) << (16 - 8 * c);
        }
        pairs_dst.push_back(d);
        pairs_src.push_back(s);
    }
    std::vector<uint32_t> grid_dst, grid_src;
    std::mt19937 gen(7);
    const uint32_t levels[] = {0, 1, 2, 42, 43, 84, 85, 127, 128, 129, 170, 171, 212, 213, 253, 254, 255};
    for (uint32_t r : levels) {
        for (uint32_t g : levels) {
            for (uint32_t b = 0; b < 256; b += 5) {
                const uint32_t colour = r << 16 | g << 8 | b;
                grid_dst.push_back(colour);
                grid_src.push_back(gen() & 0x00FFFFFFu);
                grid_dst.push_back(gen() & 0x00FFFFFFu);
                grid_src.push_back(colour);
            }
        }
    }
    for (const method& m : all_methods()) {
        const bool per_channel = m.number != 2 && m.number != 6 && m.number < 21;
        for (const variant_forms& vf : m.variants) {
            if (vf.variant != V::nomask_flat) continue;
            ASSERT_NO_FATAL_FAILURE(check_forms(m, vf, 0xFFFF, per_channel ? pairs_dst : grid_dst,
                                                per_channel ? pairs_src : grid_src,
                                                per_channel ? "every channel pair" : "grid of colours"));
        }
    }
}

} // namespace
