#pragma once
// Steps the scenarios share, each as a person makes it and each waiting for its answer on the screen:
// the start up to the palettes (the welcome screen closed with Escape), a new picture through File > New
// and its dialog, a stroke dragged on the canvas (on a new picture, with a broad brush), a dialog waited for
// and an effect's dialog run from its menu path, a text script imported, a variant picked on the Brushes
// card, and the end with Ctrl+Q.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"
#include "support/frame_menu_items.h"

namespace acceptance {

// The toolbox's id among the palettes.
constexpr int kToolbox = 1;

// The palettes of the default layout are up: the six cards' title bars, the toolbox in its face colour,
// and no welcome screen over them.
inline bool palettes_shown(const x_screen::screen& s, const RECT& toolbox) {
    return !welcome_shown(s) && card_bars(s).size() >= 6 &&
           s.share(toolbox, [](uint32_t p) { return p == 0xD4D0C8; }) > 0.3;
}

// A tool's button in the toolbox's content, as the toolbox's page places it.
struct tool_place {
    int top, left;
};
constexpr tool_place kBrush{4, 2}, kText{4, 28}, kRectangleSelection{32, 2}, kCrop{88, 2},
    kPaintBucket{172, 2}, kGrabber{200, 2};

// Chooses a tool by a click on its toolbox button.
inline void choose_tool(session& s, const tool_place& t) {
    RECT toolbox{};
    ASSERT_TRUE(s.palette(kToolbox, &toolbox));
    s.hand().click(toolbox.left + t.left + 13, toolbox.top + t.top + 13);
    s.settle();
}

// Starts the program and closes the welcome screen; false (with a failure) when either never shows.
inline bool start_to_palettes(session& s, const char* step = "palettes") {
    RECT toolbox{};
    if (!s.palette(kToolbox, &toolbox)) {
        ADD_FAILURE() << "no toolbox in the layout: " << s.last_error();
        return false;
    }
    if (!s.start()) {
        ADD_FAILURE() << "the program did not show its window: " << s.program().how_it_ended() << "\n"
                      << s.program().output();
        return false;
    }
    if (!s.wait_for(welcome_shown, kStartTries)) {
        s.write(std::string(step) + "-no-welcome");
        ADD_FAILURE() << "no welcome screen at the start";
        return false;
    }
    s.hand().key("Escape");
    if (!s.wait_for([&](const x_screen::screen& sc) { return palettes_shown(sc, toolbox); })) {
        s.write(std::string(step) + "-missing");
        ADD_FAILURE() << "the palettes did not show once the welcome screen closed";
        return false;
    }
    s.settle();
    s.write(step);
    return true;
}

// File > New, the dialog answered with Return (its OK): the canvas of the new picture; false (with a
// failure) when the dialog or the canvas never shows.
inline bool new_picture(session& s, RECT* canvas) {
    const x_screen::screen before = s.settle();
    if (!s.choose("File", "New...")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    RECT dialog{};
    if (!s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); })) {
        s.write("no-new-dialog");
        ADD_FAILURE() << "File > New showed no dialog";
        return false;
    }
    s.settle();
    s.write("new-dialog");
    s.hand().key("Return");
    if (!s.wait_for([&](const x_screen::screen& sc) {
            // The dialog gone, and the new picture's paper where the screen showed something else
            // before (no picture, or a painted one the new window covers).
            const bool dialog_gone =
                share_same(sc, before, dialog) > 0.5 ||
                sc.at(dialog.left + 4, dialog.top + 4) != x_screen::rgb_of(COLOR_ACTIVECAPTION);
            return dialog_gone && find_canvas(sc, canvas) && canvas->right - canvas->left >= 300 &&
                   canvas->bottom - canvas->top >= 200 && share_same(sc, before, *canvas) < 1.0;
        })) {
        s.write("no-canvas");
        ADD_FAILURE() << "no canvas after the new picture dialog";
        return false;
    }
    s.settle();
    return true;
}

// A drag across the canvas from one share of its width and height to another, 12 moves.
inline void drag_on(session& s, const RECT& c, double x0, double y0, double x1, double y1) {
    const int w = c.right - c.left, h = c.bottom - c.top;
    s.hand().drag(c.left + int(w * x0), c.top + int(h * y0), c.left + int(w * x1), c.top + int(h * y1), 12);
}

