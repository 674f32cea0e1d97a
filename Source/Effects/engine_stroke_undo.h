#pragma once
// The brush engine's request, before its first pixel change of a stroke, to open the stroke's undo step.

void engine_begin_stroke_undo();
