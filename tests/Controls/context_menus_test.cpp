// Context menus of the tools and lists: a context click with the brush opens its menu in a real pop-up
// driven by injected input, where "Size Up" grows the brush; each tool kind builds its own menu; brush
// sizes keep to their limits; the last chosen item is offered again; a list without a menu reports it;
// the rotate menu turns the view by quarter turns.
#include "Controls/context_menus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "Base/fixed_exp_log.h"
#include "Base/general_prefs.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/tool_context_menus.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/view_setting_commands.h"
#include "Commands/menu_conditions.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/clipboard_sync.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/dialog_fixture.h"
#include "support/engine_test_setup.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// A radius as the size controls keep it: through the logarithm the Brush Size slider shows.
float held_radius(float radius) {
    // The radius becomes 16.16 fixed point, with the added half rounding it (30.0 becomes
    // 1966080), and returns through fixed_log and fixed_exp, so it may come back slightly changed.
    // Expected sizes must take the same path to compare equal with a stepped radius.
    return float(fixed_exp(fixed_log(int32_t(radius * 65536.0 + 0.5))) / 65536.0);
}

// SetUp writes this into the brush size step preference. The sizes expected below rest on it: 20
// grows to 30 or shrinks to 10, and 745 would reach 755 but for the upper limit.
constexpr float kStep = 10.0f;

struct ContextMenusTest : DialogFixture {
    WindowPtr window = nullptr;
    int16_t main_file = -1;
    saved_globals kept;

    void SetUp() override {
        DialogFixture::SetUp();
        set_alerts_silenced(false);
        main_file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                            fsRdPerm);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, at
        // that point with nothing kept yet.
        ASSERT_NE(main_file, -1);
        files.push_back(main_file);
        // The old values must be kept before the assignments below, or TearDown would put the
        // test's own values back.
        kept.keep(g_app.main_resource_file, current_variant, general_prefs);
        g_app.main_resource_file = main_file;
        general_prefs.set_f32(prefs_offset::brush_size_step, kStep);
        current_variant.version_number = 1;
        current_variant.radius = 20.0f;
        // A Pascal string: the first byte is the length, 8, and the hex escape ends at "T" because
        // that is no hex digit. The copy takes the closing zero too, 10 bytes in all.
        const char name[] = "\x08Test Pen";
        std::memcpy(current_variant.variant_name, name, sizeof name);
        const Rect bounds{100, 100, 400, 500};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\004Doc1"), true, 1, window_in_front(),
                            false, nullptr);
        ASSERT_NE(window, nullptr);
        set_port(window);
    }
    void TearDown() override {
        // The globals get their earlier values back before the base fixture tears down, so g_app
        // no longer names this test's resource file by then.
        kept.put_back();
        DialogFixture::TearDown();
    }

    // A right-button press and release at a local point of the window, taken from the queue as the click
    // handler gets it (its point local to the window); the release stays queued.
    event_record context_press(Point local) {
        const POINT p = dialog_input::screen_point(window, local);
        display::inject_mouse_move(p.x, p.y, 0, 0);
        display::inject_mouse_down(p.x, p.y, display::button_right, 0);
        display::inject_mouse_up(p.x, p.y, display::button_right, 0);
        // Events ahead of the press, such as the mouse move, are dropped. If the queue runs dry
        // first, the loop ends with some other kind in e, so a caller that depends on the press
        // should check the kind.
        event_record e{};
        while (wait_next_event(every_event, &e, 0, nullptr) && e.kind != mouse_down_event) {
        }
        // global_to_local converts by the current port, so the window has to be made current
        // first.
        set_port(window);
        global_to_local(&e.where);
        return e;
    }

    // A click on row `item` of a pop-up list opened at the window's local point.
    void click_row(Point opened_at, int16_t item) {
        // The click is only queued here. Callers do this before they open the menu, because the
        // call that shows it does not return until the menu has closed.
        const POINT p = dialog_input::screen_point(window, opened_at);
        // Aims at the middle of the row, counting rows from 1 and starting one pixel below the
        // opening point: item 1 lies 1 plus half a row down, item 2 lies 1 plus one and a half
        // rows down.
        const int y = p.y + 1 + (item - 1) * popup_list_row_height + popup_list_row_height / 2;
        display::inject_mouse_move(p.x + 10, y, 0, 0);
        display::inject_mouse_down(p.x + 10, y, display::button_left, 0);
        display::inject_mouse_up(p.x + 10, y, display::button_left, 0);
    }
};

