#include "Text/text_placement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Controls/alerts.h"
#include "DrawKit/blur_margins.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/pixmap.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/Tollix/tollix_string.h"
#include "Scripts/undo_steps.h"
#include "Shapes/float_shape.h"
#include "Scripts/undo_text_steps.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"

namespace {

constexpr int32_t kCaretBlinkTicks = 34;
constexpr float kEm = 36.0f;
constexpr Fixed kEmFixed = 36 << 16;
constexpr int16_t kMessageOutlineInLayout = 164;
constexpr int16_t kMessageOutlineInTyping = 4;

void move_long_rect(LongRect& r, int32_t dx, int32_t dy) {
    if (r.right < r.left || r.bottom < r.top) return;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

bool is_whole(float v) {
    return std::floor(v) == v;
}

// Bytes a code takes as text.
int32_t code_bytes(uint32_t code, bool japanese) {
    return japanese && code > 255 ? 2 : 1;
}

// The kerning of a pair in layout units as layout applies it: the font's (in ems) scaled to the em of
// 36 in 16.16. No font kerns nothing.
float pair_kerning(CFont* f, uint32_t first, uint32_t second) {
    if (f == nullptr) return 0.0f;
    const Fixed k = f->GetKerning(static_cast<uint16_t>(first), static_cast<uint16_t>(second));
    return static_cast<float>(fixed_mul(k, kEmFixed)) / 65536.0f;
}

// The kerning layout applies before g after the code first of the font, noted on g for the glyph boxes.
float kerning_before(text_glyph* g, CFont* f, uint32_t first) {
    g->kerning = pair_kerning(f, first, g->code);
    g->kerning_font = f;
    g->kerning_first = first;
    return g->kerning;
}

// The kerning of the pair g, next in g's font: what layout noted on next when it was worked out for that
// pair (a font's kerning of a pair never changes), else worked out now.
float kerning_between(const text_glyph* g, const text_glyph* next) {
    if (next->kerning_font == g->font && next->kerning_first == g->code) return next->kerning;
    return pair_kerning(g->font, g->code, next->code);
}

// A layout value placed on the 16.16 grid the outline matrix is made from.
Fixed layout_to_fixed(float v) {
    return static_cast<Fixed>(v * 65536.0f + 0.5f);
}

// Grows r to hold a point of straight text mapped: the matrix, then the curve's start added, in the order
// MapPoint adds them.
void union_straight_point(const float_affine& m, float_point start, float_point q, float_rect& r) {
    const float x = m.a * q.x + m.c * q.y + m.tx + start.x;
    const float y = m.b * q.x + m.d * q.y + m.ty + start.y;
    r.x0 = std::min(r.x0, x);
    r.y0 = std::min(r.y0, y);
    r.x1 = std::max(r.x1, x);
    r.y1 = std::max(r.y1, y);
}

void drop_mask(CPixmap*& mask) {
    delete mask;
    mask = nullptr;
}

float advance_of(const text_glyph* g) {
    return static_cast<float>(g->advance[0]) / 65536.0f;
}

float on_fixed_grid(float v) {
    return static_cast<float>(layout_to_fixed(v)) / 65536.0f;
}

// The outline of g's code from the font with its origin on the pen (placed on the 16.16 grid). A text
// repeats its characters, and an outline depends on the pen only by where it stands: when like is the
// same character of the same font built at its own position before, its contours are copied across
// instead of asking the font again.
bool build_outline_at_pen(text_glyph* g, CFont* f, const float pen[2], const text_glyph* like) {
    const float x = on_fixed_grid(pen[0]), y = on_fixed_grid(pen[1]);
    clear_glyph_outline(g);
    if (like != nullptr && like != g && like->code == g->code && like->font == f) {
        const float offset[2] = {x - on_fixed_grid(like->position[0]), y - on_fixed_grid(like->position[1])};
        if (copy_glyph_outline(like, g, offset)) return true;
    }
    const float_affine outline{kEm, 0.0f, 0.0f, kEm, x, y};
    return build_glyph_outline(g, static_cast<uint16_t>(g->code), outline, f);
}

// The latest glyph before index end with the code and font and an outline, looked for among the last
// few only, so that typing a two-byte character stays cheap.
const text_glyph* earlier_outline_of(const CTextPlacement* p, uint32_t end, uint32_t code, const CFont* f) {
    constexpr uint32_t kLookBack = 64;
    for (uint32_t i = end, seen = 0; i-- > 0 && seen < kLookBack; ++seen) {
        const text_glyph* g = p->Glyph(i);
        if (g->code == code && g->font == f && g->contours.count > 0) return g;
    }
    return nullptr;
}

} // namespace

uint8_t outline_failure_pending = 1;

// ---- CObjectPlacement -------------------------------------------------------------------------------

CObjectPlacement::CObjectPlacement(text_block* owner_block, const uint32_t& color,
                                   DTCurveTransformation* frame)
    : owner(owner_block), fill_color(color), curve(frame) {}

CObjectPlacement::~CObjectPlacement() {
    drop_mask(fill_mask);
    drop_mask(shadow_mask);
}

void CObjectPlacement::RebuildMatrix() {
    params_to_matrix(params, placement_matrix);
}

void CObjectPlacement::MoveBy(float dx, float dy) {
    params.origin_x += dx;
    params.origin_y += dy;
    RebuildMatrix();
    InvalidateGlyphBounds();
    offset_float_rect(glyph_bounds, {dx, dy});
    const bool whole = is_whole(dx) && is_whole(dy);
    if ((shadow_soft_radius > 0.0f || shadow_motion_length > 0.0f || shadow_inside) && whole &&
        !shadow_mask_clipped)
        move_long_rect(shadow_mask_rect, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    if ((fill_soft_radius != 0.0f || fill_motion_length != 0.0f) && whole && !fill_mask_clipped)
        move_long_rect(fill_mask_rect, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

void CObjectPlacement::MoveTo(float x, float y) {
    MoveBy(x - static_cast<float>(params.origin_x), y - static_cast<float>(params.origin_y));
}

void CObjectPlacement::MoveShadowBy(float dx, float dy) {
    shadow_offset[0] += dx;
    shadow_offset[1] += dy;
    if (!(shadow_soft_radius > 0.0f || shadow_motion_length > 0.0f || shadow_inside)) return;
    const auto fx = static_cast<int16_t>(std::floor(dx));
    const auto fy = static_cast<int16_t>(std::floor(dy));
    if (dx == fx && dy == fy && !shadow_mask_clipped) move_long_rect(shadow_mask_rect, fx, fy);
}

void CObjectPlacement::SetShadowOffset(const float p[2]) {
    MoveShadowBy(p[0] - shadow_offset[0], p[1] - shadow_offset[1]);
}

void CObjectPlacement::GetShadowOffset(float out[2]) const {
    out[0] = shadow_offset[0];
    out[1] = shadow_offset[1];
}

// A blur that goes to 0 no longer needs its mask; the inner shadow keeps needing the unblurred one.
void CObjectPlacement::SetFillSoftRadius(float r) {
    fill_soft_radius = r / kEm;
    if (r == 0.0f) drop_mask(fill_mask);
}

void CObjectPlacement::SetFillMotionLength(float l) {
    fill_motion_length = l / kEm;
    if (l == 0.0f) drop_mask(fill_mask);
}

void CObjectPlacement::SetShadowSoftRadius(float r) {
    shadow_soft_radius = r / kEm;
    if (r == 0.0f && !shadow_inside) drop_mask(shadow_mask);
}

void CObjectPlacement::SetShadowMotionLength(float l) {
    shadow_motion_length = l / kEm;
    if (l == 0.0f && !shadow_inside) drop_mask(shadow_mask);
}

void CObjectPlacement::UpdateShadowFlags() {
    shadow_active = shadow_enabled;
    shadow_inside = shadow_enabled && !shadow_below ? 1 : 0;
}

void CObjectPlacement::GetCurveOrigin(float out[2]) const {
    const float_point p = curve->curve_start_point();
    out[0] = p.x;
    out[1] = p.y;
}

void CObjectPlacement::SetCurveOrigin(const float p[2]) {
    curve->move_curve_to({p[0], p[1]});
    InvalidateGlyphBounds();
}

void CObjectPlacement::MapPoint(const float p[2], float out[2], const float reference[2]) const {
    float_point q{p[0], p[1]}, r{reference[0], reference[1]};
    apply_float_affine(placement_matrix, q);
    apply_float_affine(placement_matrix, r);
    float_point mapped;
    curve->map_point(q, mapped, r);
    out[0] = mapped.x;
    out[1] = mapped.y;
}

void CObjectPlacement::MapSegment(const float_shape_point& in, float_shape_point& out,
                                  const float reference[2]) const {
    for (auto [from, to] : {std::pair{&in.anchor, &out.anchor}, std::pair{&in.control1, &out.control1},
                            std::pair{&in.control2, &out.control2}}) {
        const float p[2] = {from->x, from->y};
        float mapped[2];
        MapPoint(p, mapped, reference);
        *to = {mapped[0], mapped[1]};
    }
}

void CObjectPlacement::UnionMappedPoints(const float_shape_point* points, int32_t n, const float reference[2],
                                         float_rect& r) const {
    // The reference is mapped once for all the points.
    float_point ref{reference[0], reference[1]};
    apply_float_affine(placement_matrix, ref);
    if (curve->curve_mode == 0) {
        // Straight text is only moved by the curve's start: the matrix, then the start added, in the
        // order MapPoint adds them.
        const float_affine& m = placement_matrix;
        const float_point start = curve->curve_start_point();
        for (int32_t k = 0; k < n; ++k) {
            for (const float_point& q : {points[k].anchor, points[k].control1, points[k].control2}) {
                union_straight_point(m, start, q, r);
            }
        }
        return;
    }
    for (int32_t k = 0; k < n; ++k) {
        for (float_point q : {points[k].anchor, points[k].control1, points[k].control2}) {
            apply_float_affine(placement_matrix, q);
            float_point m;
            curve->map_point(q, m, ref);
            r.x0 = std::min(r.x0, m.x);
            r.y0 = std::min(r.y0, m.y);
            r.x1 = std::max(r.x1, m.x);
            r.y1 = std::max(r.y1, m.y);
        }
    }
}

bool CObjectPlacement::MapsExtents() const {
    const float_affine& m = placement_matrix;
    return curve->curve_mode == 0 && m.b == 0.0f && m.c == 0.0f;
}

float_rect CObjectPlacement::MappedExtent(const float_rect& extent) const {
    float_rect r = empty_float_rect;
    if (float_rect_is_empty(extent)) return r;
    const float_affine& m = placement_matrix;
    const float_point start = curve->curve_start_point();
    // The two opposite corners, mapped as UnionMappedPoints maps each point.
    for (const float_point& q : {float_point{extent.x0, extent.y0}, float_point{extent.x1, extent.y1}}) {
        union_straight_point(m, start, q, r);
    }
    return r;
}

Point CObjectPlacement::GetCurveOriginPoint() const {
    float o[2];
    GetCurveOrigin(o);
    return Point{static_cast<int16_t>(std::trunc(o[1])), static_cast<int16_t>(std::trunc(o[0]))};
}

void CObjectPlacement::SetCurveOriginPoint(Point p) {
    const float o[2] = {static_cast<float>(p.h), static_cast<float>(p.v)};
    SetCurveOrigin(o);
}

void CObjectPlacement::MapBounds(const float_rect& in, float_rect& out, const float reference[2]) const {
    out = empty_float_rect;
    for (int i = 0; i <= 3; ++i) {
        for (int j = 0; j <= 3; ++j) {
            const float p[2] = {(i * in.x0 + (3 - i) * in.x1) / 3.0f, (j * in.y0 + (3 - j) * in.y1) / 3.0f};
            float m[2];
            MapPoint(p, m, reference);
            union_float_rect(out, {m[0], m[1], m[0], m[1]});
        }
    }
}

bool CObjectPlacement::StraightMapping(float_affine& matrix, float_point& start) const {
    // A curve only moves the points by its start when it is not followed (map_point's plain case).
    if (curve == nullptr || curve->curve_mode == 1 || curve->curve_mode == 2) return false;
    matrix = placement_matrix;
    start = curve->curve_start_point();
    return true;
}

void CObjectPlacement::GrowByBlur(float_rect& rect, bool shadow) const {
    float r = shadow ? shadow_soft_radius : fill_soft_radius;
    float angle = 0.0f;
    bool directional = false;
    if (r == 0.0f) {
        r = shadow ? shadow_motion_length : fill_motion_length;
        angle = shadow ? shadow_motion_angle : fill_motion_angle;
        directional = true;
    }
    if (float_rect_is_empty(rect) || r <= 0.0f) return;
    r *= kEm;
    int16_t mx, my;
    const auto length = static_cast<int32_t>(r * 65536.0f + 0.5f);
    if (directional) {
        directional_blur_margins(length, static_cast<int32_t>(angle * 65536.0f + 0.5f), mx, my);
    } else {
        mx = my = blur_margin(length);
    }
    rect.x0 -= mx;
    rect.x1 += mx;
    rect.y0 -= my;
    rect.y1 += my;
}

double CObjectPlacement::ViewZoom() const {
    double zoom = 1.0;
    if (owner != nullptr && owner->document != nullptr) {
        const FixedAffine& m = owner->document->view.picture_to_window;
        const double det = (static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c) / 65536.0 / 65536.0;
        zoom = std::round(std::sqrt(std::fabs(det)) * 65536.0) / 65536.0;
    }
    // A view not built yet (no zoom) is taken at 1.
    return zoom == 0.0 ? 1.0 : zoom;
}

void CObjectPlacement::GetPixelSize(float& x, float& y) {
    float sx, sy;
    GetPixelScale(sx, sy);
    const double zoom = ViewZoom();
    x = static_cast<float>(sx / zoom);
    y = static_cast<float>(sy / zoom);
}

void CObjectPlacement::GetOriginAreaBounds(float_rect& out) {
    float px, py;
    GetPixelSize(px, py);
    out = empty_float_rect;
    float_rect upright{-px / 2.0f, -3.0f * py, px / 2.0f, 3.0f * py};
    float_rect across{-3.0f * px, -py / 2.0f, 3.0f * px, py / 2.0f};
    transform_float_rect(placement_matrix, upright);
    transform_float_rect(placement_matrix, across);
    union_float_rect(out, upright);
    union_float_rect(out, across);
}

void CObjectPlacement::GrowByBlurAndOffset(float_rect& rect, bool shadow) const {
    GrowByBlur(rect, shadow);
    if (shadow) offset_float_rect(rect, {shadow_offset[0], shadow_offset[1]});
}

// ---- CTextPlacement ---------------------------------------------------------------------------------

CTextPlacement::CTextPlacement(text_block* owner_block, CFont* f, const uint32_t& color,
                               DTCurveTransformation* frame)
    : CObjectPlacement(owner_block, color, frame), font(f) {
    // Proportional growth at most 32768 slots at a time, zero filling, released with the placement.
    glyph_array.flags = (glyph_array.flags & growable_array_base::kKeptBits) | 0x80008000;
    last_click_tick = get_ticks();
}

CTextPlacement::~CTextPlacement() {
    ReleaseContents();
    glyph_array.array_release();
}

void delete_text_placement(CTextPlacement* p, int32_t flags) {
    if (p == nullptr) return;
    if (flags & 1) {
        delete p;
    } else {
        p->~CTextPlacement();
    }
}

bool CTextPlacement::RenderCoverage(const float offset[2], CPixmap& mask, const LongRect& area,
                                    const float_affine& m) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        if (!render_glyph_coverage(Glyph(i), offset, mask, area, m)) return false;
    return true;
}

bool CTextPlacement::DrawShadowShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        if (!draw_glyph_shadow(Glyph(i), dst, area, m, shadow_color, shadow_opacity, shadow_composite_method,
                               force))
            return false;
    return true;
}

bool CTextPlacement::RenderShadowCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        if (!render_glyph_shadow_coverage(Glyph(i), mask, area, m)) return false;
    return true;
}

bool CTextPlacement::DrawFillShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) {
    // The inner shadow draws inside the letters through its mask; forced drawing is the fill alone.
    const bool inner_shadow = shadow_inside && !force;
    for (uint32_t i = 0; i < glyph_array.count; ++i) {
        const bool drawn = inner_shadow ? draw_glyph_fill_shadowed(Glyph(i), dst, area, m, fill_composite_method,
                                                                   shadow_mask, shadow_mask_rect, shadow_color,
                                                                   shadow_opacity, shadow_composite_method)
                                        : draw_glyph_fill(Glyph(i), dst, area, m, fill_composite_method, force);
        if (!drawn) return false;
    }
    return true;
}

