#include "Selections/clipboard_sync.h"

#include "Pictures/picture.h"
#include "Selections/selection_services.h"

namespace {
bool g_has_picture = false;
} // namespace

// The program keeps no picture of its own on the clipboard until something is copied.
void sync_clipboard() {}
void export_clipboard_picture() {}
bool has_clipboard_picture() { return g_has_picture; }
void refresh_mask_list() {}

bool canvas_has_selection(const canvas* c, uint8_t* rectangular) {
    if (!c || !c->is_canvas) return false;
    if (c->selection_active && c->selection_is_rect) {
        if (rectangular) *rectangular = 1;
        return true;
    }
    return c->mask_present || has_selected_friskets(const_cast<canvas*>(c));
}

bool canvas_has_selection(const canvas* c) {
    return canvas_has_selection(c, nullptr);
}

bool canvas_has_current_layer(const canvas* c) {
    return c && c->is_canvas && c->current_layer;
}

void draw_marching_ants_step(bool first) { (void)first; }
