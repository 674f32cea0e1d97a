// A native document opened through the program's own road, under the headless presenter: start-up as
// the program runs it, the document queued as the command line queues it, its window sized to the
// picture with scroll bars, drawn by the main loop, and scrolled by a press on a bar arrow injected as a
// user's. Each scenario runs in a child process of its own, since start-up fills process-wide state. The
// window is written to document-windows/ under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppShell/app_startup.h"
#include "AppShell/dropped_files.h"
#include "AppShell/main_loop.h"
#include "Base/general_prefs.h"
#include "Base/app_globals.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_frame.h"
#include "AppShell/win_main.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "FileFormats/native_writer.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

bool write_window_png(layer_window* w, const std::string& name) {
    return !window_png::write_window(w, "document-windows", name).empty();
}

TEST(DocumentWindowProgram, DISABLED_ANativeDocumentOpensInItsWindowAndScrolls) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    // A native document of 1500 x 2400 pixels, written as the program writes one.
    const std::string path = root + "/Landscape.rif";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    FSSpec spec{};
    ASSERT_EQ(path_to_fsspec(path, &spec), noErr);
    file_reference file{};
    file.volume = spec.vRefNum;
    file.directory = spec.parID;
    std::memcpy(file.name, spec.name, size_t(spec.name[0]) + 1);
    canvas* made = new_canvas(1500, 2400, &file, 0xFFD8E4F0u, false);
    ASSERT_NE(made, nullptr);
    // A landscape a person can judge: sky fading to the horizon, a sun, and hills of two greens.
    {
        std::vector<uint32_t> line(2400);
        for (int y = 0; y < 1500; ++y) {
            for (int x = 0; x < 2400; ++x) {
                const double hill = 900 + 180 * std::sin(x / 260.0) + 60 * std::sin(x / 71.0);
                const int sx = x - 1800, sy = y - 350;
                uint32_t p = (uint32_t(90 + y / 8) << 16) | (uint32_t(150 + y / 12) << 8) | 0xF0u;
                if (sx * sx + sy * sy < 130 * 130) p = 0x00FFD040u;
                if (y > hill) p = (y + x / 3) % 160 < 80 ? 0x00307A30u : 0x004A9A38u;
                line[size_t(x)] = p;
            }
            slot_database(made->image_plane)->pb_put(int16_t(y), 0, 2400, line.data());
        }
    }
    ASSERT_EQ(write_native_document(made, false), 0);
    dispose_layer(made);

    uint8_t first_print = 1;
    queue_document_to_open(spec.name, spec.vRefNum, spec.parID, false, &first_print);
    ASSERT_EQ(open_document_list().size(), 1u);
    canvas* c = open_document_list()[0];
    EXPECT_EQ(current_canvas, c);
    ASSERT_NE(current_document_window, nullptr);
    EXPECT_EQ(c->window, current_document_window);
    EXPECT_EQ(window_menu_documents[0], c);
    // Zoomed out to fit a window inside the frame's client area.
    Rect area{}, outer{};
    get_document_area(&area);
    get_window_bounds(current_document_window, window_bounds_with_frame, &outer);
    EXPECT_LT(c->zoom, 0x10000);
    EXPECT_EQ(outer.top, area.top + 1);
    EXPECT_EQ(outer.left, area.left + 1);
    EXPECT_LE(outer.bottom, area.bottom);
    EXPECT_LE(outer.right, area.right);
    // The title names the document and its zoom.
    Str255 title{};
    get_window_title(current_document_window, title);
    EXPECT_EQ(pstring_text(title), "Landscape.rif @ " + std::to_string(std::lround(c->zoom / 655.36)) + "%");
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(current_document_window, &horizontal, &vertical);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    EXPECT_TRUE(write_window_png(current_document_window, "program_native_document.png"));
    // The window shows the document's pixels, read back from the opened canvas.
    {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        ASSERT_NE(frame, nullptr);
        const Point o = port_global_origin(current_document_window);
        const Rect& pic = c->picture_window_rect;
        const Point at{int16_t((pic.top + pic.bottom) / 2), int16_t((pic.left + pic.right) / 2)};
        const Point p = map_window_to_picture_short(c, at);
        uint32_t expect = 0;
        slot_database(c->image_plane)->pb_get(p.v, p.h, 1, &expect);
        EXPECT_EQ(frame[size_t(o.v + at.v) * size_t(width) + size_t(o.h + at.h)] & 0xFFFFFF,
                  expect & 0xFFFFFF);
    }
    // The frame's buttons show their pictures: the navigator's lit map, the tracing paper's sheet.
    {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        ASSERT_NE(frame, nullptr);
        Rect port{};
        get_window_port_rect(current_document_window, &port);
        const Point o = port_global_origin(current_document_window);
        auto at = [&](int v, int h) {
            return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
        };
        EXPECT_EQ(at(port.bottom - 14 + 5, port.left + 18 + 5), 0xA0C0F0u) << "navigator button";
        EXPECT_EQ(at(port.top + 6, port.right - 14 + 7), 0xA0C0F0u) << "tracing paper button";
    }

    // The brush cursor chosen in the preferences is one of the main resource file's cursors.
    for (int choice = 0; choice < 9; ++choice) {
        general_prefs.set_u16(prefs_offset::brush_cursor, static_cast<uint16_t>(choice));
        set_brush_cursor();
        const layer_cursor* shown = get_cursor_record(brush_cursor_id(choice));
        EXPECT_NE(shown, &get_cursor_manager()->default_cursor) << "choice " << choice;
    }
    const layer_cursor* arrow = get_cursor_record(135);
    EXPECT_EQ(arrow->hot_v, 1);
    EXPECT_EQ(arrow->hot_h, 1);

    // A press on the down arrow, through the main loop, scrolls the view by 8 bar units.
    const int16_t before = get_control_value(vertical);
    const int32_t top = c->visible_top;
    const Point origin = port_global_origin(current_document_window);
    const Rect& b = vertical->bounds;
    const int x = origin.h + b.left + 7, y = origin.v + b.bottom - 5;
    display::inject_mouse_move(x, y);
    display::inject_mouse_down(x, y);
    display::inject_mouse_up(x, y);
    EXPECT_TRUE(run_until(state, [&] { return get_control_value(vertical) != before; }));
    EXPECT_EQ(get_control_value(vertical), before + 8);
    EXPECT_EQ(c->visible_top, top + 8 * c->scroll_scale);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    EXPECT_TRUE(write_window_png(current_document_window, "program_native_document_scrolled.png"));
}

TEST(DocumentWindowProgram, ANativeDocumentOpensInItsWindowAndScrolls) {
    program_scenario::run("DocumentWindowProgram", "ANativeDocumentOpensInItsWindowAndScrolls");
}

} // namespace
