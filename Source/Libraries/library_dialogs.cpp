/*
 * Runs the file dialogs shared by the library kinds, taking prompts, file types and storage form
 * from each kind's library_kind_record; a kind without a record gets false and no dialog. The
 * reply in choose_library_file leads to the web page, to create_new_library or to a chosen file,
 * whose folder is then remembered for the kind. create_new_library asks for a name through
 * ask_new_library_name and makes the empty file, which the caller opens. Two installed function
 * pointers decide where the web address comes from and how it is shown.
 */
#include "Libraries/library_dialogs.h"

#include <cctype>
#include <cstring>
#include <string>

#include "AppShell/file_dialogs.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/resource_files.h"
#include "FileFormats/saved_sf_state.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Scripts/script_library.h"

namespace {

constexpr Point kDialogPoint{40, 40};
constexpr OSType kNoFilter = 0xFFFFFFFFu;
constexpr int16_t kLibraryNotOpened = 19;
constexpr int16_t kLibraryWebAddress = 37; // of the kind texts
constexpr size_t kLongestAddress = 4096;

// Both may stay null: without a source the address comes from the kind texts, and without an
// opener the platform call is used.
void (*g_address_source)(StringPtr address) = nullptr;
void (*g_page_opener)(const char* url) = nullptr;

bool starts_with_scheme(const std::string& text, const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (text.size() <= n) return false; // a scheme with nothing after it names no page
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i]) return false;
    return true;
}

void copy_name(StringPtr to, ConstStringPtr from) {
    std::memcpy(to, from, static_cast<size_t>(from[0]) + 1);
}

} // namespace

// Opening a resource file makes it the current one, so the saved file is made current again after
// each attempt. Message 19 waits until the read-only attempt has failed too, so a library that can
// only be read opens without an alert.
int16_t open_library_resource_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID) {
    const int16_t saved = get_current_resource_file();
    int16_t ref = open_resource_file(vRefNum, dirID, name, fsRdWrPerm);
    if (saved >= 0) set_current_resource_file(saved);
    if (ref == -1) {
        ref = open_resource_file(vRefNum, dirID, name, fsRdPerm);
        if (saved >= 0) set_current_resource_file(saved);
    }
    if (ref == -1) report_error(kLibraryNotOpened);
    return ref;
}

bool is_library_web_address(const std::string& text) {
    if (text.size() > kLongestAddress) return false;
    if (!starts_with_scheme(text, "http://") && !starts_with_scheme(text, "https://")) return false;
    // One argument to the opener, nothing it could take for another: no spaces or control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void set_library_web_address_source(void (*source)(StringPtr address)) {
    g_address_source = source;
}

void set_library_page_opener(void (*opener)(const char* url)) {
    g_page_opener = opener;
}

bool open_library_web_page() {
    Str255 address{};
    // The address starts empty, so a source that writes nothing leads to the kind texts just as an
    // empty answer does.
    if (g_address_source) g_address_source(address);
    if (address[0] == 0) get_indexed_pstring(address, kLibraryKindTexts, kLibraryWebAddress);
    const std::string url(reinterpret_cast<const char*>(address + 1), address[0]);
    if (!is_library_web_address(url)) return false;
    if (g_page_opener)
        g_page_opener(url.c_str());
    else
        TQXPlatformUtilities::OpenURLInBrowser(url.c_str());
    return true;
}

bool ask_new_library_name(int16_t kind, OSType file_type, FSSpec* spec) {
    const library_kind_record* row = library_kind_of(kind);
    if (row == nullptr) return false;
    Str255 prompt{}, default_name{};
    get_indexed_pstring(prompt, kMessageList, row->texts.new_prompt);
    // The default name must be in place first, because the script case below overwrites its last
    // four characters: in a 10-character name these are characters 7 to 10, and the length byte
    // stays 10.
    new_library_default_name(kind, default_name);
    // Scripts kept as resources make a resource library, whose files have an extension of their own.
    if (kind == library_kind_script && file_type == four_cc("FSSE") && default_name[0] >= 4)
        std::memcpy(default_name + 1 + default_name[0] - 4, ".SSK", 4);
    OSType type = 0;
    set_file_dialog_types(1, &file_type, 0);
    return ask_save_file(spec, &type, prompt, default_name, nullptr, nullptr, file_type,
                         SavedSFState::Instance().GetLibraryFolder(kind));
}

