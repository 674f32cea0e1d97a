// Least forms until the wet media are built: nothing to prepare.
#include "WetMedia/wet_media_startup.h"

void make_random_float_table(int32_t count) {
    (void)count;
}
void init_liquid_ink_defaults() {}
void init_color_mixer() {}
