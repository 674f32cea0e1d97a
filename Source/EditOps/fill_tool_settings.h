#pragma once
// The paint bucket's and the crop tool's settings that their property bar controls set.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// What a bucket click fills (paint_bucket_settings::fill_target_mode).
enum BucketTargetMode : int16_t {
    bucket_fill_whole = 0,          // the fill canvas's bounds
    bucket_fill_selection = 1,      // through the selection or its inverse
    bucket_fill_by_colour = 2,      // a region grown by colour
    bucket_fill_by_threshold = 3,   // a region grown by the top byte
    bucket_fill_rectangle = 4,      // the rectangle selection or everything outside it
    bucket_fill_mask_selection = 5, // the current mask through the selection
    bucket_fill_mask_rectangle = 6, // the current mask inside the rectangle
};

// What the bucket and the Fill command paint with (paint_bucket_settings::fill_source).
enum FillSourceKind : int16_t {
    fill_source_color = 0,
    fill_source_gradient = 1,
    fill_source_clone = 2,
    fill_source_weave = 3,
};

struct paint_bucket_settings {
    int32_t tolerance;       // 16.16
    int32_t feather;         // 16.16
    int16_t tolerance_whole; // rounded
    int16_t feather_whole;
    int16_t tolerance_plus_feather;
    int16_t fill_source;  // a FillSourceKind; the controls offer 0..2, scripts reach 3
    int16_t layer_option; // 1 makes a click a fill by threshold
    uint8_t antialias;
    int16_t threshold = 0;       // 0..255: threshold_fixed / 257
    int32_t threshold_fixed = 0; // 16.16 in 0..1.0
    uint8_t protect_color_on = 0;
    uint32_t protect_color = 0; // 0x00RRGGBB: a click on it fills nothing
    int16_t fill_target_mode = bucket_fill_by_colour;
    uint8_t limit_rect_given = 0; // the limit came from a script
    Rect limit_rect{};            // the limit of a grown region, target coordinates
};
extern paint_bucket_settings g_paint_bucket;

// Each keeps its setting and shows it on its element (no redraw).
void set_bucket_tolerance(int32_t value); // element 93 "Bucket Tolerance"
void set_bucket_feather(int32_t value);   // element 92 "Bucket Color Feather"
// Choices above 1 become 2; element 182 "Fill With", then redraws elements 139 and 380.
void set_bucket_fill_source(int16_t index);
void set_bucket_layer_option(int16_t index); // element 181 "What To Fill", redrawn
void set_bucket_antialias(uint8_t on);       // element 91 "Bucket Antialias"
int16_t get_bucket_layer_option();
// The settings the bucket's sliders edit in place.
int32_t* bind_tolerance_value();
int32_t* bind_feather_value();
// The bucket setting a slider command edits ("Set Bucket Tolerance", "Set Bucket Color Feather"), or null.
int32_t* bucket_slider_value_for(const unsigned char* command);

struct crop_tool_settings {
    double ratio_width = 1.0;
    double ratio_height = 1.0;
    double ratio = 1.0; // width / height; 1.0 while the height is 0
    uint8_t aspect_lock = 0;
};
extern crop_tool_settings g_crop_tool;

// Keep value / 65536 as that side, recompute the ratio and show the side back as 16.16 on element 127
// "Crop Ratio Width" or 126 "Crop Ratio Height".
void set_crop_ratio_width(int32_t value);
void set_crop_ratio_height(int32_t value);
void set_crop_aspect_locked(uint8_t on);
