// Drawing the kit's fonts: glyph coverage bitmaps at sub-pixel pen phases, cached per glyph and size, the
// font's limit of bitmaps with the reuse of old blocks, and the drawing of a character from its bitmap or
// from its outline.
#include <new>

#include "DrawKit/fixed_matrix.h"
#include "DrawKit/fixed_product.h"
#include "DrawKit/font.h"
#include "DrawKit/kit_memory.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/shape_rendering.h"

namespace {

// Small text takes more pen phases so that it stays evenly spaced: 8 up to 10 pixels per em, 4 up to 16,
// 2 up to 22, then whole pixels. The answer is the phase count's log2.
int16_t phase_shift(int32_t size) {
    if (size <= 0xA0000) return 3;
    if (size <= 0x100000) return 2;
    if (size <= 0x160000) return 1;
    return 0;
}

// The whole pixels a glyph covers at the size, moved right by the phase's fraction of a pixel, and the
// matrix that maps its em units there.
void glyph_pixel_rect(const GlyphRecord& glyph, int32_t size, int16_t phase, int16_t shift, FixedMatrix& m,
                      LongRect& pixels) {
    m.Set(size, 0, 0, size, (static_cast<int32_t>(phase) << 16) >> shift, 0);
    LongRect r = glyph.bounds;
    m.TransformRect(r);
    r.FixedToInt(pixels);
}

bool is_empty(const LongRect& r) {
    return r.right < r.left || r.bottom < r.top;
}

} // namespace

bool CFont::FitsBitmapCache(const GlyphRecord& glyph, int32_t size) const {
    FixedMatrix m;
    LongRect pixels;
    glyph_pixel_rect(glyph, size, 0, 0, m, pixels);
    if (is_empty(pixels)) return true;
    // A later phase moves the glyph right by less than a pixel, which may add one column.
    const int64_t width = static_cast<int64_t>(pixels.right) - pixels.left + 1;
    const int64_t height = static_cast<int64_t>(pixels.bottom) - pixels.top;
    return width * height <= kGlyphBitmapMaxBytes;
}

GlyphBitmap* CFont::GetScaledBitmap(uint16_t c, int32_t size, int32_t pen_h, int32_t& whole_pixel) {
    GlyphRecord* glyph = GetGlyph(c);
    if (glyph == nullptr) return nullptr;
    const int16_t shift = phase_shift(size);
    CScaledBitmapCache* cache = nullptr;
    for (CQueue* n = glyph->sizes.next; n != &glyph->sizes && cache == nullptr; n = n->next)
        if (static_cast<CScaledBitmapCache*>(n)->size == size) cache = static_cast<CScaledBitmapCache*>(n);
    // A size gets a cache only when the glyph fits it, so a cache found answers that too.
    if (cache == nullptr) {
        if (!FitsBitmapCache(*glyph, size)) return nullptr;
        cache = new (std::nothrow) CScaledBitmapCache(size);
        if (cache == nullptr) return nullptr;
        // Linked in ahead of the first cache: the newest size is found first.
        glyph->sizes.next->Append(cache);
    }
    // The pen in 1/2^shift pixels, halves up. It is kept in 32 bits so that a pen far to the right keeps
    // its place instead of wrapping at 16 bits.
    const auto q = static_cast<int32_t>(((static_cast<int64_t>(pen_h) << shift) + 0x8000) >> 16);
    whole_pixel = q >> shift;
    const auto phase = static_cast<int16_t>(q & ((1 << shift) - 1));
    GlyphBitmap*& slot = cache->slots[phase];
    if (slot == nullptr) {
        GlyphBitmap* bitmap = RenderBitmap(c, size, phase, shift);
        if (bitmap == nullptr) return nullptr;
        bitmap->cache = cache;
        bitmap->phase = phase;
        slot = bitmap;
    }
    return slot;
}

