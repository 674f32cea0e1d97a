#include "Pictures/layer_attributes.h"

void edit_layer_attributes(picture*) {}
