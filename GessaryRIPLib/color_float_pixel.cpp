// The float pixel form of the combine procs' mask_float variants, for callers outside the library.
#include "GessaryRIPLib/color_float_pixel.h"
#include "GessaryRIPLib/RIPCombine.h"

void unpack_float_pixel(uint32_t pixel, float& alpha, float& red, float& green, float& blue) {
    float_pixel::unpack(pixel, alpha, red, green, blue);
}

void scale_float_pixel(float factor, float& alpha, float& red, float& green, float& blue) {
    float_pixel::scale(factor, alpha, red, green, blue);
}

uint32_t pack_float_pixel(float alpha, float red, float green, float blue) {
    return float_pixel::pack(alpha, red, green, blue);
}
