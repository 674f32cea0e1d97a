/*
 * Keeps the settings of one piece of text and passes them on to the placement that draws it and
 * the frame that bends it. A typical setter compares, stores the value in the block, hands it to
 * the placement and has the glyph bounds taken again; size, ratio, slant and angle meet in
 * update_text_matrix, and both blur settings go through a routing function. Changes to the curve
 * go to the frame first and then reflow or refresh the layer. Nearly everything here needs a live
 * placement, so init_text_block must have succeeded before other functions are used.
 */
#include "Text/text_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/free_memory.h"
#include "DrawKit/font_manager.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/font_menu.h"
#include "Text/text_tool_settings.h"

namespace {

constexpr int16_t kErrorNoFont = 2;
constexpr int16_t kFontNameList = 3004;
constexpr int32_t kFirstBlinkTicks = 34;
constexpr float kDegreesPerRadian = 57.29578f;

// Layout units per point at the document's resolution.
float points_to_layout(const text_block* b) {
    // Without a document the resolution counts as 72, which gives 72 / 72.27 * 2.05 / 3, about
    // 0.681 layout units per point; 24 points are then about 16.34 units.
    const float resolution = b->document != nullptr ? b->document->canvas_resolution : 72.0f;
    return resolution / 72.27f * 2.05f / 3.0f;
}

// A float setting counts as unchanged within 0.005 of its old value.
bool within_tolerance(float old_value, float v) {
    // The comparison is with the value last stored, so small steps add up: from 1.0 a change to
    // 1.004 is ignored, but a following 1.008 is still measured against 1.0 and is taken.
    return old_value >= v - 0.005f && old_value <= v + 0.005f;
}

void recompute_bounds(text_block* b) {
    if (b->placement != nullptr) b->placement->UpdateGlyphBounds();
}

bool create_text_placement(text_block* b) {
    // The placement is given the block's font and colour and the address of the embedded frame, so
    // font and colour must be set before this call and the block must not move in memory while the
    // placement lives.
    auto* p = new (std::nothrow) CTextPlacement(b, b->font, b->color, &b->frame);
    if (p == nullptr && ensure_free_memory())
        p = new (std::nothrow) CTextPlacement(b, b->font, b->color, &b->frame);
    if (p == nullptr) return false;
    // Stored before the steps that can still fail, so that destroy_text_block finds and deletes
    // the placement even after a false answer.
    b->placement = p;
    const float origin[2] = {0.0f, 0.0f};
    p->SetOrigin(origin);
    if (!p->SetMarkKind(2) || !p->SetJustification(1)) return false;
    p->caret_shown = 1;
    p->next_blink = static_cast<int32_t>(get_ticks()) + kFirstBlinkTicks;
    return true;
}

} // namespace

void init_text_block(text_block* b, text_layer* layer, canvas* document) {
    // 3 is no real justification. It makes the later set_justification(b, 0) see a difference;
    // starting from 0, that call would return early and the placement would stay at the 1 given by
    // create_text_placement.
    b->justification = 3;
    b->failed = 0;
    b->layer = layer;
    b->document = document;
    b->assigned_text[0] = 0;
    b->text[0] = 0;
    b->curve_mode = 0;
    b->font = font_manager != nullptr ? font_manager->default_font : nullptr;
    b->color = primary_color();
    b->shadow_color = 0;
    b->placement = nullptr;
    // On failure the fields below are not set up, and the placement may be null or only partly
    // prepared. The block is then fit only for destruction.
    if (!create_text_placement(b)) {
        b->failed = 1;
        return;
    }
    b->placement->SetShadowColor(b->shadow_color);
    b->frame.owner = b;
    b->point_size = 0.0f;
    b->layout_size = 0.0f;
    // Forgets the default font used to build the placement. Otherwise, if choose_initial_font
    // picked that same font, set_font would answer 0 without handing it to the placement.
    b->font = nullptr;
    b->composite_method = 0;
    b->ratio = 0.5f;
    b->angle = 0.0f;
    b->slant = 0.0f;
    b->tracking = 0.0f;
    b->leading = 1.0f;
    b->opacity = 1.0f;
    b->blur = 0.0f;
    b->motion_dir = 0.0f;
    set_justification(b, 0);
    b->shadow_opacity = 1.0f;
    b->shadow_method = 0;
    b->shadow_blur = 0.0f;
    b->shadow_composite_method = 0;
    b->blur_method = 0;
    b->shadow_blur_method = 0;
    b->shadow_motion_dir = 0.0f;
    b->kept_flag_b = 1;
    choose_initial_font(b);
    center_text_on_layer(b);
    // This only stores the two sizes. The set_ratio call after it does no comparison and runs
    // update_text_matrix, which is what brings the size into the placement, so the two must stay
    // in this order.
    take_tool_point_size(b);
    set_ratio(b, 0.5f);
    default_shadow_offset(b);
    b->kept_flag_a = 0;
    set_text_code(b, 0);
    b->kept_flag_a = 1;
    set_shadow_code(b, 0);
    set_shadow_color(b, 0);
    b->kept_flag_a = 0;
}

