/*
 * Re-homes a palette in another window: the record takes the window first, so that set_palette
 * hands each widget a palette already pointing there.
 */
#include "Palettes/palette_hosting.h"

#include <vector>

#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"

void host_palette_in_window(palette_record* p, WindowPtr w, Point offset) {
    if (!p || !w) return;
    p->window = w;
    Rect port{};
    get_window_port_rect(w, &port);
    p->width = port.right;
    p->full_height = port.bottom;
    auto move = [&](std::vector<palette_obj*>& ring) {
        for (palette_obj* o : ring) {
            o->move_by(offset.h, offset.v);
            // Sliders, edit fields, pop-ups and picture menus keep a field or control in the window.
            o->set_palette(p);
        }
    };
    for (palette_state* s : p->states) {
        // The offset is added to the present size, so a second call grows the page again: 200 wide
        // with offset 10 gives 210, then 220.
        s->width = int16_t(s->width + offset.h);
        s->full_height = int16_t(s->full_height + offset.v);
        move(s->objects);
    }
    if (p->states.empty()) move(p->objects);
    if (w == current_document_window) invalidate_window_rect(w, &port);
}
