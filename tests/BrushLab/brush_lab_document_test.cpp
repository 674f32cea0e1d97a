// The brush lab's document: Brush Lab opens one lab canvas with the brush in hand, the lab's panel takes its
// own presses, each background clears the canvas to itself (through the panel's buttons and the menu's
// commands), a stroke dragged over the picture paints with the current variant over it, Clear gives the
// background back, and closing the lab lets go of its object and gives back the tool it replaced. The lab
// window with a stroke is written to brush-lab/ under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppShell/activation.h"
#include "AppShell/menu_guids.h"
#include "AppShell/mouse_down.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "BrushLab/brush_lab_background.h"
#include "BrushLab/brush_lab_commands.h"
#include "BrushLab/brush_lab_handler.h"
#include "BrushLab/brush_lab_startup.h"
#include "BrushLab/brush_lab_window.h"
#include "BrushLab/brush_lab_switching_palette.h"
#include "BrushLab/brush_tracker.h"
#include "BrushLab/tracker_element_procs.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "CommandRegistry/menu_item_record.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_command_services.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Palettes/brush_lab_palette.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/shortcut_manager.h"
#include "Palettes/widget_records.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Platform/Win32/win32.h"
#include "Selections/selection_command_services.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_input.h"
#include "support/engine_test_setup.h"
#include "support/evt_fixture.h"
#include "support/saved_globals.h"
#include "support/window_png.h"

