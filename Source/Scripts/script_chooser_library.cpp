// The chooser's script library item: choosing another script library file or making a new one, which then
// becomes the current library; and which scripts a playback is reading, whose deletion the chooser refuses.
#include "Controls/alerts.h"
#include "Controls/choose_or_create_file.h"
#include "Controls/current_script_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_library.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_session.h"

namespace {

constexpr int16_t kLibraryPrompt = 179;
constexpr OSType kLibraryType = four_cc("P4SD");
constexpr OSType kLibraryCreator = four_cc("RUVI");
// A file of the library type with less data than this is a new one, still to be made a library.
constexpr int32_t kNewLibraryBelow = 1000;

// A playback of a brush look reads the look library, never a script of the current storage.
bool reads_script(const playback_node* node, int16_t number) {
    if (node->chain_kind != chain_kind_script && node->chain_kind != chain_kind_movie_script) return false;
    const script_session* s = node->session;
    if (s == nullptr || s->kind != script_storage_kind) return false;
    if (s->kind == session_kind_library_script)
        return s->library != nullptr && s->library == get_current_script_library() && s->entry == number;
    return s->kind == session_kind_resource_chain && s->first_id == number;
}

} // namespace

bool script_read_by_playback(int16_t number) {
    for (const playback_node* node = playback_stack; node != nullptr; node = node->next)
        if (reads_script(node, number)) return true;
    return false;
}

void script_library_chosen(ConstStringPtr name, int16_t vRefNum, int32_t dirID, bool is_library) {
    if (!is_library) return;
    script_library* chosen = open_script_library(name, vRefNum, dirID, fsRdWrPerm);
    if (chosen == nullptr) chosen = open_script_library(name, vRefNum, dirID, fsRdPerm);
    script_library* old = get_current_script_library();
    if (chosen == nullptr || chosen == old) return;
    set_current_script_library(chosen);
    // The list showed a script of the old library by its number, which means nothing in the new one.
    close_script_list();
    // A library that a session still reads or writes stays open for it; the list of open libraries
    // keeps it.
    if (old != nullptr && old->reference_count == 0) close_script_library(old);
}

bool use_chosen_script_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID) {
    FileInfo info{};
    if (get_file_info_pb(vRefNum, dirID, name, &info) != noErr) return false;
    const bool is_library = info.type == kLibraryType;
    if (is_library && info.data_length < kNewLibraryBelow &&
        create_script_library(vRefNum, dirID, name) != noErr)
        return false;
    script_library_chosen(name, vRefNum, dirID, is_library);
    return true;
}

bool choose_script_library_file() {
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessageList, kLibraryPrompt);
    Str255 name{};
    int16_t volume = 0;
    int32_t folder = 0;
    if (!open_or_create_file(prompt, name, &volume, &folder, kLibraryType, 0, kLibraryCreator, nullptr))
        return false;
    use_chosen_script_library_file(name, volume, folder);
    return true;
}
