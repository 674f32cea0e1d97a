#pragma once
// The layers under a picture gathered into a list, in the order of the recursive visit; apart from
// Pictures/layer_tree.h so that its many readers do not take <vector>.
#include <vector>

#include "Pictures/picture.h"

// Every layer under owner, bottom-most first, descending into groups; the groups themselves only when
// include_groups.
std::vector<picture*> layers_in(picture* owner, bool include_groups);

// The layers for_each_selected_layer_in(owner, ..., inherited) visits, in its order: open groups entered,
// a selected closed group followed by everything it holds; every layer when inherited.
std::vector<picture*> selected_layers_in(picture* owner, bool inherited);
