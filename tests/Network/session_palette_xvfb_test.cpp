// Under an X server of its own (Xvfb), the program with the sdl presenter hosts a session from real clicks
// on its Network palette: Window > Network shows the palette, Setup... takes the port and the user's name
// typed into its dialog, Connect... hosts under the password typed there; the green light comes on and the
// user list shows the user's name. A peer of the test then joins on 127.0.0.1 with the password and its
// name shows below; Disconnect ends the session. The screen is written to session/palette_xvfb.png in the
// build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "Network/session_chat_panel.h"
#include "Network/session_connect.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_link.h"
#include "Network/session_messages.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/effect_dialog_run.h"
#include "support/program_scenario.h"
#include "support/x_input.h"
#include "support/x_screen.h"

namespace session_palette_xvfb_test {

using effect_dialog_run::awaited_dialog;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

// The palette's buttons and widgets as its definition places them (Resources/network_palette.r), from its
// content's corner.
constexpr RECT kConnect{8, 8, 98, 28}, kSetup{102, 8, 192, 28}, kDisconnect{196, 8, 292, 28},
    kGreen{8, 60, 24, 76}, kUsers{208, 84, 281, 216};
// The dialogs' items: Setup's port and name, Connect's host choice and password.
constexpr int16_t kSetupDialog = 197, kSetupPort = 4, kSetupName = 5;
constexpr int16_t kConnectDialog = 198, kHostChoice = 3, kPassword = 6;
// The lit green light (Palettes/network_element_procs.cpp).
constexpr uint32_t kLitGreen = 0x00C000;
// A row of the user list is 13 pixels high below the list's frame.
constexpr int kUserRow = 13;

// A UDP port of 127.0.0.1 that nothing holds now, found by binding port 0 and letting it go.
uint16_t free_loopback_port() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

RECT on_screen(const Rect& content, const RECT& r) {
    return RECT{content.left + r.left, content.top + r.top, content.left + r.right, content.top + r.bottom};
}

void click_middle(effect_run& run, const RECT& r) {
    run.hand().click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Dark pixels of text in one row of the user list.
bool row_has_text(const x_screen::screen& s, const RECT& list, int row) {
    const RECT r{list.left + 2, list.top + 2 + row * kUserRow, list.right - 2,
                 list.top + 2 + (row + 1) * kUserRow};
    return s.share(r, [](uint32_t p) { return (p & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80; }) > 0.02;
}

TEST(SessionPaletteXvfbScenario, DISABLED_ASessionHostedFromTheNetworkPaletteIsJoined) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(200, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    const uint16_t port = free_loopback_port();
    ASSERT_NE(port, 0);
    palette_record* palette = palette_by_id(kNetworkPaletteId);
    ASSERT_TRUE(palette && palette->window);

    std::string why;
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Window > Network"); }, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return bool(palette->window->visible); }, 400)) << "Window > Network";
    program_scenario::run_passes(p.state, 20);
    Rect content{};
    get_window_bounds(palette->window, window_bounds_content, &content);

    // Setup: the port the session is hosted on and the name the others see.
    {
        awaited_dialog setup(kSetupDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                click_middle(run, on_screen(content, kSetup));
                dialog_place d;
                return run.wait_dialog(setup, &d) && run.type_into(d, kSetupPort, std::to_string(port)) &&
                       run.type_into(d, kSetupName, "Ann") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    EXPECT_EQ(network_setup_values.port, port);
    EXPECT_EQ(network_setup_values.user, "Ann");

    // Connect: host, under the password typed.
    {
        awaited_dialog connect(kConnectDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                click_middle(run, on_screen(content, kConnect));
                dialog_place d;
                return run.wait_dialog(connect, &d) && run.click_item(d, kHostChoice) &&
                       run.type_into(d, kPassword, "canvas") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([] { return session_state == kSessionRunning; }, 400)) << "the session runs";
    session_core* core = running_session();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->link.address().port, port) << "hosted on the port set up";
    ASSERT_TRUE(p.run_until([] { return user_list_rows() == std::vector<std::string>{"Ann"}; }, 400));

    const RECT green = on_screen(content, kGreen), users = on_screen(content, kUsers);
    const RECT green_middle{(green.left + green.right) / 2 - 2, (green.top + green.bottom) / 2 - 2,
                            (green.left + green.right) / 2 + 2, (green.top + green.bottom) / 2 + 2};
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            return run.wait_for([&](const x_screen::screen& s) {
                return s.share(green_middle, [](uint32_t px) { return (px & 0xFFFFFF) == kLitGreen; }) ==
                           1.0 &&
                       row_has_text(s, users, 0) && !row_has_text(s, users, 1);
            });
        },
        &why))
        << "the green light and the user's name on the screen";

    // A peer of the test joins with the password and says its name; the host's list shows it below.
    session_link peer;
    ASSERT_TRUE(peer.open(INADDR_LOOPBACK, 0));
    peer.endpoint().join_session(net_address{INADDR_LOOPBACK, port}, "canvas");
    // The peer's ticks follow the time that passed, 60 a second as the program counts them, so that its
    // keep-alives go out as often as the program's own.
    const auto joined_at = std::chrono::steady_clock::now();
    long peer_ticks = 0;
    auto serve_peer = [&] {
        peer.receive_waiting();
        peer.pump();
        const long due = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - joined_at)
                                  .count() *
                              60 / 1000);
        for (int i = 0; i < 60 && peer_ticks < due; ++i, ++peer_ticks)
            peer.endpoint().tick();
        peer_ticks = due;
        net_message m;
        while (peer.endpoint().take_message(&m)) {
        }
        peer.pulse();
    };
    ASSERT_TRUE(p.run_until(
        [&] {
            serve_peer();
            return peer.endpoint().in_ring();
        },
        4000))
        << "the peer is let in";
    const std::string ben = "Ben";
    ASSERT_TRUE(p.run_until(
        [&] {
            serve_peer();
            return running_session() && running_session()->link.endpoint().ring().size() == 2;
        },
        4000));
    ASSERT_TRUE(peer.endpoint().send_message(kUserNameMessage, reinterpret_cast<const uint8_t*>(ben.data()),
                                             int32_t(ben.size())));
    ASSERT_TRUE(p.run_until(
        [&] {
            serve_peer();
            return user_list_rows() == std::vector<std::string>{"Ann", "Ben"};
        },
        4000))
        << "the peer's name in the list";
    program_scenario::run_passes(p.state, 20);
    win32_present();
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    EXPECT_TRUE(row_has_text(shot, users, 0) && row_has_text(shot, users, 1)) << "two names on the screen";
    EXPECT_EQ(shot.at((green.left + green.right) / 2, (green.top + green.bottom) / 2) & 0xFFFFFF, kLitGreen)
        << "this user still holds the token";
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/session");
    EXPECT_TRUE(shot.write("session/palette_xvfb.png"));

    // Disconnect leaves; the peer, still served, hears it and the session ends.
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            click_middle(run, on_screen(content, kDisconnect));
            return true;
        },
        &why))
        << why;
    EXPECT_TRUE(p.run_until(
        [&] {
            serve_peer();
            return running_session() == nullptr;
        },
        4000))
        << "Disconnect ends the session";
    EXPECT_EQ(session_state, kSessionIdle);
}

TEST(SessionPaletteXvfb, ASessionHostedFromTheNetworkPaletteIsJoined) {
    effect_dialog_run::program_on_x("SessionPaletteXvfbScenario",
                                    "ASessionHostedFromTheNetworkPaletteIsJoined");
}

} // namespace session_palette_xvfb_test
