#include "Libraries/library_commands.h"

#include "Controls/contents_manager.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/library_files.h"

namespace {

// The library block file chosen in the kind's open dialog becomes the one the program holds for the kind;
// a file that cannot be opened leaves the held one.
void open_block_library(int16_t kind, PortfolioDataFile* item) {
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    if (!item || !choose_library_file(kind, &volume, &folder, name)) return;
    // A kind whose material opens its libraries itself also loads its current item from the new one.
    if (const library_kind_services& services = library_kind_services_of(kind); services.open) {
        (void)services.open(name, volume, folder);
        return;
    }
    library_file* library = open_library_file(name, volume, folder);
    if (!library) return;
    item->SetLibrary(library);
    if (const library_kind_services& services = library_kind_services_of(kind); services.reload_selector)
        services.reload_selector();
}

} // namespace

void add_image_to_library() {}
void open_image_library_command() {
    open_block_library(library_kind_image_portfolio, ContentsManager::Instance()->imagePortfolio);
}
void open_pattern_library_command() {
    open_block_library(library_kind_pattern, ContentsManager::Instance()->patternPortfolio);
}
void open_nozzle_library_command() {
    open_block_library(library_kind_nozzle, ContentsManager::Instance()->nozzlePortfolio);
}
