#include "Text/glyph_outline_cache.h"

#include "Shapes/float_shape.h"
#include "Text/text_glyph.h"

namespace {

constexpr float kEm = 36.0f;

// Every outline the caches build takes a stamp of its own, so that a glyph's stamp names the one outline
// its contours were copied from, across caches and rebuilds.
uint32_t last_outline_stamp = 0;

} // namespace

CGlyphOutlineCache::~CGlyphOutlineCache() {
    Clear();
}

void CGlyphOutlineCache::Clear() {
    for (text_glyph*& g : outlines) {
        release_cached_outline(g);
        g = nullptr;
    }
}

text_glyph* CGlyphOutlineCache::Outline(uint32_t code, CFont* font) {
    text_glyph*& kept = outlines[code];
    if (kept != nullptr && kept->font == font) return kept;
    release_cached_outline(kept);
    kept = nullptr;
    if (font == nullptr) return nullptr;
    text_glyph* g = new_text_glyph(nullptr);
    if (g == nullptr) return nullptr;
    g->code = code;
    g->font = font;
    const float_affine at_origin{kEm, 0.0f, 0.0f, kEm, 0.0f, 0.0f};
    if (!build_glyph_outline(g, static_cast<uint16_t>(code), at_origin, font)) {
        delete_text_glyph(g);
        return nullptr;
    }
    g->outline_source = ++last_outline_stamp;
    g->point_extent = glyph_point_extent(g);
    // What the top-level contours of a glyph sharing it start with.
    g->shared_color = g->contours.count > 0 ? g->contours[0]->fill_color : 0;
    g->shared_opacity = g->contours.count > 0 ? g->contours[0]->fill_opacity : 1.0f;
    kept = g;
    return g;
}

bool CGlyphOutlineCache::PlaceOutline(text_glyph* g, CFont* font, const float pen[2]) {
    text_glyph* from = Holds(g->code) ? Outline(g->code, font) : nullptr;
    if (from == nullptr) {
        clear_glyph_outline(g);
        return false;
    }
    const uint32_t stamp = from->outline_source;
    if (g->outline_source == stamp && g->outline_at[0] == pen[0] && g->outline_at[1] == pen[1]) return true;
    // A copy of its own that the glyph made of this outline is written over where it stands (it is
    // there already, and drawing wants it); any other glyph shares the outline at the pen.
    if (g->shared_outline != nullptr || g->outline_source != stamp || !rewrite_glyph_outline(from, g, pen)) {
        clear_glyph_outline(g);
        share_glyph_outline(from, g, pen);
    }
    g->outline_source = stamp;
    g->outline_at[0] = pen[0];
    g->outline_at[1] = pen[1];
    // The copy's points are the cached ones each moved by the pen, and adding keeps their order, so their
    // extent is the cached extent moved.
    g->point_extent = empty_float_rect;
    const float_rect& e = from->point_extent;
    if (!float_rect_is_empty(e))
        g->point_extent = {e.x0 + pen[0], e.y0 + pen[1], e.x1 + pen[0], e.y1 + pen[1]};
    return true;
}
