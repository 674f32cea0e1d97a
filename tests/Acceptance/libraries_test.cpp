// Patterns as a person meets them on a first start: Window > Library Palettes > Patterns shows the palette
// with the first of the generated patterns tiled in its selector; a click on the selector opens the list of
// the library's patterns and a click on its second row chooses that pattern, which the selector then shows.
// Window > Library Palettes > Images shows the image portfolio's palette. The Papers card (Window > Library
// Palettes > Papers) shows the current paper's grain; a Grainy Pencil stroke repeated over it lays the same
// pencil, and after File > Libraries > Papers > Invert Paper the card's swatch turns and the same stroke lays
// its pencil elsewhere (libraries-papers-<step>.png). The chosen pattern made the clone
// source (File > Clone Source > Set Clone Source, its first item) fills a new picture through Edit > Fill >
// Fill with Clone Source, the bricks tiled over the whole canvas, and Ctrl+Z gives the white paper back. The
// screens are written as acceptance/libraries-patterns-<step>.png and libraries-pattern-fill-<step>.png.
// Another paper chosen from the swatch's list lays a new stroke over its own grain (libraries-paper-choice).
// File > Movers > Paper Mover: New on the right makes a library file, a paper dragged across is copied into
// it, and the mover opened again on that library shows the copy (libraries-mover). File > Open: a double
// click enters a folder holding a photo, Browse shows that folder in the browser and a double click there
// opens the photo (libraries-browser). A rectangle selected over a stroke becomes a pattern by Capture
// Pattern and its dialog, the Patterns palette shows it, and Check Out Pattern opens it as a document
// showing the selected piece (libraries-pattern-capture).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"
#include "support/frame_menu_items.h"
#include "support/image_tools.h"

namespace libraries_acceptance {

using namespace acceptance;

constexpr int kPatternsPalette = 43, kImagesPalette = 44;
// The palettes' selectors as their definitions place them (Resources/library_palettes.r): left, top,
// right, bottom from the content's corner.
constexpr RECT kSelector{8, 8, 72, 72};
// The rows of the selector's list: 21 pixels high, 4 pixels inside its window.
constexpr int kListRow = 21, kListInset = 4;
// The colours of the first two generated patterns: the light square of the checks, a brick's red.
constexpr uint32_t kLightCheck = 0xDED2BE;
// The Fill dialog and its radio button for the clone source.
constexpr int16_t kFillDialog = 222, kFillWithCloneSource = 5;

RECT on_palette(const RECT& palette, const RECT& r) {
    return RECT{palette.left + r.left, palette.top + r.top, palette.left + r.right, palette.top + r.bottom};
}

bool brick_red(uint32_t p) {
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 140 && r <= 190 && g >= 55 && g <= 90 && b >= 35 && b <= 55;
}

// Window > Library Palettes > Patterns on a started program whose screen was `blank`, then the second row
// of the selector's list: the brick wall, which the selector then shows. The screens "palette", "list" and
// "chosen" are written on the way.
void choose_the_brick_wall(session& s, const x_screen::screen& blank) {
    RECT palette{};
    ASSERT_TRUE(s.palette_when_shown(kPatternsPalette, &palette)) << "the program has no Patterns palette";
    ASSERT_TRUE(s.choose_path("Window > Library Palettes > Patterns")) << s.last_error();
    const RECT selector = on_palette(palette, kSelector);
    ASSERT_TRUE(wait_changed(s, blank, selector, "no-palette"))
        << "Window > Library Palettes > Patterns shows no palette";
    const x_screen::screen shown = s.settle();
    s.write("palette");
    EXPECT_GT(shown.share(selector, [](uint32_t p) { return (p & 0xFFFFFF) == kLightCheck; }), 0.2)
        << "the selector does not show the checks";

    // The selector's list opens by it (above it near the screen's foot); its second row is the second
    // pattern.
    s.hand().click(int(selector.left + selector.right) / 2, int(selector.top + selector.bottom) / 2);
    RECT list{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        list = x_screen::changed_below(shown, sc, 0);
        return list.bottom - list.top > 2 * kListRow;
    })) << "a click on the selector opens no list";
    s.settle();
    s.write("list");
    s.hand().click(int(list.left) + 60, int(list.top) + kListInset + kListRow + kListRow / 2);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return sc.share(selector, brick_red) > 0.3; }))
        << "the second row chose no brick wall";
    s.settle();
    s.write("chosen");
}

