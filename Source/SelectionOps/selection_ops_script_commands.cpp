/*
 * Gathers the script command handlers for selections, masks, paths, shapes and floating selections
 * into one list, handed out as a read-only span. Handlers declared singly in the included headers
 * sit in a fixed array, while four further groups are fetched through functions that give their
 * own tables. The first call joins them in a set order and later calls return the same storage, so
 * the list stays the same while the program runs.
 */
#include "SelectionOps/selection_ops_script_commands.h"

#include <iterator>
#include <vector>

#include "SelectionOps/clipboard_selection_ops.h"
#include "SelectionOps/floating_selection_commands.h"
#include "SelectionOps/frisket_script_commands.h"
#include "SelectionOps/magic_wand.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/mask_script_commands.h"
#include "SelectionOps/path_library_commands.h"
#include "SelectionOps/pen_point_operations.h"
#include "SelectionOps/quick_curves.h"
#include "SelectionOps/shape_attribute_commands.h"
#include "SelectionOps/shape_blend.h"
#include "SelectionOps/shape_duplicates.h"
#include "SelectionOps/shape_point_editing.h"
#include "SelectionOps/shape_selection_model.h"
#include "SelectionOps/shape_transform_commands.h"
#include "SelectionOps/shape_selection_conversion.h"
#include "SelectionOps/text_script_commands.h"

namespace {

// Each entry must match the script_command_handler type, so a wrong signature fails to compile.
// The fixed part comes first in the joined list, so a handler's place here is also its index
// there.
constexpr script_command_handler kSelectionOpsHandlers[] = {
    select_mask_command,
    clear_friskets_script_command,
    save_selection_command,
    load_selection_command,
    load_selection_from_layer_command,
    new_mask_command,
    delete_mask_command,
    copy_mask_command,
    copy_mask_to_floater_command,
    mask_attributes_command,
    frisket_draw_mode_command,
    transparent_mask_command,
    mask_color_command,
    frisket_selection_command,
    incremental_frisket_selection_command,
    translate_selection_command,
    magic_wand_options_command,
    magic_wand_down_command,
    cut_script_command,
    copy_script_command,
    paste_script_command,
    paste_into_new_picture_script_command,
    clear_script_command,
    path_library_change_command,
    place_path_command,
    make_shape_command,
    set_shape_attr_command,
    set_def_shape_attr_command,
    shape_fill_color_command,
    shape_stroke_color_command,
    adjust_shape_handles_command,
    rotate_shapes_command,
    skew_shapes_command,
    blend_command,
    control_point_move_command,
    control_point_scan_command,
    full_selection_path_command,
    item_selection_path_command,
    convert_to_selection_command,
    path_body_command,
    float_selection_command,
    float_move_command,
    floating_duplicate_selection_command,
    delete_floating_selection_command,
    drop_floating_selection_command,
    quick_curve_data_command,
    quick_curve_close_command,
    pen_point_command,
    corner_click_command,
};

} // namespace

// The fixed list followed by the commands that come as tables of their own: the layer masks', the text
// layers', the shape point edits' and the shape duplicates'.
std::span<const script_command_handler> selection_ops_script_handlers() {
    // The lambda runs once, on the first call, even if two threads arrive together. The four table
    // functions are asked at that moment only; a handler added to one of them later would not
    // appear.
    static const std::vector<script_command_handler> handlers = [] {
        std::vector<script_command_handler> all(std::begin(kSelectionOpsHandlers), std::end(kSelectionOpsHandlers));
        for (script_command_handler h : layer_mask_script_handlers())
            all.push_back(h);
        for (script_command_handler h : text_script_handlers())
            all.push_back(h);
        for (script_command_handler h : shape_point_editing_handlers())
            all.push_back(h);
        for (script_command_handler h : shape_duplicate_handlers())
            all.push_back(h);
        return all;
    }();
    // The span points into the static vector, which is const and no longer grows, so callers may
    // keep it without copying.
    return handlers;
}
