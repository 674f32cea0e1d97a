// Repainting a card palette of the started program with every card open: the program is started as its
// entry starts it (headless presenter, a private user folder), the default layout's first card palette
// has all its cards opened and grown to show them whole, and each iteration repaints the whole window
// through the palette drawing (objects composed offscreen, copied, then the window-drawn parts). The
// label benchmark of palette_text_bench gives the text drawing beside FreeType for the same run's note.
//
// Run it from the build folder it was built in: start-up reads the resource file beside the program.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Base/app_globals.h"
#include "support/started_program.h"
#include "AppShell/app_startup.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/win_main.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

// The first card palette with every card open, as tall as its cards.
palette_record* open_card_palette() {
    static palette_record* p = []() -> palette_record* {
        started_program::private_environment();
        if (!started_program::start_shell()) return nullptr;
        score_card_object* first = card_by_number(7);
        if (!first || !first->palette) return nullptr;
        palette_record* q = first->palette;
        open_all_cards(q);
        fit_card_palette(q, nullptr, true);
        return q;
    }();
    return p;
}

void BM_RepaintCardPaletteAllOpen(benchmark::State& state) {
    palette_record* p = open_card_palette();
    if (!p || !p->window) {
        state.SkipWithError("no card palette");
        return;
    }
    int cards = 0;
    for (palette_obj* o : p->objects)
        cards += o->kind == palette_kind_score_card;
    Rect all{};
    get_window_port_rect(p->window, &all);
    for (auto _ : state) {
        draw_palette_rect(p, nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.counters["cards"] = cards;
    state.counters["pixels"] = double(all.right - all.left) * double(all.bottom - all.top);
}
BENCHMARK(BM_RepaintCardPaletteAllOpen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
