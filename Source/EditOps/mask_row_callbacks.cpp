#include "EditOps/mask_row_callbacks.h"

#include "GessaryRIPLib/GessaryRIPLib.h"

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
