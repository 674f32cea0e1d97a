// The nozzle commands of File > Nozzles: Add Nozzle To Library names the current document in dialog 48
// and stores it in the nozzle library, its grid read from its description; Check Out Nozzle opens the
// library's current nozzle as a new document. Without a nozzle a message says what is missing.
#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_files.h"
#include "Libraries/library_nozzle_picture.h"
#include "Libraries/nozzle_library.h"
#include "Libraries/pattern_library.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int16_t kNozzleNameDialog = 48, kNozzleNameItem = 3;
constexpr int16_t kNozzleLibraryUnusable = 19, kNotANozzle = 334, kNoNozzleChosen = 637;

} // namespace

void add_nozzle_to_library() {
    canvas* doc = current_canvas;
    if (!doc) return;
    if (!nozzle_library_file()) {
        report_error(kNozzleLibraryUnusable);
        return;
    }
    // Only a picture that describes its items can be a nozzle; asking its name first would be in vain.
    if (!describes_nozzle(doc)) {
        report_error(kNotANozzle);
        return;
    }
    Str255 name{};
    const size_t length = std::min<size_t>(doc->name[0], kLibraryItemNameMax);
    name[0] = uint8_t(length);
    std::memcpy(name + 1, doc->name + 1, length);
    if (!run_library_item_name_dialog(kNozzleNameDialog, kNozzleNameItem, name)) return;
    if (!add_nozzle_from_document(doc, name)) report_error(kNozzleLibraryUnusable);
}

void check_out_nozzle() {
    if (!library_nozzle_picture()) {
        report_error(kNoNozzleChosen);
        return;
    }
    canvas* c = nozzle_document();
    if (!c) {
        report_error(message_out_of_memory);
        return;
    }
    if (!open_pattern_document_window(c)) dispose_picture(c);
}
