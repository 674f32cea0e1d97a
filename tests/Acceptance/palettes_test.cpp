// The palettes and the document windows as a person meets them when palettes are shown, hidden and shown
// again from the menus: the Widgets palette opens without a message, Window > Hide Palettes hides every
// palette and gives the documents the strip the docked bar held (nothing left white), Show Palettes
// brings each palette back drawn and the documents below the bar, and hiding the docked colours widens
// the bar over their place. Window > Documents > Next and Previous Document bring the other picture
// forward. A custom palette's text button is moved on its card by a Shift-drag, and dragged off it to
// be removed. A document window too narrow for its title cuts the title short of its title-bar boxes.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// Palette ids of the default layout: the docked colours beside the property bar, and the bar.
constexpr int kDockedColours = 2, kPropertyBar = 3;
// The alert's stop sign.
constexpr uint32_t kAlertRed = 0xC01010;

const RECT kWhole{0, 0, kScreenWidth, kScreenHeight};

bool face(uint32_t p) {
    return p == 0xD4D0C8;
}
bool white(uint32_t p) {
    return p == 0xFFFFFF;
}
int alert_signs(const x_screen::screen& s) {
    return int(s.share(kWhole, [](uint32_t p) { return p == kAlertRed; }) * kScreenWidth * kScreenHeight);
}

// The front document's title bar: the caption run just above the canvas.
bool document_caption(const x_screen::screen& s, RECT* out) {
    RECT canvas{};
    if (!find_canvas(s, &canvas)) return false;
    for (const RECT& c : caption_bars(s))
        if (c.left <= canvas.left && c.right >= canvas.right - 30 && c.bottom <= canvas.top &&
            canvas.top - c.bottom < 30) {
            *out = c;
            return true;
        }
    return false;
}

TEST(Acceptance, PalettesHiddenAndShownAgainFromTheMenus) {
    session s("palettes");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT toolbox{}, colours{}, bar{}, canvas{};
    ASSERT_TRUE(s.palette(kToolbox, &toolbox));
    ASSERT_TRUE(s.palette(kDockedColours, &colours));
    ASSERT_TRUE(s.palette(kPropertyBar, &bar));
    ASSERT_TRUE(new_picture(s, &canvas));

    // Palettes > Widgets: the palette shows, and no message about its pictures comes with it.
    const x_screen::screen before_widgets = s.settle();
    const x_screen::screen& at_start = before_widgets;
    ASSERT_TRUE(s.choose("Palettes", "&Widgets")) << s.last_error();
    EXPECT_TRUE(wait_changed(s, before_widgets, kWhole, "no-widgets"));
    s.settle();
    s.write("widgets");
    const bool alert = alert_signs(s.shown()) > alert_signs(before_widgets) + 20;
    EXPECT_FALSE(alert) << "a message came with the Widgets palette";
    if (alert) s.hand().key("Return");
    ASSERT_TRUE(s.choose("Palettes", "&Widgets")) << s.last_error();
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, before_widgets, kWhole) > 0.99;
    })) << "the Widgets palette did not go";

    // Window > Hide Palettes: every palette goes, and the strip of the docked bar and colours is the
    // documents' (no white left where they were).
    ASSERT_TRUE(s.choose("Window", "Hide Palettes")) << s.last_error();
    const bool hidden = s.wait_for([&](const x_screen::screen& sc) {
        return sc.share(toolbox, face) < 0.1 && sc.share(colours, face) < 0.1 && card_bars(sc).empty();
    });
    s.settle();
    s.write("hidden");
    EXPECT_TRUE(hidden) << "Window > Hide Palettes left palettes shown";
    RECT strip_right_of_document{};
    RECT caption{};
    ASSERT_TRUE(document_caption(s.shown(), &caption));
    strip_right_of_document = RECT{caption.right + 10, bar.top, kScreenWidth - 10, bar.bottom};
    EXPECT_LT(s.shown().share(strip_right_of_document, white), 0.05) << "the bar's strip is left white";
    EXPECT_LT(s.shown().share(colours, white), 0.05) << "the colours' place is left white";
    EXPECT_LT(caption.top, bar.bottom) << "the document did not take the bar's strip";

    // Chosen again (Show Palettes): each palette comes back drawn, the bar above the document's title.
    ASSERT_TRUE(s.choose("Window", "Hide Palettes")) << s.last_error();
    const bool shown = s.wait_for([&](const x_screen::screen& sc) {
        return sc.share(toolbox, face) > 0.3 && sc.share(colours, face) > 0.3 && sc.share(bar, face) > 0.3 &&
               card_bars(sc).size() >= 6;
    });
    s.settle();
    s.write("shown-again");
    EXPECT_TRUE(shown) << "the palettes did not come back drawn";
    for (const RECT& r : {toolbox, colours, bar})
        EXPECT_GT(share_same(s.shown(), at_start, r), 0.99) << "a palette came back otherwise than it was";
    ASSERT_TRUE(document_caption(s.shown(), &caption));
    EXPECT_GE(caption.top, bar.bottom) << "the bar covers the document's title";

    // Palettes > Colors hides the docked colours: the bar widens over their place, nothing white.
    const x_screen::screen with_colours = s.settle();
    ASSERT_TRUE(s.choose("Palettes", "C&olors")) << s.last_error();
    EXPECT_TRUE(wait_changed(s, with_colours, colours, "colours-stay"));
    s.settle();
    s.write("colours-hidden");
    EXPECT_LT(s.shown().share(colours, white), 0.05) << "hiding the colours left a white rectangle";
    EXPECT_GT(s.shown().share(colours, face), 0.3) << "the bar did not take the colours' place";
    ASSERT_TRUE(s.choose("Palettes", "C&olors")) << s.last_error();
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, with_colours, colours) > 0.99;
    })) << "the colours did not come back";
    quit_without_saving(s);
}

