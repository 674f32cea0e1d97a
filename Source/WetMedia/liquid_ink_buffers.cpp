/*
 * Defines the shared buffer record, which starts with no buffers and zero capacity.
 */
#include "WetMedia/liquid_ink_buffers.h"

liquid_ink_row_buffers_state liquid_ink_row_buffers;
