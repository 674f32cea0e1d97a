#pragma once
// Brush choices that palette controls set by name: the look, the method's submethod, the clone type and
// options, and the rubber stamp's and eraser's modes.
#include <cstdint>

// Makes the look of the selector's item (from 0) current and applies it; nothing for an index outside.
void set_brush_look_by_index(int16_t index);

// Stores the submethod and shows it on element 86 "Brush Submethod"; the method menus make it the pen
// type (brush_method_menus.h).
void set_brush_submethod(int16_t index);
int16_t get_brush_submethod();
// The clone type and options (defined with the clone points). type: 0..8 (any other becomes 0); the pair
// count follows it, with the source points on the clone source's corners when the count changes; the
// mapping is refigured when forced or changed; short-value token 78 is recorded when changed or record is
// 0; the type is shown on element 103 "Clone Type". Types above 1 switch tracing paper off.
void set_clone_type(int16_t type, int16_t record, int16_t force);
// Clone option bits of the current variant, each recorded and shown on its element (redrawn).
void set_4_point_tiling(uint8_t on);        // slot 81, element 0
void set_copy_source_selection(uint8_t on); // slot 80, element 115
void set_obey_source_selection(uint8_t on); // slot 79, element 258

// Store the mode while the tool is not current; switching the current tool's variant between modes
// needs the tool's variant files, which are not built yet.
void set_rubber_stamp_mode(uint8_t mode);
void set_eraser_mode(uint8_t mode);
uint8_t rubber_stamp_mode();
uint8_t eraser_mode();
// Deleting the tool's user variant file and reloading it; false when nothing changed, as now: the tool
// variant files are not built yet.
bool restore_default_rubber_stamp_variant();
bool restore_default_eraser_variant();
