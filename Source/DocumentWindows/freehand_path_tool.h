#pragma once
// The freehand selection tool (the lasso, tool kind 5): a press-drag-release draws a stroke whose samples
// are smoothed, shown as exclusive-or dots, fitted with cubic segments, closed and turned into a selection
// that replaces (0), adds to (1) or takes from (2) the current one. A click without a drag drops the
// selection. A stroke that starts on the selected end of an open shape continues that shape first.
#include <cstdint>

#include "Base/fixed_point.h"

struct event_record;

// The combine mode handed to the selection at the end of a stroke; values other than 0, 1 and 2 leave it.
extern int16_t freehand_combine_mode;
void set_freehand_combine_mode(int16_t mode);

// Follows the press to its release and makes the selection; one undo step (none for a click without a
// selection to drop).
void track_freehand_path(event_record* event, int16_t mode);
