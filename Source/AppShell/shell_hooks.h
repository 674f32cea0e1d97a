#pragma once
// Installs the shell's answers to what the folders below it ask of it through hooks: the menus' state
// (Base/menu_state.h), the events of a modal dialog's loop that are not the dialog's own
// (set_dialog_event_filter, Controls/dialog_step.h), what the window kinds need of the shell and the
// document windows (set_window_kind_hooks, Controls/window_record.h), the script commands of the folders
// above the script engine (add_script_command_owner, Scripts/script_registry.h), the pictures' redraw
// marking that the selections reach (set_canvas_redraw, Selections/canvas_selection.h), the print
// resources file the separation tables are loaded from (set_separation_resource_hooks,
// ColorManagement/separation_tables.h), the road to the colour plug-in (set_color_plugin_road,
// ColorManagement/color_plugin_choice.h) and the edit operations' rotation angle and token that the file
// formats' rotation routines use (set_rotation_services, FileFormats/rotation_routines.h) and the writer of
// the shape tool preferences (set_shape_tool_prefs_writer, Shapes/shape_tool_prefs.h). WinMain installs
// them first; a test executable installs them before its tests (tests/support/shell_hooks.cpp), so that
// the folders' tests see the menus, dialogs, script commands and redraws as the program does.
void install_shell_hooks();
