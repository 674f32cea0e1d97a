// GUID command handlers of editing, layers, selections, masks, transforms and effects.
#include "Commands/guid_catalogue.h"

std::span<const catalogue_row> editing_catalogue() {
    return {};
}