bool CTextPlacement::RenderFillCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) {
    const float none[2] = {0.0f, 0.0f};
    return RenderCoverage(none, mask, area, m);
}

void CTextPlacement::GetPixelScale(float& x, float& y) {
    const float o[2] = {layout_origin[0], layout_origin[1]};
    const float ox[2] = {o[0] + 1.0f, o[1]}, oy[2] = {o[0], o[1] + 1.0f};
    float m0[2], mx[2], my[2];
    MapPoint(o, m0, o);
    MapPoint(ox, mx, o);
    MapPoint(oy, my, o);
    const float lx = std::hypot(mx[0] - m0[0], mx[1] - m0[1]);
    const float ly = std::hypot(my[0] - m0[0], my[1] - m0[1]);
    x = lx != 0.0f ? 1.0f / lx : 0.0f;
    y = ly != 0.0f ? 1.0f / ly : 0.0f;
}

float_rect CTextPlacement::ComputeGlyphBounds() const {
    float_rect r = empty_float_rect;
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        union_float_rect(r, text_glyph_bounds(Glyph(i)));
    return r;
}

void CTextPlacement::UpdateGlyphBounds() {
    glyph_bounds = ComputeGlyphBounds();
}

void CTextPlacement::InvalidateGlyphBounds() {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        Glyph(i)->bounds_valid = 0;
}

