/*
 * Reads, fills and converts mask values, either through the tiles of the mask's plane or on plain
 * byte rows. The sampler and the rectangle fill reach the plane through slot_database and answer 0
 * when there is none; clear_channel_rect checks the channel's kind before the fill. The row
 * routines keep no state and work on buffers the caller owns and sizes.
 */
#include "Selections/mask_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

uint32_t sample_mask_bilinear(const canvas* c, mask_channel* mask, int32_t x, int32_t y) {
    if (c == nullptr || mask == nullptr || c->width < 1 || c->height < 1) return 0;
    IPictureDatabase* db = slot_database(mask->plane);
    if (db == nullptr) return 0;
    // Taking off half a pixel puts pixel centres on whole numbers: x = 0x18000, the centre of
    // column 1, becomes 0x10000, so col is 1, fx is 0 and nothing is blended across.
    const int32_t X = std::clamp<int32_t>(x - 0x8000, 0, (int32_t(c->width) << 16) - 0x10001);
    const int32_t Y = std::clamp<int32_t>(y - 0x8000, 0, (int32_t(c->height) << 16) - 0x10001);
    const int32_t col = X >> 16, row = Y >> 16, fx = X & 0xFFFF, fy = Y & 0xFFFF;
    // The neighbour past the last column or row is the last one itself: nothing beyond is read.
    const int32_t col1 = std::min<int32_t>(col + 1, c->width - 1),
                  row1 = std::min<int32_t>(row + 1, c->height - 1);
    auto at = [db](int32_t r, int32_t k) { return int32_t(db->GetMaskPixel(short(r), short(k)) >> 24); };
    const int32_t v00 = at(row, col), v01 = at(row, col1), v10 = at(row1, col), v11 = at(row1, col1);
    // The weight is halved and the product doubled, so the weight loses its lowest bit; v00 = 0,
    // v10 = 255 and fy = 0x8000 give 127.
    const int32_t a = v00 + (((fy >> 1) * (v10 - v00) * 2) >> 16);
    const int32_t b = v01 + (((fy >> 1) * (v11 - v01) * 2) >> 16);
    return uint32_t(a + (((fx >> 1) * (b - a) * 2) >> 16)) << 24;
}

int16_t fill_mask_rect(mask_channel* mask, Rect r) {
    if (mask == nullptr) return 0;
    IPictureDatabase* db = slot_database(mask->plane);
    if (db == nullptr) return 0;
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    // These ranges may take in one tile row or column too many: a bottom exactly on a tile
    // boundary still names the tile below it. The test on the clipped edges drops such tiles.
    const int first_row = std::max(0, r.top / kRipTileSide);
    const int last_row = std::min<int>(db->GetYTiles() - 1, r.bottom / kRipTileSide);
    const int first_column = std::max(0, (r.left - 1) / kRipMaskTileBytesAcross);
    const int last_column = std::min<int>(db->GetXTiles() - 1, (r.right - 1) / kRipMaskTileBytesAcross);
    for (int i = first_row; i <= last_row; ++i) {
        for (int j = first_column; j <= last_column; ++j) {
            const int top = std::max<int>(r.top, i * kRipTileSide),
                      bottom = std::min<int>(r.bottom, (i + 1) * kRipTileSide);
            const int left = std::max<int>(r.left, j * kRipMaskTileBytesAcross);
            const int right = std::min<int>(r.right, (j + 1) * kRipMaskTileBytesAcross);
            if (top >= bottom || left >= right) continue; // a tile r does not meet is not loaded
            ITile* tile = db->load_tile(short(j), short(i), true, false);
            if (tile == nullptr) return 0;
            auto* bytes = reinterpret_cast<uint8_t*>(tile->GetData());
            for (int v = top; v < bottom; ++v)
                std::memset(bytes + (v - i * kRipTileSide) * kRipMaskTileBytesAcross +
                                (left - j * kRipMaskTileBytesAcross),
                            0xFF, size_t(right - left));
        }
    }
    return 1;
}

void clear_channel_rect(const channel_entry* entry, Rect r) {
    if (entry != nullptr && is_mask_channel_kind(entry->kind)) fill_mask_rect(entry->mask, r);
}

// The read position 4 * i + 3 stays ahead of the write position i, so no element is overwritten
// before it is read.
void pack_top_bytes(uint8_t* buffer, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = buffer[4 * i + 3];
}

void unpack_to_top_bytes(uint8_t* buffer, int32_t count) {
    // Going down from the end, element i covers bytes 4 * i and up, past the packed bytes still to
    // be read; v is taken first because element 0 overlies byte 0.
    for (int32_t i = count - 1; i >= 0; --i) {
        const uint8_t v = buffer[i];
        buffer[4 * i] = buffer[4 * i + 1] = buffer[4 * i + 2] = 0;
        buffer[4 * i + 3] = v;
    }
}

void shift_mask_row(const uint8_t* source, int16_t source_count, int16_t out_count, double shift,
                    uint8_t* out, uint8_t fill) {
    if (out == nullptr || out_count <= 0) return;
    const double whole = std::floor(shift);
    const int f = int(whole);
    const double frac = shift - whole;
    const uint8_t* src = source;
    int available = source_count;
    if (f < 0) {
        src += -f;
        available = std::max(0, source_count + f);
    }
    const int end = std::max(0, std::min<int>(out_count, source_count + f));
    int p = 0;
    if (f >= 1) {
        p = std::min<int>(f, out_count);
        std::memset(out, fill, size_t(p));
    }
    if (available > 0 && p < end) {
        if (frac == 0.0) {
            std::memcpy(out + p, src, size_t(end - p));
            p = end;
        } else {
            // The first byte has no predecessor to blend with and is copied. For the source 100,
            // 200 shifted by 2.25, out[2] is 100, out[3] is 200 + 0.25 * (100 - 200) = 175, and
            // the extra byte out[4] is 200.
            out[p++] = src[0];
            int k = 0;
            while (p < end && k + 1 < available) {
                out[p++] = uint8_t(std::trunc(src[k + 1] + frac * (double(src[k]) - double(src[k + 1]))));
                ++k;
            }
            // One more byte takes the last source byte used.
            if (p < out_count) out[p++] = src[std::min(k, available - 1)];
        }
    }
    if (p < out_count) std::memset(out + p, fill, size_t(out_count - p));
}
