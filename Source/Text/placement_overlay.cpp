// The editing overlay of a text: the selection highlight or the caret, a cross at the layout origin, the
// outline of the layout frame and the curve the text follows with its handles, drawn over the text in
// the document view, and the picture areas of each, which the redraws of the caret, the selection and
// the text are made of. Straight layout edges
// bent by the frame's curve are followed piece by piece until each piece is flat to a quarter pixel.
#include <algorithm>
#include <cmath>

#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "Shapes/float_shape_raster.h"
#include "Shapes/text_path_curve.h"
#include "Text/placement_segments.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_placement.h"

namespace {

constexpr uint32_t kMarkColour = 0x008080FF;
constexpr uint32_t kHighlightColour = 0x00FFC000;
constexpr float kOnePixelLine = 65536.0f;
constexpr float kSegmentFlatness = 0.25f;
constexpr float kOverlayEm = 36.0f;
constexpr uint32_t kOverlayLineBreak = 13;

float_point mapped_through(const placement_mapper& m, const float_affine& view, float_point p) {
    float_point out;
    map_placement_point(m, p, out);
    return apply_float_affine(view, out);
}

void add_point(float_rect& r, float_point p) {
    union_float_rect(r, float_rect{p.x, p.y, p.x, p.y});
}

// The rectangle in target pixels, snapped outwards; false when it misses the clip.
bool meets_clip(float_rect r, const float_affine& view, const LongRect& clip) {
    if (float_rect_is_empty(r)) return false;
    transform_float_rect(view, r);
    LongRect snapped;
    float_rect_to_long_rect(r, snapped);
    return !snapped.IsDisjoint(clip);
}

void segment_pieces(const float_point p0, const float_point p1, const placement_mapper& mapper,
                    const float_affine& affine, int32_t depth, float_rect* bounds, overlay_line_painter* lines,
                    CPixmap* target, const LongRect* clip, float width, uint32_t colour) {
    const float_point a = mapped_through(mapper, affine, p0), b = mapped_through(mapper, affine, p1);
    const float_point mid = float_midpoint(p0, p1);
    const float_point m = mapped_through(mapper, affine, mid);
    const float_point chord = float_midpoint(a, b);
    if (depth < kBentEdgeDepthLimit && std::hypot(m.x - chord.x, m.y - chord.y) >= kSegmentFlatness) {
        segment_pieces(p0, mid, mapper, affine, depth + 1, bounds, lines, target, clip, width, colour);
        segment_pieces(mid, p1, mapper, affine, depth + 1, bounds, lines, target, clip, width, colour);
        return;
    }
    if (bounds != nullptr) {
        add_point(*bounds, a);
        add_point(*bounds, b);
    }
    if (lines != nullptr) lines->Line(*target, *clip, a.x, a.y, b.x, b.y, width, colour);
}

} // namespace

void draw_mapped_segment(overlay_line_painter& lines, CPixmap& target, const LongRect& clip, const float p0[2],
                         const float p1[2], const placement_mapper& mapper, const float_affine& affine, int32_t width,
                         uint32_t colour) {
    segment_pieces({p0[0], p0[1]}, {p1[0], p1[1]}, mapper, affine, 0, nullptr, &lines, &target, &clip,
                   static_cast<float>(width), colour);
}

void mapped_segment_bounds(const float p0[2], const float p1[2], const placement_mapper& mapper,
                           const float_affine& affine, float_rect& out) {
    out = empty_float_rect;
    segment_pieces({p0[0], p0[1]}, {p1[0], p1[1]}, mapper, affine, 0, &out, nullptr, nullptr, nullptr, 0.0f, 0);
}

namespace {

// The caret's two ends in layout space, 0.75 of the line height above the baseline and 0.25 below.
void caret_ends(const CTextPlacement& p, float_point& top, float_point& bottom) {
    const float h = kOverlayEm * p.leading;
    top = {p.caret_pos[0], p.caret_pos[1] - 0.75f * h};
    bottom = {p.caret_pos[0], p.caret_pos[1] + 0.25f * h};
}

// The mapper the caret is drawn and bounded with: at the glyph it stands before (after the last glyph,
// at that glyph's end) when the glyphs stand along the curve one by one, else at the layout origin.
placement_mapper caret_mapper(const CTextPlacement& p) {
    const uint32_t n = p.glyph_array.count;
    const bool along = p.owner != nullptr && p.owner->curve_mode == 2;
    if (!along || n == 0) return placement_mapper{&p, {0, 0}, {p.layout_origin[0], p.layout_origin[1]}};
    const text_glyph* g = p.Glyph(std::min(p.sel_start, n - 1));
    const float_point anchor =
        p.sel_start >= n ? float_point{g->position[0] + static_cast<float>(g->advance[0]) / 65536.0f, g->position[1]}
                         : float_point{g->position[0], g->position[1]};
    return placement_mapper{&p, {0, 0}, anchor};
}

// The origin mark's arm in layout units: 0.15 of the line height on the screen, whatever the
// placement's scale and the zoom (0 when either is degenerate).
float origin_arm(const CTextPlacement& p, float view_scale) {
    const float sp = float_affine_scale(p.placement_matrix);
    if (!(sp > 0.0f) || !(view_scale > 0.0f)) return 0.0f;
    return 0.15f * kOverlayEm * p.leading / (sp * view_scale);
}

// The highlight of one glyph: its box from 0.75 of the line height above its baseline to 0.25 below.
void highlight_corners(CTextPlacement& p, uint32_t i, float_point out[4]) {
    float_rect_corners(p.GlyphBox(i), out);
}

} // namespace

