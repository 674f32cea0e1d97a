#pragma once
// What the window of a document shows after undo or redo of an image resize has exchanged its size.
struct canvas;

// Scroll bars, zoom or view placement, and frame follow the document's exchanged size and view centre.
// A document without a window gets its view rebuilt and nothing else.
void refresh_view_after_resize_exchange(canvas* d);
