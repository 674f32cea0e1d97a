// The document window's view tools and keys through the program's own road, under the headless
// presenter with injected input: a native document opened as the command line opens it, then the
// magnifier (a click, a marquee), the rotate-page tool (a drag, then a click that resets the view), the
// zoom field (400, 0 and letters), an arrow key that nudges the current layer and Delete that clears the
// selection. Each scenario runs in a process of its own and writes its window as
// document-windows/document_view_<case>.png under the build folder for a person to look at.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <string>
#include <vector>

#include "AppShell/dropped_files.h"
#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Brushes/brush_variant.h"
#include "Base/general_prefs.h"
#include "Controls/alerts.h"
#include "DocumentWindows/brush_ghost.h"
#include "Palettes/position_readout.h"
#include "Selections/channel_entry.h"
#include "Selections/selection_state.h"
#include "Selections/selection_commands.h"
#include "Palettes/tool_selection.h"
#include "Controls/cursor_manager.h"
#include "Selections/mask_channel.h"
#include "DocumentWindows/document_keys.h"
#include "DocumentWindows/document_view_space.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Effects/annotation_display.h"
#include "Effects/annotations.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/navigator.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_command_services.h"
#include "AppShell/document_zoom.h"
#include "Scripts/undo_apply.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "WetMedia/script_library_refnum.h"
#include "support/stored_scripts.h"
#include "support/x_screen_grab.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/zoom_controls.h"
#include "DocumentWindows/zoom_tool.h"
#include "FileFormats/native_writer.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "DocumentWindows/document_frame.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// Runs the whole program on a small striped document and works it through injected mouse and key
// events. Each scenario is a pair of tests: the body has the DISABLED_ prefix, and a short test of
// the same name has it run in a process of its own, so the bodies may leave globals changed. A
// body opens the document, injects its events and then turns the main loop with run_until until
// the expected state appears. Injected events wait until the loop runs, so starting values can be
// read up to that moment. Checks on the look compare pixels of the presented frame.
constexpr uint32_t kPaper = 0x00F0F0E8u;

// An empty path from the writer means that no picture was written, which gives false.
bool write_window_png(layer_window* w, const std::string& name) {
    return !window_png::write_window(w, "document-windows", "document_view_" + name + ".png").empty();
}

// Starts the program and opens a 300 x 400 native document of stripes and a disc, as the command line
// queues one; the canvas, current and drawn.
canvas* open_document(event_loop_state& state, const char* presenter = "headless") {
    // The private folders and the presenter's name must be in the environment before the shell
    // starts.
    const std::string root = private_environment();
    setenv("GESSARY_DISPLAY", presenter, 1);
    if (!start_shell()) return nullptr;
    const std::string path = root + "/Stripes.rif";
    // An empty file is made first so that the path names something that exists when it is turned
    // into a file specification.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    std::fclose(f);
    FSSpec spec{};
    if (path_to_fsspec(path, &spec) != noErr) return nullptr;
    file_reference file{};
    file.volume = spec.vRefNum;
    file.directory = spec.parID;
    // The name is a Pascal string: its first byte is the length, so length plus one bytes are
    // copied.
    std::memcpy(file.name, spec.name, size_t(spec.name[0]) + 1);
    // Rows come before columns: the picture is 300 high and 400 wide, as in the loops below.
    canvas* made = new_canvas(300, 400, &file, kPaper, false);
    if (!made) return nullptr;
    std::vector<uint32_t> line(400);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            // Stripes are 20 columns wide: columns 0 to 19 are blue, 20 to 39 red, and so on. The
            // disc has radius 60 around column 200, row 150. The X server scenario counts these
            // exact colours on the screen.
            uint32_t p = ((x / 20) % 2) ? 0x00D04020u : 0x002050C0u;
            if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < 60 * 60) p = 0x00F0D020u;
            line[size_t(x)] = p;
        }
        slot_database(made->image_plane)->pb_put(int16_t(y), 0, 400, line.data());
    }
    // The document is written and disposed, so the canvas that the tests get has been read back
    // from the file. Any failure up to here ends in a null canvas, which the scenarios assert
    // against.
    if (write_native_document(made, false) != 0) return nullptr;
    dispose_layer(made);
    uint8_t first_print = 1;
    queue_document_to_open(spec.name, spec.vRefNum, spec.parID, false, &first_print);
    if (open_document_list().size() != 1) return nullptr;
    // Waits until no window needs an update, so the scenarios start from a window that has been
    // drawn.
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    return open_document_list()[0];
}

// Point holds v before h while POINT holds x before y. The window's origin is read at each call,
// so a window that has moved in the meantime is still hit.
POINT screen_of(Point local) {
    const Point o = port_global_origin(current_document_window);
    return POINT{o.h + local.h, o.v + local.v};
}

// Halves the picture's rectangle in the window, so the result is in window coordinates and moves
// with scrolling and zooming.
Point picture_centre(const canvas* c) {
    const Rect& r = c->picture_window_rect;
    return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// The modifier keys are held down around the click, as a user does.
void click(Point local, uint32_t modifiers = 0) {
    // Alt is sent as a key of its own besides the modifier bits. It goes down before the mouse
    // moves and up after the release, so it is held for the entire click.
    const POINT p = screen_of(local);
    if (modifiers & display::modifier_alt) display::inject_key_down(VK_MENU, 0, modifiers);
    display::inject_mouse_move(p.x, p.y, 0, modifiers);
    display::inject_mouse_down(p.x, p.y, display::button_left, modifiers);
    display::inject_mouse_up(p.x, p.y, display::button_left, modifiers);
    if (modifiers & display::modifier_alt) display::inject_key_up(VK_MENU, 0);
}

// The pointer first moves to the start without a button. The stop halfway gives a tracking loop a
// real movement to follow before the end point and the release.
void drag(Point from, Point to, uint32_t modifiers = 0) {
    const POINT a = screen_of(from), b = screen_of(to);
    display::inject_mouse_move(a.x, a.y, 0, modifiers);
    display::inject_mouse_down(a.x, a.y, display::button_left, modifiers);
    display::inject_mouse_move((a.x + b.x) / 2, (a.y + b.y) / 2, display::button_left, modifiers);
    display::inject_mouse_move(b.x, b.y, display::button_left, modifiers);
    display::inject_mouse_up(b.x, b.y, display::button_left, modifiers);
}

// The key code and the character travel together in the key-down event; the release has no
// character.
void press_key(int vk, uint32_t character) {
    display::inject_key_down(vk, character, 0);
    display::inject_key_up(vk, 0);
}

// Digits have their ASCII value as key code, and letters that of their capital. Minus and full
// stop need the codes 0xBD and 0xBE, because their ASCII values 0x2D and 0x2E are the key codes of
// Insert and Delete. Other characters pass through unchanged, so a new test text with other
// punctuation needs its own line here.
void type_text(const std::string& text) {
    for (char ch : text) {
        int vk = static_cast<unsigned char>(ch);
        if (ch >= 'a' && ch <= 'z') vk = ch - 'a' + 'A';
        if (ch == '-') vk = 0xBD;
        if (ch == '.') vk = 0xBE;
        press_key(vk, static_cast<unsigned char>(ch));
    }
}

// The zoom that set_document_zoom holds for a wanted one: through its 16.16 logarithm.
double held_zoom(double zoom) {
    // Example: for a zoom of 2 the logarithm times 65536 is 19728.3, kept as 19728, which gives
    // back about 1.99998. Expected values have to take the same rounding.
    const double log_zoom = std::round(std::log10(zoom) * 65536.0);
    return std::pow(10.0, log_zoom / 65536.0);
}

// Returns false when windows still need drawing at the time the loop gives up.
bool settle(event_loop_state& state) {
    return run_until(state, [] { return first_window_needing_update() == nullptr; });
}

TEST(DocumentViewProgram, DISABLED_MagnifierClickAndMarquee) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    // The clock stands still: a click never lasts the 20 ticks after which holding zooms by itself.
    dar_input::set_ticks_for_testing(5000);
    current_tool_kind = tool_kind_magnifier;
    const Fixed before = c->zoom;
    const Point at = picture_centre(c);
    const FixedPoint under = map_window_to_picture(c, at);
    click(at);
    ASSERT_TRUE(run_until(state, [&] { return c->zoom != before; }));
    // 0x4000 is 0.25 in 16.16 fixed point; near the top the step is cut at the tool's upper limit.
    EXPECT_EQ(c->zoom, std::min<Fixed>(before + 0x4000, zoom_tool_upper_limit)) << "one step of 0.25";
    const FixedPoint still = map_window_to_picture(c, at);
    // 0x20000 allows two picture pixels of drift between the old and the new view.
    EXPECT_NEAR(still.h, under.h, 0x20000) << "the clicked point stays under the mouse";
    EXPECT_NEAR(still.v, under.v, 0x20000);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "magnifier_click"));

    // A marquee over part of the picture fills the window with it.
    const Point from{int16_t(at.v - 20), int16_t(at.h - 30)}, to{int16_t(at.v + 20), int16_t(at.h + 30)};
    // The far edges of a Rect lie outside it, so one is added to take in the last row and column:
    // 41 rows by 61 columns.
    const Rect marquee{from.v, from.h, int16_t(to.v + 1), int16_t(to.h + 1)};
    // Worked out before the drag, because the zoom that fits a marquee depends on the view in
    // which it was drawn.
    const double expect = held_zoom(marquee_zoom(c, marquee));
    const Fixed clicked = c->zoom;
    drag(from, to);
    ASSERT_TRUE(run_until(state, [&] { return c->zoom != clicked; }));
    EXPECT_NEAR(c->zoom / 65536.0, expect, expect * 0.002);
    EXPECT_GT(c->zoom, clicked);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "magnifier_marquee"));

    // With Alt the magnifier zooms out one step.
    const Fixed marqueed = c->zoom;
    click(picture_centre(c), display::modifier_alt);
    ASSERT_TRUE(run_until(state, [&] { return c->zoom != marqueed; }));
    // The step out has the same size as the step in and starts from the marquee's zoom, whatever
    // that is.
    EXPECT_EQ(c->zoom, marqueed - 0x4000);
    dar_input::reset_ticks_for_testing();
}

