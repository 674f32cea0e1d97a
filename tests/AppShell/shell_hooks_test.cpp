// The menu state calls of the folders below the shell reach the procedures the shell installs, and reach
// nothing while none is installed.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/shell_hooks.h"
#include "Base/app_globals.h"
#include "Base/menu_state.h"
#include "support/saved_globals.h"

namespace {

std::string g_heard;

class ShellHooks : public ::testing::Test {
  protected:
    void TearDown() override { install_shell_hooks(); }
    saved_globals saved_{g_app};
};

TEST_F(ShellHooks, EachMenuStateCallReachesItsProcedure) {
    set_menu_state_hooks({.refresh = [] { g_heard += "refresh "; },
                          .set_modal = [](bool on) { g_heard += on ? "modal " : "modeless "; },
                          .update_edit = [] { g_heard += "edit "; }});
    g_heard.clear();
    update_last_effect_items();
    set_modal_menu_state(true);
    set_modal_menu_state(false);
    update_edit_menu();
    EXPECT_EQ(g_heard, "refresh modal modeless edit ");
}

TEST_F(ShellHooks, WithoutProceduresTheCallsChangeNothing) {
    set_menu_state_hooks({});
    g_app.menus_modal = 0;
    set_modal_menu_state(true);
    update_last_effect_items();
    update_edit_menu();
    EXPECT_EQ(g_app.menus_modal, 0);
}

// Installed, the shell's own procedures answer: the modal state is the shell's flag.
TEST_F(ShellHooks, TheShellsProceduresKeepItsModalFlag) {
    install_shell_hooks();
    set_modal_menu_state(true);
    EXPECT_EQ(g_app.menus_modal, 1);
    set_modal_menu_state(false);
    EXPECT_EQ(g_app.menus_modal, 0);
}

} // namespace
