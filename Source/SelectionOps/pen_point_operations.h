#pragma once
// The pen and corner point operations, which build and reshape Bezier paths one click at a time, each
// from a press point and a release point (16.16 picture points) and recorded as "pen_point" or
// "corner_click", whose playing runs the operation again. The pen starts an open path, adds an anchor to
// the path whose end is the only selected anchor (pulling out smooth handles when the release differs from
// the press), reshapes the handle at its last anchor, or closes it on its first anchor. The corner
// operation pulls new symmetric handles out of an anchor, or toggles a grabbed handle's anchor between
// smooth and corner and moves the handle. Each is one undo step.
#include <cstdint>

#include "Base/fixed_point.h"

struct script_session;
struct script_token;

constexpr int16_t kPenPointCommand = 189;
constexpr int16_t kCornerClickCommand = 194;

void pen_point_operation(FixedPoint press, FixedPoint release);
// 1 when an anchor or handle was hit (and the click recorded), else 0 with nothing changed.
int16_t corner_point_operation(FixedPoint press, FixedPoint release);

void record_pen_point(FixedPoint press, FixedPoint release);
void record_corner_click(FixedPoint press, FixedPoint release);

bool pen_point_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool corner_click_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