namespace lab_document_test {

constexpr uint32_t kInk = 0x102060;
constexpr uint32_t kSecondary = 0x40C080;

class BrushLabDocument : public evt_test::LayerFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_engine());
        evt_test::LayerFixture::SetUp();
        set_alerts_silenced(false);
        dar_input::clear_queue();
        if (!tablet_object()) create_tablet();
        ASSERT_NE(tablet_object(), nullptr);
        drain_tablet();
        kept_.keep(current_variant, current_tool_kind);
        make_round_brush(4.0f, 0.1f);
        set_primary_and_secondary_colors(kInk, kSecondary);
        current_tool_kind = tool_kind_dropper;
        // The toolbox is not built here: the tool the lab chooses is taken as the toolbox would take it.
        chosen_tools().clear();
        set_tool_chooser([](int16_t kind) {
            chosen_tools().push_back(kind);
            current_tool_kind = kind;
        });
    }
    static std::vector<int16_t>& chosen_tools() {
        static std::vector<int16_t> kinds;
        return kinds;
    }
    void TearDown() override {
        if (stroke_input.stroke_active) end_brush_stroke(nullptr);
        dar_input::clear_queue();
        drain_tablet();
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_layer(c);
        }
        for (canvas*& c : window_menu_documents)
            c = nullptr;
        current_canvas = nullptr;
        untitled_counter = 1;
        if (menu_) {
            free_menu(menu_);
            menu_ = nullptr;
        }
        set_port(nullptr);
        dispose_all_windows();
        kept_.put_back();
        set_tool_chooser(select_tool);
        evt_test::LayerFixture::TearDown();
    }
    static void drain_tablet() {
        TQXScaledTabletPacket p;
        while (tablet_object()->ReadScaledPacket(p)) {
        }
    }
    static void start_engine() {
        static bool started = false;
        if (started) return;
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("brushlab"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        ASSERT_TRUE(alloc_kept_points());
        started = true;
    }
    static layer_window* window_of(const canvas* c) { return static_cast<layer_window*>(c->window); }
    static window_record* record_of(const canvas* c) { return get_window_record(window_of(c)); }
    static void take_presenter_events() {
        for (int i = 0; i < 200 && display::current().has_pending(); ++i)
            is_mouse_button_down();
    }
    // A press and release at a window point, as the main loop hands them on.
    static void click(const canvas* c, Point local) {
        const Point origin = port_global_origin(window_of(c));
        display::inject_mouse_move(origin.h + local.h, origin.v + local.v, 0, 0);
        display::inject_mouse_down(origin.h + local.h, origin.v + local.v, display::button_left, 0);
        event_record e{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        handle_mouse_down(&e, 1);
        ASSERT_NO_FATAL_FAILURE(release(c, local));
    }
    static void release(const canvas* c, Point local) {
        take_presenter_events();
        window_record* r = record_of(c);
        event_record idle{};
        if (r->wants_idle) r->idle(r, &idle);
        const Point origin = port_global_origin(window_of(c));
        display::inject_mouse_up(origin.h + local.h, origin.v + local.v, display::button_left, 0);
        event_record up{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_up_event), &up, 0, nullptr));
        if (g_app.tracking_record) g_app.tracking_record->mouse_up(g_app.tracking_record, &up);
        take_presenter_events();
    }
    // A drag with the left button along a row of the picture, from column `from` to `to`.
    static void drag_row(const canvas* c, int row, int from, int to) {
        const Rect& pic = c->picture_window_rect;
        const Point origin = port_global_origin(window_of(c));
        const int y = origin.v + pic.top + row;
        display::inject_mouse_move(origin.h + pic.left + from, y, 0, 0);
        display::inject_mouse_down(origin.h + pic.left + from, y, display::button_left, 0);
        for (int x = from; x <= to; x += 4)
            display::inject_mouse_move(origin.h + pic.left + x, y, display::button_left, 0);
        event_record e{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        handle_mouse_down(&e, 1);
        ASSERT_NO_FATAL_FAILURE(release(c, Point{int16_t(pic.top + row), int16_t(pic.left + to)}));
    }
    static uint32_t pixel(const canvas* c, int x, int y) {
        uint32_t v = 0;
        slot_database(c->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v & 0xFFFFFF;
    }
    static Point centre(const Rect& r) {
        return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
    }
    // Whether the state procedure of a background kind marks item 1 (3: the document items' 1 to 3) of a menu
    // of the test's own.
    bool item_marked(int16_t kind, int16_t item = 1) {
        if (!menu_) {
            unsigned char title[] = {1, 'T'}, text[] = {1, 'x'};
            menu_ = create_menu(kTestMenu, title);
            for (int i = 0; i < 3; ++i)
                append_menu(menu_, text);
            insert_menu(menu_, kHierarchicalMenu);
        }
        check_menu_item(menu_, item, 1);
        menu_item_record record{1, kTestMenu, item, 0};
        brush_lab_background_state_of(kind, &record);
        return get_menu_item_mark(menu_, item) != 0;
    }
    static constexpr int16_t kTestMenu = 3901;
    MenuHandle menu_ = nullptr;

    saved_globals kept_;
};

TEST_F(BrushLabDocument, BrushLabOpensOneLabCanvasWithTheBrushInHand) {
    EXPECT_EQ(open_brush_lab_canvas(), nullptr);
    EXPECT_FALSE(item_marked(lab_background_none)) << "no lab, no mark";
    open_brush_lab();
    canvas* lab = open_brush_lab_canvas();
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->is_brush_lab, 1);
    EXPECT_EQ(current_canvas, lab);
    EXPECT_EQ(current_tool_kind, tool_kind_brush) << "the lab puts the brush in hand";
    BLEventHandler* handler = brush_lab_handler_of(lab);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->Full());
    EXPECT_TRUE(handler->Active());
    EXPECT_EQ(handler->ToolIndex(), tool_kind_dropper - 1);
    EXPECT_EQ(handler->Background().kind, lab_background_none);
    EXPECT_TRUE(item_marked(lab_background_none));
    EXPECT_FALSE(item_marked(lab_background_checkered));
    for (canvas* listed : window_menu_documents)
        EXPECT_NE(listed, lab) << "the lab is not a document of the Window menu";

    // Another document comes forward; Brush Lab then brings the lab back instead of making a second.
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    EXPECT_NE(current_canvas, lab);
    EXPECT_FALSE(handler->Active());
    open_brush_lab();
    EXPECT_EQ(current_canvas, lab);
    EXPECT_TRUE(handler->Active());
    EXPECT_EQ(open_document_list().size(), 2u);

    // Closing the lab lets go of its object (the sanitizers see it freed) and gives back the dropper.
    close_document_window(lab);
    dispose_layer(lab);
    EXPECT_EQ(open_brush_lab_canvas(), nullptr);
    EXPECT_EQ(current_tool_kind, tool_kind_dropper);
    EXPECT_EQ(chosen_tools(), (std::vector<int16_t>{tool_kind_brush, tool_kind_dropper}));
    EXPECT_EQ(BLBrushController::Instance()->ListenerCount(), 0u);
}