// The paint on the canvas: how far its pixels are from white, summed.
inline long ink(const x_screen::screen& s, const RECT& r) {
    long n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = s.at(x, y);
            n += 765 - channel(p, 0) - channel(p, 8) - channel(p, 16);
        }
    return n;
}

// A stroke across the middle of the canvas (or from x0 to x1 of its width), waited for until it shows.
inline bool paint_stroke(session& s, const RECT& canvas, double y0, double y1, double x0 = 0.2,
                         double x1 = 0.8) {
    const x_screen::screen before = s.settle();
    drag_on(s, canvas, x0, y0, x1, y1);
    const bool shown = s.wait_for(
        [&](const x_screen::screen& sc) { return painted(sc, canvas) > painted(before, canvas) + 100; });
    s.settle();
    if (!shown) s.write("no-stroke");
    return shown;
}

// A card's widgets lie below its title bar as its page places them below the cards palette's own
// height.
constexpr int kCardPageTop = 470;

// Opens the Layers card by a click on its title bar (the column's last), which closes the cards above it:
// its open title bar; false (with a failure) when it does not open.
inline bool open_layers_card(session& s, card_bar* layers) {
    RECT column{};
    // The Layers card is in the right column of cards of the default layout.
    if (!s.right_cards_column(&column)) {
        ADD_FAILURE() << "no card column in the layout";
        return false;
    }
    auto in_column = [&](const card_bar& b) { return b.r.left >= column.left && b.r.right <= column.right; };
    const x_screen::screen before = s.settle();
    const card_bar* last = nullptr;
    std::vector<card_bar> bars = card_bars(before);
    for (const card_bar& b : bars)
        if (in_column(b) && (!last || b.r.top > last->r.top)) last = &b;
    if (!last) {
        ADD_FAILURE() << "no card title bar in the right column";
        return false;
    }
    // A click on its disclosure triangle; the card opened is the column's last bar, open.
    s.hand().click(last->r.left + 9, (last->r.top + last->r.bottom) / 2);
    const bool opened = s.wait_for([&](const x_screen::screen& sc) {
        const card_bar* now_last = nullptr;
        std::vector<card_bar> now = card_bars(sc);
        for (const card_bar& b : now)
            if (in_column(b) && (!now_last || b.r.top > now_last->r.top)) now_last = &b;
        if (!now_last || !now_last->open) return false;
        *layers = *now_last;
        return true;
    });
    s.settle();
    if (!opened) {
        s.write("layers-card-closed");
        ADD_FAILURE() << "the Layers card did not open";
    }
    return opened;
}

// A point of a card's page (in its page's coordinates) on the screen.
inline POINT on_card(const card_bar& card, int h, int v) {
    return POINT{card.r.left + h, card.r.bottom + v - kCardPageTop};
}

// Waits until the rectangle shows something else than it did on `before`.
inline bool wait_changed(session& s, const x_screen::screen& before, const RECT& r, const char* step) {
    if (s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, before, r) < 0.995; }))
        return true;
    s.write(step);
    return false;
}

// A shown palette that lies over the picture's canvas, dragged by its title bar to the right of it, as a
// person moves one out of the way (with many palettes their columns reach over the picture); its new place.
inline bool move_palette_aside(session& s, RECT* palette, const RECT& canvas) {
    if (palette->left >= canvas.right || palette->right <= canvas.left || palette->bottom <= canvas.top ||
        palette->top >= canvas.bottom)
        return true;
    const int dx = canvas.right + 20 - palette->left;
    const x_screen::screen placed = s.settle();
    s.hand().drag(palette->left + 40, palette->top - 8, palette->left + 40 + dx, palette->top - 8, 20);
    palette->left += dx;
    palette->right += dx;
    return wait_changed(s, placed, *palette, "palette-not-moved");
}

