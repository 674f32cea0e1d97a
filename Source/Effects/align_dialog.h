#pragma once
// Objects > Align: dialog 319 chooses how the selected layers line up across (left, centre, right or not
// at all) and down (top, centre, bottom or not at all), starting from the choices used last; OK aligns.

// True when the layers were aligned; false when cancelled, without a document or a selection.
bool run_align_dialog();
