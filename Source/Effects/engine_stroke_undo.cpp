/*
 * Opens a stroke's undo step under one fixed command number.
 */
#include "Effects/engine_stroke_undo.h"

#include "Strokes/stroke_driver.h"

namespace {
constexpr int16_t kStrokeCommand = 1;
}

void engine_begin_stroke_undo() {
    begin_stroke_undo(kStrokeCommand);
}
