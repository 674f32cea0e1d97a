#pragma once
// The build's support file copied into a folder of the test's own and made the program's support file, as
// the user folder's writable copy is, its blocks turned to memory order as the program's resource layer
// turns them.
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "AppShell/resource_byte_order.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace formula_test {

// The reference of the opened copy (-1 when it could not be opened); its path in *path.
inline int16_t open_own_support_copy(const std::string& folder_name, std::string* path) {
    // A folder of the process's own: the tests of a fixture run at the same time in processes of their own.
    const std::string folder =
        std::string(GESSARY_BUILD_DIR) + "/" + folder_name + "/" + std::to_string(getpid());
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return -1;
    *path = folder + "/Support.rsr";
    std::ifstream from(std::string(GESSARY_BUILD_DIR) + "/Support/Support.rsr", std::ios::binary);
    std::ofstream to(*path, std::ios::binary | std::ios::trunc);
    to << from.rdbuf();
    to.close();
    set_resource_converter(swap_resource_by_type, resource_type_table);
    const int16_t ref = open_resource_file_path(*path, fsRdWrPerm);
    if (ref >= 0) ContentsManager::Instance()->supportFile.SetRefNum(ref, false);
    return ref;
}

// Closes the copy and leaves the program without a support file and the resource layer without its swap.
inline void close_own_support_copy() {
    ContentsManager::Instance()->supportFile.SetRefNum(-1, true);
    set_resource_converter(nullptr, nullptr);
}

} // namespace formula_test
