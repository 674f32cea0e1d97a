/*
 * Turns a 16.16 position into whole pixel coordinates and fractions, reads the values around it
 * from a plane's tiles and blends them. For the 2 x 2 samplers, neighbourhood_coords does the
 * arithmetic and fetch_neighbourhood chooses between a direct tile read and four single reads. The
 * cubic samplers go through fetch_plane_block4x4 and cubic_by_type instead. The 2 x 2 path has
 * 15-bit fractions and the 4 x 4 path 16-bit ones, so the two must not be mixed. Calls on the
 * plane database take the row before the column.
 */
#include "Pictures/subpixel_sampling.h"

#include <algorithm>
#include <cstring>

#include "EditOps/cubic_weights.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/five_point_average.h"
#include "Pictures/plane_access.h"

namespace {

constexpr int kTile = kRipTileSide;

// The % operator keeps the sign of v, so a negative remainder is lifted by n: -3 with n = 10 gives
// 7. n must be positive.
int32_t wrap_mod(int32_t v, int32_t n) {
    int32_t r = v % n;
    return r < 0 ? r + n : r;
}

// One channel: a + floor((b - a) * f / 32768).
int32_t blend(int32_t a, int32_t b, int32_t f) {
    // The shift rounds down for negative differences too: halfway from 9 to 10 gives 9, and so
    // does halfway from 10 to 9. As f ends at 32767, a rising blend stops just short of b: 0 to
    // 255 reaches 254.
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * f) >> 15);
}

uint32_t byte_of(uint32_t p, int shift) {
    return (p >> shift) & 0xFF;
}

// Reads (px, py), (px + 1, py) and the pair below straight from tile memory where they lie in one
// tile (or two, one above the other), else as runs of two across the tile seam.
bool read_inside(IPictureDatabase* db, int32_t px, int32_t py, uint32_t* upper, uint32_t* lower) {
    // In a tile's last column the right-hand neighbour belongs to the next tile, so idx + 1 would
    // land on the start of the following row instead.
    if (px % kTile == kTile - 1) {
        db->pb_get(static_cast<short>(py), static_cast<short>(px), 2, upper);
        db->pb_get(static_cast<short>(py + 1), static_cast<short>(px), 2, lower);
        return true;
    }
    ITile* tile =
        db->GetLoadTile(static_cast<short>(py / kTile), static_cast<short>(px / kTile), false, nullptr);
    if (tile == nullptr || tile->pixel_data == nullptr) return false;
    const int idx = (py % kTile) * kTile + px % kTile;
    upper[0] = tile->pixel_data[idx];
    upper[1] = tile->pixel_data[idx + 1];
    // In any row but the tile's last, the lower pair lies one tile width further on in the same
    // memory.
    if (py % kTile != kTile - 1) {
        lower[0] = tile->pixel_data[idx + kTile];
        lower[1] = tile->pixel_data[idx + kTile + 1];
        return true;
    }
    // The upper pair has already been copied out. The lock covers the load of the tile below, and
    // only a lock taken here is released, so one that was held before the call survives it.
    const bool was_locked = (tile->tile_flags & tf_locked) != 0;
    tile->Lock();
    ITile* below =
        db->GetLoadTile(static_cast<short>(py / kTile + 1), static_cast<short>(px / kTile), false, tile);
    if (!was_locked) tile->Unlock();
    if (below == nullptr || below->pixel_data == nullptr) return false;
    // The lower pair is in row 0 of the tile below, so the column alone is the index.
    lower[0] = below->pixel_data[px % kTile];
    lower[1] = below->pixel_data[px % kTile + 1];
    return true;
}

} // namespace

