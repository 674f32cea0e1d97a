// The Network palette of a started program, under the headless presenter: Window > Network shows and hides
// it; its buttons run the session's commands, its lights, chat square and user list stand where the
// palette lays them out. This copy hosts a session on 127.0.0.1 that a peer of the test joins (the ticks
// driven by hand): the peer's name and line show in the palette, a line typed in the chat square goes to
// the peer on Return, and the green light is lit while this copy holds the token. Written to
// session/network_palette.png in the build folder for a person to look at. Runs in a child process of its
// own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <netinet/in.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Network/network_session.h"
#include "Network/session_chat_panel.h"
#include "Network/session_connect.h"
#include "Network/session_core.h"
#include "Network/session_lights.h"
#include "Network/session_link.h"
#include "Network/session_messages.h"
#include "Palettes/network_element_procs.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::click_in;
using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

std::string network_text_of(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The widget of the palette that names this text.
palette_obj* network_widget(palette_record* p, const std::string& name) {
    for (palette_obj* o : p->objects)
        if (o && network_text_of(o->name) == name) return o;
    return nullptr;
}

// The colour at the middle of a widget as the screen shows it.
uint32_t network_middle_colour(palette_record* p, const Rect& r) {
    Rect content{};
    get_window_bounds(p->window, window_bounds_content, &content);
    const std::vector<uint32_t> pixels = window_png::window_content(p->window);
    const int width = content.right - content.left;
    const size_t at = size_t((r.top + r.bottom) / 2) * size_t(width) + size_t((r.left + r.right) / 2);
    return at < pixels.size() ? pixels[at] : 0xFFFFFFFFu;
}

TEST(NetworkPaletteProgram, DISABLED_WindowNetworkShowsTheSessionsPalette) {
    private_environment();
    ASSERT_TRUE(start_shell());
    event_loop_state loop{};
    palette_record* p = palette_by_id(kNetworkPaletteId);
    ASSERT_TRUE(p && p->window);
    EXPECT_FALSE(p->window->visible) << "hidden at the first start";
    const UINT network = frame_menu_items::command_at({"Window", "Network"});
    ASSERT_NE(network, 0u);
    for (bool shown : {true, false, true}) {
        SendMessageA(g_shell.frame_window, WM_COMMAND, network, 0);
        ASSERT_TRUE(run_until(loop, [&] { return bool(p->window->visible) == shown; })) << shown;
    }

    // The buttons, each with the command it runs; the lights, the chat square and the user list.
    struct widget_row {
        const char* name;
        PaletteObjKind kind;
        Rect bounds;
    };
    const widget_row widgets[] = {
        {"Connect...", palette_kind_push_btn, {8, 8, 28, 98}},
        {"Setup...", palette_kind_push_btn, {8, 102, 28, 192}},
        {"Disconnect", palette_kind_push_btn, {8, 196, 28, 292}},
        {"Start Painting", palette_kind_push_btn, {32, 8, 52, 98}},
        {"Stop Painting", palette_kind_push_btn, {32, 102, 52, 192}},
        {"Send File...", palette_kind_push_btn, {32, 196, 52, 292}},
        {"Green", palette_kind_quickdraw_rect, {60, 8, 76, 24}},
        {"Yellow", palette_kind_quickdraw_rect, {60, 28, 76, 44}},
        {"Red", palette_kind_quickdraw_rect, {60, 48, 76, 64}},
        {"Chat", palette_kind_quickdraw_rect, {84, 8, 216, 204}},
        {"Users", palette_kind_quickdraw_rect, {84, 208, 216, 281}},
    };
    for (const widget_row& w : widgets) {
        SCOPED_TRACE(w.name);
        palette_obj* o = network_widget(p, w.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind, w.kind);
        EXPECT_EQ(o->bounds.top, w.bounds.top);
        EXPECT_EQ(o->bounds.left, w.bounds.left);
        EXPECT_EQ(o->bounds.bottom, w.bounds.bottom);
        EXPECT_EQ(o->bounds.right, w.bounds.right);
    }
    for (int16_t element :
         {int16_t(98), int16_t(244), kGreenLightElement, kRedLightElement, kYellowLightElement})
        EXPECT_NE(find_element_quickdraw_rect(element), nullptr) << element;
    // Rows of 13 pixels inside the frame's inset fill the square and the list.
    layout_chat_panel();
    EXPECT_EQ(chat_panel.chat_rows, 9);
    EXPECT_EQ(chat_panel.user_rows, 9);

    // A session this copy hosts on 127.0.0.1, which a peer of the test joins.
    network_setup_values.user = "Ann";
    ASSERT_TRUE(host_network_session(INADDR_LOOPBACK, 0, "canvas", false));
    session_link peer;
    ASSERT_TRUE(peer.open(INADDR_LOOPBACK, 0));
    peer.endpoint().join_session(running_session()->link.address(), "canvas");
    std::vector<net_message> heard;
    auto round = [&] {
        peer.receive_waiting();
        peer.pump();
        net_message m;
        while (peer.endpoint().take_message(&m))
            heard.push_back(m);
        peer.pulse();
        // The program's loop pumps the session on its idle passes; the test stands in for the receive
        // thread and the timer of the session's link.
        if (session_core* core = running_session()) {
            core->link.receive_waiting();
            core->link.pulse();
        }
        // Short waits: the peer's pulses keep pace with the program's ticks.
        if (loop.sleep > 1) loop.sleep = 1;
        (void)run_event_loop_pass(&loop);
        (void)refresh_chat_panel_if_changed();
    };
    for (int i = 0; i < 300 && !peer.endpoint().in_ring(); ++i)
        round();
    ASSERT_TRUE(peer.endpoint().in_ring());
    // The host's ring reaches the peer before it speaks.
    for (int i = 0; i < 30; ++i)
        round();
    const std::string ben = "Ben", hi = "hi Ann";
    ASSERT_TRUE(peer.endpoint().send_message(kUserNameMessage, reinterpret_cast<const uint8_t*>(ben.data()),
                                             int32_t(ben.size())));
    for (int i = 0; i < 20; ++i)
        round();
    ASSERT_TRUE(peer.endpoint().send_message(kChatMessage, reinterpret_cast<const uint8_t*>(hi.data()),
                                             int32_t(hi.size())));
    for (int i = 0; i < 20; ++i)
        round();
    EXPECT_EQ(user_list_rows(), (std::vector<std::string>{"Ann", "Ben"}));
    ASSERT_FALSE(chat_square_rows().empty());
    EXPECT_EQ(chat_square_rows().front(), "Ben: hi Ann");

    // A click in the chat square starts a line; the keys typed go to it and Return sends it.
    click_in(p->window, network_widget(p, "Chat")->bounds);
    ASSERT_TRUE(run_until(loop, [&] { return chat_line_typing; }));
    for (char c : std::string("hello Ben")) {
        display::inject_key_down(c, uint32_t(c));
        display::inject_key_up(c);
    }
    ASSERT_TRUE(run_until(loop, [&] { return chat_key_buffer == "hello Ben"; })) << chat_key_buffer;
    display::inject_key_down(VK_RETURN, '\r');
    display::inject_key_up(VK_RETURN);
    ASSERT_TRUE(run_until(loop, [&] { return !chat_line_typing; }));
    bool got = false;
    for (int i = 0; i < 20 && !got; ++i) {
        round();
        for (const net_message& m : heard)
            got |= m.type == kChatMessage &&
                   std::string(m.bytes.begin() + kNetMessageHeaderSize, m.bytes.end()) == "hello Ben";
    }
    EXPECT_TRUE(got) << "the peer hears the line";

    // This copy hosts and holds the token: the green light is lit, the red and yellow are not.
    int turns = 0;
    ASSERT_TRUE(run_until(loop, [&] { return ++turns > 10; }));
    draw_palette_rect(p, nullptr, 0);
    EXPECT_EQ(network_middle_colour(p, network_widget(p, "Green")->bounds), 0x00C000u);
    EXPECT_EQ(network_middle_colour(p, network_widget(p, "Red")->bounds), 0xFFFFFFu);
    EXPECT_EQ(network_middle_colour(p, network_widget(p, "Yellow")->bounds), 0xFFFFFFu);
    // In the session the buttons of its commands answer; once it ends, those that need one go grey.
    auto disabled = [&](const char* name) {
        return static_cast<push_btn_object*>(network_widget(p, name))->disabled;
    };
    for (const char* name : {"Disconnect", "Start Painting", "Stop Painting", "Send File..."})
        EXPECT_EQ(disabled(name), 0) << name;
    EXPECT_FALSE(window_png::write_window(p->window, "session", "network_palette.png").empty());
    network_setup_values.user.clear();
    end_session_core();
    EXPECT_NE(disabled("Send File..."), 0);
    EXPECT_EQ(disabled("Connect..."), 0);
}

TEST(NetworkPaletteProgram, WindowNetworkShowsTheSessionsPalette) {
    program_scenario::run("NetworkPaletteProgram", "WindowNetworkShowsTheSessionsPalette");
}

} // namespace
