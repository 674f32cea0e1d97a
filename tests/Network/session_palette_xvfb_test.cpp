// Under an X server of its own (Xvfb), the program with the sdl presenter hosts a session from real clicks
// on its Network palette: Window > Network shows the palette, Setup... takes the port and the user's name
// typed into its dialog, Connect... hosts under the password typed there; the green light comes on and the
// user list shows the user's name. A peer of the test then joins on 127.0.0.1 with the password and its
// name shows below; Disconnect ends the session. The screen is written to session/palette_xvfb.png in the
// build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <netinet/in.h>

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
#include "support/loopback_port.h"
#include "support/network_palette_places.h"
#include "support/program_scenario.h"
#include "support/x_input.h"
#include "support/x_screen.h"

namespace session_palette_xvfb_test {

using effect_dialog_run::awaited_dialog;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

using namespace network_palette_places;

RECT on_screen(const Rect& content, const RECT& r) {
    return network_palette_places::on_screen(content.left, content.top, r);
}

void click_middle(effect_run& run, const RECT& r) {
    run.hand().click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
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
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            return run.wait_for([&](const x_screen::screen& s) {
                return lit(s, green, kLitGreen) && user_row_shown(s, users, 0) &&
                       !user_row_shown(s, users, 1);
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
    EXPECT_TRUE(user_row_shown(shot, users, 0) && user_row_shown(shot, users, 1))
        << "two names on the screen";
    EXPECT_TRUE(lit(shot, green, kLitGreen)) << "this user still holds the token";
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
