#include "Libraries/paper_library.h"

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

constexpr ResType kPaperType = four_cc("FSPG");
constexpr OSType kPaperLibraryType = four_cc("RSRC"), kPaperLibraryCreator = four_cc("RUVI");
constexpr int16_t kReplacePaperAlert = 97, kKeepOldAnswer = 2;
constexpr int16_t kPaperWriteFailed = 562;
constexpr size_t kMostPaperName = 31;
// The block's header, in the machine's order while in memory (the resource file turns it).
constexpr int32_t kPaperHeaderBytes = 22;

struct testing_location {
    bool set = false;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
} g_testing;

// The block's grain made the current paper: one byte a texel, rows side by side.
void make_current(Handle paper) {
    const int32_t size = get_handle_size(paper);
    if (size < kPaperHeaderBytes) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*paper);
    int16_t w = 0, h = 0;
    int32_t at = 0;
    std::memcpy(&w, bytes + 2, 2);
    std::memcpy(&h, bytes + 4, 2);
    std::memcpy(&at, bytes + 18, 4);
    if (w < 1 || h < 1 || at < kPaperHeaderBytes || int64_t(at) + int64_t(w) * h > size) return;
    Handle texture = NewHandle(int32_t(w) * h);
    if (texture == nullptr) return;
    std::memcpy(*texture, bytes + at, size_t(w) * size_t(h));
    paper_grain_state& p = current_paper_grain;
    free_handle(p.texture);
    p.texture = texture;
    p.width = w;
    p.height = h;
    p.row_bytes = w;
    p.offset_v = p.offset_h = 0;
}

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
    const int16_t kept_open = ContentsManager::Instance()->paperLibrary.GetRefNum();
    int16_t ref = file[0] != 0 ? open_resource_file_at(volume, folder, file, fsRdWrPerm) : -1;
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
    if (select) make_current(paper);
    release_resource(paper);
    return finish(true);
}

void refresh_paper_selector() {
    redraw_element(kElementCurrentPaper, false);
}

void set_paper_library_for_testing(int16_t volume, int32_t folder, ConstStringPtr name) {
    g_testing = testing_location{};
    if (name == nullptr) return;
    g_testing.set = true;
    g_testing.volume = volume;
    g_testing.folder = folder;
    std::memcpy(g_testing.name, name, size_t(name[0]) + 1);
}
