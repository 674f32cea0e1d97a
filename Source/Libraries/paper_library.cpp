#include "Libraries/paper_library.h"

#include <algorithm>
#include <cstring>

#include "Base/general_prefs.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Libraries/paper_grain.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr OSType kPaperLibraryType = four_cc("RSRC"), kPaperLibraryCreator = four_cc("RUVI");
constexpr int16_t kReplacePaperAlert = 97, kKeepOldAnswer = 2;
constexpr int16_t kPaperWriteFailed = 562;

struct testing_location {
    bool set = false;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
} g_testing;
int16_t g_testing_ref = -1;

} // namespace

void paper_library_location(int16_t* volume, int32_t* folder, unsigned char* name) {
    if (g_testing.set) {
        *volume = g_testing.volume;
        *folder = g_testing.folder;
        std::memcpy(name, g_testing.name, size_t(g_testing.name[0]) + 1);
        return;
    }
    ContentsManager* contents = ContentsManager::Instance();
    set_pstring(name, general_prefs.library_name(prefs_offset::paper_library), 64);
    if (name[0] == 0) contents->GetItemName(name, 7, 0);
    *volume = contents->paperLibrary.GetVRefNum();
    *folder = contents->paperLibrary.GetDirID();
}

bool add_paper_to_library(Handle paper, ConstStringPtr name, bool select, bool ask) {
    if (paper == nullptr) return false;
    if (name == nullptr || name[0] == 0 || name[0] > kMostPaperName) {
        free_handle(paper);
        return false;
    }
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 file{};
    paper_library_location(&volume, &folder, file);
    const int16_t current = get_current_resource_file();
    const int16_t kept_open = working_paper_library_file();
    int16_t ref = kept_open;
    if (ref < 0 && file[0] != 0) ref = open_resource_file_at(volume, folder, file, fsRdWrPerm);
    if (ref < 0 && file[0] != 0 &&
        create_resource_file_at(file, volume, folder, kPaperLibraryType, kPaperLibraryCreator) == noErr)
        ref = open_resource_file_at(volume, folder, file, fsRdWrPerm);
    auto finish = [&](bool stored) {
        if (ref >= 0 && ref != kept_open) close_resource_file(ref);
        set_current_resource_file(current);
        return stored;
    };
    if (ref < 0) {
        free_handle(paper);
        report_error(kPaperWriteFailed);
        return finish(false);
    }
    set_current_resource_file(ref);
    if (Handle old = get_current_file_named_resource(kPaperType, name)) {
        if (ask && run_alert(kReplacePaperAlert) == kKeepOldAnswer) {
            release_resource(old);
            free_handle(paper);
            return finish(false);
        }
        delete_resource(old);
    }
    const int16_t id = get_unused_resource_id(kPaperType);
    AddResource(paper, kPaperType, id, name);
    if (get_resource_error() != noErr) {
        free_handle(paper);
        report_error(kPaperWriteFailed);
        return finish(false);
    }
    write_resource(paper);
    OSErr err = get_resource_error();
    if (err == noErr) {
        update_resource_file(ref);
        err = get_resource_error();
    }
    if (err != noErr) {
        // The paper goes again, so that the file keeps what it held.
        delete_resource(paper);
        report_error(kPaperWriteFailed);
        return finish(false);
    }
    if (select) {
        current_paper_grain.colour_paper = 0;
        if (make_grain_from_record(paper, false)) {
            const size_t n = std::min<size_t>(name[0], kMostPaperName);
            current_paper_grain.paper_name[0] = uint8_t(n);
            std::memcpy(current_paper_grain.paper_name + 1, name + 1, n);
        }
    }
    release_resource(paper);
    return finish(true);
}

void refresh_paper_selector() {
    redraw_element(kElementCurrentPaper, false);
}

void set_paper_library_for_testing(int16_t volume, int32_t folder, ConstStringPtr name) {
    if (g_testing_ref >= 0) close_resource_file(g_testing_ref);
    g_testing_ref = -1;
    g_testing = testing_location{};
    if (name == nullptr) return;
    g_testing.set = true;
    g_testing.volume = volume;
    g_testing.folder = folder;
    std::memcpy(g_testing.name, name, size_t(name[0]) + 1);
}

int16_t working_paper_library_file() {
    if (g_testing.set) {
        if (g_testing_ref < 0) {
            g_testing_ref = open_resource_file_at(g_testing.volume, g_testing.folder, g_testing.name, fsRdWrPerm);
        }
        return g_testing_ref;
    }
    return ContentsManager::Instance()->paperLibrary.GetRefNum();
}
