// Choosing the combine proc for a layer or a shape rendition, the two process-wide variables that
// hold the choice, and the procs that need no method: nothing at all, and the channel view.
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "GessaryRIPLib/combine_variants.h"

uint16_t IRIP::float_combine_opacity = 0;
combine_proc IRIP::float_combine_proc = nullptr;

uint32_t current_combine_opacity() {
    return IRIP::float_combine_opacity;
}

namespace {

constexpr uint32_t kFullOpacity = 0xFFFF;

// Opacity 0: the layer contributes nothing.
void fc_none(uint32_t*, uint32_t*, short) {}

// 32-bit pixels; the destination's colour moves towards the grey of the source's top byte by the
// opacity, its own top byte kept.
void fc_channel_view(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    const uint32_t op = current_combine_opacity();
    DitherRing ring;
    for (int i = 0; i < count; ++i) {
        const uint32_t grey = (src[i] >> 24) * 0x010101u;
        dst[i] = (dst[i] & 0xFF000000u) | dither_mix(dst[i], grey, op, ring.next());
    }
}

// 32-bit pixels; the destination's colour becomes the grey of the source's top byte, top byte kept.
void fc_channel_view_max(uint32_t* dst, uint32_t* src, short count) {
    for (int i = 0; i < count; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | (src[i] >> 24) * 0x010101u;
}

const MethodProcs* normal_procs(uint32_t opacity) {
    return opacity == kFullOpacity ? &kNormalFullProcs : &kNormalOpacityProcs;
}

// The set of ten procs for a method number. The numbers without procs of their own (7, 10, 16, 20, negative
// numbers, numbers above 25) combine as normal: keeping whatever proc the previous layer left would make a
// layer's look depend on the one before it, and before the first setup there is no proc at all.
const MethodProcs* method_procs(short method, uint32_t opacity) {
    if (method == 0 || method == 8) return normal_procs(opacity);
    if (const MethodProcs* set = per_channel_method_procs(method)) return set;
    if (const MethodProcs* set = color_model_method_procs(method)) return set;
    if (const MethodProcs* set = absorb_method_procs(method)) return set;
    return normal_procs(opacity);
}

Variant choose_variant(bool use_mask, bool invert_mask, bool dest_mask, bool invert_dest_mask,
                       bool dest_alpha) {
    if (!use_mask) {
        if (!dest_mask) return Variant::nomask_flat;
        return invert_dest_mask ? Variant::nomask_inv : Variant::nomask_norm;
    }
    if (invert_mask) {
        if (!dest_mask) return Variant::invmask_flat;
        return invert_dest_mask ? Variant::invmask_inv : Variant::invmask_norm;
    }
    if (!dest_mask) return dest_alpha ? Variant::mask_float : Variant::mask_flat;
    return invert_dest_mask ? Variant::mask_inv : Variant::mask_norm;
}

} // namespace

void IRIP::float_combine_setup(unsigned short opacity, bool channel_view, short method, bool use_mask,
                               bool invert_mask, bool dest_mask, bool invert_dest_mask, bool dest_alpha) {
    float_combine_opacity = opacity;
    if (opacity == 0) {
        float_combine_proc = fc_none;
        return;
    }
    if (channel_view && !dest_alpha) {
        float_combine_proc = opacity == kFullOpacity ? fc_channel_view_max : fc_channel_view;
        return;
    }
    const MethodProcs* set = method_procs(method, opacity);
    Variant v = choose_variant(use_mask, invert_mask, dest_mask, invert_dest_mask, dest_alpha);
    float_combine_proc = set->procs[static_cast<int>(v)];
}

void IRIP::float_combine_setup_shapes(unsigned short opacity, short method) {
    float_combine_opacity = opacity;
    if (opacity == 0) {
        float_combine_proc = fc_none;
        return;
    }
    // A shape rendition is combined by its own coverage only. Method 25 gets its mask_flat proc as
    // it does for a layer.
    float_combine_proc = method_procs(method, opacity)->procs[static_cast<int>(Variant::mask_flat)];
}

combine_proc IRIP::GetFloatCombineProc() {
    return float_combine_proc;
}
void IRIP::SetFloatCombineProc(combine_proc proc) {
    float_combine_proc = proc;
}
unsigned short IRIP::GetFloatCombineOpacity() {
    return float_combine_opacity;
}
void IRIP::SetFloatCombineOpacity(unsigned short opacity) {
    float_combine_opacity = opacity;
}

IRandomData& IRIP::GetRandomData() {
    return *random_data_instance();
}
