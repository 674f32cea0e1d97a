// Presses in a document window by tool kind: the brush press mode chosen by the modifier keys under both
// modifier schemes, and a brush stroke dragged with the mouse through the window's own handlers (press,
// idle passes while the button is held, release) that paints the picture, shows it in the window and is
// taken back by one undo. The window with its stroke is written to document-windows/ under the build
// folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/activation.h"
#include "AppShell/mouse_down.h"
#include "Base/general_prefs.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/drawing_mode_chooser.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/evt_fixture.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/layer_dragging.h"
#include "SelectionOps/magic_wand.h"
#include "SelectionOps/pen_point_operations.h"
#include "SelectionOps/shape_selection_model.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_services.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/wand_color_sets.h"
#include "Shapes/shape_layer.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_input.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/window_png.h"
#include "view_test_support.h"

namespace {

constexpr uint16_t kCtrl = 0x100, kShift = 0x200, kAlt = 0x800, kContext = 0x1000;

struct mode_case {
    uint8_t scheme;
    int16_t tool;
    uint16_t modifiers;
    bool clone_sampling;
    bool brush_lab;
    int16_t mode;
};

TEST(BrushPressMode, ModifiersAndSchemeChooseWhatAPressDoes) {
    const mode_case cases[] = {
        // scheme 1: Alt samples, Ctrl gives the layer adjuster
        {1, tool_kind_brush, 0, false, false, 0},
        {1, tool_kind_brush, kCtrl | kAlt, false, false, 3},
        {1, tool_kind_brush, kCtrl, false, false, 1},
        {1, tool_kind_brush, kCtrl | kShift, false, false, 1},
        {1, tool_kind_brush, kCtrl | kShift | kAlt, false, false, 1},
        {1, tool_kind_brush, kCtrl, false, true, 0},
        {1, tool_kind_brush, kAlt, false, false, 2},
        {1, tool_kind_cloner, kAlt, false, false, 2},
        {1, tool_kind_eraser, kAlt, false, false, 7},
        {1, tool_kind_eraser, kAlt, true, false, 7},
        {1, tool_kind_rubber_stamp, kAlt, false, false, 4},
        {1, tool_kind_brush, kAlt, true, false, 4},
        {1, tool_kind_brush, kShift | kAlt, true, false, 5},
        {1, tool_kind_brush, kShift | kAlt, false, false, 0},
        {1, tool_kind_brush, kShift, false, false, 0},
        // the context bit is part of the combination: it never reads as a plain modifier
        {1, tool_kind_brush, kAlt | kContext, false, false, 0},
        // bits outside the mask do not count
        {1, tool_kind_brush, kAlt | 0x0001, false, false, 2},
        // scheme 0: Ctrl samples, no temporary layer adjuster
        {0, tool_kind_brush, kCtrl, false, false, 2},
        {0, tool_kind_brush, kCtrl | kAlt, false, false, 3},
        {0, tool_kind_brush, kShift, false, false, 4},
        {0, tool_kind_eraser, kShift, false, false, 4},
        {0, tool_kind_brush, kCtrl | kShift, false, false, 5},
        {0, tool_kind_brush, kAlt, false, false, 0},
        {0, tool_kind_brush, kCtrl | kShift | kAlt, false, false, 0},
        {0, tool_kind_brush, 0, false, false, 0},
    };
    for (const mode_case& k : cases) {
        EXPECT_EQ(brush_press_mode(k.scheme, k.tool, k.modifiers, k.clone_sampling, k.brush_lab), k.mode)
            << "scheme " << int(k.scheme) << " tool " << k.tool << " modifiers 0x" << std::hex << k.modifiers
            << (k.clone_sampling ? " clone" : "") << (k.brush_lab ? " lab" : "");
    }
}

// A document window as the program opens it, a round black brush ready to paint, and the tablet that
// makes packets from the mouse.
class DocumentWindowClicks : public evt_test::LayerFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        ASSERT_NO_FATAL_FAILURE(start_engine());
        evt_test::LayerFixture::SetUp();
        set_alerts_silenced(false);
        dar_input::clear_queue();
        if (!tablet_object()) create_tablet();
        ASSERT_NE(tablet_object(), nullptr);
        drain_tablet();
        kept_.keep(current_variant, current_tool_kind);
        saved_scheme_ = general_prefs.u8(prefs_offset::modifier_tool_cursors);
        general_prefs.set_u8(prefs_offset::modifier_tool_cursors, 1);
        make_round_brush(4.0f, 0.1f);
        set_primary_and_secondary_colors(0x00102060, 0x00FFFFFF);
        current_tool_kind = tool_kind_brush;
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
        set_port(nullptr);
        dispose_all_windows();
        kept_.put_back();
        general_prefs.set_u8(prefs_offset::modifier_tool_cursors, saved_scheme_);
        evt_test::LayerFixture::TearDown();
    }
    // Packets of a press that started no stroke stay queued; left there they fill the tablet's queue, and
    // the packets of a later test's stroke are dropped.
    static void drain_tablet() {
        TQXScaledTabletPacket p;
        while (tablet_object()->ReadScaledPacket(p)) {
        }
    }
    static void start_engine() {
        static bool started = false;
        if (started) return;
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        ASSERT_TRUE(alloc_kept_points());
        started = true;
    }
    // One script line compiled and played on the current document.
    static ::testing::AssertionResult play_line(pictest::layer_scripts& scripts, const char* line) {
        const int16_t id = scripts.compile(line);
        if (id < 0) return ::testing::AssertionFailure() << "does not compile: " << line;
        if (!scripts.play(id)) return ::testing::AssertionFailure() << "does not play: " << line;
        return ::testing::AssertionSuccess();
    }
    canvas* open(int16_t height, int16_t width) {
        canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        if (c && !open_document_window(c)) {
            dispose_layer(c);
            return nullptr;
        }
        return c;
    }
    static layer_window* window_of(const canvas* c) { return static_cast<layer_window*>(c->window); }
    static window_record* record_of(const canvas* c) { return get_window_record(window_of(c)); }

    // The press as the main loop handles it: the first mouse-down waiting in the queue.
    static void take_press() {
        event_record e{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        handle_mouse_down(&e, 1);
    }
    // Idle passes while the button is held, then the release at a local point, as the main loop gives
    // them to the record that took the press. The button comes up only after the press was taken, as a
    // person's does: a release already queued at the press would end the drag before it began.
    static void take_idle_and_release(window_record* r, Point at, uint32_t modifiers = 0) {
        take_presenter_events();
        event_record idle{};
        if (r->wants_idle) r->idle(r, &idle);
        const Point origin = port_global_origin(static_cast<layer_window*>(r->window));
        display::inject_mouse_up(origin.h + at.h, origin.v + at.v, display::button_left, modifiers);
        event_record up{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_up_event), &up, 0, nullptr));
        if (g_app.tracking_record) g_app.tracking_record->mouse_up(g_app.tracking_record, &up);
    }
    // A drag of a tool over picture points (v, h) whose every event waits in the queue before the press is
    // taken, as when the hand is quicker than the program: a tool that follows the mouse by itself reads
    // the release where it happened.
    void queued_drag(const canvas* c, int16_t tool, uint16_t held, Point a, Point b) {
        current_tool_kind = tool;
        const Rect& pic = c->picture_window_rect;
        const Point origin = port_global_origin(window_of(c));
        const uint32_t modifiers = keys(held);
        const int vks[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
        const uint16_t bits[] = {kShift, kCtrl, kAlt};
        for (int i = 0; i < 3; ++i)
            if (held & bits[i]) display::inject_key_down(vks[i], 0, modifiers);
        const int x0 = origin.h + pic.left + a.h, y0 = origin.v + pic.top + a.v;
        const int x1 = origin.h + pic.left + b.h, y1 = origin.v + pic.top + b.v;
        display::inject_mouse_move(x0, y0, 0, modifiers);
        display::inject_mouse_down(x0, y0, display::button_left, modifiers);
        display::inject_mouse_move(x1, y1, display::button_left, modifiers);
        display::inject_mouse_up(x1, y1, display::button_left, modifiers);
        ASSERT_NO_FATAL_FAILURE(take_press());
        for (int i = 0; i < 3; ++i)
            if (held & bits[i]) display::inject_key_up(vks[i], 0);
        take_presenter_events();
        event_record rest{};
        while (get_next_event(event_mask(key_down_event) | event_mask(key_up_event) | event_mask(mouse_up_event),
                              &rest)) {
        }
    }
    // The presenter's keys for modifier bits of an event record.
    static uint32_t keys(uint16_t m) {
        return ((m & kShift) ? display::modifier_shift : 0u) |
               ((m & kCtrl) ? display::modifier_control : 0u) | ((m & kAlt) ? display::modifier_alt : 0u);
    }
    // A drag with the left button through the given local points, with the modifier keys held (bits of
    // an event record).
    void drag(const canvas* c, const std::vector<Point>& path, uint16_t held = 0) {
        const uint32_t modifiers = keys(held);
        const int vks[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
        const uint16_t bits[] = {kShift, kCtrl, kAlt};
        for (int i = 0; i < 3; ++i)
            if (held & bits[i]) display::inject_key_down(vks[i], 0, modifiers);
        const Point origin = port_global_origin(window_of(c));
        const Point& a = path.front();
        display::inject_mouse_move(origin.h + a.h, origin.v + a.v, 0, modifiers);
        display::inject_mouse_down(origin.h + a.h, origin.v + a.v, display::button_left, modifiers);
        for (const Point& p : path)
            display::inject_mouse_move(origin.h + p.h, origin.v + p.v, display::button_left, modifiers);
        ASSERT_NO_FATAL_FAILURE(take_press());
        ASSERT_NO_FATAL_FAILURE(take_idle_and_release(record_of(c), path.back(), modifiers));
        for (int i = 0; i < 3; ++i)
            if (held & bits[i]) display::inject_key_up(vks[i], 0);
        take_presenter_events();
        event_record key{};
        while (get_next_event(event_mask(key_down_event) | event_mask(key_up_event), &key)) {
        }
    }
    // The window system takes the presenter's waiting events; the tablet makes its packets from them.
    static void take_presenter_events() {
        for (int i = 0; i < 200 && display::current().has_pending(); ++i)
            is_mouse_button_down();
    }
    static std::vector<uint32_t> mask_bytes(canvas* c) {
        std::vector<uint32_t> out(size_t(c->height) * size_t(c->width));
        for (int16_t y = 0; y < c->height; ++y)
            slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * size_t(c->width));
        for (uint32_t& p : out)
            p >>= 24;
        return out;
    }
    static uint32_t picture_pixel(canvas* c, int x, int y) {
        uint32_t v = 0;
        slot_database(c->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v & 0xFFFFFF;
    }
    static uint32_t layer_pixel(const picture* p, int x, int y) {
        uint32_t v = 0;
        slot_database(p->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v;
    }
    static std::vector<uint32_t> picture_pixels(canvas* c) {
        std::vector<uint32_t> all(size_t(c->height) * size_t(c->width));
        for (int y = 0; y < c->height; ++y)
            slot_database(c->image_plane)->pb_get(int16_t(y), 0, c->width, all.data() + size_t(y) * c->width);
        return all;
    }
    // A straight horizontal line of window points through the picture's rows.
    static std::vector<Point> line(const canvas* c, int row, int from, int to) {
        std::vector<Point> path;
        const Rect& pic = c->picture_window_rect;
        for (int x = from; x <= to; x += 4)
            path.push_back(Point{int16_t(pic.top + row), int16_t(pic.left + x)});
        return path;
    }
    // The window as the screen shows it, after its pending redraw.
    static uint32_t screen_pixel(const canvas* c, Point local) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        if (!frame) return 0xFFFFFFFFu;
        const Point o = port_global_origin(window_of(c));
        return frame[size_t(o.v + local.v) * size_t(width) + size_t(o.h + local.h)] & 0xFFFFFF;
    }

    saved_globals kept_;
    uint8_t saved_scheme_ = 1;
};

TEST_F(DocumentWindowClicks, ABrushDragPaintsShowsInTheWindowAndOneUndoTakesItBack) {
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->zoom, 0x10000);
    const std::vector<uint32_t> before = picture_pixels(c);
    ASSERT_NO_FATAL_FAILURE(drag(c, line(c, 150, 60, 340)));
    EXPECT_FALSE(stroke_input.stroke_active) << "the release ended the stroke";
    EXPECT_FALSE(record_of(c)->wants_idle) << "the tracking byte is cleared";
    EXPECT_FALSE(is_tool_tracking());
    for (int x : {60, 200, 340})
        EXPECT_EQ(picture_pixel(c, x, 150), 0x102060u) << x;
    EXPECT_EQ(picture_pixel(c, 200, 170), 0xFFFFFFu) << "nothing beyond the brush's radius";

    // The window redraws the painted area.
    redraw_document_window_now(window_of(c));
    const Rect& pic = c->picture_window_rect;
    EXPECT_EQ(screen_pixel(c, Point{int16_t(pic.top + 150), int16_t(pic.left + 200)}), 0x102060u);
    EXPECT_EQ(screen_pixel(c, Point{int16_t(pic.top + 100), int16_t(pic.left + 200)}), 0xFFFFFFu);
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/document-windows";
    std::filesystem::create_directories(folder);
    {
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        ASSERT_NE(frame, nullptr);
        Rect r{};
        get_window_bounds(window_of(c), window_bounds_with_frame, &r);
        const int left = std::max<int>(0, r.left), top = std::max<int>(0, r.top);
        const int right = std::min<int>(width, r.right), bottom = std::min<int>(height, r.bottom);
        ASSERT_GT(right, left);
        ASSERT_GT(bottom, top);
        const uint32_t* start = frame + size_t(top) * size_t(width) + size_t(left);
        EXPECT_TRUE(display::write_png_file(folder + "/document_window_brush_stroke.png", start, right - left,
                                            bottom - top, width));
    }

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(picture_pixels(c), before) << "one undo restores every pixel";
}

