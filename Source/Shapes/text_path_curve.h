#pragma once
// The path a text block is laid along: a chain of cubic segments with a rotation, a mode that says how
// text follows it, and the byte form in which text layers store it. The curve is kept twice: the
// template (unrotated, its start the centre of rotation) and the working curve that is shown and used.
// The flattened polyline and the on-canvas handles are not built yet: the curve has no polyline, so
// points map as in mode 0 (moved by the working start) whatever the mode, and anchors are selected and
// edited without handles to show them.
#include <cstdint>

#include "Shapes/curve_polyline.h"
#include "Shapes/float_geometry.h"

class DTCurveTransformation {
  public:
    DTCurveTransformation();
    ~DTCurveTransformation();
    DTCurveTransformation(const DTCurveTransformation&) = delete;
    DTCurveTransformation& operator=(const DTCurveTransformation&) = delete;

    // The default arch: one segment from (0, 0) through (70, -70) and (130, -70) to (200, 0).
    bool reset_curve();
    void rebuild_from_template();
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
    // Anchors are numbered from the start (0) to the end of each segment (1 .. n). No handles are made
    // for them yet; these keep the selection and the curve.
    // The selected anchor, or -1 for none; true when the selection changed (an anchor past the last is
    // refused).
    bool select_anchor(int32_t anchor);
    // 0 with nothing selected, 1 for the start anchor, else the kind stored for the selected anchor.
    int32_t selected_anchor_kind() const;
    // The kind (1 smooth, 2 corner) of the selected interior anchor, in both curves; a smooth anchor's
    // controls are lined up through it, each keeping its distance. True when the kind changed.
    bool set_anchor_kind(int32_t kind);
    // Removes an anchor, the curve joining its neighbours with their own controls; true when removed.
    bool delete_anchor(int32_t anchor);
    // Copies working point k (0 the start, 3s + 1 .. 3s + 3 segment s's controls and end) into the
    // template, undoing the working curve's rotation and move.
    void sync_template_point(int32_t k);
    void map_point(float_point in, float_point& out, float_point reference) const;
    bool copy_curve_from(const DTCurveTransformation& other);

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
    int32_t selected_anchor = -1;
    int32_t curve_mode = 0;
    uint8_t user_flag = 0;
    void* owner = nullptr;
    float start_fraction = 0.0f;
    float baseline_sin = 0.0f, baseline_cos = 1.0f;
};