void CTextPlacement::ReleaseContents() {
    drop_mask(fill_mask);
    drop_mask(shadow_mask);
    while (glyph_array.count > 0) {
        text_glyph* g = Glyph(0);
        glyph_array.array_remove_range(0, 1);
        ++glyph_edits;
        delete_text_glyph(g);
    }
}

void CTextPlacement::SetOrigin(const float p[2]) {
    params.origin_x = p[0];
    params.origin_y = p[1];
    RebuildMatrix();
    InvalidateGlyphBounds();
    layout_origin[0] = layout_origin[1] = 0.0f;
    line_start_x = 0.0f;
    baseline_y = 0.0f;
    pen[0] = pen[1] = 0.0f;
    caret_pos[0] = caret_pos[1] = 0.0f;
    sel_start = sel_end = glyph_array.count;
}

void CTextPlacement::GetFillBounds(float_rect& out) const {
    out = glyph_bounds;
    GrowByBlur(out, false);
}

void CTextPlacement::GetShadowGlyphBounds(float_rect& out) const {
    out = glyph_bounds;
    GrowByBlurAndOffset(out, true);
}

void CTextPlacement::GetBounds(float_rect& out) const {
    GetFillBounds(out);
    if (shadow_enabled) {
        float_rect shadow;
        GetShadowGlyphBounds(shadow);
        union_float_rect(out, shadow);
    }
}

