// A placement's drawing: the coverage masks of its blurred fill and shadow, and the fill and shadow
// composited into 32-bit pixels (top byte inverted coverage, then red, green, blue) or probed as 8-bit
// coverage. Unblurred parts are drawn straight from the glyph shapes; blurred parts and the inner shadow
// go through the masks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Controls/free_memory.h"
#include "DrawKit/blur_margins.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "Shapes/float_shape_raster.h"
#include "Text/placement_masks.h"
#include "Text/text_placement.h"

namespace {

// Radii and lengths are stored per layout em of 36 units.
constexpr float kStoredPerEm = 36.0f;
// The widest blur a mask is made for, in destination pixels: more would only grow the mask past any
// screen without changing what it shows, and keeps the 16.16 values in range.
constexpr float kWidestMaskBlur = 4096.0f;
// Gives the shared part of two rectangles. The size test after the intersection refuses an empty
// one, so a true answer promises at least one row and one column; callers use those differences as
// loop counts and buffer sizes. On false, out may already have been written and must not be used.
bool overlap(const LongRect& a, const LongRect& b, LongRect& out) {
    if (a.IsDisjoint(b)) return false;
    out = a;
    out.Intersect(b);
    return out.right > out.left && out.bottom > out.top;
}

// Pixels of a blur in the destination, held to a sane range (a radius that is not a number gives none).
float destination_blur(float stored, const float_affine& transform) {
    // The stored value is a fraction of the em and its sign is dropped: 0.5 under a transform of
    // scale 2 gives 0.5 * 36 * 2 = 36 pixels.
    const float r = std::fabs(stored) * kStoredPerEm * float_affine_scale(transform);
    // Written as a negated test because a comparison with a NaN is false: r <= 0 would let one
    // through to the integer conversion. An infinite value passes here and is held by the min
    // below.
    if (!(r > 0.0f)) return 0.0f;
    return std::min(r, kWidestMaskBlur);
}

// Rounds by adding a half before the cut: 1.5 becomes 98304. The widest blur, 4096, becomes
// 268435456, which still fits 32 bits; a value of 32768 or more would not.
int32_t fixed_16_16(float v) {
    return static_cast<int32_t>(v * 65536.0f + 0.5f);
}

// A mask of rect's size, or null when memory is short even after asking for room once.
CPixmap* new_mask(const LongRect& rect) {
    auto* mask = new (std::nothrow) CPixmap(rect, kPixelDepth8);
    if (mask == nullptr && ensure_free_memory()) mask = new (std::nothrow) CPixmap(rect, kPixelDepth8);
    if (mask == nullptr) return nullptr;
    // A pixmap object can exist without its pixels. It is deleted here so that callers have a
    // single failure to test for, the null pointer.
    if (mask->data == nullptr) {
        delete mask;
        return nullptr;
    }
    return mask;
}

// Clears one byte for each pixel of the width, so it is right for 8-bit maps only.
void clear_mask(CPixmap& mask) {
    for (int32_t y = 0; y < mask.height; ++y)
        std::memset(mask.Row(y), 0, static_cast<size_t>(mask.width));
}

enum class mask_part { fill, shadow };

// The mask choice: a soft blur when its radius is set, else a directional one when its length is,
// else, only where unblurred is asked for, the plain coverage. False when no mask could be made.
bool prepare_mask(CObjectPlacement& p, mask_part part, const float_affine& transform, bool unblurred,
                  const LongRect* extra) {
    const bool shadow = part == mask_part::shadow;
    // References into the placement, so that the preparation called below replaces the placement's
    // own mask, rectangle and clip flag for the chosen part.
    CPixmap*& slot = shadow ? p.shadow_mask : p.fill_mask;
    LongRect& rect = shadow ? p.shadow_mask_rect : p.fill_mask_rect;
    uint8_t& clipped = shadow ? p.shadow_mask_clipped : p.fill_mask_clipped;
    const float none[2] = {0.0f, 0.0f};
    const float* offset = shadow ? p.shadow_offset : none;
    const float soft = shadow ? p.shadow_soft_radius : p.fill_soft_radius;
    const float length = shadow ? p.shadow_motion_length : p.fill_motion_length;
    const float angle = shadow ? p.shadow_motion_angle : p.fill_motion_angle;
    // Compared with zero rather than tested for being positive: a negative radius also chooses the
    // soft blur, and destination_blur then takes its size. A soft radius wins over a motion length
    // when both are set.
    if (soft != 0.0f) return p.PrepareSoftMask(slot, rect, transform, clipped, offset, soft, extra);
    if (length != 0.0f) return p.PrepareMotionMask(slot, rect, transform, clipped, offset, length, angle, extra);
    if (unblurred) return p.PrepareSoftMask(slot, rect, transform, clipped, offset, 0.0f, extra);
    // Nothing was asked for, so the slot keeps whatever it held. A true answer therefore doesn't
    // promise a mask, and the caller has to draw this part from the shapes.
    return true;
}

// Narrower than fill_blur_set, which decides whether a mask is prepared: this one decides whether
// the fill is painted through that mask, and takes only a radius or length above zero.
bool fill_blurred(const CObjectPlacement& p) {
    return p.fill_soft_radius > 0.0f || p.fill_motion_length > 0.0f;
}

bool fill_blur_set(const CObjectPlacement& p) {
    return p.fill_soft_radius != 0.0f || p.fill_motion_length != 0.0f;
}

bool shadow_blur_set(const CObjectPlacement& p) {
    return p.shadow_soft_radius != 0.0f || p.shadow_motion_length != 0.0f;
}

// Row 0 and column 0 of the view stand for rect's top left corner, which is why the row loops
// below subtract rect.top and rect.left from destination coordinates.
void view_of(CPixmap& dst, const LongRect& rect, CPixmap& view) {
    dst.SubPixmap(LongRect{0, 0, 0, 0}, rect, view);
}

// Scratch memory for one row, released at the end of the scope. The data is null when the second
// attempt fails too, so users test it before writing. Copying is barred because two owners would
// free the same block.
struct row_buffer {
    explicit row_buffer(size_t bytes) {
        data = QXmalloc(bytes);
        if (data == nullptr && ensure_free_memory()) data = QXmalloc(bytes);
    }
    ~row_buffer() { QXfree(data); }
    row_buffer(const row_buffer&) = delete;
    row_buffer& operator=(const row_buffer&) = delete;
    void* data;
};

// The steps both mask preparations share: the glyph bounds (moved by the offset) in destination pixels,
// joined with the extra rectangle, clipped to the draw rectangle and grown by the blur's margins; the
// mask reused when its size stays, cleared, the coverage rendered and then blurred.
template <typename Blur>
bool prepare_coverage_mask(CObjectPlacement& p, CPixmap*& slot, LongRect& rect, const float_affine& transform,
                           uint8_t& clipped, const float offset[2], const LongRect* extra, int16_t mx, int16_t my,
                           Blur blur) {
    CPixmap* mask = slot;
    // The slot is emptied before anything can fail. Each early return below then leaves it null,
    // and has to delete the mask it took out or the memory would be lost.
    slot = nullptr;
    float_rect b = p.glyph_bounds;
    // The offset is applied before the transform, so it is in layout units and scales and turns
    // with the text.
    if (offset[0] != 0.0f || offset[1] != 0.0f) offset_float_rect(b, float_point{offset[0], offset[1]});
    transform_float_rect(transform, b);
    LongRect i;
    float_rect_to_long_rect(b, i);
    // The inner shadow passes the fill mask's rectangle here. Its own coverage is shifted from the
    // letters, and the knock-out must also reach letter pixels that the shifted copy doesn't
    // cover.
    if (extra != nullptr) i.Union(*extra);
    const LongRect& d = p.draw_rect;
    // Nothing of the part can be seen, which counts as success with an empty slot; rect and
    // clipped keep their old values.
    if (i.IsDisjoint(d)) {
        delete mask;
        return true;
    }
    clipped = (i.top < d.top || i.left < d.left || i.bottom > d.bottom || i.right > d.right) ? 1 : 0;
    // The margins go on after the clipping, so that coverage just outside the draw rectangle can
    // still spread into it. Bounds of -20 to 50 in a draw rectangle of 0 to 100 clip to 0 to 50,
    // and a margin of 8 makes that -8 to 58, a mask 66 wide.
    i.Intersect(d);
    i.Inset(-mx, -my);
    // The kit's maps count rows and columns in 16 bits.
    if (i.right - i.left > 0x7fff || i.bottom - i.top > 0x7fff) {
        delete mask;
        return false;
    }
    const auto h = static_cast<int16_t>(i.bottom - i.top), w = static_cast<int16_t>(i.right - i.left);
    // Only the size decides reuse. The old pixels and position don't matter, since the mask is
    // cleared and given its new rectangle below.
    if (mask == nullptr || mask->height != h || mask->width != w) {
        delete mask;
        mask = new_mask(i);
        if (mask == nullptr) return false;
    }
    rect = i;
    // The mask's pixel 0, 0 lies at i.left, i.top in the destination, so the transform is shifted
    // back by that corner before the shapes are rendered into the mask.
    float_affine local = transform;
    translate_float_affine(local, float_point{static_cast<float>(-i.left), static_cast<float>(-i.top)});
    clear_mask(*mask);
    if (!p.RenderCoverage(offset, *mask, LongRect{0, 0, w, h}, local)) {
        delete mask;
        return false;
    }
    blur(*mask);
    slot = mask;
    return true;
}

// The inner shadow shows only inside the letters: knocked out of the fill's coverage, and nothing at all
// where none of the letters lies in the draw rectangle (no fill mask).
void knock_out_inner_shadow(CObjectPlacement& p) {
    // Without the fill's coverage there is nothing to cut the shadow by, and leaving its mask in
    // place would let the uncut shadow be copied out over the background.
    if (p.fill_mask == nullptr) {
        delete p.shadow_mask;
        p.shadow_mask = nullptr;
        return;
    }
    knock_out_mask(p.fill_mask, p.fill_mask_rect, p.shadow_mask, p.shadow_mask_rect);
}

} // namespace

