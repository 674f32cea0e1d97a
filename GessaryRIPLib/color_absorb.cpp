// Mixing by absorbance: channels turned into absorbances, added, and turned back through the density
// table. The tables belong to the caller, which sets them before any absorbance proc runs.
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "GessaryRIPLib/color_absorb.h"

const int16_t* rip_absorbance_table = nullptr;
const uint8_t* rip_density_table = nullptr;

void IRIP::SetAbsorbtionDensityTables(short* absorbance, unsigned char* density) {
    rip_absorbance_table = absorbance;
    rip_density_table = density;
}

uint32_t absorb_blend(uint32_t dst, uint32_t src, uint16_t w) {
    const int16_t* A = rip_absorbance_table;
    const uint8_t* Dn = rip_density_table;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t cd = (dst >> shift) & 0xFF;
        int32_t cs = (src >> shift) & 0xFF;
        int32_t index = A[cd] + ((A[cs] * int32_t(w)) >> 16);
        out |= uint32_t(Dn[index]) << shift;
    }
    return out;
}