void CTextPlacement::GetCaretBounds(float_rect& out) {
    float_point top, bottom;
    caret_ends(*this, top, bottom);
    // Where the caret is drawn, so that its redraw takes it away.
    const placement_mapper m = caret_mapper(*this);
    map_placement_point(m, top, top);
    map_placement_point(m, bottom, bottom);
    out = empty_float_rect;
    add_point(out, top);
    add_point(out, bottom);
    const auto grow = static_cast<float>(1.0 / ViewZoom());
    inset_float_rect(out, -grow, -grow);
}

void CTextPlacement::GetRangeBounds(uint32_t first, uint32_t end, float_rect& out) {
    out = empty_float_rect;
    for (uint32_t i = first; i < std::min(end, glyph_array.count); ++i) {
        if (Glyph(i)->code == kOverlayLineBreak) continue;
        float_point corners[4];
        highlight_corners(*this, i, corners);
        const placement_mapper m = glyph_mapper(i);
        for (float_point& c : corners) {
            map_placement_point(m, c, c);
            add_point(out, c);
        }
    }
}

void CTextPlacement::GetOriginMarkBounds(float_rect& out) {
    // The arm as drawn at the document's zoom, so that a zoomed-out view's mark lies inside its redraw,
    // and the pixel its lines take beyond their ends.
    const auto zoom = static_cast<float>(ViewZoom());
    const float arm = origin_arm(*this, zoom);
    const float ox = layout_origin[0], oy = layout_origin[1];
    const float_rect mark{ox - arm, oy - arm, ox + arm, oy + arm};
    const placement_mapper m = origin_mapper();
    map_placement_rect(m, mark, out);
    inset_float_rect(out, -1.0f / zoom, -1.0f / zoom);
}

void CTextPlacement::GetFrameBounds(float_rect& out, const float_affine& view) {
    out = empty_float_rect;
    float px = 1.0f, py = 1.0f;
    GetPixelSize(px, py);
    const int32_t mode = curve_mode();
    if (mode == 2) {
        for (uint32_t i = 0; i < glyph_array.count; ++i) {
            if (Glyph(i)->code == kOverlayLineBreak) continue;
            float_rect box = GlyphBox(i);
            inset_float_rect(box, -px, -py);
            float_rect mapped;
            map_placement_rect(glyph_mapper(i), box, mapped);
            union_float_rect(out, mapped);
        }
        return;
    }
    float_rect frame;
    GetFrameRect(frame);
    if (mode == 0) {
        map_placement_rect(origin_mapper(), frame, out);
        return;
    }
    // Bent as a whole: each edge followed through the view, the pieces' ends back in picture space.
    float_point corners[4];
    float_rect_corners(frame, corners);
    for (int i = 0; i < 4; ++i) {
        const float a[2] = {corners[i].x, corners[i].y};
        const float b[2] = {corners[(i + 1) % 4].x, corners[(i + 1) % 4].y};
        float_rect piece;
        mapped_segment_bounds(a, b, origin_mapper(), view, piece);
        if (float_rect_is_empty(piece)) continue;
        transform_float_rect_inverse(view, piece);
        union_float_rect(out, piece);
    }
}

void CTextPlacement::GetOverlayBounds(float_rect& out) {
    float_rect part;
    mark_bounds(out);
    GetOriginMarkBounds(part);
    union_float_rect(out, part);
    const auto zoom = static_cast<float>(ViewZoom());
    GetFrameBounds(part, float_affine{zoom, 0.0f, 0.0f, zoom, 0.0f, 0.0f});
    union_float_rect(out, part);
    if (curve != nullptr) {
        curve->curve_handle_bounds(part, zoom);
        union_float_rect(out, part);
    }
}

