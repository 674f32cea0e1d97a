#pragma once
// Converts the current text layer into a group of shapes; not run yet by the text code, so the layer
// stays as it is.
void convert_text_to_shapes();
