// Combining a row run of a database straight into the caller's pixels, each tile's share read where
// it lies instead of through a copy of the row.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/RIPCombine.h"
#include "GessaryRIPLib/run_walk.h"

namespace {

// Whether proc leaves the destination as it is under an empty source pixel (top byte 255) and draws no
// dither value for it: the normal method's procs that pass over empty pixels (by coverage, at full or
// any other opacity). Procs that blend an empty pixel by a weight of 0 still draw a value for it.
bool passes_over_empty(combine_proc proc) {
    return proc == RIP_fc_max_mask_flat || proc == RIP_fc_opacity_mask_flat;
}

} // namespace

void IPictureDatabase::pb_combine(short v, short h, short count, uint32_t* dst, combine_proc proc) {
    // A constant cell has no pixels to point at: its share comes from a run of its value, laid out
    // once for as long as the value stays the same. An empty cell (the clear part of a layer) under a
    // proc that passes over empty pixels changes nothing and is not combined at all.
    const bool skip_empty = passes_over_empty(proc);
    uint32_t constant_run[kRipTileSide];
    bool laid_out = false;
    uint32_t laid_value = 0;
    rip::walk_row<false, true>(*this, v, h, count, kRipTileSide,
                               [&](ITile* tile, uint32_t value, int at, int done, int n) {
                                   if (tile != nullptr) {
                                       proc(dst + done, tile->pixel_data + at, static_cast<short>(n));
                                       return;
                                   }
                                   if (skip_empty && (value >> 24) == 0xFF) return;
                                   if (!laid_out || laid_value != value) {
                                       rip::fill_words(constant_run, value, kRipTileSide);
                                       laid_out = true;
                                       laid_value = value;
                                   }
                                   proc(dst + done, constant_run, static_cast<short>(n));
                               });
}
