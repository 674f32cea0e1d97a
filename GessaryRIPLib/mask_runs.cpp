// Mask runs: an 8-bit plane kept in a database a quarter as wide, addressed by byte column (960 bytes
// per tile row). The caller's buffer holds either one chosen byte of each 32-bit element, or bytes.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <cstring>

#include "GessaryRIPLib/run_walk.h"

using rip::walk_column;
using rip::walk_row;

namespace {

// Moves 8-bit mask values between tiles and the caller's buffer, as rows, columns, packed bytes or
// single bytes, and inverts a mask in place. The run methods hand a small handler to walk_row or
// walk_column, which calls it once per share of the run: at is the byte offset in the tile, done
// the number of elements already handled, n the length of the share. Reading handlers also accept
// a null tile and then take the low byte of the value passed instead. Writing handlers use the
// tile unchecked, so they rely on the walk giving them a real one.
uint8_t* mask_bytes(ITile* tile) {
    return reinterpret_cast<uint8_t*>(tile->pixel_data);
}

// Byte k of an element is bits 8k to 8k + 7.
int shift_of(short byte_index) {
    // Taking the index modulo 4 keeps the shift within 0 to 24, so the 32-bit shifts built on it
    // stay defined.
    return (byte_index & 3) * 8;
}

} // namespace

// Replaces one byte of each buffer element and keeps the other three, so the buffer must hold
// meaningful values beforehand. With byte_index 3 and invert set, a mask byte of 0x40 becomes
// 0xBF, and an element 0x00112233 becomes 0xBF112233.
void IPictureDatabase::pb_get_mask(short v, short h, short count, uint32_t* buffer, short byte_index,
                                   bool invert) {
    const int shift = shift_of(byte_index);
    const uint32_t keep = ~(0xFFu << shift);
    const uint32_t flip = invert ? 0xFFu : 0u;
    walk_row<false, true>(*this, v, h, count, kRipMaskTileBytesAcross,
                          [&](ITile* tile, uint32_t value, int at, int done, int n) {
                              uint32_t* out = buffer + done;
                              if (tile == nullptr) {
                                  // Inversion has to reach constant shares as well, or a run
                                  // crossing from a constant cell into a tile would change sense
                                  // halfway.
                                  const uint32_t bits = ((value & 0xFFu) ^ flip) << shift;
                                  for (int i = 0; i < n; ++i)
                                      out[i] = (out[i] & keep) | bits;
                                  return;
                              }
                              const uint8_t* src = mask_bytes(tile) + at;
                              for (int i = 0; i < n; ++i)
                                  out[i] = (out[i] & keep) | ((src[i] ^ flip) << shift);
                          });
}

// The reverse of pb_get_mask with the same byte_index and invert: the chosen byte is shifted down,
// flipped if asked and stored, while the other three bytes of the element are ignored.
void IPictureDatabase::pb_put_mask(short v, short h, short count, const uint32_t* buffer, short byte_index,
                                   bool invert) {
    const int shift = shift_of(byte_index);
    const uint32_t flip = invert ? 0xFFu : 0u;
    walk_row<true, false>(*this, v, h, count, kRipMaskTileBytesAcross,
                          [&](ITile* tile, uint32_t, int at, int done, int n) {
                              uint8_t* dst = mask_bytes(tile) + at;
                              const uint32_t* in = buffer + done;
                              for (int i = 0; i < n; ++i)
                                  dst[i] = static_cast<uint8_t>(((in[i] >> shift) & 0xFFu) ^ flip);
                          });
}

// Like pb_get_mask without inversion, but down a column: neighbouring elements lie one tile row,
// kRipMaskTileBytesAcross bytes, apart in the tile and side by side in the buffer.
void IPictureDatabase::pb_get_mask_column(short v, short h, short count, uint32_t* buffer, short byte_index) {
    const int shift = shift_of(byte_index);
    const uint32_t keep = ~(0xFFu << shift);
    walk_column<false, true>(*this, v, h, count, kRipMaskTileBytesAcross,
                             [&](ITile* tile, uint32_t value, int at, int done, int n) {
                                 uint32_t* out = buffer + done;
                                 if (tile == nullptr) {
                                     const uint32_t bits = (value & 0xFFu) << shift;
                                     for (int i = 0; i < n; ++i)
                                         out[i] = (out[i] & keep) | bits;
                                     return;
                                 }
                                 const uint8_t* src = mask_bytes(tile) + at;
                                 for (int i = 0; i < n; ++i)
                                     out[i] = (out[i] & keep) |
                                              (uint32_t(src[i * kRipMaskTileBytesAcross]) << shift);
                             });
}