// Layers > New Layer with the Layers card open: true once the card's layer list shows the new layer (with a
// failure and the screen written when it does not).
inline bool new_layer(session& s, const card_bar& layers) {
    const x_screen::screen one_layer = s.settle();
    if (!s.choose("Layers", "New Layer")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    const RECT list{layers.r.left, on_card(layers, 0, 588).y, layers.r.right, on_card(layers, 0, 824).y};
    if (wait_changed(s, one_layer, list, "no-new-layer")) return true;
    ADD_FAILURE() << "the layer list did not change for the new layer";
    return false;
}

// The Scripts card's buttons, at the middle of each in the card's page; its script selector, and the
// first row of the list it opens below itself.
constexpr int kScriptButtonsRow = 515, kScriptStop = 21, kScriptPlay = 47, kScriptRecord = 125;
constexpr int kScriptSelectorH = 30, kScriptSelectorV = 486, kScriptSelectorBottom = 496, kFirstScriptH = 30,
              kFirstScriptV = 504, kScriptRowHeight = 21;

// The menu path (a frame item, or through a submenu): the title bar of the card it shows open where no open
// card was; false (with a failure and the screen written) when none shows.
inline bool show_card(session& s, const std::string& path, card_bar* card) {
    const x_screen::screen before = s.settle();
    if (!s.choose_path(path)) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    const std::vector<card_bar> old = card_bars(before);
    const bool shown = s.wait_for([&](const x_screen::screen& sc) {
        for (const card_bar& b : card_bars(sc)) {
            const bool was = std::any_of(old.begin(), old.end(), [&](const card_bar& o) {
                return o.r.left == b.r.left && o.r.top == b.r.top && o.open == b.open;
            });
            if (b.open && !was) {
                *card = b;
                return true;
            }
        }
        return false;
    });
    s.settle();
    s.write("card");
    if (!shown) ADD_FAILURE() << path << " showed no card";
    return shown;
}

// Window > Scripts: the Scripts card's title bar once it shows open where no open card was.
inline bool show_scripts_card(session& s, card_bar* scripts) {
    return show_card(s, "Window > Scripts", scripts);
}

// A press of one of the Scripts card's buttons.
inline void press_script_button(session& s, const card_bar& scripts, int h) {
    const POINT p = on_card(scripts, h, kScriptButtonsRow);
    s.hand().click(p.x, p.y);
}

// The script at that row (from 0) of the card's selector chosen (a click opens its list, a click on its row
// chooses it) and Play pressed; false (with a failure) when the list does not open.
inline bool play_script(session& s, const card_bar& scripts, int row) {
    const x_screen::screen unlisted = s.settle();
    const POINT selector = on_card(scripts, kScriptSelectorH, kScriptSelectorV);
    s.hand().click(selector.x, selector.y);
    const POINT below = on_card(scripts, 0, kScriptSelectorBottom);
    if (!wait_changed(s, unlisted, RECT{below.x, below.y, below.x + 200, below.y + 40}, "no-script-list")) {
        ADD_FAILURE() << "the card's script selector opened no list";
        return false;
    }
    const POINT chosen = on_card(scripts, kFirstScriptH, kFirstScriptV + row * kScriptRowHeight);
    s.hand().click(chosen.x, chosen.y);
    s.settle();
    s.write("chosen");
    press_script_button(s, scripts, kScriptPlay);
    return true;
}

// The first script of the card's selector chosen and played.
inline bool play_first_script(session& s, const card_bar& scripts) {
    return play_script(s, scripts, 0);
}

// Waits until the canvas shows what it showed on `then`.
inline bool wait_same(session& s, const x_screen::screen& then, const RECT& canvas, const char* step) {
    if (s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, then, canvas) > 0.999; }))
        return true;
    s.write(step);
    return false;
}

// Whether the canvas found on `now` shows what `then` showed in `canvas`, the two laid by their top left
// corners: a window that opens elsewhere, or smaller, shows the same picture from its corner. The part both
// show must hold most of what `then` showed.
inline bool same_picture_elsewhere(const x_screen::screen& now, const x_screen::screen& then,
                                   const RECT& canvas) {
    RECT found{};
    if (!find_canvas(now, &found)) return false;
    const int w = std::min(found.right - found.left, canvas.right - canvas.left);
    const int h = std::min(found.bottom - found.top, canvas.bottom - canvas.top);
    const long area = long(canvas.right - canvas.left) * (canvas.bottom - canvas.top);
    if (w <= 0 || h <= 0 || long(w) * h * 10 < area * 7) return false;
    long same = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            same += now.at(found.left + x, found.top + y) == then.at(canvas.left + x, canvas.top + y);
    return same * 1000 >= long(w) * h * 999;
}

