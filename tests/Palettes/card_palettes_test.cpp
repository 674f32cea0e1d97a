// Card palettes of the shipped cards under input injected into the headless presenter: the default
// layout's two card palettes, a card's title bar opening, closing and hiding it (with the Window menu
// text), cards dragged into another card palette and out to a new one, scrolling, the descriptions kept
// in a layout, the layout written at quit and read back at the next start, named layouts, and tooltips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Controls/monitor_manager.h"
#include "AppShell/preferences.h"
#include "AppShell/resource_byte_order.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/element_binders.h"
#include "Controls/cursor_manager.h"
#include "support/dialog_fixture.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/layout_growing.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_menu_bar.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_startup.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/program_widgets.h"
#include "Palettes/palette_windows.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

#include "support/palette_presses.h"

namespace {

namespace fs = std::filesystem;

// Turns a Pascal string into a std::string: byte 0 holds the length and the characters follow
// without a closing zero. "\x06(none)" gives the six characters "(none)", and a length byte of 0
// gives "".
std::string text(ConstStringPtr p) {
    return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
}

// The shown cards of the palette, in order (cards kept hidden until a command shows them are left out).
std::vector<int16_t> card_numbers(const palette_record* p) {
    // Only display_state decides whether a card is left out; a collapsed card still shows its
    // title bar and is listed. So the first palette gives 7, 1, 4 although card 4 starts closed.
    std::vector<int16_t> out;
    for (palette_obj* o : p->objects)
        if (o->kind == palette_kind_score_card && o->display_state == 0)
            out.push_back(static_cast<score_card_object*>(o)->card_index);
    return out;
}

// The children form a ring: the walk ends when next comes back to the head, and without that test
// it would never end. A card with no children has a null head and gives an empty vector.
std::vector<palette_obj*> children(const score_card_object* k) {
    std::vector<palette_obj*> out;
    for (palette_obj* o = k->children; o;) {
        out.push_back(o);
        o = o->next;
        if (o == k->children) break;
    }
    return out;
}

// Stands in for the command dispatcher, so that a press which lands on a widget runs no named
// command while these tests are going.
void ignore_command(ConstStringPtr, palette_obj*, uint32_t, int16_t) {}

// Fixture that starts the palettes from the shipped resource file for each test and takes them
// down again. It holds the two card palettes of the default layout and, for tests that call
// open_prefs, a preferences file in a directory of its own. SetUp swaps process-wide state
// (command runner, resource converter, general preferences) and TearDown puts it back, so one test
// does not colour the next.
struct CardPalettes : DialogFixture {
    int16_t file = -1;
    palette_record *first = nullptr, *second = nullptr;
    std::string dir;
    // Stays -1 unless the test calls open_prefs; TearDown closes the file only when the number is
    // 0 or more.
    int16_t prefs = -1;
    // Copy of the global preferences from before the defaults were set. TearDown writes it back,
    // which also undoes the option bits a test sets.
    general_prefs_record kept_prefs{};