// Each background, chosen from the lab's panel or its menu command: the canvas shows it, a stroke paints over
// it with the current variant, and Clear gives the background back without the stroke.
TEST_F(BrushLabDocument, ALabCanvasPaintsOverEachBackground) {
    // The document whose picture becomes a background: its left half red, its right half blue.
    canvas* other = nullptr;
    ASSERT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    other = current_canvas;
    for (int16_t y = 0; y < other->height; ++y) {
        std::vector<uint32_t> row(size_t(other->width));
        for (int16_t x = 0; x < other->width; ++x)
            row[size_t(x)] = x < 60 ? 0xFF0000 : 0x0000FF;
        slot_database(other->image_plane)->pb_put(y, 0, other->width, row.data());
    }
    open_brush_lab();
    canvas* lab = open_brush_lab_canvas();
    ASSERT_NE(lab, nullptr);
    BLEventHandler* handler = brush_lab_handler_of(lab);

    struct sample {
        int x, y;
        uint32_t expected;
    };
    struct background_case {
        const char* what;
        int16_t kind;
        bool from_panel; // through the panel's button, else through the menu's command
        std::vector<sample> samples;
    };
    const background_case cases[] = {
        {"checkered box",
         lab_background_checkered,
         true,
         {{0, 0, kLabCheckerLight},
          {14, 0, kLabCheckerLight},
          {15, 0, kLabCheckerDark},
          {15, 15, kLabCheckerLight},
          {31, 200, kLabCheckerLight},
          {16, 200, kLabCheckerDark}}},
        {"colour", lab_background_color, false, {{0, 0, kSecondary}, {300, 400, kSecondary}}},
        {"none", lab_background_none, true, {{0, 0, 0xFFFFFF}, {300, 400, 0xFFFFFF}}},
        {"another document's picture",
         lab_background_document,
         false,
         {{0, 0, 0xFF0000},
          {59, 79, 0xFF0000},
          {60, 0, 0x0000FF},
          {119, 79, 0x0000FF},
          {120, 0, 0xFFFFFF},
          {0, 80, 0xFFFFFF}}},
        {"colour again, from the panel", lab_background_color, true, {{10, 300, kSecondary}}},
    };
    for (const background_case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.kind == lab_background_document)
            set_brush_lab_background_document(1, lab);
        else if (k.from_panel)
            ASSERT_NO_FATAL_FAILURE(click(lab, centre(lab_background_button(k.kind))));
        else
            set_brush_lab_canvas_background(k.kind, lab);
        EXPECT_EQ(handler->Background().kind, k.kind);
        EXPECT_TRUE(item_marked(k.kind));
        for (int16_t other_kind : {lab_background_checkered, lab_background_color, lab_background_none})
            if (other_kind != k.kind) {
                EXPECT_FALSE(item_marked(other_kind)) << other_kind;
            }
        EXPECT_EQ(item_marked(lab_background_document, 1), k.kind == lab_background_document);
        for (const sample& s : k.samples)
            EXPECT_EQ(pixel(lab, s.x, s.y), s.expected) << s.x << ", " << s.y;
        EXPECT_EQ(current_tool_kind, tool_kind_brush) << "a press on the panel changes no tool";

        // The stroke: the current variant over the background, which stays beside it.
        const uint32_t beside = pixel(lab, 200, 260);
        ASSERT_NO_FATAL_FAILURE(drag_row(lab, 240, 40, 300));
        for (int x : {40, 150, 300})
            EXPECT_EQ(pixel(lab, x, 240), kInk) << x;
        EXPECT_EQ(pixel(lab, 200, 260), beside) << "nothing beyond the brush's radius";

        clear_canvas(lab);
        for (int x : {40, 150, 300})
            EXPECT_NE(pixel(lab, x, 240), kInk) << "Clear takes the stroke away at " << x;
        for (const sample& s : k.samples)
            EXPECT_EQ(pixel(lab, s.x, s.y), s.expected) << "after Clear at " << s.x << ", " << s.y;
    }

    // Once the document goes, clearing falls back to the paper rather than reading a closed picture.
    close_document_window(other);
    dispose_layer(other);
    set_brush_lab_background_document(1, lab);
    EXPECT_EQ(handler->Background().kind, lab_background_color) << "no document to take: nothing changes";
}

