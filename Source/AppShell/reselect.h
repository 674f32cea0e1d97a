#pragma once
// Whether Reselect can bring back the current document's last selection.

// False without a current document or while its selection is active; otherwise true when the document
// keeps paths or a selection mask to rebuild the selection from.
bool reselect_possible();
