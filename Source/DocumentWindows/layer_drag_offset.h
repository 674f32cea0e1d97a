#pragma once
// The offset of a layer drag in progress in a document window, 0 when no layer is being dragged. The
// view draws the dragged layers shifted by it, and plug-in layers being dragged are rendered at it.
#include <cstdint>

// Horizontal, vertical.
extern int16_t layer_drag_offset[2];
