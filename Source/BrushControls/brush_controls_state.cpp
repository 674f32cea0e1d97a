/*
 * Holds the state shared with the brush engine and keeps the align toggle in step with the
 * document; asking whether it is on can switch it off.
 */
#include "BrushControls/brush_controls_state.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"

BrushDab* brush_controls_dab = nullptr;
DabMethodObject** brush_controls_dab_methods = nullptr;
brush_controls_record brush_controls{};
int32_t mouse_pressure = 0x10000;
int32_t mouse_wheel = 0;
uint8_t align_to_path_toggle = 0;

bool clear_align_without_shapes() {
    canvas* c = current_canvas;
    if (c && tree_has_shape_layer(c)) return true;
    align_to_path_toggle = 0;
    set_element_state(kElementToggleAlignToPath, false, false);
    return false;
}

// The layer tree is searched only while the toggle is set.
bool align_to_path_on() {
    return align_to_path_toggle && clear_align_without_shapes();
}
