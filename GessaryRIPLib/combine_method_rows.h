#pragma once
// The ten procs of a method that moves the destination towards a target of its own (the per-channel
// and colour-model methods): the nine integer variants run the row loops of combine_normal_rows.h with
// the variant's weight rule and the method's target rule, so that each has its vector forms; mask_float
// runs the method's float rule pixel by pixel. Internal to the library.
#include "GessaryRIPLib/combine_normal_weights.h"
#include "GessaryRIPLib/combine_variants.h"

namespace method_rows {

using namespace normal_weights;

// The weight rule that gives variant_weight<V>: the variant's product scaled by the opacity, at every
// opacity (these methods have no full-opacity set); nomask_flat weighs by the opacity itself.
template <Variant V> struct WeightRule;
template <> struct WeightRule<Variant::mask_flat> { using type = Scaled<InvScaledS>; };
template <> struct WeightRule<Variant::mask_norm> { using type = Scaled<InvSTimesT>; };
template <> struct WeightRule<Variant::mask_inv> { using type = Scaled<InvSTimesInvT>; };
template <> struct WeightRule<Variant::invmask_flat> { using type = Scaled<ScaledS>; };
template <> struct WeightRule<Variant::invmask_norm> { using type = Scaled<STimesT>; };
template <> struct WeightRule<Variant::invmask_inv> { using type = Scaled<STimesInvT>; };
template <> struct WeightRule<Variant::nomask_flat> { using type = OpacityOnly; };
template <> struct WeightRule<Variant::nomask_norm> { using type = Scaled<ScaledT>; };
template <> struct WeightRule<Variant::nomask_inv> { using type = Scaled<InvScaledT>; };

// 32-bit pixels, top byte kept; colour bytes moved towards T's target by the variant's weight, with the
// opacity read now.
template <class T, Variant V> void proc(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<typename WeightRule<V>::type, T>(dst, src, count, current_combine_opacity());
}

// A method M supplies its target rule per variant (template <Variant V> using Target) and its float
// rule (float_pixel, as for float_proc).
template <class M> constexpr MethodProcs make_procs() {
    return {{
        proc<typename M::template Target<Variant::mask_flat>, Variant::mask_flat>,
        float_proc<M>,
        proc<typename M::template Target<Variant::mask_norm>, Variant::mask_norm>,
        proc<typename M::template Target<Variant::mask_inv>, Variant::mask_inv>,
        proc<typename M::template Target<Variant::invmask_flat>, Variant::invmask_flat>,
        proc<typename M::template Target<Variant::invmask_norm>, Variant::invmask_norm>,
        proc<typename M::template Target<Variant::invmask_inv>, Variant::invmask_inv>,
        proc<typename M::template Target<Variant::nomask_flat>, Variant::nomask_flat>,
        proc<typename M::template Target<Variant::nomask_norm>, Variant::nomask_norm>,
        proc<typename M::template Target<Variant::nomask_inv>, Variant::nomask_inv>,
    }};
}

} // namespace method_rows