// Presses that must not paint: modifiers that choose another mode, tools this window does not paint
// with, and a second press while a drag runs.
TEST_F(DocumentWindowClicks, PressesThatPaintNothing) {
    canvas* c = open(200, 300);
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> before = picture_pixels(c);
    const struct {
        const char* what;
        int16_t tool;
        uint8_t scheme;
        uint16_t modifiers;
    } cases[] = {
        {"scheme 1 Alt samples the colour", tool_kind_brush, 1, kAlt},
        {"scheme 1 Ctrl gives the layer adjuster", tool_kind_brush, 1, kCtrl},
        {"scheme 1 Ctrl+Alt drags the brush size", tool_kind_cloner, 1, kCtrl | kAlt},
        {"scheme 1 Alt with the rubber stamp sets a clone source", tool_kind_rubber_stamp, 1, kAlt},
        {"scheme 0 Shift works with clone points", tool_kind_brush, 0, kShift},
        {"scheme 0 Ctrl samples the colour", tool_kind_brush, 0, kCtrl},
        {"the grabber does not paint", tool_kind_grabber, 1, 0},
        {"an unused tool kind", 6, 1, 0},
    };
    for (const auto& k : cases) {
        current_tool_kind = k.tool;
        general_prefs.set_u8(prefs_offset::modifier_tool_cursors, k.scheme);
        ASSERT_NO_FATAL_FAILURE(drag(c, line(c, 100, 40, 200), k.modifiers)) << k.what;
        EXPECT_FALSE(stroke_input.stroke_active) << k.what;
        const std::vector<uint32_t> after = picture_pixels(c);
        const auto differs = std::mismatch(after.begin(), after.end(), before.begin());
        EXPECT_TRUE(differs.first == after.end())
            << k.what << ": pixel " << (differs.first - after.begin()) << " is " << std::hex << *differs.first
            << " not " << *differs.second;
    }
}

TEST_F(DocumentWindowClicks, TheEraserPaintsWhateverTheModifiersChoose) {
    canvas* c = open(200, 300);
    ASSERT_NE(c, nullptr);
    current_tool_kind = tool_kind_eraser;
    ASSERT_NO_FATAL_FAILURE(drag(c, line(c, 100, 40, 200), kAlt));
    EXPECT_EQ(picture_pixel(c, 120, 100), 0x102060u) << "Alt with the eraser still strokes";
}

TEST_F(DocumentWindowClicks, ASecondPressDuringAStrokeDoesNothing) {
    canvas* c = open(200, 300);
    ASSERT_NE(c, nullptr);
    const Point origin = port_global_origin(window_of(c));
    const Rect& pic = c->picture_window_rect;
    const int x = origin.h + pic.left + 50, y = origin.v + pic.top + 50;
    display::inject_mouse_move(x, y, 0, 0);
    display::inject_mouse_down(x, y, display::button_left, 0);
    ASSERT_NO_FATAL_FAILURE(take_press());
    window_record* r = record_of(c);
    ASSERT_TRUE(stroke_input.stroke_active);
    ASSERT_TRUE(r->wants_idle);
    EXPECT_TRUE(is_tool_tracking());
    const uint32_t packets_before = stroke_input.packet_count;
    event_record again{};
    again.kind = mouse_down_event;
    again.where = Point{int16_t(pic.top + 120), int16_t(pic.left + 200)};
    document_window_click(r, &again);
    EXPECT_TRUE(stroke_input.stroke_active) << "the running stroke goes on";
    EXPECT_EQ(stroke_input.packet_count, packets_before);
    ASSERT_NO_FATAL_FAILURE(take_idle_and_release(r, Point{int16_t(pic.top + 50), int16_t(pic.left + 50)}));
    EXPECT_FALSE(stroke_input.stroke_active);
    EXPECT_EQ(picture_pixel(c, 200, 120), 0xFFFFFFu) << "the second press painted nothing";
}

// The checks before a stroke: each refusal shows one message and paints nothing.
TEST_F(DocumentWindowClicks, AStrokeIsRefusedWithAMessage) {
    canvas* c = open(200, 300);
    ASSERT_NE(c, nullptr);
    picture* layer = new_picture(200, 300, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    layer->kind = picture_kind_pixel;
    layer->bounds = Rect{0, 0, 200, 300};
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(layer)));
    const std::vector<uint32_t> before = picture_pixels(c);
    const struct {
        const char* what;
        uint16_t version;
        int16_t layer_kind; // -1: the canvas is current
        uint32_t flags;
        int16_t stroke_type = stroke_single;
    } cases[] = {
        {"no variant loaded", 0, -1, 0},
        {"a group layer is current", 1, picture_kind_group, 0},
        {"the current layer is locked", 1, picture_kind_pixel, layer_flag_locked},
        // The alert offers a nozzle; the open dialog that follows is cancelled.
        {"an image hose brush without a nozzle", 1, -1, 0, stroke_image_hose},
    };
    set_alerts_silenced(true);
    for (const auto& k : cases) {
        current_variant.version_number = k.version;
        c->current_layer = k.layer_kind < 0 ? nullptr : layer;
        layer->kind = k.layer_kind < 0 ? picture_kind_pixel : k.layer_kind;
        layer->flags = k.flags;
        current_variant.stroke_type = k.stroke_type;
        const uint32_t beeps = beep_count();
        ASSERT_NO_FATAL_FAILURE(drag(c, line(c, 100, 40, 200))) << k.what;
        EXPECT_EQ(beep_count(), beeps + 1) << k.what << ": one message";
        EXPECT_FALSE(stroke_input.stroke_active) << k.what;
        EXPECT_FALSE(record_of(c)->wants_idle) << k.what;
        EXPECT_EQ(picture_pixels(c), before) << k.what;
        EXPECT_EQ(layer_pixel(layer, 120, 100) >> 24, 0xFFu) << k.what << ": the layer is untouched";
    }
    set_alerts_silenced(false);
    current_variant.stroke_type = stroke_single;
    layer->kind = picture_kind_pixel;
    layer->flags = 0;
    c->current_layer = nullptr;
}