bool neighbourhood_coords(picture* pic, int32_t x, int32_t y, const int32_t* area, int32_t area_shift,
                          int32_t* cx, int32_t* cy, int32_t* fx, int32_t* fy) {
    // The box is in 16.16, so width and height must stay below 32768 to fit 32 bits. pic is read
    // without a test and must not be null.
    int32_t box[4] = {0, 0, pic->width * 65536, pic->height * 65536};
    int32_t shift = pic->brick_shift * 65536;
    if (area) {
        std::memcpy(box, area, sizeof box);
        shift = area_shift;
    }
    // Pixel centres lie at half positions. x = 2.5 becomes 2.0, which is pixel 2 with fraction 0;
    // x = 3.0 becomes 2.5, an even mix of pixels 2 and 3.
    x -= 0x8000;
    y -= 0x8000;
    const bool wraps = pic->wrap_on && pic->wrap_kind >= 1 && pic->wrap_kind <= 3;
    if (wraps) {
        wrap_point_fixed(pic, &x, &y, box, shift);
    } else {
        // The upper limit keeps px + 1 inside the box: with a width of 100, px ends at 98 with the
        // largest fraction, and its neighbour is column 99. In a box one pixel wide that limit
        // falls below the left edge, and the outer max brings x back to it.
        x = std::max(box[0], std::min(x, box[2] - 65536 - 1));
        y = std::max(box[1], std::min(y, box[3] - 65536 - 1));
    }
    // Fractions lose their lowest bit and run from 0 to 32767, the scale that blend and the fine
    // steps divide by.
    const int32_t px = x >> 16, py = y >> 16;
    *fx = (x & 0xFFFF) >> 1;
    *fy = (y & 0xFFFF) >> 1;
    const int32_t L = box[0] >> 16, T = box[1] >> 16, R = box[2] >> 16, B = box[3] >> 16;
    const int32_t s = shift >> 16;
    cx[0] = cx[2] = px;
    cx[1] = cx[3] = px + 1;
    cy[0] = cy[1] = py;
    cy[2] = cy[3] = py + 1;
    bool crossed = false;
    if (wraps) {
        const bool cross_x = px + 1 >= R, cross_y = py + 1 >= B;
        crossed = cross_x || cross_y;
        if (cross_x) cx[1] = cx[3] = L;
        if (cross_y) cy[2] = cy[3] = T;
        // This replaces the plain wrap of the lower pair set above. With L = 0, R = 100 and s =
        // 30, px = 80 reads columns 10 and 11 of the top row; px = 69 reads 99 and then 0, because
        // the shifted pair can itself cross the right edge. Kind 3 does the same with rows when
        // the right edge is crossed.
        if (pic->wrap_kind == 2 && cross_y) {
            // The row after the last is row 0 of the next repeat, shifted sideways.
            cx[2] = L + wrap_mod(px - L + s, R - L);
            cx[3] = cx[2] + 1 >= R ? L : cx[2] + 1;
        } else if (pic->wrap_kind == 3 && cross_x) {
            cy[1] = T + wrap_mod(py - T + s, B - T);
            cy[3] = cy[1] + 1 >= B ? T : cy[1] + 1;
        }
    } else {
        // Pictures one pixel wide or high repeat their only column or row.
        if (px + 1 >= R) cx[1] = cx[3] = px, crossed = true;
        if (py + 1 >= B) cy[2] = cy[3] = py, crossed = true;
    }
    return crossed;
}

namespace {

// The neighbourhood; false (and zeros) for a missing plane or a tile that cannot be loaded.
bool fetch_neighbourhood(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper, uint32_t* lower,
                         int32_t* fx, int32_t* fy, const int32_t* area, int32_t area_shift) {
    // Cleared first so that every early return leaves defined values for callers that ignore the
    // result.
    upper[0] = upper[1] = lower[0] = lower[1] = 0;
    *fx = *fy = 0;
    IPictureDatabase* db = plane_database(pic, kind);
    if (db == nullptr) return false;
    int32_t cx[4], cy[4];
    const bool crossed = neighbourhood_coords(pic, x, y, area, area_shift, cx, cy, fx, fy);
    const int32_t db_width = db->GetXTiles() * kTile, db_height = db->GetYTiles() * kTile;
    // An area passed by the caller may reach beyond the plane, so each position is checked against
    // the tile grid before any read.
    for (int i = 0; i < 4; ++i)
        if (cx[i] < 0 || cy[i] < 0 || cx[i] >= db_width || cy[i] >= db_height) return false;
    // The four positions need not be adjacent here, so each is read separately, in the order upper
    // left, upper right, lower left, lower right.
    if (crossed) {
        uint32_t v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = db->GetPixel(static_cast<short>(cy[i]), static_cast<short>(cx[i]));
        upper[0] = v[0], upper[1] = v[1], lower[0] = v[2], lower[1] = v[3];
        return true;
    }
    if (read_inside(db, cx[0], cy[0], upper, lower)) return true;
    // read_inside may have filled the upper pair before the tile below failed to load; clearing
    // again prevents a half-filled result.
    upper[0] = upper[1] = lower[0] = lower[1] = 0;
    return false;
}

} // namespace

