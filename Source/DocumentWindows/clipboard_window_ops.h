#pragma once
// The document windows' operations the clipboard (Selections, below this folder) calls through its hook
// record: the new document that Paste into New Picture fills, and its window.

// Fills in the window part of clipboard_pictures (Selections/clipboard_layer.h); start-up calls it.
void register_clipboard_window_ops();
