/*
 * Blends rows of new and old pixels by a mask byte, and trims a copy so that it stays inside both
 * of its pictures.
 */
#include "Selections/selection_mix.h"

#include <algorithm>

#include "Color/layer_combine.h"

void mix_by_own_mask(uint32_t* n, const uint32_t* o, int32_t count) {
    // Times 257 spreads a byte over the full 16-bit range: 255 becomes 65535 and 128 becomes
    // 32896.
    for (int32_t i = 0; i < count; ++i)
        n[i] = (o[i] & 0xFF000000u) | blend_rgb(n[i], o[i], (o[i] >> 24) * 257);
}

void mix_by_selection_rgb(uint32_t* n, const uint32_t* o, const uint32_t* s, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        n[i] = (o[i] & 0xFF000000u) | blend_rgb(n[i], o[i], (s[i] >> 24) * 257);
}

void mix_by_selection_argb(uint32_t* n, const uint32_t* o, const uint32_t* s, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        n[i] = blend_argb(n[i], o[i], (s[i] >> 24) * 257);
}

bool clip_copy_rects(Rect* source, int16_t* dest_h, int16_t* dest_v, int16_t source_height,
                     int16_t source_width, int16_t dest_height, int16_t dest_width) {
    // Works in 32 bits so that the shifts below cannot overflow the 16-bit coordinates.
    int32_t top = source->top, left = source->left, bottom = source->bottom, right = source->right;
    int32_t dv = *dest_v, dh = *dest_h;
    // Into the source picture.
    if (top < 0) dv -= top, top = 0;
    // Whatever is cut off the source moves the destination along: left = -5 with a destination of
    // 10 becomes 0 and 15.
    if (left < 0) dh -= left, left = 0;
    bottom = std::min<int32_t>(bottom, source_height);
    right = std::min<int32_t>(right, source_width);
    // Into the destination picture.
    if (dv < 0) top -= dv, dv = 0;
    if (dh < 0) left -= dh, dh = 0;
    // The far edges are limited last, since they depend on the corner as already moved.
    bottom = std::min<int32_t>(bottom, top + (dest_height - dv));
    right = std::min<int32_t>(right, left + (dest_width - dh));
    // Returns before anything is written, so the caller's rectangle and position are unchanged on
    // false.
    if (bottom <= top || right <= left) return false;
    *source = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                   static_cast<int16_t>(right)};
    *dest_h = static_cast<int16_t>(dh);
    *dest_v = static_cast<int16_t>(dv);
    return true;
}