bool CObjectPlacement::PrepareSoftMask(CPixmap*& slot, LongRect& rect, const float_affine& transform,
                                       uint8_t& clipped, const float offset[2], float radius, const LongRect* extra) {
    const int32_t r = fixed_16_16(destination_blur(radius, transform));
    // The margin comes from the same fixed-point radius that Blur receives, so the two agree. A
    // radius that rounds to 0 leaves the plain coverage, which is how an unblurred mask is made.
    const int16_t m = blur_margin(r);
    return prepare_coverage_mask(*this, slot, rect, transform, clipped, offset, extra, m, m, [r](CPixmap& mask) {
        if (r != 0) mask.Blur(r);
    });
}

// The angle is wrapped to less than one full turn before the conversion, since a large one would
// overflow 16.16: 7.0 becomes about 0.7168, or 46977. The margins are separate across and down
// because the reach of the blur depends on its direction.
bool CObjectPlacement::PrepareMotionMask(CPixmap*& slot, LongRect& rect, const float_affine& transform,
                                         uint8_t& clipped, const float offset[2], float length, float angle,
                                         const LongRect* extra) {
    const int32_t l = fixed_16_16(destination_blur(length, transform));
    // An angle that is not a number blurs along no direction in particular: take 0.
    const int32_t t = std::isfinite(angle) ? fixed_16_16(std::fmod(angle, 6.2831855f)) : 0;
    int16_t mx = 0, my = 0;
    directional_blur_margins(l, t, mx, my);
    return prepare_coverage_mask(*this, slot, rect, transform, clipped, offset, extra, mx, my,
                                 [l, t](CPixmap& mask) {
                                     if (l != 0) mask.DirectionalBlur(l, t);
                                 });
}

