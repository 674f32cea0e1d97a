#include "Text/text_glyph.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <new>

#include "Base/ring_list.h"
#include "Controls/free_memory.h"
#include "DrawKit/scan_converter.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_string.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_raster.h"
#include "Shapes/float_shape_visitors.h"
#include "Shapes/shape_layer.h"
#include "Text/placement_mapper.h"
#include "Text/text_placement.h"

namespace {

// A contour's flags carry the composite method its shape layer is made with in bits 20 to 25.
constexpr uint32_t kGlyphMethodShift = 20;
constexpr uint32_t kGlyphMethodBits = 0x3Fu << kGlyphMethodShift;

placement_mapper glyph_mapper(const text_glyph* g, float_point offset) {
    float anchor[2];
    glyph_anchor(g, anchor);
    return placement_mapper{g->owner, offset, {anchor[0], anchor[1]}};
}

// Every contour of the glyph made a shape layer after the parent's last child, named after the
// character: its low byte, after its high byte on a Japanese system for a two-byte code.
void contours_to_shape_layers(text_glyph* g, picture* pic, layer_header* parent, int16_t method,
                              float_point offset) {
    if (g->owner == nullptr || parent == nullptr || !own_glyph_outline(g)) return;
    const placement_mapper mapper = glyph_mapper(g, offset);
    char name[3];
    int32_t k = 0;
    if (QXIsJapanSystem() && g->code > 255) name[k++] = static_cast<char>(g->code >> 8);
    name[k++] = static_cast<char>(g->code & 0xFF);
    name[k] = 0;
    list_node* children = layer_children(parent);
    if (children == nullptr) return;
    for (uint32_t i = 0; i < g->contours.count; ++i) {
        float_shape* contour = g->contours[i];
        contour->flags = (contour->flags & ~kGlyphMethodBits) |
                         ((static_cast<uint32_t>(method) << kGlyphMethodShift) & kGlyphMethodBits);
        shape_layer* layer = float_shape_to_shape_layer(contour, pic, &mapper);
        if (layer == nullptr) continue;
        list_insert_after(children->prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(layer)));
        set_pstring(layer->name, name, sizeof layer->name);
    }
}

// A contour's name for the kept coverage: its character of its font, its place among the glyph's
// contours, about the pen; a line break or a glyph without a font goes without.
shape_coverage_name contour_name(const text_glyph* g, uint32_t contour) {
    return shape_coverage_name{g->font, g->code, contour, {g->position[0], g->position[1]}};
}

const shape_coverage_name* named(const text_glyph* g, const shape_coverage_name& name) {
    return g->font != nullptr ? &name : nullptr;
}

} // namespace

void init_text_glyph(text_glyph* g, CTextPlacement* owner) {
    g->code = 0;
    g->contours.array_release();
    g->contours.flags = text_glyph::kContourFlags;
    g->metric_vector[0] = g->metric_vector[1] = 0;
    g->advance[0] = g->advance[1] = 0;
    g->owner = owner;
    g->font = nullptr;
    g->color = 0;
    g->position[0] = g->position[1] = 0.0f;
    g->bounds = empty_float_rect;
    g->bounds_valid = 0;
    g->outline_source = 0;
    g->shared_outline = nullptr;
    g->shared_color = 0;
    g->shared_opacity = 1.0f;
    g->outline_shares = 0;
    g->outline_released = 0;
    g->kerning = 0.0f;
    g->kerning_font = nullptr;
    g->kerning_first = 0;
}

text_glyph* new_text_glyph(CTextPlacement* owner) {
    const auto storage = [owner]() -> void* {
        return owner != nullptr ? owner->glyph_records.Take(sizeof(text_glyph), alignof(text_glyph))
                                : ::operator new(sizeof(text_glyph), std::nothrow);
    };
    void* memory = storage();
    if (memory == nullptr && ensure_free_memory()) memory = storage();
    if (memory == nullptr) return nullptr;
    // A new record holds the defaults init_text_glyph gives already; only the owner is the caller's.
    auto* g = new (memory) text_glyph;
    g->owner = owner;
    g->pooled = owner != nullptr ? 1 : 0;
    return g;
}