void IPictureDatabase::pb_put_mask_column(short v, short h, short count, const uint32_t* buffer,
                                          short byte_index) {
    const int shift = shift_of(byte_index);
    walk_column<true, false>(
        *this, v, h, count, kRipMaskTileBytesAcross, [&](ITile* tile, uint32_t, int at, int done, int n) {
            // This points at the first byte of the share; stepping by a whole tile row keeps the
            // writes in one byte column and leaves the bytes beside it alone.
            uint8_t* dst = mask_bytes(tile) + at;
            for (int i = 0; i < n; ++i)
                dst[i * kRipMaskTileBytesAcross] = static_cast<uint8_t>(buffer[done + i] >> shift);
        });
}

// Here the buffer has one byte per mask value, so nothing is merged and its old content does not
// matter.
void IPictureDatabase::pb_get_mask_packed(short v, short h, short count, uint8_t* buffer, bool invert) {
    const uint8_t flip = invert ? 0xFF : 0;
    walk_row<false, true>(*this, v, h, count, kRipMaskTileBytesAcross,
                          [&](ITile* tile, uint32_t value, int at, int done, int n) {
                              if (tile == nullptr) {
                                  memset(buffer + done, static_cast<uint8_t>(value) ^ flip,
                                         static_cast<size_t>(n));
                                  return;
                              }
                              const uint8_t* src = mask_bytes(tile) + at;
                              // Without inversion the bytes match the tile's layout and can be
                              // copied in one block; only the flipped case needs the loop.
                              if (flip == 0) {
                                  memcpy(buffer + done, src, static_cast<size_t>(n));
                                  return;
                              }
                              for (int i = 0; i < n; ++i)
                                  buffer[done + i] = src[i] ^ flip;
                          });
}

// Stores the bytes as they are; unlike pb_put_mask there is no inversion, so the caller must flip
// them first if needed.
void IPictureDatabase::pb_put_mask_packed(short v, short h, short count, const uint8_t* buffer) {
    walk_row<true, false>(*this, v, h, count, kRipMaskTileBytesAcross,
                          [&](ITile* tile, uint32_t, int at, int done, int n) {
                              memcpy(mask_bytes(tile) + at, buffer + done, static_cast<size_t>(n));
                          });
}

// Returns the mask byte in bits 24 to 31 with the rest zero, so 0x80 comes back as 0x80000000. A
// tile that cannot be loaded reads as 0.
uint32_t IPictureDatabase::GetMaskPixel(short v, short h) {
    // A mask byte off the cells is the constant's, as a run there reads it.
    if (v < 0 || h < 0 || v >= tiles_down * kRipTileSide || h >= tiles_across * kRipMaskTileBytesAcross)
        return (base_value & 0xFFu) << 24;
    const int r = v / kRipTileSide;
    const int c = h / kRipMaskTileBytesAcross;
    const ITileControl& cell = cells[c + r * tiles_across];
    if (cell.cell_flags & cf_constant) return ((cell.cell_value >> ((h % 4) * 8)) & 0xFFu) << 24;
    ITile* tile = load_tile(static_cast<short>(c), static_cast<short>(r), false, false);
    if (tile == nullptr) return 0;
    return uint32_t(
               mask_bytes(tile)[(v % kRipTileSide) * kRipMaskTileBytesAcross + h % kRipMaskTileBytesAcross])
           << 24;
}

// Flips the top left area of rows by byte_columns one pixel row at a time; a second call with the
// same arguments undoes the first if every tile loads both times.
void IPictureDatabase::invert_mask_database(int rows, int byte_columns) {
    if (!ready || byte_columns <= 0) return;
    // Subtracting 1 makes this the last column that really holds bytes: 960 gives 0, where 960 /
    // 960 would bring in a second tile with nothing to flip.
    const int c1 = (byte_columns - 1) / kRipMaskTileBytesAcross;
    for (int v = 0; v < rows; ++v) {
        const int r = v / kRipTileSide;
        const int y = v % kRipTileSide;
        for (int c = 0; c <= c1; ++c) {
            ITile* tile = load_tile(static_cast<short>(c), static_cast<short>(r), true, false);
            if (tile == nullptr) continue;
            rip::read_ahead(*this, tile, c + 1, r);
            // The last tile may be covered in part: for 1000 byte columns c1 is 1 and n is 1000 -
            // 960 = 40.
            const int n = c == c1 ? byte_columns - c * kRipMaskTileBytesAcross : kRipMaskTileBytesAcross;
            uint8_t* row = mask_bytes(tile) + y * kRipMaskTileBytesAcross;
            for (int i = 0; i < n; ++i)
                row[i] = static_cast<uint8_t>(~row[i]);
        }
    }
}
