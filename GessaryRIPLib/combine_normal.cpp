// The normal composite method (numbers 0 and 8): the destination's colour moves towards the source's.
// Two sets of procs: one at full opacity, which leaves the opacity multiply out and copies exactly
// where the source is opaque, and one for every other opacity.
#include "GessaryRIPLib/combine_variants.h"

namespace {

struct Normal {
    static constexpr bool kDither = true;

    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring& ring) {
        return dither_mix(d, s, w, ring.next());
    }

    // Premultiplied source over destination.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op,
                              [](const FloatPair& p, int c) { return p.S[c] + (1.0f - p.as) * p.D[c]; });
    }
};

// The weights of the full-opacity set: the variant's weight with the opacity left out.
template <Variant V> inline uint32_t full_weight(uint32_t s, uint32_t t) {
    if constexpr (V == Variant::mask_flat) return 65535u - 257u * s;
    if constexpr (V == Variant::mask_norm) return (255u - s) * t;
    if constexpr (V == Variant::mask_inv) return (255u - s) * (255u - t);
    if constexpr (V == Variant::invmask_flat) return 257u * s;
    if constexpr (V == Variant::invmask_norm) return s * t;
    if constexpr (V == Variant::invmask_inv) return s * (255u - t);
    if constexpr (V == Variant::nomask_norm) return 257u * t;
    if constexpr (V == Variant::nomask_inv) return 65535u - 257u * t;
}

// 32-bit pixels, top byte kept; colour bytes 0..255 moved by a full-opacity weight.
template <Variant V> void normal_full_proc(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    DitherRing ring;
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        const uint32_t s = src[i];
        const uint32_t w = full_weight<V>(s >> 24, d >> 24);
        dst[i] = (d & 0xFF000000u) | dither_mix(d, s, w, ring.next());
    }
}

// 32-bit pixels; the source's colour replaces the destination's, top byte kept.
void normal_full_copy(uint32_t* dst, uint32_t* src, short count) {
    for (int i = 0; i < count; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
}

} // namespace

// 32-bit pixels, source top byte is inverted coverage: empty pixels stay, opaque ones are copied,
// the rest blend by 65535 - 257 s.
void RIP_fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    DitherRing ring;
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        const uint32_t s = src[i];
        const uint32_t top = s >> 24;
        if (top == 255) continue;
        if (top == 0) {
            dst[i] = (d & 0xFF000000u) | (s & 0x00FFFFFFu);
            continue;
        }
        dst[i] = (d & 0xFF000000u) | dither_mix(d, s, 65535u - 257u * top, ring.next());
    }
}

void RIP_fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    normal_full_proc<Variant::mask_norm>(dst, src, count);
}

void RIP_fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    normal_full_proc<Variant::mask_inv>(dst, src, count);
}

// 32-bit pixels, source top byte is inverted coverage, weight scaled by the current opacity; an
// opaque source pixel blends by the opacity itself.
void RIP_fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    const uint32_t op = current_combine_opacity();
    DitherRing ring;
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        const uint32_t s = src[i];
        const uint32_t top = s >> 24;
        if (top == 255) continue;
        const uint32_t w = top == 0 ? op : (op * (65535u - 257u * top)) >> 16;
        dst[i] = (d & 0xFF000000u) | dither_mix(d, s, w, ring.next());
    }
}

void RIP_fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    integer_proc<Normal, Variant::mask_norm>(dst, src, count);
}

void RIP_fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    integer_proc<Normal, Variant::mask_inv>(dst, src, count);
}

const MethodProcs kNormalOpacityProcs = {{
    RIP_fc_opacity_mask_flat,
    float_proc<Normal>,
    RIP_fc_opacity_mask_norm,
    RIP_fc_opacity_mask_inv,
    integer_proc<Normal, Variant::invmask_flat>,
    integer_proc<Normal, Variant::invmask_norm>,
    integer_proc<Normal, Variant::invmask_inv>,
    integer_proc<Normal, Variant::nomask_flat>,
    integer_proc<Normal, Variant::nomask_norm>,
    integer_proc<Normal, Variant::nomask_inv>,
}};

const MethodProcs kNormalFullProcs = {{
    RIP_fc_max_mask_flat,
    float_proc<Normal>,
    RIP_fc_max_mask_norm,
    RIP_fc_max_mask_inv,
    normal_full_proc<Variant::invmask_flat>,
    normal_full_proc<Variant::invmask_norm>,
    normal_full_proc<Variant::invmask_inv>,
    [](uint32_t* dst, uint32_t* src, short count) {
        if (count > 0) normal_full_copy(dst, src, count);
    },
    normal_full_proc<Variant::nomask_norm>,
    normal_full_proc<Variant::nomask_inv>,
}};