// The grabber drags the view with the mouse: the picture follows the hand, the window shows it at once,
// and the release ends the drag.
TEST_F(DocumentWindowClicks, TheGrabberMovesTheViewWithTheMouse) {
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->zoom, 0x10000);
    slot_database(c->image_plane)->pb_put(150, 200, 1, std::vector<uint32_t>{0x00FF0000u}.data());
    current_tool_kind = tool_kind_grabber;
    const int32_t centre_h = c->view_centre[0], centre_v = c->view_centre[1];
    const Rect& pic = c->picture_window_rect;
    const Point from{int16_t(pic.top + 150), int16_t(pic.left + 200)};
    const Point to{int16_t(from.v - 20), int16_t(from.h - 40)};
    ASSERT_NO_FATAL_FAILURE(drag(c, {from, to}));
    EXPECT_FALSE(record_of(c)->wants_idle) << "the release ended the drag";
    EXPECT_EQ(c->view_centre[0], centre_h + (40 << 16)) << "the picture went left with the hand";
    EXPECT_EQ(c->view_centre[1], centre_v + (20 << 16)) << "and up";
    EXPECT_EQ(screen_pixel(c, to), 0xFF0000u) << "the picture's pixel stays under the hand";
    // A quick press that ends on the spot centres the picture in the window again.
    ASSERT_NO_FATAL_FAILURE(drag(c, {to, to}));
    EXPECT_EQ(c->view_centre[0], int32_t{c->width} << 15);
    EXPECT_EQ(c->view_centre[1], int32_t{c->height} << 15);
}

// The layer adjuster drags the layer under the press: the release moves it by the distance as one undo
// step; a drag that stays within 5 pixels of the press moves nothing.
TEST_F(DocumentWindowClicks, TheLayerAdjusterDragsTheLayerUnderThePress) {
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->zoom, 0x10000);
    picture* layer = create_layer_in_rect(c, 100, 80, 40, 30, false, true, 0x00FF0000u);
    ASSERT_NE(layer, nullptr);
    current_tool_kind = tool_kind_layer_adjuster;
    const Rect& pic = c->picture_window_rect;
    const struct {
        const char* what;
        int dh, dv;       // the pointer's way from the press
        int moved_h, moved_v;
    } cases[] = {
        {"a drag moves the layer", 30, 20, 30, 20},
        {"a drag within the square moves nothing", 3, -4, 0, 0},
        {"a drag up and left", -25, -12, -25, -12},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const Rect before = layer->bounds;
        const Point from{int16_t(pic.top + before.top + 10), int16_t(pic.left + before.left + 10)};
        const Point mid{int16_t(from.v + k.dv / 2), int16_t(from.h + k.dh / 2)};
        const Point to{int16_t(from.v + k.dv), int16_t(from.h + k.dh)};
        ASSERT_NO_FATAL_FAILURE(drag(c, {from, mid, to}));
        EXPECT_FALSE(record_of(c)->wants_idle) << "the release ended the drag";
        EXPECT_FALSE(layer_drag_active());
        EXPECT_EQ(layer->bounds.left, before.left + k.moved_h);
        EXPECT_EQ(layer->bounds.top, before.top + k.moved_v);
        EXPECT_EQ(layer_pixel(layer, 12 - layer->origin_h + layer->bounds.left, 12 - layer->origin_v + layer->bounds.top),
                  0x00FF0000u)
            << "the pixels go with it";
        if (k.moved_h == 0 && k.moved_v == 0) continue;
        redraw_document_window_now(window_of(c));
        EXPECT_EQ(screen_pixel(c, Point{int16_t(to.v + 2), int16_t(to.h + 2)}), 0xFF0000u) << "shown where it went";
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(layer->bounds.left, before.left);
        EXPECT_EQ(layer->bounds.top, before.top);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(layer->bounds.left, before.left + k.moved_h);
    }
}

// Over another document's window the dragged layer waits where it was; released there, it stays and that
// document gets a copy of it on top, as one undo step there.
TEST_F(DocumentWindowClicks, TheLayerAdjusterDropsACopyOnAnotherDocument) {
    canvas* other = open(200, 240);
    ASSERT_NE(other, nullptr);
    move_window(window_of(other), 700, 120, false);
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    move_window(window_of(c), 40, 120, false);
    activate_document(c);
    ASSERT_EQ(current_canvas, c);
    picture* layer = create_layer_in_rect(c, 100, 80, 40, 30, false, true, 0x00FF0000u);
    ASSERT_NE(layer, nullptr);
    current_tool_kind = tool_kind_layer_adjuster;
    auto layers_of = [](canvas* d) {
        size_t n = 0;
        for (list_node* k = d->children.next; k && k != &d->children; k = k->next)
            ++n;
        return n;
    };
    const size_t layers_there = layers_of(other);
    const Rect before = layer->bounds;
    const Rect& pic = c->picture_window_rect;
    const Point from{int16_t(pic.top + before.top + 10), int16_t(pic.left + before.left + 10)};
    // The release lands in the middle of the other document's picture.
    const Point here = port_global_origin(window_of(c)), there = port_global_origin(window_of(other));
    const Rect& other_pic = other->picture_window_rect;
    const Point to{int16_t(there.v - here.v + (other_pic.top + other_pic.bottom) / 2),
                   int16_t(there.h - here.h + (other_pic.left + other_pic.right) / 2)};
    display::inject_mouse_move(here.h + from.h, here.v + from.v, 0, 0);
    display::inject_mouse_down(here.h + from.h, here.v + from.v, display::button_left, 0);
    display::inject_mouse_move(here.h + to.h, here.v + to.v, display::button_left, 0);
    ASSERT_NO_FATAL_FAILURE(take_press());
    take_presenter_events();
    event_record idle{};
    record_of(c)->idle(record_of(c), &idle);
    EXPECT_TRUE(layer_drag_active());
    EXPECT_EQ(layer->bounds.left, before.left) << "over the other document the layer waits where it was";
    EXPECT_EQ(layer->bounds.top, before.top);
    const Point inside_layer{int16_t(pic.top + before.top + 5), int16_t(pic.left + before.left + 5)};
    EXPECT_NE(screen_pixel(c, inside_layer), 0xFF0000u) << "out of sight";
    // Back over its own window the layer shows again, moved with the pointer.
    const Point back{int16_t(from.v + 10), int16_t(from.h + 60)};
    display::inject_mouse_move(here.h + back.h, here.v + back.v, display::button_left, 0);
    take_presenter_events();
    record_of(c)->idle(record_of(c), &idle);
    EXPECT_EQ(layer->bounds.left, before.left + 60);
    EXPECT_EQ(layer->flags & layer_flag_hidden, 0u);
    EXPECT_EQ(screen_pixel(c, Point{int16_t(inside_layer.v + 10), int16_t(inside_layer.h + 60)}), 0xFF0000u)
        << "shown where the pointer took it";
    display::inject_mouse_move(here.h + to.h, here.v + to.v, display::button_left, 0);
    take_presenter_events();
    record_of(c)->idle(record_of(c), &idle);
    EXPECT_NE(screen_pixel(c, inside_layer), 0xFF0000u) << "over the other document again, out of sight";
    ASSERT_NO_FATAL_FAILURE(take_idle_and_release(record_of(c), to));
    EXPECT_FALSE(layer_drag_active());
    EXPECT_EQ(layer->bounds.left, before.left) << "the dragged layer stays where it was";
    EXPECT_EQ(layer->bounds.top, before.top);
    EXPECT_EQ(layer->flags & layer_flag_hidden, 0u) << "and is seen again";
    redraw_document_window_now(window_of(c));
    EXPECT_EQ(screen_pixel(c, inside_layer), 0xFF0000u);
    ASSERT_EQ(layers_of(other), layers_there + 1)
        << "the other document has a copy";
    picture* copy = other->current_layer;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bounds.right - copy->bounds.left, before.right - before.left);
    EXPECT_EQ(layer_pixel(copy, 5, 5), 0x00FF0000u) << "with the layer's pixels";
    EXPECT_EQ(copy->flags & layer_flag_hidden, 0u) << "and is not hidden";
}

// Alt drags a copy: the copy moves, the layer stays, and one undo takes the copy away.
TEST_F(DocumentWindowClicks, TheLayerAdjusterWithAltDragsACopy) {
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    picture* layer = create_layer_in_rect(c, 100, 80, 40, 30, false, true, 0x00FF0000u);
    ASSERT_NE(layer, nullptr);
    current_tool_kind = tool_kind_layer_adjuster;
    const Rect before = layer->bounds;
    const Rect& pic = c->picture_window_rect;
    const Point from{int16_t(pic.top + before.top + 10), int16_t(pic.left + before.left + 10)};
    const Point to{int16_t(from.v + 20), int16_t(from.h + 30)};
    ASSERT_NO_FATAL_FAILURE(drag(c, {from, Point{int16_t(from.v + 10), int16_t(from.h + 15)}, to}, kAlt));
    picture* copy = c->current_layer;
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, layer);
    EXPECT_EQ(layer->bounds.left, before.left) << "the layer stays";
    EXPECT_EQ(copy->bounds.left, before.left + 30);
    EXPECT_EQ(copy->bounds.top, before.top + 20);
    EXPECT_FALSE(layer->selected);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(as_picture(as_layer(c->children.prev)), layer) << "one undo takes the copy away";
    EXPECT_EQ(layer->bounds.left, before.left);
}

