// GUID command handlers of documents, windows and palettes.
#include "AppShell/app_globals.h"
#include "AppShell/quit.h"
#include "Commands/guid_catalogue.h"
#include "Commands/guid_command_handlers.h"

void quit_command(menu_item_record*) {
    // Quitting is refused outside the event loop; a menu choice is inside it by definition.
    g_app.waiting = 1;
    request_quit();
}

namespace {

constexpr catalogue_row kRows[] = {
    {482, {"C5895746-B677-4428-8659-8B7A22E2AB58", 263, quit_command}},
};

} // namespace

std::span<const catalogue_row> document_catalogue() {
    return kRows;
}
