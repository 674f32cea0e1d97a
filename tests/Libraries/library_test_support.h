#pragma once
// What the library tests share: the names of a library block file's top-level items and of a resource
// file's resources of a type as text, and a scratch folder of the test's own, known to the window layer by
// volume and folder.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

inline std::vector<std::string> names_in(library_file* library) {
    std::vector<std::string> out;
    for (const auto& n : library_item_names(library))
        out.emplace_back(reinterpret_cast<const char*>(n.data() + 1), n[0]);
    return out;
}

// The names of the resources of that type in the resource file, in index order.
inline std::vector<std::string> resource_names(int16_t ref, ResType type) {
    std::vector<std::string> names;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    for (int16_t i = 1; i <= count_current_file_resources(type); ++i) {
        Handle h = get_current_file_indexed_resource(type, i);
        int16_t id = 0;
        ResType t = 0;
        Str255 name{};
        if (h && get_resource_info(h, &id, &t, name)) names.push_back(pstring_text(name));
    }
    set_current_resource_file(saved);
    return names;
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
