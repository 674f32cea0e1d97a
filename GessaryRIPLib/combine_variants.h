#pragma once
// The ten variants of a composite method and the row loops that turn a method's per-pixel rule into
// one proc per variant, so that no option is tested inside a row. Internal to the library.
//
// Notation: op is the current opacity (0xFFFF full), s the source's top byte (inverted coverage),
// t the destination's top byte. Products are unsigned 32-bit; shifts and divisions truncate.
#include <cstdint>

#include "GessaryRIPLib/RIPCombine.h"
#include "GessaryRIPLib/color_float_pixel.h"
#include "GessaryRIPLib/dither_ring.h"

enum class Variant : int {
    mask_flat,
    mask_float,
    mask_norm,
    mask_inv,
    invmask_flat,
    invmask_norm,
    invmask_inv,
    nomask_flat,
    nomask_norm,
    nomask_inv,
};
constexpr int kVariantCount = 10;

// The opacity the procs read when they are called (not when they were chosen).
uint32_t current_combine_opacity();

// The variant's weight before its final shift right by 16 (nomask_flat: op << 16).
template <Variant V> inline uint32_t weight_product(uint32_t op, uint32_t s, uint32_t t) {
    if constexpr (V == Variant::mask_flat || V == Variant::mask_float) return op * (65535u - 257u * s);
    if constexpr (V == Variant::mask_norm) return op * ((255u - s) * t);
    if constexpr (V == Variant::mask_inv) return op * ((255u - s) * (255u - t));
    if constexpr (V == Variant::invmask_flat) return op * 257u * s;
    if constexpr (V == Variant::invmask_norm) return op * (s * t);
    if constexpr (V == Variant::invmask_inv) return op * (s * (255u - t));
    if constexpr (V == Variant::nomask_flat) return op << 16;
    if constexpr (V == Variant::nomask_norm) return op * 257u * t;
    if constexpr (V == Variant::nomask_inv) return op * (65535u - 257u * t);
}

// The 16-bit weight w of the variant (mask_float gets mask_flat's, used by dissolve's test).
template <Variant V> inline uint32_t variant_weight(uint32_t op, uint32_t s, uint32_t t) {
    if constexpr (V == Variant::nomask_flat) return op;
    return weight_product<V>(op, s, t) >> 16;
}

// A method whose rows never blend with the dither ring (so building the row loop leaves the ring and
// the generator untouched).
struct NoDither {
    int32_t next() { return 16384; }
};

// Runs a method's integer rule over a row. The method supplies
//   template <Variant V, class Ring> static uint32_t colour(uint32_t d, uint32_t s, uint32_t w,
//                                                           uint32_t op, Ring& ring)
// returning the destination's new colour (low 24 bits); the destination's top byte is kept.
template <class M, Variant V> void integer_proc(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    const uint32_t op = current_combine_opacity();
    auto run = [&](auto& ring) {
        for (int i = 0; i < count; ++i) {
            const uint32_t d = dst[i];
            const uint32_t s = src[i];
            const uint32_t w = variant_weight<V>(op, s >> 24, d >> 24);
            dst[i] = (d & 0xFF000000u) | M::template colour<V>(d, s, w, op, ring);
        }
    };
    if constexpr (M::kDither) {
        DitherRing ring;
        run(ring);
    } else {
        NoDither ring;
        run(ring);
    }
}

// Runs a method's float rule (static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op)),
// which returns the whole pixel, top byte included.
template <class M> void float_proc(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    const uint32_t op = current_combine_opacity();
    for (int i = 0; i < count; ++i)
        dst[i] = M::float_pixel(dst[i], src[i], op);
}

// The ten procs of a method, indexed by Variant.
struct MethodProcs {
    combine_proc procs[kVariantCount];
};

template <class M> constexpr MethodProcs make_method_procs() {
    return {{
        integer_proc<M, Variant::mask_flat>,
        float_proc<M>,
        integer_proc<M, Variant::mask_norm>,
        integer_proc<M, Variant::mask_inv>,
        integer_proc<M, Variant::invmask_flat>,
        integer_proc<M, Variant::invmask_norm>,
        integer_proc<M, Variant::invmask_inv>,
        integer_proc<M, Variant::nomask_flat>,
        integer_proc<M, Variant::nomask_norm>,
        integer_proc<M, Variant::nomask_inv>,
    }};
}

// Per-channel helpers: f(cd, cs) for red, green and blue, packed into the low 24 bits.
template <class F> inline uint32_t per_channel(uint32_t d, uint32_t s, F f) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t cd = (d >> shift) & 0xFF;
        int32_t cs = (s >> shift) & 0xFF;
        out |= (static_cast<uint32_t>(f(cd, cs)) & 0xFF) << shift;
    }
    return out;
}

// The float pixel pair of mask_float: both unpacked, the source scaled by op / 65536.
struct FloatPair {
    float as, ad;
    float S[3], D[3];
    int32_t cs[3], cd[3];

    FloatPair(uint32_t d, uint32_t s, uint32_t op) {
        float_pixel::unpack(d, ad, D[0], D[1], D[2]);
        float_pixel::unpack(s, as, S[0], S[1], S[2]);
        float_pixel::scale(static_cast<float>(op) / 65536.0f, as, S[0], S[1], S[2]);
        for (int c = 0; c < 3; ++c) {
            cs[c] = (s >> (16 - 8 * c)) & 0xFF;
            cd[c] = (d >> (16 - 8 * c)) & 0xFF;
        }
    }
    float alpha() const { return as + ad - as * ad; }
};

// Packs Out channels given by f(pair, channel) with the union alpha.
template <class F> inline uint32_t float_channels(uint32_t d, uint32_t s, uint32_t op, F f) {
    FloatPair p(d, s, op);
    return float_pixel::pack(p.alpha(), f(p, 0), f(p, 1), f(p, 2));
}

// Method tables, defined beside each method's rules; index by Variant.
extern const MethodProcs kNormalOpacityProcs; // methods 0 and 8 below full opacity
extern const MethodProcs kNormalFullProcs;    // methods 0 and 8 at 0xFFFF
extern const MethodProcs kLighterLuminanceProcs;
extern const MethodProcs kDissolveProcs;
extern const MethodProcs kDifferenceProcs;
const MethodProcs* per_channel_method_procs(int method);
const MethodProcs* color_model_method_procs(int method);
const MethodProcs* absorb_method_procs(int method);
