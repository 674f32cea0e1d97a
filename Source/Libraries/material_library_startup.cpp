#include "Libraries/material_library_startup.h"

#include <cstring>
#include <string>

#include "Base/general_prefs.h"
#include "Controls/contents_manager.h"
#include "Libraries/held_block_library.h"
#include "Libraries/library_kinds.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr OSType kNozzleFileType = 0x4E4F5A4C; // 'NOZL'
constexpr int16_t kLibraryFileNames = 3;
constexpr int kNoPreference = -1;

// What start-up needs of a kind beyond its row: the contents item that finds its file, the preference
// that names it, and whether start-up can go on without it.
struct start_library {
    int16_t kind;
    GessaryContents* (*item)();
    int preference; // offset in the general preferences, kNoPreference for none
    bool needed;
};

const start_library kStartLibraries[] = {
    {library_kind_paper, []() -> GessaryContents* { return &ContentsManager::Instance()->paperLibrary; },
     prefs_offset::paper_library, true},
    {library_kind_image_portfolio,
     []() -> GessaryContents* { return ContentsManager::Instance()->imagePortfolio; },
     prefs_offset::image_portfolio, false},
    {library_kind_pattern, []() -> GessaryContents* { return ContentsManager::Instance()->patternPortfolio; },
     kNoPreference, true},
    {library_kind_nozzle, []() -> GessaryContents* { return ContentsManager::Instance()->nozzlePortfolio; },
     kNoPreference, true},
    {library_kind_weave, []() -> GessaryContents* { return &ContentsManager::Instance()->weaveLibrary; },
     kNoPreference, false},
};

const start_library* start_library_of(int16_t kind) {
    for (const start_library& row : kStartLibraries)
        if (row.kind == kind) return &row;
    return nullptr;
}

// Finds the preferred name, else the default one, in the user folder; name ends as the one to open. Whether
// a library that is in neither place can be used is the kind's opener's to judge.
void find_library(GessaryContents& item, ConstStringPtr fallback, Str255 name) {
    if (name[0] != 0 && item.Open(name, 2, 0) == noErr) return;
    if (name[0] != 0 && equal_pstrings(fallback, name)) return;
    std::memcpy(name, fallback, size_t(fallback[0]) + 1);
    (void)item.Open(name, 2, 0);
}

bool open_at_start(const library_kind_record& kind, const start_library& row) {
    GessaryContents* item = row.item();
    const library_kind_services& services = library_kind_services_of(kind.kind);
    auto* open = services.open_at_start ? services.open_at_start : services.open;
    if (!item || !open) return false;
    Str255 fallback{}, name{};
    get_indexed_pstring(fallback, kLibraryFileNames, kind.default_file);
    if (row.preference != kNoPreference)
        set_pstring(name, general_prefs.library_name(row.preference),
                    size_t(prefs_offset::library_name_size));
    find_library(*item, fallback, name);
    return open(name, item->GetVRefNum(), item->GetDirID());
}

} // namespace

bool open_nozzle_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    return hold_block_library(ContentsManager::Instance()->nozzlePortfolio, name, volume, folder,
                              kNozzleFileType) != nullptr;
}

bool open_material_libraries_at_start() {
    bool all_needed = true;
    for (const library_kind_record& kind : library_kinds()) {
        const start_library* row = start_library_of(kind.kind);
        if (!row || kind.default_file == 0) continue;
        if (!open_at_start(kind, *row) && row->needed) all_needed = false;
    }
    return all_needed;
}
