#pragma once
// The placement of a text block's characters: CObjectPlacement carries what is independent of the
// characters (the transform onto the canvas, the frame curve, the fill and shadow attributes and the
// drawing that uses them); CTextPlacement, its only concrete class, holds the characters themselves as
// text_glyph records in text order, with the selection, the pen and the caret.
//
// Layout space has an em of 36 units and y growing downwards: glyphs stand on baselines 36 x leading
// apart, the first at the layout origin, each outline built from its font at the pen. Lines break at
// carriage returns (code 13, a glyph of its own) and are aligned about the origin's x by the
// justification.
#include <cstdint>

#include "Base/long_rect.h"
#include "DrawKit/growable_array.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/float_geometry.h"
#include "Shapes/overlay_line_painter.h"
#include "Shapes/placement_mapping.h"
#include "Text/glyph_outline_cache.h"
#include "Text/glyph_record_pool.h"

class CFont;
class CPixmap;
struct float_shape_point;
struct layer_header;
struct picture;
class DTCurveTransformation;
struct text_block;
struct text_glyph;

// The pointer while its button stays down during a click on the text: each call waits for the next
// position (picture coordinates) and answers false once the button is released.
class text_mouse_source {
  public:
    virtual bool NextPoint(float out[2]) = 0;

  protected:
    ~text_mouse_source() = default;
};

class CObjectPlacement : public CPlacementGeometry {
  public:
    CObjectPlacement(text_block* owner, const uint32_t& fill_color, DTCurveTransformation* curve);
    virtual ~CObjectPlacement();
    CObjectPlacement(const CObjectPlacement&) = delete;
    CObjectPlacement& operator=(const CObjectPlacement&) = delete;

