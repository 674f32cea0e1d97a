// The refresh that runs after every dispatched command, over the menus and linked controls a started
// program has: the program is started as its entry starts it (headless presenter, a private user folder),
// then a document of 20 pixel layers, 10 of them selected, is made current. No other program does this
// work, so the time per call stands alone (the goal: well under a millisecond). The counters say what
// the refresh walked: the registered menus start-up made, their named items and the links of the groups.
//
// Run it from the build folder it was built in: start-up reads the resource file, the palettes and the
// brush library beside the program.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "support/started_program.h"
#include "AppShell/app_startup.h"
#include "AppShell/document_commands.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/win_main.h"
#include "Commands/command_links.h"
#include "CommandRegistry/menu_refresh.h"
#include "CommandRegistry/menu_registry.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr int kLayers = 20;

// A new document with kLayers pixel layers over its canvas, every second one selected.
bool make_layered_document() {
    if (!new_document(true) || !current_canvas) return false;
    canvas* doc = current_canvas;
    // Each layer over the whole document, above the current one, as New Layer makes it.
    for (int i = 0; i < kLayers; ++i)
        if (!create_layer_in_rect(doc, 0, 0, doc->width, doc->height, false, true, 0)) return false;
    int n = 0, selected = 0;
    for (list_node* at = doc->children.next; at != &doc->children; at = at->next, ++n) {
        picture* layer = reinterpret_cast<picture*>(at);
        layer->selected = n % 2;
        selected += layer->selected;
    }
    return n == kLayers && selected == kLayers / 2;
}

// The program started and the document made, once for the run.
bool program_ready() {
    static const bool ready = [] {
        started_program::private_environment();
        if (!started_program::start_shell()) {
            std::fprintf(stderr, "refresh_commands_bench: the program did not start\n");
            return false;
        }
        if (!make_layered_document()) {
            std::fprintf(stderr, "refresh_commands_bench: the layered document was not made\n");
            return false;
        }
        return true;
    }();
    return ready;
}

void BM_RefreshAllCommandsStartUpMenus(benchmark::State& state) {
    if (!program_ready()) {
        state.SkipWithError("the program did not start or the document was not made");
        return;
    }
    for (auto _ : state)
        refresh_all_commands();
    // What the refresh walks: the registered menus with their items, and the links of the groups.
    int menus = 0, items = 0, links = 0;
    const registered_menu* table = registered_menus();
    for (int i = 0; i < kRegisteredMenuCount; ++i)
        if (table[i].menu_id != -1) {
            ++menus;
            items += table[i].item_count;
        }
    for (int16_t group = 0; group < kCommandGroupCount; ++group)
        for (int16_t slot = 0; slot < command_group_slot_count(group); ++slot)
            links += command_group_link(group, slot) != nullptr;
    state.counters["menus"] = menus;
    state.counters["items"] = items;
    state.counters["links"] = links;
}
BENCHMARK(BM_RefreshAllCommandsStartUpMenus)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
