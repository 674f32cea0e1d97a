#pragma once
// Setting the text tool's settings from its property bar controls, and applying them to the current
// text layer. Each setter stores its setting in g_text_tool and shows it on its element (no redraw).
// Applying a setting to a text layer needs the text layer's undo step, which is not built yet: the apply
// operations leave the layer, the undo list and the script as they are.
#include <cstdint>

void set_text_tool_point_size(int32_t value);      // element 334 "Text Point Size"
void set_text_tool_leading(int32_t value);         // element 332 "Text Leading"
void set_text_tool_tracking(int32_t value);        // element 337 "Text Tracking"
void set_text_tool_opacity(int32_t value);         // element 333 "Text Opacity"
void set_text_tool_blur(int32_t value);            // element 325 "Text Blur"
void set_text_tool_blur_direction(int32_t value);  // element 326 "Text Blur Direction"
void set_text_tool_curve_centering(int32_t value); // element 328 "Text Curve Centering"
// Stores the alignment and shows 2 - alignment on element 323 "Text Align".
void set_text_tool_align(int16_t alignment);
// Stores the item of the text font menu (from 1) and shows item - 1 on element 331 "Text Font".
void set_text_tool_font(int16_t item);
// Shows 2 - value on element 336 "Text Shadow State".
void set_text_tool_shadow_state(int16_t value);
// 0 the text, 1 its shadow; shows 1 - value on element 335 "Text Settings For".
void set_text_tool_settings_for(int16_t value);
void set_text_tool_composite_method(int16_t method); // element 327
// Enables element 328 "Text Curve Centering" exactly for a non-zero style; element 329 shows the style.
void set_text_tool_curve_style(int16_t style);

void apply_text_tool_point_size();
void apply_text_tool_leading();
void apply_text_tool_tracking();
void apply_text_tool_opacity();
void apply_text_tool_blur();
void apply_text_tool_blur_direction();
void apply_text_tool_curve_centering();
void apply_text_tool_font();