bool CObjectPlacement::Draw(CPixmap& dst, const LongRect& rect, const float_affine& transform) {
    UpdateGlyphBounds();
    if (float_rect_is_empty(glyph_bounds)) return true;
    if (fill_opacity == 0.0f && shadow_opacity == 0.0f) return true;
    // Must be set before prepare_mask, which clips the mask to draw_rect and not to a rectangle of
    // its own.
    draw_rect = rect;
    CPixmap view;
    view_of(dst, rect, view);
    // The shadow goes first, so that a shadow behind the letters lies under them.
    if (shadow_active) {
        // An inner shadow needs its mask even when sharp, so the unblurred one is asked for; a
        // sharp shadow behind the letters gets no mask and is drawn from the shapes.
        prepare_mask(*this, mask_part::shadow, transform, shadow_inside != 0, nullptr);
        if (shadow_inside || shadow_opacity == 0.0f) {
            // The inner shadow is drawn with the fill.
        } else if (shadow_blur_set(*this)) {
            composite_color_through_mask(shadow_mask, shadow_mask_rect, view, rect, shadow_color, shadow_opacity,
                                         shadow_composite_method);
        } else {
            DrawShadowShape(dst, rect, transform, false);
        }
    }
    if (fill_opacity != 0.0f) {
        if (fill_blur_set(*this)) prepare_mask(*this, mask_part::fill, transform, false, nullptr);
        if (fill_blurred(*this)) {
            if (shadow_inside && shadow_mask != nullptr)
                DrawFillWithInnerShadow(fill_mask, fill_mask_rect, view, rect, fill_color, fill_opacity, shadow_mask,
                                        shadow_mask_rect, shadow_color, shadow_opacity);
            else
                composite_color_through_mask(fill_mask, fill_mask_rect, view, rect, fill_color, fill_opacity,
                                             fill_composite_method);
        } else {
            DrawFillShape(dst, rect, transform, false);
        }
    }
    return true;
}

