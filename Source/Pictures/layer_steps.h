#pragma once
// The layers next to the current one in its own list: what the layer stepping keys and the wheel move to.
struct canvas;
struct picture;

// The layer linked after (above) or before (below) the canvas's current layer among its siblings; null
// without a current layer or at the end of the list.
picture* layer_after_current(canvas* c);
picture* layer_before_current(canvas* c);
