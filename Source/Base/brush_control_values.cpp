/*
 * Defines the shared wet fringe amount, which starts at 1.0.
 */
#include "Base/brush_control_values.h"

int32_t g_wet_fringe_amount = 0x10000;
