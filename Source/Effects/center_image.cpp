/*
 * Puts the view centre at half the canvas size times 65536 (width 640 gives 320 * 65536), then
 * recentres and updates the scroll bars.
 */
#include "Effects/center_image.h"

#include "Base/current_document.h"
#include "DocumentWindows/document_frame.h"
#include "Pictures/picture.h"

void center_image() {
    canvas* c = current_canvas;
    if (!c) return;
    c->view_centre[0] = int32_t{c->width} << 15;
    c->view_centre[1] = int32_t{c->height} << 15;
    recenter_view(c);
    if (c->window) update_scroll_bars(static_cast<layer_window*>(c->window));
}