TEST_F(ContextMenusTest, ControlClickWithTheBrushOpensItsMenuWhereSizeUpGrowsTheBrush) {
    const Point at{60, 80};
    event_record press = context_press(at);
    ASSERT_EQ(press.kind, mouse_down_event);
    ASSERT_TRUE(is_context_click(&press)) << std::hex << press.modifiers;

    click_row(at, 1);
    tool_context_click(&press, tool_kind_brush);

    // Row 1 adds the step of 10 to the radius of 20 from SetUp. The size on display has to follow
    // the variant's radius.
    EXPECT_FLOAT_EQ(current_variant.radius, held_radius(30.0f));
    EXPECT_FLOAT_EQ(displayed_brush_size, held_radius(30.0f));
    EXPECT_EQ(get_menu_by_id(kBrushMenu), nullptr) << "the menu is taken out of the menu list after";
    // The last frame shown holds the menu open at the click.
    const POINT p = dialog_input::screen_point(window, at);
    // In the order top, left, bottom, right: a margin of 4 above and to the left, and room for the
    // six rows of the brush menu below the click.
    const Rect shot{int16_t(p.y - 4), int16_t(p.x - 4), int16_t(p.y + 6 * popup_list_row_height + 8),
                    int16_t(p.x + 240)};
    EXPECT_FALSE(dialog_input::write_screen_png(shot, "context_menu_brush.png").empty());
}

TEST_F(ContextMenusTest, EscapeChoosesNothingAndTheMenuIsStillTakenAway) {
    event_record press = context_press(Point{40, 40});
    dialog_input::press_escape();
    tool_context_click(&press, tool_kind_brush);
    // Compared with the plain 20, not held_radius, since a cancelled menu must leave the radius
    // untouched.
    EXPECT_FLOAT_EQ(current_variant.radius, 20.0f);
    EXPECT_EQ(get_menu_by_id(kBrushMenu), nullptr);
}

TEST_F(ContextMenusTest, TheLastChosenItemIsOfferedUnderTheMouseNextTime) {
    // One handler serves both openings, because it carries last_item from the first to the second.
    context_menu_handler handler;
    const Point at{50, 50};
    event_record press = context_press(at);
    click_row(at, 2);
    show_tool_context_menu(&handler, &press, tool_kind_brush);
    EXPECT_EQ(handler.last_item, 2);
    EXPECT_FLOAT_EQ(current_variant.radius, held_radius(10.0f));
    // Return takes the item offered: Size Down again.
    press = context_press(at);
    dialog_input::press_return();
    show_tool_context_menu(&handler, &press, tool_kind_brush);
    // 10 less the step of 10 would be 0, so the lower limit of 1 decides.
    EXPECT_FLOAT_EQ(current_variant.radius, 1.0f);
    // The menu object stays in the handler after the menu closes, and here the test has to free
    // it.
    delete handler.menu;
}