TEST_F(BrushLabDocument, RefusedBackgroundsChangeNothing) {
    open_brush_lab();
    canvas* lab = open_brush_lab_canvas();
    ASSERT_NE(lab, nullptr);
    BLEventHandler* handler = brush_lab_handler_of(lab);
    set_brush_lab_canvas_background(lab_background_checkered, lab);
    ASSERT_EQ(pixel(lab, 15, 0), kLabCheckerDark);
    struct refusal {
        const char* what;
        void (*act)(canvas* lab);
    };
    const refusal refusals[] = {
        {"a pattern while none is loaded",
         [](canvas* c) { set_brush_lab_canvas_background(lab_background_pattern, c); }},
        {"a kind that is no background", [](canvas* c) { set_brush_lab_canvas_background(45, c); }},
        {"a document position with no document", [](canvas* c) { set_brush_lab_background_document(1, c); }},
        {"position 0", [](canvas* c) { set_brush_lab_background_document(0, c); }},
    };
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        r.act(lab);
        EXPECT_EQ(handler->Background().kind, lab_background_checkered);
        EXPECT_EQ(pixel(lab, 15, 0), kLabCheckerDark);
    }
    // An ordinary document takes no lab background.
    ASSERT_TRUE(create_new_document(50, 50, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* plain = current_canvas;
    set_brush_lab_canvas_background(lab_background_checkered, plain);
    EXPECT_EQ(pixel(plain, 15, 0), 0xFFFFFFu);
    // The canvas's paper is what a missing picture leaves.
    const brush_lab_background orphan{lab_background_document, 0, nullptr};
    EXPECT_EQ(lab_background_pixel(orphan, lab, 3, 3), lab->paper_color & 0xFFFFFF);
    EXPECT_FALSE(paint_brush_lab_background(lab, orphan));
}

// Once the lab is linked to the brush code at start-up, a changed variant is drawn again in its preview.
TEST_F(BrushLabDocument, TheLabsPreviewFollowsTheVariant) {
    init_brush_lab_palette();
    open_brush_lab();
    BLEventHandler* lab = brush_lab_handler_of(open_brush_lab_canvas());
    ASSERT_NE(lab, nullptr);
    const std::vector<uint32_t> before(lab->PreviewPixels(), lab->PreviewPixels() + 151 * 24);
    make_round_brush(2.0f, 0.1f);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), lab->PreviewPixels())) << "kept until it is told";
    notify_brush_lab_variant_changed();
    EXPECT_FALSE(std::equal(before.begin(), before.end(), lab->PreviewPixels())) << "a thinner stroke";
    set_brush_lab_link({});
}

