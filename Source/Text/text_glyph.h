#pragma once
// One character of a text placement: its code, its outline contours in layout space (one em is 36
// units, y down), its advance, its pen position and the colour its contours are drawn in. Line breaks
// (code 13) are glyphs too, with no outline and no font.
#include <cstdint>

#include "Base/long_rect.h"
#include "DrawKit/growable_array.h"
#include "Shapes/float_geometry.h"

class CFont;
struct float_shape;
class CPixmap;
class CTextPlacement;

struct text_glyph {
    uint32_t code = 0; // a byte, 13 for a line break, or lead byte x 256 + trail byte
    // Top-level outline contours; holes hang below them.
    growable_array<float_shape*> contours;
    int32_t metric_vector[2] = {0, 0}; // 16.16
    int32_t advance[2] = {0, 0};       // 16.16; layout adds x / 65536 to the pen
    CTextPlacement* owner = nullptr;
    CFont* font = nullptr;                // null for a line break
    uint32_t color = 0;                   // 0x00RRGGBB
    float position[2] = {0.0f, 0.0f};     // pen position: left end of the advance on the baseline
    float_rect bounds = empty_float_rect; // cached canvas bounds of the mapped outline
    uint8_t bounds_valid = 0;
};

void init_text_glyph(text_glyph* g, CTextPlacement* owner);
// A new glyph of the owner, or null when memory is short even after asking for room once.
text_glyph* new_text_glyph(CTextPlacement* owner);
// Clears the outline and frees the glyph.
void delete_text_glyph(text_glyph* g);
// Moves the pen position and every contour; false at the first contour that cannot be moved.
bool move_text_glyph(text_glyph* g, const float offset[2]);
void clear_glyph_outline(text_glyph* g);
// Builds the outline at the outline matrix from the font. Outlines are not built yet: the glyph keeps
// no contours and a zero advance, and the call succeeds.
bool build_glyph_outline(text_glyph* g, uint16_t code, const float_affine& outline_matrix, CFont* font);
// The cached bounds, recomputed from the mapped contours when they are out of date.
float_rect text_glyph_bounds(text_glyph* g);
// The middle of the advance on the baseline.
void glyph_anchor(const text_glyph* g, float out[2]);
void set_glyph_color(text_glyph* g, uint32_t color);
void set_glyph_opacity(text_glyph* g, float opacity);

// Drawing of one glyph's contours; each is false at the first contour that fails. A glyph without
// contours draws nothing and succeeds.
bool draw_glyph_fill(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m, int16_t method,
                     bool force);
bool draw_glyph_shadow(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m,
                       uint32_t color, float opacity, int16_t method, bool force);
bool render_glyph_coverage(text_glyph* g, const float offset[2], CPixmap& mask, const LongRect& area,
                           const float_affine& m);
bool render_glyph_shadow_coverage(text_glyph* g, CPixmap& mask, const LongRect& area, const float_affine& m);