// The layer adjuster's band follows the mouse snapped to guides while they snap: a band stopping 4 pixels
// short of a layer whose edge has a guide reaches it and selects it; with snapping off it does not.
TEST_F(DocumentWindowClicks, TheLayerBandSnapsItsCornerToGuides) {
    canvas* c = open(200, 260);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    guide_set* guides = ensure_guide_set(c);
    ASSERT_NE(guides, nullptr);
    add_guide(c, 100 << 16, true);
    guides->shown = 1;
    picture* l = create_layer_in_rect(c, 100, 80, 40, 30, false, true, 0x00FF0000u);
    ASSERT_NE(l, nullptr);
    current_tool_kind = tool_kind_layer_adjuster;
    for (const bool snap : {true, false}) {
        SCOPED_TRACE(snap ? "snapping" : "not snapping");
        guides->snap = snap ? 1 : 0;
        l->selected = 0;
        set_current_layer(c, nullptr);
        // The band follows the mouse inside the press, so the whole drag waits queued before it.
        ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_layer_adjuster, 0, Point{150, 60}, Point{60, 96}));
        EXPECT_EQ(l->selected != 0, snap);
    }
}

// The drawing mode chooser opens on the window's bottom-left corner, 158 by 54; in a window with the wide
// bottom bar (the brush lab's frame) 380 pixels further right and 34 lower, so 20 tall.
TEST_F(DocumentWindowClicks, TheDrawingModeChooserSitsInTheBottomBarOfItsWindow) {
    canvas* c = open(200, 260);
    ASSERT_NE(c, nullptr);
    Rect port{};
    get_window_port_rect(window_of(c), &port);
    const Point o = port_global_origin(window_of(c));
    const int bottom = o.v + port.bottom, left = o.h + port.left;
    struct place_case {
        const char* name;
        uint8_t wide;
        int top, left, right; // global, the bottom is the port's
    } const cases[] = {
        {"an ordinary window", 0, bottom - 54, left, left + 158},
        {"a window with the wide bottom bar", 1, bottom - 20, left + 380, left + 538},
    };
    for (const place_case& k : cases) {
        SCOPED_TRACE(k.name);
        c->is_brush_lab = k.wide;
        const Rect r = drawing_mode_chooser_rect(window_of(c));
        EXPECT_EQ(r.top, k.top);
        EXPECT_EQ(r.left, k.left);
        EXPECT_EQ(r.bottom, bottom);
        EXPECT_EQ(r.right, k.right);
    }
    c->is_brush_lab = 0;
}

// A moving box snaps by its edges to the guides within reach while guides are shown and snap: the
// selection adjuster's frisket move and its drag of a selection mask's outline, and the layer adjuster's
// drag of a layer. With snapping off the box goes where the mouse takes it.
TEST_F(DocumentWindowClicks, MovedSelectionsAndLayersSnapTheirEdgesToGuides) {
    canvas* c = open(200, 260);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    guide_set* guides = ensure_guide_set(c);
    ASSERT_NE(guides, nullptr);
    add_guide(c, 100 << 16, true);
    add_guide(c, 200 << 16, true);
    guides->shown = 1;
    enum what { friskets, outline, layer };
    struct snap_case {
        const char* name;
        what moving;
        bool snap;
        int to_h;   // the mouse's picture x at the release (the press is at x 50 for selections, 110 for the layer)
        int left;   // the moved box's left edge afterwards
    } const cases[] = {
        {"friskets: the right edge 3 short of a guide lands on it", friskets, true, 67, 40},
        {"friskets without snapping", friskets, false, 67, 37},
        {"a mask's outline: the right edge lands on the guide", outline, true, 67, 40},
        {"a mask's outline without snapping", outline, false, 67, 37},
        {"a layer: its right edge lands on the guide", layer, true, 165, 160},
        {"a layer without snapping", layer, false, 165, 155},
    };
    for (const snap_case& k : cases) {
        SCOPED_TRACE(k.name);
        guides->snap = k.snap ? 1 : 0;
        drop_selection_mask();
        const Rect& pic = c->picture_window_rect;
        if (k.moving == layer) {
            picture* l = create_layer_in_rect(c, 100, 80, 40, 30, false, true, 0x00FF0000u);
            ASSERT_NE(l, nullptr);
            current_tool_kind = tool_kind_layer_adjuster;
            const Point from{int16_t(pic.top + 90), int16_t(pic.left + 110)};
            const Point to{int16_t(pic.top + 100), int16_t(pic.left + k.to_h)};
            ASSERT_NO_FATAL_FAILURE(drag(c, {from, Point{int16_t(from.v + 5), int16_t(from.h + 20)}, to}));
            EXPECT_EQ(l->bounds.left, k.left);
            EXPECT_EQ(l->bounds.top, 90);
            continue;
        }
        const Rect block{20, 20, 60, 80};
        ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
        if (k.moving == outline) {
            free_canvas_friskets(c);
            c->selection_from_friskets = 0;
            c->selection_mask_present = 1;
        }
        ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_selection_adjuster, 0, Point{40, 50}, Point{50, int16_t(k.to_h)}));
        if (k.moving == friskets) {
            ASSERT_FALSE(list_is_empty(&c->friskets));
            const frisket* f = reinterpret_cast<const frisket*>(c->friskets.next);
            EXPECT_EQ(f->bounds[0] >> 16, k.left);
            EXPECT_EQ(f->bounds[1] >> 16, 30);
        }
        const std::vector<uint32_t> m = mask_bytes(c);
        auto selected = [&](int x, int y) { return m[size_t(y) * size_t(c->width) + size_t(x)] == 0; };
        EXPECT_TRUE(selected(k.left, 45)) << "the moved selection starts at its new left edge";
        EXPECT_FALSE(selected(k.left - 1, 45));
        EXPECT_TRUE(selected(k.left + 59, 45));
        EXPECT_FALSE(selected(k.left + 60, 45));
    }
}

// Space held gives the grabber whatever the tool: a brush drag with Space moves the view and paints
// nothing.
TEST_F(DocumentWindowClicks, SpaceHeldGivesTheGrabberInsteadOfTheBrush) {
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> before = picture_pixels(c);
    const int32_t centre_h = c->view_centre[0];
    display::inject_key_down(VK_SPACE, ' ', 0);
    take_presenter_events();
    const Rect& pic = c->picture_window_rect;
    const Point from{int16_t(pic.top + 150), int16_t(pic.left + 200)};
    ASSERT_NO_FATAL_FAILURE(drag(c, {from, Point{from.v, int16_t(from.h - 30)}}));
    display::inject_key_up(VK_SPACE, 0);
    take_presenter_events();
    event_record key{};
    while (get_next_event(event_mask(key_down_event) | event_mask(key_up_event), &key)) {
    }
    EXPECT_EQ(c->view_centre[0], centre_h + (30 << 16)) << "the view moved with the hand";
    EXPECT_EQ(picture_pixels(c), before) << "the brush did not paint";
}

// The dropper, and Alt with a brush (scheme 1), take the colour under the mouse as the current colour and
// follow the mouse until the release; a Ctrl press with the dropper (scheme 1) samples nothing.
TEST_F(DocumentWindowClicks, TheDropperTakesTheColourUnderTheMouse) {
    canvas* c = open(200, 300);
    ASSERT_NE(c, nullptr);
    slot_database(c->image_plane)->pb_put(50, 40, 1, std::vector<uint32_t>{0x00FF0000u}.data());
    slot_database(c->image_plane)->pb_put(60, 90, 1, std::vector<uint32_t>{0x0000A040u}.data());
    const Rect& pic = c->picture_window_rect;
    const Point red{int16_t(pic.top + 50), int16_t(pic.left + 40)};
    const Point green{int16_t(pic.top + 60), int16_t(pic.left + 90)};
    const struct {
        const char* what;
        int16_t tool;
        uint16_t modifiers;
        std::vector<Point> path;
        uint32_t expect;
    } cases[] = {
        {"the dropper's press", tool_kind_dropper, 0, {red}, 0xFF0000u},
        {"the dropper follows the mouse to the release", tool_kind_dropper, 0, {red, green}, 0x00A040u},
        {"Alt with the brush", tool_kind_brush, kAlt, {green}, 0x00A040u},
        {"Ctrl with the dropper is the layer adjuster's", tool_kind_dropper, kCtrl, {red}, 0x123456u},
    };
    for (const auto& k : cases) {
        set_primary_and_secondary_colors(0x123456u, 0x00FFFFFFu);
        current_tool_kind = k.tool;
        const std::vector<uint32_t> before = picture_pixels(c);
        ASSERT_NO_FATAL_FAILURE(drag(c, k.path, k.modifiers)) << k.what;
        EXPECT_EQ(primary_color(), k.expect) << k.what;
        EXPECT_EQ(secondary_color(), 0x00FFFFFFu) << k.what;
        EXPECT_FALSE(is_tool_tracking()) << k.what;
        EXPECT_FALSE(record_of(c)->wants_idle) << k.what;
        EXPECT_EQ(picture_pixels(c), before) << k.what << ": nothing painted";
    }
}

} // namespace

