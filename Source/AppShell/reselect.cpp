/*
 * Tests the current canvas for something to reselect; its path list is circular, a head linked to
 * itself being empty.
 */
#include "AppShell/reselect.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Selections/selection_commands.h"

bool reselect_possible() {
    const canvas* c = current_canvas;
    if (!c || c->selection_active) return false;
    const bool has_paths = c->friskets.next && c->friskets.next != &c->friskets;
    return has_saved_selection(c) || has_paths || c->selection_mask_present;
}