TEST(Acceptance, APatternChosenOnThePatternsPaletteShowsInItsSelector) {
    session s("libraries-patterns");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const x_screen::screen blank = s.settle();
    ASSERT_NO_FATAL_FAILURE(choose_the_brick_wall(s, blank));

    // The Images palette shows too.
    RECT images{};
    ASSERT_TRUE(s.palette_when_shown(kImagesPalette, &images)) << "the program has no Images palette";
    const x_screen::screen before_images = s.settle();
    ASSERT_TRUE(s.choose_path("Window > Library Palettes > Images")) << s.last_error();
    // Its selector is white while the portfolio is empty: the palette's face shows it came.
    EXPECT_TRUE(wait_changed(s, before_images, images, "no-images"))
        << "Window > Library Palettes > Images shows no palette";
    s.settle();
    s.write("images");
    quit_without_saving(s);
}

TEST(Acceptance, TheChosenPatternAsCloneSourceFillsThePictureTiledAndUndoes) {
    session s("libraries-pattern-fill");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const x_screen::screen blank = s.settle();
    ASSERT_NO_FATAL_FAILURE(choose_the_brick_wall(s, blank));
    ASSERT_EQ(s.shown().share(canvas, brick_red), 0.0) << "the new picture is not blank";

    // File > Clone Source lists the current pattern first, then the open pictures; the list is made as the
    // program runs, so its first row is clicked where the hanging submenu shows.
    ASSERT_NE(s.bar(), nullptr);
    std::string why;
    RECT row{}, sub{};
    x_screen::screen hanging;
    ASSERT_TRUE(
        menu_on_screen::choose(s.hand(), *s.bar(), "File", "Clone Source", acceptance::pause, &why, &row))
        << why;
    ASSERT_TRUE(menu_on_screen::wait_hanging_submenu(s.hand(), row, "File > Clone Source", acceptance::pause,
                                                     &hanging, &sub, &why))
        << why;
    s.settle();
    s.write("sources");
    s.hand().click(int(sub.left) + 30,
                   int(sub.top) + frame_menu_items::kFirstItem + frame_menu_items::kItemHeight / 2);
    const x_screen::screen chosen = s.settle();

    effect_dialog_run::effect_run run(s.hand());
    effect_dialog_run::dialog_place d;
    ASSERT_TRUE(s.choose_path("Edit > Fill > Fill")) << s.last_error();
    ASSERT_TRUE(wait_dialog(s, run, chosen, kFillDialog, "fill", &d));
    ASSERT_TRUE(run.click_item(d, kFillWithCloneSource)) << run.why();
    run.settle();
    EXPECT_TRUE(run.write("acceptance/libraries-pattern-fill-dialog.png"));
    ASSERT_TRUE(run.press(d, effect_dialog_run::kOk)) << run.why();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return sc.share(canvas, brick_red) > 0.3; }))
        << "the fill with the clone source does not show the bricks on the canvas";
    const x_screen::screen filled = s.settle();
    s.write("filled");
    // Tiled: the bricks in every quarter of the canvas, not one copy in a corner.
    const int mx = int(canvas.left + canvas.right) / 2, my = int(canvas.top + canvas.bottom) / 2;
    const RECT quarters[] = {{canvas.left, canvas.top, mx, my},
                             {mx, canvas.top, canvas.right, my},
                             {canvas.left, my, mx, canvas.bottom},
                             {mx, my, canvas.right, canvas.bottom}};
    for (const RECT& q : quarters)
        EXPECT_GT(filled.share(q, brick_red), 0.3)
            << "a quarter of the canvas from " << q.left << ", " << q.top << " lacks the bricks";

    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, blank, canvas, "undo")) << "Ctrl+Z did not give the blank picture back";
    s.settle();
    s.write("undone");
    quit_without_saving(s);
}

