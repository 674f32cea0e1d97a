// Every combine proc against the reference form of its formula on random rows, and the choice of proc
// by the two setup calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "combine_reference.h"
#include "rip_test_support.h"

using namespace combine_ref;
using riptest::SavedCombineState;

namespace {

constexpr int kMethods[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 25};
constexpr int kMethodsWithoutProcs[] = {7, 10, 16, 20, -1, 26, 300};
constexpr uint32_t kOpacities[] = {0xFFFF, 0xFFFE, 0x8000, 0x1234, 1};

combine_proc setup(uint32_t op, int method, V v, bool channel_view = false) {
    Flags f = flags_for(v);
    RIP_instance().float_combine_setup(static_cast<unsigned short>(op), channel_view,
                                       static_cast<short>(method), f.use_mask, f.invert_mask, f.dest_mask,
                                       f.invert_dest_mask, f.dest_alpha);
    return RIP_instance().GetFloatCombineProc();
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int sh = 0; sh < 32; sh += 8)
        if (std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)) > tolerance) return false;
    return true;
}

// Runs proc over two random rows in turn (so that the ring's and the generator's positions carry from
// one call to the next) and compares with the reference. Float results may differ by one step of a
// byte where single-precision rounding lands on a truncation boundary.
void check_rows(combine_proc proc, int method, V v, uint32_t op, std::mt19937& gen, RefRandom& rng) {
    RefRing ring;
    const int tolerance = v == V::mask_float ? 1 : 0;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t n = pass == 0 ? 300 : 57;
        std::vector<uint32_t> dst = random_row(gen, n), src = random_row(gen, n);
        std::vector<uint32_t> expected(n);
        for (size_t i = 0; i < n; ++i)
            expected[i] = ref_pixel(method, v, op, dst[i], src[i], ring, &rng);
        const std::vector<uint32_t> before = dst;
        proc(dst.data(), src.data(), static_cast<short>(n));
        int failures = 0;
        for (size_t i = 0; i < n && failures < 3; ++i) {
            if (!near(dst[i], expected[i], tolerance)) {
                ++failures;
                ADD_FAILURE() << "method " << method << " " << variant_name(v) << " op " << hex(op)
                              << " pixel " << i << ": dst " << hex(before[i]) << " src " << hex(src[i])
                              << " gave " << hex(dst[i]) << ", expected " << hex(expected[i]);
            }
        }
        if (failures) return;
    }
}

TEST(CombineProcs, EveryMethodVariantAndOpacityFollowsItsFormula) {
    SavedCombineState saved;
    install_absorb_tables();
    RefRandom rng;
    std::mt19937 gen(20261217);
    for (int method : kMethods)
        for (uint32_t op : kOpacities)
            for (V v : kAllVariants)
                check_rows(setup(op, method, v), method, v, op, gen, rng);
}

TEST(CombineProcs, OpacityIsReadWhenTheProcRunsNotWhenItWasChosen) {
    SavedCombineState saved;
    install_absorb_tables();
    RefRandom rng;
    std::mt19937 gen(7);
    for (int method : {3, 13, 21, 25}) {
        combine_proc proc = setup(0x8000, method, V::mask_norm);
        RIP_instance().SetFloatCombineOpacity(0x3000);
        check_rows(proc, method, V::mask_norm, 0x3000, gen, rng);
    }
}

TEST(CombineProcs, CountOfZeroOrLessChangesNothingAndKeepsTheRing) {
    SavedCombineState saved;
    install_absorb_tables();
    std::mt19937 gen(3);
    for (int method : kMethods) {
        for (V v : kAllVariants) {
            combine_proc proc = setup(0x8000, method, v);
            std::vector<uint32_t> dst = random_row(gen, 8), src = random_row(gen, 8);
            const std::vector<uint32_t> before = dst;
            RefRing ring;
            proc(dst.data(), src.data(), 0);
            proc(dst.data(), src.data(), -3);
            EXPECT_EQ(dst, before) << method << " " << variant_name(v);
            EXPECT_EQ(random_data_instance()->NextValue(), ring.next()) << method << " " << variant_name(v);
        }
    }
}