// GoogleTest passes over DISABLED_ tests unless told to run them, so the body runs through this
// call alone. The name given here must match the body's name without the prefix; rename both
// together. The other pairs work the same way.
TEST(DocumentViewProgram, MagnifierClickAndMarquee) {
    program_scenario::run("DocumentViewProgram", "MagnifierClickAndMarquee");
}

TEST(DocumentViewProgram, DISABLED_RotatePageDragThenAClickResets) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    // With the clock standing still, the length of the press cannot change what the tool does.
    dar_input::set_ticks_for_testing(5000);
    current_tool_kind = tool_kind_rotate_page;
    // Shifting by 15 is half the size in 16.16: a width of 400 gives 200.0.
    const Point centre = map_picture_to_window(c, FixedPoint{c->width << 15, c->height << 15});
    // From right of the picture centre to below it: a quarter turn clockwise on screen.
    drag(Point{centre.v, int16_t(centre.h + 60)}, Point{int16_t(centre.v + 60), centre.h});
    ASSERT_TRUE(run_until(state, [&] { return c->view_angle != 0; }));
    settle(state);
    // The quarter turn clockwise is held as 3/2 pi, about 4.712, and not as a negative angle; 0.02
    // radians is a little over one degree.
    EXPECT_NEAR(c->view_angle / 65536.0, 3 * std::numbers::pi / 2, 0.02);
    // The first two matrix entries are the cosine and sine of the angle in 16.16, rounded. They
    // must follow the held angle exactly, not the ideal quarter turn.
    EXPECT_EQ(c->view_rotation[0], std::lround(std::cos(c->view_angle / 65536.0) * 65536.0));
    EXPECT_EQ(c->view_rotation[1], std::lround(std::sin(c->view_angle / 65536.0) * 65536.0));
    // The rotation control keeps a copy of the angle, which has to match the canvas after a drag.
    EXPECT_EQ(rotation_element_value, c->view_angle);
    EXPECT_TRUE(write_window_png(current_document_window, "rotate_page_drag"));
    // A click on the turned view puts it straight.
    click(Point{int16_t(centre.v + 30), int16_t(centre.h + 30)});
    ASSERT_TRUE(run_until(state, [&] { return c->view_angle == 0; }));
    // The reset has to give the exact identity, with no rounding left over from the turn.
    EXPECT_EQ(c->view_rotation[0], 0x10000);
    EXPECT_EQ(c->view_rotation[1], 0);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "rotate_page_reset"));
    dar_input::reset_ticks_for_testing();
}

TEST(DocumentViewProgram, RotatePageDragThenAClickResets) {
    program_scenario::run("DocumentViewProgram", "RotatePageDragThenAClickResets");
}

TEST(DocumentViewProgram, DISABLED_TheZoomFieldTakesATypedZoom) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->zoom_slider, nullptr) << "an ordinary window has its zoom slider";
    // The letters case raises a message. Silenced, it beeps instead of opening a dialog that would
    // wait for an answer, and the beep can be counted.
    set_alerts_silenced(true);
    Rect field{};
    set_port(current_document_window);
    get_zoom_field_rect(&field, false);
    const Point in_field{int16_t((field.top + field.bottom) / 2), int16_t((field.left + field.right) / 2)};
    struct typed_case {
        const char* text;
        double zoom; // 0: unchanged, with message 87
        const char* png;
    };
    // The cases run in order, each from the zoom the one before left. 0 and -20 are raised to 1
    // percent and 5000 is cut to 1600 percent. The letters follow -20, so they must leave 0.01 in
    // place, and 12.5 shows that a fraction of a percent is taken.
    const typed_case cases[] = {
        {"400", 4.0, "zoom_field_400"}, {"0", 0.01, "zoom_field_0"},      {"5000", 16.0, nullptr},
        {"-20", 0.01, nullptr},         {"abc", 0, "zoom_field_letters"}, {"12.5", 0.125, nullptr},
    };
    for (const typed_case& k : cases) {
        const Fixed before = c->zoom;
        const uint32_t beeps = beep_count();
        click(in_field);
        // The edit record exists only while the field is open. Waiting for it to appear and then
        // to go away keeps one case's typing from running into the next.
        ASSERT_TRUE(run_until(state, [&] { return c->zoom_edit != nullptr; })) << k.text;
        // The field opens with the percentage selected: typing replaces it.
        type_text(k.text);
        press_key(VK_RETURN, '\r');
        ASSERT_TRUE(run_until(state, [&] { return c->zoom_edit == nullptr; })) << k.text;
        settle(state);
        if (k.zoom == 0) {
            EXPECT_EQ(c->zoom, before) << k.text << ": letters change nothing";
            EXPECT_EQ(beep_count(), beeps + 1) << k.text << ": message 87, a beep while alerts are silenced";
        } else {
            EXPECT_NEAR(c->zoom / 65536.0, k.zoom, k.zoom * 0.002) << k.text;
        }
        if (k.png) {
            EXPECT_TRUE(write_window_png(current_document_window, k.png));
        }
    }
}

TEST(DocumentViewProgram, TheZoomFieldTakesATypedZoom) {
    program_scenario::run("DocumentViewProgram", "TheZoomFieldTakesATypedZoom");
}

