// The isotropic multi-scale blur: passes of the binomial filter [1 2 1] / 4 with taps 1, 2, 4, ... apart,
// first down the columns into a temporary map, then along the rows back into the map, the last pass mixed
// with the unblurred map by a fraction. Every division rounds to nearest (a flag bit aside; see
// pixmap_blur_lanes.h), so that the passes leave the picture as bright as they found it.
// 8-bit: coverage, a missing tap is 0. 32-bit: each byte alone, a missing tap is colour 0 with top byte
// 255 (empty). 16-bit: each 5-bit channel and the flag bit (as a channel of 0 and 1) alone, a missing tap
// is 0 in all of them, so a result is flagged only where all three taps were.
#include "DrawKit/blur_margins.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/pixmap_blur_lanes.h"

namespace {

// The lanes' rounded arithmetic in the names the passes call.
template <class L> struct Rounded {
    using Pixel = typename L::Pixel;
    static constexpr bool kByteLanes = L::kByteLanes;
    static constexpr Pixel kMissing = L::kMissing;
    static Pixel combine(Pixel a, Pixel b, Pixel c) { return L::rounded(a, b, c); }
    static Pixel mix(Pixel b, Pixel v, int32_t f) { return L::mix_rounded(b, v, f); }
};

// Down every column from src into dst: taps above row 0 and below the last row are missing. A pass
// spacing more than half the map has rows with both taps missing.
template <class L> void vertical_step(const CPixmap& src, CPixmap& dst, int32_t s) {
    using T = typename L::Pixel;
    for (int32_t y = 0; y < src.height; ++y) {
        const T* mid = reinterpret_cast<const T*>(src.Row(y));
        const T* up = y - s >= 0 ? reinterpret_cast<const T*>(src.Row(y - s)) : nullptr;
        const T* down = y + s < src.height ? reinterpret_cast<const T*>(src.Row(y + s)) : nullptr;
        T* out = reinterpret_cast<T*>(dst.Row(y));
        if (up != nullptr && down != nullptr && L::kByteLanes) {
            blur_round_bytes(reinterpret_cast<const uint8_t*>(up), reinterpret_cast<const uint8_t*>(mid),
                             reinterpret_cast<const uint8_t*>(down), reinterpret_cast<uint8_t*>(out),
                             src.width * int32_t{sizeof(T)});
        } else if (up != nullptr && down != nullptr) {
            for (int32_t x = 0; x < src.width; ++x)
                out[x] = L::combine(up[x], mid[x], down[x]);
        } else if (up != nullptr) {
            for (int32_t x = 0; x < src.width; ++x)
                out[x] = L::combine(up[x], mid[x], L::kMissing);
        } else if (down != nullptr) {
            for (int32_t x = 0; x < src.width; ++x)
                out[x] = L::combine(L::kMissing, mid[x], down[x]);
        } else {
            for (int32_t x = 0; x < src.width; ++x)
                out[x] = L::combine(L::kMissing, mid[x], L::kMissing);
        }
    }
}

// Along one row of t into out; with a fraction, out's unblurred pixels move toward the blurred value.
template <class L, bool kFinal>
void horizontal_row(const typename L::Pixel* t, typename L::Pixel* out, int32_t w, int32_t s, int32_t f) {
    using T = typename L::Pixel;
    auto store = [&](int32_t x, T v) { out[x] = kFinal ? L::mix(out[x], v, f) : v; };
    auto tap = [&](int32_t i) { return i >= 0 && i < w ? t[i] : L::kMissing; };
    // Columns [lo, hi) have both taps inside the row; the others test each tap.
    const int32_t lo = s < w ? s : w;
    const int32_t hi = w - s > lo ? w - s : lo;
    for (int32_t x = 0; x < lo; ++x)
        store(x, L::combine(tap(x - s), t[x], tap(x + s)));
    if (L::kByteLanes && hi > lo) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(t);
        constexpr int32_t size = sizeof(T);
        auto* to = reinterpret_cast<uint8_t*>(out + lo);
        if (kFinal)
            blur_round_mix_bytes(bytes + (lo - s) * size, bytes + lo * size, bytes + (lo + s) * size, to,
                                 (hi - lo) * size, f);
        else
            blur_round_bytes(bytes + (lo - s) * size, bytes + lo * size, bytes + (lo + s) * size, to,
                             (hi - lo) * size);
    } else {
        for (int32_t x = lo; x < hi; ++x)
            store(x, L::combine(t[x - s], t[x], t[x + s]));
    }
    for (int32_t x = hi; x < w; ++x)
        store(x, L::combine(tap(x - s), t[x], tap(x + s)));
}

template <class L, bool kFinal> void blur_pass(CPixmap& map, CPixmap& temp, int16_t spacing, int32_t f) {
    using T = typename L::Pixel;
    // [1 2 1] is symmetric, so a spacing that wrapped negative in 16 bits blurs as its magnitude.
    const int32_t s = spacing < 0 ? -int32_t{spacing} : spacing;
    vertical_step<L>(map, temp, s);
    for (int32_t y = 0; y < map.height; ++y)
        horizontal_row<L, kFinal>(reinterpret_cast<const T*>(temp.Row(y)), reinterpret_cast<T*>(map.Row(y)),
                                  map.width, s, f);
}

template <bool kFinal> void blur_pass_any(CPixmap& map, CPixmap& temp, int16_t spacing, int32_t f) {
    switch (map.bytes_per_pixel) {
    case 1:
        blur_pass<Rounded<BlurLanes8>, kFinal>(map, temp, spacing, f);
        break;
    case 2:
        blur_pass<Rounded<BlurLanes16>, kFinal>(map, temp, spacing, f);
        break;
    case 4:
        blur_pass<Rounded<BlurLanes32>, kFinal>(map, temp, spacing, f);
        break;
    default:
        break;
    }
}

} // namespace

void CPixmap::BlurPass(CPixmap& temp, int16_t spacing) {
    blur_pass_any<false>(*this, temp, spacing, 0);
}

void CPixmap::BlurFinalPass(CPixmap& temp, int16_t spacing, int32_t fraction) {
    blur_pass_any<true>(*this, temp, spacing, fraction);
}

void CPixmap::Blur(int32_t radius) {
    if (radius == 0 || data == nullptr) return;
    const BlurSchedule plan = blur_schedule(radius);
    CPixmap temp(LongRect{0, 0, width, height}, static_cast<PixelDepth>(bits_per_pixel));
    if (temp.data == nullptr) return;
    for (int32_t i = 0; i < plan.passes; ++i)
        BlurPass(temp, blur_spacing(i));
    // A final pass mixed by nothing leaves every pixel as it was.
    if (plan.fraction != 0)
        BlurFinalPass(temp, plan.passes >= 0 ? blur_spacing(plan.passes) : 0, plan.fraction);
}