TEST_F(ContextMenusTest, EachToolKindBuildsItsOwnMenu) {
    const struct {
        int16_t tool;
        int16_t menu_id; // 0: no menu object
        int16_t items;
        int16_t checked; // 0: none
    } cases[] = {
        {tool_kind_brush, kBrushMenu, 6, 6}, // the resource's five, then the current variant, checked
        {tool_kind_cloner, kBrushMenu, 6, 6},
        {tool_kind_rubber_stamp, kBrushMenu, 2, 0}, // the rubber stamp and eraser keep Size Up and Size Down
        {tool_kind_eraser, kBrushMenu, 2, 0},
        {tool_kind_magnifier, kMagnifierMenu, 5, 0},
        {tool_kind_grabber, kGrabberMenu, 3, 0},
        {tool_kind_rotate_page, kRotateMenu, 3, 0},
        {tool_kind_crop, kCropMenu, 2, 0},
        {tool_kind_paint_bucket, kBucketMenu, 3, 0},
        {tool_kind_dropper, kDropperMenu, 3, 0},
        {tool_kind_rectangular_selection, kSelectAllMenu, 1, 0}, // no canvas, so no selection
        {tool_kind_selection_adjuster, kSelectAllMenu, 1, 0},
        {tool_kind_layer_adjuster, kLayerAdjusterMenu, 1, 0}, // no layers: only the canvas item
        {6, 0, 0, 0},
        {tool_kind_shape_maker, 0, 0, 0},
        {0, 0, 0, 0},
    };
    // This local hides the fixture's member of the same name and keeps only current_canvas.
    const saved_globals kept{current_canvas};
    current_canvas = nullptr;
    for (const auto& c : cases) {
        // The factory gives null for a kind without a menu. Otherwise the caller owns the object
        // and deletes it at the end of the round.
        CContextMenu* object = make_tool_context_menu(c.tool);
        if (c.menu_id == 0) {
            EXPECT_EQ(object, nullptr) << c.tool;
            continue;
        }
        ASSERT_NE(object, nullptr) << c.tool;
        MenuHandle menu = object->BuildMenu(nullptr);
        ASSERT_NE(menu, nullptr) << c.tool;
        EXPECT_EQ(object->MenuId(), c.menu_id) << c.tool;
        EXPECT_EQ(get_menu_id(menu), c.menu_id) << c.tool;
        EXPECT_EQ(count_menu_items(menu), c.items) << c.tool;
        // Items count from 1, so a checked value of 0 matches none of them and the loop then
        // demands that no item is marked.
        for (int16_t i = 1; i <= count_menu_items(menu); ++i)
            EXPECT_EQ(get_menu_item_mark(menu, i), i == c.checked ? kCheckMark : 0)
                << c.tool << " item " << i;
        if (c.tool == 26) {
            EXPECT_FALSE(is_menu_item_enabled(menu, 1)) << "nothing to reset without a turned view";
        }
        // Building again frees the first menu (the sanitizers see a menu freed twice or lost).
        if (c.tool == 1 || c.tool == 2) {
            MenuHandle again = object->BuildMenu(nullptr);
            ASSERT_NE(again, nullptr);
            // The first handle is dead once the menu has been built again, so the clean-up below
            // must use the new one.
            menu = again;
        }
        // Out of the menu list first, then freed, so that the list is not left holding a freed
        // menu.
        remove_menu(menu);
        free_menu(menu);
        delete object;
    }
}

TEST_F(ContextMenusTest, BrushSizeStepsKeepWithinOneAndSevenHundredFifty) {
    const struct {
        float start;
        int16_t item;
        float want;
    } cases[] = {
        {745.0f, 1, 750.0f}, {5.0f, 2, 1.0f},     {100.0f, 1, 110.0f},
        {100.0f, 2, 90.0f},  {750.0f, 1, 750.0f}, {1.0f, 2, 1.0f},
        {100.0f, 3, 100.0f}, {100.0f, 5, 100.0f}, {100.0f, 0, 100.0f}, // items that do nothing
    };
    CBrushContextMenu menu;
    for (const auto& c : cases) {
        // The radius is set afresh for each case, so one menu object can serve them all and the
        // order of the cases does not matter.
        current_variant.radius = c.start;
        menu.DoCommand(nullptr, c.item);
        // Only items 1 and 2 send the radius through the logarithm. The other items must leave the
        // exact starting value, so they are compared without held_radius.
        const bool steps = c.item == 1 || c.item == 2;
        EXPECT_FLOAT_EQ(current_variant.radius, steps ? held_radius(c.want) : c.want)
            << c.start << " item " << c.item;
    }
}

TEST_F(ContextMenusTest, AListWithoutAMenuReportsItAndTheLayerListKeepsItsHolder) {
    // The second owner is only an address to recognise here; the fixture serves as a handy one.
    list_context_menu_holder* holder = new_list_context_menu_holder_with_second_owner(this);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->second_owner, this);
    // Counted beforehand, so that alerts from earlier tests do not matter and the checks below can
    // ask for exactly one more.
    const int shown = layer_alerts_shown(nullptr);
    event_record press = context_press(Point{30, 30});
    dialog_input::press_escape();
    popup_list_context_menu(holder, &press, kMaskListKind, true);
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), shown + 1);
    EXPECT_NE(std::string(last.text).find("not available"), std::string::npos) << last.text;
    ASSERT_NE(holder->menu, nullptr);
    // This frees the menu and clears the pointer but leaves the holder usable: it is passed on
    // again below and disposed of only at the end.
    delete_list_context_menu(holder);
    EXPECT_EQ(holder->menu, nullptr);
    // A kind without a menu makes nothing and shows nothing.
    popup_list_context_menu(holder, &press, 9, true);
    EXPECT_EQ(holder->menu, nullptr);
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1);
    dispose_list_context_menu_holder(holder);
}