// The magic wand's area drag: a press anchors it, the window's idle step frames the area and its mouse-up
// applies the sampled colours within a frame of at least 16 pixels, or over the whole picture within a
// smaller one. The red of the left block is sampled; the drag covers the right block only.
TEST_F(DocumentWindowClicks, TheWindowHandsTheWandItsAreaDragAndRelease) {
    canvas* c = open(60, 120);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    std::vector<uint32_t> red(30, 0xffd02020u);
    for (int v = 10; v < 30; ++v)
        for (int left : {10, 70})
            slot_database(c->image_plane)->pb_put(int16_t(v), int16_t(left), 30, red.data());
    init_wand_quantizers();
    reset_wand_state();
    g_magic_wand.sel_style = 0;
    set_wand_antialias(0);
    set_wand_contiguous(0);
    set_wand_tolerance(0);
    set_wand_feather(0);
    sample_wand_seed(c, 20, 20);
    g_wand.sampled = true;
    window_record* r = record_of(c);
    const Rect& pic = c->picture_window_rect;
    const Point origin = port_global_origin(window_of(c));
    auto event_at = [&](uint16_t kind, int x, int y) {
        event_record e{};
        e.kind = kind;
        e.where = Point{int16_t(origin.v + pic.top + y), int16_t(origin.h + pic.left + x)};
        return e;
    };
    auto mask = [&](int x, int y) {
        uint32_t v = 0;
        slot_database(c->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v >> 24;
    };
    struct drag_case {
        const char* name;
        int x0, y0, x1, y1;
        uint32_t left_block, right_block;
    } const cases[] = {
        {"a frame over the right block", 65, 5, 105, 40, 0xff, 0},
        {"a frame under 16 pixels", 65, 5, 75, 12, 0, 0},
    };
    for (const drag_case& k : cases) {
        SCOPED_TRACE(k.name);
        event_record press = event_at(mouse_down_event, k.x0, k.y0);
        wand_press(&press);
        ASSERT_TRUE(wand_area_drag_active());
        event_record idle = event_at(0, k.x1, k.y1);
        r->idle(r, &idle);
        event_record up = event_at(mouse_up_event, k.x1, k.y1);
        r->mouse_up(r, &up);
        EXPECT_FALSE(wand_area_drag_active());
        EXPECT_EQ(mask(20, 20), k.left_block);
        EXPECT_EQ(mask(80, 20), k.right_block);
        EXPECT_EQ(mask(50, 20), 0xffu);
    }
    set_wand_antialias(1);
    set_wand_contiguous(1);
    set_wand_tolerance(32 << 16);
    reset_wand_state();
}

// The rectangle and oval selection tools dragged through the window's press: the modifiers choose
// replacing, adding or taking away; a drag inside the selection moves it; a click without a drag leaves
// no selection; each step is one undo that gives back every mask byte.
TEST_F(DocumentWindowClicks, SelectionToolsDragRectanglesAndOvalsAndEachStepUndoes) {
    canvas* c = open(120, 160);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    drop_selection_mask(); // a new picture's mask bytes are 0, which undo does not keep without a selection
    auto mask = [&] {
        std::vector<uint8_t> out;
        std::vector<uint32_t> row(size_t(c->width));
        for (int16_t y = 0; y < c->height; ++y) {
            slot_database(c->image_plane)->pb_get(y, 0, c->width, row.data());
            for (uint32_t p : row)
                out.push_back(uint8_t(p >> 24));
        }
        return out;
    };
    auto selected = [&](const std::vector<uint8_t>& m, int x, int y) { return m[size_t(y) * c->width + x] == 0; };
    // Every event of the drag waits in the queue before the press is taken, as when the hand is quicker
    // than the program: the tool reads the release where it happened.
    auto select_drag = [&](int16_t tool, uint16_t held, Point a, Point b) { queued_drag(c, tool, held, a, b); };
    struct point_check {
        int x, y;
        bool selected;
    };
    struct step {
        const char* name;
        int16_t tool;
        uint16_t held;
        Point from, to; // picture coordinates (v, h)
        bool has_selection;
        std::vector<point_check> checks;
    } const steps[] = {
        {"a rectangle", tool_kind_rectangular_selection, 0, {20, 20}, {60, 80}, true,
         {{50, 40, true}, {80, 60, true}, {81, 60, false}, {80, 61, false}, {19, 40, false}}},
        {"Shift adds a rectangle", tool_kind_rectangular_selection, kShift, {20, 100}, {60, 140}, true,
         {{120, 40, true}, {50, 40, true}, {90, 40, false}}},
        {"Alt takes a rectangle away", tool_kind_rectangular_selection, kAlt, {30, 40}, {50, 60}, true,
         {{50, 40, false}, {30, 25, true}, {120, 40, true}}},
        {"an oval replaces it", tool_kind_oval_selection, 0, {5, 5}, {100, 120}, true,
         {{70, 60, true}, {7, 7, false}, {120, 40, false}, {25, 60, true}, {70, 95, true}}},
        {"Shift adds an oval", tool_kind_oval_selection, kShift, {0, 130}, {30, 159}, true,
         {{145, 15, true}, {70, 60, true}, {131, 1, false}}},
        {"a drag inside the selection moves it", tool_kind_rectangular_selection, 0, {60, 70}, {60, 80}, true,
         {{126, 53, true}, {12, 53, false}, {145, 15, true}}},
        {"a click leaves no selection", tool_kind_rectangular_selection, 0, {5, 5}, {5, 5}, false,
         {{70, 60, false}, {145, 15, false}}},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> before = mask();
        const Rect bounds_before = c->selection_bounds;
        ASSERT_NO_FATAL_FAILURE(select_drag(s.tool, s.held, s.from, s.to));
        EXPECT_FALSE(record_of(c)->wants_idle);
        EXPECT_EQ(canvas_has_selection(c), s.has_selection);
        const std::vector<uint8_t> after = mask();
        for (const point_check& p : s.checks)
            EXPECT_EQ(selected(after, p.x, p.y), p.selected) << p.x << "," << p.y;
        ASSERT_TRUE(perform_undo(false));
        EXPECT_TRUE(mask() == before) << "one undo gives back every mask byte";
        if (s.has_selection) {
            EXPECT_EQ(c->selection_bounds.top, bounds_before.top) << "the marquee follows the mask back";
            EXPECT_EQ(c->selection_bounds.left, bounds_before.left);
            EXPECT_EQ(c->selection_bounds.bottom, bounds_before.bottom);
            EXPECT_EQ(c->selection_bounds.right, bounds_before.right);
        }
        ASSERT_TRUE(perform_redo());
        EXPECT_TRUE(mask() == after) << "redo makes the step again";
        EXPECT_EQ(canvas_has_selection(c), s.has_selection) << "redo gives the selection back";
    }
}

// The lasso (tool kind 5) through the window's own press handling, every event of each drag queued before
// the press: a drag around a circle selects its inside, Shift adds another, Alt takes one out, a click
// drops the selection; no shape is left in the document, and each step is one undo that gives back every
// mask byte. Each window is written to shapes/ under the build folder.
TEST_F(DocumentWindowClicks, TheLassoSelectsReplacesAddsSubtractsAndAClickDeselects) {
    ASSERT_TRUE(working_frisket != nullptr || create_working_frisket()) << "the program makes it at start-up";
    canvas* c = open(120, 160);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    drop_selection_mask();
    auto mask = [&] {
        std::vector<uint8_t> out;
        std::vector<uint32_t> row(size_t(c->width));
        for (int16_t y = 0; y < c->height; ++y) {
            slot_database(c->image_plane)->pb_get(y, 0, c->width, row.data());
            for (uint32_t p : row)
                out.push_back(uint8_t(p >> 24));
        }
        return out;
    };
    auto selected = [&](const std::vector<uint8_t>& m, int x, int y) { return m[size_t(y) * c->width + x] == 0; };
    // A drag along the picture points (x, y) with the modifier keys held, all queued before the press.
    auto lasso = [&](uint16_t held, const std::vector<std::pair<int, int>>& path) {
        current_tool_kind = tool_kind_lasso;
        const Rect& pic = c->picture_window_rect;
        const Point origin = port_global_origin(window_of(c));
        const uint32_t modifiers = keys(held);
        const int vks[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
        const uint16_t bits[] = {kShift, kCtrl, kAlt};
        for (int i = 0; i < 3; ++i)
            if (held & bits[i]) display::inject_key_down(vks[i], 0, modifiers);
        auto x_of = [&](const std::pair<int, int>& p) { return origin.h + pic.left + p.first; };
        auto y_of = [&](const std::pair<int, int>& p) { return origin.v + pic.top + p.second; };
        // The press is taken at one tick, the moves and the release come later: the tablet keeps the
        // pointer's packets after the press it takes.
        dar_input::set_ticks_for_testing(1000);
        display::inject_mouse_move(x_of(path.front()), y_of(path.front()), 0, modifiers);
        display::inject_mouse_down(x_of(path.front()), y_of(path.front()), display::button_left, modifiers);
        take_presenter_events();
        dar_input::set_ticks_for_testing(1010);
        for (const auto& p : path)
            display::inject_mouse_move(x_of(p), y_of(p), display::button_left, modifiers);
        display::inject_mouse_up(x_of(path.back()), y_of(path.back()), display::button_left, modifiers);
        take_presenter_events();
        ASSERT_NO_FATAL_FAILURE(take_press());
        dar_input::reset_ticks_for_testing();
        for (int i = 0; i < 3; ++i)
            if (held & bits[i]) display::inject_key_up(vks[i], 0);
        take_presenter_events();
        event_record rest{};
        while (get_next_event(event_mask(key_down_event) | event_mask(key_up_event) | event_mask(mouse_up_event),
                              &rest)) {
        }
    };
    auto circle = [](int cx, int cy, int r) {
        std::vector<std::pair<int, int>> path;
        // About four pixels between samples, so that each is taken.
        const int n = std::max(12, int(2 * 3.14159265358979 * r / 4));
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * 3.14159265358979 * i / n;
            path.emplace_back(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a))));
        }
        return path;
    };
    struct point_check {
        int x, y;
        bool selected;
    };
    struct step {
        const char* name;
        uint16_t held;
        std::vector<std::pair<int, int>> path;
        bool has_selection;
        std::vector<point_check> checks;
    } const steps[] = {
        {"lasso_replace", 0, circle(50, 50, 30), true, {{50, 50, true}, {50, 25, true}, {50, 15, false}, {100, 50, false}}},
        {"lasso_shift_adds", kShift, circle(110, 60, 25), true, {{50, 50, true}, {110, 60, true}, {80, 100, false}}},
        {"lasso_alt_subtracts", kAlt, circle(50, 50, 12), true, {{50, 50, false}, {50, 30, true}, {110, 60, true}}},
        // Without a selection the mask bytes stand for nothing: only the selection's absence is checked.
        {"lasso_click_deselects", 0, {{5, 5}, {5, 5}}, false, {}},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> before = mask();
        const int undo_before = int(list_count(&c->undo_list));
        ASSERT_NO_FATAL_FAILURE(lasso(s.held, s.path));
        EXPECT_EQ(canvas_has_selection(c), s.has_selection);
        const std::vector<uint8_t> after = mask();
        for (const point_check& p : s.checks)
            EXPECT_EQ(selected(after, p.x, p.y), p.selected) << p.x << "," << p.y;
        EXPECT_TRUE(list_is_empty(&c->children)) << "the fitted curve leaves the document with the conversion";
        redraw_document_window_now(window_of(c));
        EXPECT_FALSE(window_png::write_window(window_of(c), "shapes", std::string(s.name) + ".png").empty());
        ASSERT_EQ(int(list_count(&c->undo_list)), undo_before + 1) << "one undo step";
        ASSERT_TRUE(perform_undo(false));
        EXPECT_TRUE(mask() == before) << "one undo gives back every mask byte";
        EXPECT_TRUE(list_is_empty(&c->children)) << "and leaves no shape behind";
        ASSERT_TRUE(perform_redo());
        EXPECT_TRUE(mask() == after) << "redo makes the step again";
        EXPECT_EQ(canvas_has_selection(c), s.has_selection);
    }
    // A click with nothing selected leaves no step.
    const int undo_before = int(list_count(&c->undo_list));
    ASSERT_NO_FATAL_FAILURE(lasso(0, {{5, 5}, {5, 5}}));
    EXPECT_EQ(int(list_count(&c->undo_list)), undo_before);
}