// Both maps are cleared first, so every early way out and every pixel no mask reaches reads as no
// coverage. The glyph bounds are taken as they stand; unlike Draw, this doesn't refresh them.
bool CObjectPlacement::ProbeCoverage(CPixmap& fill8, CPixmap& shadow8, const LongRect& rect,
                                     const float_affine& transform, uint8_t& shadow_behind) {
    clear_mask(fill8);
    clear_mask(shadow8);
    shadow_behind = shadow_inside ? 0 : 1;
    draw_rect = rect;
    if (float_rect_is_empty(glyph_bounds)) return true;
    CPixmap fill_view, shadow_view;
    view_of(fill8, rect, fill_view);
    view_of(shadow8, rect, shadow_view);
    LongRect fill_area{};
    const LongRect* extra = nullptr;
    if (fill_opacity != 0.0f) {
        // An inner shadow asks for the fill mask even without a blur, because the knock-out
        // further down reads it.
        prepare_mask(*this, mask_part::fill, transform, shadow_inside != 0, nullptr);
        if (shadow_inside) {
            fill_area = fill_mask_rect;
            extra = &fill_area;
        }
        if (fill_blur_set(*this) || shadow_inside)
            copy_mask_rect(fill_mask, fill_mask_rect, fill_view, rect);
        else
            RenderFillCoverage(fill_view, rect, transform);
    }
    if (shadow_active && shadow_opacity != 0.0f) {
        // An invisible fill still bounds the inner shadow: its mask is made fresh for the knock-out rather
        // than left from an earlier drawing.
        if (shadow_inside && fill_opacity == 0.0f) {
            prepare_mask(*this, mask_part::fill, transform, true, nullptr);
            fill_area = fill_mask_rect;
            extra = &fill_area;
        }
        prepare_mask(*this, mask_part::shadow, transform, shadow_inside != 0, extra);
        // The cut has to come before the copy: until then the mask holds the shifted letters, not
        // the shadow they leave inside the fill.
        if (shadow_inside) knock_out_inner_shadow(*this);
        if (shadow_blur_set(*this) || shadow_inside)
            copy_mask_rect(shadow_mask, shadow_mask_rect, shadow_view, rect);
        else
            RenderShadowCoverage(shadow_view, rect, transform);
    }
    return true;
}

void CObjectPlacement::DrawFillCoverage(CPixmap& dst, const LongRect& rect, const float_affine& transform) {
    if (float_rect_is_empty(glyph_bounds) || fill_opacity == 0.0f) return;
    draw_rect = rect;
    if (fill_blur_set(*this)) prepare_mask(*this, mask_part::fill, transform, false, nullptr);
    if (fill_blurred(*this)) {
        CPixmap view;
        view_of(dst, rect, view);
        mask_to_coverage_bytes(fill_mask, fill_mask_rect, view, rect);
    } else {
        DrawFillShape(dst, rect, transform, true);
    }
}

