#pragma once
// The pictures' operations the clipboard (Selections, below this folder) calls through its hook record.

// Fills in clipboard_pictures (Selections/clipboard_layer.h); start-up calls it, as do tests that use the
// clipboard without it.
void register_clipboard_picture_ops();