// A lasso stroke that starts on the selected end of an open path continues that path before it becomes the
// selection: the path leaves the document with the conversion, and one undo gives it back with the points
// it had before the stroke, not the joined ones.
TEST_F(DocumentWindowClicks, ALassoStrokeContinuingAnOpenPathUndoesToThePathItWas) {
    ASSERT_TRUE(working_frisket != nullptr || create_working_frisket());
    canvas* c = open(120, 160);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    drop_selection_mask();
    pen_point_operation(FixedPoint{20 << 16, 20 << 16}, FixedPoint{20 << 16, 20 << 16});
    pen_point_operation(FixedPoint{60 << 16, 20 << 16}, FixedPoint{60 << 16, 20 << 16});
    ASSERT_EQ(list_count(&c->children), 1u);
    shape_layer* path = as_shape(as_layer(c->children.next));
    ASSERT_EQ(path->point_count, 2);
    ASSERT_TRUE(shape_is_open(path));
    const std::vector<path_point> before(shape_points(path), shape_points(path) + 3);

    current_tool_kind = tool_kind_lasso;
    const Rect& pic = c->picture_window_rect;
    const Point origin = port_global_origin(window_of(c));
    auto x_of = [&](int x) { return origin.h + pic.left + x; };
    auto y_of = [&](int y) { return origin.v + pic.top + y; };
    std::vector<std::pair<int, int>> stroke;
    for (int i = 0; i <= 20; ++i) stroke.emplace_back(60 + i * 2, 20 + i * 3);  // down to the right
    for (int i = 1; i <= 20; ++i) stroke.emplace_back(100 - i * 4, 80);         // back to the left
    dar_input::set_ticks_for_testing(1000);
    display::inject_mouse_move(x_of(60), y_of(20), 0, 0);
    display::inject_mouse_down(x_of(60), y_of(20), display::button_left, 0);
    take_presenter_events();
    dar_input::set_ticks_for_testing(1010);
    for (const auto& p : stroke)
        display::inject_mouse_move(x_of(p.first), y_of(p.second), display::button_left, 0);
    display::inject_mouse_up(x_of(stroke.back().first), y_of(stroke.back().second), display::button_left, 0);
    take_presenter_events();
    ASSERT_NO_FATAL_FAILURE(take_press());
    dar_input::reset_ticks_for_testing();
    event_record rest{};
    while (get_next_event(event_mask(mouse_up_event), &rest)) {
    }
    EXPECT_TRUE(canvas_has_selection(c));
    EXPECT_TRUE(list_is_empty(&c->children)) << "the continued path became the selection";
    ASSERT_TRUE(perform_undo(false));
    ASSERT_EQ(list_count(&c->children), 1u) << "undo gives the path back";
    EXPECT_FALSE(canvas_has_selection(c)) << "and takes the selection away";
    shape_layer* back = as_shape(as_layer(c->children.next));
    ASSERT_EQ(back->point_count, 2) << "with the points it had, not the joined ones";
    EXPECT_TRUE(shape_is_open(back));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shape_points(back)[i].anchor, before[size_t(i)].anchor) << i;
        EXPECT_EQ(shape_points(back)[i].control1, before[size_t(i)].control1) << i;
        EXPECT_EQ(shape_points(back)[i].control2, before[size_t(i)].control2) << i;
    }
    ASSERT_TRUE(perform_redo());
    EXPECT_TRUE(list_is_empty(&c->children));
}

// The selection adjuster on a rectangle selection's frisket: a drag moves it, also from a press just off
// its edge; with Alt (Option) a marked copy moves and the source stays unmarked; a band of 2 by 2 pixels
// marks nothing; the bottom-right handle
// scales it from the top-left corner through the window's idle passes and release. Each change is one undo.
TEST_F(DocumentWindowClicks, TheSelectionAdjusterMovesCopiesMarksAndScalesFriskets) {
    canvas* c = open(120, 160);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    drop_selection_mask();
    auto selected = [&](int x, int y) {
        uint32_t v = 0;
        slot_database(c->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return (v >> 24) == 0;
    };
    auto friskets = [&] {
        std::vector<frisket*> out;
        for_each_frisket_in_list(&c->friskets, [&](frisket* f) { out.push_back(f); });
        return out;
    };
    auto left_top = [](const frisket* f) { return Point{int16_t(f->bounds[1] >> 16), int16_t(f->bounds[0] >> 16)}; };
    struct adjuster_case {
        const char* name;
        uint16_t held;
        Point from, to; // picture (v, h)
        size_t count;
        Point first_at;  // the first frisket's left and top (v, h)
        bool first_marked;
        std::vector<std::pair<Point, bool>> pixels; // (v, h), selected
    } const cases[] = {
        {"a drag moves it", 0, {40, 50}, {50, 60}, 1, {30, 30}, true, {{{65, 85}, true}, {{25, 25}, false}}},
        {"Alt moves a marked copy", kAlt, {40, 50}, {50, 60}, 2, {30, 30}, true, {{{65, 85}, true}, {{25, 25}, true}}},
        {"a 2 by 2 band marks nothing", 0, {5, 5}, {6, 6}, 1, {20, 20}, false, {{{25, 25}, true}}},
        {"a press a pixel off its edge takes it by the edge", 0, {19, 35}, {29, 45}, 1, {30, 30}, true,
         {{{65, 85}, true}, {{25, 25}, false}}},
    };
    for (const adjuster_case& k : cases) {
        SCOPED_TRACE(k.name);
        const Rect block{20, 20, 60, 80};
        ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
        const std::vector<uint32_t> before = mask_bytes(c);
        ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_selection_adjuster, k.held, k.from, k.to));
        const std::vector<frisket*> now = friskets();
        ASSERT_EQ(now.size(), k.count);
        EXPECT_EQ(left_top(now[0]).v, k.first_at.v);
        EXPECT_EQ(left_top(now[0]).h, k.first_at.h);
        EXPECT_EQ((now[0]->flags & frisket_marked) != 0, k.first_marked);
        if (k.count == 2) {
            EXPECT_EQ(left_top(now[1]).h, 20) << "the source stays where it was";
            EXPECT_EQ(now[1]->flags & frisket_marked, 0) << "and is no longer marked";
        }
        for (const auto& [at, on] : k.pixels)
            EXPECT_EQ(selected(at.h, at.v), on) << at.h << "," << at.v;
        if (k.first_at.h != 20) {
            ASSERT_TRUE(perform_undo(false));
            EXPECT_TRUE(mask_bytes(c) == before) << "one undo gives back every mask byte";
            EXPECT_EQ(left_top(friskets().back()).h, 20);
        }
    }

    // The bottom-right handle: the press starts the scale, idle passes follow the mouse, the release ends it.
    const Rect block{20, 20, 60, 80};
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    current_tool_kind = tool_kind_selection_adjuster;
    const Rect& pic = c->picture_window_rect;
    ASSERT_NO_FATAL_FAILURE(drag(c, {Point{int16_t(pic.top + 60), int16_t(pic.left + 80)},
                                     Point{int16_t(pic.top + 80), int16_t(pic.left + 100)}}));
    const std::vector<frisket*> scaled = friskets();
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled[0]->bounds[0], 20 << 16);
    EXPECT_EQ(scaled[0]->bounds[1], 20 << 16);
    EXPECT_EQ(scaled[0]->bounds[2], 100 << 16);
    EXPECT_EQ(scaled[0]->bounds[3], 80 << 16);
    EXPECT_TRUE(selected(95, 75));
    EXPECT_FALSE(record_of(c)->wants_idle);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_FALSE(selected(95, 75)) << "one undo takes the scale back";
    EXPECT_TRUE(selected(70, 50));
}

