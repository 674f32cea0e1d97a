#pragma once
// Commands of the script list and of script recording that the command tables call. The row commands work
// on the listed script; New and Open do not run yet and leave the list and the library as they were.
struct picture;

// Starts recording a new script into the current script library.
void new_script_command();
// Opens a script of the current script library as the script list.
void open_script_command();
// The selected items of the open script list: to and from the script clipboard, deleted, (de)selected.
void cut_script_items();
void copy_script_items();
void paste_script_items();
void clear_script_items();
void select_all_script_items();
void deselect_script_items();
// Marks the area of a layer of the picture for redrawing.
void invalidate_layer_area(picture* document, picture* layer);