TEST(CombineProcs, ExportedNormalProcsAreTheOnesChosenAndFollowTheFormula) {
    SavedCombineState saved;
    RefRandom rng;
    std::mt19937 gen(11);
    struct Case {
        combine_proc proc;
        bool full;
        V v;
    };
    const Case cases[] = {
        {RIP_fc_max_mask_flat, true, V::mask_flat},      {RIP_fc_max_mask_norm, true, V::mask_norm},
        {RIP_fc_max_mask_inv, true, V::mask_inv},        {RIP_fc_opacity_mask_flat, false, V::mask_flat},
        {RIP_fc_opacity_mask_norm, false, V::mask_norm}, {RIP_fc_opacity_mask_inv, false, V::mask_inv},
    };
    for (const Case& c : cases) {
        const uint32_t op = c.full ? 0xFFFF : 0x9ABC;
        for (int method : {0, 8})
            EXPECT_EQ(setup(op, method, c.v), c.proc) << variant_name(c.v);
        // The full-opacity procs ignore the variable; the others read it.
        RIP_instance().SetFloatCombineOpacity(c.full ? 0x1111 : 0x9ABC);
        check_rows(c.proc, 0, c.v, op, gen, rng);
    }
}

// The normal method's integer procs run short rows pixel by pixel and long rows four pixels at a time
// with the rest pixel by pixel; both forms must give the reference's bytes and take ring values in the
// same order, also on rows made only of empty or only of opaque pixels, at every width around the
// switch.
TEST(CombineProcs, NormalProcsAgreeOnEdgeRowsOfEveryWidth) {
    SavedCombineState saved;
    std::mt19937 gen(23);
    const int widths[] = {1,  2,  3,  4,  5,  7,  8,  9,   30,  31,  32,  33,
                          34, 35, 36, 37, 63, 64, 65, 191, 192, 193, 1000};
    for (uint32_t op : {0xFFFFu, 0xFFFEu, 0x8001u, 1u}) {
        for (V v : kAllVariants) {
            if (v == V::mask_float) continue;
            combine_proc proc = setup(op, 0, v);
            for (int width : widths) {
                for (uint32_t fixed_top : {0u, 255u, 256u}) {
                    std::vector<uint32_t> dst = random_row(gen, width), src = random_row(gen, width);
                    if (fixed_top < 256)
                        for (auto& p : src)
                            p = (p & 0xFFFFFF) | fixed_top << 24;
                    RefRing ring;
                    std::vector<uint32_t> expected(width);
                    for (int i = 0; i < width; ++i)
                        expected[i] = ref_pixel(0, v, op, dst[i], src[i], ring, nullptr);
                    proc(dst.data(), src.data(), static_cast<short>(width));
                    ASSERT_EQ(dst, expected) << variant_name(v) << " op " << hex(op) << " width " << width;
                    ASSERT_EQ(random_data_instance()->NextValue(), ring.next())
                        << variant_name(v) << " op " << hex(op) << " width " << width;
                }
            }
        }
    }
}

