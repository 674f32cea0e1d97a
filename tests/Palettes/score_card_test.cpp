// The score card of the card palettes: presses on its title bar injected into the headless presenter
// (the triangle, Shift on it, a press released outside it, the title text, the close box, the menu arrow,
// the brush caution icon of card 4, presses swallowed under a modal dialog), its drawing (the lit
// triangle, the flashing title, the menu arrow), opening and closing with the cards below it, widgets
// kept hidden, the button grid, hit tests, cursors, values and resizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/app_globals.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "support/dialog_fixture.h"
#include "Controls/drop_down_list.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_startup.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/palette_windows.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "Strokes/stroke_driver.h"

#include "support/palette_presses.h"

namespace {

// The vector comes back by value, so a test may keep it while cards change; the pointers in it
// still refer to the live widgets.
std::vector<palette_obj*> children(const score_card_object* k) {
    return k->child_list();
}

// Copies the rectangles in child_list order, so a list taken before a change can be compared index
// by index with one taken after it.
std::vector<Rect> child_bounds(const score_card_object* k) {
    std::vector<Rect> out;
    for (palette_obj* o : k->child_list())
        out.push_back(o->bounds);
    return out;
}

// Compares all four edges exactly. Used inside EXPECT_TRUE, a failure tells only that the
// rectangles differ, not their coordinates.
bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Takes the place of the widget command runner during a test, so a press that reaches a widget
// carries out no command. TearDown puts dispatch_named_command back.
void ignore_command(ConstStringPtr, palette_obj*, uint32_t, int16_t) {}

// Builds the palettes afresh from the built resource file for each test and takes them down again,
// so a card opened, moved or hidden in one test does not reach the next. The tests look cards up
// by number and press them through the palette in first.
struct ScoreCard : DialogFixture {
    int16_t file = -1;
    palette_record* first = nullptr; // cards 7, 1 and 4 of the default layout