bool CTextPlacement::SetMarkKind(uint8_t k) {
    float_rect before, after;
    GetOriginAreaBounds(before);
    mark_kind = k;
    GetOriginAreaBounds(after);
    redraw(before);
    redraw(after);
    return true;
}

bool CTextPlacement::SetJustification(uint8_t j) {
    float_rect before, after, moved;
    GetOriginAreaBounds(before);
    curve->set_curve_alignment(static_cast<int8_t>(j == 0 ? 0 : j == 1 ? 1 : 2));
    justification = static_cast<int8_t>(j);
    if (!JustifyLines(moved)) return false;
    GetOriginAreaBounds(after);
    redraw(before);
    redraw(after);
    return true;
}

bool CTextPlacement::SetFont(CFont* f) {
    outline_failure_pending = 1;
    font = f;
    outlines.Clear();
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        Glyph(i)->font = f;
    return Layout();
}

void CTextPlacement::SetCaret(uint32_t i) {
    sel_start = sel_end = std::min(i, glyph_array.count);
    UpdateCaretPosition();
}

void CTextPlacement::SetSelection(uint32_t start, uint32_t end) {
    sel_start = std::min(start, glyph_array.count);
    sel_end = std::min(end, glyph_array.count);
    UpdateCaretPosition();
}

bool CTextPlacement::SetTracking(float t) {
    tracking = t;
    return Layout();
}

bool CTextPlacement::SetLeading(float l) {
    leading = l;
    return Layout();
}

void CTextPlacement::SetFillColor(const uint32_t& c) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        set_glyph_color(Glyph(i), c);
    fill_color = c;
}

void CTextPlacement::ConvertFillToShapes(picture* pic, layer_header* group) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        glyph_to_shape_layers(Glyph(i), pic, group, fill_composite_method);
}

