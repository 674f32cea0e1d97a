// The networked session's dialogs answered by typed input in a started program: the setup keeps what is
// confirmed and refuses a port out of range; the connect dialog answers host or join, the site (the
// "Network Site" resource when none was kept) and the password, and asks again for an empty password.
#include <gtest/gtest.h>

#include "AppShell/network_dialogs.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

TEST(NetworkDialogsScenario, DISABLED_SetupAndConnect) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());

    // Setup: site, Tab, port, Tab, name, Return.
    network_settings settings;
    dialog_input::type_text("10.0.0.2");
    dialog_input::press_tab();
    dialog_input::type_text("7411");
    dialog_input::press_tab();
    dialog_input::type_text("Ann");
    dialog_input::press_return();
    ASSERT_TRUE(run_network_setup_dialog(&settings));
    EXPECT_EQ(settings.site, "10.0.0.2");
    EXPECT_EQ(settings.port, 7411);
    EXPECT_EQ(settings.user, "Ann");

    // A port of 0: the number is out of range (message 13), the dialog stays until Escape.
    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::press_tab();
    dialog_input::type_text("0");
    dialog_input::press_return();
    dialog_input::press_return();
    dialog_input::press_escape();
    network_settings kept = settings;
    EXPECT_FALSE(run_network_setup_dialog(&kept));
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 1);
    EXPECT_EQ(kept.port, 7411);

    // Connect: the site comes from the "Network Site" resource; the password field takes the typing.
    network_choice choice;
    choice.host = false;
    dialog_input::type_text("canvas");
    dialog_input::press_return();
    ASSERT_TRUE(run_network_connect_dialog(&choice));
    EXPECT_FALSE(choice.host);
    EXPECT_EQ(choice.site, "127.0.0.1");
    EXPECT_EQ(choice.password, "canvas");

    // Hosting, and an empty password asked for again before the one typed.
    std::string shown;
    bool masked = false;
    dialog_answers::when_shown(198, [&](WindowPtr dialog) {
        masked = dialog_item_secret(dialog, 6);
        dialog_input::draw_pending_updates();
        shown = window_png::write_window(dialog, "session", "network_connect_dialog.png");
        dialog_input::click_item(dialog, 3);
        dialog_input::press_return();
        dialog_input::type_text("easel");
        dialog_input::press_return();
    });
    network_choice host;
    host.host = false;
    host.site = "127.0.0.1:7411";
    ASSERT_TRUE(run_network_connect_dialog(&host));
    EXPECT_TRUE(host.host);
    EXPECT_EQ(host.site, "127.0.0.1:7411");
    EXPECT_EQ(host.password, "easel");
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(masked) << "the password shows as bullets";

    dialog_input::press_escape();
    network_choice cancelled;
    EXPECT_FALSE(run_network_connect_dialog(&cancelled));
    dialog_answers::clear();
}

TEST(NetworkDialogsRun, InFreshProcess) {
    program_scenario::run("NetworkDialogsScenario", "SetupAndConnect");
}

} // namespace
