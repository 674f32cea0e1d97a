/*
 * Blends the four pixels around a point by their fractional distances, after clamping the indices
 * so that no read leaves the picture.
 */
#include "Pictures/picture_rgb12_sample.h"

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

namespace {

int32_t limit(int32_t v, int32_t top) {
    return v < 0 ? 0 : (v > top ? top : v);
}

} // namespace

void sample_picture_rgb12(picture* pic, int32_t x, int32_t y, int16_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    if (db == nullptr || pic->width <= 0 || pic->height <= 0) return;
    // 64-bit values keep the half-pixel subtraction from overflowing near the lowest int32_t. A
    // negative result is clamped to pixel 0 with weight 0, so the edge colour continues outward.
    const int64_t fx = int64_t(x) - 0x8000, fy = int64_t(y) - 0x8000;
    const int32_t x0 = limit(static_cast<int32_t>(fx >> 16), pic->width - 1);
    const int32_t y0 = limit(static_cast<int32_t>(fy >> 16), pic->height - 1);
    // At the right or bottom edge both indices coincide, so the weight between them has no effect.
    const int32_t x1 = limit(x0 + 1, pic->width - 1), y1 = limit(y0 + 1, pic->height - 1);
    // Weights in 1/256 of a pixel; none past the edges.
    const int32_t wx = fx < 0 ? 0 : static_cast<int32_t>((fx >> 8) & 0xFF);
    const int32_t wy = fy < 0 ? 0 : static_cast<int32_t>((fy >> 8) & 0xFF);
    uint32_t top[2] = {}, bottom[2] = {};
    db->pb_get(static_cast<short>(y0), static_cast<short>(x0), 1, &top[0]);
    db->pb_get(static_cast<short>(y0), static_cast<short>(x1), 1, &top[1]);
    db->pb_get(static_cast<short>(y1), static_cast<short>(x0), 1, &bottom[0]);
    db->pb_get(static_cast<short>(y1), static_cast<short>(x1), 1, &bottom[1]);
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        auto channel = [shift](uint32_t p) { return static_cast<int32_t>((p >> shift) & 0xFF) * 16; };
        // Between bytes 100 and 200 with wx 128, a is 1600 * 256 + 1600 * 128 = 614400; with equal
        // rows the last shift gives 2400, which is 150 * 16.
        const int32_t a = channel(top[0]) * 256 + (channel(top[1]) - channel(top[0])) * wx;
        const int32_t b = channel(bottom[0]) * 256 + (channel(bottom[1]) - channel(bottom[0])) * wx;
        out[k] = static_cast<int16_t>((a * 256 + (b - a) * wy) >> 16);
    }
}
