/*
 * Averages a square block of pixels down before it is drawn at a small zoom. The zoom becomes a
 * view ratio and the ratio a factor; groups of pixels, and mask bytes when given, are averaged
 * into two shared scratch tiles, and the block size and mapping are divided to match. A result has
 * to be used before the next reduction, which writes over the same tiles.
 */
#include "FileFormats/display_reduction.h"

#include "Base/general_prefs.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"


namespace {

constexpr Fixed kOneAndHalf = 0x18000;
constexpr Fixed kTwo = 0x20000;
// Its top byte of 255 means a coverage of 0.
constexpr uint32_t kEmptyPixel = 0xFFFFFFFFu;

// The two scratch tiles, taken on first use and kept for the rest of the run.
struct reduction_tiles {
    ITile* pixels = nullptr;
    ITile* mask = nullptr;
    // A tile that could not be had stays null and is asked for again on the next call.
    bool get() {
        if (!pixels) pixels = RIP_instance().GetTileManager().grab_tile();
        if (!mask) mask = RIP_instance().GetTileManager().grab_tile();
        return pixels && mask;
    }
};

reduction_tiles& scratch() {
    static reduction_tiles tiles;
    return tiles;
}

// The preference to filter the view below 100 % (the Preferences' General page).
bool reduction_on() {
    return (general_prefs.u8(prefs_offset::options) & kPrefsFilterBelow100) != 0;
}

Fixed view_ratio(Fixed zoom) {
    // A zoom of 0.25 (0x4000) gives 4.0 (0x40000). Zero or negative zooms count as 1.0, for which
    // no reduction applies.
    return zoom > 0 ? fixed_div(0x10000, zoom) : 0x10000;
}

uint32_t top_of(uint32_t p) {
    return p >> 24;
}

// 32-bit top byte, red, green, blue; weights w = 255 - top (255 when opaque); an empty cell is 0xFFFFFFFF.
uint32_t weighted_mean(const uint32_t* const* cells, int32_t count, bool opaque, bool empty_when_unweighted) {
    uint32_t tops = 0, weights = 0;
    uint64_t r = 0, g = 0, b = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = *cells[i];
        // Covered pixels alone decide the colour: an opaque pixel with red 200 and a fully
        // transparent one with red 0 average to red 200, not 100, while the top byte becomes 255 /
        // 2 = 127.
        const uint32_t w = opaque ? 255u : 255u - top_of(p);
        tops += top_of(p);
        weights += w;
        r += uint64_t(w) * ((p >> 16) & 0xFF);
        g += uint64_t(w) * ((p >> 8) & 0xFF);
        b += uint64_t(w) * (p & 0xFF);
    }
    if (weights == 0) {
        if (empty_when_unweighted) return kEmptyPixel;
        weights = 1;
    }
    return (tops / uint32_t(count)) << 24 | uint32_t(r / weights) << 16 | uint32_t(g / weights) << 8 |
           uint32_t(b / weights);
}

} // namespace

int32_t display_reduction_factor(Fixed q) {
    if (q < kOneAndHalf) return 0;
    if (q < kTwo) return kTwoThirds;
    const int32_t whole = q >> 16;
    if (whole >= 16) return 16;
    if (whole >= 12) return 12;
    if (whole >= 10) return 10;
    if (whole >= 8) return 8;
    if (whole == 7) return 6;
    return whole;
}

bool display_reduces_at(Fixed zoom) {
    return reduction_on() && display_reduction_factor(view_ratio(zoom)) != 0;
}

void snap_rect_to_reduction(Rect* r, Fixed zoom) {
    if (!reduction_on()) return;
    int32_t k = display_reduction_factor(view_ratio(zoom));
    if (k == 0) return;
    // kTwoThirds is a marker of -1, not a divisor, so it must be replaced before the rounding.
    if (k == kTwoThirds) k = 3;
    // With factor 4, a top of 10 becomes 8 and a bottom of 10 becomes 12, so the rectangle can
    // only grow. Negative coordinates are left alone.
    auto down = [k](int16_t v) { return v >= 0 ? int16_t(v / k * k) : v; };
    auto up = [k](int16_t v) { return v >= 0 ? int16_t((int32_t(v) + k - 1) / k * k) : v; };
    r->top = down(r->top);
    r->left = down(r->left);
    r->bottom = up(r->bottom);
    r->right = up(r->right);
}

