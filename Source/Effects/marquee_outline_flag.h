#pragma once
// Code that changes what the selection marquee's outline depends on (the view, the selection, undo) calls
// this; the next animation step then rebuilds the outline bitmap.
void invalidate_marquee();