void CTextPlacement::ConvertShadowToShapes(picture* pic, layer_header* group) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        glyph_shadow_to_shape_layers(Glyph(i), pic, group, shadow_composite_method, shadow_color, shadow_opacity);
}

void CTextPlacement::SetOpacity(float o) {
    for (uint32_t i = 0; i < glyph_array.count; ++i)
        set_glyph_opacity(Glyph(i), o);
    fill_opacity = o;
}

bool CTextPlacement::place_outline(text_glyph* g, CFont* f, const text_glyph* like) {
    if (!CGlyphOutlineCache::Holds(g->code)) return build_outline_at_pen(g, f, pen, like);
    const float at[2] = {on_fixed_grid(pen[0]), on_fixed_grid(pen[1])};
    return outlines.PlaceOutline(g, f, at);
}

bool CTextPlacement::mapping_kept() {
    const auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    const float_affine& m = placement_matrix;
    const bool straight = curve->curve_mode == 0;
    const float_point start = straight ? curve->curve_start_point() : float_point{0.0f, 0.0f};
    const bool kept = straight && laid_straight && same(m.a, laid_matrix.a) && same(m.b, laid_matrix.b) &&
                      same(m.c, laid_matrix.c) && same(m.d, laid_matrix.d) && same(m.tx, laid_matrix.tx) &&
                      same(m.ty, laid_matrix.ty) && same(start.x, laid_start.x) && same(start.y, laid_start.y);
    laid_matrix = m;
    laid_start = start;
    laid_straight = straight ? 1 : 0;
    return kept;
}

bool CTextPlacement::Layout() {
    const Fixed t16 = layout_to_fixed(tracking);
    const float step = static_cast<float>(fixed_mul(kEmFixed, t16)) / 65536.0f;
    line_start_x = layout_origin[0];
    baseline_y = layout_origin[1];
    pen[0] = caret_pos[0] = layout_origin[0];
    pen[1] = caret_pos[1] = layout_origin[1];
    uint32_t previous = 13;
    CFont* previous_font = nullptr;
    // A glyph whose outline stays where it was keeps its bounds while the mapping stays too.
    const bool keep_bounds = mapping_kept();
    for (uint32_t i = 0; i < glyph_array.count; ++i) {
        text_glyph* g = Glyph(i);
        // A line's first glyph is not kerned; a line break after a character is, like any glyph.
        if (previous != 13) pen[0] += kerning_before(g, previous_font, previous);
        g->position[0] = pen[0];
        g->position[1] = pen[1];
        if (!keep_bounds) g->bounds_valid = 0;
        if (g->code == 13) {
            clear_glyph_outline(g);
            baseline_y += kEm * leading;
            pen[0] = line_start_x;
            pen[1] = baseline_y;
        } else if (place_outline(g, g->font, nullptr)) {
            pen[0] += advance_of(g) + step;
        } else if (outline_failure_pending) {
            // A glyph without an outline takes no room; the font's lack is told once.
            outline_failure_pending = 0;
            report_error(kMessageOutlineInLayout);
        }
        caret_pos[0] = pen[0];
        caret_pos[1] = pen[1];
        set_glyph_opacity(g, fill_opacity);
        set_glyph_color(g, fill_color);
        previous = g->code;
        previous_font = g->font;
    }
    glyph_bounds = ComputeGlyphBounds();
    float_rect moved;
    if (!JustifyLines(moved)) return false;
    UpdateCaretPosition();
    PrepareDrawing();
    return true;
}

bool CTextPlacement::JustifyLines(float_rect& out) {
    return justify_lines_from(0, out);
}

bool CTextPlacement::justify_lines_from(uint32_t first, float_rect& out, uint32_t line_start) {
    out = empty_float_rect;
    const uint32_t n = glyph_array.count;
    if (n == 0) return true;
    // Glyphs [i, known) are known to be no line breaks: the walk back to the line's start has seen them,
    // or the caller knows where the line starts.
    uint32_t known = std::min(first, n), i = known;
    if (line_start <= known) {
        i = line_start;
    } else {
        while (i > 0 && Glyph(i - 1)->code != 13)
            --i;
    }
    justified_line_start = i;
    while (i < n) {
        if (Glyph(i)->code == 13) {
            ++i;
            continue;
        }
        uint32_t j = std::max(i, known);
        while (j < n && Glyph(j)->code != 13)
            ++j;
        known = 0;
        const float start = Glyph(i)->position[0];
        const float end = Glyph(j - 1)->position[0] + advance_of(Glyph(j - 1));
        const float anchor = justification == 0 ? start : justification == 1 ? (start + end) / 2.0f : end;
        const float dx = layout_origin[0] - anchor;
        if (dx != 0.0f) {
            for (uint32_t k = i; k < j; ++k)
                union_float_rect(out, text_glyph_bounds(Glyph(k)));
            // The line break ending the line travels with it, so the caret after it follows the line.
            const float offset[2] = {dx, 0.0f};
            for (uint32_t k = i; k < std::min(j + 1, n); ++k)
                if (!move_text_glyph(Glyph(k), offset)) return false;
            for (uint32_t k = i; k < j; ++k)
                union_float_rect(out, text_glyph_bounds(Glyph(k)));
        }
        i = j;
    }
    if (!float_rect_is_empty(out)) glyph_bounds = ComputeGlyphBounds();
    UpdateCaretPosition();
    return true;
}

