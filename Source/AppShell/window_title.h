#pragma once
// The title of a document window: the document's name and its zoom.

struct canvas;
struct layer_window;

// Sets the window's title from the document's name (the untitled text when it has none) and its zoom in
// whole percent, through the title format of string list 1; the name alone when the format is not one
// name followed by one number.
void update_window_title(layer_window* window, const canvas* c);
