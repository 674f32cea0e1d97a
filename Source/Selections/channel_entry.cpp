/*
 * Reads a mask at a picture position: the position is wrapped, made relative to the mask's bounds,
 * and checked against the plane's tiles.
 */
#include "Selections/channel_entry.h"

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/plane_access.h"
#include "Selections/mask_channel.h"

uint32_t get_mask_pixel_wrapped(picture* pic, mask_channel* mask, int16_t x, int16_t y) {
    if (pic == nullptr || mask == nullptr) return 0;
    IPictureDatabase* db = slot_database(mask->plane);
    if (db == nullptr) return 0;
    int32_t wx = x, wy = y;
    wrap_position(pic, wx, wy);
    Rect mb;
    get_mask_bounds(mask, &mb);
    // With mask bounds starting at column 10, picture column 12 is mask column 2.
    const int32_t h = wx - mb.left, v = wy - mb.top;
    if (h < 0 || v < 0 || h >= db->GetXTiles() * kRipMaskTileBytesAcross ||
        v >= db->GetYTiles() * kRipTileSide)
        return 0;
    return db->GetMaskPixel(static_cast<short>(v), static_cast<short>(h));
}
