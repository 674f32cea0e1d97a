/*
 * Prepares a press by storing the flip mode, then clearing the old point selection and changed
 * marks.
 */
#include "SelectionOps/shape_point_pick.h"

#include "Base/current_document.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/shape_point_marks.h"

void begin_point_pick(bool toggle, bool keep) {
    toggle_picks = toggle ? 1 : 0;
    if (!toggle && !keep) deselect_all_points();
    clear_changed_marks(current_canvas);
}