// Hand-worked pixels whose result does not depend on the ring value.
TEST(CombineProcs, HandWorkedPixels) {
    SavedCombineState saved;
    install_absorb_tables();
    struct Case {
        const char* what;
        int method;
        V v;
        uint32_t op, dst, src, expected;
    };
    const Case cases[] = {
        {"opaque source copied, destination top kept", 0, V::mask_flat, 0xFFFF, 0x7F102030, 0x00A0B0C0,
         0x7FA0B0C0},
        {"empty source leaves the pixel", 0, V::mask_flat, 0xFFFF, 0x7F102030, 0xFFA0B0C0, 0x7F102030},
        {"full selection weighs 65025, not 65535", 0, V::mask_norm, 0xFFFF, 0xFF000000, 0x00FFFFFF,
         0xFFFDFDFD},
        {"multiply white over white gives 254", 4, V::nomask_flat, 0xFFFF, 0x00FFFFFF, 0x00FFFFFF,
         0x00FEFEFE},
        {"multiply white over black stays black", 11, V::nomask_flat, 0xFFFF, 0x00000000, 0x00FFFFFF,
         0x00000000},
        {"overlay of destination 128 gives the source", 13, V::nomask_flat, 0xFFFF, 0x00808080, 0x00104080,
         0x00104080},
        {"hard light of source 128 gives the destination", 15, V::nomask_flat, 0xFFFF, 0x001040F0, 0x00808080,
         0x001040F0},
        {"soft light of 128 leaves the destination", 14, V::nomask_flat, 0xFFFF, 0x001040F0, 0x00808080,
         0x001040F0},
        {"soft light of white over black gives 63", 14, V::nomask_flat, 0xFFFF, 0x00000000, 0x00FFFFFF,
         0x003F3F3F},
        {"difference of black leaves the destination", 19, V::mask_flat, 0xFFFF, 0x00102030, 0x00000000,
         0x00102030},
        {"difference of white at w 65534 gives |Cd - 254|", 19, V::mask_flat, 0xFFFF, 0x0010FFFE, 0x00FFFFFF,
         0x00EE0100},
        {"lighter luminance: a darker source leaves the pixel", 5, V::nomask_flat, 0xFFFF, 0x00808080,
         0x00707070, 0x00808080},
        {"color of a grey source gives grey of the destination's value", 23, V::nomask_flat, 0xFFFF,
         0x00C04020, 0x00555555, 0x00C0C0C0},
        {"saturation of a grey source leaves the pixel", 22, V::nomask_flat, 0xFFFF, 0x00C04020, 0x00555555,
         0x00C04020},
        {"lightness hue of black takes hue 0, blue", 6, V::nomask_flat, 0xFFFF, 0x00FF8080, 0x00000000,
         0x008080FF},
        {"absorb mask_flat: an empty source leaves the pixel", 1, V::mask_flat, 0xFFFF, 0x00102030,
         0xFF000000, 0x00102030},
        {"wet absorb: an empty source gives P below 65536", 25, V::mask_flat, 0xFFFF, 0x00102030, 0xFF000000,
         0x00102030},
        {"wet absorb nomask_flat at full opacity copies", 25, V::nomask_flat, 0xFFFF, 0x33102030, 0x00C0D0E0,
         0x33C0D0E0},
    };
    for (const Case& c : cases) {
        uint32_t dst = c.dst, src = c.src;
        setup(c.op, c.method, c.v)(&dst, &src, 1);
        EXPECT_EQ(hex(dst), hex(c.expected)) << c.what;
    }
}

TEST(CombineProcs, SaturationOfAGreySourceDesaturatesOnlyInInvmaskInv) {
    SavedCombineState saved;
    for (V v : kAllVariants) {
        if (v == V::mask_float) continue;
        uint32_t dst = 0x00C04020, src = 0xFF555555;
        setup(0xFFFF, 22, v)(&dst, &src, 1);
        if (v != V::invmask_inv) {
            EXPECT_EQ(hex(dst), hex(0x00C04020)) << variant_name(v);
            continue;
        }
        // A weight of (0xFFFF x 255 x 255) >> 16 gets green and blue close to the value 0xC0.
        EXPECT_EQ(dst >> 16, 0xC0u);
        EXPECT_GE((dst >> 8) & 255, 0xBEu);
        EXPECT_GE(dst & 255, 0xBEu);
    }
}

TEST(CombineProcs, LighterLuminanceFloatLetsAnEquallyLightDestinationWin) {
    SavedCombineState saved;
    // Equal luminance: the opaque destination, scaled to alpha 0.5, is laid over the half-covered
    // source, so the union alpha is about 0.75 (top byte near 64). Had the source won, the opaque
    // destination would have kept alpha 1 (top byte 0).
    uint32_t dst = 0x00808080, src = 0x80808080;
    setup(0x8000, 5, V::mask_float)(&dst, &src, 1);
    EXPECT_GE(dst >> 24, 63u);
    EXPECT_LE(dst >> 24, 64u);
}

