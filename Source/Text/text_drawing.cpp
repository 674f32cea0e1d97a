/*
 * Draws a text block's placement into a caller's 32-bit buffer and probes its coverage at a single
 * pixel. The three drawing functions differ only in the part they name: draw_part checks the
 * input, wraps the buffer in a pixmap, clips the area and picks the placement's call. The probe
 * asks the placement directly and applies the block's opacities itself.
 */
#include "Text/text_drawing.h"

#include <cstdlib>

#include "Base/long_rect.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/pixmap.h"
#include "Text/text_block.h"
#include "Text/text_placement.h"

namespace {

constexpr float kInvisible = 0.001f;

enum class text_part { whole, fill, shadow };

// The placement's opacity of a part that does not show is held at 0 for one drawing, so that each part
// is gated on its own opacity alone.
class hidden_parts {
  public:
    // Both opacities are saved in the initialisers, before the body zeroes either, so the
    // destructor puts back the real values.
    hidden_parts(CObjectPlacement& p, bool fill_shows, bool shadow_shows)
        : placement(p), fill(p.fill_opacity), shadow(p.shadow_opacity) {
        if (!fill_shows) p.fill_opacity = 0.0f;
        if (!shadow_shows) p.shadow_opacity = 0.0f;
    }
    ~hidden_parts() {
        placement.fill_opacity = fill;
        placement.shadow_opacity = shadow;
    }
    hidden_parts(const hidden_parts&) = delete;
    hidden_parts& operator=(const hidden_parts&) = delete;

  private:
    CObjectPlacement& placement;
    float fill, shadow;
};

void draw_part(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w, const Rect& area,
               text_part part) {
    if (b == nullptr || b->placement == nullptr || pixels == nullptr || w <= 0) return;
    const bool fill_shows = b->opacity > kInvisible, shadow_shows = b->shadow_opacity > kInvisible;
    // One visible part is enough to go on: with the fill at 0 and the shadow at 0.5, the fill is
    // zeroed below and the shadow still drawn.
    if (part == text_part::whole && !fill_shows && !shadow_shows) return;
    if (part == text_part::fill && !fill_shows) return;
    if (part == text_part::shadow && !shadow_shows) return;
    // A height of -20 describes the same 20 rows as 20 does.
    const int32_t rows = std::abs(h);
    CPixmap destination;
    destination.DescribePixels(pixels, w, rows, 32);
    // Never past the buffer, whatever area the caller names.
    LongRect r{area.left, area.top, area.right, area.bottom};
    const LongRect buffer{0, 0, w, rows};
    if (r.IsDisjoint(buffer)) return;
    r.Intersect(buffer);
    CTextPlacement* p = b->placement;
    p->PrepareDrawing();
    // Must stay a named local: it lives until the function returns, so the zeroed opacities hold
    // through the switch, whereas a temporary would restore them before the draw.
    const hidden_parts hidden(*p, fill_shows, shadow_shows);
    switch (part) {
    case text_part::whole:
        p->Draw(destination, r, m);
        break;
    case text_part::fill:
        p->DrawFillCoverage(destination, r, m);
        break;
    case text_part::shadow:
        p->DrawShadowCoverage(destination, r, m);
        break;
    }
}

uint8_t scaled_coverage(uint8_t coverage, float opacity) {
    // Clamped before narrowing to a byte: 200 at 0.5 gives 100, while 255 at 1.2 gives 306, which
    // would wrap to 50 without the limit.
    const int16_t v = float_to_short_nearest(static_cast<float>(coverage) * opacity);
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace

void draw_text_layer_pixels(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                            const Rect& area) {
    draw_part(b, m, pixels, h, w, area, text_part::whole);
}

void draw_text_fill_pixels(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                           const Rect& area) {
    draw_part(b, m, pixels, h, w, area, text_part::fill);
}

void draw_text_shadow_pixels(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                             const Rect& area) {
    draw_part(b, m, pixels, h, w, area, text_part::shadow);
}

void text_coverage_at(text_block* b, const float_affine& m, uint8_t& text_coverage, uint8_t& shadow_coverage,
                      uint8_t& shadow_behind) {
    // Cleared first, so the early returns leave all three at 0.
    text_coverage = 0;
    shadow_coverage = 0;
    shadow_behind = 0;
    if (b == nullptr || b->placement == nullptr) return;
    // A single invisible part needs no test of its own, since even 255 at 0.001 scales to about
    // 0.26 and rounds to 0.
    if (!(b->opacity > kInvisible || b->shadow_opacity > kInvisible)) return;
    uint8_t fill_byte = 0, shadow_byte = 0;
    CPixmap fill, shadow;
    fill.DescribePixels(&fill_byte, 1, 1, 8);
    shadow.DescribePixels(&shadow_byte, 1, 1, 8);
    b->placement->ProbeCoverage(fill, shadow, LongRect{0, 0, 1, 1}, m, shadow_behind);
    text_coverage = scaled_coverage(fill_byte, b->opacity);
    shadow_coverage = scaled_coverage(shadow_byte, b->shadow_opacity);
}