TEST(Acceptance, NextAndPreviousDocumentBringTheOtherPictureForward) {
    session s("documents");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT first{}, second{};
    ASSERT_TRUE(new_picture(s, &first));
    ASSERT_TRUE(paint_stroke(s, first, 0.3, 0.7));
    const x_screen::screen first_front = s.settle();
    ASSERT_TRUE(new_picture(s, &second));
    const x_screen::screen second_front = s.settle();
    for (const char* item :
         {"Window > Documents > Next Document", "Window > Documents > Previous Document"}) {
        SCOPED_TRACE(item);
        const bool to_first = std::string(item).find("Next") != std::string::npos;
        ASSERT_TRUE(s.choose_path(item)) << s.last_error();
        const x_screen::screen& expected = to_first ? first_front : second_front;
        const RECT& canvas = to_first ? first : second;
        EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
            return share_same(sc, expected, canvas) > 0.99;
        })) << "the other picture did not come forward";
        s.settle();
        s.write(to_first ? "next" : "previous");
    }
    quit_without_saving(s);
}

// The caption of a window that `before` did not show, between 60 and 349 pixels wide (a small document
// window); false when there is none.
bool new_small_caption(const x_screen::screen& before, const x_screen::screen& after, RECT* out) {
    const uint32_t caption = x_screen::rgb_of(COLOR_ACTIVECAPTION);
    for (int y = 100; y < after.height; ++y)
        for (int x = 0; x < after.width;) {
            if (after.at(x, y) != caption || after.at(x, y - 1) == caption) {
                ++x;
                continue;
            }
            int end = x;
            while (end < after.width && after.at(end, y) == caption)
                ++end;
            // The boxes cut the run; it goes on past them while the row is caption or box face.
            int right = end;
            while (right < after.width &&
                   (after.at(right, y + 3) == caption || after.at(right, y + 3) == 0xD4D0C8 ||
                    after.at(right, y + 3) == 0x000000 || after.at(right, y + 3) == 0x808080))
                ++right;
            if (right - x >= 60 && right - x < 350 && before.at(x + 2, y + 2) != caption) {
                *out = RECT{x, y, right, y + 18};
                return true;
            }
            x = end;
        }
    return false;
}