    // Per-glyph drawing, in the order of their slots.
    virtual bool RenderCoverage(const float offset[2], CPixmap& mask, const LongRect& area,
                                const float_affine& m) = 0;
    virtual bool DrawShadowShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) = 0;
    virtual bool RenderShadowCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) = 0;
    virtual bool DrawFillShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) = 0;
    virtual bool RenderFillCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) = 0;
    virtual void GetPixelScale(float& x, float& y) = 0;
    // glyph_bounds = the union of every glyph's bounds.
    virtual void UpdateGlyphBounds() = 0;
    virtual void InvalidateGlyphBounds() = 0;

    // Drawing into a caller's buffer (placement_drawing.cpp): the shadow, then the fill. Blurred fills and
    // shadows and the inner shadow go through coverage masks; the rest is drawn from the glyph shapes.
    bool Draw(CPixmap& dst, const LongRect& rect, const float_affine& transform);
    bool ProbeCoverage(CPixmap& fill8, CPixmap& shadow8, const LongRect& rect, const float_affine& transform,
                       uint8_t& shadow_behind);
    void DrawFillCoverage(CPixmap& dst, const LongRect& rect, const float_affine& transform);
    void DrawShadowCoverage(CPixmap& dst, const LongRect& rect, const float_affine& transform);
    // The coverage of the glyphs (moved by offset, in canvas units) in the part of the draw rectangle
    // they reach, grown by the blur's margins, into the mask slot, then blurred by the radius or along
    // the length at the angle (both stored per layout unit). The old mask is reused when its size
    // stays. True when the slot holds the mask or nothing of the glyphs lies in the draw rectangle (slot
    // empty); false, slot empty, when no mask can be made or the glyphs cannot be rendered.
    bool PrepareSoftMask(CPixmap*& slot, LongRect& rect, const float_affine& transform, uint8_t& clipped,
                         const float offset[2], float radius, const LongRect* extra);
    bool PrepareMotionMask(CPixmap*& slot, LongRect& rect, const float_affine& transform, uint8_t& clipped,
                           const float offset[2], float length, float angle, const LongRect* extra);
    // The letters through the fill mask in the fill colour tinted by the shadow colour, except under
    // the shadow mask, where the fill colour stays: the inner shadow of a blurred fill.
    bool DrawFillWithInnerShadow(const CPixmap* fill, const LongRect& fill_rect, CPixmap& view, const LongRect& rect,
                                 uint32_t color, float opacity, const CPixmap* shadow, const LongRect& shadow_rect,
                                 uint32_t shadow_tint, float shadow_amount);
    // Called before each drawing call and after a change of the shadow method; nothing to prepare.
    void PrepareDrawing() {}

    void MoveBy(float dx, float dy);
    void MoveTo(float x, float y);
    void MoveShadowBy(float dx, float dy);
    void SetShadowOffset(const float p[2]);
    void GetShadowOffset(float out[2]) const;
    void SetFillSoftRadius(float r);
    void SetFillMotionLength(float l);
    void SetShadowSoftRadius(float r);
    void SetShadowMotionLength(float l);
    void SetFillMotionAngle(float a) { fill_motion_angle = a; }
    void SetShadowMotionAngle(float a) { shadow_motion_angle = a; }
    void SetFillCompositeMethod(int16_t m) { fill_composite_method = m; }
    void SetShadowCompositeMethod(int16_t m) { shadow_composite_method = m; }
    void SetShadowOpacity(float o) { shadow_opacity = o; }
    void SetShadowColor(const uint32_t& c) { shadow_color = c; }
    void UpdateShadowFlags();
    // The frame curve's origin, which is where the text stands on the canvas.
    void GetCurveOrigin(float out[2]) const;
    void SetCurveOrigin(const float p[2]);
    void MapPoint(const float p[2], float out[2], const float reference[2]) const override;
    // Grows r to hold the anchor and both controls of n records, each mapped as MapPoint maps it.
    void UnionMappedPoints(const float_shape_point* points, int32_t n, const float reference[2], float_rect& r) const;
    // Whether the bounds of mapped points follow from the points' extent (their least and greatest x and
    // y) alone: on straight text whose matrix neither turns nor slants, each mapped coordinate grows with
    // one coordinate alone, so the extent's corners map to the mapped points' bounds exactly.
    bool MapsExtents() const;
    // Where MapsExtents holds: the mapped points' bounds from their extent, as UnionMappedPoints would
    // grow the empty rectangle by the points themselves (empty for an empty extent). By value, so that a
    // caller keeps it in registers.
    float_rect MappedExtent(const float_rect& extent) const;
    // The anchor and both controls mapped as MapPoint maps them; the flags word is not written.
    void MapSegment(const float_shape_point& in, float_shape_point& out, const float reference[2]) const;
    // The curve's origin as a whole point (h = x, v = y, truncated towards zero), and set from one.
    Point GetCurveOriginPoint() const;
    void SetCurveOriginPoint(Point p);
    void MapBounds(const float_rect& in, float_rect& out, const float reference[2]) const override;
    // Straight unless the text follows its curve.
    bool StraightMapping(float_affine& matrix, float_point& start) const override;
    void GrowByBlur(float_rect& r, bool shadow) const;
    // The size of one screen pixel in placement units along x and y: the placement's own scale at the
    // layout origin divided by the document view's zoom.
    void GetPixelSize(float& x, float& y);
    // The document view's zoom: the square root of its picture-to-window determinant to the nearest
    // 1/65536; 1 without a document or a view.
    double ViewZoom() const;
    // A plus sign six screen pixels across and one thick about the origin, mapped onto the canvas.
    void GetOriginAreaBounds(float_rect& out);
    void GrowByBlurAndOffset(float_rect& r, bool shadow) const;
    void RebuildMatrix();

    uint8_t shadow_enabled = 0;
    uint8_t shadow_below = 0;
    transform_params params{0, 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
    float_affine placement_matrix = identity_float_affine;
    uint8_t fill_mask_clipped = 0;
    uint8_t shadow_mask_clipped = 0;
    uint8_t shadow_inside = 0;
    uint8_t shadow_active = 0;
    text_block* owner;
    CPixmap* fill_mask = nullptr;
    CPixmap* shadow_mask = nullptr;
    LongRect fill_mask_rect{};
    LongRect shadow_mask_rect{};
    LongRect draw_rect{};
    float shadow_offset[2] = {4.0f, 4.0f};
    float fill_opacity = 1.0f;
    float fill_soft_radius = 0.0f;
    float fill_motion_length = 0.0f;
    float fill_motion_angle = 0.0f;
    int16_t fill_composite_method = 0;
    float shadow_opacity = 1.0f;
    float shadow_soft_radius = 0.0f;
    float shadow_motion_length = 0.0f;
    float shadow_motion_angle = 0.0f;
    int16_t shadow_composite_method = 0;
    uint32_t fill_color;
    uint32_t shadow_color = 0;
    float_rect glyph_bounds = empty_float_rect;
    DTCurveTransformation* curve;
};

