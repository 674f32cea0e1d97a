// Papers in a started program, under the headless presenter: the first start makes the working paper
// library with the generated papers and chooses the first, the pattern library with the generated patterns,
// and holds the nozzle library and the image portfolio; Window > Library Palettes > Papers hides and shows
// the Papers card with the grain on it, and File > Libraries > Papers > Invert Paper inverts the grain. The
// card is written to libraries/papers_card.png in the build folder for a person to look at. Runs in a
// child process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Controls/contents_manager.h"
#include "Libraries/generated_patterns.h"
#include "Libraries/generated_weaves.h"
#include "Libraries/image_portfolio.h"
#include "Libraries/image_selector.h"
#include "Libraries/library_files.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Libraries/material_choices.h"
#include "Libraries/pattern_library.h"
#include "Libraries/weave_library.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

bool papers_card_shown() {
    score_card_object* k = card_by_number(kPapersCard);
    return k && k->palette && k->palette->window && k->palette->window->visible && k->display_state == 0;
}

TEST(PapersProgram, DISABLED_TheFirstStartChoosesTheDefaultPaperAndTheMenusReachIt) {
    private_environment();
    ASSERT_TRUE(start_shell());
    // The working library was made with the default paper, which is current.
    const int16_t ref = working_paper_library_file();
    ASSERT_GE(ref, 0);
    const std::string current(reinterpret_cast<const char*>(current_paper_grain.paper_name + 1),
                              current_paper_grain.paper_name[0]);
    EXPECT_EQ(current, "Basic Paper");
    EXPECT_EQ(current_paper_grain.width, 128);
    EXPECT_GE(current_paper_grain.stride, 368);
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    EXPECT_EQ(count_current_file_resources(kPaperType), generated_paper_count());
    EXPECT_EQ(count_current_file_resources(four_cc("FSPI")), generated_paper_count()) << "their icons";
    set_current_resource_file(saved);
    // The pattern library starts with the generated patterns, the first current; the nozzle library and the
    // image portfolio are held too.
    ContentsManager* contents = ContentsManager::Instance();
    ASSERT_NE(contents->patternPortfolio->GetLibrary(), nullptr);
    EXPECT_EQ(contents->patternPortfolio->GetLibrary()->item_count, generated_pattern_count());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pattern_name() + 1), pattern_name()[0]),
              generated_pattern_at(0)->name);
    EXPECT_NE(contents->nozzlePortfolio->GetLibrary(), nullptr);
    EXPECT_NE(contents->imagePortfolio->GetLibrary(), nullptr);

    event_loop_state loop{};
    const UINT papers = frame_menu_items::command_at({"Window", "Library Palettes", "Papers"});
    ASSERT_NE(papers, 0u);
    const bool shown = papers_card_shown();
    SendMessageA(g_shell.frame_window, WM_COMMAND, papers, 0);
    ASSERT_TRUE(run_until(loop, [&] { return papers_card_shown() != shown; }));
    if (!papers_card_shown()) {
        SendMessageA(g_shell.frame_window, WM_COMMAND, papers, 0);
        ASSERT_TRUE(run_until(loop, [&] { return papers_card_shown(); }));
    }

    const UINT invert = frame_menu_items::command_at({"File", "Libraries", "Papers", "Invert Paper"});
    ASSERT_NE(invert, 0u);
    std::vector<uint8_t> before(8), after(8);
    get_canvas_grain_row(0, 0, 8, before.data());
    SendMessageA(g_shell.frame_window, WM_COMMAND, invert, 0);
    ASSERT_TRUE(run_until(loop, [&] { return current_paper_grain.inverted != 0; }));
    get_canvas_grain_row(0, 0, 8, after.data());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], current_paper_grain.minimum + current_paper_grain.maximum - before[i]) << i;

    score_card_object* k = card_by_number(kPapersCard);
    ASSERT_NE(k, nullptr);
    draw_palette_rect(k->palette, nullptr, 0);
    EXPECT_FALSE(window_png::write_window(k->palette->window, "libraries", "papers_card.png").empty());

    // Window > Library Palettes > Patterns and Images show their palettes, each a selector of its library
    // whose choice the palette then shows.
    picture* layer = new_picture(40, 60, 0x00C04020u);
    ASSERT_NE(layer, nullptr);
    int32_t stored = -1;
    ASSERT_TRUE(add_to_portfolio(image_portfolio_data(), layer,
                                 reinterpret_cast<const unsigned char*>("\x04Rust"), 1, 0, 0, &stored));
    struct library_palette {
        const char* item;
        int16_t id;
        const char* png;
    };
    for (const library_palette& row :
         {library_palette{"Patterns", kPatternsPaletteId, "patterns_palette.png"},
          library_palette{"Weaves", kWeavesPaletteId, "weaves_palette.png"},
          library_palette{"Images", kImagesPaletteId, "images_palette.png"}}) {
        SCOPED_TRACE(row.item);
        palette_record* p = palette_by_id(row.id);
        ASSERT_TRUE(p && p->window);
        const UINT command = frame_menu_items::command_at({"Window", "Library Palettes", row.item});
        ASSERT_NE(command, 0u);
        const bool was = p->window->visible;
        SendMessageA(g_shell.frame_window, WM_COMMAND, command, 0);
        ASSERT_TRUE(run_until(loop, [&] { return bool(p->window->visible) != was; }));
        if (!p->window->visible) {
            SendMessageA(g_shell.frame_window, WM_COMMAND, command, 0);
            ASSERT_TRUE(run_until(loop, [&] { return bool(p->window->visible); }));
        }
    }
    select_pattern_by_index(1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pattern_name() + 1), pattern_name()[0]),
              generated_pattern_at(1)->name);
    // The first start made the weave library with the generated weaves; the palette's selector chooses one.
    select_weave_by_index(1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(current_weave_name() + 1), current_weave_name()[0]),
              generated_weave_at(1)->name);
    CImageSelector* images = get_image_selector();
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->Count(), 1);
    ASSERT_TRUE(images->SetCurrentItem(0));
    images->CommitChoice();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(current_image_name() + 1), current_image_name()[0]),
              "Rust");
    // The palettes' frames are drawn by the updates the loop hands out.
    int turns = 0;
    ASSERT_TRUE(run_until(loop, [&] { return ++turns > 20; }));
    for (const auto& [id, png] : {std::pair{kPatternsPaletteId, "patterns_palette.png"},
                                  std::pair{kWeavesPaletteId, "weaves_palette.png"},
                                  std::pair{kImagesPaletteId, "images_palette.png"}}) {
        palette_record* p = palette_by_id(id);
        draw_palette_rect(p, nullptr, 0);
        EXPECT_FALSE(window_png::write_window(p->window, "libraries", png).empty());
    }
}

TEST(PapersProgram, TheFirstStartChoosesTheDefaultPaperAndTheMenusReachIt) {
    program_scenario::run("PapersProgram", "TheFirstStartChoosesTheDefaultPaperAndTheMenusReachIt");
}

} // namespace
