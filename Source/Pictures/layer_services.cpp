/*
 * Asks the tile manager to prepare the amount of free memory it names as desired, and clears a
 * layer's stale-bounds mark.
 */
#include "Pictures/layer_services.h"

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

bool prepare_desired_memory() {
    ITileManager& manager = RIP_instance().GetTileManager();
    return manager.memory_prep(manager.GetDesiredFreeMem());
}

void update_layer_bounds(picture* layer, int32_t flag) {
    (void)flag;
    if (!layer) return;
    layer->bounds_stale = 0;
}

void update_layers_palette() {}
