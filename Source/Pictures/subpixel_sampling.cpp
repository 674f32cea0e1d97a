#include "Pictures/subpixel_sampling.h"

#include <algorithm>
#include <cstring>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/plane_access.h"

namespace {

constexpr int kTile = kRipTileSide;
constexpr int32_t kFivePointRadius = 0x18000;

int32_t wrap_mod(int32_t v, int32_t n) {
    int32_t r = v % n;
    return r < 0 ? r + n : r;
}

// One channel: a + floor((b - a) * f / 32768).
int32_t blend(int32_t a, int32_t b, int32_t f) {
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * f) >> 15);
}

uint32_t byte_of(uint32_t p, int shift) {
    return (p >> shift) & 0xFF;
}

// Reads (px, py), (px + 1, py) and the pair below straight from tile memory where they lie in one
// tile (or two, one above the other), else as runs of two across the tile seam.
bool read_inside(IPictureDatabase* db, int32_t px, int32_t py, uint32_t* upper, uint32_t* lower) {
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
    if (py % kTile != kTile - 1) {
        lower[0] = tile->pixel_data[idx + kTile];
        lower[1] = tile->pixel_data[idx + kTile + 1];
        return true;
    }
    const bool was_locked = (tile->tile_flags & tf_locked) != 0;
    tile->Lock();
    ITile* below =
        db->GetLoadTile(static_cast<short>(py / kTile + 1), static_cast<short>(px / kTile), false, tile);
    if (!was_locked) tile->Unlock();
    if (below == nullptr || below->pixel_data == nullptr) return false;
    lower[0] = below->pixel_data[px % kTile];
    lower[1] = below->pixel_data[px % kTile + 1];
    return true;
}

} // namespace

bool neighbourhood_coords(picture* pic, int32_t x, int32_t y, const int32_t* area, int32_t area_shift,
                          int32_t* cx, int32_t* cy, int32_t* fx, int32_t* fy) {
    int32_t box[4] = {0, 0, pic->width * 65536, pic->height * 65536};
    int32_t shift = pic->brick_shift * 65536;
    if (area) {
        std::memcpy(box, area, sizeof box);
        shift = area_shift;
    }
    x -= 0x8000;
    y -= 0x8000;
    const bool wraps = pic->wrap_on && pic->wrap_kind >= 1 && pic->wrap_kind <= 3;
    if (wraps) {
        wrap_point_fixed(pic, &x, &y, box, shift);
    } else {
        x = std::max(box[0], std::min(x, box[2] - 65536 - 1));
        y = std::max(box[1], std::min(y, box[3] - 65536 - 1));
    }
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

void fetch_plane_neighbourhood(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                               uint32_t* lower, int32_t* fx, int32_t* fy, const int32_t* area,
                               int32_t area_shift) {
    upper[0] = upper[1] = lower[0] = lower[1] = 0;
    *fx = *fy = 0;
    IPictureDatabase* db = plane_database(pic, kind);
    if (db == nullptr) return;
    int32_t cx[4], cy[4];
    const bool crossed = neighbourhood_coords(pic, x, y, area, area_shift, cx, cy, fx, fy);
    const int32_t db_width = db->GetXTiles() * kTile, db_height = db->GetYTiles() * kTile;
    for (int i = 0; i < 4; ++i)
        if (cx[i] < 0 || cy[i] < 0 || cx[i] >= db_width || cy[i] >= db_height) return;
    if (crossed) {
        uint32_t v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = db->GetPixel(static_cast<short>(cy[i]), static_cast<short>(cx[i]));
        upper[0] = v[0], upper[1] = v[1], lower[0] = v[2], lower[1] = v[3];
        return;
    }
    if (!read_inside(db, cx[0], cy[0], upper, lower)) upper[0] = upper[1] = lower[0] = lower[1] = 0;
}

uint32_t blend_pixels_bilinear(const uint32_t* upper, const uint32_t* lower, int32_t fx, int32_t fy) {
    uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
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
    case 2: {
        const long double ffx = (fx << 1) / 65536.0L, ffy = (fy << 1) / 65536.0L;
        auto v = [](uint32_t p) { return static_cast<long double>(static_cast<int32_t>(p)); };
        long double left = v(u[0]) + ffy * (v(l[0]) - v(u[0]));
        long double right = v(u[1]) + ffy * (v(l[1]) - v(u[1]));
        return static_cast<uint32_t>(static_cast<int32_t>(left + ffx * (right - left) + 0.5L));
    }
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
        return blend_pixels_bilinear(u, l, fx, fy) & 0x00FFFFFFu;
    }
}

uint32_t sample_picture_covered(picture* pic, int32_t x, int32_t y) {
    uint32_t u[2], l[2];
    int32_t fx, fy;
    fetch_plane_neighbourhood(pic, plane_image, x, y, u, l, &fx, &fy, nullptr, 0);
    if (pic == nullptr) return 0;
    const uint32_t empty = (pic->tile_aligned && pic->preserve_transparency) ? 0 : 255;
    auto mix = [](uint32_t a, uint32_t b, int32_t f) {
        uint32_t out = 0;
        for (int shift = 16; shift >= 0; shift -= 8)
            out |= static_cast<uint32_t>(blend(byte_of(a, shift), byte_of(b, shift), f)) << shift;
        return out;
    };
    struct column {
        int32_t top;
        bool has_colour;
        uint32_t colour;
    };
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
    if (left.has_colour && right.has_colour)
        colour = mix(left.colour, right.colour, fx);
    else if (left.has_colour)
        colour = left.colour;
    else if (right.has_colour)
        colour = right.colour;
    return (static_cast<uint32_t>(blend(left.top, right.top, fx)) << 24) | colour;
}

uint32_t get_picture_pixel_averaged(picture* pic, int16_t x, int16_t y, int32_t radius) {
    if (radius < kFivePointRadius) return get_picture_pixel_wrapped(pic, x, y);
    const int16_t h = static_cast<int16_t>((radius / 2 + 0x8000) >> 16);
    const int16_t pts[5][2] = {{x, y},
                               {static_cast<int16_t>(x - h), y},
                               {static_cast<int16_t>(x + h), y},
                               {x, static_cast<int16_t>(y - h)},
                               {x, static_cast<int16_t>(y + h)}};
    uint32_t sum[3] = {0, 0, 0};
    for (const auto& p : pts) {
        uint32_t v = get_picture_pixel_wrapped(pic, p[0], p[1]);
        sum[0] += byte_of(v, 16);
        sum[1] += byte_of(v, 8);
        sum[2] += byte_of(v, 0);
    }
    return ((sum[0] + 3) / 5) << 16 | ((sum[1] + 3) / 5) << 8 | ((sum[2] + 3) / 5);
}

uint16_t get_extra_value_averaged(picture* pic, int16_t x, int16_t y, int32_t radius) {
    if (radius < kFivePointRadius)
        return static_cast<uint16_t>(get_plane_pixel_wrapped(pic, plane_extra, x, y));
    const int16_t h = static_cast<int16_t>((radius / 2 + 0x8000) >> 16);
    uint32_t sum = 0;
    sum += get_plane_pixel_wrapped(pic, plane_extra, x, y) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, static_cast<int16_t>(x - h), y) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, static_cast<int16_t>(x + h), y) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, x, static_cast<int16_t>(y - h)) & 0xFFFF;
    sum += get_plane_pixel_wrapped(pic, plane_extra, x, static_cast<int16_t>(y + h)) & 0xFFFF;
    return static_cast<uint16_t>(sum / 5);
}
