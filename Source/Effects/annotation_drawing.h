#pragma once
// Annotations over a document window: from each sampled point a line to its label, the colour name, for
// the canvas and each of its pixel layers.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct annotation;

// The label's rectangle for a text w pixels wide: beside the destination when the line runs more across
// than up or down, else above it (the line going up) or below it. The text's pen is at (left + 2, top + 9).
Rect annotation_label_rect(Point source, Point destination, int16_t text_width);
// Draws the annotations of pic (the canvas or a pixel layer) and of its pixel layers into the canvas's
// window: the line in black, the label in the dialog font.
void draw_annotations(canvas* c, picture* pic);
