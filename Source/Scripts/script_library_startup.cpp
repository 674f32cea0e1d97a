#include "Scripts/script_library_startup.h"

#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {
constexpr int16_t kSupportNames = 3;
constexpr int16_t kScriptLibraryName = 79;
// Scripts are kept as resources: the resource library form of a script library.
constexpr uint32_t kScriptResourceLibraryType = four_cc("FSSE");
} // namespace

void open_user_script_library() {
    ContentsManager* contents = ContentsManager::Instance();
    Str255 name{};
    get_indexed_pstring(name, kSupportNames, kScriptLibraryName);
    if (name[0] == 0) return;
    const int16_t current = get_current_resource_file();
    (void)contents->scriptLibrary.Open(name, 2, kScriptResourceLibraryType);
    set_current_resource_file(current);
}