// The shape selection tools on shapes made by make_shape, through the window's own press handling: kind
// 17 takes a press on an unselected anchor as a drag of that anchor alone with its handles, one undo step
// even when it does not move; Shift with a marquee toggles the anchors it covers; with Ctrl the kind-28 tool selects a filled
// shape under the press, or every shape a marquee meets, whole. What each step records replays to the
// same points and marks; each window is written to shapes/ under the build folder.
TEST_F(DocumentWindowClicks, TheShapeSelectionToolsPickMarqueeAndDragShapePoints) {
    canvas* c = open(130, 170);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("shape_tools"));
    struct shape_box {
        int16_t type, top, left, bottom, right;
    };
    for (const shape_box& b : {shape_box{101, 20, 20, 60, 80}, shape_box{102, 70, 100, 110, 150}}) {
        char line[128];
        std::snprintf(line, sizeof line, "make_shape type %d top %d left %d bottom %d right %d flags 0\n", b.type,
                      b.top, b.left, b.bottom, b.right);
        const int16_t id = scripts.compile(line);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(scripts.play(id));
    }
    std::vector<shape_layer*> shapes;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        shapes.push_back(as_shape(as_layer(n)));
    ASSERT_EQ(shapes.size(), 2u);
    // Every record's anchor and controls, and with marks its selected and handles-shown marks, shape after
    // shape (undo gives back where points are, not which are selected).
    auto state = [&](bool marks = true) {
        std::vector<uint32_t> out;
        for (shape_layer* s : shapes)
            for (int16_t i = 0; i <= s->point_count; ++i) {
                const path_point& p = shape_points(s)[i];
                // The closing record's marks are never read.
                const bool read = marks && i < s->point_count;
                for (int32_t v : {read ? int32_t(p.flags & 0xa00000) : 0, p.anchor.h, p.anchor.v, p.control1.h,
                                  p.control1.v, p.control2.h, p.control2.v})
                    out.push_back(uint32_t(v));
            }
        return out;
    };
    // The anchors of a shape that carry the selected mark, as picture points (v, h).
    auto selected_anchors = [](const shape_layer* s) {
        std::vector<std::pair<int, int>> out;
        for (int16_t i = 0; i < s->point_count; ++i)
            if (shape_points(s)[i].flags & 0x200000)
                out.emplace_back(shape_points(s)[i].anchor.v >> 16, shape_points(s)[i].anchor.h >> 16);
        std::sort(out.begin(), out.end());
        return out;
    };
    using anchors = std::vector<std::pair<int, int>>;
    const anchors all_of_a{{20, 20}, {20, 80}, {60, 20}, {70, 92}}; // after the drag
    struct step {
        const char* name;
        uint16_t held;
        Point from, to; // picture (v, h)
        anchors a, b;   // selected anchors afterwards
        bool a_selected, b_selected;
        bool undo_step; // one undo step that undo takes back
    } const steps[] = {
        {"tool17_anchor_click", 0, {20, 20}, {20, 20}, {{20, 20}}, {}, true, false, true},
        {"tool17_shift_marquee", kShift, {10, 10}, {30, 90}, {{20, 80}}, {}, true, false, false},
        {"tool17_anchor_drag", 0, {60, 80}, {70, 92}, {{70, 92}}, {}, true, false, true},
        {"tool28_click_in_fill", kCtrl, {40, 40}, {40, 40}, all_of_a, {}, true, false, false},
        {"tool28_marquee", kCtrl, {65, 95}, {118, 160}, {}, {{70, 125}, {90, 100}, {90, 150}, {110, 125}}, false,
         true, false},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::vector<uint32_t> before = state(false);
        const int undo_before = int(list_count(&c->undo_list));
        const int16_t recorded =
            scripts.recorded([&] { ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_shape_selection, s.held, s.from, s.to)); });
        EXPECT_EQ(current_tool_kind, (s.held & kCtrl) ? tool_kind_shape_selection_ctrl : tool_kind_shape_selection);
        EXPECT_EQ(selected_anchors(shapes[0]), s.a);
        EXPECT_EQ(selected_anchors(shapes[1]), s.b);
        EXPECT_EQ(shapes[0]->selected, s.a_selected);
        EXPECT_EQ(shapes[1]->selected, s.b_selected);
        const std::vector<uint32_t> after = state();
        redraw_document_window_now(window_of(c));
        EXPECT_FALSE(window_png::write_window(window_of(c), "shapes", std::string(s.name) + ".png").empty());
        EXPECT_EQ(int(list_count(&c->undo_list)), undo_before + (s.undo_step ? 1 : 0))
            << "a selection change leaves no step, a press on an anchor one";
        if (s.undo_step) {
            ASSERT_TRUE(perform_undo(false));
            EXPECT_TRUE(state(false) == before) << "one undo puts every point back";
            ASSERT_TRUE(perform_redo());
            EXPECT_TRUE(state() == after) << "redo moves them again";
            ASSERT_TRUE(perform_undo(false));
        } else {
            deselect_all_points();
            ASSERT_TRUE(apply_full_selection_path(std::string("~~")));
        }
        // The recording, played on the document as it was, gives the same points and marks.
        ASSERT_TRUE(scripts.play(recorded));
        EXPECT_TRUE(state() == after) << "the recorded script replays to the same points";
    }
    scripts.stop();
}

// The control point tool drags a shown handle of a smooth point: the opposite handle turns to stay in line
// keeping its length, or with Shift mirrors the grabbed one exactly; one undo step takes it back.
TEST_F(DocumentWindowClicks, TheControlPointToolDragsAHandleWithItsOppositeInLine) {
    canvas* c = open(130, 170);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("shape_handles"));
    ASSERT_TRUE(play_line(scripts, "make_shape type 102 top 20 left 20 bottom 100 right 140 flags 0\n"));
    shape_layer* s = as_shape(static_cast<layer_header*>(c->current_layer));
    ASSERT_EQ(s->point_count, 4);
    path_point* p = shape_points(s);
    const int16_t last = int16_t(s->point_count - 1);
    struct Case {
        const char* name;
        uint16_t held;
        bool mirrored;
    } const cases[] = {{"smooth", 0, false}, {"Shift mirrors", kShift, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        p[0].flags |= path_point_handles_shown;
        const FixedPoint anchor = p[0].anchor, grabbed = p[0].control1, opposite = p[last].control2;
        const std::vector<path_point> before(p, p + s->point_count + 1);
        const int undo_before = int(list_count(&c->undo_list));
        const Point from{int16_t(grabbed.v >> 16), int16_t(grabbed.h >> 16)};
        const Point to{int16_t(from.v + 12), int16_t(from.h + 10)};
        ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_shape_selection, k.held, from, to));
        const FixedPoint x{int32_t(to.h) << 16, int32_t(to.v) << 16};
        EXPECT_EQ(p[0].control1, x) << "the grabbed handle goes to the pointer";
        if (k.mirrored) {
            EXPECT_EQ(p[last].control2, (FixedPoint{2 * anchor.h - x.h, 2 * anchor.v - x.v}));
        } else {
            const double was = std::hypot(double(opposite.h - anchor.h), double(opposite.v - anchor.v));
            const double now = std::hypot(double(p[last].control2.h - anchor.h), double(p[last].control2.v - anchor.v));
            EXPECT_NEAR(now / was, 1.0, 0.05) << "the opposite handle keeps its length";
            // and points away from the pointer: the cross product of the two directions is nearly 0, the dot
            // product negative.
            const double ax = x.h - anchor.h, ay = x.v - anchor.v;
            const double bx = p[last].control2.h - anchor.h, by = p[last].control2.v - anchor.v;
            EXPECT_LT(ax * bx + ay * by, 0.0);
            EXPECT_NEAR((ax * by - ay * bx) / (std::hypot(ax, ay) * std::hypot(bx, by)), 0.0, 0.02);
        }
        EXPECT_EQ(p[0].anchor, anchor) << "the anchor stays";
        EXPECT_EQ(int(list_count(&c->undo_list)), undo_before + 1);
        ASSERT_TRUE(perform_undo(false));
        p = shape_points(s);
        for (int i = 0; i <= s->point_count; ++i) {
            EXPECT_EQ(p[i].anchor, before[size_t(i)].anchor) << i;
            EXPECT_EQ(p[i].control1, before[size_t(i)].control1) << i;
            EXPECT_EQ(p[i].control2, before[size_t(i)].control2) << i;
        }
    }
    scripts.stop();
}

// The handles of the selected shapes' frame, pressed through the window: with Ctrl (the shape selection
// tool) a corner scales about the opposite corner, Shift keeping the proportions of the wider side; with
// Ctrl and Alt a corner rotates about the centre and a side skews against the opposite side. A press
// inside a curved segment with the control point tool drags the curve. Each drag is one undo step that
// undo takes back exactly.
TEST_F(DocumentWindowClicks, TheFrameHandlesScaleRotateAndSkewAndASegmentDragsTheCurve) {
    canvas* c = open(130, 170);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("shape_frame"));
    ASSERT_TRUE(play_line(scripts, "make_shape type 101 top 10 left 10 bottom 36 right 60 flags 0\n"));
    shape_layer* s = as_shape(static_cast<layer_header*>(c->current_layer));
    ASSERT_EQ(s->point_count, 4);
    auto anchors = [&] {
        std::vector<FixedPoint> out;
        for (int i = 0; i <= s->point_count; ++i)
            out.push_back(shape_points(s)[i].anchor);
        return out;
    };
    auto px = [](double h, double v) { return FixedPoint{Fixed(std::lround(h * 65536)), Fixed(std::lround(v * 65536))}; };
    auto near = [](FixedPoint a, FixedPoint b) {
        return std::abs(a.h - b.h) <= 0x2000 && std::abs(a.v - b.v) <= 0x2000;
    };
    // Where the corners of the 50 by 26 box at (10, 10) go.
    struct Case {
        const char* name;
        uint16_t held;
        Point from, to; // window (v, h)
        FixedPoint corners[4];
    } const cases[] = {
        {"a corner scales", kCtrl, {36, 60}, {46, 85}, {px(10, 10), px(10, 46), px(85, 46), px(85, 10)}},
        {"Shift scales both sides by the wider one's factor", uint16_t(kCtrl | kShift), {36, 60}, {41, 110},
         {px(10, 10), px(10, 62), px(110, 62), px(110, 10)}},
        {"a side skews against the opposite one", uint16_t(kCtrl | kAlt), {23, 60}, {49, 60},
         {px(10, 10), px(10, 36), px(60, 62), px(60, 36)}},
        {"a corner rotates about the centre", uint16_t(kCtrl | kAlt), {10, 60}, {48, 48},
         {px(48, 48), px(22, 48), px(22, -2), px(48, -2)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<FixedPoint> before = anchors();
        s->selected = 1;
        current_tool_kind = tool_kind_shape_selection_ctrl;
        const int steps = int(list_count(&c->undo_list));
        ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_shape_selection_ctrl, k.held, k.from, k.to));
        EXPECT_EQ(int(list_count(&c->undo_list)), steps + 1);
        const std::vector<FixedPoint> after = anchors();
        for (const FixedPoint& corner : k.corners) {
            bool found = false;
            for (int i = 0; i < 4; ++i)
                found = found || near(after[size_t(i)], corner);
            EXPECT_TRUE(found) << (corner.h / 65536.0) << ", " << (corner.v / 65536.0);
        }
        EXPECT_EQ(after[4], after[0]) << "the closing record follows";
        redraw_document_window_now(window_of(c));
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(anchors(), before) << "one undo puts the shape back";
    }

    // The control point tool on an ellipse: a press inside segment 0 drags the curve toward the pointer.
    const int16_t ellipse = scripts.compile("make_shape type 102 top 60 left 60 bottom 120 right 160 flags 0\n");
    ASSERT_GE(ellipse, 0);
    ASSERT_TRUE(scripts.play(ellipse));
    shape_layer* e = as_shape(static_cast<layer_header*>(c->current_layer));
    const path_point a = shape_points(e)[0], b = shape_points(e)[1];
    auto mid = [](Fixed p0, Fixed p1, Fixed p2, Fixed p3) { return (p0 + 3.0 * p1 + 3.0 * p2 + p3) / 8.0 / 65536.0; };
    const double mh = mid(a.anchor.h, a.control1.h, a.control2.h, b.anchor.h);
    const double mv = mid(a.anchor.v, a.control1.v, a.control2.v, b.anchor.v);
    const int steps = int(list_count(&c->undo_list));
    const int16_t recorded = scripts.recorded([&] {
        ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_shape_selection, 0, Point{int16_t(std::lround(mv)), int16_t(std::lround(mh))},
                                            Point{int16_t(std::lround(mv) + 6), int16_t(std::lround(mh) + 6)}));
    });
    EXPECT_EQ(int(list_count(&c->undo_list)), steps + 1);
    const path_point& p = shape_points(e)[0];
    EXPECT_EQ(p.anchor, a.anchor) << "the anchors stay";
    EXPECT_EQ(shape_points(e)[1].anchor, b.anchor);
    EXPECT_GT(mid(p.anchor.h, p.control1.h, p.control2.h, b.anchor.h), mh + 3) << "the curve follows the pointer";
    const std::vector<path_point> dragged(shape_points(e), shape_points(e) + e->point_count + 1);
    redraw_document_window_now(window_of(c));
    EXPECT_FALSE(window_png::write_window(window_of(c), "shapes", "tool17_curve_drag.png").empty());
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(shape_points(e)[0].control1, a.control1) << "one undo puts the curve back";
    ASSERT_TRUE(scripts.play(recorded));
    for (int i = 0; i <= e->point_count; ++i) {
        EXPECT_EQ(shape_points(e)[i].control1, dragged[size_t(i)].control1) << "the recording replays the drag";
        EXPECT_EQ(shape_points(e)[i].control2, dragged[size_t(i)].control2);
    }
    scripts.stop();
}

