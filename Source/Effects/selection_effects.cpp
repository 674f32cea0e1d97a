/*
 * The body is empty, so a call changes no state.
 */
#include "Effects/selection_effects.h"

void make_selection() {}
