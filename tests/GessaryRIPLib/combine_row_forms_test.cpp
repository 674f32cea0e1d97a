// The normal method's row loops in each of their forms (pixel by pixel, four, eight and sixteen
// pixels at a time) against the reference formula, on rows made of runs of empty, opaque and partly
// covered pixels; and combining a database row straight from its tiles against reading it into a
// buffer first.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/combine_normal_weights.h"
#include "combine_reference.h"
#include "rip_test_support.h"
#include "support/dither_ring_mark.h"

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
#if GESSARY_RIP_AVX512
    if (normal_rows::avx512_available()) forms.push_back({"sixteen lanes", normal_rows::vector_row16<W>});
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

TEST(CombineRowForms, EveryFormGivesTheReferenceBytesAndRingOrderOnRunsOfEveryWidth) {
    riptest::ensure_started();
    std::mt19937 gen(20261217);
    const int widths[] = {1,  3,  4,  5,  7,  8,  9,  12, 15,  16,  17,  23,
                          24, 25, 31, 32, 33, 47, 48, 49, 240, 241, 1000};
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

// A database three tiles across with stored tiles and constant cells, read in runs that start and end
// inside tiles, on seams and across constant cells. The chosen proc is put back afterwards.
class CombineInPlace : public riptest::RipTest {
  protected:
    void TearDown() override {
        RIP_instance().SetFloatCombineProc(saved_proc_);
        RIP_instance().SetFloatCombineOpacity(saved_opacity_);
        RipTest::TearDown();
    }

  private:
    combine_proc saved_proc_ = RIP_instance().GetFloatCombineProc();
    unsigned short saved_opacity_ = RIP_instance().GetFloatCombineOpacity();
};

TEST_F(CombineInPlace, CombiningFromTheTilesEqualsCombiningACopiedRow) {
    constexpr short kWidth = 3 * kRipTileSide;
    constexpr short kHeight = kRipTileSide + 20;
    // The constant cells partly covered, empty (which the procs that pass over empty pixels need not
    // visit, while those that blend them by a weight of 0 still draw their dither values) and opaque.
    struct constant_case {
        const char* name;
        uint32_t value;
    };
    const constant_case constants[] = {
        {"partly covered cells", 0x40336699u}, {"empty cells", 0xFF336699u}, {"opaque cells", 0x00336699u}};
    struct run {
        short v, h, count;
    };
    const run runs[] = {
        {0, 0, kWidth}, {5, 100, 500}, {239, 239, 2}, {240, 0, kWidth}, {250, 235, 250},
        {3, 240, 240},  {7, 479, 1},   {7, 480, 1},   {100, 600, 120},  {259, 1, kWidth - 2},
    };
    struct proc_case {
        const char* name;
        int method;
        V variant;
        uint32_t opacity;
    };
    const proc_case procs[] = {
        {"normal mask_flat full", 0, V::mask_flat, 0xFFFF},
        {"normal mask_flat 1", 0, V::mask_flat, 1},
        {"normal mask_flat 0x8000", 0, V::mask_flat, 0x8000},
        {"normal mask_norm full", 0, V::mask_norm, 0xFFFF},
        {"normal nomask_norm 254", 0, V::nomask_norm, 254},
        {"normal mask_inv 255", 0, V::mask_inv, 255},
        {"difference mask_flat", 19, V::mask_flat, 0x8000},
        {"multiply mask_float", 4, V::mask_float, 0xC000},
        {"opacity 0", 0, V::mask_flat, 0},
    };
    for (const constant_case& cc : constants) {
        IPictureDatabase* db = make_db(kWidth, kHeight, cc.value);
        std::mt19937 gen(99);
        // Stored: the first tile column on every row and the third on the first tile row; the middle
        // tile of the first tile row and the second tile row's last two stay constant cells.
        for (short v = 0; v < kHeight; ++v) {
            std::vector<uint32_t> row = run_row(gen, kWidth);
            db->pb_put(v, 0, kRipTileSide, row.data());
            if (v < kRipTileSide)
                db->pb_put(v, 2 * kRipTileSide, kRipTileSide, row.data() + 2 * kRipTileSide);
        }
        for (const proc_case& pc : procs) {
            const Flags fl = flags_for(pc.variant);
            RIP_instance().float_combine_setup(static_cast<unsigned short>(pc.opacity), false,
                                               static_cast<short>(pc.method), fl.use_mask, fl.invert_mask,
                                               fl.dest_mask, fl.invert_dest_mask, fl.dest_alpha);
            const combine_proc proc = RIP_instance().GetFloatCombineProc();
            for (const run& r : runs) {
                const std::vector<uint32_t> under = run_row(gen, r.count);
                std::vector<uint32_t> copied = under, in_place = under, row(static_cast<size_t>(r.count));
                const DitherRingMark mark;
                db->pb_get(r.v, r.h, r.count, row.data());
                proc(copied.data(), row.data(), r.count);
                const size_t served = mark.served();
                mark.rewind();
                db->pb_combine(r.v, r.h, r.count, in_place.data(), proc);
                EXPECT_EQ(mark.served(), served)
                    << cc.name << ", " << pc.name << " row " << r.v << " from " << r.h;
                for (size_t i = 0; i < copied.size(); ++i)
                    ASSERT_EQ(hex(in_place[i]), hex(copied[i]))
                        << cc.name << ", " << pc.name << " row " << r.v << " from " << r.h << ", pixel " << i;
            }
        }
        // Reading never turns a constant cell into a stored tile.
        EXPECT_NE(db->GetTileControl(1)->cell_flags & cf_constant, 0u) << cc.name;
    }
}

} // namespace
