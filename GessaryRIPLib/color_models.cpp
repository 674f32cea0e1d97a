// Packed HSV and HLS forms of a pixel, for callers outside the library.
#include "GessaryRIPLib/color_models.h"
#include "GessaryRIPLib/RIPCombine.h"

uint32_t rgb_to_hsv(uint32_t pixel) {
    return color_models::rgb_to_hsv(pixel);
}
uint32_t hsv_to_rgb(uint32_t packed) {
    return color_models::hsv_to_rgb(packed);
}
uint32_t rgb_to_hls(uint32_t pixel) {
    return color_models::rgb_to_hls(pixel);
}
uint32_t hls_to_rgb(uint32_t packed) {
    return color_models::hls_to_rgb(packed);
}
