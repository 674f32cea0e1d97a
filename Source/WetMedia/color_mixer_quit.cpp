// Least form: the mixer pad is not kept yet.
#include "WetMedia/color_mixer_quit.h"

void save_color_mixer_if_changed() {}
