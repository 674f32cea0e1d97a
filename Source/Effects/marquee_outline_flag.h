#pragma once
// Whether the selection marquee's outline is up to date. Code that changes what the outline depends on
// (the view, the selection, undo) clears it; the marquee drawing rebuilds the outline and sets it again.
void invalidate_marquee();
bool marquee_outline_up_to_date();
void set_marquee_outline_up_to_date();
