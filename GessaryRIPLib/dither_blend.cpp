// The dithered blend every colour-moving combine proc uses, one ring value per call.
#include "GessaryRIPLib/dither_ring.h"

uint32_t dither_blend(uint32_t dst, uint32_t target, uint16_t w) {
    DitherRing ring;
    return dither_mix(dst, target, w, ring.next());
}
