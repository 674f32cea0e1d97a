/*
 * Clearing marquee_valid marks the marquee's outline as out of date.
 */
#include "Effects/marquee_outline_flag.h"

#include "Selections/selection_marquee.h"

void invalidate_marquee() {
    marquee_valid = 0;
}
