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
struct layer_header;
struct picture;

struct text_glyph {
    // The contours grow like the placement's character array.
    static constexpr uint32_t kContourFlags = growable_array_base::kGrowProportional |
                                              growable_array_base::kOwnsStorage |
                                              growable_array_base::kZeroFill | 0x8000;

    uint32_t code = 0; // a byte, 13 for a line break, or lead byte x 256 + trail byte
    // Top-level outline contours; holes hang below them.
    growable_array<float_shape*> contours{kContourFlags};
    int32_t metric_vector[2] = {0, 0}; // 16.16
    int32_t advance[2] = {0, 0};       // 16.16; layout adds x / 65536 to the pen
    CTextPlacement* owner = nullptr;
    CFont* font = nullptr;                // null for a line break
    uint32_t color = 0;                   // 0x00RRGGBB
    float position[2] = {0.0f, 0.0f};     // pen position: left end of the advance on the baseline
    float_rect bounds = empty_float_rect; // cached canvas bounds of the mapped outline
    uint8_t bounds_valid = 0;
    // The stamp of the cached outline (glyph_outline_cache.h) the contours are a copy of, 0 when they were
    // built or copied otherwise, and the pen that copy was moved to (not a number once the contours were
    // moved since).
    uint32_t outline_source = 0;
    float outline_at[2] = {0.0f, 0.0f};
    // While the contours are that copy where it was put, the least and greatest x and y of the top-level
    // contours' points (anchors and controls), which the bounds are mapped from.
    float_rect point_extent = empty_float_rect;
    // The kerning layout last applied before the glyph, in layout units, after the code kerning_first of
    // kerning_font, so that the box of the glyph before it need not ask the font again.
    float kerning = 0.0f;
    CFont* kerning_font = nullptr;
    uint32_t kerning_first = 0;
    // A glyph placed from a cached outline shares it until something needs contours of its own: its
    // outline is then the cached one moved to outline_at, its top-level contours drawn in shared_color at
    // shared_opacity, and contours stays empty (own_glyph_outline makes the copy). Placing a page thus
    // copies no outline and allocates nothing for it.
    text_glyph* shared_outline = nullptr;
    uint32_t shared_color = 0;
    float shared_opacity = 1.0f;
    // On a cached outline: shared_color and shared_opacity are its top-level contours' (every contour of
    // a built outline has the same); the glyphs sharing it, and whether its cache has let it go, in which
    // case the last of them to stop sharing deletes it.
    uint32_t outline_shares = 0;
    uint8_t outline_released = 0;
    // The record came from its owner's pool (glyph_record_pool.h) and goes back there.
    uint8_t pooled = 0;
};

void init_text_glyph(text_glyph* g, CTextPlacement* owner);
// A new glyph of the owner (its record from the owner's pool; a glyph without an owner from the heap), or
// null when memory is short even after asking for room once.
text_glyph* new_text_glyph(CTextPlacement* owner);
// Clears the outline and frees the glyph.
void delete_text_glyph(text_glyph* g);
// Moves the pen position and every contour; false at the first contour that cannot be moved.
bool move_text_glyph(text_glyph* g, const float offset[2]);
void clear_glyph_outline(text_glyph* g);
// Adds the character's outline from the font to the glyph's contours (callers clear them first): closed
// cubic contours in layout units, each hole below the contour holding it, outer contours of orientation
// 0 and holes of 1. The matrix takes the font's em, y up, to layout space: (36, 0, 0, 36, pen x, pen y)
// puts an em of 36 units with its origin on the pen. Sets the advance and the first metric mapped the
// same way. False when the font refuses the character or memory runs out; the vectors then stay.
bool build_glyph_outline(text_glyph* g, uint16_t code, const float_affine& outline_matrix, CFont* font);
// Adds copies of another glyph's contours, moved by the offset, and takes its advance and first metric:
// the outline the same character of the same font builds at a pen that far away. False, the glyph's
// outline and vectors as they were, when memory runs out.
bool copy_glyph_outline(const text_glyph* from, text_glyph* to, const float offset[2]);
// The same outline written over the contours the glyph has, when they are trees of the same shape as
// from's (a copy of the same character moved elsewhere): nothing is made or freed. False, nothing
// changed, when their shapes differ.
bool rewrite_glyph_outline(const text_glyph* from, text_glyph* to, const float offset[2]);
// Whether the contours are a cached outline's copy where it was put (or share it there), so that
// point_extent holds.
bool holds_placed_copy(const text_glyph* g);
// Gives the glyph (its outline cleared) the cached outline from at the pen without copying it: the
// advance and first metric of from, its contours shared as they stand moved to the pen.
void share_glyph_outline(text_glyph* from, text_glyph* to, const float pen[2]);
// Gives a glyph that shares an outline a copy of its own, the same contours at the same place in the
// same colour and opacity, so that they can be moved or changed. True at once for a glyph that shares
// nothing; false, the glyph sharing as before, when memory runs out.
bool own_glyph_outline(text_glyph* g);
// A cache lets go of an outline: deleted now when no glyph shares it, else by the last glyph that does.
void release_cached_outline(text_glyph* cached);
// The least and greatest x and y of the anchors and controls of the top-level contours' points (a shared
// outline's where the glyph has it).
float_rect glyph_point_extent(const text_glyph* g);
// The cached bounds, recomputed from the mapped contours when they are out of date.
float_rect text_glyph_bounds(text_glyph* g);
// The bounds grown by the fill's blur margin and, when the placement has a shadow, by the shadow's bounds.
void glyph_drawn_bounds(text_glyph* g, float_rect& out);
// The middle of the advance on the baseline.
void glyph_anchor(const text_glyph* g, float out[2]);
void set_glyph_color(text_glyph* g, uint32_t color);
void set_glyph_opacity(text_glyph* g, float opacity);

// Drawing of one glyph's contours through the kit's scan converter, each placed relative to the glyph's
// anchor and then carried to the destination by the affine; each is false at the first contour that
// fails. With force the fill writes coverage into the top bytes alone. A glyph without contours draws
// nothing and succeeds.
bool draw_glyph_fill(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m, int16_t method,
                     bool force);
// The fill with the inner shadow: the shadow colour composited over the fill except where the shadow
// mask (its top-left pixel at the rectangle's) covers.
bool draw_glyph_fill_shadowed(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m,
                              int16_t method, const CPixmap* shadow_mask, const LongRect& shadow_mask_rect,
                              const uint32_t& shadow_color, float shadow_opacity, int16_t shadow_method);
// At the placement's shadow offset, in the given colour and opacity; the contours keep their own.
bool draw_glyph_shadow(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m,
                       uint32_t color, float opacity, int16_t method, bool force);
// Coverage at full strength into an 8-bit mask at an offset (the shadow's: at the shadow offset); always
// true.
bool render_glyph_coverage(text_glyph* g, const float offset[2], CPixmap& mask, const LongRect& area,
                           const float_affine& m);
bool render_glyph_shadow_coverage(text_glyph* g, CPixmap& mask, const LongRect& area, const float_affine& m);

// One shape layer for each contour (its holes become child shapes), appended to the parent's children in
// contour order and named after the character; the shadow's are placed at the shadow offset and made in
// the given colour and opacity, the contours keeping their own. A contour that yields no layer is skipped.
void glyph_to_shape_layers(text_glyph* g, picture* pic, layer_header* parent, int16_t method);
void glyph_shadow_to_shape_layers(text_glyph* g, picture* pic, layer_header* parent, int16_t method,
                                  uint32_t color, float opacity);
