// Row runs handed to the caller where they lie in the tiles, share by share, instead of through a copy
// of the row.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/run_walk.h"

void IPictureDatabase::pb_read_in_place(short v, short h, short count, read_step step, void* context) {
    // A constant cell has no pixels to point at: its share comes from a run of its value, laid out once
    // for as long as the value stays the same.
    uint32_t constant_run[kRipTileSide];
    bool laid_out = false;
    uint32_t laid_value = 0;
    rip::walk_row<false, true>(*this, v, h, count, kRipTileSide,
                               [&](ITile* tile, uint32_t value, int at, int done, int n) {
                                   if (tile != nullptr) {
                                       step(context, tile->pixel_data + at, done, n);
                                       return;
                                   }
                                   if (!laid_out || laid_value != value) {
                                       rip::fill_words(constant_run, value, kRipTileSide);
                                       laid_out = true;
                                       laid_value = value;
                                   }
                                   step(context, constant_run, done, n);
                               });
}

void IPictureDatabase::pb_change_in_place(short v, short h, short count, change_step step, void* context) {
    rip::walk_row<true, false>(*this, v, h, count, kRipTileSide,
                               [&](ITile* tile, uint32_t, int at, int done, int n) {
                                   step(context, tile->pixel_data + at, done, n);
                               });
}
