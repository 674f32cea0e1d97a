#pragma once
// The records a stroke hands to the brush engine with every point: the pen sample, the per-point stroke
// record and the image hose nozzle description.
#include <cstdint>

struct canvas;

// One pen sample. Positions are 16.16 pixels; time is in ticks (1/60 s), -1 for mouse points; the
// expression values are 16.16, pressure 0 to 1.0.
struct BrushSavePnt {
    int32_t x;
    int32_t y;
    int32_t time;
    int32_t pressure;
    int32_t tilt;
    int32_t bearing;
    int32_t wheel;
    int32_t rotation;
};
static_assert(sizeof(BrushSavePnt) == 32);

// Filled afresh before every first-point and next-point call of the engine.
struct StrokeParams {
    int32_t kept_origin_x;  // 16.16 target position where a kept stroke is placed
    int32_t kept_origin_y;
    int32_t kept_offset_x;  // 16.16 offset of one sub-stroke of a multi stroke
    int32_t kept_offset_y;
    uint32_t kept_colour;   // 0x00RRGGBB colour of a replayed stroke
    int32_t* engine_value;  // a value the engine owns across the stroke
    uint8_t playback_running;
    uint8_t replaying;
    uint8_t reserved;       // always 0
};

// The current image hose nozzle as the engine sees it.
struct StructuredCloneParams {
    int16_t columns;
    int16_t item_width;
    int16_t item_height;
    int16_t rank_count[3];
    int16_t ranks;
    uint8_t use_brush_grid;
    int16_t* buffer_width;
    uint32_t** row_buffer[3]; // the engine may replace a block
    int16_t* index[3];        // running item index of each rank, advanced by the engine
    canvas* nozzle_canvas;
};