void delete_text_glyph(text_glyph* g) {
    if (g == nullptr) return;
    clear_glyph_outline(g);
    g->contours.array_release();
    CTextPlacement* pool_owner = g->pooled ? g->owner : nullptr;
    g->~text_glyph();
    if (pool_owner != nullptr) {
        pool_owner->glyph_records.GiveBack(g);
    } else {
        ::operator delete(static_cast<void*>(g));
    }
}

bool move_text_glyph(text_glyph* g, const float offset[2]) {
    // The copy is moved as the contours of a glyph that never shared would be, to the same bits.
    if (!own_glyph_outline(g)) return false;
    g->position[0] += offset[0];
    g->position[1] += offset[1];
    g->bounds_valid = 0;
    // The contours no longer stand where a cached copy put them.
    g->outline_at[0] = g->outline_at[1] = std::numeric_limits<float>::quiet_NaN();
    for (uint32_t i = 0; i < g->contours.count; ++i)
        if (!translate_float_shape(g->contours[i], {offset[0], offset[1]})) return false;
    return true;
}

namespace {

// The glyph no longer shares its outline; the last sharer of an outline its cache let go deletes it.
void stop_sharing(text_glyph* g) {
    text_glyph* from = g->shared_outline;
    if (from == nullptr) return;
    g->shared_outline = nullptr;
    if (--from->outline_shares == 0 && from->outline_released) delete_text_glyph(from);
}

} // namespace

void clear_glyph_outline(text_glyph* g) {
    stop_sharing(g);
    for (uint32_t i = 0; i < g->contours.count; ++i)
        delete_float_shape(g->contours[i], 1);
    g->contours.array_remove_range(0, g->contours.count);
    g->bounds_valid = 0;
    g->outline_source = 0;
}

bool holds_placed_copy(const text_glyph* g) {
    return g->outline_source != 0 && g->outline_at[0] == g->outline_at[0];
}

void share_glyph_outline(text_glyph* from, text_glyph* to, const float pen[2]) {
    to->shared_outline = from;
    ++from->outline_shares;
    to->outline_at[0] = pen[0];
    to->outline_at[1] = pen[1];
    // What a copy's top-level contours would hold until they are given the glyph's own: the cached ones'.
    to->shared_color = from->shared_color;
    to->shared_opacity = from->shared_opacity;
    to->metric_vector[0] = from->metric_vector[0];
    to->metric_vector[1] = from->metric_vector[1];
    to->advance[0] = from->advance[0];
    to->advance[1] = from->advance[1];
    to->bounds_valid = 0;
}

bool own_glyph_outline(text_glyph* g) {
    text_glyph* from = g->shared_outline;
    if (from == nullptr) return true;
    // The copy leaves what the glyph knows of its place as it was: its stamp, its pen, its extent and its
    // bounds describe the same outline.
    const uint32_t stamp = g->outline_source;
    const float at[2] = {g->outline_at[0], g->outline_at[1]};
    const uint8_t bounds_valid = g->bounds_valid;
    const float_rect bounds = g->bounds;
    if (!copy_glyph_outline(from, g, at)) return false;
    g->outline_source = stamp;
    g->bounds_valid = bounds_valid;
    g->bounds = bounds;
    for (uint32_t i = 0; i < g->contours.count; ++i) {
        g->contours[i]->fill_color = g->shared_color;
        g->contours[i]->fill_opacity = g->shared_opacity;
    }
    stop_sharing(g);
    return true;
}

void release_cached_outline(text_glyph* cached) {
    if (cached == nullptr) return;
    if (cached->outline_shares == 0) {
        delete_text_glyph(cached);
    } else {
        cached->outline_released = 1;
    }
}

