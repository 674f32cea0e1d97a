#pragma once
// The scroll space of a document window (the whole zoomed and rotated picture with margins), the window
// rectangle the picture covers, the content rectangle less the rulers, and the window's scroll bars.
#include <cstdint>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct layer_window;

// Margins of 40 % of the content size around the picture's zoomed and rotated extent; the scroll scale
// keeps the space within the 16-bit range of the scroll bars.
void set_scroll_space(canvas* c);
// The part of content_rect where the view transform draws the picture: in an unturned view exactly the
// window pixels that sample it, in a turned one the bounds of its corners.
void update_picture_window_rect(canvas* c);
// content_rect, with top and left 15 pixels in while the rulers are shown; nothing for a null canvas.
void get_view_content_rect(const canvas* c, Rect* out);
// The window's scroll bars by their reference values (1 horizontal, 2 vertical); null when missing.
void find_document_scroll_bars(layer_window* window, ControlHandle* horizontal, ControlHandle* vertical);
// The open document shown in a window, or null.
canvas* document_of_window(const layer_window* window);