// Soft light's float variant follows the integer variants' curve T(Cd, Cs): between two opaque pixels
// at full opacity every channel lands within one level of T (float rounding and the truncation of the
// packing), and at any coverage the result has no jump: one level more of either channel moves it by
// at most the curve's steepest slope (1.25 in Cd, 0.5 in Cs) and one level of truncation.
TEST(CombineProcs, SoftLightFloatFollowsTheIntegerCurveWithoutJumps) {
    SavedCombineState saved;
    auto curve = [](int cd, int cs) {
        return cs >= 128 ? cd + (cs - 128) * (255 - cd) / 510 : cd - cd * (128 - cs) / 510;
    };
    // A row whose red runs through every Cd (green and blue at the ends of the range) under one source.
    auto soft_light_row = [](uint32_t op, uint32_t dst_top, uint32_t src_top, int cs) {
        std::vector<uint32_t> dst(256), src(256, src_top << 24 | uint32_t(cs) * 0x010101u);
        for (uint32_t cd = 0; cd < 256; ++cd)
            dst[cd] = dst_top << 24 | cd << 16 | (255 - cd) << 8 | cd;
        setup(op, 14, V::mask_float)(dst.data(), src.data(), 256);
        return dst;
    };
    auto red = [](uint32_t p) { return int((p >> 16) & 255); };

    struct Hand {
        const char* what;
        int cd, cs, expected;
    };
    const Hand hands[] = {
        {"white over 31", 31, 255, 86},         {"white over 32", 32, 255, 87},
        {"0x20 over grey 128", 128, 0x20, 104}, {"white over black", 0, 255, 63},
        {"black over white", 255, 0, 191},
    };
    for (const Hand& h : hands) {
        ASSERT_EQ(curve(h.cd, h.cs), h.expected) << h.what;
        EXPECT_NEAR(red(soft_light_row(0xFFFF, 0, 0, h.cs)[h.cd]), h.expected, 1) << h.what;
    }

    std::vector<std::vector<uint32_t>> opaque(256); // by Cs
    for (int cs = 0; cs < 256; ++cs) {
        opaque[cs] = soft_light_row(0xFFFF, 0, 0, cs);
        for (int cd = 0; cd < 256; ++cd) {
            const uint32_t p = opaque[cs][cd];
            ASSERT_EQ(p >> 24, 0u) << "Cd " << cd << " Cs " << cs;
            ASSERT_NEAR(red(p), curve(cd, cs), 1) << "Cd " << cd << " Cs " << cs;
            ASSERT_NEAR(int((p >> 8) & 255), curve(255 - cd, cs), 1) << "Cd " << 255 - cd << " Cs " << cs;
            if (cs > 0) {
                ASSERT_LE(std::abs(red(p) - red(opaque[cs - 1][cd])), 1) << "Cd " << cd << " Cs " << cs;
            }
        }
    }

    struct Coverage {
        uint32_t op, dst_top, src_top;
    };
    const Coverage coverages[] = {{0xFFFF, 0, 0},       {0xFFFF, 0x40, 0},    {0xFFFF, 0, 0x80},
                                  {0x8000, 0x40, 0x10}, {0xFFFF, 0xF0, 0xC0}, {0x1234, 0x80, 0x80}};
    for (const Coverage& c : coverages) {
        for (int cs : {0, 1, 64, 127, 128, 129, 200, 254, 255}) {
            const std::vector<uint32_t> row = soft_light_row(c.op, c.dst_top, c.src_top, cs);
            for (int cd = 1; cd < 256; ++cd)
                ASSERT_LE(std::abs(red(row[cd]) - red(row[cd - 1])), 2)
                    << "Cd " << cd - 1 << " to " << cd << ", Cs " << cs << ", op " << hex(c.op) << ", tops "
                    << c.dst_top << " and " << c.src_top;
        }
    }
}

TEST(CombineProcs, AbsorbAddsTheSourcesAbsorbanceScaledByTheWeight) {
    SavedCombineState saved;
    install_absorb_tables();
    // nomask_flat at full opacity: index A[Cd] + (A[Cs] x 65535) >> 16 = A[Cd] + A[Cs] - 1 when A[Cs] > 0.
    uint32_t dst = 0x00FF80C0, src = 0x00008040;
    setup(0xFFFF, 1, V::nomask_flat)(&dst, &src, 1);
    auto channel = [](int cd, int cs) {
        return g_density[g_absorbance[cd] + g_absorbance[cs] - (cs < 255 ? 1 : 0)];
    };
    EXPECT_EQ(dst,
              uint32_t(channel(0xFF, 0x00)) << 16 | uint32_t(channel(0x80, 0x80)) << 8 | channel(0xC0, 0x40));
}

