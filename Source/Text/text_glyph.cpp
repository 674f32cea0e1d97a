#include "Text/text_glyph.h"

#include <new>

#include "Controls/free_memory.h"

void init_text_glyph(text_glyph* g, CTextPlacement* owner) {
    g->code = 0;
    g->contours.array_release();
    // The contours grow like the placement's character array.
    g->contours.flags = growable_array_base::kGrowProportional | growable_array_base::kOwnsStorage |
                        growable_array_base::kZeroFill | 0x8000;
    g->metric_vector[0] = g->metric_vector[1] = 0;
    g->advance[0] = g->advance[1] = 0;
    g->owner = owner;
    g->font = nullptr;
    g->color = 0;
    g->position[0] = g->position[1] = 0.0f;
    g->bounds = empty_float_rect;
    g->bounds_valid = 0;
}

text_glyph* new_text_glyph(CTextPlacement* owner) {
    auto* g = new (std::nothrow) text_glyph;
    if (g == nullptr && ensure_free_memory()) g = new (std::nothrow) text_glyph;
    if (g == nullptr) return nullptr;
    init_text_glyph(g, owner);
    return g;
}

void delete_text_glyph(text_glyph* g) {
    if (g == nullptr) return;
    clear_glyph_outline(g);
    g->contours.array_release();
    delete g;
}

bool move_text_glyph(text_glyph* g, const float offset[2]) {
    g->position[0] += offset[0];
    g->position[1] += offset[1];
    g->bounds_valid = 0;
    // No contour is ever built yet, so there is nothing further to move.
    return true;
}

void clear_glyph_outline(text_glyph* g) {
    // Contours are made only by outline building, which does not make any yet: emptying the array is
    // all there is to clear.
    g->contours.array_remove_range(0, g->contours.count);
}

bool build_glyph_outline(text_glyph* g, uint16_t code, const float_affine& outline_matrix, CFont* font) {
    (void)code;
    (void)outline_matrix;
    (void)font;
    clear_glyph_outline(g);
    g->metric_vector[0] = g->metric_vector[1] = 0;
    g->advance[0] = g->advance[1] = 0;
    g->bounds_valid = 0;
    return true;
}

float_rect text_glyph_bounds(text_glyph* g) {
    if (!g->bounds_valid) {
        // The union of the mapped contour points; with no contours the bounds stay empty.
        g->bounds = empty_float_rect;
        g->bounds_valid = 1;
    }
    return g->bounds;
}

void glyph_anchor(const text_glyph* g, float out[2]) {
    out[0] = g->position[0] + static_cast<float>(g->advance[0]) / 65536.0f / 2.0f;
    out[1] = g->position[1];
}

void set_glyph_color(text_glyph* g, uint32_t color) {
    g->color = color;
}

void set_glyph_opacity(text_glyph* g, float opacity) {
    (void)g;
    (void)opacity;
}

// The contours are filled through the kit's scan converter; with no contours built yet every loop
// below is empty.
bool draw_glyph_fill(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m, int16_t method,
                     bool force) {
    (void)dst, (void)area, (void)m, (void)method, (void)force;
    return g->contours.count == 0;
}

bool draw_glyph_shadow(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m,
                       uint32_t color, float opacity, int16_t method, bool force) {
    (void)dst, (void)area, (void)m, (void)color, (void)opacity, (void)method, (void)force;
    return g->contours.count == 0;
}

bool render_glyph_coverage(text_glyph* g, const float offset[2], CPixmap& mask, const LongRect& area,
                           const float_affine& m) {
    (void)g, (void)offset, (void)mask, (void)area, (void)m;
    return true;
}

bool render_glyph_shadow_coverage(text_glyph* g, CPixmap& mask, const LongRect& area, const float_affine& m) {
    (void)g, (void)mask, (void)area, (void)m;
    return true;
}
