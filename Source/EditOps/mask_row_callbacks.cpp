/*
 * Resizes a mask by pointing one cursor at the old plane and one at a new plane, then letting the
 * resampler call the read and write functions, which move one row per call and step their own
 * cursor.
 */
#include "EditOps/mask_row_callbacks.h"

#include "EditOps/image_resample.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/mask_channel.h"

namespace {

IPictureDatabase* cursor_database(const mask_row_cursor* c) {
    return c != nullptr && c->database != nullptr ? c->database->db : nullptr;
}

} // namespace

int16_t read_mask_rows(void* cursor, uint32_t* row) {
    auto* c = static_cast<mask_row_cursor*>(cursor);
    if (c == nullptr) return 0;
    if (IPictureDatabase* db = cursor_database(c); db != nullptr && row != nullptr && c->count > 0)
        db->pb_get_mask(short(c->first_row + c->rows_done), c->column, c->count, row, 3, false);
    // Counted even when nothing could be read, so the cursor stays in step with the rows asked
    // for.
    ++c->rows_done;
    return 0;
}

int16_t write_mask_rows(void* cursor, uint32_t* row) {
    auto* c = static_cast<mask_row_cursor*>(cursor);
    if (c == nullptr) return 0;
    if (IPictureDatabase* db = cursor_database(c); db != nullptr && row != nullptr && c->count > 0)
        db->pb_put_mask(short(c->first_row + c->rows_done), c->column, c->count, row, 3, false);
    ++c->rows_done;
    return 0;
}

bool resample_mask_plane(const mask_channel* mask, int16_t new_height, int16_t new_width, uint32_t fill,
                         picture_database& slot) {
    if (mask == nullptr || slot_database(mask->plane) == nullptr) return false;
    const int32_t width = mask->bounds.right - mask->bounds.left;
    const int32_t height = mask->bounds.bottom - mask->bounds.top;
    if (width < 1 || height < 1 || new_width < 1 || new_height < 1) return false;
    // Four values share an element, so the width rounds up: 10 values take (10 + 3) / 4 = 3
    // elements.
    if (!make_plane_slot(slot, mask->plane.owner, new_height, int16_t((new_width + 3) / 4), fill, tdt_pixels,
                         0.0, 0.0))
        return false;
    // The mask's bounds need not start at 0, so reading starts at their corner; the new plane is
    // written from 0, 0.
    mask_row_cursor from{mask->plane.block, 0, int16_t(width), mask->bounds.left, uint16_t(mask->bounds.top)};
    mask_row_cursor to{slot.block, 0, new_width, 0, 0};
    if (resample_image(1, height, width, new_height, new_width, read_mask_rows, &from, write_mask_rows, &to,
                       0, kResampleMaskByte, 0.0, 0.0) == kResampleDone)
        return true;
    // The plane may already hold some rows here, so it is given up whole.
    dispose_database_ref(slot);
    return false;
}