TEST(ContextMenuRotation, QuarterTurnsGoToTheOneBeforeOrAfter) {
    const double q = M_PI / 2;
    // An angle already on a quarter turn must move a whole quarter, not stay: 90 degrees gives 0
    // and 180. Between quarters the nearest on each side is taken, so 3.5 quarters gives 3 and 4.
    // Nothing is wrapped to one turn: before 0 comes minus 90 degrees.
    const struct {
        double angle;
        double previous, next;
    } cases[] = {
        {q, 0, 2 * q}, // exactly 90 degrees
        {0.3, 0, q},   {2 * q, q, 3 * q}, {3.5 * q, 3 * q, 4 * q}, {0.0, -q, q},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(previous_quarter_turn(c.angle), c.previous, 1e-9) << c.angle;
        EXPECT_NEAR(next_quarter_turn(c.angle), c.next, 1e-9) << c.angle;
    }
}

TEST(ContextMenuRotation, TheRotateMenuTurnsTheViewAndShowsTheAngle) {
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("context_menus"));
    canvas* c = new_canvas(40, 60, nullptr, 0xFFFFFFFF, false);
    ASSERT_NE(c, nullptr);
    // The menu's commands turn the current canvas, so the new one has to take that place while the
    // old is kept.
    saved_globals document{current_canvas};
    current_canvas = c;
    // Made before the first turn, so that it hears every angle sent to the element.
    element_listener angle(kElementCanvasRotationAngle);
    CRotateContextMenu menu;
    set_canvas_rotation(M_PI / 2);
    // Angles are radians in 16.16 fixed point: a quarter turn is 102944.
    EXPECT_EQ(c->view_angle, int32_t(std::lround(M_PI / 2 * 65536)));
    // The four values are cosine, sine, minus sine and cosine in 16.16. They must be exactly 0 and
    // 0x10000 at a quarter turn, although the floating-point cosine of M_PI / 2 is not quite 0.
    EXPECT_EQ(c->view_rotation[0], 0);
    EXPECT_EQ(c->view_rotation[1], 0x10000);
    EXPECT_EQ(c->view_rotation[2], -0x10000);
    EXPECT_EQ(c->view_rotation[3], 0);
    menu.DoCommand(nullptr, 3); // on to 180 degrees
    EXPECT_EQ(c->view_angle, int32_t(std::lround(M_PI * 65536)));
    EXPECT_EQ(c->view_rotation[0], -0x10000);
    menu.DoCommand(nullptr, 2); // back to 90
    menu.DoCommand(nullptr, 2); // back to 0
    // Two steps back from 180 degrees must land on exactly 0, with no rounding left over.
    EXPECT_EQ(c->view_angle, 0);
    set_canvas_rotation(-M_PI / 2); // shown as 270 degrees
    // The element is sent the angle brought into one positive turn: minus 90 degrees arrives as
    // 270, which is 308831 in 16.16.
    EXPECT_EQ(angle.heard().value32, int32_t(std::lround(3 * M_PI / 2 * 65536)));
    menu.DoCommand(nullptr, 1); // reset
    EXPECT_EQ(c->view_angle, 0);
    EXPECT_EQ(c->view_rotation[0], 0x10000);
    EXPECT_EQ(c->view_rotation[1], 0);
    EXPECT_EQ(angle.heard().value32, 0);
    // The global is put back before the canvas is disposed of, so it does not point at a freed
    // canvas.
    document.put_back();
    dispose_layer(c);
}

} // namespace

namespace {

// A canvas with two named layers, made current for the test.
struct layered_canvas {
    canvas* c = nullptr;
    picture* bottom = nullptr;
    picture* top = nullptr;
    // Member initialisers run before the constructor's body, so this keeps the canvas that was
    // current before the body replaces it.
    saved_globals kept{current_canvas};
    layered_canvas() {
        c = new_canvas(40, 60, nullptr, 0xFFFFFFFF, false);
        // On a failure the constructor simply returns, leaving current_canvas alone and the
        // pointers not yet reached null. A test therefore has to check the member it needs; top is
        // filled last, so a non-null top means that everything was made.
        if (!c) return;
        for (auto [slot, name] : {std::pair{&bottom, "\006Bottom"}, std::pair{&top, "\003Top"}}) {
            picture* l = new_picture(20, 20, 0xFF000000u);
            if (!l) return;
            l->bounds = Rect{0, 0, 20, 20};
            // Copies the length byte and the characters but not the closing zero: 7 bytes for
            // "Bottom".
            std::memcpy(l->name, name, size_t(name[0]) + 1);
            // The list is a ring, so inserting after the head's prev appends at the end: Bottom
            // comes first and Top last.
            list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(l)));
            *slot = l;
        }
        current_canvas = c;
    }
    ~layered_canvas() {
        // Runs before the disposal, so that current_canvas is off this canvas when it is freed.
        kept.put_back();
        if (c) dispose_layer(c);
    }
};

