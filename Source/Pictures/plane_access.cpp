/*
 * Turns a picture and a plane number into a database, maps a position into the picture and reads
 * or writes one value there. The pixel functions look up the database first, which also rejects a
 * null picture, and only then call wrap_position, which does not check for null. Integer positions
 * and 16.16 points follow the same wrap kinds through separate arithmetic, so a change to a wrap
 * rule has to be made in both wrap_position and wrap_point_fixed.
 */
#include "Pictures/plane_access.h"

#include "Base/brush_control_values.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/zizuduv_ore.h"

namespace {

// Remainder made non-negative.
int32_t wrap_mod(int32_t v, int32_t n) {
    int32_t r = v % n;
    return r < 0 ? r + n : r;
}

// Truncating quotient, less one when the remainder is negative.
int32_t floor_div(int32_t v, int32_t n) {
    int32_t q = v / n;
    return (v % n < 0) ? q - 1 : q;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Wraps v into [lo, hi) counting the repeats crossed (-1 per addition, +1 per subtraction).
int32_t wrap_fixed(int32_t& v, int32_t lo, int32_t hi) {
    const int64_t span = static_cast<int64_t>(hi) - lo;
    if (span <= 0) return 0;
    int64_t off = static_cast<int64_t>(v) - lo;
    // Both branches round the quotient down, which puts the result in range from either side. With
    // lo 0 and span 100, v = 250 gives r = 2 and v = 50, and v = -1 gives r = -1 and v = 99.
    int64_t r = off >= 0 ? off / span : -((-off + span - 1) / span);
    v = static_cast<int32_t>(off - r * span + lo);
    return static_cast<int32_t>(r);
}

} // namespace

picture_database* plane_slot(picture* pic, int16_t kind) {
    if (pic == nullptr) return nullptr;
    switch (kind) {
    case plane_image:
        return &pic->image_plane;
    case plane_wet:
        return &pic->wet_plane;
    case plane_aux:
        return &pic->aux_plane;
    case plane_extra:
        return &pic->extra_plane;
    default:
        return nullptr;
    }
}

IPictureDatabase* plane_database(picture* pic, int16_t kind) {
    picture_database* slot = plane_slot(pic, kind);
    return slot ? slot_database(*slot) : nullptr;
}

// pic must not be null, and wrapping needs a width and height above zero, since both are divisors.
void wrap_position(const picture* pic, int32_t& x, int32_t& y) {
    const int32_t w = pic->width, h = pic->height;
    if (pic->wrap_on) {
        switch (pic->wrap_kind) {
        case 1:
            x = wrap_mod(x, w);
            y = wrap_mod(y, h);
            return;
        case 2: {
            // y goes first because the number of heights crossed decides the sideways shift: with
            // height 100, y = 250 gives r = 2 and y = 50, and x moves by twice brick_shift before
            // it is wrapped.
            int32_t r = floor_div(y, h);
            y -= r * h;
            x = wrap_mod(static_cast<int16_t>(x + pic->brick_shift * r), w);
            return;
        }
        case 3: {
            int32_t k = floor_div(x, w);
            x -= k * w;
            y = wrap_mod(static_cast<int16_t>(y + pic->brick_shift * k), h);
            return;
        }
        default:
            // Positions of an unknown wrap kind are clamped so no read leaves the plane.
            break;
        }
    }
    x = clamp(x, 0, w - 1);
    y = clamp(y, 0, h - 1);
}

uint32_t get_plane_value_wrapped(picture* pic, int16_t kind, int16_t x, int16_t y) {
    IPictureDatabase* db = plane_database(pic, kind);
    if (db == nullptr) return 0;
    int32_t wx = x, wy = y;
    wrap_position(pic, wx, wy);
    return db->GetPixel(static_cast<short>(wy), static_cast<short>(wx));
}

uint32_t get_plane_pixel_wrapped(picture* pic, int16_t kind, int16_t x, int16_t y) {
    uint32_t v = get_plane_value_wrapped(pic, kind, x, y);
    // A stored 0 in this plane reads as all ones, but a missing plane must still give 0, so the
    // database is looked up again to tell the two apart.
    if (kind == plane_aux && v == 0 && plane_database(pic, kind) != nullptr) return 0xFFFFFFFFu;
    return v;
}

uint32_t get_picture_pixel_wrapped(picture* pic, int16_t x, int16_t y) {
    return get_plane_pixel_wrapped(pic, plane_image, x, y);
}

void put_plane_pixel(picture* pic, int16_t kind, int16_t x, int16_t y, uint32_t value) {
    IPictureDatabase* db = plane_database(pic, kind);
    if (db == nullptr) return;
    int32_t wx = x, wy = y;
    wrap_position(pic, wx, wy);
    ITile* tile = db->GetLoadTile(static_cast<short>(wy / kRipTileSide),
                                  static_cast<short>(wx / kRipTileSide), true, nullptr);
    if (tile == nullptr || tile->pixel_data == nullptr) return;
    // Rows of a tile follow one another. With a side of 240, x = 250 and y = 500 fall in tile row
    // 2, column 1, at index 20 * 240 + 10 = 4810.
    tile->pixel_data[(wy % kRipTileSide) * kRipTileSide + wx % kRipTileSide] = value;
}

// The wet paint is applied to local copies of one pixel, so the planes keep their values. Without
// wet paint or an aux plane the image value is returned as read.
uint32_t get_wet_pixel(picture* pic, int16_t x, int16_t y) {
    uint32_t p = get_plane_value_wrapped(pic, plane_image, x, y);
    if (pic && pic->wet_paint && plane_database(pic, plane_aux)) {
        uint32_t wet = get_plane_pixel_wrapped(pic, plane_aux, x, y);
        if (pic->is_canvas)
            pic->wet_paint->ApplyWetPaint(&p, &wet, 1, g_wet_fringe_amount);
        else
            pic->wet_paint->ApplyWetPaintLayer(&p, &wet, 1, g_wet_fringe_amount);
    }
    return p;
}

void wrap_point_fixed(const picture* pic, int32_t* x, int32_t* y, const int32_t* area, int32_t shift) {
    if (pic == nullptr || x == nullptr || y == nullptr) return;
    int32_t L = 0, T = 0, R = pic->width * 65536, B = pic->height * 65536;
    if (area) {
        L = area[0];
        T = area[1];
        R = area[2];
        B = area[3];
    } else {
        // Without an area the caller's shift is ignored and replaced by the picture's own, scaled
        // to 16.16.
        shift = pic->brick_shift * 65536;
    }
    // R and B are exclusive, so a clamped point stops 1/65536 short of them.
    if (!pic->wrap_on) {
        *x = clamp(*x, L, R - 1);
        *y = clamp(*y, T, B - 1);
        return;
    }
    switch (pic->wrap_kind) {
    case 1:
        wrap_fixed(*y, T, B);
        wrap_fixed(*x, L, R);
        break;
    case 2: {
        // The repeats crossed in y must be known before x can be shifted and wrapped. The count is
        // negative above the area, which turns the shift the other way.
        int32_t r = wrap_fixed(*y, T, B);
        *x = static_cast<int32_t>(*x + static_cast<int64_t>(shift) * r);
        wrap_fixed(*x, L, R);
        break;
    }
    case 3: {
        int32_t k = wrap_fixed(*x, L, R);
        *y = static_cast<int32_t>(*y + static_cast<int64_t>(shift) * k);
        wrap_fixed(*y, T, B);
        break;
    }
    default:
        break;
    }
}
