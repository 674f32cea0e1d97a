#pragma once
// The path a text block is laid along: a chain of cubic segments with a rotation, a mode that says how
// text follows it, and the byte form in which text layers store it. The curve is kept twice: the
// template (unrotated, its start the centre of rotation) and the working curve that is shown and used.
// A flattened polyline of the working curve turns a distance along it into a place and a direction;
// the on-canvas handles (its anchors, and the controls of the selected anchor) reshape it.
#include <cstdint>

#include "Shapes/curve_polyline.h"
#include "Shapes/edit_handle_frame.h"
#include "Shapes/float_geometry.h"

class CPixmap;
class overlay_line_painter;
struct LongRect;

// The colours of the curve's lines and of its handle squares (0x00RRGGBB).
extern uint32_t handle_line_color;
extern uint32_t handle_square_color;

class DTCurveTransformation : public DTEditHandle {
  public:
    DTCurveTransformation();
    ~DTCurveTransformation();
    DTCurveTransformation(const DTCurveTransformation&) = delete;
    DTCurveTransformation& operator=(const DTCurveTransformation&) = delete;

    // The default arch: one segment from (0, 0) through (70, -70) and (130, -70) to (200, 0).
    bool reset_curve();
    void rebuild_from_template();
    // Copies working point k (0 the start, 3s + 1 .. 3s + 3 segment s's controls and end) into the
    // template, undoing the working curve's rotation and move.
    void sync_template_point(int32_t k);
    // Flattens the working curve again (0.5 picture units), then makes its handles again. A curve whose
    // polyline cannot be had has none, and maps and draws as a straight text would.
    void rebuild_polyline();
    // Moves the working curve so that its start lies at p; the template stays where it was.
    void move_curve_to(float_point p);
    float_point curve_start_point() const { return working_curve.start; }
    // Adds to the rotation, kept in [0, 2 pi); true when it changed.
    bool rotate_curve_by(double radians);
    bool reset_rotation();
    void set_baseline_angle(float degrees);
    // 0 for 0, 0.5 for 1, 1.0 for anything else.
    void set_curve_alignment(int8_t alignment);
    bool set_start_fraction(float fraction);
    bool set_curve_mode(int32_t mode);
    bool set_user_flag(uint8_t flag);
    // A point of the flat text block in picture coordinates. Mode 1 slides it along the curve upright
    // (its x the distance along, its y the offset in the baseline direction); mode 2 puts the reference
    // on the curve and turns the point's offset from it with the curve. Any other mode, or a curve
    // without a polyline, only moves it by the working start.
    void map_point(float_point in, float_point& out, float_point reference) const;
    bool copy_curve_from(const DTCurveTransformation& other);

    // Handles: 0 the start anchor, k = 1 .. n the end of segment k - 1, and while anchor m is selected
    // n + 1 its incoming control (m >= 1) and n + 2 its outgoing one (m < n); whole picture units.
    void rebuild_handles();
    // The selected anchor, or -1 for none; true when the selection changed (an anchor past the last is
    // refused). The selected anchor's controls get handles.
    bool select_anchor(int32_t anchor);
    // 0 with nothing selected, 1 for the start anchor, else the kind stored for the selected anchor.
    int32_t selected_anchor_kind() const;
    // The kind (1 smooth, 2 corner) of the selected interior anchor, in both curves; a smooth anchor's
    // controls are lined up through it, each keeping its distance. True when the kind changed.
    bool set_anchor_kind(int32_t kind);
    // Removes an anchor, the curve joining its neighbours with their own controls; true when removed.
    bool delete_anchor(int32_t anchor);
    // A press at p: -1, nothing changed, on a handle. Within 4 units of the curve the segment there is
    // split at p, the curve keeping its shape; elsewhere the curve is extended to p, continuing smoothly.
    // The new anchor's index, or -1 when it cannot be stored.
    int32_t add_curve_point(Point p);
    // The dragged handle's point and what goes with it: an anchor carries its controls; a control of a
    // smooth anchor turns the opposite one to stay in line (mirror: to its reflection); toggle switches
    // the anchor between smooth and corner first. Handle 0 with move_whole moves the whole curve.
    bool handle_moved(int32_t id, Point p, bool mirror, bool toggle) override;
    // The curve and its handles into a 32-bit target through the view (picture to target pixels),
    // within the clip: nothing in mode 0. Anchor squares are 4 target pixels across, control squares 2.
    bool draw_curve_handles(CPixmap& target, const LongRect& clip, const float_affine& view,
                            overlay_line_painter& lines) const;
    // What draw_curve_handles draws, in picture coordinates, at view_scale target pixels a picture unit.
    void curve_handle_bounds(float_rect& out, float view_scale) const;
    // The start, every control and end point, grown by 10 units; empty in mode 0.
    void curve_control_bounds(float_rect& out) const;

    // Byte form: u32 segment count, f32 rotation, f32 start fraction, then per template segment six f32
    // relative to the template origin and an i32 kind; big-endian.
    int32_t curve_stream_size() const;
    // Writes at pos, which must have curve_stream_size bytes of room, and advances it.
    void write_curve(uint8_t*& pos) const;
    // Reads from pos, never past end, and advances it. With native_floats the rotation, the fraction and
    // the coordinates are in this machine's order. False, with the curve left as it was, when
    // the bytes end before the count says or the segments cannot be stored.
    bool read_curve(const uint8_t*& pos, const uint8_t* end, bool native_floats);

    cubic_curve working_curve;
    cubic_curve template_curve;
    float rotation = 0.0f;
    curve_polyline* polyline = nullptr; // owned; null when it could not be made
    int32_t selected_anchor = -1;
    int32_t curve_mode = 0;
    uint8_t user_flag = 0;
    void* owner = nullptr;
    float start_fraction = 0.0f;
    float baseline_sin = 0.0f, baseline_cos = 1.0f;

  private:
    int32_t segment_count() const { return static_cast<int32_t>(working_curve.segments.count); }
    // Working point k (as sync_template_point numbers them); null past the last.
    float_point* working_point(int32_t k);
};