void destroy_text_block(text_block* b) {
    if (b->placement != nullptr) {
        delete_text_placement(b->placement, 1);
        // Cleared so that a second call finds nothing to delete.
        b->placement = nullptr;
    }
}

text_block* new_text_block(text_layer* layer, canvas* document) {
    // The braces zero the plain fields. That matters because some setters used by init_text_block
    // compare with the old value first, such as default_shadow_offset, which reads shadow_offset
    // before anything has written it.
    auto* b = new (std::nothrow) text_block{};
    if (b == nullptr) return nullptr;
    init_text_block(b, layer, document);
    return b;
}

void delete_text_block(text_block* b) {
    if (b == nullptr) return;
    destroy_text_block(b);
    delete b;
}

void get_text(const text_block* b, char* buffer, int32_t n) {
    if (buffer == nullptr || n <= 0) return;
    // strncpy writes no terminator when the text fills the buffer, hence the zero stored
    // afterwards. With n = 4, "Hello" comes out as "Hel".
    std::strncpy(buffer, b->text, static_cast<size_t>(n));
    buffer[n - 1] = 0;
}

// ---- Font -------------------------------------------------------------------------------------------

int32_t set_font(text_block* b, CFont* font) {
    // Three answers: -1 for a null font or one the placement does not accept, 0 for the font
    // already in use, 1 for a change. Callers that only care about success must compare with -1,
    // since 0 is no failure.
    if (font == nullptr) return -1;
    if (font == b->font) return 0;
    b->font = font;
    return b->placement->SetFont(font) ? 1 : -1;
}

int32_t set_font_by_name(text_block* b, const char* name) {
    if (font_manager == nullptr) return -1;
    TQXString255 wanted(name);
    // 1 means the named font is in use, even if it already was; 0 means the manager's first font
    // took its place; -1 means neither could be set.
    if (CFont* f = font_manager->FindFont(wanted)) return set_font(b, f) == -1 ? -1 : 1;
    return set_font(b, font_manager->FirstFont()) == -1 ? -1 : 0;
}

void choose_initial_font(text_block* b) {
    // The font of the tool's font menu entry; entry 0 (no menu built yet) counts as entry 1.
    CFont* f = font_menu_font(g_text_tool.font_entry == 0 ? int16_t{1} : g_text_tool.font_entry);
    if (f != nullptr && set_font(b, f) != -1) return;
    Str255 stored;
    get_indexed_pstring(stored, kFontNameList, 1);
    char name[256];
    // Turns a length-prefixed string into a C string. The length byte is at most 255, so the
    // terminator still fits into the 256 bytes of name.
    std::memcpy(name, stored + 1, stored[0]);
    name[stored[0]] = 0;
    // Only -1 is reported. A fallback to the first font answers 0 and passes silently.
    if (set_font_by_name(b, name) == -1) report_error(kErrorNoFont);
}

