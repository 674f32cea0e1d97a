#pragma once
// Marking parts of a canvas for redraw in its document window.
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Marks the rectangle (picture coordinates; null: the whole picture), widened by 4 pixels, for redraw.
// Until views map picture rectangles onto their windows the whole window content is marked; the area
// asked for is kept for the view (pending_canvas_redraw).
void invalidate_canvas_rect(canvas* doc, const Rect* r);
// Draws the canvas view of the rectangle (picture coordinates; null: the whole picture) at once and shows
// it on the screen, also while a drag holds back the window's update; the window is marked for the next
// update as well, which draws what lies over the view.
void forward_draw_document_view(canvas* doc, const Rect* r, void* unused);
// The union of the areas marked for a canvas since the last take, clipped to the picture; empty (top >=
// bottom) when none. Taking it clears it.
Rect take_pending_canvas_redraw(canvas* doc);
// Drops what is marked for the canvas, as it goes: a canvas made later at the same address starts with
// nothing marked.
void forget_pending_canvas_redraw(const canvas* doc);
