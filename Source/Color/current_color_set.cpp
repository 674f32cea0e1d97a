/*
 * Keeps the one current colour set behind a getter and a setter that both give zero entries when
 * there is no block.
 */
#include "Color/current_color_set.h"

color_set g_color_set;

color_set_block current_color_set(int16_t) {
    return {g_color_set.entries, g_color_set.entries ? int32_t(g_color_set.count) : 0};
}

void set_current_color_set(Handle block, int32_t count) {
    g_color_set.entries = block;
    g_color_set.count =
        int16_t(block && count > 0 ? (count > kColorSetMostEntries ? kColorSetMostEntries : count) : 0);
}
