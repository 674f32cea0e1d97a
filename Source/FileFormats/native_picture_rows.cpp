/*
 * Moves pixel and mask rows between image records and tiled picture databases. The count functions
 * pass rows to the record's byte count, the write functions fetch rows the same way and write
 * them, and the read functions store decoded rows back. A record's rectangle may reach past the
 * tiles: clip_run finds the part inside, the rest is filled with the database's constant value on
 * the way out and dropped on the way in. Callers supply a buffer for one row of r->columns
 * entries.
 */
#include "FileFormats/native_picture_rows.h"

#include <algorithm>
#include <cstring>

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace {

// The stretch of a row [col0, col0 + count) that lies inside the database's tiles (width in its units:
// pixels, or bytes for a mask); first and n are offsets into the row. False when none of it does.
bool clip_run(int32_t row, int32_t col0, int32_t count, int32_t rows, int32_t width, int32_t& first,
              int32_t& n) {
    // With col0 -10, count 100 and width 64, first is 10, last is 74 and n is 64. For a row
    // outside the tiles first and n are not set, so they may be used after true only.
    if (row < 0 || row >= rows) return false;
    first = std::max<int32_t>(0, -col0);
    const int32_t last = std::min<int32_t>(count, width - col0);
    n = last - first;
    return n > 0;
}

int32_t db_rows(IPictureDatabase* db) {
    return db->GetYTiles() * kRipTileSide;
}
int32_t db_pixel_width(IPictureDatabase* db) {
    return db->GetXTiles() * kRipTileSide;
}
// Mask columns are counted in bytes, with their own tile width; clip_run needs the width in the
// same unit as col0.
int32_t db_mask_width(IPictureDatabase* db) {
    return db->GetXTiles() * kRipMaskTileBytesAcross;
}

// Fills all count entries whatever the overlap. Row and column are cast to short for the database
// call, so they must fit 16 bits.
void get_plane_row(IPictureDatabase* db, int32_t row, int32_t col0, int32_t count, uint32_t* out) {
    int32_t first = 0, n = 0;
    if (!clip_run(row, col0, count, db_rows(db), db_pixel_width(db), first, n)) {
        std::fill(out, out + count, db->GetConstValue());
        return;
    }
    std::fill(out, out + first, db->GetConstValue());
    db->pb_get(static_cast<short>(row), static_cast<short>(col0 + first), static_cast<short>(n), out + first);
    std::fill(out + first + n, out + count, db->GetConstValue());
}

void get_mask_row(IPictureDatabase* db, int32_t row, int32_t col0, int32_t count, bool invert, uint8_t* out) {
    // The constant is inverted along with the samples: a constant of 0 reads as 0xFF when invert
    // is set, so the surroundings match the inverted inside.
    const auto outside = static_cast<uint8_t>((db->GetConstValue() & 0xFF) ^ (invert ? 0xFF : 0));
    int32_t first = 0, n = 0;
    if (!clip_run(row, col0, count, db_rows(db), db_mask_width(db), first, n)) {
        std::memset(out, outside, static_cast<size_t>(count));
        return;
    }
    std::memset(out, outside, static_cast<size_t>(first));
    db->pb_get_mask_packed(static_cast<short>(row), static_cast<short>(col0 + first), static_cast<short>(n),
                           out + first, invert);
    std::memset(out + first + n, outside, static_cast<size_t>(count - first - n));
}

void layer_mask_row(IPictureDatabase* db, int32_t row, int32_t count, uint32_t* buffer) {
    // The bytes go into the second half of the buffer and spread from the front, so they are not
    // overwritten before they are read.
    auto* bytes = reinterpret_cast<uint8_t*>(buffer) + 3 * count;
    get_mask_row(db, row, 0, count, false, bytes);
    // With count 4 the bytes lie at offsets 12 to 15. Pixel i fills offsets 4i to 4i+3, which
    // reaches byte 12+i only at the last pixel, after that byte was read. Running the loop
    // backwards would destroy unread bytes.
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = 0xFF000000u | uint32_t(bytes[i]) * 0x010101u;
}

} // namespace

// Visits the same rows in the same order as write_plane_rows, so equal arguments show both the
// same pixels. counts is not cleared here.
void count_plane_rows(image_record* r, int16_t kind, IPictureDatabase* db, int32_t row0, int32_t col0,
                      uint32_t* buffer, uint64_t counts[256]) {
    begin_record_count(r, kind);
    for (int32_t y = 0; y < r->rows; ++y) {
        get_plane_row(db, row0 + y, col0, r->columns, buffer);
        count_row_bytes(r, buffer, counts);
    }
}