void CTextPlacement::UpdateCaretPosition() {
    const uint32_t n = glyph_array.count;
    if (n == 0) {
        caret_pos[0] = layout_origin[0];
        caret_pos[1] = layout_origin[1];
        sel_start = sel_end = 0;
    } else if (sel_start >= n) {
        const text_glyph* last = Glyph(n - 1);
        if (last->code == 13) {
            caret_pos[0] = layout_origin[0];
            caret_pos[1] = baseline_y;
        } else {
            caret_pos[0] = last->position[0] + advance_of(last) + kEm * tracking;
            caret_pos[1] = last->position[1];
        }
    } else {
        caret_pos[0] = Glyph(sel_start)->position[0];
        caret_pos[1] = Glyph(sel_start)->position[1];
    }
    pen[0] = caret_pos[0];
    pen[1] = caret_pos[1];
}

float_rect CTextPlacement::GlyphBox(uint32_t i) {
    const text_glyph* g = Glyph(i);
    const float h = kEm * leading;
    float w = advance_of(g);
    if (i + 1 < glyph_array.count) {
        const text_glyph* next = Glyph(i + 1);
        if (next->code != 13) w += kEm * tracking;
        w += kerning_between(g, next);
    }
    return {g->position[0], g->position[1] - 0.75f * h, g->position[0] + w, g->position[1] + 0.25f * h};
}

void CTextPlacement::GetFrameRect(float_rect& out) {
    const float h = kEm * leading;
    float px, py;
    GetPixelSize(px, py);
    const uint32_t n = glyph_array.count;
    if (n == 0) {
        out = {layout_origin[0], layout_origin[1] - 0.75f * h, std::max(caret_pos[0] + px, layout_origin[0]),
               baseline_y + 0.25f * h};
    } else {
        // The boxes joined as union_float_rect joins them, in registers: a pass over every glyph on each
        // redraw of the text.
        float_rect all = empty_float_rect;
        const auto join = [&all](const float_rect& r) {
            all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
                   std::max(all.y1, r.y1)};
        };
        for (uint32_t i = 0; i < n; ++i) {
            const text_glyph* g = Glyph(i);
            if (g->code == 13) {
                join(
                    {g->position[0], g->position[1] - 0.75f * h, g->position[0], g->position[1] + 0.25f * h});
            } else {
                join(GlyphBox(i));
            }
        }
        out = all;
        const text_glyph* last = Glyph(n - 1);
        if (last->code == 13) {
            const float y = last->position[1] + h;
            union_float_rect(out, {layout_origin[0], y - 0.75f * h, layout_origin[0], y + 0.25f * h});
        }
    }
    out.x0 -= 3.0f * px;
    out.x1 += 3.0f * px;
    out.y0 -= 3.0f * py;
    out.y1 += 3.0f * py;
}

void CTextPlacement::ShowCaret() {
    caret_shown = 1;
    // A rebuild shows the caret once, when it ends.
    if (rebuilding != 0) {
        rebuild_caret_shown = 1;
        return;
    }
    next_blink = static_cast<int32_t>(get_ticks()) + kCaretBlinkTicks;
}

int32_t CTextPlacement::GetTextBytes(uint32_t start, uint32_t end, char* out, int32_t n) const {
    if (out == nullptr || n <= 0) return 0;
    const bool japanese = QXIsJapanSystem();
    end = std::min(end, glyph_array.count);
    int32_t used = 0;
    for (uint32_t i = start; i < end; ++i) {
        const uint32_t code = Glyph(i)->code;
        const int32_t k = code_bytes(code, japanese);
        if (used + k > n - 1) break;
        if (k == 2) out[used++] = static_cast<char>(code >> 8);
        out[used++] = static_cast<char>(code & 0xFF);
    }
    out[used] = 0;
    return used;
}

bool CTextPlacement::japanese_system() const {
    return rebuilding != 0 ? rebuild_japanese != 0 : QXIsJapanSystem();
}

void CTextPlacement::BeginRebuild() {
    rebuild_japanese = QXIsJapanSystem() ? 1 : 0;
    rebuild_caret_shown = 0;
    rebuilding = 1;
    rebuild_redrawn = 0;
    rebuild_area = empty_float_rect;
}

void CTextPlacement::EndRebuild() {
    rebuilding = 0;
    if (rebuild_bounds_loose != 0) glyph_bounds = ComputeGlyphBounds();
    rebuild_bounds_loose = 0;
    if (rebuild_caret_shown != 0) ShowCaret();
    rebuild_caret_shown = 0;
    if (rebuild_redrawn != 0) redraw(rebuild_area);
    rebuild_redrawn = 0;
    rebuild_area = empty_float_rect;
}

void CTextPlacement::redraw(const float_rect& area) {
    if (owner == nullptr) return;
    if (rebuilding != 0) {
        rebuild_redrawn = 1;
        union_float_rect(rebuild_area, area);
        return;
    }
    // The overlay where it was last drawn goes too, so that no caret or frame is left behind.
    float_rect all = area, overlay;
    GetOverlayBounds(overlay);
    union_float_rect(all, overlay_shown);
    union_float_rect(all, overlay);
    overlay_shown = overlay;
    redraw_text_rect(owner, all);
}