TEST_F(BrushLabDocument, TheLabWindowIsWrittenWithAStroke) {
    open_brush_lab();
    canvas* lab = open_brush_lab_canvas();
    ASSERT_NE(lab, nullptr);
    set_brush_lab_canvas_background(lab_background_checkered, lab);
    ASSERT_NO_FATAL_FAILURE(drag_row(lab, 200, 40, 300));
    // The main loop's updates of the window, drawn as its record draws them.
    event_record e{};
    while (get_next_event(event_mask(update_event), &e))
        if (window_record* r = get_window_record(event_window(e))) r->update(r, &e);
    const std::vector<uint32_t> shown = window_png::window_content(window_of(lab));
    Rect content{};
    get_window_bounds(window_of(lab), window_bounds_content, &content);
    const int width = content.right - content.left;
    auto at = [&](Point p) { return shown[size_t(p.v) * size_t(width) + size_t(p.h)]; };
    EXPECT_EQ(at(Point{5, 5}), kLabPanelColor) << "the panel";
    EXPECT_EQ(
        at(Point{int16_t(lab->picture_window_rect.top + 200), int16_t(lab->picture_window_rect.left + 150)}),
        kInk)
        << "the stroke in the window";
    EXPECT_FALSE(window_png::write_window(window_of(lab), "brush-lab", "lab_window.png").empty());
}

// A brush stroke's brush joins the Brush Tracker's list while the palette shows it; nothing else does.
TEST_F(BrushLabDocument, AStrokesBrushJoinsTheTrackerShown) {
    BrushLibraryState names = brush_library_state;
    set_pstring(brush_library_state.category_name, "Test Pens");
    set_pstring(brush_library_state.variant_name, "Round 4");
    open_brush_lab();
    canvas* lab = open_brush_lab_canvas();
    ASSERT_NE(lab, nullptr);
    // No tracker shown: the stroke is painted and nothing is kept.
    ASSERT_NO_FATAL_FAILURE(drag_row(lab, 100, 40, 120));
    {
        BLTrackerBuddy shown;
        ASSERT_NO_FATAL_FAILURE(click(lab, centre(lab_background_button(lab_background_none))));
        EXPECT_EQ(shown.Count(), 0) << "a press on the lab's panel paints nothing";
        ASSERT_NO_FATAL_FAILURE(drag_row(lab, 200, 40, 300));
        ASSERT_EQ(shown.Count(), 1);
        EXPECT_EQ(shown.Entries()[0].category, "Test Pens");
        EXPECT_EQ(shown.Entries()[0].variant, "Round 4");
        ASSERT_NE(shown.Entries()[0].settings, nullptr);
        EXPECT_FLOAT_EQ(shown.Entries()[0].settings->radius, 4.0f)
            << "the settings the stroke was painted with";
        ASSERT_NO_FATAL_FAILURE(drag_row(lab, 220, 40, 300));
        EXPECT_EQ(shown.Count(), 1) << "the same brush again is tracked once";
    }
    brush_library_state = names;
}