// File > Open (`before` the screen then, kept: the session's own screen changes as it waits), the file's
// name or path typed into its dialog (replacing the suggested name, selected) and Return; false (with a
// failure and the screen written) when no dialog showed.
inline bool open_named(session& s, const x_screen::screen before, const std::string& file) {
    if (!s.choose("File", "Open...")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    RECT dialog{};
    if (!s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); })) {
        s.write("no-open-dialog");
        ADD_FAILURE() << "Open showed no dialog";
        return false;
    }
    s.settle();
    s.write("open-dialog");
    s.hand().type(file);
    s.hand().key("Return");
    return true;
}

// File > Save As to `file`, File > Close and File > Open of the same file, each dialog answered by typing
// the name and Return: whether the canvas shows again what it showed on `saved` (with a failure naming the
// step that went wrong). The canvas is found again once the picture is opened, since its window may open
// elsewhere.
inline bool save_close_open(session& s, const x_screen::screen& saved, const RECT& canvas, const char* file) {
    RECT dialog{};
    if (!s.choose("File", "Save As...")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    if (!s.wait_for([&](const x_screen::screen& sc) { return new_caption(saved, sc, &dialog); })) {
        s.write("no-save-dialog");
        ADD_FAILURE() << "Save As showed no dialog";
        return false;
    }
    s.settle();
    s.write("save-dialog");
    s.hand().type(file);
    s.hand().key("Return");
    if (!wait_same(s, saved, canvas, "after-save")) {
        ADD_FAILURE() << "the picture did not come back after the save";
        return false;
    }
    if (!s.choose("File", "Close")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    if (!s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, saved, canvas) < 0.5; })) {
        s.write("not-closed");
        ADD_FAILURE() << "Close left the picture on the screen";
        return false;
    }
    const x_screen::screen closed = s.settle();
    s.write("closed");
    if (!open_named(s, closed, file)) return false;
    const bool same = s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, saved, canvas) > 0.999 || same_picture_elsewhere(sc, saved, canvas);
    });
    if (!same) s.write("not-same");
    s.settle();
    s.write("opened");
    if (!same) ADD_FAILURE() << "the opened picture does not show as it was saved";
    return same;
}

// After a quit was asked for (`before` the screen then): the question about unsaved work, one for each
// changed picture, answered by its left button, Don't Save; the program must then end cleanly. Whether a
// question came.
inline bool dont_save_and_end(session& s, const x_screen::screen& before) {
    bool asked_once = false;
    for (int question_count = 0; question_count < 4 && s.program().running(); ++question_count) {
        RECT question{};
        bool asked = false;
        s.wait_for([&](const x_screen::screen& sc) {
            asked = new_caption(before, sc, &question);
            return asked || !s.program().running();
        });
        if (!asked) break;
        const x_screen::screen shown = s.settle();
        // Read as the program ended, the screen holds no question (its windows have gone): nothing to answer.
        if (!s.program().running()) break;
        asked_once = true;
        s.write("quit-question");
        // Don't Save: the first of the question's three buttons at its foot.
        s.hand().click(question.left + 171, question.top + 134);
        // The question goes (the next one, naming another picture, may come at its place).
        const RECT box{question.left, question.top, question.right, question.top + 150};
        s.wait_for([&](const x_screen::screen& sc) {
            return share_same(sc, shown, box) < 1.0 || !s.program().running();
        });
    }
    EXPECT_TRUE(s.ended_cleanly()) << s.last_error();
    return asked_once;
}

// Waits for a dialog of that id to come up over `before` and to be drawn; false (with a failure and the
// screen written) when it does not.
inline bool wait_dialog(session& s, effect_dialog_run::effect_run& run, const x_screen::screen& before,
                        int16_t id, const char* step, effect_dialog_run::dialog_place* d) {
    effect_dialog_run::dialog_items items;
    if (!effect_dialog_run::items_of_program(id, &items)) {
        ADD_FAILURE() << "no dialog " << id << " in the program's resources";
        return false;
    }
    if (run.wait_dialog_on_screen(before, items, d)) return true;
    s.write(std::string(step) + "-missing");
    ADD_FAILURE() << step << ": " << run.why();
    return false;
}

