#pragma once
// Applying a colour formula to the current picture: the formula dialog edits it, OK compiles it and runs it
// over the operation area as one undo step. No menu or script command starts it and it records no token.
#include <cstdint>

#include "Color/colour_formula_engine.h"

struct canvas;

// What an application needs of the document, which lives above this folder: the areas and the undo step.
// Installed once before the program starts.
struct formula_document_steps {
    // Works out the operation area and fills the areas: with a layer current the layer with the area in
    // its coordinates and the canvas beneath it as the second picture, else the canvas alone (second's
    // picture null). With open_undo an undo step (command 131) is opened over the target area. False when
    // there is nothing to change (or no step could be opened).
    bool (*begin)(canvas* c, bool open_undo, formula_area* target, formula_area* second) = nullptr;
    // After the run: commits the step, marks the thumbnails dirty and has the canvas redrawn; or, when the
    // run stopped, takes the step back with everything it wrote.
    void (*end)(canvas* c, bool commit) = nullptr;
    // Whether the current document is a frame stack whose frames a formula can be run over.
    bool (*movie_current)() = nullptr;
    // Runs the code over every frame of the current stack (with the clone source's frames as the second
    // picture when it follows), storing each; back on the frame it started from unless the user stopped.
    void (*run_over_frames)(const formula_instruction* code, int16_t count) = nullptr;
};
void set_formula_document_steps(const formula_document_steps& steps);
const formula_document_steps& installed_formula_document_steps();

// The undo command of a formula's application.
constexpr int16_t kFormulaUndoCommand = 131;

// Runs compiled code over the document's operation area in one undo step: true when it was committed. A
// failed run and a user abort (the abort latch is cleared) take the step back, so nothing changes.
bool apply_formula_code(canvas* c, const formula_instruction* code, int16_t count);

// The whole operation on the current document: the formula dialog, then on OK the formula compiled,
// remembered in the history, cleared and applied. Reports nothing to its caller.
void apply_formula_to_picture();
// The same for every frame of the current movie; no undo step (each frame is stored as it is done).
void apply_formula_to_movie();
