#pragma once
// The start of a point pick by the shape selection tools, when a press begins.

// toggle (Shift held) makes the picks that follow flip their points' marks rather than set them; with
// neither toggle nor keep the point selection is cleared first. The changed marks of the current
// document's shapes are cleared either way.
void begin_point_pick(bool toggle, bool keep);