// The Papers card's swatch of the current paper, in the card's page.
constexpr int kSwatchLeft = 44, kSwatchTop = 476, kSwatchRight = 100, kSwatchBottom = 532;

RECT swatch_of(const card_bar& papers) {
    const POINT a = on_card(papers, kSwatchLeft, kSwatchTop),
                b = on_card(papers, kSwatchRight, kSwatchBottom);
    return RECT{a.x, a.y, b.x, b.y};
}

// How many different colours the rectangle shows: a grain shows many, a plain face or a solid stroke few.
size_t colours_in(const x_screen::screen& sc, const RECT& r) {
    std::set<uint32_t> seen;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            seen.insert(sc.at(x, y) & 0xFFFFFF);
    return seen.size();
}

// Of the canvas pixels that either screen shows inked, the share whose colour the two differ in by more
// than a little in some channel.
double differing_ink(const x_screen::screen& one, const x_screen::screen& two, const RECT& r) {
    long either = 0, differ = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t a = one.at(x, y) & 0xFFFFFF, b = two.at(x, y) & 0xFFFFFF;
            if (a == 0xFFFFFF && b == 0xFFFFFF) continue;
            ++either;
            differ += !near(a, b, 24);
        }
    return either ? double(differ) / double(either) : 0.0;
}

// What the papers scenarios start from: a new picture, the Papers card shown with the current paper's
// swatch, and a Grainy Pencil stroke laid across the canvas and taken away again with Ctrl+Z.
struct pencil_start {
    RECT canvas{}, swatch{};
    x_screen::screen card, pencil, first; // the card shown; the canvas before the stroke, and with it
};

void start_with_a_pencil_stroke(session& s, pencil_start* p) {
    ASSERT_TRUE(start_to_palettes(s));
    ASSERT_TRUE(new_picture(s, &p->canvas));
    // On a first start the Papers card counts as open below the foot of its palette's scrolled list, so
    // the first choice closes it and the second shows it.
    ASSERT_TRUE(s.choose_path("Window > Library Palettes > Papers")) << s.last_error();
    x_input::pause_ms(500);
    card_bar papers{};
    ASSERT_TRUE(show_card(s, "Window > Library Palettes > Papers", &papers));
    p->swatch = swatch_of(papers);
    p->card = s.settle();
    EXPECT_GT(colours_in(p->card, p->swatch), 16u) << "the Papers card's swatch shows no grain";

    card_bar brushes{};
    ASSERT_TRUE(brushes_card(s, &brushes));
    ASSERT_TRUE(pick_variant(s, brushes, pencils, 0, "no-pencil"));
    p->pencil = s.settle();
    ASSERT_TRUE(paint_stroke(s, p->canvas, 0.3, 0.3)) << "the stroke on the canvas does not show";
    p->first = s.settle();
    s.write("stroke");
    s.hand().key("z", x_input::control);
    ASSERT_TRUE(wait_same(s, p->pencil, p->canvas, "undo")) << "Ctrl+Z did not take the stroke away";
}

