/*
 * Works out the colour under a brush from one point or from five, guided by the stroke's state in
 * stroke_driver and the two bytes defined here. A small radius reads a single pixel; a wider one
 * reads a centre and four points around it, leaves out those the selection excludes when drawing
 * is limited, and averages the rest. The averaging turns each colour byte into an absorbance, sums
 * these, and looks the mean up in the density table to get a byte back. While a mask is edited,
 * its values take the place of the colours.
 */
#include "Pictures/pick_up_color.h"

#include "Color/engine_color_state.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/plane_access.h"
#include "Selections/channel_entry.h"
#include "Strokes/stroke_target.h"

uint8_t layer_may_clear = 0;
uint8_t layer_picks_up = 0;

namespace {

// 1.5 in 16.16. At exactly this radius the arm h further down comes out as 1, so the outer points
// already stand off the centre.
constexpr int32_t kFivePointRadius = 0x18000;

bool editing_mask() {
    return stroke_driver.channel && is_mask_channel_kind(stroke_driver.channel->kind);
}

uint32_t mask_value(picture* pic, int16_t x, int16_t y) {
    return get_mask_pixel_wrapped(pic, stroke_driver.channel->mask, x, y) >> 24;
}

// The pixel laid over white by its coverage; top byte 0.
uint32_t whiten(uint32_t p) {
    // The top byte counts transparency: 0 is full coverage and leaves the pixel as it is, 255
    // gives plain white. Multiplying by 257 stretches the coverage to 0..65535, so a shift by 16
    // can stand in for the division. With t = 128 and c = 0, o is 32639, the shifted product is
    // 127 and the result is 128.
    const uint32_t t = p >> 24;
    if (t == 0) return p;
    const uint32_t o = (255 - t) * 257;
    uint32_t out = 0;
    for (int s = 16; s >= 0; s -= 8) {
        const uint32_t c = (p >> s) & 0xFF;
        out |= (255 - (((255 - c) * o + 0x8000) >> 16)) << s;
    }
    return out;
}

// p laid over what lies under the picture at the canvas point.
uint32_t under_composite(picture* pic, uint32_t p, int32_t cx, int32_t cy) {
    // A pixel with full coverage hides what is under it, so the lookup below is skipped.
    if ((p >> 24) == 0 || stroke_driver.document == nullptr) return p;
    uint32_t u =
        get_composite_pixel_below(stroke_driver.document, pic, static_cast<int16_t>(cx), static_cast<int16_t>(cy));
    combine_pixel_as_layer(pic, &u, p);
    return u;
}

void add_absorbances(int32_t* sum, uint32_t p) {
    sum[0] += engine_color_state.absorbance[(p >> 16) & 0xFF];
    sum[1] += engine_color_state.absorbance[(p >> 8) & 0xFF];
    sum[2] += engine_color_state.absorbance[p & 0xFF];
}

uint32_t density(int32_t absorbance) {
    if (absorbance < 0) absorbance = 0;
    // The table is indexed directly, so a mean outside 0..kDensitySums - 1 has to be clamped
    // first.
    if (absorbance >= kDensitySums) absorbance = kDensitySums - 1;
    return engine_color_state.density[absorbance];
}

// Puts the channels back where add_absorbances took them from; n must not be 0.
uint32_t from_sums(const int32_t* sum, int32_t round, int32_t n) {
    return density((sum[0] + round) / n) << 16 | density((sum[1] + round) / n) << 8 |
           density((sum[2] + round) / n);
}

} // namespace