// ---- Size and shape ---------------------------------------------------------------------------------

void update_text_matrix(text_block* b) {
    CTextPlacement* p = b->placement;
    // The ratio splits the size between the axes; the larger share becomes the common scale and
    // the other axis is squeezed against it. Size 24 with ratio 0.5 gives h = v = 1 and no
    // distortion. Ratio 0.75 gives h = 1.5 and v = 0.5, so scale is 1.5, sx stays 1 and sy is 1/3.
    const float h = b->layout_size * b->ratio / 12.0f;
    const float v = b->layout_size * (1.0f - b->ratio) / 12.0f;
    float x_scale = 1.0f, y_scale = 1.0f, scale;
    // A size of 0 leaves both axes undistorted rather than dividing by it.
    if (h >= v) {
        if (h != 0.0f) y_scale = v / h;
        scale = h;
    } else {
        if (v != 0.0f) x_scale = h / v;
        scale = v;
    }
    p->params.sx = x_scale;
    p->params.sy = y_scale;
    p->params.scale = scale;
    // The angle goes to one place only: into the matrix for mode 0, into the frame for any other
    // mode. The matrix angle is zeroed in the second case so that the glyphs are not turned twice.
    if (b->curve_mode == 0) {
        p->params.angle = b->angle;
    } else {
        p->params.angle = 0.0;
        // The block keeps radians; the frame takes its glyph angle in degrees.
        b->frame.set_baseline_angle(b->angle * kDegreesPerRadian);
    }
    p->params.skew = b->slant;
    // All parameters must be written before the matrix is rebuilt, and the bounds are dropped and
    // taken again only after that, so that they belong to the new matrix.
    p->RebuildMatrix();
    p->InvalidateGlyphBounds();
    p->UpdateGlyphBounds();
}

int32_t set_point_size(text_block* b, float points) {
    b->point_size = points;
    // Both sizes are kept and each size setter derives the other, so they agree for the document's
    // resolution. There is no comparison with the old size; the matrix is rebuilt on every call.
    b->layout_size = points * points_to_layout(b);
    update_text_matrix(b);
    return 1;
}

int32_t set_layout_size(text_block* b, float size) {
    b->layout_size = size;
    b->point_size = size / points_to_layout(b);
    update_text_matrix(b);
    return 1;
}

int32_t take_tool_point_size(text_block* b) {
    // The tool keeps its size as 16.16 fixed point: 1572864 / 65536 is 24 points. The matrix is
    // not touched here, so the caller has to follow with something that runs update_text_matrix.
    b->point_size = static_cast<float>(g_text_tool.point_size) / 65536.0f;
    b->layout_size = b->point_size * points_to_layout(b);
    return 1;
}

int32_t set_ratio(text_block* b, float ratio) {
    b->ratio = ratio;
    update_text_matrix(b);
    return 1;
}

int32_t set_angle(text_block* b, float radians) {
    // In mode 1 the rebuild passes the angle to the frame and leaves the matrix unturned. In modes
    // other than 0 and 1 the angle is only stored here.
    b->angle = radians;
    // On a curve the angle turns the glyphs through the frame; only straight and upright text turn the
    // matrix.
    if (b->curve_mode == 0 || b->curve_mode == 1) update_text_matrix(b);
    return 1;
}

int32_t set_slant(text_block* b, float slant) {
    b->slant = slant;
    update_text_matrix(b);
    return 1;
}

// ---- Layout parameters ------------------------------------------------------------------------------

int32_t set_tracking(text_block* b, float tracking) {
    b->tracking = tracking;
    if (!b->placement->SetTracking(tracking)) report_error(2);
    recompute_bounds(b);
    return 1;
}

int32_t set_leading(text_block* b, float leading) {
    b->leading = leading;
    if (!b->placement->SetLeading(leading)) report_error(2);
    recompute_bounds(b);
    return 1;
}

