#pragma once
// The document side of a colour formula's application (Color/colour_formula_apply.h): the target and
// second areas of a canvas and the undo step around the run.
#include "Color/colour_formula_apply.h"

// The steps the shell installs with set_formula_document_steps.
formula_document_steps formula_document_steps_of_pictures();