void fetch_plane_neighbourhood(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                               uint32_t* lower, int32_t* fx, int32_t* fy, const int32_t* area,
                               int32_t area_shift) {
    // The success flag is dropped, so a caller cannot tell a failed read from pixels that are
    // really zero.
    fetch_neighbourhood(pic, kind, x, y, upper, lower, fx, fy, area, area_shift);
}

uint32_t blend_pixels_bilinear(const uint32_t* upper, const uint32_t* lower, int32_t fx, int32_t fy) {
    uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The vertical blend comes first and each step rounds down, so swapping the order could
        // change the last bit. With upper values 100 and 200, lower values 50 and 100 and both
        // fractions 16384, left is 75, right is 150 and the result is 112.
        int32_t left = blend(byte_of(upper[0], shift), byte_of(lower[0], shift), fy);
        int32_t right = blend(byte_of(upper[1], shift), byte_of(lower[1], shift), fy);
        out |= static_cast<uint32_t>(blend(left, right, fx)) << shift;
    }
    return out;
}

uint32_t sample_picture_bilinear(picture* pic, int32_t x, int32_t y) {
    uint32_t upper[2], lower[2];
    int32_t fx, fy;
    fetch_plane_neighbourhood(pic, plane_image, x, y, upper, lower, &fx, &fy, nullptr, 0);
    return blend_pixels_bilinear(upper, lower, fx, fy);
}

uint32_t sample_picture_typed(picture* pic, int32_t x, int32_t y) {
    uint32_t u[2], l[2];
    int32_t fx, fy;
    fetch_plane_neighbourhood(pic, plane_image, x, y, u, l, &fx, &fy, nullptr, 0);
    if (pic == nullptr) return 0;
    switch (pic->kind) {
    // Two independent 16-bit values share the word. Each half is blended alone so that nothing
    // carries from the lower into the upper.
    case 1: {
        uint32_t out = 0;
        for (int shift = 16; shift >= 0; shift -= 16) {
            auto half = [&](uint32_t p) { return static_cast<int32_t>((p >> shift) & 0xFFFF); };
            int32_t left = blend(half(u[0]), half(l[0]), fy);
            int32_t right = blend(half(u[1]), half(l[1]), fy);
            out |= static_cast<uint32_t>(blend(left, right, fx)) << shift;
        }
        return out;
    }
    // The whole word is one signed integer. Doubling the 15-bit fraction returns it to a 65536
    // scale, so 16384 becomes 0.5. The final cast cuts toward zero after a half is added: 2.6
    // gives 3.
    case 2: {
        const long double ffx = (fx << 1) / 65536.0L, ffy = (fy << 1) / 65536.0L;
        auto v = [](uint32_t p) { return static_cast<long double>(static_cast<int32_t>(p)); };
        long double left = v(u[0]) + ffy * (v(l[0]) - v(u[0]));
        long double right = v(u[1]) + ffy * (v(l[1]) - v(u[1]));
        return static_cast<uint32_t>(static_cast<int32_t>(left + ffx * (right - left) + 0.5L));
    }
    // The word holds the bits of a float, so it is copied into one and back rather than converted
    // as a number, and no rounding half is added.
    case 3: {
        const long double ffx = (fx << 1) / 65536.0L, ffy = (fy << 1) / 65536.0L;
        auto v = [](uint32_t p) {
            float f;
            std::memcpy(&f, &p, sizeof f);
            return static_cast<long double>(f);
        };
        long double left = v(u[0]) + ffy * (v(l[0]) - v(u[0]));
        long double right = v(u[1]) + ffy * (v(l[1]) - v(u[1]));
        float r = static_cast<float>(left + ffx * (right - left));
        uint32_t bits;
        std::memcpy(&bits, &r, sizeof bits);
        return bits;
    }
    // Three 10-bit channels at bits 20, 10 and 0; the top two bits of the result are zero.
    case 5: {
        uint32_t out = 0;
        for (int shift = 20; shift >= 0; shift -= 10) {
            auto ch = [&](uint32_t p) { return static_cast<int32_t>((p >> shift) & 0x3FF); };
            int32_t left = blend(ch(u[0]), ch(l[0]), fy);
            int32_t right = blend(ch(u[1]), ch(l[1]), fy);
            out |= static_cast<uint32_t>(blend(left, right, fx)) << shift;
        }
        return out;
    }
    default:
        // The top byte is blended with the rest and then masked off, so callers receive only the
        // three lower channels.
        return blend_pixels_bilinear(u, l, fx, fy) & 0x00FFFFFFu;
    }
}

