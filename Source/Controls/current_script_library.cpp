/*
 * Fetches or replaces the script library held in the contents manager's script data. Without a
 * manager or script data, the getter returns null and the setter drops its argument.
 */
#include "Controls/current_script_library.h"

#include "Controls/contents_manager.h"

script_library* get_current_script_library() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents != nullptr && contents->scriptData != nullptr ? contents->scriptData->GetLibrary()
                                                                  : nullptr;
}

void set_current_script_library(script_library* library) {
    ContentsManager* contents = ContentsManager::Instance();
    if (contents != nullptr && contents->scriptData != nullptr) contents->scriptData->SetLibrary(library);
}
