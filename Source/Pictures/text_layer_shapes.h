#pragma once
// A text layer turned into groups of shapes for output that takes shapes (the print output): no undo step
// is left behind.
struct picture;

constexpr short kTextToShapesUndoCommand = 309;

// Lets the text layer place its characters as shape groups into target; true when they were placed. The
// command undo opened for the text's own steps is dropped again either way.
bool convert_text_layer_to_shapes(picture* text_layer, picture* target);
