#include "Brushes/brush_library_startup.h"

#include <cstring>
#include <string>

#include "Base/general_prefs.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_commands.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int kDefaultLibraryItem = 16;

// The library the preferences name, else the default library of the contents; false when neither opens.
bool open_startup_library() {
    uint8_t preferred[256] = {};
    set_pstring(preferred, general_prefs.library_name(prefs_offset::brush_library), 64);
    // Messages wait for a library that cannot be opened at all: the first failure is not the last word.
    if (preferred[0] && open_brush_library(preferred, false)) return true;
    uint8_t fallback[256] = {};
    if (ContentsManager* contents = ContentsManager::Instance())
        contents->GetItemName(fallback, kDefaultLibraryItem, 0);
    if (fallback[0] == 0 ||
        (preferred[0] == fallback[0] && std::memcmp(preferred, fallback, preferred[0] + 1u) == 0))
        return false;
    return open_brush_library(fallback, false);
}

} // namespace

// The pre-built brush file only spares building brushes again: without it (no user brushes folder, a
// disk that refuses the file) the program still starts and builds every brush afresh. A brush library
// that cannot be opened leaves the program with its built-in variant and the selectors empty.
bool open_current_brush_file() {
    open_prebuilt_brush_file();
    if (open_startup_library()) {
        // The category chosen last (or the default pen) unless one is current already.
        if (brush_library_state.category_name[0] == 0) restore_last_brush_category();
        sync_brush_selectors();
    }
    return true;
}
void restore_brush_palette_state() {}
