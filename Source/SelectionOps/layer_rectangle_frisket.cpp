/*
 * Clears the layer's selection mask, adds a full-size rectangle path to its frisket list and
 * scan-converts that path into the image plane before setting the transparency flags of layer and
 * canvas.
 */
#include "SelectionOps/layer_rectangle_frisket.h"

#include "Controls/cursor_manager.h"
#include "Pictures/picture.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/frisket_render.h"
#include "Selections/selection_state.h"

void make_layer_rectangle_frisket(canvas* c, picture* layer) {
    if (c == nullptr || layer == nullptr) return;
    if (layer->kind != picture_kind_pixel && layer->kind != picture_kind_water_color) return;
    if (layer->transparency_on || (layer->friskets.next != nullptr && !list_is_empty(&layer->friskets))) return;
    Rect whole{0, 0, layer->height, layer->width};
    clear_selection_mask(layer, &whole, 0);
    layer->selection_from_friskets = 0;
    layer->selection_mask_present = 0;
    frisket* path = new_rectangle_frisket(whole);
    if (path == nullptr) return;
    // A null next marks a list head that is not yet set up, and prev is usable only after
    // list_init. Inserting after prev puts the path at the tail.
    if (layer->friskets.next == nullptr) list_init(&layer->friskets);
    list_insert_after(layer->friskets.prev, as_node(path));
    set_cursor_by_id(cursor_watch, false);
    Rect changed{};
    (void)scan_convert_frisket(layer, path, frisket_plane_image, &changed);
    layer->transparency_on = 1;
    c->transparency_inverted = 0;
    c->transparency_on = 1;
}
