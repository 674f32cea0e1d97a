#include "Palettes/element_proc_owners.h"

#include "BrushControls/brush_control_element_procs.h"
#include "BrushLab/tracker_element_procs.h"
#include "Brushes/brush_element_procs.h"
#include "Color/color_element_procs.h"
#include "Color/underpainting_settings.h"
#include "ColorManagement/gradient_element_procs.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "DocumentWindows/zoom_menu_procs.h"
#include "EditOps/fill_selector_procs.h"
#include "EditOps/fill_with_procs.h"
#include "Effects/text_tool_accessors.h"
#include "Libraries/material_element_procs.h"
#include "Palettes/color_set_grid_procs.h"
#include "Palettes/info_element_procs.h"
#include "Palettes/mask_list_element_procs.h"
#include "Palettes/network_element_procs.h"
#include "Palettes/selection_list_element_procs.h"
#include "Pictures/floater_element_procs.h"
#include "PixelPasses/dab_preview_procs.h"
#include "Scripts/script_element_procs.h"
#include "SelectionOps/selection_display_commands.h"
#include "Selections/selection_element_procs.h"
#include "SelectionOps/shape_color_procs.h"
#include "Strokes/autopaint_menu_procs.h"
#include "WetMedia/mixer_palette.h"

void register_element_procedures() {
    // A slider's setting is asked of its owners in this order: brush controls, Auto-Painting, colour,
    // Layers palette, then the view's rotation.
    register_brush_control_element_procs();
    register_autopaint_menu_procs();
    register_color_element_procs();
    register_color_set_grid_procs();
    register_underpainting_element_procs();
    register_floater_element_procs();
    register_zoom_menu_procs();
    register_brush_element_procs();
    register_dab_preview_procs();
    register_fill_selector_procs();
    register_fill_with_procs();
    register_gradient_element_procs();
    register_info_element_procs();
    register_material_element_procs();
    register_mixer_element_procs();
    register_named_command_procs();
    register_network_element_procs();
    register_script_element_procs();
    register_selection_element_procs();
    register_selection_list_element_procs();
    register_selection_display_procs();
    register_mask_list_element_procs();
    register_shape_color_procs();
    register_tracker_element_procs();
    register_text_tool_procs();
}