TEST(CombineProcs, WetAbsorbHalfOpacityMixesWithTheLargestAbsorbanceShare) {
    SavedCombineState saved;
    install_absorb_tables();
    // op 0x8000: h = 16384, q = 16384, e = 16383; white moves a quarter of the way to black (the shift
    // floors) and black's absorbance is added at its largest share.
    uint32_t dst = 0x00FFFFFF, src = 0x00000000;
    setup(0x8000, 25, V::nomask_flat)(&dst, &src, 1);
    const int mixed = 255 + ((-255 * 16384) >> 16);
    ASSERT_EQ(mixed, 191);
    const uint8_t expected = g_density[g_absorbance[mixed] + ((16383 * g_absorbance[0]) >> 16)];
    EXPECT_EQ(dst, expected * 0x010101u);
}

TEST(CombineSetup, OpacityZeroChoosesAProcThatDoesNothing) {
    SavedCombineState saved;
    std::mt19937 gen(5);
    for (int method : {0, 3, 7, 9, 25, 99}) {
        for (bool channel_view : {false, true}) {
            combine_proc proc = setup(0, method, V::mask_norm, channel_view);
            EXPECT_EQ(RIP_instance().GetFloatCombineOpacity(), 0);
            std::vector<uint32_t> dst = random_row(gen, 40), src = random_row(gen, 40);
            const std::vector<uint32_t> before = dst;
            proc(dst.data(), src.data(), 40);
            EXPECT_EQ(dst, before) << method;
        }
        RIP_instance().float_combine_setup_shapes(0, static_cast<short>(method));
        std::vector<uint32_t> dst = random_row(gen, 40), src = random_row(gen, 40);
        const std::vector<uint32_t> before = dst;
        RIP_instance().GetFloatCombineProc()(dst.data(), src.data(), 40);
        EXPECT_EQ(dst, before) << method;
    }
}

TEST(CombineSetup, MethodsWithoutProcsCombineAsNormalWithTheirOpacity) {
    SavedCombineState saved;
    IRIP& rip = RIP_instance();
    for (int method : kMethodsWithoutProcs) {
        for (uint32_t op : {0xFFFFu, 0x2222u}) {
            for (V v : kAllVariants) {
                // No proc before (as at start) and another method's proc before: neither is kept.
                rip.SetFloatCombineProc(nullptr);
                EXPECT_EQ(setup(op, method, v), setup(op, 0, v)) << method << " " << variant_name(v);
                setup(0x4000, 13, V::mask_flat);
                EXPECT_EQ(setup(op, method, v), setup(op, 0, v)) << method << " " << variant_name(v);
                EXPECT_EQ(rip.GetFloatCombineOpacity(), op);
            }
            rip.SetFloatCombineProc(nullptr);
            rip.float_combine_setup_shapes(static_cast<unsigned short>(op), static_cast<short>(method));
            EXPECT_EQ(rip.GetFloatCombineProc(),
                      op == 0xFFFF ? RIP_fc_max_mask_flat : RIP_fc_opacity_mask_flat)
                << method;
            EXPECT_EQ(rip.GetFloatCombineOpacity(), op);
        }
    }
    // A row combined with such a method gives the normal method's pixels.
    std::mt19937 gen(11);
    RefRandom rng;
    rip.SetFloatCombineProc(nullptr);
    check_rows(setup(0x9000, 7, V::mask_norm), 0, V::mask_norm, 0x9000, gen, rng);
}

TEST(CombineSetup, ChannelViewShowsTheSourceCoverageAsGrey) {
    SavedCombineState saved;
    // Whatever the method, also one without procs.
    for (int method : {7, 0, 22}) {
        uint32_t dst = 0x5A123456, src = 0x40FFFFFF;
        setup(0xFFFF, method, V::mask_flat, true)(&dst, &src, 1);
        EXPECT_EQ(hex(dst), hex(0x5A404040)) << method;
    }
    // Below full opacity the colour moves towards that grey by the dithered blend.
    RefRing ring;
    std::mt19937 gen(9);
    std::vector<uint32_t> dst = random_row(gen, 250), src = random_row(gen, 250), expected(250);
    for (int i = 0; i < 250; ++i)
        expected[i] =
            (dst[i] & 0xFF000000u) | ref_dither(dst[i], (src[i] >> 24) * 0x010101u, 0x6000, ring.next());
    setup(0x6000, 7, V::nomask_flat, true)(dst.data(), src.data(), 250);
    EXPECT_EQ(dst, expected);
    // With dest_alpha set the channel view is ignored and the method's variant chosen.
    combine_proc float_proc = setup(0x6000, 3, V::mask_float);
    EXPECT_EQ(setup(0x6000, 3, V::mask_float, true), float_proc);
}