class CTextPlacement : public CObjectPlacement {
  public:
    CTextPlacement(text_block* owner, CFont* font, const uint32_t& fill_color, DTCurveTransformation* curve);
    ~CTextPlacement() override;

    bool RenderCoverage(const float offset[2], CPixmap& mask, const LongRect& area,
                        const float_affine& m) override;
    bool DrawShadowShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) override;
    bool RenderShadowCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) override;
    bool DrawFillShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) override;
    bool RenderFillCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) override;
    void GetPixelScale(float& x, float& y) override;
    void UpdateGlyphBounds() override;
    void InvalidateGlyphBounds() override;

    // Deletes the masks and every glyph; the array's storage goes with delete_text_placement.
    void ReleaseContents();
    void SetOrigin(const float p[2]);
    // What the placement draws of the text: the text and the shadow when on. The editing overlay has
    // bounds of its own (GetOverlayBounds), so that the layer's bounds do not change with the view.
    void GetBounds(float_rect& out) const;
    void GetFillBounds(float_rect& out) const;
    void GetShadowGlyphBounds(float_rect& out) const;
    float_rect ComputeGlyphBounds() const;
    bool SetMarkKind(uint8_t k);
    bool SetJustification(uint8_t j);
    bool SetFont(CFont* f);
    void SetCaret(uint32_t i);
    void SetSelection(uint32_t start, uint32_t end);
    bool SetTracking(float t);
    bool SetLeading(float l);
    void SetFillColor(const uint32_t& c);
    // The fill opacity, given to every glyph's contours too.
    void SetOpacity(float o);
    // Every glyph's contours made shape layers under the group, in the fill's composite method; the
    // shadow's at the shadow offset in the shadow's colour, opacity and composite method.
    void ConvertFillToShapes(picture* pic, layer_header* group);
    void ConvertShadowToShapes(picture* pic, layer_header* group);
    // Grows by the shadow's blur margin with shadow set, else by the fill's.
    void GrowByBlurMargin(float_rect& r, bool shadow) const { GrowByBlur(r, shadow); }

    // Typing and deleting. With record set each edit is one undo step holding the characters it
    // inserted or deleted. On return area holds the canvas area redrawn (empty for a character typed
    // while a whole text is rebuilt: the rebuild's end redraws the text).
    int32_t InsertCharacter(int32_t code, float_rect& area, bool record);
    bool InsertLineBreak(bool record);
    bool DeleteBackward(bool record);
    bool DeleteSelection();

    // Lays every glyph out from the layout origin: kerning before each glyph that follows another on its
    // line, tracking after each built glyph, a new baseline after each line break; outlines rebuilt at
    // the pen; then the lines justified. False when a line cannot be moved.
    bool Layout();
    // Moves each line so that its start, middle or end (by the justification; advances only) lies on
    // the layout origin's x; out is the area of the moved lines before and after, for redrawing.
    bool JustifyLines(float_rect& out);
    // The caret (and the pen) at the selection start: on that glyph, after the last glyph and its
    // tracking, or at the start of the empty line after a final line break.
    void UpdateCaretPosition();
    // The box a glyph that is not a line break takes: its advance, the tracking before a following
    // character and the kerning applied before the next glyph, from 0.75 of the line height above the
    // baseline to 0.25 below.
    float_rect GlyphBox(uint32_t i);
    // The layout frame: every glyph's box (a line break's a zero-width segment), the empty line after a
    // final line break, grown by three screen pixels.
    void GetFrameRect(float_rect& out);
    // Whether a picture point falls on the text (placement_hit_test.cpp): inside the mapped frame (bent
    // along the curve in curve mode 1), or in curve mode 2 inside one glyph's box grown by a pixel.
    bool HitTest(const float point[2]);
    void ShowCaret();

    // Caret, selection and clipboard (placement_editing.cpp). Each change of the selection redraws the
    // area that changed at once.
    // The idle step: every 34 ticks the caret of an empty selection shows or hides.
    void BlinkCaret();
    void GetSelection(uint32_t& start, uint32_t& end) const;
    // Left (28) and right (29): the caret one character on, a selection collapsed to its start or end.
    void HandleArrowKey(int32_t code);
    // A press at a picture point: false, nothing changed, when it misses the text; otherwise places the
    // caret (Shift, 0x200 in modifiers: extends the selection; a double click: selects the word), follows
    // the mouse until release and answers true.
    bool TrackClick(const float point[2], uint16_t modifiers, text_mouse_source& mouse);
    // The glyph index 0..n nearest to a picture point.
    uint32_t FindNearestIndex(const float point[2]);
    // The word around an index, blanks and line breaks separating words.
    void FindWordBounds(uint32_t index, uint32_t& start, uint32_t& end) const;
    bool SelectAll();
    // The selection to the clipboard; cut and clear then delete it (undo steps 316 and 318); paste and
    // InsertText replace it by the clipboard's text or the given bytes (undo step 317).
    void Copy();
    void Cut();
    void Clear();
    void Paste();
    void InsertText(const char* text);

    // The editing overlay (placement_overlay.cpp): selection highlight or caret, origin mark and frame
    // drawn into a 32-bit target through the view (picture to target pixels), within the clip.
    bool DrawEditingOverlay(CPixmap& target, const LongRect& clip, const float_affine& view,
                            overlay_line_painter& lines);
    bool DrawSelection(CPixmap& target, const LongRect& clip, const float_affine& view, overlay_line_painter& lines);
    bool DrawOriginMark(CPixmap& target, const LongRect& clip, const float_affine& view, overlay_line_painter& lines);
    void DrawFrame(CPixmap& target, const LongRect& clip, const float_affine& view, overlay_line_painter& lines);
    // Picture areas of the overlay's parts: the highlight of glyphs [first, end), the caret, the origin
    // mark and the frame (the view sets only how finely a bent frame is followed).
    void GetRangeBounds(uint32_t first, uint32_t end, float_rect& out);
    void GetCaretBounds(float_rect& out);
    void GetOriginMarkBounds(float_rect& out);
    void GetFrameBounds(float_rect& out, const float_affine& view);
    // The whole overlay: caret or highlight, origin mark and frame, the frame followed as finely as the
    // document's zoom shows it.
    void GetOverlayBounds(float_rect& out);

    uint32_t CharacterCount() const { return glyph_array.count; }
    bool IsEmpty() const { return glyph_array.count == 0; }
    text_glyph* Glyph(uint32_t i) const { return glyph_array[i]; }
    // The characters of glyphs [start, end) as bytes into out (room for n bytes with the zero): one byte
    // per code, two (lead byte first) for a code above 255 on a Japanese system. Characters that do not
    // fit are left out whole. Returns the number of bytes written before the zero.
    int32_t GetTextBytes(uint32_t start, uint32_t end, char* out, int32_t n) const;

    growable_array<text_glyph*> glyph_array;
    // Where the records of the glyphs come from (new_text_glyph); every glyph goes before the pool.
    CGlyphRecordPool glyph_records;
    uint8_t caret_shown = 0;
    int8_t justification = 0;
    uint8_t mark_kind = 2;
    float tracking = 0.0f;
    float leading = 1.0f;
    CFont* font;
    float layout_origin[2] = {0.0f, 0.0f};
    float line_start_x = 0.0f;
    float baseline_y = 0.0f;
    float pen[2] = {0.0f, 0.0f};
    float caret_pos[2] = {0.0f, 0.0f};
    uint32_t sel_start = 0;
    uint32_t sel_end = 0;
    int32_t next_blink = 0;
    float last_click[2] = {0.0f, 0.0f};
    uint32_t last_click_tick = 0;
    // Where the overlay was when its area was last redrawn.
    float_rect overlay_shown = empty_float_rect;

    // While a whole text is rebuilt, each edit's redraw is gathered and the overlay (a pass over every
    // glyph) worked out once when the rebuild ends, so that rebuilding stays linear in the text's length.
    // The caller redraws the text's bounds from before and after the rebuild, so typed characters add
    // no areas of their own.
    void BeginRebuild();
    void EndRebuild();
    bool Rebuilding() const { return rebuilding != 0; }

  private:
    // Makes the glyph of one code (a line break when code is 13) with room in the array for one more
    // glyph; null, nothing made, when either cannot be had.
    text_glyph* make_glyph_with_room(uint32_t code);
    void redraw(const float_rect& area);
    // Gives a glyph that is not a line break its outline at the pen: the cached outline of its
    // character moved there, or one built there for a two-byte character; like is an earlier glyph a
    // two-byte character may copy its outline from.
    bool place_outline(text_glyph* g, CFont* f, const text_glyph* like);
    // Justifies the lines from the one holding glyph first on; the lines before it stay. A line_start
    // at or before first is where that line starts (no line break in [line_start, first)); otherwise the
    // start is looked for. Notes the start in justified_line_start.
    bool justify_lines_from(uint32_t first, float_rect& out, uint32_t line_start = UINT32_MAX);
    uint32_t justified_line_start = 0;
    // Every insertion into and removal from the glyph array counts, so that typing or deleting at the
    // end knows whether anything but the edit before it at the end changed the array since that edit
    // noted where the last line starts.
    uint32_t glyph_edits = 0;
    uint32_t typed_line_edits = UINT32_MAX;
    uint32_t typed_line_start = 0;
    // Whether the glyphs' cached bounds still hold for the mapping: straight text whose placement matrix
    // and frame start are bit for bit those of the last layout. Notes the mapping for the next one.
    bool mapping_kept();
    CGlyphOutlineCache outlines;
    float_affine laid_matrix = identity_float_affine;
    float_point laid_start = {0.0f, 0.0f};
    uint8_t laid_straight = 0;
    uint8_t rebuilding = 0;
    // Whether the system was Japanese when the rebuild began: it does not change while one runs.
    uint8_t rebuild_japanese = 0;
    // The caret was shown during the rebuild; its blink starts when the rebuild ends.
    uint8_t rebuild_caret_shown = 0;
    bool japanese_system() const;
    uint8_t rebuild_redrawn = 0;
    // Deletions during the rebuild left the glyph bounds larger than the glyphs.
    uint8_t rebuild_bounds_loose = 0;
    float_rect rebuild_area = empty_float_rect;
    // The caret's bounds for an empty selection, else the selected range's.
    void mark_bounds(float_rect& out);
    // Sets the selection by the repaint rule: the old and new marks, and both total bounds when they
    // differ, redrawn.
    void change_selection(uint32_t start, uint32_t end);
    // The selected codes as bytes into a text buffer, each through the character table (direction 0)
    // when translate is set, a code without a counterpart as a blank.
    void selection_bytes(char* out, bool translate) const;
    // Notes the selection's characters for undo and deletes them (the caller's open step).
    void delete_selection_noted();
    // The mapper that places glyph i's geometry (glyph-anchored in curve mode 2, else at the origin).
    placement_mapper glyph_mapper(uint32_t i) const;
    placement_mapper origin_mapper() const;
    int32_t curve_mode() const;
};

// Set at start and by every font change: the first outline that cannot be built after it is reported,
// then the flag is cleared, so a font that lacks many characters is reported once.
extern uint8_t outline_failure_pending;

// Releases the placement's character array and, with bit 0 of flags, frees the placement.
void delete_text_placement(CTextPlacement* p, int32_t flags);
