#pragma once
// Opening and closing the windows that show documents, and the list of documents that have one.
#include <cstdint>
#include <vector>

struct canvas;

// Creates and shows the document window of a canvas, titled with its file name, and makes the document
// current; false when the window cannot be made.
bool open_document_window(canvas* c);
// Disposes the canvas's window and takes the document out of the list (the canvas itself stays).
void close_document_window(canvas* c);
// The documents that have a window, oldest first.
const std::vector<canvas*>& open_document_list();
// Makes an open document current: un-highlights the previous front window and highlights its own.
void activate_document(canvas* c);
