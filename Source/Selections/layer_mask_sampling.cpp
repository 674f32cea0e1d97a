/*
 * Hands a picture's own layer mask to the shared wrapped pixel reader.
 */
#include "Selections/layer_mask_sampling.h"

#include "Selections/channel_entry.h"

uint32_t get_layer_mask_pixel_wrapped(picture* pic, int16_t x, int16_t y) {
    if (!pic || !pic->layer_mask) return 0;
    return get_mask_pixel_wrapped(pic, pic->layer_mask, x, y);
}
