/*
 * Holds the state that the clipboard commands and the system clipboard exchange share.
 */
#include "Selections/clipboard_layer.h"

picture* clipboard_layer = nullptr;
clipboard_state clipboard;
uint32_t paper_color = 0x00FFFFFF;
clipboard_picture_ops clipboard_pictures{};

void release_clipboard_layer() {
    if (clipboard_layer && clipboard_pictures.release) clipboard_pictures.release(clipboard_layer);
    // Null here keeps a second call from releasing the same picture twice.
    clipboard_layer = nullptr;
}
