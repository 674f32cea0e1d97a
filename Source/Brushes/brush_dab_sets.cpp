/*
 * Defines the shared dab set state, which starts out empty.
 */
#include "Brushes/brush_dab_sets.h"

int16_t dab_max_height = 0, dab_max_width = 0;
int16_t dab_set_value_a = 0, dab_set_value_b = 0;
int16_t dab_set_count = 0;
void* dab_sets = nullptr;
Handle packed_brush = nullptr;