TEST(Acceptance, ATinyDocumentWindowCutsItsTitleShortOfItsBoxes) {
    session s("tiny-window");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose("File", "New...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); }));
    // Width and height 20: the window takes its smallest size.
    s.hand().type("20");
    s.hand().key("Tab");
    s.hand().type("20");
    s.hand().key("Return");
    RECT bar{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, before, dialog) > 0.5 && new_small_caption(before, sc, &bar);
    })) << "no small document window";
    s.settle();
    s.write("window");
    ASSERT_TRUE(new_small_caption(before, s.shown(), &bar));
    // The left-most box: the first box face along the bar's middle row.
    const uint32_t caption = x_screen::rgb_of(COLOR_ACTIVECAPTION);
    const int middle = bar.top + 8;
    int box = bar.left;
    while (box < bar.right && s.shown().at(box, middle) != 0xD4D0C8)
        ++box;
    ASSERT_LT(box, bar.right) << "no box on the title bar";
    int title_ink = 0, ink_by_the_box = 0;
    for (int y = bar.top + 2; y < bar.top + 16; ++y)
        for (int x = bar.left + 2; x < box; ++x)
            if (s.shown().at(x, y) != caption) (x >= box - 3 ? ink_by_the_box : title_ink) += 1;
    EXPECT_GT(title_ink, 20) << "no title shows";
    EXPECT_EQ(ink_by_the_box, 0) << "the title runs under the title bar's boxes";
    quit_without_saving(s);
}

// A push button that `before` did not show: its white top edge, 60 to 200 pixels long, with its dark
// bottom edge 19 pixels below.
bool new_push_button(const x_screen::screen& before, const x_screen::screen& after, RECT* out) {
    for (int y = 60; y + 19 < after.height; ++y)
        for (int x = 1; x < after.width;) {
            if (after.at(x, y) != 0xFFFFFF || after.at(x - 1, y) == 0xFFFFFF) {
                ++x;
                continue;
            }
            int end = x;
            while (end < after.width && after.at(end, y) == 0xFFFFFF)
                ++end;
            const int middle = (x + end) / 2;
            if (end - x >= 60 && end - x <= 200 && after.at(middle, y + 19) == 0x404040 &&
                !(before.at(middle, y) == 0xFFFFFF && before.at(middle, y + 19) == 0x404040)) {
                *out = RECT{x, y, end, y + 20};
                return true;
            }
            x = end;
        }
    return false;
}

TEST(Acceptance, ACustomPalettesTextButtonMovesAndGoesByAShiftDrag) {
    session s("custom-button");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const x_screen::screen before = s.settle();
    // Window > Tear Off Menu, Select > Select All picked on the bar, OK: a new custom palette with the
    // command's text button.
    ASSERT_TRUE(s.choose("Window", "Tear Off Menu")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); }));
    s.settle();
    ASSERT_TRUE(s.choose("Select", "Select All")) << s.last_error();
    s.settle();
    s.hand().key("Return");
    RECT button{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, before, dialog) > 0.3 && new_push_button(before, sc, &button);
    })) << "no custom palette button";
    s.settle();
    s.write("button");
    ASSERT_TRUE(new_push_button(before, s.shown(), &button));

    // Shift-dragged 100 pixels to the right (past its own right end), the button moves on to the cell
    // there.
    const int v = (button.top + button.bottom) / 2, h = button.left + 20;
    s.hand().drag(h, v, h + 100, v, 12, x_input::shift);
    RECT moved{};
    const bool moves = s.wait_for([&](const x_screen::screen& sc) {
        return new_push_button(before, sc, &moved) && moved.left > button.left + 20;
    });
    s.settle();
    s.write("moved");
    EXPECT_TRUE(moves) << "the Shift-drag did not move the button";
    if (!moves) {
        ASSERT_TRUE(new_push_button(before, s.shown(), &moved));
    }

    // Shift-dragged off its card, it goes.
    const int mv = (moved.top + moved.bottom) / 2, mh = moved.left + 20;
    s.hand().drag(mh, mv, mh + 200, mv + 300, 12, x_input::shift);
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        RECT still{};
        return !new_push_button(before, sc, &still);
    })) << "the button dragged off its card stays";
    s.settle();
    s.write("removed");
    ASSERT_TRUE(s.program().running()) << s.program().sanitizer_report();
    quit_without_saving(s);
}

} // namespace
