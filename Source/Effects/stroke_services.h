#pragma once
// Services around a brush stroke: recording its frame tokens, forgetting its target, putting the clone
// source back after a clone-tool call, and refreshing the Brush Caution icon.
struct canvas;

// The pen-point batch is emptied and stroke_start {1, 0, 8} is recorded.
void record_stroke_start();
// A partial pen-point batch is written, then stroke_end {3, 0, 8} is recorded; the batch count stays.
void record_stroke_end();
// The stroke driver forgets its channel, document and target (a document closes).
void clear_stroke_target();
// Puts the saved clone source document back.
void restore_clone_source(canvas* saved);
// Redraws the Brush Caution element when the caution changed.
void update_brush_caution();
