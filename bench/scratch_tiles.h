#pragma once
// The tile library started over a new folder of its own under the temporary directory, as a benchmark
// program needs it before its first plane.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GessaryRIPLib/GessaryRIPLib.h"

// Starts the library once per program over a folder named from stem; false when it cannot start.
inline bool start_scratch_tiles(const char* stem) {
    static bool ready = false;
    if (ready) return true;
    std::string folder = std::filesystem::temp_directory_path().string() + "/" + stem + "-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return false;
    folder += "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    ready = RIP_instance().init();
    return ready;
}
