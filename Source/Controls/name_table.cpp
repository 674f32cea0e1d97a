/*
 * Searches by halving, so the span must already be in ascending byte order of name, or entries
 * that exist are missed.
 */
#include "Controls/name_table.h"

int16_t find_sorted_name(std::span<const name_entry> by_name, const char* name) {
    if (name == nullptr || name[0] == 0) return -1;
    const std::string_view wanted(name);
    auto it =
        std::lower_bound(by_name.begin(), by_name.end(), wanted, [](const name_entry& e, std::string_view w) {
            return std::string_view(e.name) < w;
        });
    return it != by_name.end() && std::string_view(it->name) == wanted ? it->id : int16_t(-1);
}
