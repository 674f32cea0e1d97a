#pragma once
// Notes of text edits inside an undo step: characters typed (9) or deleted (10) at a position, and the
// text layer's parameters (11) or frame curve (12). Replaying a typed note deletes its characters and
// turns it into a deleted note, and the other way round; replaying a snapshot exchanges it with the
// layer. Every adder puts its note at the back of the open step and does nothing without memory.
#include <cstdint>

struct text_layer;
struct undo_step;

constexpr int16_t step_text_typed = 9;
constexpr int16_t step_text_deleted = 10;
constexpr int16_t step_text_attributes = 11;
constexpr int16_t step_text_content = 12;

// The characters (zero-terminated) are copied; the copy is left out when memory is short, and such a
// note replays as nothing.
void undo_note_text_typed(text_layer* layer, int16_t position, const char* characters);
void undo_note_text_deleted(text_layer* layer, int16_t start, int16_t end, const char* characters);
void undo_save_text_layer(text_layer* layer);
void undo_save_text_content(text_layer* layer);

// Replays one text note (types 9 to 12).
void apply_text_step(undo_step* s);
// Frees what a text note holds (its character copy or its curve block).
void free_text_step(undo_step* s);
