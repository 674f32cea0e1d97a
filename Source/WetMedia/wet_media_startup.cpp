// Least forms until the wet media are built: nothing to prepare.
#include "WetMedia/wet_media_startup.h"

void init_color_mixer() {}
