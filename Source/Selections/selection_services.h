#pragma once
// Selection queries and changes that strokes and scripts use: the whole canvas as the selection, whether a
// picture has selected paths.
struct picture;
struct canvas;
struct channel_entry;

// Makes the whole canvas the rectangular selection.
void select_whole_canvas(canvas* c);
// True when any top-level path of the picture is selected.
bool has_selected_friskets(picture* pic);
// Takes every path out of the picture's path list and frees it, then refreshes the Last Effect items.
void free_canvas_friskets(picture* pic);
