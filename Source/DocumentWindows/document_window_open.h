#pragma once
// Documents and the windows that show them: a new untitled canvas, the opening of its window (size by
// the picture and the document area, position, scroll bars, view), the current document, closing, and
// the list of documents that have a window.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct layer_window;
struct file_reference;

// The Window menu's documents: entry i is the i-th document item; brush lab canvases never enter it.
constexpr int kMaxWindowDocuments = 150;
extern canvas* window_menu_documents[kMaxWindowDocuments];
// The number the next untitled document takes (the first is 1).
extern int16_t untitled_counter;
// The window of the current document; null while no document is open.
extern layer_window* current_document_window;

// Makes a new untitled canvas (mode 0 or less) or a brush lab canvas (1 or 2) and opens its window.
// False, with the user told (message 73) and nothing kept, when the canvas or its window cannot be made.
[[nodiscard]] bool create_new_document(int16_t width, int16_t height, double resolution, int16_t width_unit,
                                       int16_t height_unit, int16_t resolution_unit, uint32_t paper_color,
                                       int mode);
// The canvas record alone, filled with the paper colour; null when it cannot be made.
[[nodiscard]] canvas* new_document_record(int16_t width, int16_t height, double resolution,
                                          int16_t width_unit, int16_t height_unit, int16_t resolution_unit,
                                          uint32_t paper_color, const file_reference* file, bool fill);
// Points the reference at the contents manager's folder for new documents (kept as it is before the
// contents manager is set up).
void place_in_new_document_folder(file_reference* file);
// Writes the next untitled name ("<item 6 of list 1>-<n>", at most 63 characters) as a length-prefixed
// string into a buffer of 64 bytes or more, and counts on.
void make_untitled_name(unsigned char* buffer);

// Opens the canvas's window at the size its picture fits in the document area, with its scroll bars and
// view, lists the document and makes it current. False, with the canvas left to the caller, when the
// Window menu is full (no message) or the window cannot be made (message 11 when memory is short).
[[nodiscard]] bool open_document_window(canvas* c);
// Disposes the canvas's window and takes the document out of the lists without asking to save (the
// canvas itself stays); the next document in window order becomes current.
void close_document_window(canvas* c);
// Asks to save the current document, closes its window and disposes it; false when nothing was closed.
bool close_current_document();
// Makes a document and its window current (both may be null) and refreshes what shows the current one.
void make_document_current(canvas* c, layer_window* window);
// The documents that have a window, oldest first.
const std::vector<canvas*>& open_document_list();
// Makes an open document current: draws the previous front window inactive and its own active.
void activate_document(canvas* c);

// The screen area that document windows may fill: the frame's client area.
void get_document_area(Rect* out);
// The global rectangle a window for a picture of height by width pixels takes, at the top-left of
// largest: the first size factor (1, 2/3, 1/2 ... 0.0425) at which the picture with its scroll bars
// fits; a window is never smaller than 100 x 100; the whole rectangle when no factor fits.
Rect document_window_rect(const Rect& largest, double height, double width, int16_t bar_width,
                          int16_t bar_height);
