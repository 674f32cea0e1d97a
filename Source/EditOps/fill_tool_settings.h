#pragma once
// The paint bucket's and the crop tool's settings that their property bar controls set.
#include <cstdint>

struct paint_bucket_settings {
    int32_t tolerance;       // 16.16
    int32_t feather;         // 16.16
    int16_t tolerance_whole; // rounded
    int16_t feather_whole;
    int16_t tolerance_plus_feather;
    int16_t fill_source;  // 0, 1 or 2
    int16_t layer_option; // what to fill
    uint8_t antialias;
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
void set_crop_aspect_lock(uint8_t on);