void CObjectPlacement::DrawShadowCoverage(CPixmap& dst, const LongRect& rect, const float_affine& transform) {
    if (float_rect_is_empty(glyph_bounds) || shadow_opacity == 0.0f) return;
    draw_rect = rect;
    if (!shadow_active) return;
    LongRect fill_area{};
    const LongRect* extra = nullptr;
    // The fill mask is made whatever the fill's opacity is, and before the shadow's, because its
    // rectangle widens the shadow mask and its coverage then cuts it.
    if (shadow_inside) {
        prepare_mask(*this, mask_part::fill, transform, true, nullptr);
        fill_area = fill_mask_rect;
        extra = &fill_area;
    }
    prepare_mask(*this, mask_part::shadow, transform, shadow_inside != 0, extra);
    if (shadow_inside) knock_out_inner_shadow(*this);
    if (shadow_blur_set(*this) || shadow_inside) {
        CPixmap view;
        view_of(dst, rect, view);
        mask_to_coverage_bytes(shadow_mask, shadow_mask_rect, view, rect);
    } else {
        DrawShadowShape(dst, rect, transform, true);
    }
}

// Works on the shadow mask as rendered, without knock_out_mask. Each row starts as solid fill
// colour and is tinted whole by the shadow; the fill colour is then painted back where the shifted
// letters cover, leaving the tint where they don't. The finished row goes to the view through the
// fill's coverage. False means no overlap or no memory, with nothing painted.
bool CObjectPlacement::DrawFillWithInnerShadow(const CPixmap* fill, const LongRect& fill_rect, CPixmap& view,
                                               const LongRect& rect, uint32_t color, float opacity,
                                               const CPixmap* shadow, const LongRect& shadow_rect,
                                               uint32_t shadow_tint, float shadow_amount) {
    LongRect r;
    if (fill == nullptr || !overlap(fill_rect, rect, r)) return false;
    const int32_t w = r.right - r.left;
    row_buffer buffer(static_cast<size_t>(w) * sizeof(uint32_t));
    if (buffer.data == nullptr) return false;
    auto* row = static_cast<uint32_t*>(buffer.data);
    // Moves the shadow's rectangle into the coordinates of the row buffer, where r's corner is 0,
    // 0.
    LongRect s = shadow_rect;
    s.Offset(FixedPoint{-r.left, -r.top});
    const int16_t shadow_method = kit_composite_method(shadow_composite_method);
    const int16_t method = kit_composite_method(fill_composite_method);
    const int32_t tint = raster_amount(shadow_amount), amount = raster_amount(opacity);
    for (int32_t i = 0; i < r.bottom - r.top; ++i) {
        std::fill(row, row + w, color);
        composite_color_row(shadow_method, tint, row, shadow_tint, static_cast<int16_t>(w));
        // Rows and columns beyond the shadow mask keep the full tint. With r from 10 to 30 and the
        // shadow from 15 to 40, s runs from 5 to 30, so v is 5, end is 20, and 15 pixels are
        // painted back from mask column 0.
        if (shadow != nullptr && s.right > 0 && s.left < w && s.top <= i && i < s.bottom) {
            const int32_t v = std::max(0, s.left), end = std::min(w, s.right);
            composite_color_coverage_row(kCompositeNormal, kFullRasterAmount, row + v, color,
                                         shadow->Row(i - s.top) + (v - s.left), static_cast<int16_t>(end - v));
        }
        const uint8_t* coverage = fill->Row(r.top + i - fill_rect.top) + (r.left - fill_rect.left);
        auto* pixels = reinterpret_cast<uint32_t*>(view.Row(r.top + i - rect.top)) + (r.left - rect.left);
        composite_pixels_coverage_row(method, amount, pixels, row, coverage, static_cast<int16_t>(w));
    }
    return true;
}

