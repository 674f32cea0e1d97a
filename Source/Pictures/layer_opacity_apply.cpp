#include "Pictures/layer_opacity_apply.h"

void apply_opacity_to_selected_layers() {}
