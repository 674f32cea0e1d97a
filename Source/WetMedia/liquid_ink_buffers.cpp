#include "WetMedia/liquid_ink_buffers.h"

uint32_t* liquid_ink_row_a = nullptr;
uint32_t* liquid_ink_row_b = nullptr;
void* liquid_ink_work = nullptr;
int32_t liquid_ink_count = 0;