TEST(Acceptance, PapersCardShowsTheGrainAStrokeTakesItAndInvertPaperTurnsIt) {
    session s("libraries-papers");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    pencil_start p;
    ASSERT_NO_FATAL_FAILURE(start_with_a_pencil_stroke(s, &p));
    const RECT& canvas = p.canvas;
    const RECT& swatch = p.swatch;
    const x_screen::screen &card = p.card, &pencil = p.pencil, &first = p.first;
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.3)) << "the repeated stroke does not show";
    // The same drag over the same grain lays the same pencil: what differs later is the grain's doing.
    EXPECT_LT(differing_ink(first, s.settle(), canvas), 0.05)
        << "the same stroke twice lays different pencil";
    s.hand().key("z", x_input::control);
    ASSERT_TRUE(wait_same(s, pencil, canvas, "undo-repeat"))
        << "Ctrl+Z did not take the repeated stroke away";

    program_layout layout;
    std::string why;
    ASSERT_TRUE(learn_program_layout(&layout, &why)) << why;
    const x_screen::screen before_invert = s.settle();
    ASSERT_TRUE(menu_on_screen::choose_four_deep(
        s.hand(), layout.bar, {"File", "Libraries", "Papers", "Invert Paper"},
        library_submenu_rows({"Capture Texture", "Make Paper Texture", "Invert Paper"}), acceptance::pause,
        &why))
        << why;
    ASSERT_TRUE(wait_changed(s, before_invert, swatch, "not-inverted"))
        << "Invert Paper left the swatch as it was";
    const x_screen::screen inverted = s.settle();
    s.write("inverted");
    EXPECT_LT(share_same(inverted, card, swatch), 0.5) << "the inverted swatch is much the grain it was";

    // The same stroke over the inverted grain lays its pencil where the first left gaps.
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.3)) << "the second stroke does not show";
    const x_screen::screen second = s.settle();
    s.write("stroke-inverted");
    EXPECT_GT(differing_ink(first, second, canvas), 0.3)
        << "the stroke over the inverted paper is much the first";
    quit_without_saving(s);
}

TEST(Acceptance, AnotherPaperChosenFromTheSwatchListChangesTheGrainANewStrokeTakes) {
    session s("libraries-paper-choice");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    pencil_start p;
    ASSERT_NO_FATAL_FAILURE(start_with_a_pencil_stroke(s, &p));
    const RECT& canvas = p.canvas;
    const RECT& swatch = p.swatch;
    const x_screen::screen &card = p.card, &first = p.first;

    // A click on the swatch opens the list of the library's papers below it (the Quick Guide above
    // changes too, as the pointer goes); its second row is another paper.
    const x_screen::screen unlisted = s.settle();
    s.hand().click(int(swatch.left + swatch.right) / 2, int(swatch.top + swatch.bottom) / 2);
    RECT list{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        list = x_screen::changed_below(unlisted, sc, swatch.bottom);
        return list.bottom - list.top > 2 * kListRow;
    })) << "a click on the swatch opens no list";
    s.settle();
    s.write("list");
    s.hand().click(int(list.left) + 60, int(list.top) + kListInset + kListRow + kListRow / 2);
    ASSERT_TRUE(wait_changed(s, card, swatch, "not-chosen")) << "the second row chose no other paper";
    const x_screen::screen chosen = s.settle();
    s.write("chosen");
    EXPECT_GT(colours_in(chosen, swatch), 16u) << "the swatch of the chosen paper shows no grain";
    EXPECT_LT(share_same(chosen, card, swatch), 0.5) << "the chosen paper's swatch is much the first's";

    // The same stroke over the chosen paper lays its pencil over another grain.
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.3)) << "the stroke over the chosen paper does not show";
    const x_screen::screen second = s.settle();
    s.write("stroke-chosen");
    EXPECT_GT(differing_ink(first, second, canvas), 0.3)
        << "the stroke over the chosen paper is much the first";
    quit_without_saving(s);
}

// The file dialogs the window layer draws (not dialog resources): each item's box in the dialog, as the
// layer places them, for a dialog `width` wide (440, with 140 more for the open dialog's preview).
constexpr int kFileDialogWidth = 440, kFileDialogHeight = 330, kOpenPreviewWidth = 140;
constexpr int16_t kFileDialogList = 5, kFileDialogBrowse = 9;
// The list's rows: 16 pixels high, from 2 pixels below the top of its box.
constexpr int kFileRow = 16, kFileRowsTop = 2;

