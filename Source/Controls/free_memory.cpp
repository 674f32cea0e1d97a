/*
 * Makes room in the tile library, then walks a linked list of savers that join on construction and
 * leave on destruction.
 */
#include "Controls/free_memory.h"

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace {

constexpr uint32_t kRoomAsked = 10000;

CMemorySaver* g_savers = nullptr;

} // namespace

CMemorySaver::CMemorySaver() : next_(g_savers) {
    g_savers = this;
}

CMemorySaver::~CMemorySaver() {
    for (CMemorySaver** link = &g_savers; *link; link = &(*link)->next_)
        if (*link == this) {
            *link = next_;
            break;
        }
}

bool ensure_free_memory() {
    const bool room = RIP_instance().GetTileManager().memory_prep(kRoomAsked);
    for (CMemorySaver* saver = g_savers; saver; saver = saver->next_)
        if (saver->release()) return true;
    return room;
}