int32_t set_justification(text_block* b, int32_t justification) {
    if (justification == b->justification) return 0;
    b->justification = justification;
    // The placement gets 0, 1 or 2, whatever the caller passes: 7 would reach it as 2, while the
    // block keeps the 7 for its next comparison.
    const uint8_t j = justification == 0 ? 0 : justification == 1 ? 1 : 2;
    if (!b->placement->SetJustification(j)) report_error(2);
    recompute_bounds(b);
    return 1;
}

int32_t set_opacity(text_block* b, float opacity) {
    // An ignored value is not stored either, so the block and the placement both stay at the
    // earlier opacity.
    if (within_tolerance(b->opacity, opacity)) return 0;
    b->opacity = opacity;
    b->placement->SetOpacity(opacity);
    recompute_bounds(b);
    return 1;
}

int32_t set_composite_method(text_block* b, int16_t method) {
    if (method == b->composite_method) return 0;
    b->composite_method = method;
    b->placement->SetFillCompositeMethod(method);
    recompute_bounds(b);
    return 1;
}

int32_t set_shadow_opacity(text_block* b, float opacity) {
    if (within_tolerance(b->shadow_opacity, opacity)) return 0;
    b->shadow_opacity = opacity;
    b->placement->SetShadowOpacity(opacity);
    recompute_bounds(b);
    return 1;
}

int32_t set_shadow_composite_method(text_block* b, int16_t method) {
    if (method == b->shadow_composite_method) return 0;
    b->shadow_composite_method = method;
    b->placement->SetShadowCompositeMethod(method);
    recompute_bounds(b);
    return 1;
}

int32_t set_shadow_offset(text_block* b, Point offset) {
    b->shadow_offset = offset;
    // Point lists v before h, while the placement takes horizontal first: Point{4, 9} is passed on
    // as {9, 4}.
    const float p[2] = {static_cast<float>(offset.h), static_cast<float>(offset.v)};
    b->placement->SetShadowOffset(p);
    recompute_bounds(b);
    return 1;
}

int32_t default_shadow_offset(text_block* b) {
    // The comparison is made here because set_shadow_offset itself has none and always answers 1.
    if (b->shadow_offset.v == 4 && b->shadow_offset.h == 4) return 0;
    return set_shadow_offset(b, Point{4, 4});
}

int32_t offset_shadow_by(text_block* b, Point offset) {
    // The test is on the step, not on the resulting position; a zero step must answer 0 so that
    // callers see no change.
    if (offset.v == 0 && offset.h == 0) return 0;
    return set_shadow_offset(b, Point{static_cast<int16_t>(b->shadow_offset.v + offset.v),
                                      static_cast<int16_t>(b->shadow_offset.h + offset.h)});
}

void move_shadow_by(text_block* b, const float offset[2]) {
    b->placement->MoveShadowBy(offset[0], offset[1]);
    // Index 1 is vertical and index 0 horizontal, so they swap on the way into Point. Clamping
    // comes before rounding so that the result fits 16 bits: 40000 is stored as 32767. A placement
    // offset of 4.4 is stored as 4, and the rounded value is not written back to the placement
    // here.
    float now[2];
    b->placement->GetShadowOffset(now);
    // The block keeps whole pixels; the placement takes them back so that both agree.
    b->shadow_offset = Point{static_cast<int16_t>(std::lround(std::clamp(now[1], -32768.0f, 32767.0f))),
                             static_cast<int16_t>(std::lround(std::clamp(now[0], -32768.0f, 32767.0f)))};
    recompute_bounds(b);
}

// ---- Blur -------------------------------------------------------------------------------------------

