// The normal method's procs as the document view calls them, a tile row at a time through whatever row
// form this processor runs, against the reference formula pixel by pixel: on whole random tiles of the
// kinds a view meets, and on every pair of destination and target bytes at weights across their range.
// The dither ring must end where the reference leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "GessaryRIPLib/combine_normal_weights.h"
#include "combine_reference.h"
#include "rip_test_support.h"

using namespace combine_ref;
using riptest::SavedCombineState;

namespace {

constexpr int kTile = kRipTileSide;
// Rows of a tile drawn per case: enough for every ring position to be met many times over.
constexpr int kRows = 40;

combine_proc setup(uint32_t op, V v) {
    const Flags f = flags_for(v);
    RIP_instance().float_combine_setup(static_cast<unsigned short>(op), false, 0, f.use_mask, f.invert_mask,
                                       f.dest_mask, f.invert_dest_mask, f.dest_alpha);
    return RIP_instance().GetFloatCombineProc();
}

// A layer pixel: a third empty, a third opaque, a third partly covered (the document view's benchmark).
uint32_t thirds_pixel(std::mt19937& gen) {
    const uint32_t h = gen();
    uint32_t top = h >> 24;
    top = top < 85 ? 255 : (top < 170 ? 0 : top);
    return top << 24 | (h & 0x00FFFFFFu);
}

enum class TileKind { thirds, runs, partly_covered, empty, opaque };

std::vector<uint32_t> make_tile(TileKind kind, std::mt19937& gen) {
    std::vector<uint32_t> tile;
    tile.reserve(size_t(kTile) * kRows);
    for (int row = 0; row < kRows; ++row) {
        if (kind == TileKind::runs) {
            const std::vector<uint32_t> r = run_row(gen, kTile);
            tile.insert(tile.end(), r.begin(), r.end());
            continue;
        }
        for (int i = 0; i < kTile; ++i) {
            const uint32_t colour = gen() & 0x00FFFFFFu;
            switch (kind) {
            case TileKind::thirds:
                tile.push_back(thirds_pixel(gen));
                break;
            case TileKind::partly_covered:
                tile.push_back((1 + gen() % 254) << 24 | colour);
                break;
            case TileKind::empty:
                tile.push_back(0xFF000000u | colour);
                break;
            default:
                tile.push_back(colour);
                break;
            }
        }
    }
    return tile;
}

TEST(CombineViewTiles, WholeTilesRowByRowGiveTheReferenceAndTheRingPosition) {
    riptest::ensure_started();
    SavedCombineState saved;
    std::mt19937 gen(1812);
    const struct {
        const char* name;
        TileKind kind;
    } tiles[] = {{"thirds", TileKind::thirds},
                 {"runs", TileKind::runs},
                 {"partly covered", TileKind::partly_covered},
                 {"empty", TileKind::empty},
                 {"opaque", TileKind::opaque}};
    const struct {
        V variant;
        uint32_t op;
    } procs[] = {{V::mask_flat, 0xFFFF}, {V::mask_norm, 0xFFFF}, {V::mask_inv, 0xFFFF},
                 {V::mask_flat, 0x8000}, {V::mask_norm, 0x1234}, {V::nomask_flat, 0xC000}};
    // Row lengths as the view cuts them: a whole tile row, a part clipped by the window, a short piece.
    const int lengths[] = {kTile, 173, 7};
    for (const auto& p : procs) {
        const combine_proc proc = setup(p.op, p.variant);
        for (const auto& t : tiles) {
            const std::vector<uint32_t> source = make_tile(t.kind, gen);
            for (int length : lengths) {
                std::vector<uint32_t> band(size_t(kTile) * kRows);
                for (uint32_t& px : band)
                    px = gen();
                std::vector<uint32_t> expected = band;
                RefRing ring;
                for (int row = 0; row < kRows; ++row) {
                    const size_t at = size_t(row) * kTile;
                    for (int i = 0; i < length; ++i)
                        expected[at + size_t(i)] = ref_pixel(0, p.variant, p.op, band[at + size_t(i)],
                                                             source[at + size_t(i)], ring, nullptr);
                    proc(band.data() + at, const_cast<uint32_t*>(source.data()) + at,
                         static_cast<short>(length));
                }
                for (size_t i = 0; i < band.size(); ++i)
                    ASSERT_EQ(hex(band[i]), hex(expected[i]))
                        << variant_name(p.variant) << " at " << p.op << ", " << t.name << " tile, rows of "
                        << length << ", pixel " << i % kTile << " of row " << i / kTile << " from source "
                        << hex(source[i]);
                ASSERT_EQ(random_data_instance()->NextValue(), ring.next())
                    << variant_name(p.variant) << " at " << p.op << ", " << t.name << " tile, rows of "
                    << length;
            }
        }
    }
}

// Every destination byte against every target byte in each channel, at source coverages across the
// range and opacities that put the half weight at its ends, so that each blend product and each ring
// value's rounding carry is met.
TEST(CombineViewTiles, EveryPairOfBytesBlendsExactlyAtWeightsAcrossTheRange) {
    riptest::ensure_started();
    SavedCombineState saved;
    const uint32_t tops[] = {1, 128, 254};
    const uint32_t opacities[] = {0xFFFF, 0x8001};
    for (uint32_t op : opacities) {
        const combine_proc proc = setup(op, V::mask_flat);
        for (uint32_t top : tops) {
            std::vector<uint32_t> dst, src;
            for (uint32_t a = 0; a < 256; ++a)
                for (uint32_t b = 0; b < 256; ++b) {
                    dst.push_back(a << 24 | a << 16 | b << 8 | (a ^ 0x5A));
                    src.push_back(top << 24 | b << 16 | a << 8 | (255 - b));
                }
            std::vector<uint32_t> expected(dst.size());
            RefRing ring;
            for (size_t i = 0; i < dst.size(); ++i)
                expected[i] = ref_pixel(0, V::mask_flat, op, dst[i], src[i], ring, nullptr);
            for (size_t at = 0; at < dst.size(); at += kTile) {
                const size_t n = std::min<size_t>(kTile, dst.size() - at);
                proc(dst.data() + at, src.data() + at, static_cast<short>(n));
            }
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(hex(dst[i]), hex(expected[i]))
                    << "opacity " << op << ", coverage top " << top << ", source " << hex(src[i]);
            ASSERT_EQ(random_data_instance()->NextValue(), ring.next())
                << "opacity " << op << ", top " << top;
        }
    }
}

// The same pairs through each row form this processor can run, called directly.
TEST(CombineViewTiles, EveryRowFormBlendsEveryPairOfBytesExactly) {
    riptest::ensure_started();
    using row_form = void (*)(uint32_t*, const uint32_t*, int, uint32_t, DitherRing&);
    using Flat = normal_weights::Full<normal_weights::InvScaledS, true, true>;
    std::vector<std::pair<const char*, row_form>> forms{{"scalar", normal_rows::scalar_row<Flat>}};
#if GESSARY_RIP_SSE2
    forms.push_back({"four lanes", normal_rows::vector_row<Flat>});
#endif
#if GESSARY_RIP_AVX2
    if (normal_rows::avx2_available()) forms.push_back({"eight lanes", normal_rows::vector_row8<Flat>});
#endif
#if GESSARY_RIP_AVX512
    if (normal_rows::avx512_available()) forms.push_back({"sixteen lanes", normal_rows::vector_row16<Flat>});
#endif
    for (const auto& [name, run] : forms) {
        for (uint32_t top : {1u, 200u}) {
            std::vector<uint32_t> dst, src;
            for (uint32_t a = 0; a < 256; ++a)
                for (uint32_t b = 0; b < 256; ++b) {
                    dst.push_back(b << 16 | a << 8 | (255 - a));
                    src.push_back(top << 24 | a << 16 | b << 8 | (b ^ 0xA5));
                }
            std::vector<uint32_t> expected(dst.size());
            RefRing ring;
            for (size_t i = 0; i < dst.size(); ++i)
                expected[i] = ref_pixel(0, V::mask_flat, 0xFFFF, dst[i], src[i], ring, nullptr);
            {
                DitherRing live;
                run(dst.data(), src.data(), static_cast<int>(dst.size()), 0xFFFF, live);
            }
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(hex(dst[i]), hex(expected[i]))
                    << name << ", top " << top << ", source " << hex(src[i]);
            ASSERT_EQ(random_data_instance()->NextValue(), ring.next()) << name << ", top " << top;
        }
    }
}

} // namespace