    void SetUp() override {
        DialogFixture::SetUp();
        // Installed before the file is opened, so the resources create_palettes reads go through
        // the converter; TearDown removes it only after the file is closed.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        widget_command_runner = ignore_command;
        // Starts from a list of null slots, so no card pointer of an earlier test is still in it
        // when the palettes are made.
        palette_card_list().assign(kBuiltInPaletteCards, nullptr);
        ASSERT_TRUE(create_palettes(file));
        // A missing card 7 gives a null palette here, which the next line reports as a failed
        // assertion instead of a crash.
        first = card_by_number(7) ? card_by_number(7)->palette : nullptr;
        ASSERT_NE(first, nullptr);
        // Presses are aimed at screen positions, so the palettes get fixed places: this one at 300
        // across and the one holding card 5 at 700, to keep them from covering each other.
        move_window(first->window, 300, 80, false);
        if (score_card_object* other = card_by_number(5); other && other->palette)
            move_window(other->palette->window, 700, 80, false);
    }
    // Runs even when an assertion ends a test early, so the globals a test sets are put back here
    // and not only at the test's end. The focus is cleared before the palettes are disposed of,
    // while the object it may refer to still exists, and the resource file closes after them.
    void TearDown() override {
        widget_command_runner = dispatch_named_command;
        g_app.under_modal_dialog = 0;
        g_app.menu_capture_mode = 0;
        brush_caution = 0;
        clear_palette_focus();
        dispose_all_palettes();
        palette_card_list().clear();
        close_resource_file(file);
        // The file has just been closed, so its number must not stay behind in the global for a
        // later test.
        startup_resource_file = -1;
        set_resource_converter(nullptr, nullptr);
        DialogFixture::TearDown();
    }
    // Turns a palette point, vertical coordinate first, into a screen POINT, horizontal coordinate
    // first.
    static POINT screen(const palette_record* p, Point local) { return palette_presses::screen(p, local); }
    // Both points are in the palette window's own coordinates. Passing the same point twice makes
    // a plain click; a different release point makes a press that is let go elsewhere.
    static void press(palette_record* p, Point at, Point release, uint32_t modifiers = 0) {
        palette_presses::press(p, at, release, modifiers);
    }
    // A point takes its vertical coordinate first. The height is the middle of the title bar,
    // rounded down by the integer division: a bar from 20 to 37 gives 28.
    static Point mid(const score_card_object* k, int16_t h) {
        return Point{int16_t((k->bounds.top + k->bounds.bottom) / 2), h};
    }
    // These helpers read the card's bounds at the time of the call, so after a card has moved or
    // been resized the point must be asked for again. Left parts are measured from the left edge
    // and right parts from the right edge, because the bar stretches with the palette.
    static Point triangle(const score_card_object* k) { return mid(k, int16_t(k->bounds.left + 7)); }
    static Point title_text(const score_card_object* k) { return mid(k, int16_t(k->bounds.left + 20)); }
    static Point close_box(const score_card_object* k) { return mid(k, int16_t(k->bounds.right - 24)); }
    static Point arrow(const score_card_object* k) { return mid(k, int16_t(k->bounds.right - 6)); }
    // Six pixels left of the close box point, yet still inside the close box while no caution is
    // set: the same press then hides the card.
    static Point caution(const score_card_object* k) { return mid(k, int16_t(k->bounds.right - 30)); }
    // The screen pixel at a point of the palette's content, as last presented.
    static uint32_t pixel(const palette_record* p, int16_t h, int16_t v) {
        // Takes h before v, the reverse of Point. The frame is indexed by its width with no range
        // check, so the palette must lie wholly on the screen. The mask drops the top byte,
        // leaving a value to compare with 0xRRGGBB.
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(p->window);
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    }
    static int count_colour(const palette_record* p, const Rect& r, uint32_t rgb) {
        // Presents first, since pixel reads the last presented frame and would otherwise miss what
        // was just drawn. The bottom and right edges of the rectangle are not counted.
        win32_present();
        int n = 0;
        for (int16_t v = r.top; v < r.bottom; ++v)
            for (int16_t h = r.left; h < r.right; ++h)
                n += pixel(p, h, v) == rgb;
        return n;
    }
};

TEST_F(ScoreCard, ACardMadeByCodeStartsClosedShownAndKeepsOnlyItsTopLeftAndRightAnchors) {
    // The bar is 17 pixels high and the card belongs to no palette, so what is checked below comes
    // from the constructor alone.
    const Rect title{20, 0, 37, 200};
    score_card_object k(3, 0x8000000 | kObjBottomFollows, nullptr, &title,
                        reinterpret_cast<ConstStringPtr>("\x04Test"), 7);
    EXPECT_TRUE(same(k.bounds, title));
    // While a card is closed its extent is just the title bar; opening it stretches the extent
    // down over the content.
    EXPECT_TRUE(same(k.extent, title));
    EXPECT_EQ(k.collapsed, 1);
    EXPECT_EQ(k.display_state, 0);
    EXPECT_EQ(k.content_height, 16);
    EXPECT_EQ(k.min_content_height, 16);
    EXPECT_EQ(k.menu_id, -1);
    EXPECT_EQ(k.card_menu, nullptr);
    EXPECT_EQ(k.card_value, 7);
    // The mask picks out the anchor bits. The bottom anchor passed in is gone and the three others
    // are set, whatever the caller asked for.
    EXPECT_EQ(k.flags & 0xF00u, kObjTopStays | kObjRightFollows | kObjLeftStays);
    EXPECT_EQ(k.definition_size(), 0) << "cards are not stored in definitions";
    // The value nothing sets, read as a number and as an index.
    EXPECT_TRUE(k.HasValue32());
    EXPECT_TRUE(k.HasIndex());
    // The value has 16 fraction bits and the index is rounded to the nearest whole number, halves
    // upward: 0x28000 is 2.5 and gives 3, while 0x27FFF, one step below, gives 2.
    k.fixed_value = 0x28000;
    EXPECT_EQ(k.GetValue32(), 0x28000);
    EXPECT_EQ(k.GetIndex(), 3);
    k.fixed_value = 0x27FFF;
    EXPECT_EQ(k.GetIndex(), 2);
    k.SetEnabled(false, false);
    EXPECT_EQ(k.disabled, 1);
    k.SetEnabled(true, false);
    EXPECT_EQ(k.disabled, 0);
}

TEST_F(ScoreCard, PressesOnTheTitleBarActAsAUserExpects) {
    score_card_object* colors = card_by_number(1);
    score_card_object* layers = card_by_number(4);
    score_card_object* guide = card_by_number(7);
    ASSERT_TRUE(colors && layers && guide);
    // Taken while the card is open, so these are window positions; the row that reopens the card
    // compares against them.
    const std::vector<Rect> open_children = child_bounds(colors);
    const int16_t layers_top = layers->bounds.top;
    // Forty pixels below the title bar, so a release here is outside the triangle.
    const Point away{int16_t(colors->bounds.bottom + 40), int16_t(colors->bounds.left + 100)};

    // The rows run in order and each starts from the state the one before it left, so they can't
    // be reordered or run alone. The points are functions because cards move between rows and a
    // position computed up front would be stale.
    const struct {
        const char* what;
        std::function<Point()> at;
        std::function<Point()> release; // null: where pressed
        uint32_t modifiers;
        std::function<void()> check;
    } rows[] = {
        {"a press on the triangle released outside it changes nothing", [&] { return triangle(colors); },
         [&] { return away; }, 0,
         [&] {
             EXPECT_FALSE(colors->collapsed);
             EXPECT_EQ(colors->triangle_lit, 0) << "the light goes out with the release";
         }},
        {"the triangle closes an open card: the card below follows, the widgets leave the window",
         [&] { return triangle(colors); }, nullptr, 0,
         [&] {
             EXPECT_TRUE(colors->collapsed);
             // Closing takes away exactly the content height, and the card below moves up by that
             // much.
             EXPECT_EQ(layers->bounds.top, layers_top - colors->content_height);
             const std::vector<Rect> now = child_bounds(colors);
             for (size_t i = 0; i < now.size(); ++i) {
                 // A closed card's widgets are kept relative to the top of its content, which is
                 // the bottom of the title bar when open. With a bar ending at 37, a widget at 59
                 // moves to 22.
                 EXPECT_EQ(now[i].top, open_children[i].top - colors->bounds.bottom) << "measured from 0,0";
                 // State 1 marks a widget hidden along with its card, as against 0 for shown and
                 // -1 for held hidden.
                 EXPECT_EQ(children(colors)[i]->state_id, 1);
             }
         }},
        {"the triangle opens it again where it was", [&] { return triangle(colors); }, nullptr, 0,
         [&] {
             EXPECT_FALSE(colors->collapsed);
             EXPECT_EQ(layers->bounds.top, layers_top);
             const std::vector<Rect> now = child_bounds(colors);
             ASSERT_EQ(now.size(), open_children.size());
             for (size_t i = 0; i < now.size(); ++i)
                 EXPECT_TRUE(same(now[i], open_children[i])) << i;
         }},
        {"Shift on the triangle closes every card", [&] { return triangle(guide); }, nullptr,
         display::modifier_shift,
         [&] {
             // The press was on the guide's triangle alone; the other two cards follow because of
             // Shift.
             for (score_card_object* k : {colors, layers, guide})
                 EXPECT_TRUE(k->collapsed) << k->card_index;
         }},
        {"Shift on the triangle of a closed card opens every card", [&] { return triangle(colors); }, nullptr,
         display::modifier_shift,
         [&] {
             for (score_card_object* k : {colors, layers, guide})
                 EXPECT_FALSE(k->collapsed) << k->card_index;
         }},
        {"the title text of an open card closes it", [&] { return title_text(guide); }, nullptr, 0,
         [&] { EXPECT_TRUE(guide->collapsed); }},
        {"the title text of a closed card opens it alone", [&] { return title_text(guide); }, nullptr, 0,
         [&] {
             // The row before closed only the guide, leaving the other two open, so their closing
             // here is the work of this press.
             EXPECT_FALSE(guide->collapsed);
             EXPECT_TRUE(colors->collapsed);
             EXPECT_TRUE(layers->collapsed);
         }},
        {"the close box hides the card on the press, released elsewhere", [&] { return close_box(guide); },
         [&] {
             // Far below the title bar. The triangle ignores a press released away from it, but
             // the close box has already acted when the button goes down.
             return Point{int16_t(guide->bounds.top + 200), int16_t(guide->bounds.left + 5)};
         },
         0,
         [&] {
             EXPECT_NE(guide->display_state, 0);
             // Widgets held hidden at -1 keep that state when the card is hidden, so only the
             // others are expected at 1.
             for (palette_obj* o : children(guide))
                 if (o->state_id != -1) {
                     EXPECT_EQ(o->state_id, 1);
                 }
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Both points are worked out before the press changes the card, and without a release
        // function the button goes up where it went down.
        const Point at = r.at();
        press(first, at, r.release ? r.release() : at, r.modifiers);
        r.check();
    }
}

TEST_F(ScoreCard, UnderAModalDialogTheLayersCardSwallowsPresses) {
    score_card_object* layers = card_by_number(4);
    score_card_object* colors = card_by_number(1);
    ASSERT_TRUE(layers && colors);
    // The layers card must start closed: a press that got through would open it, so staying closed
    // shows that it was swallowed.
    ASSERT_TRUE(layers->collapsed);
    g_app.under_modal_dialog = 1;
    press(first, triangle(layers), triangle(layers));
    EXPECT_TRUE(layers->collapsed) << "swallowed";
    press(first, triangle(colors), triangle(colors));
    EXPECT_TRUE(colors->collapsed) << "other cards still take presses";
    g_app.under_modal_dialog = 0;
    // The same press with the flag cleared now opens the card, which rules out a badly aimed point
    // as the reason for the first result.
    press(first, triangle(layers), triangle(layers));
    EXPECT_FALSE(layers->collapsed);
}

TEST_F(ScoreCard, TheBrushCautionIconOfTheLayersCardExplainsItselfOnlyWhileTheCautionHolds) {
    score_card_object* layers = card_by_number(4);
    ASSERT_NE(layers, nullptr);
    // Alerts may already have been counted in this run, so the test compares with the count at its
    // start and not with zero.
    const int before = layer_alerts_shown(nullptr);
    brush_caution = 0;
    press(first, caution(layers), caution(layers));
    EXPECT_EQ(layer_alerts_shown(nullptr), before);
    EXPECT_NE(layers->display_state, 0) << "without the caution the press falls on the close box";
    // The first press hid the card, so it has to be shown again before its title bar can be
    // pressed a second time.
    show_card(layers, true);
    brush_caution = 1;
    press(first, caution(layers), caution(layers));
    EXPECT_EQ(layers->display_state, 0) << "the caution's press does not close the card";
    layer_alert_record shown{};
    EXPECT_GT(layer_alerts_shown(&shown), before);
    EXPECT_EQ(shown.id, 226);
    EXPECT_NE(std::string(shown.text).find("composite method"), std::string::npos) << shown.text;
}

TEST_F(ScoreCard, TheMenuArrowPopsUpTheCardsMenu) {
    score_card_object* colors = card_by_number(1);
    ASSERT_NE(colors, nullptr);
    constexpr int16_t kMenu = 2150;
    // The menu may still be in the list from earlier in the run, so it is loaded and inserted only
    // when it is not found.
    if (!get_menu_by_id(kMenu)) insert_menu(load_menu(kMenu), -1);
    ASSERT_NE(get_menu_by_id(kMenu), nullptr);
    colors->menu_id = kMenu;
    colors->card_menu = get_menu_by_id(kMenu);
    set_menu_font(colors->card_menu, 0, 0); // the layer's own font until the card pops it up
    draw_palette_rect(first, nullptr, 0);
    EXPECT_GT(count_colour(first,
                           Rect{int16_t(colors->bounds.top + 4), int16_t(colors->bounds.right - 12),
                                int16_t(colors->bounds.bottom - 5), int16_t(colors->bounds.right - 2)},
                           system_color_rgb(COLOR_3DDKSHADOW)),
              4)
        << "the arrow shows";
    // The press opens the menu below the title bar's right end; its first item is clicked. The choice is
    // stored while a custom palette waits for one.
    g_app.menu_capture_mode = 1;
    // Clears any earlier choice, so the menu and item read back below can only come from this
    // press.
    record_picked_menu_item(0, 0);
    const Point o = port_global_origin(first->window);
    // A POINT takes the horizontal coordinate first. The menu's left edge is 13 pixels in from the
    // bar's right end and its top 1 pixel below the bar; 20 pixels across and half a row down
    // lands in the middle of the first item.
    const POINT item{o.h + colors->bounds.right - 13 + 20,
                     o.v + colors->bounds.bottom + 1 + popup_list_row_height / 2};
    palette_presses::click_then_choose(first, arrow(colors), item);
    int16_t menu = 0, chosen = 0;
    get_picked_menu_item(&menu, &chosen);
    EXPECT_EQ(menu, kMenu);
    EXPECT_EQ(chosen, 1);
    // The arrow lies on the title bar too, but its press neither closes the card nor hides it.
    EXPECT_FALSE(colors->collapsed);
    EXPECT_EQ(colors->display_state, 0);
    // The menu popped up in the application font at 10 pixels.
    int16_t font = -1, size = -1;
    ASSERT_TRUE(get_menu_font(colors->card_menu, &font, &size));
    EXPECT_EQ(font, application_font);
    EXPECT_EQ(size, 10);
}

TEST_F(ScoreCard, TheTitleBarShowsTheLitTriangleAndTheFlashingTitle) {
    score_card_object* colors = card_by_number(1);
    ASSERT_NE(colors, nullptr);
    // The bar is split at 15 pixels from the left: the triangle's strip before it, the title's
    // after it. The title strip stops 34 pixels short of the right end, leaving out the close box
    // and the arrow.
    const Rect tri{colors->bounds.top, colors->bounds.left, colors->bounds.bottom,
                   int16_t(colors->bounds.left + 15)};
    const Rect text{colors->bounds.top, int16_t(colors->bounds.left + 15), colors->bounds.bottom,
                    int16_t(colors->bounds.right - 34)};
    // A first drawing with both flags off shows that neither pure green nor pure red is there by
    // itself, so the counts further down come from the flags.
    draw_palette_rect(first, nullptr, 0);
    EXPECT_EQ(count_colour(first, tri, 0x00FF00), 0);
    EXPECT_EQ(count_colour(first, text, 0xFF0000), 0);
    EXPECT_GT(count_colour(first, text, 0x000000), 5) << "the title in black";
    EXPECT_GT(colors->title_width, 10);
    // The flags are set directly because a finished press has already put the light out. They
    // change nothing on screen until the palette is drawn again.
    colors->triangle_lit = 1;
    colors->title_flash = 1;
    draw_palette_rect(first, nullptr, 0);
    EXPECT_GT(count_colour(first, tri, 0x00FF00), 5) << "the triangle lit";
    EXPECT_GT(count_colour(first, text, 0xFF0000), 5) << "the title flashing";
    EXPECT_FALSE(dialog_input::write_window_png(first->window, "score_card.png").empty());
    colors->triangle_lit = 0;
    colors->title_flash = 0;
}

TEST_F(ScoreCard, OpeningMovesLaterCardsByTheContentAndClosingMovesThemBackExactly) {
    score_card_object* colors = card_by_number(1);
    score_card_object* layers = card_by_number(4);
    ASSERT_TRUE(colors && layers);
    // The height is changed while the card is closed. Opening and closing both move the later
    // cards by content_height, so a change in between would leave them off their old places.
    collapse_card(colors, false);
    colors->content_height = 120;
    const Rect layers_before = layers->bounds;
    const std::vector<Rect> closed = child_bounds(colors);
    expand_card(colors, false);
    EXPECT_EQ(layers->bounds.top, layers_before.top + 120);
    // The content rectangle starts at the bottom of the title bar, shares its sides and is 120
    // pixels high; the extent then covers bar and content together.
    EXPECT_TRUE(same(colors->alt_rect, Rect{colors->bounds.bottom, colors->bounds.left,
                                            int16_t(colors->bounds.bottom + 120), colors->bounds.right}));
    EXPECT_EQ(colors->extent.bottom, colors->bounds.bottom + 120);
    const std::vector<Rect> open = child_bounds(colors);
    for (size_t i = 0; i < open.size(); ++i)
        EXPECT_EQ(open[i].top, closed[i].top + colors->bounds.bottom);
    collapse_card(colors, false);
    EXPECT_TRUE(same(layers->bounds, layers_before));
    EXPECT_TRUE(same(colors->extent, colors->bounds));
    // A closed card has no content rectangle: all four edges are zero, not merely its height.
    EXPECT_TRUE(same(colors->alt_rect, Rect{0, 0, 0, 0}));
    const std::vector<Rect> again = child_bounds(colors);
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_TRUE(same(again[i], closed[i])) << i;
}

TEST_F(ScoreCard, AWidgetHeldHiddenStaysHiddenThroughEveryChangeOfItsCard) {
    score_card_object* colors = card_by_number(1);
    ASSERT_NE(colors, nullptr);
    ASSERT_GE(children(colors).size(), 2u);
    palette_obj* held = children(colors)[0];
    palette_obj* free = children(colors)[1];
    // Set while the card is open, so the steps below begin with a widget that would otherwise be
    // visible.
    held->state_id = -1;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"collapse", [&] { collapse_card(colors, true); }},
        {"expand", [&] { expand_card(colors, true); }},
        {"hide", [&] { hide_card(colors, true); }},
        {"show", [&] { show_card(colors, true); }},
    };
    // The steps depend on their order: they close, open, hide and show the card in turn, so it
    // ends open and shown. The second widget, not held, must then be back at 0, which proves the
    // steps did reach the widgets.
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        EXPECT_EQ(held->state_id, -1);
    }
    EXPECT_EQ(free->state_id, 0) << "open and shown again";
}

