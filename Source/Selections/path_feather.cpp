/*
 * Gives the current feather radius to selected paths and has the canvas selection rebuilt from
 * them. apply_path_feather updates the control and hands feather_selected_path to
 * apply_path_feather_to_canvas, which walks the canvas's path list with it; the radii must be in
 * place before apply_friskets_to_selection runs. A canvas with a selection mask gets an alert
 * instead.
 */
#include "Selections/path_feather.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/selection_state.h"

int32_t current_path_feather = 0;
path_library_location path_library{};

namespace {

constexpr int16_t kPathsWithMaskError = 355;

// False once fn has asked to stop.
bool walk_list(list_node* head, frisket_walk_fn fn, int16_t* count, int16_t depth) {
    if (!head || !head->next) return true;
    for (list_node* n = head->next; n != head; n = n->next) {
        auto* path = reinterpret_cast<frisket*>(n);
        // count is shared through its pointer and numbers paths across all levels in visiting
        // order, a group before its members. fn must leave the path in the list, since its holes
        // and next link are read afterwards.
        if (fn(path, (*count)++, depth) == 0) return false;
        if (path->group && !walk_list(&path->holes, fn, count, static_cast<int16_t>(depth + 1))) return false;
    }
    return true;
}

} // namespace

void walk_friskets(list_node* head, frisket_walk_fn fn) {
    if (!fn) return;
    int16_t count = 0;
    walk_list(head, fn, &count, 0);
}

void apply_path_feather_to_canvas(canvas* c, frisket_walk_fn fn) {
    if (!c) return;
    if (c->selection_mask_present) {
        report_error(kPathsWithMaskError);
        current_path_feather = 0;
        set_element_value(find_element_id("Path Feather"), 0, false);
        return;
    }
    walk_friskets(&c->friskets, fn);
    apply_friskets_to_selection(c);
}

void apply_path_feather() {
    set_element_value(find_element_id("Path Feather"), current_path_feather, false);
    if (current_canvas) apply_path_feather_to_canvas(current_canvas, feather_selected_path);
}

int16_t feather_selected_path(frisket* path, int16_t, int16_t) {
    if (path && !path->group && (path->flags & 2)) path->feather_radius = current_path_feather;
    return 1;
}
