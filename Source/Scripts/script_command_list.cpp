/*
 * Puts the handlers of the script commands into one ordered list and hands it out as a read-only
 * view. The fixed array supplies the first part at compile time; the brush controls' table, which
 * is obtained by a call, is appended at run time. The two are joined on the first request, and
 * later requests get a view of that same storage. Position in the list is the order of
 * registration, so a new handler's place in the array matters as well as its presence.
 */
#include "Scripts/script_command_list.h"

#include <iterator>
#include <vector>

#include "AppShell/document_scripts.h"
#include "BrushControls/brush_control_commands.h"
#include "Color/color_command_writer.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_capture.h"
#include "Brushes/brush_method_record.h"
#include "Brushes/clone_script_commands.h"
#include "Brushes/current_variant.h"
#include "Brushes/variant_commands.h"
#include "DocumentWindows/document_script_commands.h"
#include "DocumentWindows/grid_paper_command.h"
#include "EditOps/place_picture.h"
#include "FileFormats/file_commands.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_drop_commands.h"
#include "Pictures/layer_mask_view.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_palette_options.h"
#include "Pictures/layer_shape_fill.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_stacking.h"
#include "Pictures/layer_trim_command.h"
#include "Pictures/liquid_ink_options.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/undo_commands.h"
#include "Shapes/paths_to_shapes.h"
#include "Strokes/pen_point_tokens.h"
#include "Strokes/auto_clone_command.h"
#include "Strokes/auto_playback.h"
#include "Strokes/impasto_script_commands.h"
#include "Strokes/nozzle_script_commands.h"
#include "Strokes/place_elements.h"
#include "Strokes/stroke_commands.h"
#include "Strokes/stroke_playback_commands.h"
#include "WetMedia/wet_layer_creation.h"

namespace {
// The command vocabulary joins this list as each subsystem's commands are built; the order is the order of
// registration.
constexpr script_command_handler kCommandHandlers[] = {
    start_time_command,
    end_time_command,
    artist_name_command,
    playback_session_command,
    playback_reference_rectangle_command,
    view_rot_angle_command,
    instruction_string_command,
    start_random_command,
    is_gessary_3_command,
    script_version_number_command,
    undo_command_handler,
    redo_command_handler,
    stroke_start_command,
    pnt_command,
    stroke_end_command,
    pnt6_command,
    pnt9_command,
    packed_points_command,
    packed_points6_command,
    packed_points9_command,
    open_file_command,
    save_file_command,
    save_as_file_command,
    revert_file_command,
    close_file_command,
    new_document_script,
    new_3_document_script,
    save_as_eps_script,
    set_clone_source_script,
    change_file_script,
    layer_front_back_command,
    layer_one_step_command,
    create_layer_command,
    place_command,
    mask_view_command,
    group_items_command,
    show_marquee_command,
    drop_with_mask_command,
    shape_fill_command,
    convert_to_floater_command,
    collapse_command,
    compositing_method_command,
    depth_method_command,
    floating_opacity_command,
    name_and_options_command,
    open_group_command,
    floater_move_command,
    list_attributes_command,
    floating_feather_command,
    liquid_ink_options_command,
    create_new_liquid_ink_layer_command,
    commit_to_floater_command,
    shape_line_width_command,
    auto_select_layer_command,
    preserve_transparency_command,
    pick_up_color_command,
    positioned_playback_command,
    stroke_record_command,
    stroke_stop_playback_command,
    stroke_playback_command,
    drop_command,
    drop_all_command,
    floating_select_command,
    restore_frisket_command,
    trim_command,
    auto_playback_command,
    auto_clone_command,
    delete_command_handler,
    delay_command_handler,
    view_mask_command_handler,
    invert_selection_command_handler,
    remove_selection_command_handler,
    reselect_command_handler,
    deselect_command_handler,
    rectangle_selection_command_handler,
    marquee_command_handler,
    transform_selection_command_handler,
    grid_paper_command,
    clear_impasto_command,
    impasto_toggle_command,
    impasto_lighting_command,
    new_tool_command,
    sub_tool_command,
    restore_current_variant_command,
    convert_to_shape_command,
    clone_type_command,
    obey_source_selection_command,
    copy_source_selection_command,
    four_point_tiling_command,
    clone_click_command,
    clone_src_add_command,
    clone_dest_add_command,
    clone_move_command,
    method_command,
    build_command,
    variant_command,
    variant_body_command,
    capture_brush_command,
    load_nozzle_command,
    use_brush_grid_command,
    add_to_mask_command,
    place_elements_command,
    color_command,
    printable_colors_only_command,
    set_paper_color_command,
};

// The fixed list followed by the brush controls' commands, which come as a table of their own.
std::vector<script_command_handler> all_handlers() {
    // The array is copied because it is constant and has a fixed size, while the joined list has
    // to grow by however many handlers the brush controls supply.
    std::vector<script_command_handler> all(std::begin(kCommandHandlers), std::end(kCommandHandlers));
    // These go after the fixed handlers and keep their own table's order, so adding a brush
    // control command moves none of the positions in the array above.
    for (script_command_handler h : brush_control_command_handlers())
        all.push_back(h);
    // The vector is handed over by value to the static in script_command_list, which becomes its
    // one lasting owner.
    return all;
}
} // namespace

// The caller gets a pointer and a length, not a copy. The elements are const, so the order cannot
// be changed through the view, and the storage stays in place until the program's statics are
// destroyed.
std::span<const script_command_handler> script_command_list() {
    // A static inside the function is built at the first call, once even if threads race for it.
    // The brush control table is therefore asked for at that moment and not during the start-up of
    // globals, whose order between source files is not fixed.
    static const std::vector<script_command_handler> handlers = all_handlers();
    // The vector converts to a span without copying its elements. Returning a view is sound here
    // because the vector is static and const: it outlives the call and cannot reallocate under the
    // span.
    return handlers;
}
