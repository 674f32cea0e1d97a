#pragma once
// The document side of a colour formula's application (Color/colour_formula_apply.h): the target and
// second areas of a canvas and the undo step around the run.
#include "Color/colour_formula_apply.h"

// The steps the shell installs with set_formula_document_steps.
formula_document_steps formula_document_steps_of_pictures();

// The frames of the current stack, each run and stored in turn (the steps' run_over_frames): the target
// is the whole canvas, the second picture the clone source's frame at its offset when clone sourcing
// follows frames. Message 265 ends it where the source has no such frame.
void run_formula_over_frames(const formula_instruction* code, int16_t count);
