/*
 * Passes a layer's opacity, composite method, transparency and selection bytes to the RIP
 * instance's float-combine setup, with the channel view read from the layer or given by the
 * caller; the layer must not be null.
 */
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
