#include "Selections/clipboard_sync.h"

namespace {
bool g_has_picture = false;
} // namespace

// The program keeps no picture of its own on the clipboard until something is copied.
void sync_clipboard() {}
void export_clipboard_picture() {}
bool has_clipboard_picture() { return g_has_picture; }
void refresh_mask_list() {}

bool canvas_has_selection(const canvas* c) {
    (void)c;
    return false;
}

void draw_marching_ants_step(bool first) { (void)first; }
