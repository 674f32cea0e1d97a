#include "Color/layer_combine.h"

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

void setup_layer_float_combine(const picture* layer, bool flag) {
    setup_layer_float_combine_with_view(layer, flag, layer->channel_view != 0);
}

void setup_layer_float_combine_with_view(const picture* layer, bool flag, bool channel_view) {
    RIP_instance().float_combine_setup(layer->opacity, channel_view, layer->composite_method,
                                       layer->transparency_on != 0, layer->transparency_inverted != 0,
                                       layer->drawing_limited != 0, layer->drawing_outside_selection != 0,
                                       flag);
}

uint32_t blend_rgb(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t x = static_cast<int32_t>((a >> shift) & 0xFF);
        int32_t y = static_cast<int32_t>((b >> shift) & 0xFF);
        int32_t c = x + ((static_cast<int32_t>(w >> 1) * (y - x) + 0x3FFF) >> 15);
        out |= static_cast<uint32_t>(c & 0xFF) << shift;
    }
    return out;
}

uint32_t blend_argb(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t top_a = a >> 24, top_b = b >> 24;
    const int32_t top =
        static_cast<int32_t>(top_a) +
        ((static_cast<int32_t>(w >> 1) * (static_cast<int32_t>(top_b) - static_cast<int32_t>(top_a)) +
          0x3FFF) >>
         15);
    return static_cast<uint32_t>(top & 0xFF) << 24 | blend_rgb(a, b, w);
}
