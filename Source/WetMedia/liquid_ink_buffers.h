#pragma once
// The liquid ink renderer's shared row buffers and the brush engine's scratch buffer. The engine is handed
// the addresses of sample row A, the colour row, the scratch count and the scratch buffer, and uses them as
// working memory during liquid ink strokes; ensure_liquid_ink_buffers (liquid_ink_layer.h) makes them.
#include <cstdint>

constexpr int32_t kLiquidInkScratchCount = 30000;

struct liquid_ink_row_buffers_state {
    int32_t capacity = 0;             // entries in each row buffer (widest layer + 1); 0 while none exist
    uint32_t* sample_row_a = nullptr; // volume samples (floats) of one row of pixel corners
    uint32_t* sample_row_b = nullptr; // those of the next row
    uint32_t* colour_row = nullptr;   // colours, then rendered pixels, of one row
    int32_t scratch_count = 0;        // kLiquidInkScratchCount once the scratch buffer exists
    uint32_t* engine_scratch_buffer = nullptr; // scratch_count 32-bit entries; the renderer never uses it
};
extern liquid_ink_row_buffers_state liquid_ink_row_buffers;