// A pixel layer of 100 x 120 in a colour of its own at (40, 50), selected and current.
picture* add_layer(canvas* c) {
    // The layer starts out as 0xFF000000, transparent, and is then filled with a colour whose top
    // byte is 0, which is opaque. In these pixels the top byte grows with transparency.
    picture* layer = new_picture(100, 120, 0xFF000000u);
    if (!layer) return nullptr;
    layer->kind = picture_kind_pixel;
    layer->bounds = Rect{0, 0, 100, 120};
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    std::vector<uint32_t> row(120, 0x0030A050u);
    for (int16_t y = 0; y < 100; ++y)
        slot_database(layer->image_plane)->pb_put(y, 0, 120, row.data());
    // Goes to the end of the canvas's ring of children; with no other layers it is the only one.
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(layer)));
    offset_layer_tree(layer, 50, 40);
    // Selected and current are two separate states. The nudge and Return scenarios work on the
    // current layer, while the delete_btn script line removes the selected ones, so both are set.
    layer->selected = 1;
    set_current_layer(c, layer);
    return layer;
}

TEST(DocumentViewProgram, DISABLED_AnArrowKeyNudgesTheCurrentLayer) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    picture* layer = add_layer(c);
    ASSERT_NE(layer, nullptr);
    // The layer was added behind the window's back, so a redraw is asked for before any key is
    // sent.
    invalidate_all_document_windows();
    settle(state);
    // The shortcut files bind the arrows to the nudge commands; here one table binds the right arrow.
    get_shortcut_manager().CreateTable("document view test");
    // The record stands for the key event the program will receive: the character in the low byte,
    // the same 0x1D that press_key sends below, and a key code in the byte above it. If either
    // differed from the real event, the lookup would not find the command.
    event_record right{};
    right.kind = key_down_event;
    right.message = 0x1D | (0x7C << 8);
    add_shortcut(shortcut_key_value(right), kGuidNudgeRight);
    ASSERT_NE(lookup_shortcut(shortcut_key_value(right)), nullptr) << "the nudge right command";
    const Rect before = layer->bounds;
    // At a zoom of 1 or more one picture pixel; zoomed out, one window pixel.
    const int step = c->zoom >= 0x10000 ? 1 : int((get_zoom_out_factor(c) + 0x8000) >> 16);
    press_key(VK_RIGHT, 0x1D);
    ASSERT_TRUE(run_until(state, [&] { return layer->bounds.left != before.left; }));
    // Both side edges must move by the same step while the top stays: the layer is moved, not
    // stretched.
    EXPECT_EQ(layer->bounds.left, before.left + step);
    EXPECT_EQ(layer->bounds.right, before.right + step);
    EXPECT_EQ(layer->bounds.top, before.top);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "arrow_nudge"));
    // A second press moves it again in a step of its own; one undo takes back the second move only.
    press_key(VK_RIGHT, 0x1D);
    // Waits for the second step to arrive before undoing; otherwise the undo could come before the
    // key press has been handled.
    ASSERT_TRUE(run_until(state, [&] { return layer->bounds.left == before.left + 2 * step; }));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer->bounds.left, before.left + step);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer->bounds.left, before.left);
    EXPECT_EQ(layer->bounds.right, before.right);
}

TEST(DocumentViewProgram, AnArrowKeyNudgesTheCurrentLayer) {
    program_scenario::run("DocumentViewProgram", "AnArrowKeyNudgesTheCurrentLayer");
}

TEST(DocumentViewProgram, DISABLED_ARightClickOffersTheBrushMenuWhereSizeUpGrowsTheBrush) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    current_tool_kind = tool_kind_brush;
    // A step of 10 on a radius of 20 should give 30.
    general_prefs.set_f32(prefs_offset::brush_size_step, 10.0f);
    current_variant.radius = 20.0f;
    const Point at = picture_centre(c);
    const POINT p = screen_of(at);
    display::inject_mouse_move(p.x, p.y, 0, 0);
    // The right click and the choice from the menu are all injected before the loop runs. The menu
    // follows the mouse itself while it is open, so its events have to be waiting already.
    display::inject_mouse_down(p.x, p.y, display::button_right, 0);
    display::inject_mouse_up(p.x, p.y, display::button_right, 0);
    // The menu opens at the click; its first row is Size Up.
    const int row_y = p.y + 1 + popup_list_row_height / 2;
    display::inject_mouse_move(p.x + 10, row_y, 0, 0);
    display::inject_mouse_down(p.x + 10, row_y, display::button_left, 0);
    display::inject_mouse_up(p.x + 10, row_y, display::button_left, 0);
    // 25 lies between the old radius and the wanted one, so the wait ends with the growth and the
    // next line checks the amount.
    ASSERT_TRUE(run_until(state, [&] { return current_variant.radius > 25.0f; }));
    EXPECT_NEAR(current_variant.radius, 30.0f, 0.5f);
    EXPECT_EQ(current_tool_kind, tool_kind_brush) << "the tool stays";
}

TEST(DocumentViewProgram, ARightClickOffersTheBrushMenuWhereSizeUpGrowsTheBrush) {
    program_scenario::run("DocumentViewProgram", "ARightClickOffersTheBrushMenuWhereSizeUpGrowsTheBrush");
}

TEST(DocumentViewProgram, DISABLED_TheBrushGhostFollowsThePointer) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    current_tool_kind = tool_kind_brush;
    general_prefs.set_u8(prefs_offset::brush_ghost, 1);
    // The radius is written directly into the variant, so the dab cursor is marked as not valid
    // and a ghost from an earlier size is not used.
    current_variant.radius = 20.0f;
    dab_cursor_valid = 0;
    settle(state);
    // Presenting brings the window's drawing into the frame; without it the frame read below could
    // be older than the window.
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    // The document window's part of the screen: the ghost draws there alone (the frame and the palettes
    // may change as the pointer passes over them).
    Rect area{};
    get_window_bounds(current_document_window, window_bounds_with_frame, &area);
    // The window's rectangle is cut to the screen before indexing, since a window may reach past
    // its edges. The cut is the same each time, so two results can be compared directly.
    auto pixels_of = [&](const uint32_t* f) {
        std::vector<uint32_t> out;
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x)
                out.push_back(f[size_t(y) * size_t(width) + size_t(x)]);
        return out;
    };
    // Taken before the pointer enters the picture, as the look without a ghost.
    const std::vector<uint32_t> before = pixels_of(frame);
    auto frame_now = [&] {
        win32_present();
        return pixels_of(display::frame(&width, &height));
    };
    // The pointer over the picture: the ghost stands centred on it.
    const Point at = picture_centre(c);
    const POINT p = screen_of(at);
    display::inject_mouse_move(p.x, p.y, 0, 0);
    ASSERT_TRUE(run_until(state, [] { return is_brush_ghost_shown(); }));
    // The ghost's centre is 16.16; adding 0x8000 before the shift rounds it to the nearest pixel.
    EXPECT_EQ((ghost_h + 0x8000) >> 16, at.h);
    EXPECT_EQ((ghost_v + 0x8000) >> 16, at.v);
    // The position read-out shows the picture point under the pointer in whole pixels.
    const FixedPoint under = map_window_to_picture(c, at);
    EXPECT_EQ(position_readout().h, (under.h + 0x8000) >> 16);
    EXPECT_EQ(position_readout().v, (under.v + 0x8000) >> 16);
    EXPECT_NE(frame_now(), before) << "the ghost shows";
    EXPECT_TRUE(write_window_png(current_document_window, "brush_ghost"));
    // A redraw of part of the window under the ghost leaves no piece of it behind.
    const Rect half{int16_t(at.v - 20), int16_t(at.h - 20), int16_t(at.v + 20), at.h};
    // Only the left part is redrawn: 40 rows by 20 columns, ending at the ghost's centre column.
    // One half of the ghost is painted over while the other still stands, the case in which
    // erasing could leave marks.
    invalidate_window_rect(current_document_window, &half);
    settle(state);
    // Moved on, it follows; taken off the content, it leaves the window as it was.
    display::inject_mouse_move(p.x + 15, p.y, 0, 0);
    ASSERT_TRUE(run_until(state, [&] { return ((ghost_h + 0x8000) >> 16) == at.h + 15; }));
    EXPECT_TRUE(is_brush_ghost_shown());
    // The corner of the screen is used as a place off the window's content.
    display::inject_mouse_move(2, 2, 0, 0);
    ASSERT_TRUE(run_until(state, [] { return !is_brush_ghost_shown(); }));
    // An exact comparison: one pixel left by the partial redraw or by the move would fail it.
    EXPECT_EQ(frame_now(), before) << "no trace of the ghost";
    // With the grabber the ghost does not show.
    current_tool_kind = tool_kind_grabber;
    display::inject_mouse_move(p.x, p.y, 0, 0);
    // The condition is never true, so the loop runs to its limit of 20 and gives a wrongly shown
    // ghost the time to appear.
    run_until(
        state, [] { return false; }, 20);
    EXPECT_FALSE(is_brush_ghost_shown());
}