    void SetUp() override {
        DialogFixture::SetUp();
        register_element_procedures();
        // The converter goes in before the resource file is opened and the palettes are built, so
        // that their resources are read through it.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        widget_command_runner = ignore_command;
        kept_prefs = general_prefs;
        set_general_prefs_defaults();
        // A failed assertion in start_palettes returns only from that method, but GoogleTest skips
        // the test body once SetUp has recorded a fatal failure. The tests can therefore use first
        // and second without checking them.
        start_palettes();
    }
    // Runs after a failed SetUp too. The palettes are disposed while the resource files are still
    // open, then the files are closed, then the converter is removed, and the base fixture comes
    // last, the reverse of SetUp.
    void TearDown() override {
        widget_command_runner = dispatch_named_command;
        general_prefs = kept_prefs;
        hide_tooltip();
        clear_palette_focus();
        dispose_all_palettes();
        palette_card_list().clear();
        if (prefs >= 0) close_resource_file(prefs);
        close_resource_file(file);
        // Back to the value for no file, so that the number of the file just closed does not reach
        // the next test.
        startup_resource_file = -1;
        set_resource_converter(nullptr, nullptr);
        // The directory is removed only after the preferences file in it has been closed. An empty
        // dir means that open_prefs was not called.
        if (!dir.empty()) fs::remove_all(dir);
        DialogFixture::TearDown();
    }
    // The palettes as start-up makes them: the definitions, then the default layout's card palettes,
    // placed apart so that each can be pressed.
    void start_palettes() {
        // The list needs its empty slots for the built-in cards before create_palettes runs. The
        // test of quitting and restarting repeats this same pair of steps.
        palette_card_list().assign(kBuiltInPaletteCards, nullptr);
        ASSERT_TRUE(create_palettes(file));
        // The palettes are found through a card that each one holds, because their own ids are not
        // fixed: the tests expect no more than that they are 6 or above and differ.
        first = card_number_palette(7);
        second = card_number_palette(5);
        ASSERT_TRUE(first && second);
        // Same height, 400 pixels apart. move_window takes the horizontal position first, unlike
        // Point, which starts with the vertical one.
        move_window(first->window, 300, 80, false);
        move_window(second->window, 700, 80, false);
    }
    // Asks the card for its present palette, so the answer follows a card that was moved. Null
    // when there is no card of that number.
    static palette_record* card_number_palette(int16_t n) {
        score_card_object* k = card_by_number(n);
        return k ? k->palette : nullptr;
    }
    // Makes an empty resource file in a new temporary directory and opens it for writing. The
    // shipped file is made current again at the end, so a test must select prefs itself before it
    // looks up or adds resources there.
    void open_prefs() {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters
        // in place.
        char pattern[] = "/tmp/card_palettes_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::string path = dir + "/prefs";
        ASSERT_EQ(create_resource_file_path(path, four_cc("FSST"), four_cc("RUVI")), noErr);
        prefs = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_GT(prefs, 0);
        set_current_resource_file(file);
    }
    static POINT screen(const palette_record* p, Point local) { return palette_presses::screen(p, local); }
    // Presses at a and releases at b, both in screen coordinates. Equal points make a click;
    // different ones make a drag, and b may be measured from another palette or lie on the open
    // desktop.
    static void press_screen(palette_record* p, POINT a, POINT b, uint32_t modifiers = 0) {
        palette_presses::press_screen(p, a, b, modifiers);
    }
    // A click at a point local to the palette's window. The point is converted on each call, so it
    // stays right after the window has moved.
    void press(palette_record* p, Point local, uint32_t modifiers = 0) {
        const POINT a = screen(p, local);
        press_screen(p, a, a, modifiers);
    }
    // The four helpers below give palette-local points in a title bar, halfway down it. A card's
    // bounds cover the title bar alone, while its extent also takes in the content. Point holds
    // the vertical value first: bounds with top 40, bottom 56 and left 2 give v 48, h 9.
    static Point triangle(const score_card_object* k) {
        return Point{int16_t((k->bounds.top + k->bounds.bottom) / 2), int16_t(k->bounds.left + 7)};
    }
    // 20 pixels in lies to the right of the triangle, which is pressed at 7, so the press meets
    // the title.
    static Point title_text(const score_card_object* k) {
        return Point{int16_t((k->bounds.top + k->bounds.bottom) / 2), int16_t(k->bounds.left + 20)};
    }
    static Point close_box(const score_card_object* k) {
        return Point{int16_t((k->bounds.top + k->bounds.bottom) / 2), int16_t(k->bounds.right - 24)};
    }
    // A spot far enough from the controls at both ends to drag the card by. The hover test
    // confirms that the hand cursor shows here.
    static Point grip(const score_card_object* k) {
        return Point{int16_t((k->bounds.top + k->bounds.bottom) / 2), int16_t(k->bounds.right - 60)};
    }
};

// Checks what start-up alone has built, before any press: which cards are where, which are open,
// and that the widgets were moved out of the source palette and into the cards.
TEST_F(CardPalettes, TheDefaultLayoutBuildsTwoCardPalettesFromThePagesOfPaletteFour) {
    EXPECT_EQ(card_numbers(first), (std::vector<int16_t>{7, 1, 4}));
    EXPECT_EQ(card_numbers(second), (std::vector<int16_t>{5, 8, 6}));
    EXPECT_GE(first->palette_id, 6);
    EXPECT_GE(second->palette_id, 6);
    EXPECT_NE(first->palette_id, second->palette_id);
    EXPECT_TRUE(card_by_number(4)->collapsed) << "card 4 starts closed";
    EXPECT_FALSE(card_by_number(1)->collapsed);
    EXPECT_TRUE(first->flags & kPaletteCardOpen);
    // The source palette still exists, and so does its state 1; only that state's object list has
    // been emptied.
    palette_record* source = palette_by_id(kCardSourcePalette);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(find_palette_state(source, 1)->objects.empty()) << "the page's widgets moved into the card";
    score_card_object* colors = card_by_number(1);
    EXPECT_EQ(text(colors->name), "Colors");
    EXPECT_EQ(colors->content_height, 322)
        << "the hue ring and triangle, the swatches, swap and info buttons, the hue strip, the three colour "
           "sliders, the clone colour box";
    ASSERT_EQ(children(colors).size(), 13u);
    // A moved widget must point at its new card and its new palette, and must lie between the foot
    // of the title bar and the foot of the card.
    for (palette_obj* o : children(colors)) {
        EXPECT_EQ(o->container, colors);
        EXPECT_EQ(o->palette, first);
        EXPECT_GE(o->bounds.top, colors->bounds.bottom) << "below the title bar";
        EXPECT_LE(o->bounds.bottom, colors->extent.bottom);
    }
    // The cards stack from the top without gaps.
    int16_t y = card_by_number(7)->bounds.top;
    // Each card has to start where the one before it ends. The running value is the foot of the
    // extent, since bounds would leave out the content of an open card.
    for (int16_t n : card_numbers(first)) {
        score_card_object* k = card_by_number(n);
        EXPECT_EQ(k->bounds.top, y) << n;
        y = k->extent.bottom;
    }
    // One card open and one closed, for a person to look at.
    draw_palette_rect(first, nullptr, 0);
    EXPECT_FALSE(dialog_input::write_window_png(first->window, "palette_cards.png").empty());
}

// The rows of the table run in order on one palette and each starts from the state the one before
// it left, so they cannot be reordered or run alone.
TEST_F(CardPalettes, PressesOnATitleBarOpenCloseAndHideCards) {
    score_card_object* colors = card_by_number(1);
    score_card_object* layers = card_by_number(4);
    score_card_object* guide = card_by_number(7);
    // Taken before the first press, to show that closing and opening the card puts each child back
    // where it was.
    const std::vector<Rect> open_children = [&] {
        std::vector<Rect> r;
        for (palette_obj* o : children(colors))
            r.push_back(o->bounds);
        return r;
    }();
    const int16_t layers_top = layers->bounds.top;
    Str63 menu_text{};
    // Item 124 of the Window menu belongs to card 1. Its text names what choosing it would do, so
    // a shown card reads "Hide".
    card_menu_item_text(124, menu_text);
    EXPECT_EQ(text(menu_text), "Hide Colors") << "card 1 shows in a shown palette";

    const struct {
        const char* what;
        score_card_object* card;
        std::function<Point(const score_card_object*)> where;
        uint32_t modifiers;
        std::function<void()> check;
    } rows[] = {
        {"the triangle closes an open card", colors, triangle, 0,
         [&] {
             EXPECT_TRUE(colors->collapsed);
             // Closing takes away the content and keeps the title bar, so the next card rises by
             // exactly content_height: 322 pixels for Colors.
             EXPECT_EQ(layers->bounds.top, layers_top - colors->content_height) << "the card below moved up";
             for (palette_obj* o : children(colors))
                 EXPECT_EQ(o->state_id, 1);
         }},
        {"the triangle opens it again", colors, triangle, 0,
         [&] {
             EXPECT_FALSE(colors->collapsed);
             EXPECT_EQ(layers->bounds.top, layers_top);
             std::vector<Rect> now;
             for (palette_obj* o : children(colors))
                 now.push_back(o->bounds);
             // Fatal, so that the loop below cannot index past the end of the shorter vector. The
             // loop compares positions only, not sizes.
             ASSERT_EQ(now.size(), open_children.size());
             for (size_t i = 0; i < now.size(); ++i)
                 EXPECT_TRUE(now[i].top == open_children[i].top && now[i].left == open_children[i].left);
         }},
        {"shift on the triangle closes every card", guide, triangle, display::modifier_shift,
         [&] {
             for (int16_t n : card_numbers(first))
                 EXPECT_TRUE(card_by_number(n)->collapsed) << n;
             // The test against both bits passes only when both are clear: with all cards closed
             // the palette is neither open nor growable.
             EXPECT_FALSE(first->flags & (kPaletteCardOpen | kPaletteGrowBox));
         }},
        {"the title of a closed card opens it alone", layers, title_text, 0,
         [&] {
             // The row before closed all three cards. One press on the title opens this card and
             // must leave the other two closed.
             EXPECT_FALSE(layers->collapsed);
             EXPECT_TRUE(colors->collapsed);
             EXPECT_TRUE(guide->collapsed);
             EXPECT_TRUE(first->flags & kPaletteCardOpen);
         }},
        {"the close box hides the card on the press", colors, close_box, 0,
         [&] {
             // Hiding keeps the card object alive, and colors can still be read afterwards;
             // display_state merely becomes something other than 0.
             EXPECT_NE(colors->display_state, 0);
             Str63 t{};
             card_menu_item_text(124, t);
             EXPECT_EQ(text(t), "Show Colors");
         }},
    };
    // The point is worked out inside the loop, from the card's place at that moment. This matters
    // for Layers, which moves each time the Colors card above it opens or closes.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        press(first, r.where(r.card), r.modifiers);
        r.check();
    }
    // The Window menu command brings the hidden card back.
    toggle_card(1);
    EXPECT_EQ(colors->display_state, 0);
    EXPECT_FALSE(colors->collapsed);
}

