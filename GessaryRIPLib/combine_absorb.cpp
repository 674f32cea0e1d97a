// Composite methods that mix colours as paints do, by adding absorbances and reading the sum back
// through the caller's density table: absorb (1) and wet_absorb (25). Neither dithers.
#include <algorithm>

#include "GessaryRIPLib/color_absorb.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

// The density table covers absorbance sums 0..2046; float drift never indexes past it.
constexpr int32_t kMaxDensityIndex = 2046;

int32_t density_index(float k) {
    if (!(k > 0.0f)) return 0;
    return std::min(static_cast<int32_t>(k), kMaxDensityIndex);
}

uint32_t top_from_alpha(float a) {
    float top = 255.0f - 255.0f * a;
    if (!(top > 0.0f)) return 0;
    return std::min(static_cast<uint32_t>(top), 255u);
}

// Both pixels fully transparent: the limit of the float formulas as both alphas go to 0.
int32_t transparent_index(int32_t as_abs, int32_t ad_abs, uint32_t op) {
    float o = static_cast<float>(op) / 65536.0f;
    return density_index((static_cast<float>(as_abs) * o + static_cast<float>(ad_abs)) / (1.0f + o));
}

struct Absorb {
    static constexpr bool kDither = false;

    // 32-bit pixels: each channel Dn[A[Cd] + ((A[Cs] w) >> 16)]; mask_flat skips empty source pixels.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring&) {
        if constexpr (V == Variant::mask_flat) {
            if ((s >> 24) == 255) return d & 0x00FFFFFFu;
        }
        return absorb_blend(d, s, static_cast<uint16_t>(w));
    }

    // Both coverages as alphas: the absorbances are laid over one another like premultiplied colours.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        const int16_t* A = rip_absorbance_table;
        const uint8_t* Dn = rip_density_table;
        FloatPair p(d, s, op);
        const float a = p.alpha();
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            int32_t index;
            if (a == 0.0f) {
                index = transparent_index(A[p.cs[c]], A[p.cd[c]], op);
            } else {
                float As = static_cast<float>(A[p.cs[c]]) / 1024.0f * p.as;
                float Ad = static_cast<float>(A[p.cd[c]]) / 1024.0f * p.ad;
                index = density_index(((1.0f - p.ad) * As + (1.0f - p.as) * Ad + p.ad * p.as * (Ad + As)) *
                                      1024.0f / a);
            }
            out |= uint32_t(Dn[index]) << (16 - 8 * c);
        }
        return (a == 0.0f ? 255u : top_from_alpha(a)) << 24 | out;
    }
};

// One wet mix step at weight h (0..32767): the destination moves towards the source by the square of
// the weight, and the source's absorbance is added in proportion to w (1 - w).
inline uint32_t wet_mix(uint32_t d, uint32_t s, int32_t h) {
    const int16_t* A = rip_absorbance_table;
    const uint8_t* Dn = rip_density_table;
    const int32_t q = (h * h) >> 14;
    const int32_t e = (h * (32767 - h)) >> 14;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t cd = (d >> shift) & 0xFF;
        int32_t cs = (s >> shift) & 0xFF;
        int32_t mixed = cd + (((cs - cd) * q) >> 16);
        out |= uint32_t(Dn[A[mixed] + ((e * A[cs]) >> 16)]) << shift;
    }
    return out;
}

struct WetAbsorb {
    static constexpr bool kDither = false;

    // 32-bit pixels: a weight product below 65536 leaves the pixel, otherwise h = P >> 17.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t /*w*/, uint32_t op, Ring&) {
        const uint32_t P = weight_product<V>(op, s >> 24, d >> 24);
        if (P < 65536u) return d & 0x00FFFFFFu;
        return wet_mix(d, s, static_cast<int32_t>(P >> 17));
    }

    // Pixels as float alphas and straight bytes: the destination's colour moves towards the source's
    // by the square of the source alpha, then the source's absorbance is laid over the mix.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        const int16_t* A = rip_absorbance_table;
        const uint8_t* Dn = rip_density_table;
        FloatPair p(d, s, op);
        const float a = p.as;
        const float ad = p.ad;
        const float q = a * a;
        const float g = a - q;
        const float f = ad + q - ad * q;
        if (f == 0.0f) {
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |= uint32_t(Dn[transparent_index(A[p.cs[c]], A[p.cd[c]], op)]) << (16 - 8 * c);
            return 0xFF000000u | out;
        }
        const float r = f + g - f * g;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            float mixed = (static_cast<float>(p.cd[c]) / 255.0f * ad * (1.0f - q) +
                           static_cast<float>(p.cs[c]) / 255.0f * q) *
                          255.0f / f;
            int32_t m = std::clamp(static_cast<int32_t>(mixed), 0, 255);
            float Am = static_cast<float>(A[m]) / 1024.0f * f;
            float As = static_cast<float>(A[p.cs[c]]) / 1024.0f * g;
            int32_t index =
                density_index(((1.0f - f) * As + (1.0f - g) * Am + f * g * (Am + As)) * 1024.0f / r);
            out |= uint32_t(Dn[index]) << (16 - 8 * c);
        }
        return top_from_alpha(r) << 24 | out;
    }
};

// nomask_flat has no threshold: a full opacity copies the source's colour, any other mixes every
// pixel at h = op >> 1. The choice is made once per row.
void wet_absorb_nomask_flat(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    const uint32_t op = current_combine_opacity();
    if (op == 0xFFFF) {
        for (int i = 0; i < count; ++i)
            dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
        return;
    }
    const int32_t h = static_cast<int32_t>(op >> 1);
    for (int i = 0; i < count; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | wet_mix(dst[i], src[i], h);
}

constexpr MethodProcs kAbsorbProcs = make_method_procs<Absorb>();

constexpr MethodProcs make_wet_absorb_procs() {
    MethodProcs set = make_method_procs<WetAbsorb>();
    set.procs[static_cast<int>(Variant::nomask_flat)] = wet_absorb_nomask_flat;
    return set;
}
constexpr MethodProcs kWetAbsorbProcs = make_wet_absorb_procs();

} // namespace

const MethodProcs* absorb_method_procs(int method) {
    switch (method) {
    case 1:
        return &kAbsorbProcs;
    case 25:
        return &kWetAbsorbProcs;
    default:
        return nullptr;
    }
}
