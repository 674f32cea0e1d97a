/*
 * Joins the halves, so that high 1 and low 0 request 4294967296 bytes.
 */
#include "Strokes/memory_prep_request.h"

#include "GessaryRIPLib/GessaryRIPLib.h"

bool prepare_memory_bytes(uint32_t low, uint32_t high) {
    const uint64_t bytes = (uint64_t(high) << 32) | low;
    return RIP_instance().GetTileManager().memory_prep(bytes);
}