// Over a card's title bar the pointer shows the program's own cursors, never the arrow: the pointing finger
// over the triangle, the close box and the menu arrow, the hand over the free part that drags the card.
TEST_F(CardPalettes, ATitleBarShowsThePointingFingerOverItsControlsAndTheHandOverTheRest) {
    score_card_object* colors = card_by_number(1);
    ASSERT_NE(colors, nullptr);
    draw_palette_rect(first, nullptr, 0);
    ASSERT_GT(colors->title_width, 0);
    struct hover_case {
        const char* where;
        Point at;
        int16_t cursor;
        // The hot spot tells the cursors apart in the display's image, which carries no resource
        // id here: (0, 5) for the finger, (8, 8) for the hand.
        int hot_v, hot_h;
    };
    const hover_case cases[] = {
        {"the disclosure triangle", triangle(colors), 140, 0, 5},
        {"the close box", close_box(colors), 140, 0, 5},
        {"the free part of the title bar", grip(colors), 205, 8, 8},
    };
    // Each spot is tried in two ways: cursor_for must name the right id, and the window's hover
    // handler must really put that cursor on the display.
    for (const hover_case& c : cases) {
        event_record e{};
        e.where = c.at;
        event_record global = e;
        const Point o = port_global_origin(first->window);
        // cursor_for wants a global point and palette_window_hover a local one, hence two events.
        // With the port's origin at v 80, h 300, the local point (10, 20) becomes (90, 320).
        global.where = Point{int16_t(c.at.v + o.v), int16_t(c.at.h + o.h)};
        EXPECT_EQ(colors->cursor_for(global), c.cursor) << c.where;
        // Back to the arrow before each hover. The first two cases expect the same cursor, so
        // without this the second could pass on what the first one left.
        set_cursor_by_id(cursor_arrow, false);
        palette_window_hover(palette_window_record(first), &e);
        const display::cursor_image* shown = display::shown_cursor();
        ASSERT_NE(shown, nullptr) << c.where;
        EXPECT_EQ(shown->hot_y, c.hot_v) << c.where;
        EXPECT_EQ(shown->hot_x, c.hot_h) << c.where;
        // The id must lead to a cursor record of its own and not to the manager's default cursor.
        EXPECT_NE(get_cursor_record(c.cursor), &get_cursor_manager()->default_cursor) << c.where;
    }
    // The finger's tip is its hot spot: black there, white inside the finger below it.
    set_cursor_by_id(140, false);
    const display::cursor_image* finger = display::shown_cursor();
    ASSERT_NE(finger, nullptr);
    // The image is 16 pixels wide, so a pixel's index is row * 16 + column, and each value has
    // alpha in its top byte. Row 0, column 5 is index 5, the hot spot itself; row 2, column 5 is
    // index 37.
    EXPECT_EQ(finger->pixels[0 * 16 + 5], 0xFF000000u);
    EXPECT_EQ(finger->pixels[2 * 16 + 5], 0xFFFFFFFFu);
    EXPECT_EQ(finger->pixels[0], 0u) << "transparent beside the finger";
    // The shown cursor is shared by the whole process, so the arrow is put back for the test that
    // runs next.
    set_cursor_by_id(cursor_arrow, false);
}

// One card makes a round trip: into the second palette, out to a palette of its own, and back
// between cards 7 and 4. Each drag starts from where the last one left the card.
TEST_F(CardPalettes, CardsAreDraggedIntoAnotherCardPaletteAndOutToANewOne) {
    score_card_object* colors = card_by_number(1);
    score_card_object* brushes = card_by_number(5);
    // Into the upper half of the other palette's first card: before every card there.
    const Point upper{int16_t(brushes->extent.top + 3), int16_t(brushes->extent.left + 60)};
    // The two ends of the drag belong to different windows, so each is converted with its own
    // palette's origin.
    press_screen(first, screen(first, grip(colors)), screen(second, upper));
    EXPECT_EQ(card_numbers(first), (std::vector<int16_t>{7, 4}));
    EXPECT_EQ(card_numbers(second), (std::vector<int16_t>{1, 5, 8, 6}));
    EXPECT_EQ(colors->palette, second);
    // The card keeps its owner twice, as a pointer and as an id, and a move has to update both.
    EXPECT_EQ(colors->window_index, second->palette_id);
    for (palette_obj* o : children(colors))
        EXPECT_EQ(o->palette, second);

    // Out to the open desktop: a new card palette of its own.
    const size_t palettes = palette_list().size();
    // (Between the two card palettes, below the Colors card's own palette, which reaches far down.)
    press_screen(second, screen(second, grip(colors)), POINT{600, 700});
    ASSERT_EQ(palette_list().size(), palettes + 1);
    palette_record* alone = colors->palette;
    ASSERT_NE(alone, second);
    EXPECT_EQ(card_numbers(alone), (std::vector<int16_t>{1}));
    EXPECT_TRUE(alone->flags & kPaletteCards);
    const Rect content = [&] {
        Rect r{};
        get_window_bounds(alone->window, window_bounds_content, &r);
        return r;
    }();
    // The card keeps its place under the pointer, so the new window's top is the drop height less
    // the distance from the card's top to the grip. With a title bar 16 pixels high that is 700 -
    // 8 = 692, give or take 20.
    EXPECT_NEAR(content.top, 700 - (grip(colors).v - colors->bounds.top), 20) << "where it was dropped";

    // Its only card dragged onto another palette: the emptied palette goes.
    score_card_object* guide = card_by_number(7);
    // 3 pixels above the foot of card 7 is in its lower half, so the card lands after 7 and before
    // 4.
    const Point lower{int16_t(guide->extent.bottom - 3), int16_t(guide->extent.left + 60)};
    press_screen(alone, screen(alone, grip(colors)), screen(first, lower));
    // The palette that held only this card has been disposed of, so alone must not be used from
    // here on.
    EXPECT_EQ(palette_list().size(), palettes);
    EXPECT_EQ(colors->palette, first);
    EXPECT_EQ(card_numbers(first), (std::vector<int16_t>{7, 1, 4}));

    // A drag that ends where it began changes nothing.
    press_screen(first, screen(first, grip(colors)), screen(first, grip(colors)));
    EXPECT_EQ(card_numbers(first), (std::vector<int16_t>{7, 1, 4}));
}

