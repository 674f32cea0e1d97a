#include "Strokes/nozzle_commands.h"

void make_nozzle_from_group(picture*) {}
void nozzle_scale_dialog() {}