TEST(DocumentViewProgram, TheBrushGhostFollowsThePointer) {
    program_scenario::run("DocumentViewProgram", "TheBrushGhostFollowsThePointer");
}

TEST(DocumentViewProgram, DISABLED_DeleteClearsTheSelection) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    picture* layer = add_layer(c);
    ASSERT_NE(layer, nullptr);
    // A rectangular selection over part of the layer.
    c->selection_bounds = Rect{60, 70, 100, 130};
    c->selection_is_rect = 1;
    c->selection_active = 1;
    get_shortcut_manager().CreateTable("document view test");
    event_record del{};
    del.kind = key_down_event;
    // As with the arrow, the character in the low byte matches the one press_key sends, so the
    // injected key finds the command.
    del.message = 0x7F | (0x75 << 8);
    add_shortcut(shortcut_key_value(del), kGuidSelectDelete);
    ASSERT_NE(lookup_shortcut(shortcut_key_value(del)), nullptr) << "the Delete command";
    press_key(VK_DELETE, 0x7F);
    // Clearing also drops the selection, so its end is the sign that the command has run.
    ASSERT_TRUE(run_until(state, [&] { return !c->selection_active; }));
    settle(state);
    // Inside the selection the layer is transparent; outside it keeps its colour.
    IPictureDatabase* db = slot_database(layer->image_plane);
    ASSERT_NE(db, nullptr);
    // Takes picture coordinates, x first, and subtracts the layer's origin because the pixel store
    // counts from the layer's own corner. Column 100, row 80 is column 60, row 30 of a layer
    // placed at column 40, row 50.
    auto layer_pixel = [&](int x, int y) {
        uint32_t p = 0;
        db->pb_get(int16_t(y - layer->origin_v), int16_t(x - layer->origin_h), 1, &p);
        return p;
    };
    // Only the top byte is checked: 0xFF is fully transparent, and the colour beneath it does not
    // matter.
    EXPECT_EQ(layer_pixel(100, 80) >> 24, 0xFFu) << "cleared inside the selection";
    EXPECT_EQ(layer_pixel(60, 50), 0x0030A050u) << "kept outside it";
    EXPECT_TRUE(write_window_png(current_document_window, "delete_selection"));
    // One undo brings the cleared pixels back.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer_pixel(100, 80), 0x0030A050u);
}

TEST(DocumentViewProgram, DeleteClearsTheSelection) {
    program_scenario::run("DocumentViewProgram", "DeleteClearsTheSelection");
}

// The same key acts on the current channel: with a mask current, the mask's values change and the
// picture's pixels stay. The scenario covers a rectangle with its undo, and then a selection with
// soft values.
TEST(DocumentViewProgram, DISABLED_DeleteOnAMaskChannelClearsTheMaskNotThePixels) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    ASSERT_NE(mask, nullptr);
    IPictureDatabase* values = slot_database(mask->plane);
    ASSERT_NE(values, nullptr);
    // Each mask value starts at 200 and not at the maximum, so values kept, cleared and scaled can
    // be told apart.
    const std::vector<uint8_t> full(400, 200);
    for (int16_t y = 0; y < 300; ++y)
        values->pb_put_mask_packed(y, 0, 400, full.data());
    // The entry lives on this function's stack and the canvas points at it, so the last line
    // clears current_channel before the entry goes out of scope.
    channel_entry entry{};
    entry.kind = channel_canvas_mask;
    entry.mask = mask;
    c->current_channel = &entry;
    auto mask_value = [&](int x, int y) {
        uint8_t v = 0;
        values->pb_get_mask_packed(int16_t(y), int16_t(x), 1, &v, false);
        return int(v);
    };
    IPictureDatabase* image = slot_database(c->image_plane);
    // The top byte is masked off because the canvas keeps selection values there; only the colour
    // is compared.
    auto pixel = [&](int x, int y) {
        uint32_t p = 0;
        image->pb_get(int16_t(y), int16_t(x), 1, &p);
        return p & 0xFFFFFF;
    };
    const uint32_t under = pixel(100, 80);
    get_shortcut_manager().CreateTable("document view test");
    event_record del{};
    del.kind = key_down_event;
    del.message = 0x7F | (0x75 << 8);
    add_shortcut(shortcut_key_value(del), kGuidSelectDelete);

    // A rectangular selection: the mask is cleared inside it, the picture keeps its pixels.
    c->selection_bounds = Rect{60, 70, 100, 130};
    c->selection_is_rect = 1;
    c->selection_active = 1;
    press_key(VK_DELETE, 0x7F);
    ASSERT_TRUE(run_until(state, [&] { return !c->selection_active; }));
    settle(state);
    EXPECT_EQ(mask_value(100, 80), 0) << "cleared inside the selection";
    EXPECT_EQ(mask_value(60, 50), 200) << "kept outside it";
    // Column 130 is the rectangle's right edge, which Rect counts as outside; the last selected
    // column is 129.
    EXPECT_EQ(mask_value(130, 80), 200) << "the right edge is outside";
    EXPECT_EQ(pixel(100, 80), under) << "the pixels are not touched";
    EXPECT_TRUE(write_window_png(current_document_window, "delete_mask_channel"));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(mask_value(100, 80), 200) << "one undo gives the mask back";

    // A selection mask: each value keeps the unselected part (selection byte 0 selects fully).
    std::vector<uint32_t> row(400);
    // The soft selection is written into the top byte of row 80 of the canvas's own image, and the
    // colours are kept. Columns 0 to 99 get 0, 100 to 199 get 0x80 and the rest 0xFF.
    image->pb_get(80, 0, 400, row.data());
    for (int x = 0; x < 400; ++x)
        row[size_t(x)] = (row[size_t(x)] & 0xFFFFFF) | (x < 100 ? 0u : x < 200 ? 0x80000000u : 0xFF000000u);
    image->pb_put(80, 0, 400, row.data());
    // One row high, so row 81 shows whether the bounds are respected. The selection is now marked
    // as having a mask instead of being a plain rectangle; the shortcut set up earlier still
    // serves.
    c->selection_bounds = Rect{80, 0, 81, 400};
    c->selection_is_rect = 0;
    c->selection_active = 1;
    c->selection_mask_present = 1;
    press_key(VK_DELETE, 0x7F);
    ASSERT_TRUE(run_until(state, [&] { return !c->selection_active; }));
    EXPECT_EQ(mask_value(50, 80), 0);
    // (200 * 128 + 127) / 255 is 25727 / 255, which is 100 in whole numbers: about half of the
    // mask remains where half was selected.
    EXPECT_EQ(mask_value(150, 80), (200 * 0x80 + 127) / 255);
    EXPECT_EQ(mask_value(250, 80), 200);
    EXPECT_EQ(mask_value(250, 81), 200) << "outside the selection's bounds";
    c->current_channel = nullptr;
}

TEST(DocumentViewProgram, DeleteOnAMaskChannelClearsTheMaskNotThePixels) {
    program_scenario::run("DocumentViewProgram", "DeleteOnAMaskChannelClearsTheMaskNotThePixels");
}