GlyphBitmap* CFont::RenderBitmap(uint16_t c, int32_t size, int16_t phase, int16_t shift) {
    GlyphRecord* glyph = GetGlyph(c);
    if (glyph == nullptr) return nullptr;
    FixedMatrix m;
    LongRect pixels;
    glyph_pixel_rect(*glyph, size, phase, shift, m, pixels);
    const bool empty = is_empty(pixels);
    const int32_t width = empty ? 0 : pixels.right - pixels.left;
    const int32_t height = empty ? 0 : pixels.bottom - pixels.top;
    // The product in 64 bits: a glyph too large for a 16-bit block gets none, and callers draw it from
    // its outline.
    const int64_t bytes = static_cast<int64_t>(width) * height;
    if (bytes > kGlyphBitmapMaxBytes) return nullptr;

    GlyphBitmap* bitmap = nullptr;
    if (bitmap_count >= kFontBitmapLimit) {
        for (CQueue* n = bitmaps.next; n != &bitmaps && bitmap == nullptr; n = n->next)
            if (static_cast<GlyphBitmap*>(n)->capacity >= bytes) bitmap = static_cast<GlyphBitmap*>(n);
        if (bitmap != nullptr) {
            bitmap->Unlink();
            bitmaps.Append(bitmap);
            if (bitmap->cache != nullptr) bitmap->cache->slots[bitmap->phase] = nullptr;
        } else if (!bitmaps.IsEmpty()) {
            FreeBitmap(static_cast<GlyphBitmap*>(bitmaps.next));
        }
    }
    if (bitmap == nullptr) {
        const auto capacity = static_cast<int16_t>((bytes + 15) & 0xfff0);
        void* block =
            kit_alloc_block(static_cast<uint32_t>(sizeof(GlyphBitmap)) + static_cast<uint16_t>(capacity));
        if (block == nullptr) return nullptr;
        bitmap = new (block) GlyphBitmap();
        bitmap->capacity = capacity;
        bitmaps.Append(bitmap);
        ++bitmap_count;
    }
    bitmap->cache = nullptr;
    bitmap->phase = phase;
    bitmap->rect = pixels;
    if (bytes == 0) return bitmap;

    CPixmap coverage;
    coverage.DescribePixels(bitmap->Coverage(), width, height, 8);
    coverage.Fill(0);
    m.Translate(FixedPoint{-pixels.left * 65536, -pixels.top * 65536});
    const LongRect clip = {0, 0, width, height};
    for (CQueue* n = glyph->contours.next; n != &glyph->contours; n = n->next)
        fill_shape_mask(scan_converter, *static_cast<CShape*>(n), m, coverage, clip);
    return bitmap;
}

void CFont::Advance(const int32_t metrics[4], int32_t size, FixedPoint& pen) const {
    pen.h = wrap_add32(pen.h, fixed_product(metrics[2], size));
    pen.v = wrap_add32(pen.v, fixed_product(metrics[3], size));
}

void CFont::FillOutline(GlyphRecord& glyph, CPixmap& dst, int32_t size, const FixedPoint& pen, uint32_t color,
                        int32_t amount, int16_t method, const LongRect& clip) {
    FixedMatrix m;
    m.Set(size, 0, 0, size, pen.h, pen.v);
    for (CQueue* n = glyph.contours.next; n != &glyph.contours; n = n->next) {
        auto* contour = static_cast<CShape*>(n);
        contour->fill_color = color;
        contour->fill_opacity = amount;
        fill_shape(scan_converter, *contour, static_cast<uint16_t>(method), m, dst, clip, 0, 0, 0);
    }
}

void CFont::DrawChar(CPixmap& dst, uint16_t c, int32_t size, FixedPoint& pen, uint32_t color, int32_t amount,
                     int16_t method, const LongRect* clip) {
    // Drawing stays inside the map whatever clip the caller gives.
    LongRect bounds = {0, 0, dst.width, dst.height};
    if (clip != nullptr) bounds.Intersect(*clip);

    if (japanese) {
        // The glyph is asked for once: one that cannot be had draws nothing and moves nothing.
        GlyphRecord* glyph = GetGlyph(c);
        if (glyph == nullptr) return;
        if (c != 32 && c != 13) {
            if (!is_empty(bounds)) FillOutline(*glyph, dst, size, pen, color, amount, method, bounds);
            ReleaseGlyph(c);
        }
        Advance(glyph->metrics, size, pen);
        return;
    }

    GlyphRecord* glyph = GetGlyph(c);
    if (c == 32) {
        if (glyph != nullptr) Advance(glyph->metrics, size, pen);
        return;
    }
    if (glyph == nullptr) return;
    int32_t whole = 0;
    GlyphBitmap* bitmap = GetScaledBitmap(c, size, pen.h, whole);
    if (bitmap == nullptr) {
        // Memory short: nothing drawn, the pen stays.
        if (FitsBitmapCache(*glyph, size)) return;
        // Too large for the cache's 16-bit blocks: filled from the outline, as a Japanese font draws.
        if (!is_empty(bounds)) FillOutline(*glyph, dst, size, pen, color, amount, method, bounds);
        Advance(glyph->metrics, size, pen);
        return;
    }
    LongRect placed = bitmap->rect;
    placed.Offset(FixedPoint{whole, static_cast<int32_t>((static_cast<int64_t>(pen.v) + 0x8000) >> 16)});
    if (!placed.IsDisjoint(bounds)) {
        // From the coverage straight into the map's rows: a glyph is a few pixels a row, so the rows are
        // reached without views of the two maps.
        LongRect shared = placed;
        shared.Intersect(bounds);
        const int32_t stride = bitmap->rect.right - bitmap->rect.left;
        const uint8_t* coverage = bitmap->Coverage() +
                                  static_cast<intptr_t>(shared.top - placed.top) * stride +
                                  (shared.left - placed.left);
        auto* first = dst.Row(shared.top) + static_cast<intptr_t>(shared.left) * 4;
        composite_color_coverage_rows(method, amount, first, dst.row_step, color, coverage, stride,
                                      static_cast<int16_t>(shared.right - shared.left),
                                      shared.bottom - shared.top);
    }
    Advance(glyph->metrics, size, pen);
}