bool ask_mover_library_file(int16_t kind, OSType file_type, bool right_side, FSSpec* spec) {
    const library_kind_record* row = library_kind_of(kind);
    if (row == nullptr) return false;
    OSType types[3] = {file_type, 0, 0};
    int16_t count = 1;
    // The list grows from one type to two for a 'PPRE' kind, and to three on its right side; count
    // tells the dialog how many entries hold a type.
    if (row->extra_type == four_cc("PPRE")) {
        types[count++] = four_cc("PPRE");
        if (right_side) types[count++] = four_cc("FSST");
    }
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessageList, row->texts.mover_open_prompt);
    OSType type = 0;
    return ask_open_file(spec, &type, prompt, count, types, nullptr, nullptr,
                         SavedSFState::Instance().GetLibraryFolder(kind));
}

bool create_new_library(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name) {
    const library_kind_record* row = library_kind_of(kind);
    if (row == nullptr) return false;
    FSSpec spec{};
    if (!ask_new_library_name(kind, row->file_type, &spec)) return false;
    // The three results are filled before anything is made, so after a false return they may name
    // a library that was not made; callers must go by the result.
    copy_name(name, spec.name);
    *vRefNum = spec.vRefNum;
    *dirID = spec.parID;
    switch (row->storage) {
    case library_storage::block_file:
        return create_library_file(spec.name, spec.vRefNum, spec.parID, row->file_type);
    case library_storage::script_file:
        return create_script_library(spec.vRefNum, spec.parID, spec.name) == noErr;
    case library_storage::resource_file:
        break;
    }
    // The save dialog asked before replacing a file of that name.
    const OSErr gone = delete_file_spec(spec);
    // A missing file is the normal case for a new name; another failure to delete ends the
    // attempt.
    if (gone != noErr && gone != fnfErr) return false;
    if (create_resource_file(spec.name, spec.vRefNum, spec.parID, row->file_type, kLibraryFileCreator) !=
        noErr)
        return false;
    // Opening the new file once shows that it works as a resource file before success is reported;
    // a failure here has already shown message 19.
    const int16_t ref = open_library_resource_file(spec.name, spec.vRefNum, spec.parID);
    if (ref == -1) return false;
    // The caller opens the library by its name; nothing stays open here.
    close_resource_file(ref);
    return true;
}

bool choose_library_file(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name) {
    const library_kind_record* row = library_kind_of(kind);
    if (row == nullptr) return false;
    OSType types[2] = {row->file_type, row->extra_type};
    const int16_t type_count = row->extra_type != 0 ? 2 : 1;
    Str255 prompt{};
    get_indexed_pstring(prompt, kLibraryKindTexts, row->texts.choose_prompt);
    folder_location* remembered = SavedSFState::Instance().GetLibraryFolder(kind);
    if (remembered != nullptr) last_file_folder_from_slot(*remembered);

    set_file_dialog_types(1, &kNoFilter, 0);
    FileReply reply{};
    show_library_open_dialog(kDialogPoint, prompt, type_count, types, row->offers_new, &reply);
    if (reply.flag == kFileReplyWebPage) {
        open_library_web_page();
        return false;
    }
    if (reply.flag == kFileReplyNew) return create_new_library(kind, vRefNum, dirID, name);
    if (!reply.good || resolve_folder_ref(reply.folder_ref, vRefNum, dirID) != noErr) return false;
    copy_name(name, reply.name);
    // The next library dialog of this kind starts where this one ended.
    if (remembered != nullptr) {
        // The volume number is passed with its sign turned, so volume -2 goes in as 2; the slot is
        // then filled from the setting just made.
        set_last_file_folder(static_cast<int16_t>(-*vRefNum), *dirID);
        last_file_folder_to_slot(*remembered);
    }
    return true;
}

// The limit of 255 lets an over-long name reach the check, which refuses it with a message. The
// buffer therefore needs room for a length byte and 255 characters, although an accepted name has
// at most kLibraryItemNameMax.
bool run_library_item_name_dialog(int16_t dialog_id, int16_t field, unsigned char* name) {
    constexpr int16_t kItemNameTooLong = 335;
    return run_name_dialog(dialog_id, field, name, 255, [](unsigned char* typed) {
        if (typed[0] <= kLibraryItemNameMax) return true;
        report_error(kItemNameTooLong);
        return false;
    });
}