bool composite_color_through_mask(const CPixmap* mask, const LongRect& mask_rect, CPixmap& view,
                                  const LongRect& rect, uint32_t color, float opacity, int16_t method) {
    LongRect r;
    // A missing mask is how a part outside the draw rectangle arrives here, so it counts as
    // success with nothing to paint.
    if (mask == nullptr || !overlap(mask_rect, rect, r)) return true;
    const int16_t kit = kit_composite_method(method);
    const int32_t amount = raster_amount(opacity);
    const auto w = static_cast<int16_t>(r.right - r.left);
    for (int32_t y = r.top; y < r.bottom; ++y)
        composite_color_coverage_row(kit, amount,
                                     reinterpret_cast<uint32_t*>(view.Row(y - rect.top)) + (r.left - rect.left),
                                     color, mask->Row(y - mask_rect.top) + (r.left - mask_rect.left), w);
    return true;
}

// Replaces the top byte and keeps the colour: coverage 200 over 0x12345678 stores 255 - 200 = 55,
// giving 0x37345678. Pixels outside the mask keep the byte they had.
bool mask_to_coverage_bytes(const CPixmap* mask, const LongRect& mask_rect, CPixmap& view, const LongRect& rect) {
    LongRect r;
    if (mask == nullptr || !overlap(mask_rect, rect, r)) return true;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* m = mask->Row(y - mask_rect.top) + (r.left - mask_rect.left);
        auto* pixels = reinterpret_cast<uint32_t*>(view.Row(y - rect.top)) + (r.left - rect.left);
        for (int32_t x = 0; x < r.right - r.left; ++x)
            pixels[x] = (pixels[x] & 0x00ffffffu) | uint32_t(255 - m[x]) << 24;
    }
    return true;
}

// Overwrites just the overlap, so the rest of the view has to be cleared beforehand, as
// ProbeCoverage does.
bool copy_mask_rect(const CPixmap* mask, const LongRect& mask_rect, CPixmap& view8, const LongRect& rect) {
    LongRect r;
    if (mask == nullptr || !overlap(mask_rect, rect, r)) return true;
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::memcpy(view8.Row(y - rect.top) + (r.left - rect.left), mask->Row(y - mask_rect.top) + (r.left - mask_rect.left),
                    static_cast<size_t>(r.right - r.left));
    return true;
}

bool knock_out_mask(const CPixmap* fill, const LongRect& fill_rect, CPixmap* shadow, const LongRect& shadow_rect) {
    if (fill == nullptr) return false;
    if (shadow == nullptr) return true;
    // No letter lies under any of the shadow, so none of it may show.
    if (fill_rect.IsDisjoint(shadow_rect)) {
        clear_mask(*shadow);
        return true;
    }
    const int32_t w = shadow->width;
    // At least one byte is requested, so that a mask of no width isn't mistaken for a failed
    // allocation.
    row_buffer buffer(static_cast<size_t>(std::max(w, 1)));
    if (buffer.data == nullptr) return false;
    auto* f = static_cast<uint8_t*>(buffer.data);
    for (int32_t y = 0; y < shadow->height; ++y) {
        // Columns and rows the fill mask doesn't reach must count as zero coverage, which makes
        // the shadow there zero as well.
        std::memset(f, 0, static_cast<size_t>(w));
        const int32_t row = shadow_rect.top + y;
        if (row >= fill_rect.top && row < fill_rect.bottom) {
            // With a shadow mask from 10 to 40 and a fill from 20 to 60, columns 20 to 40 are
            // shared: 20 bytes go to f + 10, read from the fill's column 0.
            const int32_t from = std::max(shadow_rect.left, fill_rect.left);
            const int32_t to = std::min(shadow_rect.left + w, fill_rect.right);
            if (from < to)
                std::memcpy(f + (from - shadow_rect.left), fill->Row(row - fill_rect.top) + (from - fill_rect.left),
                            static_cast<size_t>(to - from));
        }
        uint8_t* s = shadow->Row(y);
        // Letter coverage times what the shifted letters leave open, rounded: f 200 and s 55 give
        // (200 * 200 + 127) / 255 = 157. The result overwrites the shadow mask, so a second run on
        // the same mask would invert it again.
        for (int32_t x = 0; x < w; ++x)
            s[x] = static_cast<uint8_t>((f[x] * (255 - s[x]) + 127) / 255);
    }
    return true;
}