TEST(DocumentViewProgram, DISABLED_AGuideIsDraggedOutOfARulerAndOffThePicture) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    auto* rulers = static_cast<ruler_record*>(c->rulers);
    auto* guides = static_cast<guide_set*>(c->guides);
    ASSERT_NE(rulers, nullptr);
    ASSERT_NE(guides, nullptr);
    rulers->units = 1;
    // The View menu's toggle: the rulers show and the picture's area moves in by their width.
    toggle_rulers();
    EXPECT_EQ(rulers->shown, 1);
    Rect view{};
    get_view_content_rect(c, &view);
    // 15 pixels is the height of the top ruler, so row 7, used for the presses below, is in its
    // middle.
    EXPECT_EQ(view.top, c->content_rect.top + 15);
    settle(state);
    // A press in the top ruler, dragged down into the picture: a vertical guide where the mouse let go.
    const Point centre = picture_centre(c);
    const Point in_ruler{7, centre.h};
    drag(in_ruler, Point{int16_t(centre.v + 40), centre.h});
    // The guide's list is empty at first, so its first entry is the one made by this drag.
    ASSERT_TRUE(run_until(state, [&] { return !list_is_empty(&guides->vertical); }));
    EXPECT_EQ(guides->shown, 1) << "the first guide shows the guides";
    // The list node stands at the start of a guide, which lets the node pointer be read as the
    // guide.
    const auto* g = reinterpret_cast<const guide*>(guides->vertical.next);
    // A vertical guide has only a horizontal position. The view is not turned, so any window row
    // gives the same picture column, and 0 will do.
    EXPECT_NEAR(g->position / 65536.0, map_window_to_picture(c, Point{0, centre.h}).h / 65536.0, 1.0);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "rulers_guide"));
    // Its marker dragged left of the picture takes it away; the press comes later than a double click's.
    dar_input::set_ticks_for_testing(get_ticks() + 600);
    // The marker is taken at the column where the guide was dropped and let go 40 pixels left of
    // the picture, still at ruler height.
    drag(Point{7, centre.h}, Point{7, int16_t(c->picture_window_rect.left - 40)});
    ASSERT_TRUE(run_until(state, [&] { return list_is_empty(&guides->vertical); }));
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "rulers_guide_removed"));
    dar_input::reset_ticks_for_testing();
}

TEST(DocumentViewProgram, AGuideIsDraggedOutOfARulerAndOffThePicture) {
    program_scenario::run("DocumentViewProgram", "AGuideIsDraggedOutOfARulerAndOffThePicture");
}

TEST(DocumentViewProgram, DISABLED_ADoubleClickOnAGuidesMarkerOpensItsDialog) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    auto* rulers = static_cast<ruler_record*>(c->rulers);
    auto* guides = static_cast<guide_set*>(c->guides);
    ASSERT_NE(rulers, nullptr);
    ASSERT_NE(guides, nullptr);
    rulers->units = 1;
    toggle_rulers();
    guides->shown = 1;
    // The last argument asks for a vertical guide, which is why it is then found in the vertical
    // list.
    add_guide(c, 100 << 16, true);
    settle(state);
    auto* g = reinterpret_cast<guide*>(guides->vertical.next);
    // The marker stands in the top ruler at the window column of the guide's position. It is
    // computed after the rulers have appeared, because they move the picture.
    const Point marker{7, map_picture_to_window(c, FixedPoint{g->position, 0}).h};
    // Two presses at once make a double click; the dialog takes the typed position and OK.
    click(marker);
    // The second press, the digits and Return are all waiting before the loop runs: the dialog
    // reads them from its own loop once it is open. The clock is not moved between the clicks, so
    // they count as a double one.
    click(marker);
    type_text("120");
    press_key(VK_RETURN, '\r');
    ASSERT_TRUE(run_until(state, [&] { return g->position == (120 << 16); }));
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "guide_dialog"));
}

TEST(DocumentViewProgram, ADoubleClickOnAGuidesMarkerOpensItsDialog) {
    program_scenario::run("DocumentViewProgram", "ADoubleClickOnAGuidesMarkerOpensItsDialog");
}

// The window's pixels over the picture, as the presenter shows them.
std::vector<uint32_t> picture_pixels_shown(const canvas* c) {
    // Reads only the picture's rectangle from the presented frame, row by row, without the top
    // byte. With no frame the result is empty, so callers check the size before they compare.
    // Frame indexes are screen positions, hence the window's origin is added.
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    std::vector<uint32_t> out;
    if (!frame) return out;
    const Point o = port_global_origin(current_document_window);
    const Rect& r = c->picture_window_rect;
    for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h)
            out.push_back(frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF);
    return out;
}

TEST(DocumentViewProgram, DISABLED_TheGridAndThePerspectiveGridAreToggled) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    // The picture without a grid, used both to count the lines and to prove that hiding leaves
    // nothing behind.
    const std::vector<uint32_t> plain = picture_pixels_shown(c);
    toggle_grid();
    EXPECT_EQ(grid_shown, 1);
    settle(state);
    const std::vector<uint32_t> gridded = picture_pixels_shown(c);
    ASSERT_EQ(gridded.size(), plain.size());
    size_t changed = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        changed += plain[i] != gridded[i];
    // At least 2 percent of the pixels must differ, a bound low enough to hold for thin lines.
    EXPECT_GT(changed, plain.size() / 50) << "the grid's lines cross the picture";
    EXPECT_TRUE(write_window_png(current_document_window, "grid_shown"));
    // The two switches are linked: with the grid on, the first toggle shows the perspective grid
    // and leaves grid_shown at 1, but the second takes grid_shown to 0 as well.
    toggle_perspective_grid();
    EXPECT_EQ(g_grid.perspective_shown, 1);
    EXPECT_EQ(grid_shown, 1);
    toggle_perspective_grid();
    EXPECT_EQ(grid_shown, 0);
    settle(state);
    EXPECT_EQ(picture_pixels_shown(c), plain) << "hidden again, the picture shows as before";
}

TEST(DocumentViewProgram, TheGridAndThePerspectiveGridAreToggled) {
    program_scenario::run("DocumentViewProgram", "TheGridAndThePerspectiveGridAreToggled");
}

TEST(DocumentViewProgram, DISABLED_ANavigatorPressMovesTheView) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    // Zoomed in, the navigator's mark of the visible part is smaller than the picture.
    set_document_zoom(0x20000, nullptr);
    settle(state);
    int16_t rows = 0, columns = 0;
    double step = 0;
    // The pop-up's size comes from the same function as its scale. Step is the number of picture
    // pixels for each pixel of the small picture, so the expected centre follows from where the
    // press lands.
    reduced_canvas_size(c->height, c->width, 300000, &rows, &columns, &step);
    Rect port{};
    get_window_port_rect(current_document_window, &port);
    const Point o = port_global_origin(current_document_window);
    // The pop-up stands on the window's bottom-left corner; the press lands near its top-left corner.
    const int popup_left = o.h + port.left, popup_top = o.v + port.bottom - rows;
    const Point button{int16_t(port.bottom - 14 + 5), int16_t(port.left + 18 + 5)};
    click(button);
    const POINT inside{popup_left + 12, popup_top + 10};
    display::inject_mouse_move(inside.x, inside.y, 0, 0);
    display::inject_mouse_down(inside.x, inside.y, display::button_left, 0);
    display::inject_mouse_up(inside.x, inside.y, display::button_left, 0);
    // A press outside the pop-up closes it.
    const POINT outside{o.h + port.right - 30, o.v + port.top + 20};
    display::inject_mouse_move(outside.x, outside.y, 0, 0);
    display::inject_mouse_down(outside.x, outside.y, display::button_left, 0);
    display::inject_mouse_up(outside.x, outside.y, display::button_left, 0);
    // Read after the injections and still the old centre, since no event is handled before
    // run_until.
    const int32_t before_x = c->view_centre[0];
    ASSERT_TRUE(run_until(state, [&] { return c->view_centre[0] != before_x; }));
    // The press lands 12 columns and 10 rows into the pop-up, so the view should centre on 12 and
    // 10 times the step, within one picture pixel.
    EXPECT_NEAR(c->view_centre[0] / 65536.0, 12 * step, 1.0);
    EXPECT_NEAR(c->view_centre[1] / 65536.0, 10 * step, 1.0);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "navigator_press"));
}