uint32_t sample_picture_covered(picture* pic, int32_t x, int32_t y) {
    uint32_t u[2], l[2];
    int32_t fx, fy;
    fetch_plane_neighbourhood(pic, plane_image, x, y, u, l, &fx, &fy, nullptr, 0);
    if (pic == nullptr) return 0;
    // The top byte value that marks a pixel as empty: 0 for a tile-aligned picture that preserves
    // transparency, 255 for the others.
    const uint32_t empty = (pic->tile_aligned && pic->preserve_transparency) ? 0 : 255;
    auto mix = [](uint32_t a, uint32_t b, int32_t f) {
        uint32_t out = 0;
        for (int shift = 16; shift >= 0; shift -= 8)
            out |= static_cast<uint32_t>(blend(byte_of(a, shift), byte_of(b, shift), f)) << shift;
        return out;
    };
    // The vertical blend of one side of the neighbourhood. has_colour is false when both its
    // pixels are empty, and colour then stays 0.
    struct column {
        int32_t top;
        bool has_colour;
        uint32_t colour;
    };
    // The top byte is blended normally, but an empty pixel gives no colour. With 255 as the empty
    // value, an empty pixel above a red one of top byte 0 at fy = 16384 gives top byte 127 and
    // unmixed red, where a plain blend would pull in the empty pixel's colour.
    auto pair = [&](uint32_t up, uint32_t down) {
        const bool up_empty = (up >> 24) == empty, down_empty = (down >> 24) == empty;
        column c{blend(up >> 24, down >> 24, fy), !(up_empty && down_empty), 0};
        if (up_empty && !down_empty)
            c.colour = down & 0x00FFFFFFu;
        else if (down_empty && !up_empty)
            c.colour = up & 0x00FFFFFFu;
        else if (c.has_colour)
            c.colour = mix(up, down, fy);
        return c;
    };
    const column left = pair(u[0], l[0]), right = pair(u[1], l[1]);
    uint32_t colour = 0;
    // The same rule applies across the columns: one without colour does not dilute the other. Four
    // empty pixels give colour 0 under the empty top byte.
    if (left.has_colour && right.has_colour)
        colour = mix(left.colour, right.colour, fx);
    else if (left.has_colour)
        colour = left.colour;
    else if (right.has_colour)
        colour = right.colour;
    return (static_cast<uint32_t>(blend(left.top, right.top, fx)) << 24) | colour;
}

uint32_t get_picture_pixel_averaged(picture* pic, int16_t x, int16_t y, int32_t radius) {
    return five_point_average(x, y, radius,
                              [&](int16_t px, int16_t py) { return get_picture_pixel_wrapped(pic, px, py); });
}

