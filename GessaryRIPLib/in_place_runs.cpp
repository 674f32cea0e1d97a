// Row runs changed by the caller where they lie in the tiles, share by share, instead of through a copy
// of the row.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/run_walk.h"

void IPictureDatabase::pb_change_in_place(short v, short h, short count, change_step step, void* context) {
    rip::walk_row<true, false>(*this, v, h, count, kRipTileSide,
                               [&](ITile* tile, uint32_t, int at, int done, int n) {
                                   step(context, tile->pixel_data + at, done, n);
                               });
}
