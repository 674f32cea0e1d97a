#include "Controls/free_memory.h"

#include "GessaryRIPLib/GessaryRIPLib.h"

bool ensure_free_memory() {
    return RIP_instance().GetTileManager().memory_prep(10000);
}