TEST(DocumentViewProgram, ANavigatorPressMovesTheView) {
    program_scenario::run("DocumentViewProgram", "ANavigatorPressMovesTheView");
}

// The drawing-mode button opens the chooser over the window's bottom-left corner; the cell under the
// mouse at the release is the mode, past either end the cell at that end.
TEST(DocumentViewProgram, DISABLED_TheDrawingModeChooserTakesTheCellOfTheRelease) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    Rect port{};
    get_window_port_rect(current_document_window, &port);
    const Point o = port_global_origin(current_document_window);
    const Point button{int16_t(port.bottom - 14 + 5), int16_t(port.left + 1 + 5)};
    const int popup_left = o.h + port.left, popup_middle = o.v + port.bottom - 27;
    struct release_case {
        const char* name;
        int h; // from the pop-up's left edge
        int16_t mode;
    };
    // Offsets run from the pop-up's left edge. -30 and 200 lie beyond its ends and must give the
    // first and the last cell; 80 lies in the middle one.
    const release_case cases[] = {
        {"left of the first cell", -30, 0},
        {"the middle cell", 80, 1},
        {"right of the last cell", 200, 2},
        {"the first cell", 20, 0},
    };
    for (const release_case& k : cases) {
        SCOPED_TRACE(k.name);
        // 9 is no cell's mode. Without it, a case that picks the mode already set would never show
        // that the chooser had closed.
        selection_drawing_mode = int16_t(9);
        const POINT b = screen_of(button);
        display::inject_mouse_move(b.x, b.y, 0, 0);
        display::inject_mouse_down(b.x, b.y, display::button_left, 0);
        // The button stays down through both moves: first onto a cell, then to the place of the
        // release, so only the last position may decide.
        display::inject_mouse_move(popup_left + 30, popup_middle, display::button_left, 0);
        display::inject_mouse_move(popup_left + k.h, popup_middle, display::button_left, 0);
        display::inject_mouse_up(popup_left + k.h, popup_middle, display::button_left, 0);
        ASSERT_TRUE(run_until(state, [&] { return selection_drawing_mode != 9; })) << "the chooser closed";
        EXPECT_EQ(selection_drawing_mode, k.mode);
        settle(state);
    }
}

TEST(DocumentViewProgram, TheDrawingModeChooserTakesTheCellOfTheRelease) {
    program_scenario::run("DocumentViewProgram", "TheDrawingModeChooserTakesTheCellOfTheRelease");
}

// Hovering with the selection adjuster over a marked frisket's handles shows the cursor a press there
// would give (scaling by that handle, turning with Control), and inside the selection the move cursor.
TEST(DocumentViewProgram, DISABLED_TheAdjusterShowsTheCursorOfTheHandleUnderThePointer) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    // The handles lie on this rectangle's corners and sides: row 80 is halfway between 40 and 120,
    // and column 130 halfway between 60 and 200, which is inside and away from the handles.
    const Rect block{40, 60, 120, 200};
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    select_tool(tool_kind_selection_adjuster);
    settle(state);
    // Returns a copy of the picture for a cursor id, but also leaves that cursor on show.
    auto image_of = [&](int32_t id) {
        set_cursor_by_id(id, false);
        return *display::shown_cursor();
    };
    // The display knows pictures, not ids, so two cursors are the same when hot spot and pixels
    // agree.
    auto same = [](const display::cursor_image& a, const display::cursor_image& b) {
        return a.hot_x == b.hot_x && a.hot_y == b.hot_y && std::memcmp(a.pixels, b.pixels, sizeof a.pixels) == 0;
    };
    const Rect& pic = c->picture_window_rect;
    const struct {
        const char* what;
        int16_t v, h; // picture point
        uint32_t modifiers;
        int32_t cursor;
    } rows[] = {
        {"the top-left handle", 40, 60, 0, 117},
        {"the bottom-right handle", 120, 200, 0, 121},
        {"the right edge's handle", 80, 200, 0, 118},
        {"the top-left handle with Control", 40, 60, display::modifier_control, 217},
        {"inside the selection", 80, 130, 0, 216},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The wanted picture is fetched first and the arrow put back after it, so a match found
        // later comes from the pointer's movement and not from this call.
        const display::cursor_image wanted = image_of(r.cursor);
        (void)image_of(cursor_arrow);
        // Adds the picture point straight to the rectangle's corner, which holds only while one
        // picture pixel takes one window pixel.
        const POINT at = screen_of(Point{int16_t(pic.top + r.v + 1), int16_t(pic.left + r.h + 1)});
        if (r.modifiers & display::modifier_control) display::inject_key_down(VK_CONTROL, 0, r.modifiers);
        // Stops three pixels short first, so arriving at the handle is a real movement.
        display::inject_mouse_move(at.x - 3, at.y - 3, 0, r.modifiers);
        display::inject_mouse_move(at.x, at.y, 0, r.modifiers);
        EXPECT_TRUE(run_until(state, [&] { return same(*display::shown_cursor(), wanted); }));
        if (r.modifiers & display::modifier_control) display::inject_key_up(VK_CONTROL, 0);
        settle(state);
    }
}

TEST(DocumentViewProgram, TheAdjusterShowsTheCursorOfTheHandleUnderThePointer) {
    program_scenario::run("DocumentViewProgram", "TheAdjusterShowsTheCursorOfTheHandleUnderThePointer");
}

TEST(DocumentViewProgram, DISABLED_ScreenModeFillsTheFrameAndGivesItBack) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    Rect before{};
    // The bounds are taken with the frame, because screen mode changes the window's size and has
    // to bring back the outer edges exactly.
    get_window_bounds(current_document_window, window_bounds_with_frame, &before);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(current_document_window, &horizontal, &vertical);
    ASSERT_NE(horizontal, nullptr);
    toggle_screen_mode();
    EXPECT_EQ(screen_mode_on, 1);
    EXPECT_EQ(screen_mode_window, current_document_window);
    EXPECT_FALSE(horizontal->visible) << "the scroll bars hide";
    EXPECT_FALSE(vertical->visible);
    Rect port{};
    get_window_port_rect(current_document_window, &port);
    // With the scroll bars hidden, the content reaches the port's own right and bottom edges.
    EXPECT_EQ(c->content_rect.bottom, port.bottom) << "the whole port shows the picture";
    EXPECT_EQ(c->content_rect.right, port.right);
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "screen_mode"));
    toggle_screen_mode();
    EXPECT_EQ(screen_mode_on, 0);
    EXPECT_TRUE(horizontal->visible);
    Rect after{};
    get_window_bounds(current_document_window, window_bounds_with_frame, &after);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.right, before.right);
    // Closing the document while in screen mode ends screen mode with its window; toggling again then
    // finds no window and changes nothing.
    toggle_screen_mode();
    ASSERT_EQ(screen_mode_on, 1);
    // The mode remembers its window in a global, so closing must clear both the flag and the
    // pointer; otherwise the next toggle would use a window that is gone.
    ASSERT_TRUE(close_current_document());
    EXPECT_EQ(screen_mode_on, 0);
    EXPECT_EQ(screen_mode_window, nullptr);
    toggle_screen_mode();
    EXPECT_EQ(screen_mode_on, 0);
}

TEST(DocumentViewProgram, ScreenModeFillsTheFrameAndGivesItBack) {
    program_scenario::run("DocumentViewProgram", "ScreenModeFillsTheFrameAndGivesItBack");
}

