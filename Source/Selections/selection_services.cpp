/*
 * Sets a canvas's selection fields to its full rectangle, and searches or empties a picture's path
 * list; a null argument makes each function do nothing.
 */
#include "Selections/selection_services.h"

#include "Base/menu_state.h"
#include "Pictures/picture.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"

void select_whole_canvas(canvas* c) {
    if (!c) return;
    c->selection_bounds = Rect{0, 0, c->height, c->width};
    c->selection_is_rect = 1;
    c->selection_active = 1;
    c->selection_mask_present = 0;
}

bool has_selected_friskets(picture* pic) {
    if (!pic) return false;
    // Ends on coming back to the head inside the picture, or at once when next is null.
    for (list_node* n = pic->friskets.next; n && n != &pic->friskets; n = n->next) {
        if (frisket_is_selected(reinterpret_cast<const frisket*>(n))) return true;
    }
    return false;
}

void free_canvas_friskets(picture* pic) {
    if (!pic) return;
    free_frisket_list(&pic->friskets);
    update_last_effect_items();
}