bool CTextPlacement::DrawSelection(CPixmap& target, const LongRect& clip, const float_affine& view,
                                   overlay_line_painter& lines) {
    if (sel_start == sel_end) {
        if (!caret_shown) return true;
        draw_rect = clip;
        const placement_mapper m = caret_mapper(*this);
        float_point top, bottom;
        caret_ends(*this, top, bottom);
        map_placement_point(m, top, top);
        map_placement_point(m, bottom, bottom);
        float_rect area = empty_float_rect;
        add_point(area, top);
        add_point(area, bottom);
        const float s = float_affine_scale(view);
        if (s > 0.0f) inset_float_rect(area, -1.0f / s, -1.0f / s);
        if (!meets_clip(area, view, clip)) return true;
        apply_float_affine(view, top);
        apply_float_affine(view, bottom);
        lines.Line(target, draw_rect, top.x, top.y, bottom.x, bottom.y, kOnePixelLine, kMarkColour);
        return true;
    }
    const bool bent = curve_mode() == 1;
    for (uint32_t i = sel_start; i < std::min(sel_end, glyph_array.count); ++i) {
        if (Glyph(i)->code == kOverlayLineBreak) continue;
        float_point q[4];
        highlight_corners(*this, i, q);
        if (bent) {
            const float_rect box = GlyphBox(i);
            fill_placed_quad(scan_converter, box, q[0], q[1], q[2], q[3], kHighlightColour, 1.0f, kCompositeDarken,
                             origin_mapper(), view, target, clip);
            continue;
        }
        const placement_mapper m = glyph_mapper(i);
        float_rect bounds = empty_float_rect;
        for (float_point& c : q) {
            map_placement_point(m, c, c);
            add_point(bounds, c);
        }
        fill_float_quad(scan_converter, bounds, q[0], q[1], q[2], q[3], kHighlightColour, 1.0f, kCompositeDarken, view,
                        target, clip);
    }
    return true;
}

bool CTextPlacement::DrawOriginMark(CPixmap& target, const LongRect& clip, const float_affine& view,
                                    overlay_line_painter& lines) {
    draw_rect = clip;
    const float arm = origin_arm(*this, float_affine_scale(view));
    if (arm == 0.0f) return true;
    const float ox = layout_origin[0], oy = layout_origin[1];
    const placement_mapper m = origin_mapper();
    float_rect area;
    map_placement_rect(m, float_rect{ox - arm, oy - arm, ox + arm, oy + arm}, area);
    if (!meets_clip(area, view, clip)) return true;
    float_point top = mapped_through(m, view, {ox, oy - arm}), bottom = mapped_through(m, view, {ox, oy + arm});
    float_point left = mapped_through(m, view, {ox - arm, oy}), right = mapped_through(m, view, {ox + arm, oy});
    // The end pixel of each arm is drawn too.
    bottom.y += 1.0f;
    right.x += 1.0f;
    lines.Line(target, draw_rect, top.x, top.y, bottom.x, bottom.y, kOnePixelLine, kMarkColour);
    lines.Line(target, draw_rect, left.x, left.y, right.x, right.y, kOnePixelLine, kMarkColour);
    return true;
}

void CTextPlacement::DrawFrame(CPixmap& target, const LongRect& clip, const float_affine& view,
                               overlay_line_painter& lines) {
    float px = 1.0f, py = 1.0f;
    GetPixelSize(px, py);
    const int32_t mode = curve_mode();
    if (mode == 2) {
        for (uint32_t i = 0; i < glyph_array.count; ++i) {
            if (Glyph(i)->code == kOverlayLineBreak) continue;
            float_rect box = GlyphBox(i);
            inset_float_rect(box, -px, -py);
            frame_float_rect(scan_converter, box, glyph_mapper(i), px, py, kMarkColour, 1.0f, kCompositeNormal, view,
                             target, clip);
        }
        return;
    }
    float_rect frame;
    GetFrameRect(frame);
    if (mode == 0) {
        frame_float_rect(scan_converter, frame, origin_mapper(), px, py, kMarkColour, 1.0f, kCompositeNormal, view,
                         target, clip);
        return;
    }
    draw_rect = clip;
    float_rect area;
    map_placement_rect(origin_mapper(), frame, area);
    if (!meets_clip(area, view, clip)) return;
    float_point corners[4];
    float_rect_corners(frame, corners);
    for (int i = 0; i < 4; ++i) {
        const float a[2] = {corners[i].x, corners[i].y};
        const float b[2] = {corners[(i + 1) % 4].x, corners[(i + 1) % 4].y};
        draw_mapped_segment(lines, target, draw_rect, a, b, origin_mapper(), view, 0x10000, kMarkColour);
    }
}

bool CTextPlacement::DrawEditingOverlay(CPixmap& target, const LongRect& clip, const float_affine& view,
                                        overlay_line_painter& lines) {
    if (!DrawSelection(target, clip, view, lines)) return false;
    if (!DrawOriginMark(target, clip, view, lines)) return false;
    DrawFrame(target, clip, view, lines);
    if (curve != nullptr) curve->draw_curve_handles(target, clip, view, lines);
    return true;
}