// The Brush Tracker's scroll bar reaches every brush of a list longer than the palette: a row for an arrow, a
// page for the page areas, never past either end.
TEST_F(BrushLabDocument, TheTrackersScrollBarReachesEveryBrush) {
    const Rect bounds{100, 100, 400, 400};
    WindowPtr window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\007Tracker"), true, 1,
                                  window_in_front(), false, nullptr);
    ASSERT_NE(window, nullptr);
    const Rect r{10, 260, 170, 276};
    ControlHandle bar = new_control(window, &r, nullptr, true, 0, 0, 15, scroll_bar_definition, 0);
    ASSERT_NE(bar, nullptr);
    auto press_bar = [&](Point at) {
        set_port(window);
        Point global = at;
        local_to_global(&global);
        display::inject_mouse_move(global.h, global.v, 0, 0);
        display::inject_mouse_down(global.h, global.v, display::button_left, 0);
        display::inject_mouse_up(global.h, global.v, display::button_left, 0);
        event_record e{};
        e.kind = mouse_down_event;
        e.where = global;
        return click_tracker_scroll(nullptr, &e);
    };
    const Point up{int16_t(r.top + 5), 268}, down{int16_t(r.bottom - 5), 268};
    const Point page_down{int16_t(r.bottom - 20), 268}, page_up{int16_t(r.top + 20), 268};
    {
        BLTrackerBuddy list;
        list.LoadViewMode();
        std::vector<tracker_entry> brushes;
        for (int i = 0; i < 20; ++i)
            brushes.push_back({"Pens", "Brush " + std::to_string(i)});
        list.SetEntries(brushes);
        int16_t minimum = -1, total = -1, value = -1, page = -1;
        tracker_scroll_state(nullptr, &minimum, &total, &value, &page);
        ASSERT_EQ(total, 20);
        ASSERT_GT(page, 0);
        ASSERT_EQ(page, 5) << "five rows of the list show: it is longer than the palette";
        list.SetFirstRow(0);
        struct press {
            const char* what;
            Point at;
            int16_t first_row;
        };
        const press presses[] = {
            {"the up arrow at the top", up, 0},
            {"the down arrow", down, 1},
            {"the down arrow again", down, 2},
            {"the page below the thumb", page_down, 7},
            {"the page below again", page_down, 12},
            {"the page below, held at the last page", page_down, 15},
            {"the down arrow at the end", down, 15},
            {"the up arrow", up, 14},
            {"the page above the thumb", page_up, 9},
        };
        for (const press& p : presses) {
            SCOPED_TRACE(p.what);
            set_control_value(bar, list.FirstRow());
            EXPECT_TRUE(press_bar(p.at));
            EXPECT_EQ(list.FirstRow(), p.first_row);
            tracker_scroll_state(nullptr, &minimum, &total, &value, &page);
            EXPECT_EQ(value, p.first_row) << "the bar follows the list";
        }
    }
    EXPECT_FALSE(press_bar(down)) << "no tracker list shown";
    dar_input::clear_queue();
}

