#pragma once
// The shape attributes dialog: the look of the selected shapes (changes show at once and Cancel takes
// them back in one undo) or of the shapes made from now on.
#include <cstdint>

// Dialog 316 on the attributes of new shapes (defaults set) or dialog 305 on the selected shapes of the
// current document (clear). True after OK, false after Cancel or when it cannot open. OK on the selected
// shapes records a set_shape_attr token of the items the user touched; OK on the defaults a
// set_def_shape_attr token.
bool shape_attributes_dialog(uint8_t defaults);
// The dialog on the selected shapes, when a document is open and its current layer is a shape or a group
// holding shapes; otherwise nothing.
void edit_current_shape_attributes();