TEST(DocumentViewProgram, DISABLED_DeleteDelayAndViewMaskScriptLines) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    // The library is placed beside the data folder of this process's private environment.
    const std::string library = std::string(std::getenv("XDG_DATA_HOME")) + "/../Scripts.rsr";
    ASSERT_EQ(create_resource_file_path(library, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(library, fsRdWrPerm);
    ASSERT_GE(ref, 0);
    // Compiled scripts are stored in the library set here, so it must be in place before the first
    // line is compiled.
    set_script_library_refnum(ref);
    struct line_case {
        const char* text;
        std::vector<uint8_t> bytes; // empty: the line does not compile
        const char* printed;
    };
    // Each line that compiles is checked in two directions, its stored bytes and its printed text.
    // is_on 3 comes back as is_on 1, so the switch is kept as 0 or 1 and not as typed.
    const line_case cases[] = {
        {"delete\n", {0, 49, 0, 0, 0, 0, 0, 8}, "delete\n"},
        {"delete_btn\n", {0, 49, 0, 1, 0, 0, 0, 8}, "delete_btn\n"},
        {"delete now\n", {}, nullptr},
        {"delete_btn 1\n", {}, nullptr},
        {"view_mask is_on 3\n", {0, 219, 0, 0, 0, 0, 0, 10, 0, 1}, "view_mask is_on 1\n"},
        {"view_mask is_on 0\n", {0, 219, 0, 0, 0, 0, 0, 10, 0, 0}, "view_mask is_on 0\n"},
        {"view_mask is_on 1 more\n", {}, nullptr},
        {"view_mask\n", {}, nullptr},
        {"delay 2\n", {0, 6, 0, 51, 0, 0, 0, 10, 0, 2}, "delay 2\n"},
        {"delay soon\n", {}, nullptr},
    };
    for (const line_case& k : cases) {
        const int16_t id = stored_scripts::compile(k.text);
        if (k.bytes.empty()) {
            EXPECT_EQ(id, -1) << k.text;
            continue;
        }
        ASSERT_NE(id, -1) << k.text;
        EXPECT_EQ(stored_scripts::bytes_of(id), k.bytes) << k.text;
        // Searches for the line instead of comparing the whole text, so anything printed around it
        // does not matter.
        EXPECT_NE(stored_scripts::printed(id).find(k.printed), std::string::npos) << k.text;
    }
    // The grid's settings over two lines, with and without the transparent word.
    const std::string first =
        "grid_paper kind 4 offset x 1.5 y -2 spacing x 20 y 30 thickness 2 units x 1 y 2 thickness 3";
    const std::string second =
        "grid_paper2 color red 1 green 2 blue 3 background_color red 250 green 251 blue 252\n";
    // The token is 46 bytes long with or without the word; only its last byte differs.
    for (const char* tail : {"", " transparent"}) {
        const int16_t id = stored_scripts::compile(first + tail + "\n" + second);
        ASSERT_NE(id, -1) << tail;
        const std::vector<uint8_t> bytes = stored_scripts::bytes_of(id);
        ASSERT_EQ(bytes.size(), 46u);
        EXPECT_EQ(bytes[1], 74);
        EXPECT_EQ(bytes[45], *tail ? 1 : 0) << "transparent, last";
        const std::string text = stored_scripts::printed(id);
        // Numbers with a fraction are printed with three places and padded to a fixed width, so
        // the spaces in the expected text count.
        EXPECT_NE(
            text.find(
                "grid_paper kind 4 offset x    1.500 y   -2.000 spacing x   20.000 y   30.000 thickness    "
                "2.000 units x 1 y 2 thickness 3" +
                std::string(tail) + "\n"),
            std::string::npos)
            << text;
        EXPECT_NE(
            text.find("grid_paper2 color red 1 green 2 blue 3 background_color red 250 green 251 blue 252\n"),
            std::string::npos)
            << text;
    }
    // The two lines make one command: a word too many on the first, no second line, or a second
    // line of another name must each refuse the whole.
    EXPECT_EQ(stored_scripts::compile(first + " more\n" + second), -1) << "extra words";
    EXPECT_EQ(stored_scripts::compile(first + "\n"), -1) << "the second line missing";
    EXPECT_EQ(stored_scripts::compile(first + "\ngrid_paper3 color red 1 green 2 blue 3\n"), -1)
        << "a wrong second line";
    // Played from a script that gives no version (older than 6), "delete_btn" removes the selected layers
    // first, as any delete of such a script.
    picture* layer = add_layer(c);
    ASSERT_NE(layer, nullptr);
    const int16_t id = stored_scripts::compile("delete_btn\n");
    ASSERT_NE(id, -1);
    // Plays the line by hand: the session is opened on the stored script, the token's header is
    // read, and the handler found by its opcode is called in execute mode. The handler gets the
    // session as well as the header.
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    ASSERT_NE(s, nullptr);
    script_token t{};
    ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
    const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->handler(script_mode_execute, s, &t, nullptr, 0));
    // The session's data is released before the session itself is disposed.
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    // The layer must be gone from the child list as well as from current_layer, which would
    // otherwise point at a removed layer.
    EXPECT_EQ(c->current_layer, nullptr) << "the selected layer is removed";
    EXPECT_TRUE(list_is_empty(&c->children));
}

TEST(DocumentViewProgram, DeleteDelayAndViewMaskScriptLines) {
    program_scenario::run("DocumentViewProgram", "DeleteDelayAndViewMaskScriptLines");
}

TEST(DocumentViewProgram, DISABLED_ReturnOpensTheCurrentLayersAttributes) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    picture* layer = add_layer(c);
    ASSERT_NE(layer, nullptr);
    current_tool_kind = tool_kind_grabber;
    // Return opens the layer's dialog; the name typed there and OK rename the layer.
    press_key(VK_RETURN, '\r');
    type_text("sky");
    press_key(VK_RETURN, '\r');
    ASSERT_TRUE(run_until(state, [&] {
        // Names are Pascal strings, with the length in the first byte. Only the ending is
        // compared, so the check holds whether the typing replaces the old name or adds to it.
        const std::string name(reinterpret_cast<const char*>(layer->name + 1), layer->name[0]);
        return name.size() >= 3 && name.compare(name.size() - 3, 3, "sky") == 0;
    }));
    // With the canvas itself current, Return opens nothing.
    set_current_layer(c, nullptr);
    const std::string before(reinterpret_cast<const char*>(layer->name + 1), layer->name[0]);
    press_key(VK_RETURN, '\r');
    type_text("x");
    settle(state);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(layer->name + 1), layer->name[0]), before);
}

TEST(DocumentViewProgram, ReturnOpensTheCurrentLayersAttributes) {
    program_scenario::run("DocumentViewProgram", "ReturnOpensTheCurrentLayersAttributes");
}

TEST(DocumentViewProgram, DISABLED_TheLightingButtonSwitchesTheLitImpasto) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->impasto_shown, 0);
    Rect port{};
    get_window_port_rect(current_document_window, &port);
    // The button sits at the window's right edge near the top, so its place is reckoned from the
    // port and follows the window's size.
    const Point button{int16_t(port.top + 20), int16_t(port.right - 7)};
    click(button);
    ASSERT_TRUE(run_until(state, [&] { return c->impasto_shown == 1; }));
    // An ordinary document has no lit impasto at first; switching it on must also create the
    // lighting record that the drawing needs.
    EXPECT_NE(c->lighting, nullptr) << "the lighting is made on first use";
    settle(state);
    EXPECT_TRUE(write_window_png(current_document_window, "impasto_lighting_on"));
    // The same button turns the display off again.
    click(button);
    ASSERT_TRUE(run_until(state, [&] { return c->impasto_shown == 0; }));
}

TEST(DocumentViewProgram, TheLightingButtonSwitchesTheLitImpasto) {
    program_scenario::run("DocumentViewProgram", "TheLightingButtonSwitchesTheLitImpasto");
}

