/*
 * Finds or makes one folder inside the user's application support folder and turns recorded names
 * into files there. The path and spec functions give results only between open_network_file_folder
 * and close_network_file_folder, since they test the on flag. Recorded names pass through
 * session_leaf_name, whose empty answer means refused.
 */
#include "Network/session_folder.h"

#include <unistd.h>

#include "Platform/DAR32_14/dar_pstring.h"

network_folder network_file_folder;

namespace {

// A document keeps a name of at most 63 characters; a longer one, cut, would name another file.
constexpr size_t kLongestSessionName = 63;

} // namespace

bool open_network_file_folder() {
    int16_t volume = 0;
    int32_t support = 0;
    if (find_special_folder(kUserDomain, kApplicationSupportFolderType, true, &volume, &support) != noErr)
        return false;
    Str255 name;
    set_pstring(name, kSessionFolderName);
    FSSpec spec{};
    int32_t folder = 0;
    const OSErr found = FSMakeFSSpec(volume, support, name, &spec);
    // The spec is filled in for a missing item too, so the folder can be made from it.
    if (found == fnfErr) {
        if (create_folder_spec(spec, &folder) != noErr) return false;
    } else if (found != noErr) {
        return false;
    }
    std::string path;
    // The spec names the folder as an item of its parent; files inside need the folder's own
    // volume and directory ID, which are looked up through its path.
    if (!fsspec_to_path(spec, path) || path_to_folder(path, &volume, &folder) != noErr) return false;
    network_file_folder = {.on = true, .vRefNum = volume, .dirID = folder};
    return true;
}

// Must run before close_network_file_folder: with the flag off the path is empty and nothing is
// removed.
void remove_session_script_library() {
    const std::string folder = network_file_folder_path();
    if (!folder.empty()) (void)unlink((folder + "/" + kSessionScriptLibraryName).c_str());
}

void close_network_file_folder() {
    network_file_folder.on = false;
}

std::string network_file_folder_path() {
    if (!network_file_folder.on) return {};
    char path[256];
    if (get_full_path(network_file_folder.vRefNum, network_file_folder.dirID, path) != noErr) return {};
    return path;
}

std::string session_leaf_name(const std::string& recorded) {
    // "Disk:Art/brush" gives "brush"; a path without separators is taken whole.
    const size_t cut = recorded.find_last_of("/\\:");
    std::string leaf = cut == std::string::npos ? recorded : recorded.substr(cut + 1);
    if (leaf.size() > kLongestSessionName || !is_single_component_name(leaf) ||
        leaf == kSessionScriptLibraryName)
        return {};
    return leaf;
}

bool session_file_spec(ConstStringPtr recorded, FSSpec* spec) {
    if (!network_file_folder.on || recorded == nullptr) return false;
    const std::string leaf = session_leaf_name(pstring_text(recorded));
    if (leaf.empty()) return false;
    Str255 name;
    set_pstring(name, leaf);
    const OSErr err = FSMakeFSSpec(network_file_folder.vRefNum, network_file_folder.dirID, name, spec);
    // A missing file is accepted, since the name may be for a document about to be saved.
    return err == noErr || err == fnfErr;
}