// The lab's switching palette: its pages under their tabs, switched by a press on a tab; drawn in its three
// passes with the background lined up with the page and given back after; its buttons run their commands.
TEST_F(BrushLabDocument, TheSwitchingPaletteSwitchesPagesAndDrawsInThreePasses) {
    // The program's palette resources, where the shadows' masks are.
    const int16_t resources =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(resources, -1);
    const int16_t kept_file = startup_resource_file;
    startup_resource_file = resources;
    open_brush_lab();
    canvas* lab = open_brush_lab_canvas();
    ASSERT_NE(lab, nullptr);
    BLEventHandler* handler = brush_lab_handler_of(lab);
    BLSwitchingPalette* palette = handler->SwitchingPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->Made());
    ASSERT_EQ(palette->PageCount(), int16_t(std::size(kBrushLabPalettePages)));
    EXPECT_EQ(palette->CurrentPage(), 0);

    struct switch_case {
        const char* what;
        int16_t index;
        bool switched;
        int16_t shown;
    };
    const switch_case switches[] = {
        {"the page shown", 0, false, 0},    {"the second page", 1, true, 1}, {"past the last", 2, false, 1},
        {"before the first", -1, false, 1}, {"the first again", 0, true, 0},
    };
    for (const switch_case& k : switches) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(palette->SwitchTo(k.index), k.switched);
        EXPECT_EQ(palette->CurrentPage(), k.shown);
    }
    EXPECT_EQ(palette->TabRect(2).right, 0) << "no tab past the pages";
    const Rect second_tab = palette->TabRect(1);
    EXPECT_EQ(second_tab.left, palette->TabRect(0).right);

    // Drawn whole: the three passes in order, the palette windows' background origin given back.
    palette_tile_offset = 0;
    palette->Draw(nullptr);
    EXPECT_EQ(palette->LastPasses(), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(palette_tile_offset, 0);
    // Only the tabs: no pass over the page.
    palette->Draw(&second_tab);
    EXPECT_TRUE(palette->LastPasses().empty());
    const Rect outside{0, 0, 10, 10};
    palette->Draw(&outside);
    EXPECT_TRUE(palette->LastPasses().empty());

    // A press on a tab switches; the page's buttons run their commands: the Canvas page's third is None.
    set_brush_lab_canvas_background(lab_background_checkered, lab);
    ASSERT_NO_FATAL_FAILURE(click(lab, centre(second_tab)));
    EXPECT_EQ(palette->CurrentPage(), 1);
    EXPECT_EQ(std::string(kBrushLabPalettePages[1].commands[2]), "Canvas None");
    const Rect page = palette->PageRect();
    static std::vector<std::string> ran;
    ran.clear();
    const widget_command_proc kept_runner = widget_command_runner;
    widget_command_runner = [](ConstStringPtr name, palette_obj*, uint32_t, int16_t) {
        ran.push_back(pstring_text(name));
    };
    {
        // A button follows the press until its release, which is queued with it.
        const Point origin = port_global_origin(window_of(lab));
        const int h = origin.h + page.left + 8 + 82, v = origin.v + page.top + 8 + 34 + 10;
        display::inject_mouse_move(h, v, 0, 0);
        display::inject_mouse_down(h, v, display::button_left, 0);
        display::inject_mouse_up(h, v, display::button_left, 0);
        event_record down{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
        handle_mouse_down(&down, 1);
        take_presenter_events();
        dar_input::clear_queue();
    }
    widget_command_runner = kept_runner;
    EXPECT_EQ(ran, std::vector<std::string>{"Canvas None"}) << "the button's command ran";

    // Every button has its shadow, which the palette's first pass draws, under its lower edge (how dark it
    // shows is the Xvfb scenario's to see, with the program's resources as it loads them).
    for (const palette_state* state : palette->Palette()->states) {
        std::vector<const palette_obj*> buttons, shadows;
        for (const palette_obj* o : state->objects)
            (o->kind == palette_kind_shaped_shadow ? shadows : buttons).push_back(o);
        ASSERT_EQ(shadows.size(), buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(shadows[i]->bounds.top, buttons[i]->bounds.bottom);
            EXPECT_EQ(shadows[i]->bounds.left + shadows[i]->bounds.right,
                      buttons[i]->bounds.left + buttons[i]->bounds.right)
                << "centred under its button";
            EXPECT_TRUE(shadows[i]->bounds.left >= page.left && buttons[i]->bounds.bottom <= page.bottom)
                << "on the page";
        }
    }
    event_record e{};
    while (get_next_event(event_mask(update_event), &e))
        if (window_record* r = get_window_record(event_window(e))) r->update(r, &e);
    EXPECT_FALSE(window_png::write_window(window_of(lab), "brush-lab", "switching_palette.png").empty());

    close_document_window(lab);
    dispose_layer(lab);
    startup_resource_file = kept_file;
    close_resource_file(resources);

    // Without the palette code's services there is no palette, and nothing fails.
    const switching_palette_services kept = switching_palette_services_installed();
    set_switching_palette_services({});
    {
        BLSwitchingPalette none(nullptr, kLabSwitchingPaletteRect);
        EXPECT_FALSE(none.Made());
        EXPECT_EQ(none.PageCount(), 0);
        EXPECT_FALSE(none.SwitchTo(1));
        none.Draw(nullptr);
        event_record press{};
        press.where =
            Point{int16_t(kLabSwitchingPaletteRect.top + 2), int16_t(kLabSwitchingPaletteRect.left + 2)};
        EXPECT_TRUE(none.Press(&press)) << "the frame is the palette's even when empty";
        press.where = Point{0, 0};
        EXPECT_FALSE(none.Press(&press));
    }
    set_switching_palette_services(kept);
}

// The lab's own menu bar and keys while its document is the front one; the program's whenever another
// document, or none, is current. Each step of the table leaves exactly one of the two menus on the bar.
TEST_F(BrushLabDocument, TheLabsMenuBarIsShownWhileTheLabIsInFront) {
    // Each bar holds one menu of the test's own, as the command bar data file gives every bar its menus.
    const std::string program_menu = "ABABABAB-0000-0000-0000-000000000001";
    const std::string lab_menu = "ABABABAB-0000-0000-0000-000000000002";
    static const bool bars_added = [&] {
        add_command_bar(new CommandBar{kGuidMenuBar, {program_menu}, {}, {}, {}});
        add_command_bar(new CommandBar{kGuidBrushLabMenuBar, {lab_menu}, {}, {}, {}});
        return true;
    }();
    ASSERT_TRUE(bars_added);
    ShortcutManager& keys = get_shortcut_manager();
    keys.CreateTable(kGuidBrushLabKeys);
    add_shortcut('l', kGuidEditUndo);
    keys.CreateTable(kGuidProgramKeys);
    add_shortcut('p', kGuidFileQuit);
    const unsigned char program_title[] = "\x07Program", lab_title[] = "\x03Lab";
    MenuHandle program = create_menu(3902, program_title), lab_bar = create_menu(3903, lab_title);
    ASSERT_TRUE(program && lab_bar);
    set_menu_for_guid(program_menu, program);
    set_menu_for_guid(lab_menu, lab_bar);
    insert_menu(program, 0);
    auto times_on_bar = [](MenuHandle menu) {
        int n = 0;
        for (int16_t i = 0; i < count_bar_menus(); ++i)
            n += get_bar_menu(i) == menu;
        return n;
    };

    canvas* other = nullptr;
    canvas* lab = nullptr;
    struct step {
        const char* what;
        void (*act)(canvas** lab, canvas** other);
        bool lab_menus;
    };
    const step steps[] = {
        {"the lab opens", [](canvas** l, canvas**) { open_brush_lab(), *l = open_brush_lab_canvas(); }, true},
        {"a new document comes in front",
         [](canvas**, canvas** o) {
             ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
             *o = current_canvas;
         },
         false},
        {"Brush Lab brings the lab back", [](canvas**, canvas**) { open_brush_lab(); }, true},
        {"the other document is activated", [](canvas**, canvas** o) { activate_document(*o); }, false},
        {"it is activated again", [](canvas**, canvas** o) { activate_document(*o); }, false},
        {"the lab is activated", [](canvas** l, canvas**) { activate_document(*l); }, true},
        {"the lab closes in front",
         [](canvas** l, canvas**) {
             close_document_window(*l);
             dispose_layer(*l);
             *l = nullptr;
         },
         false},
        {"the lab opens again", [](canvas** l, canvas**) { open_brush_lab(), *l = open_brush_lab_canvas(); },
         true},
        {"no document is current", [](canvas**, canvas**) { make_document_current(nullptr, nullptr); },
         false},
        {"the lab comes back", [](canvas** l, canvas**) { activate_document(*l); }, true},
        {"the other document comes in front again", [](canvas**, canvas** o) { activate_document(*o); },
         false},
        {"the lab closes behind it",
         [](canvas** l, canvas**) {
             close_document_window(*l);
             dispose_layer(*l);
             *l = nullptr;
         },
         false},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_NO_FATAL_FAILURE(s.act(&lab, &other));
        EXPECT_EQ(brush_lab_menus_shown(), s.lab_menus);
        EXPECT_EQ(times_on_bar(lab_bar), s.lab_menus ? 1 : 0);
        EXPECT_EQ(times_on_bar(program), s.lab_menus ? 0 : 1);
        EXPECT_EQ(keys.CommandForShortcut('l'), s.lab_menus ? kGuidEditUndo : "");
        EXPECT_EQ(keys.CommandForShortcut('p'), s.lab_menus ? "" : kGuidFileQuit);
    }

    set_menu_for_guid(program_menu, nullptr);
    set_menu_for_guid(lab_menu, nullptr);
    remove_menu(program);
    free_menu(program);
    free_menu(lab_bar);
    keys.DeleteTables();
}

} // namespace lab_document_test