text_glyph* CTextPlacement::make_glyph_with_room(uint32_t code) {
    // The array grows by its step, so that typing a text does not copy the array for every character;
    // when that much cannot be had, by the one slot needed.
    if (glyph_array.count == glyph_array.capacity &&
        !glyph_array.array_set_capacity(glyph_array.count + std::max(glyph_array.growth_step(), 1u)) &&
        !glyph_array.array_set_capacity(glyph_array.count + 1))
        return nullptr;
    text_glyph* g = new_text_glyph(this);
    if (g == nullptr) return nullptr;
    g->code = code;
    return g;
}

namespace {

// Bytes the placement's text takes.
int32_t text_byte_count(const CTextPlacement* p, uint32_t start, uint32_t end, bool japanese) {
    // Only a Japanese system has characters of two bytes.
    if (!japanese) return end > start ? static_cast<int32_t>(end - start) : 0;
    int32_t n = 0;
    for (uint32_t i = start; i < end; ++i)
        n += code_bytes(p->Glyph(i)->code, japanese);
    return n;
}

text_layer* layer_of(const CTextPlacement* p) {
    return p->owner != nullptr ? p->owner->layer : nullptr;
}

// Whether the text stays within its buffer once the selection is replaced by extra bytes. A character
// that would not fit is refused before anything is recorded or deleted.
bool replacement_fits(const CTextPlacement* p, int32_t extra, bool japanese) {
    // No character takes more than two bytes: a short text fits without counting them.
    if (static_cast<int64_t>(p->glyph_array.count) * 2 + extra <= text_buffer_size - 1) return true;
    return text_byte_count(p, 0, p->glyph_array.count, japanese) -
               text_byte_count(p, p->sel_start, p->sel_end, japanese) + extra <=
           text_buffer_size - 1;
}

// Opens the typing step when recording, and deletes the selection that the typing replaces, noting the
// characters it held.
void begin_typing(CTextPlacement* p, bool record) {
    if (record) begin_command_undo(310);
    if (p->sel_start == p->sel_end) return;
    if (record) {
        char bytes[text_buffer_size];
        p->GetTextBytes(p->sel_start, p->sel_end, bytes, text_buffer_size);
        undo_note_text_deleted(layer_of(p), static_cast<int16_t>(p->sel_start),
                               static_cast<int16_t>(p->sel_end), bytes);
    }
    p->DeleteSelection();
}

} // namespace

int32_t CTextPlacement::InsertCharacter(int32_t ch, float_rect& area, bool record) {
    if (ch == 13) return InsertLineBreak(record) ? 1 : -1;
    const auto code = static_cast<uint32_t>(ch);
    const bool japanese = japanese_system();
    if (!replacement_fits(this, code_bytes(code, japanese), japanese)) return -1;
    // The glyph and its room in the array come first: a character that cannot be held is neither
    // recorded nor noted for undo, and the selection it would replace stays.
    text_glyph* g = make_glyph_with_room(code);
    if (g == nullptr) return -1;
    if (record) record_text_char(static_cast<int16_t>(sel_start), static_cast<int16_t>(sel_end), ch);
    begin_typing(this, record);
    if (record) {
        char bytes[3];
        int32_t k = 0;
        if (code_bytes(code, japanese) == 2) bytes[k++] = static_cast<char>(code >> 8);
        bytes[k++] = static_cast<char>(code & 0xFF);
        bytes[k] = 0;
        undo_note_text_typed(layer_of(this), static_cast<int16_t>(sel_start), bytes);
        commit_undo_record();
    }
    // A text being rebuilt is redrawn whole when the rebuild ends, its old and its new bounds, so its
    // characters leave out areas of their own.
    const bool whole_redraw = rebuilding != 0;
    area = empty_float_rect;
    if (!whole_redraw) GetBounds(area);
    const uint32_t previous = sel_start == 0 ? 13 : Glyph(sel_start - 1)->code;
    const bool in_middle = sel_start < glyph_array.count;
    // The room was made above, so the array takes the glyph without growing.
    if (in_middle) {
        glyph_array.array_insert_at(sel_start, g);
    } else {
        glyph_array.array_append(g);
    }
    ++glyph_edits;
    if (in_middle) sel_start = sel_end = sel_start + 1;
    const Fixed t = layout_to_fixed(tracking);
    CFont* f = owner != nullptr ? owner->font : font;
    if (previous != 13) pen[0] += kerning_before(g, f, previous);
    g->position[0] = pen[0];
    g->position[1] = pen[1];
    g->font = f;
    g->color = fill_color;
    const uint32_t index = in_middle ? sel_start - 1 : glyph_array.count - 1;
    const text_glyph* like = CGlyphOutlineCache::Holds(code) ? nullptr : earlier_outline_of(this, index, code, f);
    if (place_outline(g, f, like)) {
        pen[0] += advance_of(g) + static_cast<float>(fixed_mul(kEmFixed, t)) / 65536.0f;
    } else if (outline_failure_pending) {
        outline_failure_pending = 0;
        report_error(kMessageOutlineInTyping);
    }
    set_glyph_opacity(g, fill_opacity);
    set_glyph_color(g, fill_color);
    if (in_middle) {
        Layout();
    } else {
        caret_pos[0] = pen[0];
        caret_pos[1] = pen[1];
        sel_start = sel_end = glyph_array.count;
        union_float_rect(glyph_bounds, text_glyph_bounds(g));
        // Only the line typed on changed; the lines above it stay justified. When the last edit was
        // the character typed before this one at the end, the line starts where it started then.
        const uint32_t line_start = typed_line_edits + 1 == glyph_edits ? typed_line_start : UINT32_MAX;
        float_rect moved;
        // The justification puts the caret after the line it moved.
        if (!justify_lines_from(index, moved, line_start)) return -1;
        typed_line_start = justified_line_start;
        typed_line_edits = glyph_edits;
    }
    ShowCaret();
    if (whole_redraw) {
        rebuild_redrawn = 1;
        return 1;
    }
    float_rect after;
    GetBounds(after);
    union_float_rect(area, after);
    redraw(area);
    return 1;
}