TEST(CombineSetup, FlagsThatDoNotMatterChooseTheSameProc) {
    SavedCombineState saved;
    IRIP& rip = RIP_instance();
    auto chosen = [&](bool use_mask, bool invert_mask, bool dest_mask, bool invert_dest_mask,
                      bool dest_alpha) {
        rip.float_combine_setup(0x8000, false, 12, use_mask, invert_mask, dest_mask, invert_dest_mask,
                                dest_alpha);
        return rip.GetFloatCombineProc();
    };
    // invert_dest_mask without dest_mask; invert_mask without use_mask; dest_alpha beside dest_mask or
    // an inverted source mask.
    EXPECT_EQ(chosen(1, 0, 0, 1, 0), chosen(1, 0, 0, 0, 0));
    EXPECT_EQ(chosen(1, 0, 0, 1, 1), chosen(1, 0, 0, 0, 1));
    EXPECT_EQ(chosen(0, 1, 0, 0, 0), chosen(0, 0, 0, 0, 0));
    EXPECT_EQ(chosen(0, 1, 1, 1, 1), chosen(0, 0, 1, 1, 0));
    EXPECT_EQ(chosen(1, 0, 1, 0, 1), chosen(1, 0, 1, 0, 0));
    EXPECT_EQ(chosen(1, 0, 1, 1, 1), chosen(1, 0, 1, 1, 0));
    EXPECT_EQ(chosen(1, 1, 0, 1, 1), chosen(1, 1, 0, 0, 0));
    EXPECT_EQ(chosen(1, 1, 1, 0, 1), chosen(1, 1, 1, 0, 0));
    EXPECT_NE(chosen(1, 0, 0, 0, 1), chosen(1, 0, 0, 0, 0));
    // Methods 4 and 11 share their procs; 0 and 8 share both sets.
    for (V v : kAllVariants) {
        EXPECT_EQ(setup(0x8000, 4, v), setup(0x8000, 11, v)) << variant_name(v);
        EXPECT_EQ(setup(0xFFFF, 0, v), setup(0xFFFF, 8, v)) << variant_name(v);
        EXPECT_EQ(setup(0x8000, 0, v), setup(0x8000, 8, v)) << variant_name(v);
    }
    EXPECT_EQ(setup(0xFFFF, 0, V::mask_float), setup(0x8000, 0, V::mask_float));
}

TEST(CombineSetup, ShapesUseTheMethodsMaskFlatProc) {
    SavedCombineState saved;
    IRIP& rip = RIP_instance();
    rip.float_combine_setup_shapes(0xFFFF, 0);
    EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_max_mask_flat);
    rip.float_combine_setup_shapes(0xFFFF, 8);
    EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_max_mask_flat);
    rip.float_combine_setup_shapes(0x7000, 8);
    EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_opacity_mask_flat);
    EXPECT_EQ(rip.GetFloatCombineOpacity(), 0x7000);
    for (int method : kMethods) {
        if (method == 0 || method == 8) continue;
        combine_proc layer_proc = setup(0x7000, method, V::mask_flat);
        rip.SetFloatCombineProc(nullptr);
        rip.float_combine_setup_shapes(0x7000, static_cast<short>(method));
        EXPECT_EQ(rip.GetFloatCombineProc(), layer_proc) << method;
    }
}

TEST(CombineSetup, GetAndSetReachTheExportedVariables) {
    SavedCombineState saved;
    IRIP& rip = RIP_instance();
    rip.SetFloatCombineProc(RIP_fc_opacity_mask_inv);
    rip.SetFloatCombineOpacity(0x1357);
    EXPECT_EQ(IRIP::float_combine_proc, RIP_fc_opacity_mask_inv);
    EXPECT_EQ(IRIP::float_combine_opacity, 0x1357);
    IRIP::float_combine_opacity = 0x2468;
    EXPECT_EQ(rip.GetFloatCombineOpacity(), 0x2468);
}

} // namespace