// A text script of the user folder imported through File > Scripts > Playback Script...: the chooser's
// Import, the file's name typed in the file dialog, the script's name typed in the name dialog, and the
// chooser closed with Cancel; `before` is the screen before. False (with a failure) when a step does not
// answer.
inline bool import_script(session& s, const x_screen::screen& before, const char* file, const char* name) {
    effect_dialog_run::effect_run run(s.hand());
    if (!s.choose_path("File > Scripts > Playback Script...")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    effect_dialog_run::dialog_place chooser;
    if (!wait_dialog(s, run, before, 57, "chooser", &chooser)) return false;
    s.write("chooser");
    const x_screen::screen with_chooser = s.settle();
    if (!run.click_item(chooser, 8)) {
        ADD_FAILURE() << run.why();
        return false;
    }
    RECT open_dialog{};
    if (!s.wait_for(
            [&](const x_screen::screen& sc) { return new_caption(with_chooser, sc, &open_dialog); })) {
        ADD_FAILURE() << "Import showed no file dialog";
        return false;
    }
    s.settle();
    s.write("import-dialog");
    const x_screen::screen with_import = s.settle();
    s.hand().type(file);
    s.hand().key("Return");
    RECT name_dialog{};
    if (!s.wait_for([&](const x_screen::screen& sc) {
            return share_same(sc, with_import, open_dialog) < 0.9 &&
                   new_caption(with_chooser, sc, &name_dialog) && name_dialog.top != open_dialog.top;
        })) {
        ADD_FAILURE() << "the import asked no name for the script";
        return false;
    }
    s.settle();
    s.write("name-dialog");
    s.hand().type(name);
    s.hand().key("Return");
    if (!s.wait_for([&](const x_screen::screen& sc) {
            return share_same(sc, with_chooser, chooser.content()) > 0.8;
        })) {
        ADD_FAILURE() << "the chooser did not come back after the import";
        return false;
    }
    s.settle();
    s.write("imported");
    if (!run.press(chooser, effect_dialog_run::kCancel)) {
        ADD_FAILURE() << run.why();
        return false;
    }
    return true;
}

// The rows of a File > Libraries submenu as the program lays them out: Open Library..., a separator, then
// the library's own items, for menu_on_screen::choose_four_deep.
inline std::vector<frame_menu_items::item_row> library_submenu_rows(const std::vector<std::string>& items) {
    using frame_menu_items::kFirstItem, frame_menu_items::kItemHeight, frame_menu_items::kSeparatorHeight;
    std::vector<frame_menu_items::item_row> rows(2);
    rows[0].text = "Open Library...", rows[0].top = kFirstItem;
    rows[1].separator = true, rows[1].top = kFirstItem + kItemHeight;
    int top = kFirstItem + kItemHeight + kSeparatorHeight;
    for (const std::string& item : items) {
        rows.emplace_back();
        rows.back().text = item, rows.back().top = top;
        top += kItemHeight;
    }
    return rows;
}

// Runs `step` with the dialog of that id up, opened through the menu path: the screen written as the
// step's name before OK is clicked; true once the dialog has gone.
template <typename Step>
inline bool in_dialog(session& s, const char* path, int16_t id, const char* name, Step step) {
    effect_dialog_run::effect_run run(s.hand());
    const x_screen::screen before = s.settle();
    if (!s.choose_path(path)) {
        ADD_FAILURE() << path << ": " << s.last_error();
        return false;
    }
    effect_dialog_run::dialog_place d;
    if (!wait_dialog(s, run, before, id, name, &d)) return false;
    if (!step(run, d)) {
        s.write(std::string(name) + "-failed");
        ADD_FAILURE() << path << ": " << run.why();
        return false;
    }
    run.settle();
    s.settle();
    s.write(name);
    if (run.press(d, effect_dialog_run::kOk)) return true;
    ADD_FAILURE() << path << ": " << run.why();
    return false;
}

// The property bar's brush size slider in the default layout: its track's row, its thumb at the start's
// size, where a drag leaves a broad brush, and its left end.
constexpr int kSizeSliderY = 82, kSizeThumbX = 96, kBroadSizeX = 150, kNarrowSizeX = 85;

// A new picture with a stroke across it (with a broad brush: its size dragged up in the property bar
// first): its canvas, and the screen showing it.
inline bool painted_picture(session& s, RECT* canvas, x_screen::screen* painted, bool broad = false) {
    if (!start_to_palettes(s) || !new_picture(s, canvas)) return false;
    if (broad) {
        const x_screen::screen before = s.settle();
        s.hand().drag(kSizeThumbX, kSizeSliderY, kBroadSizeX, kSizeSliderY, 8);
        const RECT bar{0, kSizeSliderY - 10, 400, kSizeSliderY + 10};
        if (!wait_changed(s, before, bar, "size-unchanged")) {
            ADD_FAILURE() << "the brush size slider did not move";
            return false;
        }
    }
    if (!paint_stroke(s, *canvas, 0.3, 0.7)) {
        ADD_FAILURE() << "the stroke on the canvas does not show";
        return false;
    }
    *painted = s.settle();
    s.write("painted");
    return true;
}

// A new picture with a stroke on its canvas and one on a new layer above it (the Layers card opened for
// it): its canvas, and the screen showing it.
inline bool layered_picture(session& s, RECT* canvas, x_screen::screen* painted) {
    if (!start_to_palettes(s) || !new_picture(s, canvas)) return false;
    if (!paint_stroke(s, *canvas, 0.3, 0.4)) {
        ADD_FAILURE() << "the stroke on the canvas does not show";
        return false;
    }
    card_bar layers{};
    if (!open_layers_card(s, &layers) || !new_layer(s, layers)) return false;
    if (!paint_stroke(s, *canvas, 0.6, 0.7)) {
        ADD_FAILURE() << "the stroke on the new layer does not show";
        return false;
    }
    *painted = s.settle();
    s.write("painted");
    return true;
}

// The broad brush of painted_picture made narrow again: the pointer, left over the canvas by the menus of
// a save, shows the brush's outline there, which a broad brush would draw across the picture compared.
inline bool narrow_brush(session& s) {
    const x_screen::screen broad = s.settle();
    s.hand().drag(kBroadSizeX, kSizeSliderY, kNarrowSizeX, kSizeSliderY, 8);
    if (wait_changed(s, broad, RECT{0, kSizeSliderY - 10, 400, kSizeSliderY + 10}, "size-unchanged"))
        return true;
    ADD_FAILURE() << "the brush size slider did not move back";
    return false;
}

// File > Quit with unsaved work, not saved.
inline void quit_without_saving(session& s) {
    const x_screen::screen before = s.settle();
    if (!s.choose("File", "Quit")) ADD_FAILURE() << s.last_error();
    dont_save_and_end(s, before);
}

// The Brushes card: the title bar at the top of the card column left of the right one.
inline bool brushes_card(session& s, card_bar* out) {
    RECT right{};
    if (!s.right_cards_column(&right)) return false;
    const x_screen::screen sc = s.settle();
    bool found = false;
    for (const card_bar& b : card_bars(sc))
        if (b.r.right <= right.left && (!found || b.r.top < out->r.top)) {
            *out = b;
            found = true;
        }
    return found;
}

// The card's two pickers, as its page lays them out below the title bar: the category list's rows, then
// the variant list's.
constexpr int kPickerRow = 26, kCategoryArrow = 53, kVariantArrow = 113;
constexpr int kCategoryFirstRow = 62, kCategoryRow = 21, kVariantFirstRow = 66, kVariantRow = 29;
// The categories of the default library as the picker lists them (by name): Airbrushes, Blenders, Bristle
// Brushes, Cloners, Erasers, Flat Brushes, Liquid Ink, Markers, Oils, Pencils, Pens, Watercolor, Wet Paint.
enum category_row {
    airbrushes = 0,
    blenders = 1,
    liquid_ink = 6,
    oils = 8,
    pencils = 9,
    watercolor = 11,
    wet_paint = 12
};

// Picks a category and a variant by clicks on the two pickers and their rows; false when the names the card
// shows did not change (a category already shown changes them only with its variant).
inline bool pick_variant(session& s, const card_bar& card, int category, int variant, const char* step) {
    const int left = card.r.left, below = card.r.bottom;
    const RECT names{left + 125, below + 6, card.r.right, below + 46};
    const x_screen::screen first = s.settle();
    for (int pick = 0; pick < 2; ++pick) {
        const x_screen::screen before = s.settle();
        s.hand().click(left + (pick == 0 ? kCategoryArrow : kVariantArrow), below + kPickerRow);
        x_input::pause_ms(300);
        s.settle();
        const int row = pick == 0 ? below + kCategoryFirstRow + category * kCategoryRow
                                  : below + kVariantFirstRow + variant * kVariantRow;
        s.hand().click(left + (pick == 0 ? 63 : 143), row);
        s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, before, names) < 1.0; },
                   kAnswerTries / 5);
        s.settle();
    }
    if (share_same(s.settle(), first, names) < 1.0) return true;
    s.write(step);
    return false;
}

} // namespace acceptance