bool CTextPlacement::InsertLineBreak(bool record) {
    const bool japanese = japanese_system();
    if (!replacement_fits(this, 1, japanese)) return false;
    text_glyph* g = make_glyph_with_room(13);
    if (g == nullptr) return false;
    if (record) record_text_char(static_cast<int16_t>(sel_start), static_cast<int16_t>(sel_end), 13);
    begin_typing(this, record);
    if (record) {
        const char line_break[2] = {13, 0};
        undo_note_text_typed(layer_of(this), static_cast<int16_t>(sel_start), line_break);
        commit_undo_record();
    }
    float_rect before;
    GetBounds(before);
    g->position[0] = pen[0];
    g->position[1] = pen[1];
    const bool at_end = sel_start >= glyph_array.count;
    glyph_array.array_insert_at(at_end ? glyph_array.count : sel_start, g);
    ++glyph_edits;
    if (at_end) {
        sel_start = sel_end = glyph_array.count;
        baseline_y += kEm * leading;
        UpdateCaretPosition();
    } else {
        sel_start = sel_end = sel_start + 1;
        if (!Layout()) return false;
    }
    float_rect after;
    GetBounds(after);
    union_float_rect(before, after);
    redraw(before);
    return true;
}

bool CTextPlacement::DeleteBackward(bool record) {
    if (glyph_array.count == 0) return true;
    if (record) record_text_delete(static_cast<int16_t>(sel_start), static_cast<int16_t>(sel_end));
    char bytes[text_buffer_size];
    if (sel_start != sel_end) {
        if (record) {
            begin_command_undo(311);
            GetTextBytes(sel_start, sel_end, bytes, text_buffer_size);
            undo_note_text_deleted(layer_of(this), static_cast<int16_t>(sel_start),
                                   static_cast<int16_t>(sel_end), bytes);
            commit_undo_record();
        }
        return DeleteSelection();
    }
    float_rect before;
    GetBounds(before);
    const uint32_t k = sel_start;
    if (k > 0) {
        const bool at_end = k == glyph_array.count;
        text_glyph* g = Glyph(k - 1);
        if (record) {
            begin_command_undo(311);
            GetTextBytes(k - 1, k, bytes, text_buffer_size);
            undo_note_text_deleted(layer_of(this), static_cast<int16_t>(k - 1), static_cast<int16_t>(k),
                                   bytes);
            commit_undo_record();
        }
        const float_rect gone = text_glyph_bounds(g);
        glyph_array.array_remove_range(k - 1, 1);
        ++glyph_edits;
        sel_start = sel_end = k - 1;
        const bool line_break = g->code == 13;
        delete_text_glyph(g);
        if (at_end) {
            if (line_break) baseline_y -= kEm * leading;
            UpdateCaretPosition();
            // A whole text deleted from its end while it is rebuilt: the bounds stay when the glyph
            // reached none of their edges (others reach each of them), else they are worked out again.
            // While a text is rebuilt they may stay larger than the glyphs left, as the rebuild's redraw
            // already holds them: worked out again when the text empties or the rebuild ends, so that
            // emptying a text stays linear in its length.
            const float_rect& all = glyph_bounds;
            const bool inside = gone.x0 > all.x0 && gone.y0 > all.y0 && gone.x1 < all.x1 && gone.y1 < all.y1;
            if (rebuilding != 0 && glyph_array.count > 0) {
                if (!inside) rebuild_bounds_loose = 1;
            } else {
                glyph_bounds = ComputeGlyphBounds();
                rebuild_bounds_loose = 0;
            }
            // Only the last line changed. When the last edit was typing or deleting at the end, the line
            // starts where it started then; a start past the end (the line after a line break just
            // deleted) is looked for.
            const uint32_t line_start = typed_line_edits + 1 == glyph_edits ? typed_line_start : UINT32_MAX;
            float_rect moved;
            if (!justify_lines_from(glyph_array.count, moved, line_start)) return false;
            typed_line_start = justified_line_start;
            typed_line_edits = glyph_edits;
        } else {
            glyph_bounds = ComputeGlyphBounds();
            Layout();
        }
    }
    float_rect after;
    GetBounds(after);
    union_float_rect(before, after);
    redraw(before);
    return true;
}

bool CTextPlacement::DeleteSelection() {
    float_rect before;
    GetBounds(before);
    const uint32_t start = std::min(sel_start, glyph_array.count);
    const uint32_t end = std::min(sel_end, glyph_array.count);
    for (uint32_t i = start; i < end; ++i)
        delete_text_glyph(Glyph(i));
    if (end > start) glyph_array.array_remove_range(start, end - start);
    ++glyph_edits;
    sel_start = sel_end = start;
    Layout();
    ShowCaret();
    float_rect after;
    GetBounds(after);
    union_float_rect(before, after);
    redraw(before);
    return true;
}
