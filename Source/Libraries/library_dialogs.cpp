#include "Libraries/library_dialogs.h"

#include <cstring>

#include "AppShell/file_dialogs.h"
#include "Controls/alerts.h"
#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Scripts/script_library.h"

namespace {

constexpr Point kDialogPoint{40, 40};
constexpr int16_t kDefaultName = 6;
constexpr OSType kNoFilter = 0xFFFFFFFFu;

// One row per kind: the library file type, the further type its open dialog accepts, the extension of a
// new file, the open prompt (string list and item), the prompt for a new library (string list 1) and
// whether the open dialog offers New.
struct library_kind_row {
    OSType file_type;
    OSType extra_type;
    const char* extension;
    int16_t prompt_list;
    int16_t prompt_item;
    int16_t new_prompt;
    bool offers_new;
};

constexpr library_kind_row kKinds[] = {
    {four_cc("FSPP"), 0, ".PAP", 400, 148, 141, false},
    {four_cc("FSPF"), 0, ".FRS", 400, 149, 142, true},
    {four_cc("FSBL"), four_cc("PPRE"), ".BLK", 400, 143, 204, false},
    {four_cc("P4SD"), four_cc("FSSE"), ".SSD", 400, 151, 205, true},
    {four_cc("PICD"), 0, ".POR", 400, 144, 237, true},
    {four_cc("FSGZ"), four_cc("PPRE"), ".GRD", 400, 145, 323, false},
    {four_cc("FSWZ"), four_cc("PPRE"), ".WEV", 400, 152, 322, false},
    {four_cc("FSLZ"), four_cc("PPRE"), ".LIT", 400, 146, 321, true},
    {four_cc("PATL"), 0, ".PTL", 400, 150, 489, false},
    {four_cc("NOZL"), 0, ".NZL", 400, 147, 490, true},
};

const library_kind_row* row_of(int16_t kind) {
    return kind >= 1 && kind <= 10 ? &kKinds[kind - 1] : nullptr;
}

void copy_name(StringPtr to, ConstStringPtr from) {
    std::memcpy(to, from, static_cast<size_t>(from[0]) + 1);
}

} // namespace

OSType library_file_type(int16_t kind) {
    const library_kind_row* row = row_of(kind);
    return row != nullptr ? row->file_type : 0;
}

bool create_new_library(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name) {
    const library_kind_row* row = row_of(kind);
    if (row == nullptr || kind != library_kind_script) return false;
    Str255 prompt{}, default_name{};
    get_indexed_pstring(prompt, kMessageList, row->new_prompt);
    get_indexed_pstring(default_name, kMessageList, kDefaultName);
    const size_t extension = std::strlen(row->extension);
    if (default_name[0] + extension <= 255) {
        std::memcpy(default_name + 1 + default_name[0], row->extension, extension);
        default_name[0] = static_cast<unsigned char>(default_name[0] + extension);
    }
    FSSpec spec{};
    OSType type = 0;
    if (!ask_save_file(&spec, &type, prompt, default_name, nullptr, nullptr, row->file_type,
                       SavedSFState::Instance().GetLibraryFolder(kind)))
        return false;
    copy_name(name, spec.name);
    *vRefNum = spec.vRefNum;
    *dirID = spec.parID;
    return create_script_library(spec.vRefNum, spec.parID, spec.name) == noErr;
}

bool choose_library_file(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name) {
    const library_kind_row* row = row_of(kind);
    if (row == nullptr) return false;
    OSType types[2] = {row->file_type, row->extra_type};
    const int16_t type_count = row->extra_type != 0 ? 2 : 1;
    Str255 prompt{};
    get_indexed_pstring(prompt, row->prompt_list, row->prompt_item);
    folder_location* remembered = SavedSFState::Instance().GetLibraryFolder(kind);
    if (remembered != nullptr) last_file_folder_from_slot(*remembered);

    set_file_dialog_types(1, &kNoFilter, 0);
    FileReply reply{};
    if (row->offers_new)
        show_open_or_new_dialog(kDialogPoint, prompt, type_count, types, &reply);
    else
        show_open_dialog(kDialogPoint, prompt, nullptr, type_count, types, nullptr, &reply);
    if (reply.flag == kFileReplyNew) return create_new_library(kind, vRefNum, dirID, name);
    if (!reply.good || resolve_folder_ref(reply.folder_ref, vRefNum, dirID) != noErr) return false;
    copy_name(name, reply.name);
    // The next library dialog of this kind starts where this one ended.
    if (remembered != nullptr) {
        set_last_file_folder(static_cast<int16_t>(-*vRefNum), *dirID);
        last_file_folder_to_slot(*remembered);
    }
    return true;
}
