#pragma once
// View and editing commands of the document windows that the command tables call. Those the document
// window code does not run yet leave the document, its view and the script untouched.
#include <cstdint>

struct canvas;
struct event_record;

// Shows or hides the grid over every document view (the rectangular grid replaces a perspective one);
// showing it switches tracing paper off.
void toggle_grid();
// Enters screen mode, or leaves it when it is on.
void toggle_screen_mode();
// Switches tracing paper on or off (only while the current document can be cloned into from the clone
// source); showing it hides the grid.
void toggle_tracing_paper();
// Flips the current canvas's lit display of impasto depth (its lighting made first when missing).
void toggle_impasto_display();
// Flips the current document's output preview; nothing without a suite plug-in or a document, and refused
// (message 521) while the networked session does not let the user edit.
void toggle_document_preview();
// Moves the selected layers of the current document by (dx, dy), 16.16, rounded to whole pixels;
// times_ten multiplies the offsets by 10 first. A key-down opens the undo step that its auto-keys join.
void nudge_selection(event_record* event, int32_t dx, int32_t dy, uint8_t times_ten);
// Records a short-value script token in slot 51.
void record_token_51(int16_t value);
// Clears the canvas to its paper colour: the whole canvas, wet paint dried, the selection dropped; no undo
// step. The brush lab's canvas is left to the brush lab.
void clear_canvas(canvas* c);
// The Delete and Clear operation: clears the selected area or removes the selected layers, with undo;
// layers_only removes the selected layers alone, layers_first removes them when there is a current layer.
void delete_selection_contents(canvas* c, int16_t layers_only, int16_t layers_first);
// Records the delete command for scripts.
void record_delete_command(int16_t value);
