#pragma once
// Choosing papers, patterns, weaves and nozzles from their selectors, and the scales of the current
// paper, pattern and weave, as palette controls set them by name.
#include <cstdint>

#include "Libraries/paper_grain.h" // the paper's scale is the grain's

struct picture;

struct material_scales {
    int32_t pattern_scale = 1 << 16;
    int32_t weave_h_scale = 1 << 16;
    int32_t weave_v_scale = 1 << 16;
    int32_t weave_h_thickness = 1 << 16;
    int32_t weave_v_thickness = 1 << 16;
};
extern material_scales g_material_scales;

// The paper selector's item of the index is chosen (Libraries/paper_commands.h).
void select_paper_by_index(int16_t index);
// The pattern selector's item of the index is loaded at scale 1.0 (Libraries/pattern_library.h).
void select_pattern_by_index(int16_t index);
// The nozzle selector's item of the index becomes the image hose's nozzle (Libraries/nozzle_library.h);
// the weave selector's the current weave (Libraries/weave_library.h).
void select_nozzle_by_index(int16_t index);
void select_weave_by_index(int16_t index);

// Setters keep the scale and show it on its element (288, 352, 357, 353, 358); commits record it in its
// long-value slot (76, 67, 68, 69, 70). The pattern's commit makes its picture again at the scale, the
// weave's lay out the current weave's threads again (the scale commits keeping the whole scale).
void set_pattern_scale(int32_t value);
void commit_pattern_scale();
void set_weave_h_scale(int32_t value);
void commit_weave_h_scale();
void set_weave_v_scale(int32_t value);
void commit_weave_v_scale();
void set_weave_h_thickness(int32_t value);
void commit_weave_h_thickness();
void set_weave_v_thickness(int32_t value);
void commit_weave_v_thickness();
// With a current weave sets its fiber type to type + 1 (1..4), marks the weave changed, shows it and
// records short-value slot 71; nothing without a weave or when the type is its own.
void set_weave_fiber_type(uint8_t type);

// The picture of the current pattern; null while no pattern is loaded.
picture* current_pattern_picture();
// Makes the pattern picture (wrapping) the clone source; nothing for null.
void use_pattern_as_clone_source(picture* pattern);

// Plug-in layer ordering needs its undo step, which is not built yet: the layers stay as they are.
void plugin_floater_to_front();
void plugin_floater_to_back();
void plugin_floater_forward_one();
void plugin_floater_back_one();