TEST_F(ScoreCard, ButtonsFlowInFortyFourPixelCellsAndCustomButtonsTakeTheirCell) {
    const Rect title{0, 0, 17, 200};
    score_card_object k(1, 0x8000000, nullptr, &title, reinterpret_cast<ConstStringPtr>("\x04Grid"));
    k.content_height = 200;
    std::vector<palette_obj*> made;
    for (int i = 0; i < 5; ++i) {
        const Rect r{0, 0, 20, 30};
        made.push_back(
            new palette_obj(int16_t(10 + i), palette_kind_push_btn, 0, nullptr, nullptr, &r, nullptr));
        append_card_child(&k, made.back());
    }
    k.layout_card_buttons();
    // Closed: the grid area's top-left is 0,0.
    const int16_t lefts[] = {17, 61, 105, 149, 17};
    const int16_t tops[] = {22, 22, 22, 22, 66};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(made[size_t(i)]->bounds.left, lefts[i]) << i;
        EXPECT_EQ(made[size_t(i)]->bounds.top, tops[i]) << i;
    }
    // A custom palette button in row 1, column 2, below the title bar of an open card.
    for (palette_obj* o : made)
        unlink_card_child(&k, o);
    // Opened before the button is added, so the layout now measures from the bottom of the title
    // bar at 17 and not from 0.
    expand_card(&k, false);
    const Rect r{0, 0, 32, 32};
    auto* button = new palette_obj(20, palette_kind_push_btn, 0, nullptr, nullptr, &r, nullptr);
    // With a command attached, the button goes to the cell the command names and not to the next
    // one free, even though it is the card's only child. Rows and columns count from 0.
    button->command = new CCmdMenuCmd();
    button->command->row = 1;
    button->command->column = 2;
    append_card_child(&k, button);
    k.layout_card_buttons();
    // Column 2 starts at 10 + 2 * 44 = 98 and row 1 at 10 + 44 = 54 below the bar; centring the 32
    // pixel button adds 6, giving left 104 and top 77.
    EXPECT_EQ(button->bounds.left, 98 + (44 - 32) / 2);
    EXPECT_EQ(button->bounds.top, 17 + 54 + (44 - 32) / 2);
    // Taken out of the card before it is deleted, so the card, which lives until the end of the
    // test, keeps no pointer to it.
    unlink_card_child(&k, button);
    delete button;
    for (palette_obj* o : made)
        delete o;
}

