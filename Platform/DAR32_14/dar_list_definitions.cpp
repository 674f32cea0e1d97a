/*
 * Maps list procedures to small numbers that a resource can carry, and back again. A reference is
 * the procedure's position in the list plus one, which leaves 0 free for "none". Entries are never
 * removed or moved, so a reference holds for the rest of the run.
 */
#include "Platform/DAR32_14/dar_list_definitions.h"

#include <cstring>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"

namespace {

std::vector<list_definition_proc>& procedures() {
    static auto* list = new std::vector<list_definition_proc>;
    return *list;
}

} // namespace

uint32_t register_list_definition(list_definition_proc procedure) {
    if (!procedure) return 0;
    auto& list = procedures();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == procedure) return uint32_t(i + 1);
    list.push_back(procedure);
    return uint32_t(list.size());
}

list_definition_proc list_definition_of(Handle ldef) {
    if (!ldef || !*ldef || get_handle_size(ldef) < list_definition_size) return nullptr;
    uint16_t tag = 0;
    uint32_t reference = 0;
    // Copied bytewise because the 32-bit reference starts at offset 2, where a direct read could
    // be misaligned.
    std::memcpy(&tag, *ldef, sizeof tag);
    std::memcpy(&reference, *ldef + 2, sizeof reference);
    const auto& list = procedures();
    if (tag != list_definition_tag || reference == 0 || reference > list.size()) return nullptr;
    return list[reference - 1];
}
