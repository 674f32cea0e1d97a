#pragma once
// The marker a document window shows at the first anchor of a straight-line polyline.

// Removes the marker when it is shown (its area is redrawn) and forgets the anchor.
void erase_stroke_marker();
