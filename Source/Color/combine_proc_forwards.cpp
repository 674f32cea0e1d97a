/*
 * Gives six mask-combining procs of the RIP library a signature with a read-only source row. Each
 * one passes its arguments straight on.
 */
#include "Color/combine_proc_forwards.h"

#include "GessaryRIPLib/RIPCombine.h"

// The library's procs take a writable source row although they only read it.
void forward_fc_max_mask_flat(uint32_t* dst, const uint32_t* src, int16_t count) {
    // The cast changes only the pointer's type; no row is copied, so the library reads the
    // caller's own pixels. It is valid only as long as the proc does not write to them.
    RIP_fc_max_mask_flat(dst, const_cast<uint32_t*>(src), count);
}
void forward_fc_max_mask_norm(uint32_t* dst, const uint32_t* src, int16_t count) {
    RIP_fc_max_mask_norm(dst, const_cast<uint32_t*>(src), count);
}
void forward_fc_max_mask_inv(uint32_t* dst, const uint32_t* src, int16_t count) {
    RIP_fc_max_mask_inv(dst, const_cast<uint32_t*>(src), count);
}
void forward_fc_opacity_mask_flat(uint32_t* dst, const uint32_t* src, int16_t count) {
    RIP_fc_opacity_mask_flat(dst, const_cast<uint32_t*>(src), count);
}
void forward_fc_opacity_mask_norm(uint32_t* dst, const uint32_t* src, int16_t count) {
    RIP_fc_opacity_mask_norm(dst, const_cast<uint32_t*>(src), count);
}
void forward_fc_opacity_mask_inv(uint32_t* dst, const uint32_t* src, int16_t count) {
    RIP_fc_opacity_mask_inv(dst, const_cast<uint32_t*>(src), count);
}
