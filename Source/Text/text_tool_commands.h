#pragma once
// Setting the text tool's settings from its property bar controls, and applying them to the current
// text layer. The value setters (Effects/text_tool_accessors.h) store a slider's setting in g_text_tool and
// show it on its element; the commit operations here then apply the setting to the current text layer as
// one undo step of the text parameter command, recorded as that command's token. The choice setters store,
// show and apply in one call. Without a current text layer only the settings and their elements change.
#include <cstdint>

struct canvas;
struct text_layer;

// One undo step of the text parameter command holding the layer as it is now.
void save_text_parameter_step(text_layer* layer);

// A slider was bound to the setting (one of g_text_tool's seven 16.16 values): the next change of the
// setting opens an undo step of its own.
void clear_text_change_open(const int32_t* setting);

// While a slider is dragged: the setting shown with redraw and handed to the current text layer at once;
// the first value of a drag makes the undo step holding the layer as it was, the commit that ends the drag
// makes no second one.
void track_text_point_size();
void track_text_leading();
void track_text_tracking();
void track_text_opacity();
void track_text_blur();
void track_text_blur_direction();
void track_text_curve_centering();
// Each hands its setting / 65536 to the current text layer's block; opacity, blur and blur direction go
// to the text or to its shadow by the settings target.
void commit_text_point_size();
void commit_text_leading();
void commit_text_tracking();
void commit_text_opacity();
void commit_text_blur();
void commit_text_blur_direction();
void commit_text_curve_centering();

// Shows 2 - alignment on element 323 "Text Align".
void set_text_align(int16_t alignment);
// Element 329 shows the style; element 328 "Text Curve Centering" is enabled exactly for a non-zero style.
void set_text_curve_style(int16_t style);
// Shows 2 - value on element 336 "Text Shadow State". Turning a layer's shadow on points the shared
// controls at the shadow, turning it off points them back at the text.
void set_text_shadow_state(int16_t value);
void set_text_composite_method(int16_t method); // element 327, to the text or its shadow by the target
// Element 330's state; element 326 "Text Blur Direction" is enabled exactly while it is on.
void set_text_directional_blur(bool on);
// 0 the text, 1 its shadow; shows 1 - target on element 335 "Text Settings For". A change with a text
// layer current loads the target's values into the shared controls.
void set_text_settings_target(int16_t target);

// Shows a text layer's values in every control, its font in the font menu and its angle; nothing for none.
void load_text_tool_controls(text_layer* layer);
// Shows the settings themselves in every control but the font's, as they stand with no text layer: at
// start-up, once the palettes that show them are built.
void show_text_tool_settings();

// The current text layer's angle in whole degrees (halves up), kept within 0 to 359, shown on element 324
// "Text Angle Indicator"; nothing without a current text layer.
void update_text_angle_indicator(bool redraw);
int16_t text_angle_degrees(float radians);
// The layer's point size shown on element 334 with redraw, as its frame is scaled.
void update_point_size_control(text_layer* layer);
// Inside the picture resize's undo step: the layer saved into it, its pixel size and origin scaled by
// factor; its point size is the one that gives that pixel size at the document's resolution.
void scale_text_layer(text_layer* layer, float factor);
// After the document's resolution changed, inside the undo step that keeps the old resolution: each text
// layer directly in its layer list is saved into the step, gets its origin and point size set again, so that
// its pixel size follows the new resolution, and is refreshed.
void refresh_text_layers_for_resolution(canvas* doc);