effect_dialog_run::dialog_items file_dialog_items(int width) {
    effect_dialog_run::dialog_items items;
    items.width = width;
    items.height = kFileDialogHeight;
    items.boxes = {Rect{290, 340, 312, 428}, Rect{290, 248, 312, 336}, Rect{10, 12, 26, 428},
                   Rect{30, 12, 46, 428},    Rect{52, 12, 212, 428},   Rect{224, 12, 240, 60},
                   Rect{224, 64, 240, 428},  Rect{252, 64, 272, 260},  Rect{290, 12, 312, 100}};
    items.kinds = {push_button_item, push_button_item, static_text_item,   static_text_item, user_item,
                   static_text_item, edit_text_item,   popup_control_item, push_button_item};
    items.texts.resize(items.boxes.size());
    return items;
}

// The paper mover: dialog 45's Done, its two lists, the right side's Open and New, the right library's
// name; the lists' cells are 40 pixels square from the list's corner.
constexpr int16_t kMoverDialog = 45, kMoverDone = 1, kMoverLeftList = 3, kMoverRightOpen = 5, kMoverNew = 6,
                  kMoverRightList = 7;
constexpr int kMoverCell = 40;
// A cell holding an item is filled in this grey, an empty one in white.
constexpr uint32_t kFilledCell = 0xC0C0C0;

// The rectangle of a list's cell on the screen, and its middle.
RECT mover_cell_rect(const effect_dialog_run::dialog_place& d, int16_t list, int row, int column) {
    const RECT r = d.on_screen(list);
    const int left = r.left + column * kMoverCell, top = r.top + row * kMoverCell;
    return RECT{left, top, left + kMoverCell, top + kMoverCell};
}
POINT mover_cell(const effect_dialog_run::dialog_place& d, int16_t list, int row, int column) {
    const RECT r = mover_cell_rect(d, list, row, column);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Whether the list's cell shows an item: its corner in the filled cell's grey.
bool cell_filled(const x_screen::screen& sc, const effect_dialog_run::dialog_place& d, int16_t list, int row,
                 int column) {
    const RECT r = mover_cell_rect(d, list, row, column);
    return sc.at(r.left + 2, r.top + 2) == kFilledCell;
}

// Waits for the layer's file dialog `width` wide to come up over `before`, writes the screen as the step and
// types the text (a name, or a path) and Return; false, with a failure, when no dialog comes.
bool answer_file_dialog(session& s, effect_dialog_run::effect_run& run, const x_screen::screen& before,
                        int width, const char* step, const std::string& text) {
    effect_dialog_run::dialog_place d;
    if (!run.wait_dialog_on_screen(before, file_dialog_items(width), &d)) {
        s.write(std::string(step) + "-missing");
        ADD_FAILURE() << step << ": " << run.why();
        return false;
    }
    s.settle();
    s.write(step);
    s.hand().type(text);
    s.hand().key("Return");
    return true;
}

// The library files under the folder whose name is `name`.
std::vector<std::string> files_named(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name) found.push_back(it->path().string());
    return found;
}