void route_blur(text_block* b) {
    CTextPlacement* p = b->placement;
    // One strength serves both kinds of blur, so the unused kind is set to zero first; otherwise a
    // switch of method would leave the old blur working beside the new one. With blur 3, method 0
    // gives length 0 and radius 3, and any other method gives radius 0 and length 3.
    if (b->blur_method != 0) {
        p->SetFillSoftRadius(0.0f);
        p->SetFillMotionLength(b->blur);
        p->SetFillMotionAngle(b->motion_dir);
    } else {
        p->SetFillMotionLength(0.0f);
        p->SetFillSoftRadius(b->blur);
    }
}

void route_shadow_blur(text_block* b) {
    CTextPlacement* p = b->placement;
    // Same rule as route_blur, with the shadow's own strength, method and direction, so letters
    // and shadow can be blurred differently.
    if (b->shadow_blur_method != 0) {
        p->SetShadowSoftRadius(0.0f);
        p->SetShadowMotionLength(b->shadow_blur);
        p->SetShadowMotionAngle(b->shadow_motion_dir);
    } else {
        p->SetShadowMotionLength(0.0f);
        p->SetShadowSoftRadius(b->shadow_blur);
    }
}

int32_t set_blur(text_block* b, float blur) {
    if (within_tolerance(b->blur, blur)) return 0;
    b->blur = blur;
    route_blur(b);
    return 1;
}

int32_t set_motion_dir(text_block* b, float direction) {
    if (within_tolerance(b->motion_dir, direction)) return 0;
    // Under the soft method the direction is only remembered: route_blur sends it to the placement
    // once the method is directional. The answer is still 1, because the setting changed.
    b->motion_dir = direction;
    route_blur(b);
    return 1;
}

int32_t set_blur_method(text_block* b, int32_t method) {
    if (method == b->blur_method) return 0;
    // Strength and direction stay in the block across the switch, so changing the method back
    // restores the earlier look.
    b->blur_method = method;
    route_blur(b);
    return 1;
}

int32_t set_shadow_blur(text_block* b, float blur) {
    if (within_tolerance(b->shadow_blur, blur)) return 0;
    b->shadow_blur = blur;
    route_shadow_blur(b);
    return 1;
}

int32_t set_shadow_motion_dir(text_block* b, float direction) {
    if (within_tolerance(b->shadow_motion_dir, direction)) return 0;
    b->shadow_motion_dir = direction;
    route_shadow_blur(b);
    return 1;
}

int32_t set_shadow_blur_method(text_block* b, int32_t method) {
    if (method == b->shadow_blur_method) return 0;
    b->shadow_blur_method = method;
    route_shadow_blur(b);
    return 1;
}

// ---- Shadow, colour and codes -----------------------------------------------------------------------

int32_t set_shadow_method(text_block* b, int32_t method) {
    if (method == b->shadow_method) return 0;
    b->shadow_method = method;
    CTextPlacement* p = b->placement;
    // Method 1 gives enabled 1, below 1; method 2 gives enabled 1, below 0. Method 0 only disables
    // and leaves shadow_below as it was. Both fields must be written before UpdateShadowFlags and
    // PrepareDrawing run.
    p->shadow_enabled = method != 0 ? 1 : 0;
    if (method != 0) p->shadow_below = method == 1 ? 1 : 0;
    p->UpdateShadowFlags();
    p->PrepareDrawing();
    return 1;
}

int32_t set_text_color(text_block* b, uint32_t color) {
    // Deliberately without a comparison: copy_text_settings writes the colour field first and
    // relies on this call still reaching the placement. The same holds for set_shadow_color.
    b->color = color;
    b->placement->SetFillColor(color);
    return 1;
}

int32_t set_shadow_color(text_block* b, uint32_t color) {
    b->shadow_color = color;
    b->placement->SetShadowColor(color);
    return 1;
}

int32_t set_text_code(text_block* b, int32_t code) {
    if (code == b->text_code) return 0;
    b->text_code = code;
    return 1;
}

int32_t set_shadow_code(text_block* b, int32_t code) {
    if (code == b->shadow_code) return 0;
    b->shadow_code = code;
    return 1;
}

// ---- Frame and curve --------------------------------------------------------------------------------

