/*
 * Starts the flag at 0: no weave to save yet.
 */
#include "Libraries/weave_state.h"

uint8_t weave_made = 0;