// File > Movers > Paper Mover up: the mover's place once it is drawn.
bool open_paper_mover(session& s, effect_dialog_run::effect_run& run, effect_dialog_run::dialog_place* d,
                      const char* step) {
    const x_screen::screen before = s.settle();
    if (!s.choose_path("File > Movers > Paper Mover...")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    return wait_dialog(s, run, before, kMoverDialog, step, d);
}

TEST(Acceptance, APaperDraggedIntoANewLibraryInTheMoverIsThereWhenItOpensAgain) {
    session s("libraries-mover");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    effect_dialog_run::effect_run run(s.hand());
    effect_dialog_run::dialog_place mover;
    ASSERT_TRUE(open_paper_mover(s, run, &mover, "mover"));
    s.settle();
    s.write("mover");
    ASSERT_TRUE(cell_filled(s.shown(), mover, kMoverLeftList, 0, 0))
        << "the working library's first paper is not on the left";
    EXPECT_FALSE(cell_filled(s.shown(), mover, kMoverRightList, 0, 0)) << "the right side is not closed";

    // New on the right asks where the new library goes: its name typed over the suggested one.
    const x_screen::screen with_mover = s.settle();
    ASSERT_TRUE(run.click_item(mover, kMoverNew)) << run.why();
    ASSERT_TRUE(answer_file_dialog(s, run, with_mover, kFileDialogWidth, "new-library", "Mine.PAP"));
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, with_mover, mover.content()) > 0.8;
    })) << "the mover did not come back after the new library's name";
    const std::vector<std::string> made = files_named(s.program().home(), "Mine.PAP");
    ASSERT_EQ(made.size(), 1u) << "New made no library file Mine.PAP in the user folder";

    // The first paper dragged from the left list onto the right one is copied there.
    const POINT from = mover_cell(mover, kMoverLeftList, 0, 0), to = mover_cell(mover, kMoverRightList, 1, 1);
    s.hand().drag(from.x, from.y, to.x, to.y, 12);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return cell_filled(sc, mover, kMoverRightList, 0, 0);
    })) << "the dragged paper did not show in the new library";
    const x_screen::screen copied = s.settle();
    s.write("copied");
    const RECT copy_cell = mover_cell_rect(mover, kMoverRightList, 0, 0);
    ASSERT_TRUE(run.press(mover, kMoverDone)) << run.why();

    // Reopened, the mover's right side opened on the new library shows the copy again.
    effect_dialog_run::dialog_place again;
    ASSERT_TRUE(open_paper_mover(s, run, &again, "mover-again"));
    EXPECT_FALSE(cell_filled(s.shown(), again, kMoverRightList, 0, 0)) << "the right side is not closed";
    const x_screen::screen reopened = s.settle();
    ASSERT_TRUE(run.click_item(again, kMoverRightOpen)) << run.why();
    ASSERT_TRUE(answer_file_dialog(s, run, reopened, kFileDialogWidth, "open-library", made[0]));
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return cell_filled(sc, again, kMoverRightList, 0, 0);
    })) << "the new library opened on the right shows no paper";
    const x_screen::screen shown = s.settle();
    s.write("reopened");
    EXPECT_FALSE(cell_filled(shown, again, kMoverRightList, 0, 1))
        << "the new library holds more than the copy";
    // The copy's thumbnail is the paper's grain, as it was drawn when it was copied.
    EXPECT_GT(share_same(shown, copied, copy_cell), 0.9) << "the reopened copy shows another paper";
    ASSERT_TRUE(run.press(again, kMoverDone)) << run.why();
    quit_without_saving(s);
}

// The image browser: its cells 127 pixels wide and 161 high from the corner of the content inset by 1,
// its content as wide as its columns and 18 more; its title bar is wider than any other dialog's.
constexpr int kBrowserCellWidth = 127, kBrowserCellHeight = 161, kBrowserMargin = 18, kBrowserLeast = 900;

bool reddish(uint32_t p) {
    return channel(p, 16) > 150 && channel(p, 8) < 60;
}

// The rows of the open dialog's list in the folder: the way up, then the folders by name (hidden ones
// left out).
std::vector<std::string> folder_rows(const std::string& folder) {
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.empty() && name[0] != '.') folders.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    folders.insert(folders.begin(), "..");
    return folders;
}

