#pragma once
// Annotations over a document window: from each sampled point a line to its label, the colour name, for
// the canvas and each of its pixel layers.
#include <cstdint>
#include <functional>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct annotation;

// The label's rectangle for a text w pixels wide: beside the destination when the line runs more across
// than up or down, else above it (the line going up) or below it. The text's pen is at (left + 2, top + 9).
Rect annotation_label_rect(Point source, Point destination, int16_t text_width);
// Calls visit for pic when it is a pixel picture and for each pixel layer under it (through groups),
// depth first: the pictures that own annotations.
void for_each_annotation_owner(const picture* pic, const std::function<void(const picture*)>& visit);
// Both points of the annotation in the canvas's window (a layer's annotations are in its own coordinates).
void annotation_window_points(const canvas* c, const picture* owner, const annotation* a, Point* source,
                              Point* dest);
// What the annotation covers in the canvas's window: its line and label, grown by one pixel; the text is
// measured in the dialog font.
Rect annotation_window_rect(canvas* c, const picture* owner, const annotation* a);
// True when the picture (the canvas, a pixel layer or a group) or a pixel layer under it has annotations.
bool has_annotations(const picture* pic);
// The union of the window rectangles of the annotations of pic and its pixel layers, each clipped to the
// window's content; empty when there is none.
Rect annotations_window_bounds(canvas* c, const picture* pic);
// Marks the rectangle, clipped to the window's content, for redraw in the canvas's window.
void invalidate_annotation_rect(canvas* c, Rect r);
// Draws the annotations of pic (the canvas or a pixel layer) and of its pixel layers into the canvas's
// window: the line in black, the label in the dialog font.
void draw_annotations(canvas* c, picture* pic);
