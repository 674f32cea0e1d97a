/*
 * Resamples a mask's plane into a new one, swaps it in for the old, then scales the mask's
 * rectangles by the same factors.
 */
#include "SelectionOps/mask_scaling.h"

#include "EditOps/mask_row_callbacks.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"

namespace {

// Rounds by adding a half and cutting off: 5 x 0.5 is 2.5, which gives 3.
int32_t scaled_size(int32_t size, float factor) {
    return int32_t(float(size) * factor + 0.5f);
}

} // namespace

bool scale_mask(mask_channel* mask, float x, float y) {
    // Written as !(x > 0) so that a NaN factor is refused too.
    if (mask == nullptr || slot_database(mask->plane) == nullptr || !(x > 0) || !(y > 0)) return false;
    const int32_t width = mask->bounds.right - mask->bounds.left;
    const int32_t height = mask->bounds.bottom - mask->bounds.top;
    const int32_t new_width = scaled_size(width, x), new_height = scaled_size(height, y);
    if (width < 1 || height < 1 || new_width < 1 || new_height < 1 || new_width > 32767 || new_height > 32767)
        return false;
    picture_database slot{};
    // The old plane is let go only after this succeeds, so a failure keeps the mask whole.
    if (!resample_mask_plane(mask, int16_t(new_height), int16_t(new_width), 0xffffffffu, slot)) return false;
    if (database_is_valid(mask->plane))
        dispose_database_ref(mask->plane);
    else
        release_database_ref(mask->plane);
    mask->plane = slot;
    scale_mask_rects(mask, x, y);
    return true;
}