TEST(Acceptance, FileOpenBrowsesTheFolderEnteredAndADoubleClickOpensThePicture) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    session s("libraries-browser");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    const std::string home = s.program().home(), folder = home + "/Pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(image_tools::run({"convert", "-size", "64x48", "gradient:red-blue", folder + "/photo.jpg"}));
    ASSERT_TRUE(start_to_palettes(s));
    const x_screen::screen before = s.settle();

    // File > Open starts in the user folder; a double click on the folder's row enters it.
    ASSERT_TRUE(s.choose("File", "Open...")) << s.last_error();
    effect_dialog_run::effect_run run(s.hand());
    effect_dialog_run::dialog_place open;
    ASSERT_TRUE(
        run.wait_dialog_on_screen(before, file_dialog_items(kFileDialogWidth + kOpenPreviewWidth), &open))
        << "File > Open showed no open dialog: " << run.why();
    s.settle();
    s.write("open-dialog");
    const std::vector<std::string> rows = folder_rows(home);
    const auto at = std::find(rows.begin(), rows.end(), "Pictures");
    ASSERT_NE(at, rows.end());
    const RECT list = open.on_screen(kFileDialogList);
    const int row_y = list.top + kFileRowsTop + int(at - rows.begin()) * kFileRow + kFileRow / 2;
    const x_screen::screen in_home = s.settle();
    s.hand().click(list.left + 40, row_y);
    x_input::pause_ms(60);
    s.hand().click(list.left + 40, row_y);
    ASSERT_TRUE(wait_changed(s, in_home, list, "not-entered")) << "the double click did not enter the folder";
    const x_screen::screen entered = s.settle();
    s.write("folder");

    // Browse shows the folder the list shows, not a name typed: the photo's cell, drawn in its grey.
    ASSERT_TRUE(run.click_item(open, kFileDialogBrowse)) << run.why();
    RECT caption{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return new_caption(entered, sc, &caption, kBrowserLeast);
    })) << "Browse showed no browser";
    const int width = caption.right - caption.left;
    const int columns = (width - kBrowserMargin) / kBrowserCellWidth;
    const int left = caption.left + (width - (columns * kBrowserCellWidth + kBrowserMargin)) / 2 + 1;
    const int top = caption.bottom + 1;
    const RECT first{left, top, left + kBrowserCellWidth, top + kBrowserCellHeight};
    const POINT middle{left + 3 + 60, top + 3 + 80};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return sc.at(middle.x, middle.y) == kFilledCell;
    })) << "the browser's first cell shows no file";
    const x_screen::screen browsing = s.settle();
    s.write("browser");
    EXPECT_EQ(browsing.at(middle.x + kBrowserCellWidth, middle.y) & 0xFFFFFF, 0xFFFFFFu)
        << "the browser shows more than the folder's one picture";

    // A double click on the cell opens the photo as a document: its red top under a new title bar.
    s.hand().click(middle.x, middle.y);
    x_input::pause_ms(60);
    s.hand().click(middle.x, middle.y);
    RECT opened{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, browsing, first) < 0.5 && new_caption(before, sc, &opened, 60) &&
               sc.share(RECT{opened.left, opened.bottom, opened.right, opened.bottom + 100}, reddish) > 0.02;
    })) << "a double click on the photo's cell did not open it";
    s.settle();
    s.write("opened");
    quit_without_saving(s);
}

// Capture Pattern's dialog.
constexpr int16_t kCapturePatternDialog = 47;

std::vector<frame_menu_items::item_row> pattern_rows() {
    return library_submenu_rows({"Capture Pattern", "Define Pattern", "Make Fractal Pattern",
                                 "Add Image To Library", "Check Out Pattern"});
}

// Paint: a pixel clearly off the white paper.
bool inked(uint32_t p) {
    return !near(p & 0xFFFFFF, 0xFFFFFF, 60);
}

// Where the screen shows the rectangle `r` of `then` again with its top left corner inside `within`: every
// inked pixel of it (and the paper around them) the same; false when nowhere.
bool shown_again(const x_screen::screen& now, const x_screen::screen& then, const RECT& r, const RECT& within,
                 POINT* at) {
    struct pixel {
        int dx, dy;
        uint32_t colour;
    };
    std::vector<pixel> ink, paper;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = then.at(x, y) & 0xFFFFFF;
            (inked(p) ? ink : paper).push_back({x - r.left, y - r.top, p});
        }
    if (ink.empty()) return false;
    const int w = r.right - r.left, h = r.bottom - r.top;
    for (int oy = within.top; oy + h <= within.bottom; ++oy)
        for (int ox = within.left; ox + w <= within.right; ++ox) {
            bool same = true;
            for (size_t i = 0; i < ink.size() && same; ++i)
                same = (now.at(ox + ink[i].dx, oy + ink[i].dy) & 0xFFFFFF) == ink[i].colour;
            for (size_t i = 0; i < paper.size() && same; i += 7)
                same = (now.at(ox + paper[i].dx, oy + paper[i].dy) & 0xFFFFFF) == paper[i].colour;
            if (same) {
                *at = POINT{ox, oy};
                return true;
            }
        }
    return false;
}

