// The normal method's row loops in each of their forms (pixel by pixel, four and eight pixels at a
// time) against the reference formula, on rows made of runs of empty, opaque and partly covered
// pixels.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/combine_normal_weights.h"
#include "combine_reference.h"
#include "rip_test_support.h"

using namespace combine_ref;
using namespace normal_weights;

namespace {

using row_form = void (*)(uint32_t*, const uint32_t*, int, uint32_t, DitherRing&);

struct form {
    const char* name;
    row_form run;
};

// Every form of one weight rule that this processor can run.
template <class W> std::vector<form> forms_of() {
    std::vector<form> forms{{"scalar", normal_rows::scalar_row<W>}};
#if GESSARY_RIP_SSE2
    forms.push_back({"four lanes", normal_rows::vector_row<W>});
#endif
#if GESSARY_RIP_AVX2
    if (normal_rows::avx2_available()) forms.push_back({"eight lanes", normal_rows::vector_row8<W>});
#endif
    return forms;
}

struct rule {
    const char* name;
    V variant;
    bool full; // the rule leaves the opacity out
    std::vector<form> forms;
};

std::vector<rule> all_rules() {
    return {
        {"full mask_flat", V::mask_flat, true, forms_of<Full<InvScaledS, true, true>>()},
        {"full mask_norm", V::mask_norm, true, forms_of<Full<InvSTimesT>>()},
        {"full mask_inv", V::mask_inv, true, forms_of<Full<InvSTimesInvT>>()},
        {"full invmask_flat", V::invmask_flat, true, forms_of<Full<ScaledS>>()},
        {"full invmask_norm", V::invmask_norm, true, forms_of<Full<STimesT>>()},
        {"full invmask_inv", V::invmask_inv, true, forms_of<Full<STimesInvT>>()},
        {"full nomask_norm", V::nomask_norm, true, forms_of<Full<ScaledT>>()},
        {"full nomask_inv", V::nomask_inv, true, forms_of<Full<InvScaledT>>()},
        {"mask_flat", V::mask_flat, false, forms_of<OpacityFlat>()},
        {"mask_norm", V::mask_norm, false, forms_of<Scaled<InvSTimesT>>()},
        {"mask_inv", V::mask_inv, false, forms_of<Scaled<InvSTimesInvT>>()},
        {"invmask_flat", V::invmask_flat, false, forms_of<Scaled<ScaledS>>()},
        {"invmask_norm", V::invmask_norm, false, forms_of<Scaled<STimesT>>()},
        {"invmask_inv", V::invmask_inv, false, forms_of<Scaled<STimesInvT>>()},
        {"nomask_flat", V::nomask_flat, false, forms_of<OpacityOnly>()},
        {"nomask_norm", V::nomask_norm, false, forms_of<Scaled<ScaledT>>()},
        {"nomask_inv", V::nomask_inv, false, forms_of<Scaled<InvScaledT>>()},
    };
}

// A row of runs: each run all empty, all opaque, all partly covered, or mixed, of 1 to 20 pixels,
// so that whole groups of four and eight fall in one kind and others straddle two.
std::vector<uint32_t> run_row(std::mt19937& gen, int width) {
    std::vector<uint32_t> row = random_row(gen, static_cast<size_t>(width));
    std::uniform_int_distribution<int> kind(0, 3), length(1, 20), partial(1, 254);
    for (int i = 0; i < width;) {
        const int k = kind(gen);
        const int end = std::min(width, i + length(gen));
        for (; i < end; ++i) {
            uint32_t& p = row[static_cast<size_t>(i)];
            if (k == 0) p = (p & 0x00FFFFFFu) | 0xFF000000u;
            if (k == 1) p &= 0x00FFFFFFu;
            if (k == 2) p = (p & 0x00FFFFFFu) | static_cast<uint32_t>(partial(gen)) << 24;
        }
    }
    return row;
}

std::string hex(uint32_t v) {
    char buf[16];
    snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

TEST(CombineRowForms, EveryFormGivesTheReferenceBytesAndRingOrderOnRunsOfEveryWidth) {
    riptest::ensure_started();
    std::mt19937 gen(20261217);
    const int widths[] = {1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 32, 33, 240, 241, 1000};
    const uint32_t opacities[] = {0, 1, 254, 255, 0xFFFE};
    for (const rule& r : all_rules()) {
        for (uint32_t op : opacities) {
            if (r.full && op != opacities[0]) continue; // one pass: the opacity is not read
            const uint32_t used_op = r.full ? 0xFFFF : op;
            for (const form& f : r.forms) {
                for (int width : widths) {
                    std::vector<uint32_t> dst = run_row(gen, width);
                    const std::vector<uint32_t> src = run_row(gen, width);
                    RefRing ring;
                    std::vector<uint32_t> expected(dst.size());
                    for (size_t i = 0; i < dst.size(); ++i)
                        expected[i] = ref_pixel(0, r.variant, used_op, dst[i], src[i], ring, nullptr);
                    {
                        DitherRing live;
                        f.run(dst.data(), src.data(), width, used_op, live);
                    }
                    for (size_t i = 0; i < dst.size(); ++i)
                        ASSERT_EQ(hex(dst[i]), hex(expected[i]))
                            << r.name << ", " << f.name << ", op " << used_op << ", width " << width
                            << ", pixel " << i << " of source " << hex(src[i]);
                    ASSERT_EQ(random_data_instance()->NextValue(), ring.next())
                        << r.name << ", " << f.name << ", op " << used_op << ", width " << width;
                }
            }
        }
    }
}

} // namespace
