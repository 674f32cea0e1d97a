#pragma once
// What the library tests share: the names of a library block file's top-level items as text, and a
// scratch folder of the test's own, known to the window layer by volume and folder.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"

inline std::vector<std::string> names_in(library_file* library) {
    std::vector<std::string> out;
    for (const auto& n : library_item_names(library))
        out.emplace_back(reinterpret_cast<const char*>(n.data() + 1), n[0]);
    return out;
}

// Made by make() under /tmp (its real path, links resolved), removed with everything in it at the end.
struct scratch_folder {
    std::string path;
    int16_t volume = 0;
    int32_t folder = 0;

    bool make(const std::string& stem) {
        std::string pattern = "/tmp/" + stem + "_XXXXXX";
        if (!mkdtemp(pattern.data())) return false;
        char resolved[PATH_MAX];
        if (!realpath(pattern.c_str(), resolved)) return false;
        path = resolved;
        return path_to_folder(path, &volume, &folder) == noErr;
    }
    ~scratch_folder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};
