#pragma once
// The liquid ink renderer's two row buffers, its work record and its count, shared with the brush engine.
#include <cstdint>

extern uint32_t* liquid_ink_row_a; // null until the renderer first runs
extern uint32_t* liquid_ink_row_b;
extern void* liquid_ink_work;
extern int32_t liquid_ink_count;