void write_plane_rows(image_record* r, int16_t section, int16_t kind, IPictureDatabase* db, int32_t row0,
                      int32_t col0, uint32_t* buffer) {
    // Kind comes before section in this call, the reverse of this function's own parameters; both
    // are int16_t, so the compiler would not notice a swap.
    begin_record_section(r, kind, section);
    for (int32_t y = 0; y < r->rows; ++y) {
        get_plane_row(db, row0 + y, col0, r->columns, buffer);
        write_record_row(r, buffer);
    }
}

void write_mask_rows(image_record* r, int16_t section, IPictureDatabase* mask, int32_t row0, int32_t col0,
                     bool invert, uint8_t* bytes) {
    // Kind 8 is kNativeKindMask; col0 and r->columns count mask bytes here.
    begin_record_section(r, 8, section);
    for (int32_t y = 0; y < r->rows; ++y) {
        get_mask_row(mask, row0 + y, col0, r->columns, invert, bytes);
        write_record_row(r, bytes);
    }
}

// A layer mask is stored as an image of kind 7, grey spread over the three colour bytes under a
// top byte of 0xFF, and is taken from the mask's row 0, column 0.
void count_layer_mask_rows(image_record* r, IPictureDatabase* mask, uint32_t* buffer, uint64_t counts[256]) {
    begin_record_count(r, 7);
    for (int32_t y = 0; y < r->rows; ++y) {
        layer_mask_row(mask, y, r->columns, buffer);
        count_row_bytes(r, buffer, counts);
    }
}

void write_layer_mask_rows(image_record* r, IPictureDatabase* mask, uint32_t* buffer) {
    begin_record_section(r, 7, 0);
    for (int32_t y = 0; y < r->rows; ++y) {
        layer_mask_row(mask, y, r->columns, buffer);
        write_record_row(r, buffer);
    }
}

int32_t read_plane_rows(image_record* r, IPictureDatabase* db, int32_t row0, int32_t col0, uint32_t* buffer,
                        const canvas_top_bytes* top) {
    const int32_t rows = db_rows(db), width = db_pixel_width(db);
    for (int32_t y = 0; y < r->rows; ++y) {
        // Each row is taken from the record even when it lies outside the tiles, as the next read
        // continues behind it. On an error the status is returned at once and the rows stored
        // before stay in the database.
        int32_t status = read_record_row(r, buffer);
        if (status != 0) return status;
        if (top) {
            // The search for a nonzero top byte must come before drop clears those bytes. seen is
            // only ever set here, so it keeps its answer from earlier calls.
            if (!*top->seen)
                for (int32_t i = 0; i < r->columns; ++i)
                    if (buffer[i] >> 24) {
                        *top->seen = 1;
                        break;
                    }
            if (top->drop)
                for (int32_t i = 0; i < r->columns; ++i)
                    buffer[i] &= 0x00FFFFFFu;
        }
        int32_t first = 0, n = 0;
        if (clip_run(row0 + y, col0, r->columns, rows, width, first, n))
            db->pb_put(static_cast<short>(row0 + y), static_cast<short>(col0 + first), static_cast<short>(n),
                       buffer + first);
    }
    return 0;
}

int32_t read_mask_rows(image_record* r, IPictureDatabase* mask, int32_t row0, int32_t col0, uint8_t* bytes) {
    const int32_t rows = db_rows(mask), width = db_mask_width(mask);
    for (int32_t y = 0; y < r->rows; ++y) {
        int32_t status = read_record_row(r, bytes);
        if (status != 0) return status;
        int32_t first = 0, n = 0;
        if (clip_run(row0 + y, col0, r->columns, rows, width, first, n))
            mask->pb_put_mask_packed(static_cast<short>(row0 + y), static_cast<short>(col0 + first),
                                     static_cast<short>(n), bytes + first);
    }
    return 0;
}

int32_t read_layer_mask_rows(image_record* r, IPictureDatabase* mask, uint32_t* buffer) {
    const int32_t rows = db_rows(mask), width = db_mask_width(mask);
    auto* bytes = reinterpret_cast<uint8_t*>(buffer);
    for (int32_t y = 0; y < r->rows; ++y) {
        int32_t status = read_record_row(r, buffer);
        if (status != 0) return status;
        // Undoes layer_mask_row by keeping one colour byte: 0xFF404040 gives 0x40. Narrowing in
        // place works front to back because byte i is never ahead of pixel i, which was just read.
        for (int32_t i = 0; i < r->columns; ++i)
            bytes[i] = static_cast<uint8_t>(buffer[i] >> 8);
        int32_t first = 0, n = 0;
        if (clip_run(y, 0, r->columns, rows, width, first, n))
            mask->pb_put_mask_packed(static_cast<short>(y), static_cast<short>(first), static_cast<short>(n),
                                     bytes + first);
    }
    return 0;
}