uint16_t get_extra_value_averaged(picture* pic, int16_t x, int16_t y, int32_t radius) {
    // Below this radius the centre value alone is returned.
    if (radius < kFivePointRadius)
        return static_cast<uint16_t>(get_plane_pixel_wrapped(pic, plane_extra, x, y));
    // Half the 16.16 radius, rounded to whole pixels: a radius of 5.0 gives 2.5 and so a distance
    // of 3.
    const int16_t h = static_cast<int16_t>((radius / 2 + 0x8000) >> 16);
    // Five 16-bit values add up to 327675 at most, hence the 32-bit sum; the division by 5 rounds
    // down.
    uint32_t sum = 0;
    sum += get_plane_pixel_wrapped(pic, plane_extra, x, y) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, static_cast<int16_t>(x - h), y) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, static_cast<int16_t>(x + h), y) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, x, static_cast<int16_t>(y - h)) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, x, static_cast<int16_t>(y + h)) & 0xFFFF;
    return static_cast<uint16_t>(sum / 5);
}

namespace {

// Fine steps: vertical 16 a + ((b - a) f + r1) >> 11, horizontal l + ((r - l) f + r2) >> 15.
int32_t fine_vertical(int32_t a, int32_t b, int32_t f, int32_t round) {
    return 16 * a + (((b - a) * f + round) >> 11);
}
// Takes two results of fine_vertical and keeps their scale of 16; this shift removes the whole
// fraction.
int32_t fine_horizontal(int32_t l, int32_t r, int32_t f, int32_t round) {
    return l + (((r - l) * f + round) >> 15);
}

void fine_sample(picture* pic, int32_t x, int32_t y, uint16_t* out, int channels, int32_t r1, int32_t r2) {
    uint32_t u[2], l[2];
    int32_t fx, fy;
    if (!fetch_neighbourhood(pic, plane_image, x, y, u, l, &fx, &fy, nullptr, 0)) return;
    // The top byte comes last, so a caller asking for three channels gets the colour alone and out
    // needs only three entries.
    const int shifts[4] = {16, 8, 0, 24};
    for (int c = 0; c < channels; ++c) {
        const int s = shifts[c];
        int32_t left = fine_vertical(byte_of(u[0], s), byte_of(l[0], s), fy, r1);
        int32_t right = fine_vertical(byte_of(u[1], s), byte_of(l[1], s), fy, r1);
        out[c] = static_cast<uint16_t>(fine_horizontal(left, right, fx, r2));
    }
}

// The cubic blend of one value taken from each of the sixteen by get.
template <typename Get> long double cubic(const uint32_t block[4][4], int32_t fx, int32_t fy, Get get) {
    const float(*table)[4] = cubic_weights_float();
    // Without a weight table the sample falls back to the single value at row 1, column 1, the
    // pixel that the fractions are measured from.
    if (table == nullptr) return get(block[1][1]);
    // Dropping four bits of the 16-bit fraction gives an index from 0 to 4095, so the table needs
    // 4096 rows of four weights. A fraction of 0x8000 uses row 2048.
    const float* wx = table[fx >> 4];
    const float* wy = table[fy >> 4];
    long double value = 0;
    // j is the column and i the row of the block: each column is reduced with the vertical
    // weights, then the four results with the horizontal ones.
    for (int j = 0; j < 4; ++j) {
        long double column = 0;
        for (int i = 0; i < 4; ++i)
            column += static_cast<long double>(wy[i]) * get(block[i][j]);
        value += static_cast<long double>(wx[j]) * column;
    }
    return value;
}

long double clamp_ld(long double v, long double lo, long double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The layout is chosen by the data type of the plane's database, not by the picture's kind as in
// sample_picture_typed. A block that could not be read is all zeros and is still weighted and
// clamped like any other.
uint32_t cubic_by_type(picture* pic, int16_t kind, int32_t x, int32_t y) {
    IPictureDatabase* db = plane_database(pic, kind);
    if (db == nullptr) return 0;
    uint32_t block[4][4];
    int32_t fx, fy;
    fetch_plane_block4x4(pic, kind, x, y, block, &fx, &fy, nullptr, 0);
    switch (db->GetType()) {
    case tdt_floats: {
        long double v = cubic(block, fx, fy, [](uint32_t p) {
            float f;
            std::memcpy(&f, &p, sizeof f);
            return static_cast<long double>(f);
        });
        // The weighted sum is held within the plane's own smallest and largest value.
        float r = static_cast<float>(clamp_ld(v, db->GetMinVal(), db->GetMaxVal()));
        uint32_t bits;
        std::memcpy(&bits, &r, sizeof bits);
        return bits;
    }
    case tdt_integers: {
        long double v = cubic(block, fx, fy,
                              [](uint32_t p) { return static_cast<long double>(static_cast<int32_t>(p)); });
        // The half is added before the clamp, so rounding cannot lift the result above the plane's
        // maximum.
        return static_cast<uint32_t>(
            static_cast<int32_t>(clamp_ld(v + 0.5L, db->GetMinVal(), db->GetMaxVal())));
    }
    case tdt_packed_colour: {
        uint32_t out = 0;
        for (int s = 20; s >= 0; s -= 10) {
            long double v =
                cubic(block, fx, fy, [s](uint32_t p) { return static_cast<long double>((p >> s) & 0x3FF); });
            // The clamp must come before the cast and the shift: a sum below zero or above 1023
            // would otherwise spill into the neighbouring channels.
            out |= static_cast<uint32_t>(clamp_ld(v + 0.5L, 0, 1023)) << s;
        }
        return out;
    }
    default: {
        uint32_t out = 0;
        for (int s = 24; s >= 0; s -= 8) {
            long double v =
                cubic(block, fx, fy, [s](uint32_t p) { return static_cast<long double>((p >> s) & 0xFF); });
            out |= static_cast<uint32_t>(clamp_ld(v + 0.5L, 0, 255)) << s;
        }
        return out;
    }
    }
}

} // namespace

void sample_picture_rgb_fine(picture* pic, int32_t x, int32_t y, uint16_t* out) {
    fine_sample(pic, x, y, out, 3, 0, 0);
}

void sample_picture_argb_fine(picture* pic, int32_t x, int32_t y, uint16_t* out) {
    // 1024 is half of the 2048 that the vertical step divides by and 0x4000 half of the horizontal
    // step's 32768, which turns rounding down into rounding to nearest.
    fine_sample(pic, x, y, out, 4, 1024, 0x4000);
}

void sample_picture_covered_fine(picture* pic, int32_t x, int32_t y, uint16_t* out) {
    // A null picture also takes this branch, so the code below can read pic freely.
    if (pic == nullptr || !(pic->tile_aligned && pic->pick_up_color)) {
        sample_picture_argb_fine(pic, x, y, out);
        return;
    }
    uint32_t u[2], l[2];
    int32_t fx, fy;
    if (!fetch_neighbourhood(pic, plane_image, x, y, u, l, &fx, &fy, nullptr, 0)) return;
    // tile_aligned is already known to be set here, so preserve_transparency alone decides, in
    // agreement with sample_picture_covered.
    const uint32_t empty = pic->preserve_transparency ? 0 : 255;
    struct column {
        int32_t top;
        bool has_colour;
        int32_t colour[3];
    };
    const int shifts[3] = {16, 8, 0};
    auto pair = [&](uint32_t up, uint32_t down) {
        const bool up_empty = (up >> 24) == empty, down_empty = (down >> 24) == empty;
        column c{fine_vertical(static_cast<int32_t>(up >> 24), static_cast<int32_t>(down >> 24), fy, 1024),
                 !(up_empty && down_empty),
                 {0, 0, 0}};
        // A colour taken from one pixel alone skips fine_vertical, so it is multiplied by 16 to
        // match the blended scale: 200 becomes 3200.
        for (int i = 0; i < 3; ++i) {
            const int32_t a = byte_of(up, shifts[i]), b = byte_of(down, shifts[i]);
            if (up_empty && !down_empty)
                c.colour[i] = 16 * b;
            else if (down_empty && !up_empty)
                c.colour[i] = 16 * a;
            else if (c.has_colour)
                c.colour[i] = fine_vertical(a, b, fy, 1024);
        }
        return c;
    };
    const column left = pair(u[0], l[0]), right = pair(u[1], l[1]);
    for (int i = 0; i < 3; ++i) {
        int32_t v = 0;
        if (left.has_colour && right.has_colour)
            v = fine_horizontal(left.colour[i], right.colour[i], fx, 0x4000);
        else if (left.has_colour)
            v = left.colour[i];
        else if (right.has_colour)
            v = right.colour[i];
        out[i] = static_cast<uint16_t>(v);
    }
    out[3] = static_cast<uint16_t>(fine_horizontal(left.top, right.top, fx, 0x4000));
}

void fetch_plane_block4x4(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t block[4][4], int32_t* fx,
                          int32_t* fy, const int32_t* area, int32_t area_shift) {
    std::memset(block, 0, sizeof(uint32_t) * 16);
    *fx = *fy = 0;
    IPictureDatabase* db = plane_database(pic, kind);
    if (db == nullptr) return;
    int32_t box[4] = {0, 0, pic->width * 65536, pic->height * 65536};
    int32_t shift = pic->brick_shift * 65536;
    if (area) {
        std::memcpy(box, area, sizeof box);
        shift = area_shift;
    }
    // One and a half pixels: half for the pixel centre and one more so that the position falls
    // between the second and third of the four values. x = 6.0 becomes 4.5, so the block starts at
    // column 4 and the sample lies midway between columns 5 and 6.
    x -= 0x18000;
    y -= 0x18000;
    const bool wraps = pic->wrap_on && pic->wrap_kind >= 1 && pic->wrap_kind <= 3;
    if (wraps) {
        wrap_point_fixed(pic, &x, &y, box, shift);
    } else {
        // Leaves room for three more columns: with a width of 100, px ends at 96 and the block at
        // 99.
        x = std::max(box[0], std::min(x, box[2] - 3 * 65536 - 1));
        y = std::max(box[1], std::min(y, box[3] - 3 * 65536 - 1));
    }
    const int32_t px = x >> 16, py = y >> 16;
    *fx = x & 0xFFFF;
    *fy = y & 0xFFFF;
    const int32_t db_width = db->GetXTiles() * kTile, db_height = db->GetYTiles() * kTile;
    const bool inside = px >= 0 && py >= 0 && px + 3 < db_width && py + 3 < db_height;
    // A wrapped position may lie in the last three columns or rows, where the block must continue
    // on the opposite side; a straight read would run past the picture's edge.
    if (inside && (!wraps || (px < pic->width - 3 && py < pic->height - 3))) {
        // An offset of kTile - 4 is the last from which four values fit in one tile. Beyond it,
        // each row is read as a run of four across the seam.
        if (px % kTile > kTile - 4 || py % kTile > kTile - 4) {
            for (int i = 0; i < 4; ++i)
                db->pb_get(static_cast<short>(py + i), static_cast<short>(px), 4, block[i]);
            return;
        }
        ITile* tile =
            db->GetLoadTile(static_cast<short>(py / kTile), static_cast<short>(px / kTile), false, nullptr);
        // The block keeps the zeros set at the start.
        if (tile == nullptr || tile->pixel_data == nullptr) return;
        for (int i = 0; i < 4; ++i)
            std::memcpy(block[i], tile->pixel_data + ((py % kTile) + i) * kTile + px % kTile,
                        4 * sizeof(uint32_t));
        return;
    }
    // Near the far edges of a repeating picture (or a picture too small for the block) each value is
    // read on its own, wrapped or clamped into the picture.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            block[i][j] = get_plane_pixel_wrapped(pic, kind, static_cast<int16_t>(px + j),
                                                  static_cast<int16_t>(py + i));
}

// Whatever the name suggests, the result follows the plane's data type: a float plane returns the
// bits of a float and an integer plane a signed integer.
uint32_t sample_picture_argb(picture* pic, int32_t x, int32_t y) {
    return cubic_by_type(pic, plane_image, x, y);
}
uint32_t sample_extra_plane(picture* pic, int32_t x, int32_t y) {
    return cubic_by_type(pic, plane_extra, x, y);
}
uint32_t sample_aux_plane(picture* pic, int32_t x, int32_t y) {
    return cubic_by_type(pic, plane_aux, x, y);
}
uint32_t sample_wet_plane(picture* pic, int32_t x, int32_t y) {
    return cubic_by_type(pic, plane_wet, x, y);
}
