/*
 * Readies the channel look-up tables by resetting them and reports success.
 */
#include "Color/allocation_tables.h"

#include "Color/colour_startup.h"

bool alloc_channel_luts() {
    reset_channel_luts();
    return true;
}
