#pragma once
// Brush choices that palette controls set by name: the look, the method's submethod, the clone type and
// options; the rubber stamp's and eraser's modes are in tool_variants.h.
#include <cstdint>

#include "Brushes/tool_variants.h"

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