uint32_t get_pickup_pixel_averaged(picture* pic, int16_t kind, int16_t x, int16_t y, int32_t radius) {
    if (pic == nullptr) return 0;
    const bool is_target = pic == stroke_driver.target;
    const bool whitens = is_target && layer_may_clear;
    const bool mask_edit = editing_mask();

    if (radius < kFivePointRadius) {
        // The multiplication repeats the mask byte in all three colour bytes: 0x80 becomes
        // 0x808080.
        if (mask_edit) return mask_value(pic, x, y) * 0x010101u;
        if (kind != plane_image || !is_target) return get_plane_pixel_wrapped(pic, kind, x, y);
        const uint32_t p = get_plane_pixel_wrapped(pic, plane_image, x, y);
        if (layer_picks_up) return under_composite(pic, p, x + pic->origin_h, y + pic->origin_v);
        return whitens ? whiten(p) : p;
    }

    // Half the radius, rounded to whole pixels: a radius of 5.0 gives 2.5 and so h = 3.
    const auto h = static_cast<int16_t>((radius / 2 + 0x8000) >> 16);
    const int16_t pts[5][2] = {{static_cast<int16_t>(x - h), y},
                               {static_cast<int16_t>(x + h), y},
                               {x, static_cast<int16_t>(y - h)},
                               {x, static_cast<int16_t>(y + h)},
                               {x, y}};
    auto value_at = [&](int i) {
        const int16_t px = pts[i][0], py = pts[i][1];
        const uint32_t v = get_plane_pixel_wrapped(pic, kind, px, py);
        if (layer_picks_up) return under_composite(pic, v, px + pic->origin_h, py + pic->origin_v);
        return whitens ? whiten(v) : v;
    };
    int32_t sum[3] = {0, 0, 0};

    if (is_target && stroke_driver.document && stroke_driver.document->drawing_limited) {
        // Just the points at this exact value drop out, so a partly selected point counts both
        // inside and outside the selection.
        const uint32_t excluded = stroke_driver.document->drawing_outside_selection ? 255 : 0;
        const bool on_document = pic == static_cast<picture*>(stroke_driver.document);
        bool counts[5];
        int32_t n = 0;
        for (int i = 0; i < 5; ++i) {
            const int16_t px = pts[i][0], py = pts[i][1];
            uint32_t sel;
            // The top byte of the document's pixels serves as the selection. A layer's point is
            // first moved by the layer's origin into document coordinates, while a mask's point is
            // used as it stands.
            if (mask_edit)
                sel = get_picture_pixel_wrapped(stroke_driver.document, px, py) >> 24;
            else if (on_document)
                sel = get_plane_pixel_wrapped(pic, kind, px, py) >> 24;
            else
                sel = get_picture_pixel_wrapped(stroke_driver.document, static_cast<int16_t>(px + pic->origin_h),
                                                static_cast<int16_t>(py + pic->origin_v)) >>
                      24;
            counts[i] = sel != excluded;
            if (i < 4 && counts[i]) ++n;
        }
        // The centre counts also when none of the others did, so n is never 0.
        if (!counts[4] && n == 0) counts[4] = true;
        if (counts[4]) ++n;
        const int32_t round = (n + 1) / 2;
        if (mask_edit) {
            int32_t s = 0;
            for (int i = 0; i < 5; ++i)
                if (counts[i]) s += engine_color_state.absorbance[mask_value(pic, pts[i][0], pts[i][1])];
            return density((s + round) / n) * 0x010101u;
        }
        for (int i = 0; i < 5; ++i) {
            if (!counts[i]) continue;
            // On the document itself the top byte has just been read as selection, so the pixel is
            // taken raw; value_at could treat that byte as transparency.
            add_absorbances(sum, on_document ? get_plane_pixel_wrapped(pic, kind, pts[i][0], pts[i][1])
                                             : value_at(i));
        }
        return from_sums(sum, round, n);
    }

    if (mask_edit) {
        int32_t s = 0;
        for (const auto& p : pts)
            s += engine_color_state.absorbance[mask_value(pic, p[0], p[1])];
        return density((s + 3) / 5) * 0x010101u;
    }
    for (int i = 0; i < 5; ++i)
        add_absorbances(sum, value_at(i));
    return from_sums(sum, 3, 5);
}