float_rect glyph_point_extent(const text_glyph* g) {
    float_rect r = empty_float_rect;
    const text_glyph* source = g->shared_outline != nullptr ? g->shared_outline : g;
    // Each point as a copy moved to the pen would hold it.
    const float dx = g->shared_outline != nullptr ? g->outline_at[0] : 0.0f;
    const float dy = g->shared_outline != nullptr ? g->outline_at[1] : 0.0f;
    for (uint32_t i = 0; i < source->contours.count; ++i) {
        const float_shape* contour = source->contours[i];
        if (contour->points == nullptr) continue;
        for (int32_t k = 0; k < contour->point_count; ++k) {
            const float_shape_point& p = contour->points[k];
            for (float_point q : {p.anchor, p.control1, p.control2}) {
                if (source != g) {
                    q.x += dx;
                    q.y += dy;
                }
                r.x0 = std::min(r.x0, q.x);
                r.y0 = std::min(r.y0, q.y);
                r.x1 = std::max(r.x1, q.x);
                r.y1 = std::max(r.y1, q.y);
            }
        }
    }
    return r;
}

float_rect text_glyph_bounds(text_glyph* g) {
    if (g->bounds_valid) return g->bounds;
    g->bounds = empty_float_rect;
    if (g->owner != nullptr && holds_placed_copy(g) && g->owner->MapsExtents()) {
        const float_rect r = g->owner->MappedExtent(g->point_extent);
        g->bounds = r;
        g->bounds_valid = 1;
        return r;
    }
    if (g->owner != nullptr && own_glyph_outline(g)) {
        float anchor[2];
        glyph_anchor(g, anchor);
        // The control points count too, so the bounds enclose every segment's control polygon. The
        // closing copy of the first point and the holes (inside their contour) add nothing.
        for (uint32_t i = 0; i < g->contours.count; ++i) {
            const float_shape* contour = g->contours[i];
            if (contour->points != nullptr)
                g->owner->UnionMappedPoints(contour->points, contour->point_count, anchor, g->bounds);
        }
    }
    g->bounds_valid = 1;
    return g->bounds;
}

void glyph_drawn_bounds(text_glyph* g, float_rect& out) {
    const float_rect bounds = text_glyph_bounds(g);
    out = bounds;
    if (g->owner == nullptr) return;
    g->owner->GrowByBlurAndOffset(out, false);
    if (g->owner->shadow_enabled) {
        float_rect shadow = bounds;
        g->owner->GrowByBlurAndOffset(shadow, true);
        union_float_rect(out, shadow);
    }
}

void glyph_anchor(const text_glyph* g, float out[2]) {
    out[0] = g->position[0] + static_cast<float>(g->advance[0]) / 65536.0f / 2.0f;
    out[1] = g->position[1];
}

void set_glyph_color(text_glyph* g, uint32_t color) {
    g->color = color;
    g->shared_color = color;
    for (uint32_t i = 0; i < g->contours.count; ++i)
        g->contours[i]->fill_color = color;
}

void set_glyph_opacity(text_glyph* g, float opacity) {
    g->shared_opacity = opacity;
    for (uint32_t i = 0; i < g->contours.count; ++i)
        g->contours[i]->fill_opacity = opacity;
}

// Every contour goes through the kit's one scan converter, placed relative to the glyph's anchor.
bool draw_glyph_fill(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m, int16_t method,
                     bool force) {
    if (!own_glyph_outline(g)) return false;
    const placement_mapper mapper = glyph_mapper(g, {0.0f, 0.0f});
    for (uint32_t i = 0; i < g->contours.count; ++i) {
        const shape_coverage_name name = contour_name(g, i);
        if (!draw_float_shape(scan_converter, g->contours[i], method, mapper, m, dst, area, force,
                              named(g, name)))
            return false;
    }
    return true;
}