int32_t set_curve_mode(text_block* b, int32_t mode) {
    if (mode == b->curve_mode) return 0;
    const int32_t old = b->curve_mode;
    // Stored before update_text_matrix, which reads it to decide where the angle goes.
    b->curve_mode = mode;
    b->frame.set_curve_mode(mode);
    // Only a change from or to mode 0 moves the angle between matrix and frame. Going from 1 to 2,
    // for example, takes the same branch as before, so a reflow is enough.
    if (old == 0 || mode == 0) update_text_matrix(b);
    reflow_text_layer(b);
    return 1;
}

int32_t set_centering(text_block* b, float centering) {
    // The frame decides whether the value is taken; when it answers false the reflow is skipped
    // and callers see 0.
    if (!b->frame.set_start_fraction(centering)) return 0;
    reflow_text_layer(b);
    return 1;
}

int32_t delete_curve_point(text_block* b, int32_t index) {
    if (!b->frame.delete_anchor(index)) return 0;
    reflow_text_layer(b);
    return 1;
}

int32_t add_curve_point_at(text_block* b, Point p) {
    const int32_t index = b->frame.add_curve_point(p);
    // 0 is a valid anchor index, so callers have to test for a negative answer, unlike the
    // neighbouring functions where 0 means no change.
    if (index >= 0) reflow_text_layer(b);
    return index;
}

int32_t select_curve_point(text_block* b, int32_t index) {
    if (!b->frame.select_anchor(index)) return 0;
    refresh_text_layer(b);
    return 1;
}

int32_t set_curve_point_kind(text_block* b, int32_t kind) {
    if (!b->frame.set_anchor_kind(kind)) return 0;
    refresh_text_layer(b);
    return 1;
}

int32_t selected_curve_point_kind(const text_block* b) {
    return b->frame.selected_anchor_kind();
}

int32_t set_frame_flag(text_block* b, uint8_t flag) {
    if (!b->frame.set_user_flag(flag)) return 0;
    refresh_text_layer(b);
    return 1;
}

int32_t reset_curve_rotation(text_block* b) {
    // Must be read before the rotation is reset. If the anchor stood at v 100, h 50 and lands at v
    // 90, h 70, the text is moved by v +10, h -20.
    const Point before = text_anchor_point(b);
    if (!b->frame.reset_rotation()) return 0;
    // The text goes back to where its anchor stood, so that turning the curve back does not move it.
    const Point after = text_anchor_point(b);
    move_text_by(b, Point{static_cast<int16_t>(before.v - after.v), static_cast<int16_t>(before.h - after.h)});
    return 1;
}

int32_t rotate_text_curve(text_block* b, double radians) {
    // Neither a reflow nor a refresh is requested here or in reset_text_curve; the answer tells
    // the caller whether the curve changed.
    return b->frame.rotate_curve_by(radians) ? 1 : 0;
}

int32_t reset_text_curve(text_block* b) {
    return b->frame.reset_curve() ? 1 : 0;
}

float text_centering(const text_block* b) {
    return b->frame.start_fraction;
}

bool centering_from_justification(text_block* b) {
    // Remembered because the answer says whether the fraction really moved, not whether an
    // alignment was set. As in set_justification, values other than 0 and 1 count as 2.
    const float before = b->frame.start_fraction;
    b->frame.set_curve_alignment(static_cast<int8_t>(b->justification == 0   ? 0
                                                     : b->justification == 1 ? 1
                                                                             : 2));
    return b->frame.start_fraction != before;
}

Point text_anchor_point(const text_block* b) {
    float_point mapped;
    b->frame.map_point({0.0f, 0.0f}, mapped, {0.0f, 0.0f});
    // The frame maps its own zero point, and floor keeps the rounding in one direction on both
    // sides of zero: -0.5 becomes -1, where a plain cast would give 0.
    return Point{static_cast<int16_t>(std::floor(mapped.y)), static_cast<int16_t>(std::floor(mapped.x))};
}

