// The headless start that tells the scenarios where the program shows its menus and palettes: a disabled
// test run in a fresh process, writing what it finds to the file named by GESSARY_LAYOUT_FILE.
#include "program_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AppShell/main_loop.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/fresh_process.h"
#include "support/program_scenario.h"

namespace acceptance {

namespace {

// The two halves here talk through a temporary file. learn_program_layout creates it, passes its
// path in the environment and runs the test in a child process, which writes the menu bar's layout
// and then one line for each palette with a window. The parent parses both parts and keeps the
// result in statics, so a later call copies it without another start.
constexpr const char* kLayoutVariable = "GESSARY_LAYOUT_FILE";

TEST(ProgramLayout, DISABLED_WriteWhereThingsShow) {
    const char* path = std::getenv(kLayoutVariable);
    ASSERT_NE(path, nullptr);
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
    ASSERT_TRUE(menu_on_screen::write_bar_layout(path));
    // Appending matters: write_bar_layout has already filled this file, and truncating it would
    // lose the bar.
    std::ofstream out(path, std::ios::app);
    for (palette_record* p : palette_list()) {
        if (!p || !p->window) continue;
        Rect r{};
        get_window_bounds(p->window, window_bounds_content, &r);
        // Field order must match the reader in learn_program_layout: "palette 1 10 60 64 300 0" is
        // id 1, left 10, top 60, right 64, bottom 300, no cards.
        out << (p->window->visible ? "palette " : "hidden-palette ") << p->palette_id << ' ' << r.left << ' '
            << r.top << ' ' << r.right << ' ' << r.bottom << ' ' << ((p->flags & kPaletteCards) ? 1 : 0)
            << '\n';
    }
    ASSERT_TRUE(bool(out));
}

} // namespace

bool learn_program_layout(program_layout* out, std::string* why) {
    static program_layout learnt;
    static bool done = false;
    if (!done) {
        char pattern[] = "/tmp/gessary_layout_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) {
            *why = "no file for the layout";
            return false;
        }
        close(fd);
        setenv(kLayoutVariable, pattern, 1);
        run_in_fresh_process("ProgramLayout", "WriteWhereThingsShow");
        unsetenv(kLayoutVariable);
        // Success is judged by what the file holds, not by the child's result.
        done = menu_on_screen::read_bar_layout(pattern, &learnt.bar);
        std::ifstream in(pattern);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind;
            palette_place p;
            // The menu bar's lines share the file, so other kinds and incomplete lines are
            // skipped.
            if (words >> kind && (kind == "palette" || kind == "hidden-palette") &&
                words >> p.id >> p.content.left >> p.content.top >> p.content.right >> p.content.bottom &&
                words >> p.cards) {
                p.shown = kind == "palette";
                learnt.palettes.push_back(p);
            }
        }
        // Removed before the check, so a failed start leaves no file either.
        unlink(pattern);
        if (!done) {
            *why = "the program started headless wrote no menu bar";
            return false;
        }
    }
    *out = learnt;
    return true;
}

} // namespace acceptance
