#include "SelectionOps/mask_scaling.h"

#include "EditOps/image_resample.h"
#include "EditOps/mask_row_callbacks.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"

namespace {

int32_t scaled_size(int32_t size, float factor) {
    return int32_t(float(size) * factor + 0.5f);
}

} // namespace

bool scale_mask(mask_channel* mask, float x, float y) {
    if (mask == nullptr || slot_database(mask->plane) == nullptr || !(x > 0) || !(y > 0)) return false;
    const int32_t width = mask->bounds.right - mask->bounds.left;
    const int32_t height = mask->bounds.bottom - mask->bounds.top;
    const int32_t new_width = scaled_size(width, x), new_height = scaled_size(height, y);
    if (width < 1 || height < 1 || new_width < 1 || new_height < 1 || new_width > 32767 || new_height > 32767)
        return false;
    // Mask planes pack four values into each 32-bit element.
    picture_database slot{};
    if (!make_plane_slot(slot, mask->plane.owner, int16_t(new_height), int16_t((new_width + 3) / 4), 0xffffffffu,
                         tdt_pixels, 0.0, 0.0))
        return false;
    mask_row_cursor from{mask->plane.block, 0, int16_t(width), mask->bounds.left, uint16_t(mask->bounds.top)};
    mask_row_cursor to{slot.block, 0, int16_t(new_width), 0, 0};
    const int32_t result = resample_image(1, height, width, new_height, new_width, read_mask_rows, &from,
                                          write_mask_rows, &to, 0, kResampleMaskByte, 0.0, 0.0);
    if (result != kResampleDone) {
        dispose_database_ref(slot);
        return false;
    }
    if (database_is_valid(mask->plane))
        dispose_database_ref(mask->plane);
    else
        release_database_ref(mask->plane);
    mask->plane = slot;
    scale_mask_rects(mask, x, y);
    return true;
}