bool draw_glyph_fill_shadowed(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m,
                              int16_t method, const CPixmap* shadow_mask, const LongRect& shadow_mask_rect,
                              const uint32_t& shadow_color, float shadow_opacity, int16_t shadow_method) {
    if (!own_glyph_outline(g)) return false;
    const placement_mapper mapper = glyph_mapper(g, {0.0f, 0.0f});
    for (uint32_t i = 0; i < g->contours.count; ++i) {
        const shape_coverage_name name = contour_name(g, i);
        if (!draw_float_shape_two_colors(scan_converter, g->contours[i], method, mapper, m, dst, area,
                                         shadow_mask, shadow_mask_rect, shadow_color, shadow_opacity,
                                         shadow_method, named(g, name)))
            return false;
    }
    return true;
}

bool draw_glyph_shadow(text_glyph* g, CPixmap& dst, const LongRect& area, const float_affine& m,
                       uint32_t color, float opacity, int16_t method, bool force) {
    if (g->owner == nullptr) return g->contours.count == 0 && g->shared_outline == nullptr;
    if (!own_glyph_outline(g)) return false;
    const placement_mapper mapper = glyph_mapper(g, {g->owner->shadow_offset[0], g->owner->shadow_offset[1]});
    for (uint32_t i = 0; i < g->contours.count; ++i) {
        float_shape* contour = g->contours[i];
        // The contour takes the shadow's colour and opacity for this fill and gets its own back whatever
        // the fill gives.
        const uint32_t own_color = contour->fill_color;
        const float own_opacity = contour->fill_opacity;
        contour->fill_color = color;
        contour->fill_opacity = opacity;
        const shape_coverage_name name = contour_name(g, i);
        const bool drawn =
            draw_float_shape(scan_converter, contour, method, mapper, m, dst, area, force, named(g, name));
        contour->fill_color = own_color;
        contour->fill_opacity = own_opacity;
        if (!drawn) return false;
    }
    return true;
}

// Coverage goes on through a contour that fails: a mask is drawn as far as it can be.
bool render_glyph_coverage(text_glyph* g, const float offset[2], CPixmap& mask, const LongRect& area,
                           const float_affine& m) {
    if (!own_glyph_outline(g)) return true;
    const placement_mapper mapper = glyph_mapper(g, {offset[0], offset[1]});
    for (uint32_t i = 0; i < g->contours.count; ++i) {
        const shape_coverage_name name = contour_name(g, i);
        draw_float_shape_mask(scan_converter, g->contours[i], mapper, m, mask, area, named(g, name));
    }
    return true;
}

bool render_glyph_shadow_coverage(text_glyph* g, CPixmap& mask, const LongRect& area, const float_affine& m) {
    if (g->owner == nullptr) return true;
    return render_glyph_coverage(g, g->owner->shadow_offset, mask, area, m);
}

void glyph_to_shape_layers(text_glyph* g, picture* pic, layer_header* parent, int16_t method) {
    contours_to_shape_layers(g, pic, parent, method, {0.0f, 0.0f});
}

void glyph_shadow_to_shape_layers(text_glyph* g, picture* pic, layer_header* parent, int16_t method,
                                  uint32_t color, float opacity) {
    if (g->owner == nullptr || !own_glyph_outline(g)) return;
    // Each contour takes the shadow's colour and opacity for the conversion and gets its own back.
    struct kept {
        uint32_t color;
        float opacity;
    };
    const uint32_t n = g->contours.count;
    kept* saved = new (std::nothrow) kept[n > 0 ? n : 1];
    if (saved == nullptr) return;
    for (uint32_t i = 0; i < n; ++i) {
        saved[i] = {g->contours[i]->fill_color, g->contours[i]->fill_opacity};
        g->contours[i]->fill_color = color;
        g->contours[i]->fill_opacity = opacity;
    }
    const float_point offset{g->owner->shadow_offset[0], g->owner->shadow_offset[1]};
    contours_to_shape_layers(g, pic, parent, method, offset);
    for (uint32_t i = 0; i < n; ++i) {
        g->contours[i]->fill_color = saved[i].color;
        g->contours[i]->fill_opacity = saved[i].opacity;
    }
    delete[] saved;
}