TEST(Acceptance, APatternCapturedFromASelectionShowsInThePaletteAndChecksOutAsADocument) {
    session s("libraries-pattern-capture");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted, true));

    RECT palette{};
    ASSERT_TRUE(s.palette_when_shown(kPatternsPalette, &palette)) << "the program has no Patterns palette";
    ASSERT_TRUE(s.choose_path("Window > Library Palettes > Patterns")) << s.last_error();
    const RECT selector = on_palette(palette, kSelector);
    ASSERT_TRUE(wait_changed(s, painted, selector, "no-palette"))
        << "Window > Library Palettes > Patterns shows no palette";
    const x_screen::screen with_palette = s.settle();
    ASSERT_GT(with_palette.share(selector, [](uint32_t p) { return (p & 0xFFFFFF) == kLightCheck; }), 0.2)
        << "the selector does not show the first generated pattern";

    // A rectangle over a piece of the stroke's upper edge, selected with the rectangle tool.
    choose_tool(s, kRectangleSelection);
    const x_screen::screen unselected = s.settle();
    drag_on(s, canvas, 0.5, 0.2, 0.8, 0.5);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, unselected, canvas) < 0.999;
    })) << "the selection drag shows no marquee";
    s.settle();
    s.write("selected");
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const RECT piece{canvas.left + int(w * 0.5), canvas.top + int(h * 0.2), canvas.left + int(w * 0.8),
                     canvas.top + int(h * 0.5)};
    const double ink_share = painted.share(piece, inked);
    ASSERT_GT(ink_share, 0.1) << "the selection holds little of the stroke";
    ASSERT_LT(ink_share, 0.9) << "the selection holds little of the paper";

    // Capture Pattern names it in its dialog; the palette's selector then shows it in place of the checks.
    program_layout layout;
    std::string why;
    ASSERT_TRUE(learn_program_layout(&layout, &why)) << why;
    const x_screen::screen before_capture = s.settle();
    ASSERT_TRUE(menu_on_screen::choose_four_deep(s.hand(), layout.bar,
                                                 {"File", "Libraries", "Patterns", "Capture Pattern"},
                                                 pattern_rows(), acceptance::pause, &why))
        << why;
    effect_dialog_run::effect_run run(s.hand());
    effect_dialog_run::dialog_place d;
    ASSERT_TRUE(wait_dialog(s, run, before_capture, kCapturePatternDialog, "capture", &d));
    // The suggested name stands selected: the typed one takes its place.
    s.hand().type("Diagonal");
    s.settle();
    s.write("capture");
    ASSERT_TRUE(run.press(d, effect_dialog_run::kOk)) << run.why();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return sc.share(selector, [](uint32_t p) { return (p & 0xFFFFFF) == kLightCheck; }) < 0.01 &&
               sc.share(selector, inked) > 0.02;
    })) << "the selector does not show the captured pattern";
    const x_screen::screen captured = s.settle();
    s.write("captured");

    // Check Out Pattern opens it as a document: a new window showing the selected piece of the stroke.
    ASSERT_TRUE(menu_on_screen::choose_four_deep(s.hand(), layout.bar,
                                                 {"File", "Libraries", "Patterns", "Check Out Pattern"},
                                                 pattern_rows(), acceptance::pause, &why))
        << why;
    const RECT inner{piece.left + 3, piece.top + 3, piece.right - 3, piece.bottom - 3};
    RECT caption{};
    POINT at{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        if (!new_caption(captured, sc, &caption, 60)) return false;
        const RECT window{caption.left, caption.bottom, caption.right, caption.bottom + 240};
        return shown_again(sc, painted, inner, window, &at);
    })) << "Check Out Pattern showed no document of the selected piece";
    s.settle();
    s.write("checked-out");
    quit_without_saving(s);
}

} // namespace libraries_acceptance