TEST_F(CardPalettes, TheGrowBoxGrowsTheOnlyCardOfAPaletteWithinItsRoom) {
    // The Layers card alone in a palette of its own (a lone open card of most other numbers takes no grow
    // box).
    score_card_object* guide = card_by_number(4);
    // Card 4 starts closed, and the grow box checked below belongs to a palette with an open card.
    expand_card(guide, true);
    // Dropped to the right of both card palettes, so that it becomes a palette of its own and does
    // not join one of them.
    press_screen(first, screen(first, grip(guide)), POINT{1040, 420});
    palette_record* alone = guide->palette;
    ASSERT_NE(alone, first);
    ASSERT_TRUE(alone->flags & kPaletteGrowBox) << "an open card gives its palette a grow box";
    const int16_t content = guide->content_height;
    // The drags run one after another on the same palette, so each begins with the height the last
    // one left. A want_growth of -1 marks the row whose growth depends on the room on the monitor.
    const struct {
        const char* what;
        int16_t dv;
        int16_t want_growth; // of the card's content
    } rows[] = {
        {"down by 30", 30, 30},
        {"up past its least height", -400, int16_t(guide->min_content_height - content)},
        {"far below the screen", 2000, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const int16_t before = guide->content_height;
        Rect was{};
        get_window_port_rect(alone->window, &was);
        // Read again for each row, since the box moves with the corner of the window.
        const Rect now_box = palette_grow_box(alone);
        const Point at{int16_t((now_box.top + now_box.bottom) / 2),
                       int16_t((now_box.left + now_box.right) / 2)};
        const POINT a = screen(alone, at);
        press_screen(alone, a, POINT{a.x, a.y + r.dv});
        Rect after{};
        get_window_port_rect(alone->window, &after);
        const int grown = guide->content_height - before;
        // What the card gains and what the window gains must be equal, for growing and shrinking
        // alike.
        EXPECT_EQ(grown, (after.bottom - after.top) - (was.bottom - was.top))
            << "the window grows with the card";
        // The first two rows have a known result and the third has not. The upward drag is judged
        // by the height it ends at, because the first row has already added 30 to the height that
        // content was taken from. The third row has dv 2000 and want_growth -1, so it takes the
        // else branch.
        if (r.want_growth >= 0 || r.dv < 0) {
            if (r.dv < 0)
                EXPECT_EQ(guide->content_height, guide->min_content_height);
            else
                EXPECT_EQ(grown, r.want_growth);
        } else {
            Rect content_on_screen{};
            get_window_bounds(alone->window, window_bounds_with_frame, &content_on_screen);
            EXPECT_LE(content_on_screen.bottom, 1000) << "stops at the bottom of the monitor";
            // Without this the row would also pass if the drag had done nothing.
            EXPECT_GT(grown, 0);
        }
    }
}

TEST_F(CardPalettes, ADraggedCardPaletteSnapsToItsNeighbourAndComesBackAfterADisplayChange) {
    MonitorManager::Instance().SetMonitorRectsForTesting({});
    Rect a{}, b{};
    get_window_bounds(first->window, window_bounds_with_frame, &a);
    get_window_bounds(second->window, window_bounds_with_frame, &b);
    // Dragged by its title so that its left edge ends 10 pixels right of the first palette's right edge.
    const Point start{int16_t(b.top + 3), int16_t(b.left + 40)};
    // The distance that brings the left edge to 10 pixels right of the first palette, and the top
    // to 6 below its top. With a.right 520 and b.left 700, dh is -170, and snapping must take up
    // the last 10 pixels.
    const int dh = (a.right + 10) - b.left, dv = (a.top + 6) - b.top;
    // The moves and the release are queued before palette_window_drag is called, because the drag
    // follows the mouse inside that call until the button goes up.
    display::inject_mouse_move(start.h + dh / 2, start.v + dv / 2, display::button_left);
    display::inject_mouse_move(start.h + dh, start.v + dv, display::button_left);
    display::inject_mouse_up(start.h + dh, start.v + dv);
    event_record e{};
    e.where = start;
    palette_window_drag(palette_window_record(second), &e);
    get_window_bounds(second->window, window_bounds_with_frame, &b);
    EXPECT_EQ(b.left, a.right) << "snapped against the first palette";
    // The top may have snapped as well, so it is held to a distance and not to an exact value.
    EXPECT_LE(std::abs(b.top - (a.top + 6)), 16) << "moved no further than the snapping distance";

    // A display change that leaves a palette wholly off the desktop brings it back; others stay.
    move_window(second->window, 3000, 2500, false);
    const Point first_at = get_palette_window_origin(first);
    replace_palettes_on_monitors();
    get_window_bounds(second->window, window_bounds_content, &b);
    EXPECT_TRUE(b.left < 1280 && b.top < 1000) << "back on the desktop";
    const Point first_now = get_palette_window_origin(first);
    EXPECT_TRUE(first_now.h == first_at.h && first_now.v == first_at.v);
}

TEST_F(CardPalettes, ACardCarriesAMenuBarWhoseTitlesOpenTheirMenus) {
    score_card_object* brushes = card_by_number(5);
    ASSERT_NE(brushes, nullptr);
    // A bar of the brush method menus below the card's widgets, as a definition would give it.
    int16_t bottom = brushes->bounds.bottom;
    for (palette_obj* o : children(brushes))
        bottom = std::max(bottom, o->bounds.bottom);
    const Rect r{int16_t(bottom + 4), brushes->bounds.left, int16_t(bottom + 24),
                 int16_t(brushes->bounds.left + 240)};
    // The literal for the name is split after \x0B because a hex escape takes in every hex digit
    // that follows, and the B of "Brush" is one. The bar is handed to the card by
    // append_card_child below.
    auto* bar = new menu_bar_object(49, 0x8000A00, second, nullptr, &r,
                                    reinterpret_cast<ConstStringPtr>("\x0B"
                                                                     "Brush Menus"),
                                    192);
    // Two menus in slots of 80 pixels: 192, passed to the constructor, and 2150 at index 1.
    bar->menu_count = 2;
    bar->menu_ids[1] = 2150;
    bar->slot_width = 80;
    append_card_child(brushes, bar);
    // Makes room in the card for the gap of 4 and the bar's 20 pixels, with 4 to spare. The layout
    // that follows is what turns the larger height into new positions.
    brushes->content_height = int16_t(brushes->content_height + 28);
    layout_cards(second, true, false);
    draw_palette_rect(second, nullptr, 0);
    // Menus already in the menu list are left alone, so none is inserted twice. Both have to be
    // there before the bar is expected to have two usable titles.
    for (int16_t id : {192, 2150})
        if (!get_menu_by_id(id)) insert_menu(load_menu(id), -1);
    ASSERT_EQ(bar->usable_titles(), 2);
    // A press on the second title, then its first item: the choice is stored while a custom palette waits.
    g_app.menu_capture_mode = 1;
    // Clears any earlier choice, so that the pair read back below can come only from this click.
    record_picked_menu_item(0, 0);
    const Point title{int16_t((bar->extent.top + bar->extent.bottom) / 2), int16_t(bar->slot_left(1) + 10)};
    const Point o = port_global_origin(second->window);
    // A screen point in the middle of the first row: one pixel below the bar, then half a row
    // down, 12 pixels into the second slot. The title point above it is local to the palette.
    const POINT item{o.h + bar->slot_left(1) + 12, o.v + bar->extent.bottom + 1 + popup_list_row_height / 2};
    // The release keeps the menu open; its first item is clicked.
    palette_presses::click_then_choose(second, title, item);
    int16_t menu = 0, chosen = 0;
    get_picked_menu_item(&menu, &chosen);
    // Restored before the checks, since g_app is shared with the other tests.
    g_app.menu_capture_mode = 0;
    EXPECT_EQ(menu, 2150);
    // Menu items count from 1, while the bar's titles count from 0, which is why the second title
    // is 1 just below.
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(bar->title_at(title.h), 1);
}

// Makes the window too short for its cards, then clicks the arrows and the page area of the bar
// and compares the offset after each click.
TEST_F(CardPalettes, TheScrollBarMovesTheCardsByTenAndByTwentyWithinItsRange) {
    open_all_cards(first);
    collapse_card(card_by_number(7), true);
    // Shorter than its cards.
    size_window(first->window, first->width, 90);
    // The order matters: the window gets its new height, the cards are laid out in it, and only
    // then is the bar placed and the metrics read.
    layout_cards(first, false, false);
    place_card_scroll_bar(first, true);
    const card_metrics m = card_palette_metrics(first);
    // Leaves room for whole steps, so that the steps of 10 and 20 below are not cut short by the
    // end of the range.
    ASSERT_GT(m.total, m.visible + 40);
    // The largest offset, at which the last card ends at the foot of the window: cards of 500 in a
    // view of 90 could scroll by 410.
    const int16_t maximum = int16_t(m.total - m.visible);
    palette_obj* bar = nullptr;
    for (palette_obj* o : first->objects)
        if (o->kind == palette_kind_scroll_bar) bar = o;
    ASSERT_NE(bar, nullptr);
    // 4 pixels inside the lower end of the bar is on its down arrow; the same distance from the
    // upper end is on the up arrow.
    const Point down{int16_t(bar->bounds.bottom - 4), int16_t((bar->bounds.left + bar->bounds.right) / 2)};
    const Point up{int16_t(bar->bounds.top + 4), down.h};
    score_card_object* top_card = card_by_number(7);
    const int16_t top_before = top_card->bounds.top;
    press(first, down);
    EXPECT_EQ(first->scroll_offset, 10);
    EXPECT_EQ(top_card->bounds.top, top_before - 10) << "the cards moved with the offset";
    press(first, up);
    EXPECT_EQ(first->scroll_offset, 0);
    press(first, up);
    EXPECT_EQ(first->scroll_offset, 0) << "never above the top";
    // More steps than the range needs, so the last presses meet the end and must leave the offset
    // there.
    for (int i = 0; i < 100; ++i)
        press(first, down);
    EXPECT_EQ(first->scroll_offset, maximum) << "never past the end";
    // Below the thumb: a page of 20.
    scroll_card_palette(first, 0);
    place_card_scroll_bar(first, false);
    EXPECT_EQ(card_scroll_part(first, Point{int16_t(down.v - 20), down.h}), kPartPageDown);
    press(first, Point{int16_t(down.v - 20), down.h});
    EXPECT_EQ(first->scroll_offset, std::min<int16_t>(20, maximum));
}

// A scroll bar bound to the element "Palette Scroll" scrolls the cards of its palette: its range is the
// height of the shown cards less a page, its value the scroll offset, and a press on it moves the cards.
TEST_F(CardPalettes, AScrollBarOfThePaletteScrollElementScrollsTheCards) {
    open_all_cards(first);
    collapse_card(card_by_number(7), true);
    size_window(first->window, first->width, 90);
    layout_cards(first, false, false);
    place_card_scroll_bar(first, true);
    const palette_obj* strip = nullptr;
    // The palette's own bar is used only for its place; the bar under test is a second one with
    // the same bounds.
    for (palette_obj* o : first->objects)
        if (o->kind == palette_kind_scroll_bar) strip = o;
    ASSERT_NE(strip, nullptr);
    const card_metrics m = card_palette_metrics(first);
    ASSERT_GT(m.total, m.visible);

    scroll_bar_object bar;
    // 15 bytes are the length byte, 0x0e or 14, and the 14 characters of the name; the literal's
    // closing zero is not copied.
    std::memcpy(bar.element_name, "\x0ePalette Scroll", 15);
    bar.bounds = bar.extent = strip->bounds;
    bar.from_record = true;
    // The name, the bounds and from_record are filled in first. The control is expected to exist
    // once the palette is set.
    bar.set_palette(first);
    ASSERT_NE(bar.bar, nullptr);
    // Redrawing brings the control's range and value up to date from the element, which is why it
    // is called again after the press before the value is read.
    bar.Redraw(false);
    EXPECT_EQ(get_control_maximum(bar.bar), m.total - m.visible);
    EXPECT_EQ(get_control_value(bar.bar), 0);

    // A press on the down arrow, as the main loop hands it (global point).
    const POINT a = screen(first, Point{int16_t(strip->bounds.bottom - 4),
                                        int16_t((strip->bounds.left + strip->bounds.right) / 2)});
    // Queues the whole click, then takes only the press from the queue and hands it to the bar.
    // The release must already be waiting while the bar tracks the mouse.
    display::inject_mouse_move(a.x, a.y, 0, 0);
    display::inject_mouse_down(a.x, a.y, display::button_left, 0);
    display::inject_mouse_up(a.x, a.y, display::button_left, 0);
    event_record down{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    EXPECT_TRUE(bar.click(down));
    event_record rest{};
    // Takes out any release the bar did not use, so that it does not turn up in a later test.
    while (get_next_event(event_mask(mouse_up_event), &rest)) {
    }
    EXPECT_EQ(first->scroll_offset, 10);
    bar.Redraw(false);
    EXPECT_EQ(get_control_value(bar.bar), 10);

    // Outside a palette there is nothing to scroll.
    int16_t minimum = -1, total = -1, current = -1, visible = -1;
    scroll_state_proc (&bar)(nullptr, &minimum, &total, &current, &visible);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(visible, 0);
}

// The card palette's own scroll bar is the widget of "Palette Scroll": its range and value are the element's
// state and a press on it runs the element's click procedure, nothing else.
TEST_F(CardPalettes, TheCardPalettesOwnScrollBarGoesThroughThePaletteScrollElement) {
    open_all_cards(first);
    collapse_card(card_by_number(7), true);
    size_window(first->window, first->width, 90);
    layout_cards(first, false, false);
    place_card_scroll_bar(first, true);
    scroll_bar_object* bar = nullptr;
    for (palette_obj* o : first->objects)
        if (o->kind == palette_kind_scroll_bar) bar = dynamic_cast<scroll_bar_object*>(o);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(text(bar->element_name), "Palette Scroll");
    ASSERT_NE(scroll_bar_click_proc(bar), nullptr);
    ASSERT_NE(scroll_state_proc(bar), nullptr);
    // Asks the element's own procedure on each call, so the numbers are those the bar itself would
    // get and not a copy of the palette's fields.
    const auto state = [&] {
        card_metrics m;
        scroll_state_proc(bar)(bar, &m.minimum, &m.total, &m.scroll, &m.visible);
        return m;
    };
    const card_metrics before = state();
    ASSERT_GT(before.total, before.visible + 10);
    EXPECT_EQ(before.scroll, 0);
    // The arrows are square, so the bar's width is also the height of an arrow, and at offset 0
    // the thumb starts right below the upper one.
    const int16_t arrow = int16_t(bar->bounds.right - bar->bounds.left);
    const Point thumb_top{int16_t(bar->bounds.top + arrow),
                          int16_t((bar->bounds.left + bar->bounds.right) / 2)};
    // The first row of the thumb, as a press finds it.
    const auto thumb_row = [&] {
        for (int16_t v = thumb_top.v; v < bar->bounds.bottom; ++v)
            if (card_scroll_part(first, Point{v, thumb_top.h}) == kPartThumb) return v;
        return bar->bounds.bottom;
    };
    EXPECT_EQ(thumb_row(), thumb_top.v);
    const Point down{int16_t(bar->bounds.bottom - 4), thumb_top.h};

    // Handed to a handler of its own instead of the element's, the bar does nothing.
    bar->handler_mode = 0;
    press(first, down);
    EXPECT_EQ(first->scroll_offset, 0);
    bar->handler_mode = -1;

    const int16_t card_top = card_by_number(1)->bounds.top;
    press(first, down);
    EXPECT_EQ(first->scroll_offset, 10);
    EXPECT_EQ(card_by_number(1)->bounds.top, card_top - 10) << "the cards moved up by 10";
    const card_metrics after = state();
    EXPECT_EQ(after.scroll, 10) << "the bar's value follows";
    EXPECT_EQ(after.total, before.total);
    press(first, down);
    press(first, down);
    EXPECT_EQ(state().scroll, 30);
    // Three presses moved the offset by 30, which must show as at least one pixel of thumb travel.
    EXPECT_GT(thumb_row(), thumb_top.v) << "the thumb moved down";

    draw_palette_rect(first, nullptr, 0);
    EXPECT_FALSE(dialog_input::write_window_png(first->window, "card_palette_scrolled.png").empty());
}

TEST_F(CardPalettes, DescriptionsKeepAtMostEightCardsAndTheClosingZero) {
    // Four custom cards join the six standard ones in the first palette.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(create_custom_palette(Rect{0, 0, 100, 200}, 0, nullptr, 64, false), nullptr);
    std::vector<card_description> all;
    for (int16_t n : {7, 1, 4, 5, 8, 6, 9, 10, 11, 12})
        all.push_back(card_description{n, 1, 1, -1, 0});
    // The closing entry has number 0 and is counted in the size passed on: eleven entries for ten
    // cards.
    all.push_back(card_description{});
    restore_cards(first, all.data(), int(all.size()));
    ASSERT_EQ(card_numbers(first).size(), 10u);
    // Room for eight cards, the closing 0 and two marked entries behind it. A write past the
    // closing entry would change the 77.
    card_description out[kMaxSavedCards + 3];
    out[kMaxSavedCards + 1].number = 77;
    out[kMaxSavedCards + 2].number = 78;
    EXPECT_EQ(describe_cards(first, out), kMaxSavedCards);
    EXPECT_EQ(out[0].number, 7);
    // The eighth of 7, 1, 4, 5, 8, 6, 9, 10, so the cards kept are the first ones in palette
    // order, and 11 and 12 drop out.
    EXPECT_EQ(out[kMaxSavedCards - 1].number, 10);
    EXPECT_EQ(out[kMaxSavedCards].number, 0);
    EXPECT_EQ(out[kMaxSavedCards + 1].number, 77) << "nothing written past the closing 0";
    // Restoring moves cards between palettes, sets their open and shown flags and skips unknown numbers.
    const card_description some[] = {{4, 1, 1, -1, 0}, {42, 1, 1, -1, 0}, {1, 0, 0, -1, 0}, {0, 0, 0, 0, 0}};
    // The second palette lost its cards to the first restore and still serves as a target. Card 42
    // does not exist and is passed over, and card 1 arrives closed and hidden, so only 4 is
    // listed.
    restore_cards(second, some, 4);
    EXPECT_EQ(card_numbers(second), (std::vector<int16_t>{4})) << "5, 8 and 6 went to the first palette";
    EXPECT_EQ(card_by_number(1)->palette, second) << "card 1 moved too, hidden";
    EXPECT_FALSE(card_by_number(4)->collapsed);
    EXPECT_TRUE(card_by_number(1)->collapsed);
    EXPECT_NE(card_by_number(1)->display_state, 0);
    auto cards = std::vector<score_card_object*>();
    for (int16_t n = 9; n <= 12; ++n)
        cards.push_back(card_by_number(n));
    // Takes away the custom palettes this test added, before TearDown disposes of the standard
    // ones.
    discard_custom_palettes(cards.data(), int(cards.size()));
}

TEST_F(CardPalettes, QuitWritesTheLayoutAndTheNextStartRestoresIt) {
    open_prefs();
    palette_record* toolbox = palette_by_id(1);
    ASSERT_NE(toolbox, nullptr);
    // Each of these changes differs from what start-up makes, such as card 1 closed and card 8
    // hidden. A start that ignored the kept layout would fail the checks below.
    set_palette_window_shown(toolbox, true);
    move_window(toolbox->window, 40, 130, false);
    move_window(first->window, 320, 150, false);
    set_palette_window_shown(palette_by_id(2), false);
    collapse_card(card_by_number(1), true);
    hide_card(card_by_number(8), true);
    auto where = [](palette_record* p) {
        Rect r{};
        get_window_bounds(p->window, window_bounds_content, &r);
        return r;
    };
    // Copied by value now, because the palettes these places belong to are disposed of before they
    // are compared.
    const Rect toolbox_at = where(toolbox), first_at = where(first);
    // The name is a Pascal string too: 0x19 is 25, the length of "Palette Default Locations".
    save_palette_layout(prefs, kPaletteLocationsType, kPaletteLocationsId,
                        reinterpret_cast<ConstStringPtr>("\x19Palette Default Locations"));

    // The next start: the palettes made anew from the definitions and the kept layout.
    dispose_all_palettes();
    palette_card_list().clear();
    set_current_resource_file(prefs);
    Handle kept = get_current_file_resource(kPaletteLocationsType, kPaletteLocationsId);
    ASSERT_NE(kept, nullptr);
    Str255 name{};
    int16_t id = 0;
    ResType type = 0;
    get_resource_info(kept, &id, &type, name);
    EXPECT_EQ(text(name), "Palette Default Locations");
    ASSERT_TRUE(palette_locations_valid(kept));
    set_current_resource_file(file);
    // The steps of start_palettes without calling it, as it would move both card palettes and
    // overwrite the restored places. first and second still point at the disposed palettes, so the
    // test uses toolbox and again from here.
    palette_card_list().assign(kBuiltInPaletteCards, nullptr);
    ASSERT_TRUE(create_palettes(file));
    release_resource(kept);

    toolbox = palette_by_id(1);
    ASSERT_NE(card_by_number(7), nullptr);
    palette_record* again = card_by_number(7)->palette;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(where(toolbox).top, toolbox_at.top);
    EXPECT_EQ(where(toolbox).left, toolbox_at.left);
    EXPECT_TRUE(toolbox->window->visible);
    EXPECT_FALSE(palette_by_id(2)->window->visible);
    EXPECT_EQ(where(again).top, first_at.top);
    EXPECT_EQ(where(again).left, first_at.left);
    EXPECT_EQ(card_numbers(again), (std::vector<int16_t>{7, 1, 4}));
    EXPECT_TRUE(card_by_number(1)->collapsed);
    EXPECT_FALSE(card_by_number(7)->collapsed);
    EXPECT_NE(card_by_number(8)->display_state, 0);
    EXPECT_EQ(current_palette_layout(), nullptr) << "the start-up layout is let go";

    // A damaged kept layout is refused: the start takes the default one.
    const std::vector<uint8_t> junk(50, 0xEE);
    Handle bad = NewHandle(int32_t(junk.size()));
    std::memcpy(*bad, junk.data(), junk.size());
    EXPECT_FALSE(palette_locations_valid(bad));
    // This handle was never added to a resource file, so it is freed directly and not released as
    // a resource.
    free_handle(bad);
}

TEST_F(CardPalettes, ANamedLayoutAppliesFromTheLayoutsMenu) {
    open_prefs();
    palette_record* toolbox = palette_by_id(1);
    set_palette_window_shown(toolbox, false);
    // Filled from the palettes as they stand, then changed for the toolbox alone: a new place, the
    // same size, and visible although it is hidden now. Applying it must therefore both move and
    // show the toolbox.
    palette_layout layout = fill_palette_layout();
    for (layout_entry& e : layout.entries)
        if (e.id == 1) {
            e.bounds = Rect{210, 60, int16_t(210 + (e.bounds.bottom - e.bounds.top)),
                            int16_t(60 + (e.bounds.right - e.bounds.left))};
            e.visible = 1;
        }
    // Adds the bytes as a named layout to the preferences file, writes them out and releases the
    // handle, so that later look-ups start from the file. The name is turned into a Pascal string,
    // and the shipped file is made current again at the end.
    auto store = [&](int16_t res_id, const std::vector<uint8_t>& bytes, const char* name) {
        set_current_resource_file(prefs);
        Handle h = NewHandle(int32_t(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        Str255 pname{};
        pname[0] = uint8_t(std::strlen(name));
        std::memcpy(pname + 1, name, pname[0]);
        AddResource(h, kNamedLayoutType, res_id, pname);
        ASSERT_EQ(get_resource_error(), noErr);
        write_resource(h);
        update_resource_file(prefs);
        release_resource(h);
        set_current_resource_file(file);
    };
    store(11005, std::vector<uint8_t>(40, 0), "Hidden");
    store(128, write_palette_layout(layout), "Painting");
    rebuild_layouts_menu(prefs);
    EXPECT_EQ(layout_item_count(), 1) << "ids from 11000 are not listed";
    // Item 1 is the layout "Painting": the resource with id 11005 takes no place in the menu's
    // count.
    apply_layout_item(prefs, 1);
    Rect at{};
    get_window_bounds(toolbox->window, window_bounds_content, &at);
    EXPECT_EQ(at.top, 210);
    EXPECT_EQ(at.left, 60);
    EXPECT_TRUE(toolbox->window->visible);

    // A damaged layout applies nothing and leaves the file.
    store(129, std::vector<uint8_t>(60, 0x11), "Broken");
    // A place that neither start-up nor "Painting" uses, so finding it unchanged shows that
    // nothing was applied.
    move_window(toolbox->window, 90, 90, false);
    EXPECT_FALSE(apply_layout_resource(prefs, kNamedLayoutType, 129));
    get_window_bounds(toolbox->window, window_bounds_content, &at);
    EXPECT_EQ(at.top, 90);
    // The look-up reads only the current file, so prefs has to be selected for the null to mean
    // that the resource is gone.
    set_current_resource_file(prefs);
    EXPECT_EQ(get_current_file_resource(kNamedLayoutType, 129), nullptr);
    set_current_resource_file(file);
}

TEST_F(CardPalettes, TooltipsShowTheWidgetsTextsAndNoneWhenOff) {
    // Three returns: four lines, 52 pixels.
    event_record at{};
    at.where = Point{100, 100};
    // Seven characters with three returns between them. The literal is split because the "a" would
    // otherwise be read as another digit of the escape \x07.
    WindowPtr tip = make_tooltip_window(reinterpret_cast<ConstStringPtr>("\x07"
                                                                         "a\rb\rc\rd"),
                                        &at, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->port_rect.bottom - tip->port_rect.top, 52);
    dispose_window(tip);
    // Near the screen's right edge the tip moves onto the monitor.
    at.where = Point{500, 1275};
    tip = make_tooltip_window(reinterpret_cast<ConstStringPtr>("\x0Ftoward the edge"), &at, nullptr);
    ASSERT_NE(tip, nullptr);
    Rect bounds{};
    get_window_bounds(tip, window_bounds_content, &bounds);
    EXPECT_LE(bounds.right, 1280);
    dispose_window(tip);

    score_card_object* colors = card_by_number(1);
    score_card_object* layers = card_by_number(4);
    expand_card(layers, true);
    palette_obj* check = nullptr;
    palette_obj* drop = nullptr;
    // There is no break, so with several of a kind the last one is taken; any one of them will do
    // here.
    for (palette_obj* o : children(colors))
        if (o->kind == palette_kind_check_box) check = o;
    for (palette_obj* o : children(layers))
        if (o->kind == palette_kind_push_btn) drop = o;
    ASSERT_TRUE(check && drop);
    auto tip_text = [&](palette_obj* o) {
        // Cleared first, so a widget that writes no text gives the empty string.
        Str255 t{};
        object_tooltip_text(o, t, at);
        return text(t);
    };
    EXPECT_EQ(tip_text(drop), "Drop the floating layer");
    auto* button = static_cast<push_btn_object*>(drop);
    // Seven bytes: the length and the six characters of "(none)", replacing the text the button
    // came with.
    std::memcpy(button->help_text, "\x06(none)", 7);
    EXPECT_EQ(tip_text(drop), "") << "(none) means no tooltip";
    std::memcpy(static_cast<check_box_object*>(check)->help_text, "\x06(none)", 7);
    EXPECT_EQ(tip_text(check), "(none)") << "a check box shows its text as it stands";
    // A toolbox button tells its own tool, whichever tool is in hand; one of a tool group tells the tool
    // chosen in that group's flyout.
    palette_record* toolbox = palette_by_id(1);
    ASSERT_TRUE(toolbox && toolbox->current_state);
    palette_obj* icon = nullptr;
    for (palette_obj* o : toolbox->current_state->objects)
        if (o->kind == palette_kind_rect_rb_icon) icon = o;
    ASSERT_NE(icon, nullptr);
    auto* member = static_cast<radio_member*>(icon);
    ASSERT_TRUE(member->group && member->group->current);
    // The test needs a button that is not the chosen one; otherwise its own name and the name of
    // the group's current tool could not be told apart.
    ASSERT_NE(member->group->current, member) << "another tool is in hand";
    EXPECT_EQ(tip_text(icon), text(icon->name));
    // A group made on the stack for one check. The button's pointer to it is cleared again below,
    // before the group goes out of scope.
    radio_group tools{};
    tools.flags = kRadioGroupCardLevel;
    tools.current = member->group->current;
    member->card_group = &tools;
    EXPECT_EQ(tip_text(icon), text(member->group->current->name));
    member->card_group = nullptr;

    // Resting over a widget of a card shows its tooltip; none while tooltips are off.
    window_record* r = palette_window_record(first);
    const Point o = port_global_origin(first->window);
    // Lets the pointer rest on the middle of a widget and returns the tooltip window, or null. Any
    // tip already open is hidden first, so a result belongs to this call.
    auto rest_over = [&](palette_obj* widget) {
        hide_tooltip();
        event_record e{};
        e.where = Point{int16_t(o.v + (widget->bounds.top + widget->bounds.bottom) / 2),
                        int16_t(o.h + (widget->bounds.left + widget->bounds.right) / 2)};
        // Three events at one place with rising times, the last 20 after the first, since a tip
        // comes from resting and not from a single event.
        for (uint32_t when : {100u, 101u, 120u}) {
            e.when = when;
            update_palette_tooltip(r, e);
        }
        return get_tooltip_window();
    };
    std::memcpy(static_cast<check_box_object*>(check)->help_text, "\x05Clone", 6);
    EXPECT_NE(rest_over(check), nullptr);
    save_tooltip_state(false);
    EXPECT_EQ(rest_over(check), nullptr);
    // Tooltips go on again, as the setting would otherwise outlast this test.
    save_tooltip_state(true);
}

TEST_F(CardPalettes, SavingTheTooltipStateKeepsThePreferencesOtherBits) {
    open_prefs();
    // With all bits set, a save that cleared any of them would show, both in memory and in the
    // file.
    general_prefs.set_u8(prefs_offset::options, 0xFF);
    // Off comes first, so the setting ends on.
    for (bool on : {false, true}) {
        save_tooltip_state_to(prefs, on);
        EXPECT_EQ(tooltips_enabled(), on);
        EXPECT_EQ(general_prefs.u8(prefs_offset::options), 0xFF);
        set_current_resource_file(prefs);
        // Read back from the preferences file itself, to check the written bytes apart from the
        // copy in memory.
        Handle h = get_current_file_resource(four_cc("PTRP"), 2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(get_handle_size(h), 701);
        EXPECT_EQ(uint8_t((*h)[prefs_offset::palette_tooltips]), on ? 1 : 0);
        EXPECT_EQ(uint8_t((*h)[prefs_offset::options]), 0xFF);
        release_resource(h);
        set_current_resource_file(file);
    }
}

TEST_F(CardPalettes, TheButtonFaceBackgroundHoldsFourBytesForEveryPixel) {
    open_prefs();
    // Unlike the helper for layouts, this one leaves prefs as the current file.
    auto store = [&](int16_t id, const std::vector<uint8_t>& bytes) {
        set_current_resource_file(prefs);
        Handle h = NewHandle(int32_t(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, four_cc("P3BP"), id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
        write_resource(h);
        update_resource_file(prefs);
        release_resource(h);
    };
    // 8-bit grey pixels, 2 rows of 3: six bytes of pixels.
    std::vector<uint8_t> grey(14 + 6, 0x55);
    grey[0] = 1;
    grey[1] = 0;
    const int16_t rows = 2, columns = 3;
    std::memcpy(grey.data() + 10, &rows, 2);
    std::memcpy(grey.data() + 12, &columns, 2);
    store(1000, grey);
    store(1001, std::vector<uint8_t>(12, 0)); // shorter than its header
    // The flag picks the pair of ids: false reads 1000 and writes 0, true reads 1001 and writes 1.
    // The second source is too short, so the call fails and id 1 must not appear.
    ASSERT_TRUE(write_button_face_background(prefs, false));
    EXPECT_FALSE(write_button_face_background(prefs, true));
    set_current_resource_file(prefs);
    Handle tile = get_current_file_resource(four_cc("P3BP"), 0);
    ASSERT_NE(tile, nullptr);
    // The same header, then 6 pixels of 4 bytes: 14 + 24 = 38 bytes.
    ASSERT_EQ(get_handle_size(tile), 14 + 6 * 4);
    const auto* b = reinterpret_cast<const uint8_t*>(*tile);
    EXPECT_EQ(std::memcmp(b, grey.data(), 14), 0) << "the header is kept";
    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    // GetSysColor gives blue in the high byte and red in the low one, and the tile holds them the
    // other way round. 0x00C8D0D4 becomes 0x00D4D0C8.
    const uint32_t face = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    for (int i = 0; i < 6; ++i) {
        uint32_t px = 0;
        // Copied out and not read through a pointer, because the pixels start at offset 14, which
        // is not a multiple of 4.
        std::memcpy(&px, b + 14 + 4 * i, 4);
        EXPECT_EQ(px, face) << i;
    }
    release_resource(tile);
    EXPECT_EQ(get_current_file_resource(four_cc("P3BP"), 1), nullptr) << "nothing from a damaged source";
    set_current_resource_file(file);
}

TEST_F(CardPalettes, PaletteWindowsAreFoundByIdAndShrinkToTheirLeastSize) {
    EXPECT_EQ(find_palette_window(first->palette_id), first);
    EXPECT_EQ(find_palette_window(999), nullptr);
    EXPECT_TRUE(palette_window_shown(first));
    EXPECT_FALSE(palette_window_shown(nullptr));
    palette_record* source = palette_by_id(kCardSourcePalette);
    // Both look-ups must give the same state object, and an id the palette does not have gives
    // null.
    EXPECT_EQ(find_state_in_palette(source, 1), find_palette_state(source, 1));
    EXPECT_EQ(find_state_in_palette(source, 77), nullptr);
    // A card palette with its scroll bar shrinks to the least: one title bar beside the bar.
    size_palette_to_minimum(first);
    const Rect least = palette_minimum_rect(first);
    Rect port{};
    get_window_port_rect(first->window, &port);
    // Only the sizes are compared, since the two rectangles need not share an origin.
    EXPECT_EQ(port.bottom - port.top, least.bottom - least.top);
    EXPECT_EQ(port.right - port.left, least.right - least.left);
}

} // namespace
