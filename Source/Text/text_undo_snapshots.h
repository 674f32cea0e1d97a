#pragma once
// What an undo step keeps of a text layer: either its parameters or the curve of its frame. Applying a
// step exchanges the kept values with the layer's, so the same operation serves undo and redo.
#include <cstdint>

class CFont;
struct text_layer;

// The parameters, in the order of the text_parameter_change keywords.
struct text_parameter_snapshot {
    float origin_x, origin_y;
    CFont* font; // not owned: fonts live as long as the font list
    int32_t justification;
    float point_size;
    float ratio;
    float angle; // radians
    float slant;
    float tracking;
    float leading;
    int32_t shadow_method;
    int32_t curve_mode;
    float centering;
    uint32_t color;
    float opacity;
    int16_t composite_method;
    float blur;
    int32_t blur_method;
    float motion_dir;
    uint32_t shadow_color;
    float shadow_opacity;
    int16_t shadow_composite_method;
    float shadow_blur;
    int32_t shadow_blur_method;
    float shadow_motion_dir;
    float shadow_offset_x, shadow_offset_y;
};

// The frame's curve in its byte form (a block of its own, owned by the snapshot; null when it could not
// be allocated) and the text's origin.
struct text_curve_snapshot {
    uint8_t* curve_block;
    float origin_x, origin_y;
};

void save_text_parameters(text_layer* layer, text_parameter_snapshot* s);
// Gives every kept value to the layer through its setter and keeps the layer's value in its place.
void swap_text_parameters(text_layer* layer, text_parameter_snapshot* s);
void save_text_curve(text_layer* layer, text_curve_snapshot* s);
// Nothing when the snapshot holds no curve, or when the layer's own curve cannot be kept.
void swap_text_curve(text_layer* layer, text_curve_snapshot* s);
// Frees the kept curve.
void free_text_curve_snapshot(text_curve_snapshot* s);