int32_t center_text_on_layer(text_block* b) {
    if (b->layer == nullptr) return 0;
    const Rect& r = b->layer->bounds;
    const Point anchor = text_anchor_point(b);
    // The step from the anchor to the middle of the layer: with top 0, bottom 101 and the anchor
    // at v 20, the middle is 50 and the text moves down by 30.
    const Point offset{static_cast<int16_t>((r.top + r.bottom) / 2 - anchor.v),
                       static_cast<int16_t>((r.left + r.right) / 2 - anchor.h)};
    return move_text_by(b, offset);
}

int32_t curve_block_size(const text_block* b) {
    return b->frame.curve_stream_size();
}

int32_t reset_text_setting(text_block* b, text_default which) {
    using reset = int32_t (*)(text_block*);
    // Indexed directly by text_default, so the entries must stand in the order of the enum. A new
    // setting needs its entry at the same position; a missing one would leave a null pointer at
    // the end of the table, and calling it would crash.
    static constexpr reset kResets[kTextDefaultCount] = {
        [](text_block* t) { return set_shadow_blur_method(t, 0); },
        [](text_block* t) { return set_shadow_motion_dir(t, 0.0f); },
        [](text_block* t) { return set_shadow_blur(t, 0.0f); },
        [](text_block* t) { return set_shadow_opacity(t, 1.0f); },
        [](text_block* t) { return set_blur_method(t, 0); },
        [](text_block* t) { return set_motion_dir(t, 0.0f); },
        [](text_block* t) { return set_blur(t, 0.0f); },
        [](text_block* t) { return set_opacity(t, 1.0f); },
        [](text_block* t) { return set_justification(t, 0); },
        [](text_block* t) { return set_leading(t, 1.0f); },
        [](text_block* t) { return set_tracking(t, 0.0f); },
        [](text_block* t) { return set_slant(t, 0.0f); },
        [](text_block* t) { return set_angle(t, 0.0f); },
        [](text_block* t) { return set_ratio(t, 0.5f); },
        [](text_block* t) { return set_point_size(t, 24.0f); },
        [](text_block* t) {
            // Compared by hand because choose_initial_font returns nothing. The answer is the
            // reverse of the other entries: 1 when the font stayed the same.
            const CFont* before = t->font;
            choose_initial_font(t);
            return t->font == before ? 1 : 0;
        },
    };
    if (which < 0 || which >= kTextDefaultCount) return 0;
    return kResets[which](b);
}

