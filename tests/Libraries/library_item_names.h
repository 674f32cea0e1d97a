#pragma once
// The names of a library block file's top-level items, as text, for the tests that compare them.
#include <string>
#include <vector>

#include "Libraries/library_files.h"

inline std::vector<std::string> names_in(library_file* library) {
    std::vector<std::string> out;
    for (const auto& n : library_item_names(library))
        out.emplace_back(reinterpret_cast<const char*>(n.data() + 1), n[0]);
    return out;
}