TEST_F(ScoreCard, HitsCursorsRedrawsAndResizingFollowTheCardsParts) {
    score_card_object* colors = card_by_number(1);
    ASSERT_NE(colors, nullptr);
    ASSERT_FALSE(colors->collapsed);
    draw_palette_rect(first, nullptr, 0);
    EXPECT_EQ(colors->hit_test(triangle(colors)), colors);
    palette_obj* child = children(colors).back();
    const Point inside{int16_t((child->bounds.top + child->bounds.bottom) / 2),
                       int16_t((child->bounds.left + child->bounds.right) / 2)};
    // The child's own answer is the expected one, so the check is that the card passes the hit on,
    // whatever the child returns for its middle.
    EXPECT_EQ(colors->hit_test(inside), child->hit_test(inside));
    EXPECT_EQ(colors->hit_test(Point{int16_t(colors->extent.bottom + 50), 5}), nullptr);

    const Point o = port_global_origin(first->window);
    // Events carry global positions, so the window's origin is added to the local point.
    auto cursor_at = [&](Point local) {
        event_record e{};
        e.where = Point{int16_t(local.v + o.v), int16_t(local.h + o.h)};
        return colors->cursor_for(e);
    };
    EXPECT_EQ(cursor_at(triangle(colors)), 140);
    // The point is 20 pixels past the title's width, counted from the bar's left edge, in the gap
    // before the close box.
    EXPECT_EQ(cursor_at(mid(colors, int16_t(colors->bounds.left + colors->title_width + 20))), 205)
        << "the grip beyond the title";
    EXPECT_EQ(cursor_at(close_box(colors)), 140);

    // A redraw invalidates the title bar only.
    draw_palette_rect(first, nullptr, 0);
    // Validating the whole window empties its update region, so what is found in it afterwards
    // comes from the Redraw call alone.
    Rect port{};
    get_window_port_rect(first->window, &port);
    validate_window_rect(first->window, &port);
    colors->Redraw(false);
    RgnHandle dirty = new_region();
    get_window_update_region(first->window, dirty);
    Rect dirty_bounds{};
    get_region_bounds(dirty, &dirty_bounds);
    dispose_region(dirty);
    // Only the bounding box of the region is compared; it is in the window's own coordinates, as
    // the card's bounds are.
    EXPECT_TRUE(same(dirty_bounds, colors->bounds));

    // The content grows with the palette, and the widgets with it.
    const int16_t height = colors->content_height;
    const Rect alt = colors->alt_rect;
    // The arguments are the changes in width and height, in that order.
    colors->resize_by(10, 6);
    EXPECT_EQ(colors->content_height, height + 6);
    EXPECT_EQ(colors->alt_rect.right, alt.right + 10);
    EXPECT_EQ(colors->alt_rect.bottom, alt.bottom + 6);
    EXPECT_EQ(colors->bounds.right, alt.right + 10) << "the title bar stretches";
    // An open card's widgets move with it.
    const std::vector<Rect> before = child_bounds(colors);
    colors->move_by(0, 5);
    const std::vector<Rect> after = child_bounds(colors);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].top, before[i].top + 5) << i;
}

} // namespace
