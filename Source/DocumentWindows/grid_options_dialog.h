#pragma once
// Grid Options: the grid's spacing each way and its kind, set in a small dialog.

// Shows the grid's spacings (picture pixels, 1 to 100000) and kind; OK with valid spacings gives them to the
// grid and redraws every document window, a spacing that is no number in range is reported and the dialog
// stays. False when cancelled or the dialog cannot be opened.
bool grid_options_dialog();
