// The normal composite method (numbers 0 and 8): the destination's colour moves towards the source's.
// Two sets of procs: one at full opacity, which leaves the opacity multiply out and copies exactly
// where the source is opaque, and one for every other opacity. The integer procs share the row loops
// of combine_normal_rows.h; each is given by its weight rule (combine_normal_weights.h).
#include "GessaryRIPLib/combine_normal_rows.h"
#include "GessaryRIPLib/combine_normal_weights.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

struct Normal {
    // Premultiplied floats 0..1: source over destination.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op,
                              [](const FloatPair& p, int c) { return p.S[c] + (1.0f - p.as) * p.D[c]; });
    }
};

using namespace normal_weights;

template <class W> void full_proc(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<W>(dst, src, count, 0xFFFF);
}

template <class W> void opacity_proc(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<W>(dst, src, count, current_combine_opacity());
}

// 32-bit pixels; the source's colour replaces the destination's, top byte kept.
void normal_full_copy(uint32_t* dst, uint32_t* src, short count) {
    for (int i = 0; i < count; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
}

} // namespace

// Empty source pixels stay, opaque ones are copied, the rest blend by 65535 - 257 s.
void RIP_fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    full_proc<Full<InvScaledS, true, true>>(dst, src, count);
}

// Weighted by (255 - s) x t: a full selection under an opaque source gives 65025, not 65535.
void RIP_fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    full_proc<Full<InvSTimesT>>(dst, src, count);
}

void RIP_fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    full_proc<Full<InvSTimesInvT>>(dst, src, count);
}

// The same weights scaled by the opacity read now.
void RIP_fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    opacity_proc<OpacityFlat>(dst, src, count);
}

void RIP_fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    opacity_proc<Scaled<InvSTimesT>>(dst, src, count);
}

void RIP_fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    opacity_proc<Scaled<InvSTimesInvT>>(dst, src, count);
}

const MethodProcs kNormalOpacityProcs = {{
    RIP_fc_opacity_mask_flat,
    float_proc<Normal>,
    RIP_fc_opacity_mask_norm,
    RIP_fc_opacity_mask_inv,
    opacity_proc<Scaled<ScaledS>>,
    opacity_proc<Scaled<STimesT>>,
    opacity_proc<Scaled<STimesInvT>>,
    opacity_proc<OpacityOnly>,
    opacity_proc<Scaled<ScaledT>>,
    opacity_proc<Scaled<InvScaledT>>,
}};

const MethodProcs kNormalFullProcs = {{
    RIP_fc_max_mask_flat,
    float_proc<Normal>,
    RIP_fc_max_mask_norm,
    RIP_fc_max_mask_inv,
    full_proc<Full<ScaledS>>,
    full_proc<Full<STimesT>>,
    full_proc<Full<STimesInvT>>,
    [](uint32_t* dst, uint32_t* src, short count) {
        if (count > 0) normal_full_copy(dst, src, count);
    },
    full_proc<Full<ScaledT>>,
    full_proc<Full<InvScaledT>>,
}};