void ensure_tile_library() {
    static bool started = false;
    // The library is started once for all the tests that call this. A failed start returns before
    // the flag is set, so the next caller tries again.
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("context_menus_layers"));
    started = true;
}

TEST_F(ContextMenusTest, TheLayerAdjusterListsTheLayersThenTheCanvasAndChoosesByName) {
    ASSERT_NO_FATAL_FAILURE(ensure_tile_library());
    layered_canvas doc;
    ASSERT_NE(doc.top, nullptr);
    CLayerAdjusterContextMenu menu;
    MenuHandle m = menu.BuildMenu(nullptr);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(count_menu_items(m), 3);
    Str255 text = {};
    // The menu runs against the order of the list: the layer appended last comes first, and the
    // canvas follows the layers.
    const char* want[] = {"Top", "Bottom", "Canvas"};
    for (int16_t i = 1; i <= 3; ++i) {
        get_menu_item_text(m, i, text);
        EXPECT_EQ(pstring_text(text), want[i - 1]) << i;
    }
    menu.DoCommand(nullptr, 2);
    // Item 2 is "Bottom", the second row of the menu, though it is the first layer in the list.
    EXPECT_EQ(doc.c->current_layer, doc.bottom);
    menu.DoCommand(nullptr, 0);
    EXPECT_EQ(doc.c->current_layer, doc.bottom) << "item 0 does nothing";
    menu.DoCommand(nullptr, 3);
    EXPECT_EQ(doc.c->current_layer, nullptr) << "the canvas item deselects every layer";
    remove_menu(m);
    free_menu(m);
}

TEST_F(ContextMenusTest, TheSelectionMenuIsChosenOnceByWhetherThereIsASelection) {
    ASSERT_NO_FATAL_FAILURE(ensure_tile_library());
    layered_canvas doc;
    ASSERT_NE(doc.c, nullptr);
    CSelectionContextMenu first;
    EXPECT_EQ(first.MenuId(), kSelectAllMenu);
    // This creates a selection after the first object has already settled on its menu, which is
    // what the next checks need.
    first.DoCommand(nullptr, 1); // Select All
    EXPECT_TRUE(canvas_has_selection(doc.c));
    EXPECT_EQ(first.MenuId(), kSelectAllMenu) << "decided once for the object";
    // A new object makes its own decision, and by now there is a selection, so it takes the other
    // menu.
    CSelectionContextMenu second;
    MenuHandle m = second.BuildMenu(nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(get_menu_id(m), kSelectionMenu);
    EXPECT_EQ(count_menu_items(m), 4);
    remove_menu(m);
    free_menu(m);
}

TEST_F(ContextMenusTest, TheLayerListMenuDisablesWhatTheLayersDoNotAllow) {
    ASSERT_NO_FATAL_FAILURE(ensure_tile_library());
    {
        // The part without a document has its own block, so its menu object and kept globals are
        // gone before layered_canvas keeps and replaces current_canvas.
        const saved_globals kept{current_canvas};
        current_canvas = nullptr;
        CLayerListPContextMenu menu;
        MenuHandle m = menu.BuildMenu(nullptr);
        ASSERT_NE(m, nullptr);
        for (int16_t i : {1, 3, 4})
            EXPECT_FALSE(is_menu_item_enabled(m, i)) << "without a document, item " << i;
        remove_menu(m);
        free_menu(m);
    }
    layered_canvas doc;
    ASSERT_NE(doc.c, nullptr);
    CLayerListPContextMenu menu;
    MenuHandle m = menu.BuildMenu(nullptr);
    ASSERT_NE(m, nullptr);
    // The conditions are read from the program rather than assumed, so the checks test which
    // conditions each item depends on, not whether they hold for this document. Item 4 needs all
    // three.
    const bool c4 = menu_condition_met(4), c32 = menu_condition_met(32), c118 = menu_condition_met(118);
    EXPECT_EQ(is_menu_item_enabled(m, 1), c4 && c32);
    EXPECT_EQ(is_menu_item_enabled(m, 3), c32 && c118);
    EXPECT_EQ(is_menu_item_enabled(m, 4), c4 && c32 && c118);
    // Building again replaces the menu built before.
    MenuHandle again = menu.BuildMenu(nullptr);
    ASSERT_NE(again, nullptr);
    // Only the second menu is released here. The first was freed when the menu was built again,
    // and releasing it too would free it twice.
    remove_menu(again);
    free_menu(again);
}

} // namespace