// Under an X server of its own (Xvfb), the program with the sdl presenter shows an opened document: the
// screen, read back from the server, holds the document's colours. Skipped without Xvfb.
TEST(DocumentViewProgram, DISABLED_UnderXvfbTheSdlPresenterShowsTheDocument) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    alarm(120); // a server that never answers ends the child instead of holding it
    event_loop_state state{};
    canvas* c = open_document(state, "sdl");
    ASSERT_NE(c, nullptr);
    // The presenter asked for may not start, so the one in use is checked by name and the scenario
    // is skipped if it is another.
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    // The server shows the frame when it gets to it: the screen is read again until the picture is there
    // (a loaded machine takes longer; the alarm above bounds the wait).
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    size_t red = 0, blue = 0, yellow = 0;
    // At most 2500 rounds of 20 milliseconds, 50 seconds of sleeping, which leaves time for
    // drawing before the alarm at 120. The loop ends early once each colour has more than 1000
    // pixels.
    for (int i = 0; i < 2500 && (red <= 1000 || blue <= 1000 || yellow <= 1000); ++i) {
        settle(state);
        win32_present();
        usleep(20000);
        ASSERT_TRUE(grab_x_screen(&pixels, &width, &height));
        red = blue = yellow = 0;
        for (uint32_t p : pixels) {
            // The comparison is exact, which works because the server runs at 24 bits and changes
            // no colour. At full size the disc alone covers about 11300 pixels, far above the
            // bound.
            red += p == 0xD04020u;
            blue += p == 0x2050C0u;
            yellow += p == 0xF0D020u;
        }
    }
    // The screen is saved before the counts are checked, so a failed run also leaves a picture to
    // look at.
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/document-windows";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/document_view_xvfb_screen.png", pixels.data(), width,
                                        height, width));
    EXPECT_GT(red, 1000u) << "the red stripes";
    EXPECT_GT(blue, 1000u) << "the blue stripes";
    EXPECT_GT(yellow, 1000u) << "the disc";
}

TEST(DocumentViewProgram, UnderXvfbTheSdlPresenterShowsTheDocument) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed: no X server to show the program on";
    std::string display;
    pid_t server = -1;
    // Looks for a free display from 121 on. A lock file means that a server has the number or had
    // it, so the number is passed over.
    for (int n = 121; n < 160 && server <= 0; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (access(lock.c_str(), F_OK) == 0) continue;
        display = ":" + std::to_string(n);
        server = fork();
        if (server == 0) {
            // Asks the kernel to end the server when the test process dies, so a crash leaves no
            // server behind. The setting survives the exec.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null_fd = open("/dev/null", O_RDWR);
            if (null_fd >= 0) {
                // Output and errors go to the null device, so the server's messages stay out of
                // the test's own output.
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            // Reached only if the exec failed. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
    }
    if (server <= 0) GTEST_SKIP() << "Xvfb could not be started";
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    // The server is ready when its socket appears. The wait is at most 200 times 25 milliseconds,
    // 5 seconds; if the exec failed, the socket never comes and the test is skipped.
    for (int i = 0; i < 200 && access(socket.c_str(), F_OK) != 0; ++i)
        usleep(25000);
    if (access(socket.c_str(), F_OK) != 0) {
        kill(server, SIGTERM);
        // Waiting after the signal collects the ended child, so no zombie process stays behind.
        waitpid(server, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not come up";
    }
    // The value is copied because setenv may make the pointer from getenv invalid. Afterwards the
    // pointer is only compared with null, which tells a variable that was unset from one that was
    // empty.
    const char* old_display = std::getenv("DISPLAY");
    const std::string saved = old_display ? old_display : "";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The X and D-Bus libraries that SDL loads keep blocks to the end of the process, which the leak
    // check of the sanitizer build would count against the child.
    const char* old_asan = std::getenv("ASAN_OPTIONS");
    const std::string saved_asan = old_asan ? old_asan : "";
    // Options are joined with a colon and the new one comes last, so those already set stay in
    // force: a=1 becomes a=1:detect_leaks=0.
    setenv("ASAN_OPTIONS",
           (saved_asan.empty() ? std::string() : saved_asan + ":").append("detect_leaks=0").c_str(), 1);
    program_scenario::run("DocumentViewProgram", "UnderXvfbTheSdlPresenterShowsTheDocument");
    if (old_asan)
        setenv("ASAN_OPTIONS", saved_asan.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    unsetenv("SDL_VIDEODRIVER");
    if (old_display)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    // The server is stopped only after the scenario's process has ended, as that process still
    // needs it to show and read the screen.
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

} // namespace

namespace {

// The whole window marked for redraw, as a command that changes what the view shows does.
void invalidate_document_window() {
    Rect all{};
    get_window_port_rect(current_document_window, &all);
    invalidate_window_rect(current_document_window, &all);
}

} // namespace

// A colour adjustment previewing through the channel tables shows the picture through them and, once
// reset, as before; an annotation added to the canvas is drawn over the view with its line and label.
TEST(DocumentViewProgram, DISABLED_AColourPreviewAndAnAnnotationShowOverThePicture) {
    event_loop_state state{};
    canvas* c = open_document(state);
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> plain = picture_pixels_shown(c);
    ASSERT_FALSE(plain.empty());
    // The red and green tables run backwards, while blue gives each value back unchanged.
    for (int i = 0; i < 256; ++i) {
        channel_luts.red[i] = uint8_t(255 - i);
        channel_luts.green[i] = uint8_t(255 - i);
        channel_luts.blue[i] = uint8_t(i);
    }
    // The flag has to say that the tables no longer pass colours through unchanged.
    channel_luts.identity = false;
    invalidate_document_window();
    settle(state);
    const std::vector<uint32_t> previewed = picture_pixels_shown(c);
    ASSERT_EQ(previewed.size(), plain.size());
    size_t wrong = 0;
    // 255 - v is the same as v with all eight bits flipped, so the expected pixel is the old one
    // with its red and green bytes inverted: 0xD04020 shows as 0x2FBF20.
    for (size_t i = 0; i < plain.size(); ++i)
        wrong += previewed[i] != (plain[i] ^ 0x00FFFF00u);
    EXPECT_EQ(wrong, 0u) << "red and green shown inverted";
    EXPECT_TRUE(write_window_png(current_document_window, "colour_preview"));
    reset_channel_luts();
    invalidate_document_window();
    settle(state);
    EXPECT_EQ(picture_pixels_shown(c), plain) << "reset, the picture shows as before";

    annotations_shown = 1;
    // The record is cleared on creation: 8 bytes hold the two points and the label's 14 characters
    // follow without a terminator, so the zeros after them end the text.
    Handle record = NewHandleClear(40);
    ASSERT_NE(record, nullptr);
    const int16_t points[4] = {60, 80, 60, 160}; // source y, x, dest y, x
    std::memcpy(*record, points, sizeof points);
    std::memcpy(*record + 8, "Cadmium Yellow", 14);
    unpack_annotations(c, record);
    // Unpacking has put the annotation on the canvas, so the packed record can go before the
    // window is drawn.
    free_handle(record);
    invalidate_document_window();
    settle(state);
    const std::vector<uint32_t> annotated = picture_pixels_shown(c);
    ASSERT_EQ(annotated.size(), plain.size());
    size_t changed = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        changed += annotated[i] != plain[i];
    // The line runs from column 80 to 160, about 80 pixels at full size, so going past 80 takes
    // the label as well.
    EXPECT_GT(changed, 80u) << "the line and the label are drawn over the picture";
    const Point source = map_picture_to_window_short(c, Point{60, 80});
    const int width = c->picture_window_rect.right - c->picture_window_rect.left;
    // Turns the window position into an index of the row-by-row list, which starts at the
    // picture's top-left corner.
    const size_t at = size_t(source.v - c->picture_window_rect.top) * size_t(width) +
                      size_t(source.h - c->picture_window_rect.left);
    EXPECT_EQ(annotated[at], 0u) << "the line starts black at the sampled point";
    EXPECT_TRUE(write_window_png(current_document_window, "annotation"));
}

TEST(DocumentViewProgram, AColourPreviewAndAnAnnotationShowOverThePicture) {
    program_scenario::run("DocumentViewProgram", "AColourPreviewAndAnAnnotationShowOverThePicture");
}