int32_t copy_text_settings(text_block* b, const text_block* other) {
    // These fields are written without setters, so the placement does not hear of them yet. The
    // curve mode must be in place before set_point_size below, since update_text_matrix chooses
    // its branch by it.
    b->text_code = other->text_code;
    b->shadow_code = other->shadow_code;
    b->kept_flag_a = other->kept_flag_a;
    b->kept_flag_b = other->kept_flag_b;
    b->curve_mode = other->curve_mode;
    b->color = other->color;
    b->shadow_color = other->shadow_color;
    if (!b->frame.copy_curve_from(other->frame)) return 0;
    // Set again after the copy so that the frame reports to this block and not to the one it was
    // copied from.
    b->frame.owner = b;
    // A block without a layer serves as a plain store of settings: the fields are copied and its
    // placement is left alone. Both layout and point size are taken as they are, with no
    // conversion for this block's document.
    if (b->layer == nullptr) {
        std::memcpy(b->text, other->text, sizeof b->text);
        std::memcpy(b->assigned_text, other->assigned_text, sizeof b->assigned_text);
        b->font = other->font;
        b->point_size = other->point_size;
        b->layout_size = other->layout_size;
        b->ratio = other->ratio;
        b->angle = other->angle;
        b->slant = other->slant;
        b->tracking = other->tracking;
        b->leading = other->leading;
        b->justification = other->justification;
        b->opacity = other->opacity;
        b->blur = other->blur;
        b->motion_dir = other->motion_dir;
        b->blur_method = other->blur_method;
        b->composite_method = other->composite_method;
        b->shadow_method = other->shadow_method;
        b->shadow_opacity = other->shadow_opacity;
        b->shadow_blur = other->shadow_blur;
        b->shadow_motion_dir = other->shadow_motion_dir;
        b->shadow_blur_method = other->shadow_blur_method;
        b->shadow_composite_method = other->shadow_composite_method;
        b->shadow_offset = other->shadow_offset;
        return 1;
    }
    set_text(b, other->text);
    // 0 is fine here, as it means that both blocks already use the same font.
    if (set_font(b, other->font) == -1) return 0;
    // Only the point size is carried over. The layout size is worked out anew for this block's
    // document, so a copy from 72 to 144 pixels per inch doubles it.
    set_point_size(b, other->point_size);
    set_ratio(b, other->ratio);
    set_angle(b, other->angle);
    set_slant(b, other->slant);
    set_tracking(b, other->tracking);
    set_leading(b, other->leading);
    set_justification(b, other->justification);
    set_opacity(b, other->opacity);
    set_composite_method(b, other->composite_method);
    set_blur_method(b, other->blur_method);
    set_blur(b, other->blur);
    set_motion_dir(b, other->motion_dir);
    // The origin is cut towards zero, so 10.9 becomes 10 and -10.9 becomes -10, unlike the floor
    // used in text_anchor_point.
    const float_point origin = other->frame.curve_start_point();
    place_text_origin(
        b, Point{static_cast<int16_t>(std::trunc(origin.y)), static_cast<int16_t>(std::trunc(origin.x))});
    set_shadow_method(b, other->shadow_method);
    set_shadow_opacity(b, other->shadow_opacity);
    set_shadow_composite_method(b, other->shadow_composite_method);
    set_shadow_blur_method(b, other->shadow_blur_method);
    set_shadow_blur(b, other->shadow_blur);
    set_shadow_motion_dir(b, other->shadow_motion_dir);
    set_shadow_offset(b, other->shadow_offset);
    // The colour fields already match from the direct copy above; these two calls are what brings
    // them to the placement.
    set_text_color(b, other->color);
    set_shadow_color(b, other->shadow_color);
    return 1;
}

// ---- The placement's origin, shadow and bounds ------------------------------------------------------

void get_text_origin(const text_block* b, float out[2]) {
    // Read from the placement and not from a field of the block, which keeps no origin of its own.
    b->placement->GetCurveOrigin(out);
}

void set_text_origin_floats(text_block* b, const float p[2]) {
    b->placement->SetCurveOrigin(p);
    recompute_bounds(b);
}

void get_text_shadow_offset(const text_block* b, float out[2]) {
    b->placement->GetShadowOffset(out);
}

void set_text_shadow_offset_floats(text_block* b, const float p[2]) {
    float now[2];
    b->placement->GetShadowOffset(now);
    // Through the one move of the shadow, so that the block's whole-pixel offset follows the placement's.
    const float step[2] = {p[0] - now[0], p[1] - now[1]};
    move_shadow_by(b, step);
}

void text_block_bounds(const text_block* b, float_rect& out) {
    b->placement->GetBounds(out);
}

void text_frame_bounds(const text_block* b, float_rect& out) {
    // The rectangle comes from the shadow's glyphs, not from the frame's curve.
    b->placement->GetShadowGlyphBounds(out);
}

void text_bounds(const text_block* b, float_rect& out) {
    b->placement->GetFillBounds(out);
}

uint32_t text_character_count(const text_block* b) {
    // Counted by the placement, not measured from the bytes in b->text.
    return b->placement->CharacterCount();
}

void text_set_selection(text_block* b, uint32_t start, uint32_t end) {
    b->placement->SetSelection(start, end);
}

void text_set_caret(text_block* b, uint32_t index) {
    b->placement->SetCaret(index);
}