// The point tools of the shape page, pressed through the window on a rectangle made by make_shape (anchors
// at its corners): add point on an edge, remove point on a corner, the scissors on a corner (the closed
// path opens there) and the convert point tool dragged out of a corner (new symmetric handles). Each is one
// undo step that puts the path back and one token, whose recording replays to the same path; a press off
// the path changes nothing and records nothing. Each window is written to shapes/ under the build folder.
TEST_F(DocumentWindowClicks, ThePointToolsAddRemoveCutAndConvertWhereTheyArePressed) {
    canvas* c = open(130, 170);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("shape_point_tools"));
    ASSERT_TRUE(play_line(scripts, "make_shape type 101 top 20 left 20 bottom 60 right 80 flags 0\n"));
    shape_layer* s = as_shape(static_cast<layer_header*>(c->current_layer));
    ASSERT_EQ(s->point_count, 4);
    // The shapes of the document: each one's open flag, and every record's anchor and handles.
    auto state = [&] {
        std::vector<int32_t> out;
        for (list_node* n = c->children.next; n != &c->children; n = n->next) {
            const shape_layer* one = as_shape(as_layer(n));
            out.push_back(int32_t(one->flags & shape_flag_open));
            for (int16_t i = 0; i <= one->point_count; ++i) {
                const path_point& p = shape_points(one)[i];
                for (int32_t v : {p.anchor.h, p.anchor.v, p.control1.h, p.control1.v, p.control2.h, p.control2.v})
                    out.push_back(v);
            }
        }
        return out;
    };
    // The opcodes a recording holds, the tool change it begins with left out.
    auto opcodes = [&](int16_t recorded) {
        const std::vector<uint8_t> b = scripts.bytes_of(recorded);
        std::vector<int> out;
        for (size_t at = 0; at + 8 <= b.size();) {
            const int opcode = b[at] << 8 | b[at + 1];
            const uint32_t length = uint32_t(b[at + 4]) << 24 | uint32_t(b[at + 5]) << 16 | uint32_t(b[at + 6]) << 8 | b[at + 7];
            if (length < 8) break;
            if (opcode != 42) out.push_back(opcode);
            at += length;
        }
        return out;
    };
    const Point corner{60, 80}; // (v, h) in the picture
    struct Case {
        const char* name;
        int16_t tool;
        Point from, to;      // picture (v, h)
        int16_t count;       // anchors of the rectangle afterwards
        bool open;           // whether it is open afterwards
        int opcode;          // the one token recorded, 0 for none
    } const cases[] = {
        {"add_point", tool_kind_add_point, {20, 50}, {20, 50}, 5, false, 198},
        {"add_point_off_the_path", tool_kind_add_point, {40, 50}, {40, 50}, 4, false, 0},
        {"remove_point", tool_kind_remove_point, corner, corner, 3, false, 199},
        {"remove_point_off_an_anchor", tool_kind_remove_point, {20, 50}, {20, 50}, 4, false, 0},
        {"scissors", tool_kind_scissors, corner, corner, 5, true, 200},
        {"convert_point", tool_kind_convert_point, corner, {70, 95}, 4, false, 194},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<int32_t> before = state();
        const int steps = int(list_count(&c->undo_list));
        const int16_t recorded = scripts.recorded([&] { ASSERT_NO_FATAL_FAILURE(queued_drag(c, k.tool, 0, k.from, k.to)); });
        EXPECT_EQ(current_tool_kind, k.tool);
        EXPECT_EQ(s->point_count, k.count);
        EXPECT_EQ(shape_is_open(s), k.open);
        redraw_document_window_now(window_of(c));
        EXPECT_FALSE(window_png::write_window(window_of(c), "shapes", std::string(k.name) + ".png").empty());
        if (k.opcode == 0) {
            EXPECT_EQ(state(), before) << "a press on nothing changes nothing";
            EXPECT_EQ(int(list_count(&c->undo_list)), steps);
            EXPECT_TRUE(opcodes(recorded).empty());
            continue;
        }
        EXPECT_EQ(opcodes(recorded), std::vector<int>{k.opcode});
        EXPECT_EQ(int(list_count(&c->undo_list)), steps + 1);
        const std::vector<int32_t> after = state();
        if (k.tool == tool_kind_convert_point) {
            // The corner's handle leaving it goes to the pointer, the one arriving opposite it.
            const path_point& p = shape_points(s)[2];
            ASSERT_EQ(p.anchor, (FixedPoint{80 << 16, 60 << 16}));
            EXPECT_EQ(p.control1, (FixedPoint{95 << 16, 70 << 16}));
            EXPECT_EQ(shape_points(s)[1].control2, (FixedPoint{65 << 16, 50 << 16}));
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(state(), before) << "one undo puts the path back";
        ASSERT_TRUE(scripts.play(recorded));
        EXPECT_EQ(state(), after) << "the recording replays the edit";
        ASSERT_TRUE(perform_undo(false));
        ASSERT_EQ(state(), before);
    }
    scripts.stop();
}

// The layer adjuster frames a selected shape with handles drawn over the picture; a click off the shape
// deselects it, and the window's next update takes the handles off: the screen is then what a full
// redraw shows.
TEST_F(DocumentWindowClicks, ALayerAdjusterClickOffAShapeTakesItsHandlesOff) {
    canvas* c = open(130, 170);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("shape_handles_off"));
    ASSERT_TRUE(play_line(scripts, "make_shape type 101 top 90 left 100 bottom 130 right 170 flags 0\n"));
    picture* shape = c->current_layer;
    ASSERT_NE(shape, nullptr);
    shape->selected = 1;
    current_tool_kind = tool_kind_layer_adjuster;
    // The press picks the layer under it, not the current one.
    const saved_globals option{auto_select_layer_option};
    auto_select_layer_option = 1;
    // The main loop's updates of the window, drawn as its record draws them.
    auto take_updates = [&] {
        event_record e{};
        while (get_next_event(event_mask(update_event), &e))
            if (window_record* r = get_window_record(event_window(e))) r->update(r, &e);
    };
    invalidate_window_rect(window_of(c), nullptr);
    take_updates();
    // Pixels of the handles' squares, which reach 3 pixels outside the shape.
    const Rect r = map_picture_rect_to_window(c, shape->bounds);
    const std::vector<Point> handle_pixels = {Point{int16_t(r.top - 3), int16_t(r.left - 3)},
                                             Point{int16_t(r.top + 3), int16_t(r.left + 3)},
                                             Point{int16_t((r.top + r.bottom - 1) / 2), int16_t(r.left - 3)}};
    std::vector<uint32_t> shown;
    for (Point p : handle_pixels)
        shown.push_back(screen_pixel(c, p));
    ASSERT_NO_FATAL_FAILURE(queued_drag(c, tool_kind_layer_adjuster, 0, Point{30, 40}, Point{30, 40}));
    EXPECT_FALSE(shape->selected);
    take_updates();
    std::vector<uint32_t> after;
    for (Point p : handle_pixels)
        after.push_back(screen_pixel(c, p));
    redraw_document_window_now(window_of(c));
    for (size_t i = 0; i < handle_pixels.size(); ++i) {
        SCOPED_TRACE(i);
        const uint32_t redrawn = screen_pixel(c, handle_pixels[i]);
        EXPECT_NE(shown[i], redrawn) << "the handle was drawn there";
        EXPECT_EQ(after[i], redrawn) << "and the update took it off";
    }
    scripts.stop();
}