const uint32_t* reduce_for_display(const uint32_t* pixels, const uint8_t** mask, Fixed* zoom, int32_t* n,
                                   Fixed mapping[8], bool opaque) {
    const Fixed q = view_ratio(*zoom);
    *zoom = q;
    const int32_t k = display_reduction_factor(q);
    const int32_t side = *n;
    if (!reduction_on() || k == 0 || side <= 0 || side > kRipTileSide) return pixels;
    reduction_tiles& tiles = scratch();
    if (!tiles.get()) return pixels;
    uint32_t* out = tiles.pixels->GetData();
    auto* out_mask = reinterpret_cast<uint8_t*>(tiles.mask->GetData());
    const uint8_t* in_mask = mask ? *mask : nullptr;
    const int32_t in_stride = side * 4;
    if (k == kTwoThirds) {
        // Each 3 x 3 group becomes 2 x 2 pixels, each the mean of one of the four overlapping 2 x
        // 2 windows in the group; the middle pixel counts in all four. A side of 9 has 3 groups
        // and comes out as 6.
        const int32_t cells = side / 3, out_side = 2 * side / 3, out_stride = out_side * 4;
        for (int32_t cy = 0; cy < cells; ++cy)
            for (int32_t cx = 0; cx < cells; ++cx)
                for (int32_t i = 0; i < 2; ++i)
                    for (int32_t j = 0; j < 2; ++j) {
                        const int32_t y = cy * 3 + i, x = cx * 3 + j;
                        const uint32_t* window[4] = {&pixels[y * side + x], &pixels[y * side + x + 1],
                                                     &pixels[(y + 1) * side + x], &pixels[(y + 1) * side + x + 1]};
                        out[(cy * 2 + i) * out_side + cx * 2 + j] = weighted_mean(window, 4, opaque, !opaque);
                        if (in_mask) {
                            const uint32_t sum = uint32_t(in_mask[y * in_stride + x]) + in_mask[y * in_stride + x + 1] +
                                                 in_mask[(y + 1) * in_stride + x] + in_mask[(y + 1) * in_stride + x + 1];
                            out_mask[(cy * 2 + i) * out_stride + cx * 2 + j] = uint8_t(sum >> 2);
                        }
                    }
        *n = out_side;
        for (int i = 0; i < 8; ++i) mapping[i] = fixed_div(mapping[i], kOneAndHalf);
    } else {
        const int32_t out_side = side / k, out_stride = out_side * 4;
        // Room for the largest factor, 16, which gathers 256 pixels per output pixel.
        const uint32_t* cell[16 * 16];
        for (int32_t oy = 0; oy < out_side; ++oy)
            for (int32_t ox = 0; ox < out_side; ++ox) {
                int32_t count = 0;
                uint32_t mask_sum = 0;
                for (int32_t y = oy * k; y < oy * k + k; ++y)
                    for (int32_t x = ox * k; x < ox * k + k; ++x) {
                        cell[count++] = &pixels[y * side + x];
                        if (in_mask) mask_sum += in_mask[y * in_stride + x];
                    }
                out[oy * out_side + ox] = weighted_mean(cell, count, opaque, true);
                if (in_mask) out_mask[oy * out_stride + ox] = uint8_t(mask_sum / uint32_t(k * k));
            }
        *n = out_side;
        // The mapping shrinks with the block: at factor 4, 64.0 becomes 16.0. *zoom is not divided
        // and still holds the full view ratio.
        for (int i = 0; i < 8; ++i) mapping[i] = fixed_div(mapping[i], k << 16);
    }
    if (in_mask) *mask = out_mask;
    return out;
}
