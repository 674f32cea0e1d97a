#pragma once
// The stroke position marker that a document window may show.

// Removes the marker when it is shown. The stroke driver shows none yet, so nothing is drawn over.
void erase_stroke_marker();
